#pragma once
// Shared by the physics tests and the physics benchmarks, which build their levels the same way.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"

namespace support {

// An object on `layer` at `position` with a box collider of `size`, solid or a trigger.
inline engine::GameObject* AddBox(engine::Scene& scene, const std::string& name, const engine::Vec3& position,
                                  const engine::Vec3& size, int layer, bool trigger) {
    engine::GameObject* go = scene.CreateGameObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

}  // namespace support
