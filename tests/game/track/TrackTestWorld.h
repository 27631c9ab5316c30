#pragma once
// A bare scene for gates and shots: the game's classes, configuration and templates, and helpers that
// build a gate from the game's lane template and place trigger boxes on a layer.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameConfigs.h"
#include "game/core/TagsAndLayers.h"
#include "game/track/MathGate.h"
#include "game/track/MathGateSub.h"
#include "support/GameWorld.h"
#include "support/LogLines.h"

namespace tracktest {

struct TrackWorld : support::GameWorld {
    support::LogLines log;
    GameConfigs configs;

    TrackWorld() {
        OwnTemplates();
        configs.Initialize();
    }
    ~TrackWorld() {
        scene.Clear();
        if (GameConfigs::Instance == &configs) GameConfigs::Instance = nullptr;
    }

    // A gate at the origin facing +z, lanes left to right, built and started as a level builds it.
    MathGate& AddGate(std::vector<MathGateData> lanes, float gateWidth = 4.f) {
        MathGate& gate = BuildGate(std::move(lanes), "track/MathGateLane", gateWidth);
        gate.Initialize();
        return gate;
    }
    // The same gate laid out from a lane template but not started, for lanes to be set up first.
    MathGate& BuildGate(std::vector<MathGateData> lanes, const char* laneTemplate, float gateWidth = 4.f) {
        engine::GameObject* object = scene.CreateGameObject("Gate");
        object->SetLayer(TagsAndLayers::MathGateLayerIndex());
        MathGate* gate = object->AddComponent<MathGate>();
        gate->mathGateSubTemplate.name = laneTemplate;
        gate->GateWidth = gateWidth;
        gate->MathGateDatas = std::move(lanes);
        gate->LayoutLanes();
        return *gate;
    }
    // A trigger box straddling z = `z`, 8 wide, on the named layer.
    engine::GameObject* AddBox(std::string_view layer, float z) {
        engine::GameObject* box = scene.CreateGameObject(std::string("Box_") + std::string(layer));
        box->SetLayer(engine::Layers::NameToLayer(layer));
        box->transform().SetPosition({0.f, 1.f, z});
        auto* collider = box->AddComponent<engine::BoxCollider>();
        collider->SetSize({8.f, 2.f, 0.2f});
        collider->SetIsTrigger(true);
        return box;
    }
};

inline MathGateData Lane(const char* gateType, MathOperation operation, float number, bool hidden = false) {
    MathGateData data;
    data.GateType = gateType;
    data.Operation = operation;
    data.OperationNumber = number;
    data.IsHidden = hidden;
    return data;
}

}  // namespace tracktest
