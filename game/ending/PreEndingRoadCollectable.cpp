/*
 * Pays out a money stack when the main player touches it. Initialize sets the amount, and the
 * stack reacts only while active, which a PreEndingRoadBreakable switches on when it breaks.
 * Collecting then plays a blast, credits the main wallet, shows a notification and destroys the
 * stack.
 */
#include "game/ending/PreEndingRoadCollectable.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/TagsAndLayers.h"
#include "game/economy/PlayerWallet.h"
#include "game/support/AudioManager.h"
#include "game/support/FadingNotificationCreator.h"

void PreEndingRoadCollectable::Initialize(float moneyReward) {
    _moneyReward = moneyReward;
    isInitialized_ = true;
}

void PreEndingRoadCollectable::OnTriggerEnter(engine::Collider& other) {
    if (!isActive_ || other.gameObject().Layer() != TagsAndLayers::MainPlayerLayerIndex()) return;
    Collect();
}

void PreEndingRoadCollectable::Collect() {
    // Collected once, even when the player touches it again before it is gone.
    isActive_ = false;
    // Read once and shared, so the blast and the wallet's animation start from the same place.
    const engine::Vec3 position = transform().Position();
    if (!moneyBlastParticleTemplate.Empty()) {
        const engine::TemplateLibrary::Pose pose{position + engine::math::Up, engine::math::Identity};
        // Created without a parent, so the blast outlives the stack destroyed below.
        if (engine::GameObject* blast = engine::TemplateLibrary::Default().Instantiate(
                moneyBlastParticleTemplate, scene(), nullptr, pose))
            if (auto* particles = blast->GetComponent<engine::ParticleSystem>()) {
                // No reference to the blast is kept, so it has to remove itself when it stops.
                particles->stopAction = engine::ParticleStopAction::Destroy;
                particles->Play();
            }
    }
    PlayerWallet* wallet = PlayerWallet::Main;
    // Without a main wallet the stack is still used up; only the log records the amount.
    if (wallet) {
        const std::string text = wallet->CreateTextWithIcon(_moneyReward, true, IconPlacement::After);
        wallet->AddCurrencyWithSimpleAnim(IncomeData(MoneyRewardSourceID, _moneyReward, true), position);
        // The notification is optional: the money has already been credited by this point.
        if (FadingNotificationCreator::HasInstance())
            FadingNotificationCreator::Instance()->ShowNotification(
                text, transform().TransformPoint(fadingNotificationSpawnPoint), engine::math::Up,
                FadingNotificationCreator::CreationSpace::World, true);
    } else {
        engine::LogError("Money stack \"", gameObject().Path(), "\": no main wallet; ", _moneyReward,
                         " money is lost");
    }
    scene().Destroy(&gameObject());
    AudioManager::PlaySound(SoundID::HitMoneyStack);
}
