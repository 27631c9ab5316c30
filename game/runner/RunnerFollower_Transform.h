#pragma once
#include "game/runner/RunnerFollowerBase.h"

// A follower that moves its own transform, with no collisions.
class RunnerFollower_Transform final : public RunnerFollowerBase {
public:
    template <class V>
    void Reflect(V& v) {
        RunnerFollowerBase::Reflect(v);
    }

protected:
    void OnTeleportToPosition(const engine::Vec3& position, const engine::Quat& rotation) override;
    void PostMovementUpdate() override;
};
