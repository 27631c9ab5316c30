#pragma once
// Level documents written in code, shaped as the level templates in the content folder.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace support {

// A straight segment along +z: the road component's JSON.
inline nlohmann::json Straight(float length, const std::string& type = "GenericSplineRoad",
                               float width = 8.f) {
    return {{"type", type},
            {"splinePoints",
             {{{"position", {0, 0, 0}}, {"size", width}}, {{"position", {0, 0, length}}, {"size", width}}}}};
}

// A level root with a RunnerLevel and a "Roads" child holding the given segments.
inline nlohmann::json LevelTemplate(std::vector<nlohmann::json> roads) {
    return {
        {"name", "Level"},
        {"components", {{{"type", "RunnerLevel"}, {"roadManager", "Roads"}}}},
        {"children",
         {{{"name", "Roads"}, {"components", {{{"type", "RoadManager"}}}}, {"children", std::move(roads)}}}}};
}

// A level with one bare straight road of `length` along +z: nothing drawn or walked on.
inline nlohmann::json PlainLevel(float length = 40.f) {
    return LevelTemplate({{{"name", "Road"}, {"components", nlohmann::json::array({Straight(length)})}}});
}

}  // namespace support
