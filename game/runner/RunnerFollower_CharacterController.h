#pragma once
#include "engine/core/Object.h"
#include "game/runner/RunnerFollowerBase.h"

namespace engine {
class CharacterController;
}

// A follower that moves through the character controller on its object: it falls under the world's
// gravity when off the ground and is stopped by solid colliders.
class RunnerFollower_CharacterController final : public RunnerFollowerBase {
public:
    template <class V>
    void Reflect(V& v) {
        RunnerFollowerBase::Reflect(v);
    }

    // Looked up once; null (logged once) when the object has none.
    engine::CharacterController* Controller();

protected:
    // The controller is off while it jumps, so that it does not sweep across the gap.
    void OnTeleportToPosition(const engine::Vec3& position, const engine::Quat& rotation) override;
    void PostMovementUpdate() override;

private:
    engine::Handle<engine::CharacterController> controller_;
    bool lookedUp_ = false;
};
