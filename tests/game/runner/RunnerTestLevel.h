#pragma once
// A level built in code, as a level template would build it: a root with RunnerLevel, a "Roads"
// child with the RoadManager and the segments under it.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/spline/SplinePoint.h"
#include "game/runner/GenericSplineRoad.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"
#include "support/GameWorld.h"
#include "support/LogLines.h"

namespace runnertest {

using support::LogLines;

inline std::vector<engine::SplinePoint> StraightPoints(float length, float width) {
    return {{{0.f, 0.f, 0.f}, width}, {{0.f, 0.f, length}, width}};
}

// An arc starting along +z at the origin, turning right (positive degrees) or left.
inline std::vector<engine::SplinePoint> ArcPoints(float radius, float degrees, float width, int points = 7) {
    std::vector<engine::SplinePoint> out;
    const float side = degrees >= 0.f ? 1.f : -1.f;
    for (int i = 0; i < points; ++i) {
        const float a = std::fabs(degrees) * engine::math::Deg2Rad * static_cast<float>(i) /
                        static_cast<float>(points - 1);
        out.push_back({{side * radius * (1.f - std::cos(a)), 0.f, radius * std::sin(a)}, width});
    }
    return out;
}

struct TestLevel : support::GameWorld {
    engine::GameObject* root = nullptr;
    RunnerLevel* level = nullptr;
    engine::GameObject* roadsObject = nullptr;
    RoadManager* roads = nullptr;

    explicit TestLevel(bool withRoadManager = true) {
        root = scene.CreateGameObject("Level");
        level = root->AddComponent<RunnerLevel>();
        if (!withRoadManager) return;
        roadsObject = scene.CreateGameObject("Roads", &root->transform());
        roads = roadsObject->AddComponent<RoadManager>();
        level->roadManager = roads;
    }

    // Fields are set inside a creation batch, as a template sets them, before the road wakes.
    template <class Road = GenericSplineRoad>
    Road* AddRoad(std::vector<engine::SplinePoint> points, std::string name = "Road") {
        engine::GameObject* go = scene.CreateGameObject(std::move(name), &roadsObject->transform());
        scene.BeginCreationBatch();
        Road* road = go->AddComponent<Road>();
        road->splinePoints = std::move(points);
        scene.EndCreationBatch();
        return road;
    }
    GenericSplineRoad* AddStraight(float length, float width = 8.f) {
        return AddRoad(StraightPoints(length, width),
                       "Straight" + std::to_string(roadsObject->transform().ChildCount()));
    }

    void Initialize() { level->Initialize(); }
};

}  // namespace runnertest
