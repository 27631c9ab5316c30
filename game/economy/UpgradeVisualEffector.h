#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Transform.h"

class UpgradeItemBase;
class UpgradesController;

// Plays the upgrade's coloured burst on every target (the player) each time an upgrade is bought,
// and on request at any one target.
class UpgradeVisualEffector final : public engine::Component {
public:
    engine::TemplateRef upgradeVisualParticleTemplate{"economy/UpgradeVisualParticle"};
    engine::Vec3 creationOffset{0.f, 1.f, 0.f};  // in the target's own space
    bool copyTargetOrientation = false;

    template <class V>
    void Reflect(V& v) {
        v("upgradeVisualParticleTemplate", upgradeVisualParticleTemplate);
        v("creationOffset", creationOffset);
        v("copyTargetOrientation", copyTargetOrientation);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsActive() const { return isActive_; }
    const std::vector<engine::Handle<engine::Transform>>& Targets() const { return targets_; }

    void Initialize(UpgradesController& upgradesController);
    void AssignTargets(std::vector<engine::Handle<engine::Transform>> targets);
    // Whatever the targets and the active flag are.
    void CreateParticleOnPosition(engine::Transform& target, const UpgradeItemBase& upgradeItem);

private:
    void UpgradesController_OnItemUpgraded(UpgradeItemBase& upgradeItem, int readableLevelIndex);

    std::vector<engine::Handle<engine::Transform>> targets_;
    engine::Handle<UpgradesController> _upgradesController;
    bool isInitialized_ = false;
    bool isActive_ = false;
};
