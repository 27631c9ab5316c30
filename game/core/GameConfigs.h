#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "game/core/DiscardRemoteConfigAttribute.h"

namespace engine {
class RemoteConfigService;
}

// Every tunable of the game. The shipped values are the asset content/configs/GameConfigs.json;
// at start-up the game manager publishes a runtime copy as Instance, and every reader goes there.
// Level-indexed arrays are read as continued series and must hold at least one element.
class GameConfigs {
public:
    // The live configuration; null until the game manager (or Initialize) sets it.
    static inline GameConfigs* Instance = nullptr;
    static constexpr std::string_view DefaultAssetPath = "configs/GameConfigs.json";

    bool AutoRemoteConfig = true;  // false: remote values leave this object alone

    int32_t LevelSkipCountAtRepeat = 0;
    int32_t StartingMoney = 0;
    float MainPlayerStartDistance = 5.f;
    float MainPlayerRunnerForwardSpeed = 8.f;
    float MainPlayerRunnerLateralSpeed = 25.f;
    float MainPlayerRunnerMoveTweenSpeed = 8.f;
    float MainPlayerMiniGameForwardSpeed = 2.f;
    float MainPlayerMiniGameMoveTweenSpeed = 4.f;
    float MainPlayerAngularSpeed = 20.f;
    float MainPlayerInputRadiusInInch = 2.f;
    bool EnableMainPlayerFakeGun = true;
    bool EnableProjectileThrower = true;
    float ProjectileTravelSpeed = 10.f;
    std::vector<float> MainGunPowerPercentPerLevel{0.f, 80.f, 100.f};
    std::vector<float> MainGunRatePercentPerLevel{0.f, 80.f, 100.f};
    std::vector<float> MainGunRangePercentPerLevel{0.f, 80.f, 100.f};
    float GunStatMinPercent = 0.f;
    float GunStatMaxPercent = 1000.f;
    float GunMinPowerDamage = 1.f;
    float GunMaxPowerDamage = 2.f;
    float GunMinRateProjectileCount = 1.f;
    float GunMaxRateProjectileCount = 2.f;
    float GunMinRangeDistance = 1.f;
    float GunMaxRangeDistance = 2.f;
    float PreEndingRoadInitialSpace = 15.f;
    float PreEndingRoadZForwardDistanceJump = 10.f;
    std::vector<int32_t> PreEndingRoadDepth{2, 4};
    int32_t PreEndingRoadDepthMax = 18;
    std::vector<int32_t> PreEndingRoadBreakableHealth{10, 15};
    std::vector<int32_t> PreEndingRoadBreakableMoneyReward{30, 50};
    int32_t ObstacleHitCount = 3;
    float SpeedBandSpeedUpMultiplier = 2.f;
    float SpeedBandSlowDownMultiplier = 0.5f;
    std::vector<float> ObstacleDiceUpgradeValues{3.f, 5.f, 9.f, 14.f};
    float YearUpgradeObstacleMoneyAmount = 20.f;
    float CameraMenuModeDistance = 12.f;
    float CameraMenuModeHeight = 1.f;
    float CameraMenuModeTiltAngle = 22.f;
    float CameraMenuModePanAngle = 0.f;
    float CameraMenuModeOffsetZ = 0.f;
    float CameraRunnerModeDistance = 12.f;
    float CameraRunnerModeHeight = 1.f;
    float CameraRunnerModeTiltAngle = 22.f;
    float CameraRunnerModePanAngle = 0.f;
    float CameraRunnerModeOffsetZ = 0.f;
    float CameraMiniGameModeDistance = 6.f;
    float CameraMiniGameModeHeight = 1.f;
    float CameraMiniGameModeTiltAngle = 35.f;
    float CameraMiniGameModePanAngle = 0.f;
    float CameraMiniGameModeOffsetZ = 0.f;
    float CameraPreEndingModeDistance = 6.f;
    float CameraPreEndingModeHeight = 1.f;
    float CameraPreEndingModeTiltAngle = 35.f;
    float CameraPreEndingModePanAngle = 0.f;
    float CameraPreEndingModeOffsetZ = 0.f;
    float CameraPreEndingModeFarClipDistance = 300.f;
    int32_t MiniGameMaxLevel = 10;
    std::vector<int32_t> MiniGameLevelXPs{100, 200};
    float MiniGameItemBaseMaxValue = 100.f;
    float MiniGameRateRewardMultiplier = 1.f;
    float MiniGameRangeRewardMultiplier = 1.f;
    float MiniGamePowerRewardMultiplier = 1.f;
    float MiniGameYearRewardMultiplier = 1.f;
    bool MinigameMultiplierWorksForOneDice = true;
    int32_t MathGateRevealToHiddenGateRequiredHitCount = 0;
    // Our materials are procedural: a gate body differs only in its tint.
    engine::Color MathGatePowerBodyMaterial = engine::Color::White();
    float MathGatePowerEffectMultiplier = 20.f;
    engine::Color MathGateRateBodyMaterial = engine::Color::White();
    float MathGateRateEffectMultiplier = 25.f;
    engine::Color MathGateRangeBodyMaterial = engine::Color::White();
    float MathGateRangeEffectMultiplier = 30.f;
    float MathGateLayeredMaxHealth = 100.f;
    float MathGateLayeredExplosionForce = 100.f;
    float MathGateLayeredExplosionRadius = 100.f;
    float MathGateLayeredExplosionUpwardModifier = 100.f;
    bool EnableMathGateLimit = false;
    std::vector<int32_t> MathGateLimits{20, 30, 40};
    bool EnableMathGateMinimumLimit = false;
    float FinishBonusMoneyPointerRotateDuration = 3.f;
    std::vector<float> FinishBonusMoneyBarMultipliers{3.f, 2.f, 1.5f};
    float FinishBonusMoneyRewardRandomnessPercent = 10.f;
    std::vector<float> YearValuesToEvolve{50.f, 100.f};
    float ExplodingDiceUpgradeYearPointMultiplier = 5.f;
    std::vector<float> ExplodingDiceMultipliers{1.f, 2.f, 3.f};
    float ConveyorBeltSlideSpeed = 20.f;
    bool OfferPopupsDisplayRealValues = true;
    float OfferPopupsRealValueMultiplier = 10.f;
    bool OfferPopupsCanBeShownIfClaimedAtSameLevel = false;
    bool EnableMathGateLimitPopup = true;
    bool MathGateLimitPopupCanShownAtSessionStart = false;
    std::vector<int32_t> MathGateLimitPopupShownReadableLevelIndexes{2, 4};
    bool EnableExamplePopup = true;
    bool ExamplePopupCanShownAtSessionStart = false;
    std::vector<int32_t> ExamplePopupShownReadableLevelIndexes{2, 4};
    bool EnableDebugConsole = false;
    bool EnableStatInfoPanel = false;
    bool EnableCursorImage = false;
    float BackgroundDesaturation = 0.f;

    bool IsRemoteConfigApplied() const { return isRemoteConfigApplied_; }

    // Makes this object the live configuration.
    void Initialize() { Instance = this; }
    // The published configs, or the built-in values when nothing is published yet (pieces built alone
    // in tests and tools).
    static const GameConfigs& Current();
    // Binds remote values (key = field name) when AutoRemoteConfig allows, then marks them applied.
    void ApplyRemoteConfig();
    void ApplyRemoteConfig(const engine::RemoteConfigService& service);

    template <class V>
    void Reflect(V& v) {
        using engine::FieldMarks;
        v("AutoRemoteConfig", AutoRemoteConfig, DiscardRemoteConfigAttribute::Mark());
        v("LevelSkipCountAtRepeat", LevelSkipCountAtRepeat);
        v("StartingMoney", StartingMoney);
        v("MainPlayerStartDistance", MainPlayerStartDistance);
        v("MainPlayerRunnerForwardSpeed", MainPlayerRunnerForwardSpeed);
        v("MainPlayerRunnerLateralSpeed", MainPlayerRunnerLateralSpeed);
        v("MainPlayerRunnerMoveTweenSpeed", MainPlayerRunnerMoveTweenSpeed);
        v("MainPlayerMiniGameForwardSpeed", MainPlayerMiniGameForwardSpeed);
        v("MainPlayerMiniGameMoveTweenSpeed", MainPlayerMiniGameMoveTweenSpeed);
        v("MainPlayerAngularSpeed", MainPlayerAngularSpeed);
        v("MainPlayerInputRadiusInInch", MainPlayerInputRadiusInInch);
        v("EnableMainPlayerFakeGun", EnableMainPlayerFakeGun);
        v("EnableProjectileThrower", EnableProjectileThrower);
        v("ProjectileTravelSpeed", ProjectileTravelSpeed);
        v("MainGunPowerPercentPerLevel", MainGunPowerPercentPerLevel);
        v("MainGunRatePercentPerLevel", MainGunRatePercentPerLevel);
        v("MainGunRangePercentPerLevel", MainGunRangePercentPerLevel);
        v("GunStatMinPercent", GunStatMinPercent);
        v("GunStatMaxPercent", GunStatMaxPercent);
        v("GunMinPowerDamage", GunMinPowerDamage);
        v("GunMaxPowerDamage", GunMaxPowerDamage);
        v("GunMinRateProjectileCount", GunMinRateProjectileCount);
        v("GunMaxRateProjectileCount", GunMaxRateProjectileCount);
        v("GunMinRangeDistance", GunMinRangeDistance);
        v("GunMaxRangeDistance", GunMaxRangeDistance);
        v("PreEndingRoadInitialSpace", PreEndingRoadInitialSpace);
        v("PreEndingRoadZForwardDistanceJump", PreEndingRoadZForwardDistanceJump);
        v("PreEndingRoadDepth", PreEndingRoadDepth);
        v("PreEndingRoadDepthMax", PreEndingRoadDepthMax);
        v("PreEndingRoadBreakableHealth", PreEndingRoadBreakableHealth);
        v("PreEndingRoadBreakableMoneyReward", PreEndingRoadBreakableMoneyReward);
        v("ObstacleHitCount", ObstacleHitCount);
        v("SpeedBandSpeedUpMultiplier", SpeedBandSpeedUpMultiplier);
        v("SpeedBandSlowDownMultiplier", SpeedBandSlowDownMultiplier);
        v("ObstacleDiceUpgradeValues", ObstacleDiceUpgradeValues);
        v("YearUpgradeObstacleMoneyAmount", YearUpgradeObstacleMoneyAmount);
        v("CameraMenuModeDistance", CameraMenuModeDistance);
        v("CameraMenuModeHeight", CameraMenuModeHeight);
        v("CameraMenuModeTiltAngle", CameraMenuModeTiltAngle);
        v("CameraMenuModePanAngle", CameraMenuModePanAngle);
        v("CameraMenuModeOffsetZ", CameraMenuModeOffsetZ);
        v("CameraRunnerModeDistance", CameraRunnerModeDistance);
        v("CameraRunnerModeHeight", CameraRunnerModeHeight);
        v("CameraRunnerModeTiltAngle", CameraRunnerModeTiltAngle);
        v("CameraRunnerModePanAngle", CameraRunnerModePanAngle);
        v("CameraRunnerModeOffsetZ", CameraRunnerModeOffsetZ);
        v("CameraMiniGameModeDistance", CameraMiniGameModeDistance);
        v("CameraMiniGameModeHeight", CameraMiniGameModeHeight);
        v("CameraMiniGameModeTiltAngle", CameraMiniGameModeTiltAngle);
        v("CameraMiniGameModePanAngle", CameraMiniGameModePanAngle);
        v("CameraMiniGameModeOffsetZ", CameraMiniGameModeOffsetZ);
        v("CameraPreEndingModeDistance", CameraPreEndingModeDistance);
        v("CameraPreEndingModeHeight", CameraPreEndingModeHeight);
        v("CameraPreEndingModeTiltAngle", CameraPreEndingModeTiltAngle);
        v("CameraPreEndingModePanAngle", CameraPreEndingModePanAngle);
        v("CameraPreEndingModeOffsetZ", CameraPreEndingModeOffsetZ);
        v("CameraPreEndingModeFarClipDistance", CameraPreEndingModeFarClipDistance);
        v("MiniGameMaxLevel", MiniGameMaxLevel);
        v("MiniGameLevelXPs", MiniGameLevelXPs);
        v("MiniGameItemBaseMaxValue", MiniGameItemBaseMaxValue);
        v("MiniGameRateRewardMultiplier", MiniGameRateRewardMultiplier);
        v("MiniGameRangeRewardMultiplier", MiniGameRangeRewardMultiplier);
        v("MiniGamePowerRewardMultiplier", MiniGamePowerRewardMultiplier);
        v("MiniGameYearRewardMultiplier", MiniGameYearRewardMultiplier);
        v("MinigameMultiplierWorksForOneDice", MinigameMultiplierWorksForOneDice);
        v("MathGateRevealToHiddenGateRequiredHitCount", MathGateRevealToHiddenGateRequiredHitCount);
        v("MathGatePowerBodyMaterial", MathGatePowerBodyMaterial);
        v("MathGatePowerEffectMultiplier", MathGatePowerEffectMultiplier, FieldMarks::Ranged(0.f, 100.f));
        v("MathGateRateBodyMaterial", MathGateRateBodyMaterial);
        v("MathGateRateEffectMultiplier", MathGateRateEffectMultiplier, FieldMarks::Ranged(0.f, 100.f));
        v("MathGateRangeBodyMaterial", MathGateRangeBodyMaterial);
        v("MathGateRangeEffectMultiplier", MathGateRangeEffectMultiplier, FieldMarks::Ranged(0.f, 100.f));
        v("MathGateLayeredMaxHealth", MathGateLayeredMaxHealth, FieldMarks::Ranged(0.f, 100.f));
        v("MathGateLayeredExplosionForce", MathGateLayeredExplosionForce);
        v("MathGateLayeredExplosionRadius", MathGateLayeredExplosionRadius);
        v("MathGateLayeredExplosionUpwardModifier", MathGateLayeredExplosionUpwardModifier);
        v("EnableMathGateLimit", EnableMathGateLimit);
        v("MathGateLimits", MathGateLimits);
        v("EnableMathGateMinimumLimit", EnableMathGateMinimumLimit);
        v("FinishBonusMoneyPointerRotateDuration", FinishBonusMoneyPointerRotateDuration);
        v("FinishBonusMoneyBarMultipliers", FinishBonusMoneyBarMultipliers);
        v("FinishBonusMoneyRewardRandomnessPercent", FinishBonusMoneyRewardRandomnessPercent);
        v("YearValuesToEvolve", YearValuesToEvolve);
        v("ExplodingDiceUpgradeYearPointMultiplier", ExplodingDiceUpgradeYearPointMultiplier);
        v("ExplodingDiceMultipliers", ExplodingDiceMultipliers);
        v("ConveyorBeltSlideSpeed", ConveyorBeltSlideSpeed);
        v("OfferPopupsDisplayRealValues", OfferPopupsDisplayRealValues);
        v("OfferPopupsRealValueMultiplier", OfferPopupsRealValueMultiplier);
        v("OfferPopupsCanBeShownIfClaimedAtSameLevel", OfferPopupsCanBeShownIfClaimedAtSameLevel);
        v("EnableMathGateLimitPopup", EnableMathGateLimitPopup);
        v("MathGateLimitPopupCanShownAtSessionStart", MathGateLimitPopupCanShownAtSessionStart);
        v("MathGateLimitPopupShownReadableLevelIndexes", MathGateLimitPopupShownReadableLevelIndexes);
        v("EnableExamplePopup", EnableExamplePopup);
        v("ExamplePopupCanShownAtSessionStart", ExamplePopupCanShownAtSessionStart);
        v("ExamplePopupShownReadableLevelIndexes", ExamplePopupShownReadableLevelIndexes);
        v("EnableDebugConsole", EnableDebugConsole);
        v("EnableStatInfoPanel", EnableStatInfoPanel);
        v("EnableCursorImage", EnableCursorImage, DiscardRemoteConfigAttribute::Mark());
        v("BackgroundDesaturation", BackgroundDesaturation, FieldMarks::Ranged(0.f, 1.f));
    }

private:
    bool isRemoteConfigApplied_ = false;
};
