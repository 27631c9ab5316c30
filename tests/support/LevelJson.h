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

// One lane of a math gate as levels write it: the gate type's class name, the operation (MathOperation's
// number) and the lane's number.
inline nlohmann::json GateLane(const std::string& gateType, int operation, float number,
                               bool hidden = false) {
    return {
        {"GateType", gateType}, {"Operation", operation}, {"OperationNumber", number}, {"IsHidden", hidden}};
}

// A math gate (the game's gate template) at `distance` along the road.
inline nlohmann::json MathGateNode(const std::string& name, float distance, std::vector<nlohmann::json> lanes,
                                   float gateWidth = 4.f, bool moving = false) {
    return {{"template", "track/MathGate"},
            {"name", name},
            {"overrides",
             {{"",
               {{"RunnerLevelObjectTransform", {{"roadDistance", distance}, {"roadOffset", 0.f}}},
                {"MathGate",
                 {{"MathGateDatas", std::move(lanes)}, {"GateWidth", gateWidth}, {"IsMoving", moving}}}}}}}};
}

// `level` with a "Gates" child holding a MathGateManager and the given gates.
inline nlohmann::json WithGates(nlohmann::json level, std::vector<nlohmann::json> gates) {
    level["children"].push_back(
        {{"name", "Gates"}, {"components", {{{"type", "MathGateManager"}}}}, {"children", std::move(gates)}});
    return level;
}

}  // namespace support
