#pragma once
// A level built in code, as a level template would build it: a root with RunnerLevel, a "Roads"
// child with the RoadManager and the segments under it. Also collects log lines.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/render/RenderClasses.h"
#include "engine/spline/SplinePoint.h"
#include "engine/time/Time.h"
#include "game/core/GameClasses.h"
#include "game/runner/GenericSplineRoad.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"

namespace runnertest {

// Keeps standard error quiet and remembers every line, so tests can check what was reported.
class LogLines {
public:
    LogLines() {
        engine::Log::SetQuiet(true);
        token_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            lines_.emplace_back(level, std::string(line));
        });
    }
    ~LogLines() {
        engine::Log::RemoveSink(token_);
        engine::Log::SetQuiet(false);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    size_t Count(engine::LogLevel level, std::string_view part = {}) const {
        size_t n = 0;
        for (const auto& [l, text] : lines_) n += l == level && text.find(part) != std::string::npos;
        return n;
    }

private:
    uint64_t token_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

// The classes the shipped templates use, registered once per test program.
inline void RegisterClassesOnce() {
    static const bool registered = [] {
        auto& registry = engine::ClassRegistry::Instance();
        engine::RegisterRenderClasses(registry);
        engine::RegisterPhysicsClasses(registry);
        RegisterGameClasses(registry);
        return true;
    }();
    (void)registered;
}

inline std::vector<engine::SplinePoint> StraightPoints(float length, float width) {
    return {{{0.f, 0.f, 0.f}, width}, {{0.f, 0.f, length}, width}};
}

// An arc starting along +z at the origin, turning right (positive degrees) or left.
inline std::vector<engine::SplinePoint> ArcPoints(float radius, float degrees, float width, int points = 7) {
    std::vector<engine::SplinePoint> out;
    const float side = degrees >= 0.f ? 1.f : -1.f;
    for (int i = 0; i < points; ++i) {
        const float a = std::fabs(degrees) * engine::math::Deg2Rad * static_cast<float>(i) / static_cast<float>(points - 1);
        out.push_back({{side * radius * (1.f - std::cos(a)), 0.f, radius * std::sin(a)}, width});
    }
    return out;
}

struct TestLevel {
    engine::Scene scene;
    engine::GameObject* root = nullptr;
    RunnerLevel* level = nullptr;
    engine::GameObject* roadsObject = nullptr;
    RoadManager* roads = nullptr;

    explicit TestLevel(bool withRoadManager = true) {
        engine::Time::Reset();
        engine::Input::Reset();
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
        return AddRoad(StraightPoints(length, width), "Straight" + std::to_string(roadsObject->transform().ChildCount()));
    }

    void Initialize() { level->Initialize(); }

    void Step(int frames = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            engine::Time::Advance(dt);
            scene.Tick();
            engine::Input::EndFrame();
        }
    }
};

}  // namespace runnertest
