/*
 * Spawns a coloured particle effect at each assigned target when the controller reports a level
 * change. Initialize subscribes and switches the effector on. Targets are read when the event
 * arrives, so they may be assigned before or after that and replaced later.
 */
#include "game/economy/UpgradeVisualEffector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "game/economy/UpgradeItemBase.h"
#include "game/economy/UpgradeVisualParticle.h"
#include "game/economy/UpgradesController.h"

void UpgradeVisualEffector::Initialize(UpgradesController& upgradesController) {
    // A repeated call keeps the first controller and does not subscribe again, so one upgrade does
    // not spawn two effects per target.
    if (isInitialized_) return;
    _upgradesController = &upgradesController;
    upgradesController.OnItemUpgraded.Subscribe(this,
                                                &UpgradeVisualEffector::UpgradesController_OnItemUpgraded);
    isInitialized_ = true;
    isActive_ = true;
}

void UpgradeVisualEffector::AssignTargets(std::vector<engine::Handle<engine::Transform>> targets) {
    targets_ = std::move(targets);
}

// A debug downgrade travels through the same event, so it plays the effect too.
void UpgradeVisualEffector::UpgradesController_OnItemUpgraded(UpgradeItemBase& upgradeItem, int) {
    if (!isActive_) return;
    for (const auto& target : targets_)
        if (target) CreateParticleOnPosition(*target, upgradeItem);
}

void UpgradeVisualEffector::CreateParticleOnPosition(engine::Transform& target,
                                                     const UpgradeItemBase& upgradeItem) {
    // The offset goes through the target's transform: the default (0, 1, 0) follows the target's
    // own up axis, not the world's.
    const engine::Vec3 position = target.TransformPoint(creationOffset);
    const engine::Quat rotation =
        copyTargetOrientation ? target.Rotation() : engine::Quat(1.f, 0.f, 0.f, 0.f);
    engine::GameObject* created = engine::TemplateLibrary::Default().Instantiate(
        upgradeVisualParticleTemplate, scene(), nullptr, engine::TemplateLibrary::Pose{position, rotation});
    UpgradeVisualParticle* effect = created ? created->GetComponent<UpgradeVisualParticle>() : nullptr;
    if (!effect) {
        engine::LogError("UpgradeVisualEffector: the template \"", upgradeVisualParticleTemplate.name,
                         "\" gave no UpgradeVisualParticle; no effect plays");
        // An instance without the component would never be played, and so would stay in the scene.
        if (created) scene().Destroy(created);
        return;
    }
    // Recoloured before Play, so the first particles emitted already have the upgrade's colour.
    effect->ModifyParticleWithColors(upgradeItem.BackgroundPrimaryColor,
                                     upgradeItem.BackgroundSecondaryColor);
    effect->Play();
}
