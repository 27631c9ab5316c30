#pragma once
// Levels with track pieces for the track tests: a long straight road and an obstacle manager
// holding the given pieces (content templates placed by road distance and offset).
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/player/PlayerTestWorld.h"

namespace tracktest {

// One piece from the content folder at a road distance and offset, with more field overrides of
// its root's components.
inline nlohmann::json Piece(const std::string& piece, const std::string& name, float distance,
                            float offset = 0.f, nlohmann::json rootOverrides = nlohmann::json::object()) {
    rootOverrides["RunnerLevelObjectTransform"]["roadDistance"] = distance;
    rootOverrides["RunnerLevelObjectTransform"]["roadOffset"] = offset;
    return {{"template", piece}, {"name", name}, {"overrides", {{"", std::move(rootOverrides)}}}};
}

inline std::vector<std::pair<std::string, nlohmann::json>> Level(std::vector<nlohmann::json> obstacles) {
    std::vector<nlohmann::json> roads;
    for (int i = 0; i < 4; ++i) roads.push_back(playertest::Piece("Straight40", "Road" + std::to_string(i)));
    nlohmann::json level = playertest::LevelTemplate(std::move(roads));
    level["children"].push_back({{"name", "Obstacles"},
                                 {"components", {{{"type", "ObstacleManager"}}}},
                                 {"children", std::move(obstacles)}});
    return {{"levels/TrackTestLevel", std::move(level)}};
}

}  // namespace tracktest
