/*
 * Holds the game's tunables as plain fields with built-in values and names them again in Reflect,
 * which gives loading and remote binding their keys and valid ranges. A loaded copy becomes the
 * live one through Initialize, which sets the shared Instance pointer; Current reads that pointer
 * and falls back to the defaults while it is null. A new tunable therefore needs two entries, a
 * field with a default and a line in Reflect, or the visitors never see it.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "game/core/DiscardRemoteConfigAttribute.h"

namespace engine {
// A declaration is enough here, because the service is only taken by reference; users of the
// configs don't pull in the platform headers.
class RemoteConfigService;
}

// Every tunable of the game. The shipped values are the asset content/configs/GameConfigs.json;
// at start-up the game manager publishes a runtime copy as Instance, and every reader goes there.
// Level-indexed arrays are read as continued series and must hold at least one element.
class GameConfigs {
public:
    // The live configuration; null until the game manager (or Initialize) sets it.
    static inline GameConfigs* Instance = nullptr;
    // Relative on purpose: ConfigAsset::ResolvePath puts it under the content directory.
    static constexpr std::string_view DefaultAssetPath = "configs/GameConfigs.json";

    // The values written here and below are what ConfigAsset::Load returns when the asset is
    // missing or damaged, so they must make a playable game by themselves.
    bool AutoRemoteConfig = true;  // false: remote values leave this object alone

    int32_t LevelSkipCountAtRepeat = 0;
    int32_t StartingMoney = 0;
    // The start distance may be 0, but the speeds below must not: Reflect holds them to at least
    // 0.1.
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
    // One entry a level: 0, 80 and 100 serve the first three, and later levels continue the
    // series. The rate and range lists follow the same pattern and may differ in length.
    std::vector<float> MainGunPowerPercentPerLevel{0.f, 80.f, 100.f};
    std::vector<float> MainGunRatePercentPerLevel{0.f, 80.f, 100.f};
    std::vector<float> MainGunRangePercentPerLevel{0.f, 80.f, 100.f};
    // The ends of the percent window. Reflect bounds each end by itself and doesn't compare them,
    // so an edit must keep the minimum below the maximum.
    float GunStatMinPercent = 0.f;
    float GunStatMaxPercent = 1000.f;
    // Each gun stat has a low and a high end in its own unit, here damage from 1 to 2. As with the
    // percent window, the order of a pair is up to whoever edits it.
    float GunMinPowerDamage = 1.f;
    float GunMaxPowerDamage = 2.f;
    float GunMinRateProjectileCount = 1.f;
    float GunMaxRateProjectileCount = 2.f;
    float GunMinRangeDistance = 1.f;
    float GunMaxRangeDistance = 2.f;
    float PreEndingRoadInitialSpace = 15.f;
    float PreEndingRoadZForwardDistanceJump = 10.f;
    std::vector<int32_t> PreEndingRoadDepth{2, 4};
    // A single number beside the per-level list above it; a change to one doesn't adjust the
    // other.
    int32_t PreEndingRoadDepthMax = 18;
    std::vector<int32_t> PreEndingRoadBreakableHealth{10, 15};
    std::vector<int32_t> PreEndingRoadBreakableMoneyReward{30, 50};
    int32_t ObstacleHitCount = 3;
    // Factors, not speeds: on a speed of 8 the two defaults give 16 and 4. A value of 1 would
    // leave the speed as it is.
    float SpeedBandSpeedUpMultiplier = 2.f;
    float SpeedBandSlowDownMultiplier = 0.5f;
    std::vector<float> ObstacleDiceUpgradeValues{3.f, 5.f, 9.f, 14.f};
    float YearUpgradeObstacleMoneyAmount = 20.f;
    // Four camera modes follow, each with the same five fields: distance, height, tilt, pan and z
    // offset. The menu and runner modes start out equal but are stored apart, so a change to one
    // leaves the other alone.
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
    // The mini-game and pre-ending modes share a closer and steeper default than the two above:
    // distance 6 against 12, and tilt 35 against 22.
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
    // Only the pre-ending mode carries a far clip distance. Its range starts at 1, since a view
    // with a far plane at 0 would hold nothing.
    float CameraPreEndingModeFarClipDistance = 300.f;
    int32_t MiniGameMaxLevel = 10;
    // Read as thresholds, so Reflect demands at least 1 for them, unlike the level cap above,
    // which may be 0.
    std::vector<int32_t> MiniGameLevelXPs{100, 200};
    float MiniGameItemBaseMaxValue = 100.f;
    // At 1 these four multipliers change nothing. Their range includes 0, which takes whatever
    // they multiply to nothing.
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
    // The default of 100 sits at the top of the range given in Reflect, so raising it means
    // widening that range as well.
    float MathGateLayeredMaxHealth = 100.f;
    float MathGateLayeredExplosionForce = 100.f;
    float MathGateLayeredExplosionRadius = 100.f;
    float MathGateLayeredExplosionUpwardModifier = 100.f;
    // The switch is kept apart from the list below it, so the limits can stay filled in while the
    // switch is off.
    bool EnableMathGateLimit = false;
    std::vector<int32_t> MathGateLimits{20, 30, 40};
    bool EnableMathGateMinimumLimit = false;
    float FinishBonusMoneyPointerRotateDuration = 3.f;
    std::vector<float> FinishBonusMoneyBarMultipliers{3.f, 2.f, 1.5f};
    // In percent and not as a fraction: 10 stands for a tenth, and the range ends at 100.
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
    // A list of level indexes and not a per-level series: 2 and 4 are the entries themselves, not
    // the values for the first and second level.
    std::vector<int32_t> MathGateLimitPopupShownReadableLevelIndexes{2, 4};
    bool EnableExamplePopup = true;
    bool ExamplePopupCanShownAtSessionStart = false;
    std::vector<int32_t> ExamplePopupShownReadableLevelIndexes{2, 4};
    bool EnableDebugConsole = false;
    bool EnableStatInfoPanel = false;
    bool EnableCursorImage = false;
    // A fraction from 0 to 1, unlike the percent fields above; the default of 0 takes no colour
    // away.
    float BackgroundDesaturation = 0.f;

    bool IsRemoteConfigApplied() const { return isRemoteConfigApplied_; }

    // Makes this object the live configuration.
    void Initialize() { Instance = this; }
    // The published configs, or the built-in values when nothing is published yet (pieces built alone
    // in tests and tools).
    static const GameConfigs& Current();
    // Binds remote values (key = field name) when AutoRemoteConfig allows, then marks them applied.
    void ApplyRemoteConfig();
    // The version without arguments calls this one with the platform's service. Passing another
    // service binds from that one without touching the platform.
    void ApplyRemoteConfig(const engine::RemoteConfigService& service);

    // The visitor gets each field's name, a reference it may write through and, where given, its
    // marks. One list thus serves several visitors, and each must accept numbers, booleans,
    // colours and vectors. The names are the keys of the JSON asset and of the remote values, so
    // renaming one cuts it off from values stored under the old name.
    template <class V>
    void Reflect(V& v) {
        using engine::FieldMarks;
        // Valid ranges: the remote binding refuses a value outside them and the content check
        // reports one in the shipped asset. Speeds, durations and steps are positive (0 stops the
        // run or divides by zero), counts are never negative, everything is finite and bounded.
        const FieldMarks speed = FieldMarks::Ranged(0.1f, 1000.f);
        const FieldMarks duration = FieldMarks::Ranged(0.1f, 3600.f);
        // The lower bound of 0.1 keeps a loop or a division that uses the step from standing
        // still.
        const FieldMarks step = FieldMarks::Ranged(0.1f, 10000.f);
        // Zero is allowed for a distance but nothing below it; a value that may point either way
        // uses offset.
        const FieldMarks distance = FieldMarks::Ranged(0.f, 10000.f);
        const FieldMarks offset = FieldMarks::Ranged(-10000.f, 10000.f);
        const FieldMarks count = FieldMarks::Ranged(0.f, 1e6f);
        const FieldMarks threshold = FieldMarks::Ranged(1.f, 1e9f);  // 0 would be met again at once
        // The upper bound stays below 2147483647, the largest int32_t, so an accepted value fits
        // the integer money fields.
        const FieldMarks money = FieldMarks::Ranged(0.f, 1e9f);
        const FieldMarks amount = FieldMarks::Ranged(0.f, 1e6f);
        const FieldMarks rate = FieldMarks::Ranged(0.01f, 1000.f);  // shots per second: 0 never fires
        // Wide on both sides and open to negative values, so a gun stat may start below zero
        // percent.
        const FieldMarks percent = FieldMarks::Ranged(-1e5f, 1e5f);
        const FieldMarks multiplier = FieldMarks::Ranged(0.f, 1000.f);
        // Differs from multiplier at the low end: a reward may be scaled to 0, but a speed may
        // not.
        const FieldMarks factor = FieldMarks::Ranged(0.01f, 100.f);  // a speed factor of 0 stops the player
        // The mark keeps the switch itself out of remote reach; otherwise a remote value could
        // change whether remote values are applied.
        v("AutoRemoteConfig", AutoRemoteConfig, DiscardRemoteConfigAttribute::Mark());
        v("LevelSkipCountAtRepeat", LevelSkipCountAtRepeat, count);
        v("StartingMoney", StartingMoney, money);
        v("MainPlayerStartDistance", MainPlayerStartDistance, distance);
        v("MainPlayerRunnerForwardSpeed", MainPlayerRunnerForwardSpeed, speed);
        v("MainPlayerRunnerLateralSpeed", MainPlayerRunnerLateralSpeed, speed);
        v("MainPlayerRunnerMoveTweenSpeed", MainPlayerRunnerMoveTweenSpeed, speed);
        v("MainPlayerMiniGameForwardSpeed", MainPlayerMiniGameForwardSpeed, speed);
        v("MainPlayerMiniGameMoveTweenSpeed", MainPlayerMiniGameMoveTweenSpeed, speed);
        v("MainPlayerAngularSpeed", MainPlayerAngularSpeed, speed);
        // Has its own range because a radius may be smaller than the 0.1 that step allows.
        v("MainPlayerInputRadiusInInch", MainPlayerInputRadiusInInch, FieldMarks::Ranged(0.05f, 100.f));
        v("EnableMainPlayerFakeGun", EnableMainPlayerFakeGun);
        v("EnableProjectileThrower", EnableProjectileThrower);
        v("ProjectileTravelSpeed", ProjectileTravelSpeed, speed);
        // Lists go through the same call and the same kind of mark as single numbers.
        v("MainGunPowerPercentPerLevel", MainGunPowerPercentPerLevel, percent);
        v("MainGunRatePercentPerLevel", MainGunRatePercentPerLevel, percent);
        v("MainGunRangePercentPerLevel", MainGunRangePercentPerLevel, percent);
        v("GunStatMinPercent", GunStatMinPercent, percent);
        v("GunStatMaxPercent", GunStatMaxPercent, percent);
        v("GunMinPowerDamage", GunMinPowerDamage, amount);
        v("GunMaxPowerDamage", GunMaxPowerDamage, amount);
        v("GunMinRateProjectileCount", GunMinRateProjectileCount, rate);
        v("GunMaxRateProjectileCount", GunMaxRateProjectileCount, rate);
        v("GunMinRangeDistance", GunMinRangeDistance, distance);
        v("GunMaxRangeDistance", GunMaxRangeDistance, distance);
        v("PreEndingRoadInitialSpace", PreEndingRoadInitialSpace, distance);
        v("PreEndingRoadZForwardDistanceJump", PreEndingRoadZForwardDistanceJump, step);
        v("PreEndingRoadDepth", PreEndingRoadDepth, count);
        v("PreEndingRoadDepthMax", PreEndingRoadDepthMax, count);
        v("PreEndingRoadBreakableHealth", PreEndingRoadBreakableHealth, count);
        v("PreEndingRoadBreakableMoneyReward", PreEndingRoadBreakableMoneyReward, money);
        v("ObstacleHitCount", ObstacleHitCount, count);
        v("SpeedBandSpeedUpMultiplier", SpeedBandSpeedUpMultiplier, factor);
        v("SpeedBandSlowDownMultiplier", SpeedBandSlowDownMultiplier, factor);
        // Uses threshold, so an upgrade value of 0 is out of range; the smallest default is 3.
        v("ObstacleDiceUpgradeValues", ObstacleDiceUpgradeValues, threshold);
        v("YearUpgradeObstacleMoneyAmount", YearUpgradeObstacleMoneyAmount, money);
        v("CameraMenuModeDistance", CameraMenuModeDistance, distance);
        v("CameraMenuModeHeight", CameraMenuModeHeight, offset);
        // Tilt stops at 90 degrees, straight up or down, while pan may make a full turn either
        // way. The other camera modes repeat these two ranges, so change them together.
        v("CameraMenuModeTiltAngle", CameraMenuModeTiltAngle, FieldMarks::Ranged(-90.f, 90.f));
        v("CameraMenuModePanAngle", CameraMenuModePanAngle, FieldMarks::Ranged(-360.f, 360.f));
        v("CameraMenuModeOffsetZ", CameraMenuModeOffsetZ, offset);
        v("CameraRunnerModeDistance", CameraRunnerModeDistance, distance);
        v("CameraRunnerModeHeight", CameraRunnerModeHeight, offset);
        v("CameraRunnerModeTiltAngle", CameraRunnerModeTiltAngle, FieldMarks::Ranged(-90.f, 90.f));
        v("CameraRunnerModePanAngle", CameraRunnerModePanAngle, FieldMarks::Ranged(-360.f, 360.f));
        v("CameraRunnerModeOffsetZ", CameraRunnerModeOffsetZ, offset);
        v("CameraMiniGameModeDistance", CameraMiniGameModeDistance, distance);
        v("CameraMiniGameModeHeight", CameraMiniGameModeHeight, offset);
        v("CameraMiniGameModeTiltAngle", CameraMiniGameModeTiltAngle, FieldMarks::Ranged(-90.f, 90.f));
        v("CameraMiniGameModePanAngle", CameraMiniGameModePanAngle, FieldMarks::Ranged(-360.f, 360.f));
        v("CameraMiniGameModeOffsetZ", CameraMiniGameModeOffsetZ, offset);
        v("CameraPreEndingModeDistance", CameraPreEndingModeDistance, distance);
        v("CameraPreEndingModeHeight", CameraPreEndingModeHeight, offset);
        v("CameraPreEndingModeTiltAngle", CameraPreEndingModeTiltAngle, FieldMarks::Ranged(-90.f, 90.f));
        v("CameraPreEndingModePanAngle", CameraPreEndingModePanAngle, FieldMarks::Ranged(-360.f, 360.f));
        v("CameraPreEndingModeOffsetZ", CameraPreEndingModeOffsetZ, offset);
        v("CameraPreEndingModeFarClipDistance", CameraPreEndingModeFarClipDistance,
          FieldMarks::Ranged(1.f, 100000.f));
        v("MiniGameMaxLevel", MiniGameMaxLevel, count);
        v("MiniGameLevelXPs", MiniGameLevelXPs, threshold);
        v("MiniGameItemBaseMaxValue", MiniGameItemBaseMaxValue, amount);
        v("MiniGameRateRewardMultiplier", MiniGameRateRewardMultiplier, multiplier);
        v("MiniGameRangeRewardMultiplier", MiniGameRangeRewardMultiplier, multiplier);
        v("MiniGamePowerRewardMultiplier", MiniGamePowerRewardMultiplier, multiplier);
        v("MiniGameYearRewardMultiplier", MiniGameYearRewardMultiplier, multiplier);
        v("MinigameMultiplierWorksForOneDice", MinigameMultiplierWorksForOneDice);
        v("MathGateRevealToHiddenGateRequiredHitCount", MathGateRevealToHiddenGateRequiredHitCount, count);
        // A colour has no single number to bound, so it is passed without a range, as the switches
        // are.
        v("MathGatePowerBodyMaterial", MathGatePowerBodyMaterial);
        // Tighter than the common multiplier range: 100 is the most here, against 1000 there.
        v("MathGatePowerEffectMultiplier", MathGatePowerEffectMultiplier, FieldMarks::Ranged(0.f, 100.f));
        v("MathGateRateBodyMaterial", MathGateRateBodyMaterial);
        v("MathGateRateEffectMultiplier", MathGateRateEffectMultiplier, FieldMarks::Ranged(0.f, 100.f));
        v("MathGateRangeBodyMaterial", MathGateRangeBodyMaterial);
        v("MathGateRangeEffectMultiplier", MathGateRangeEffectMultiplier, FieldMarks::Ranged(0.f, 100.f));
        v("MathGateLayeredMaxHealth", MathGateLayeredMaxHealth, FieldMarks::Ranged(0.f, 100.f));
        v("MathGateLayeredExplosionForce", MathGateLayeredExplosionForce, amount);
        v("MathGateLayeredExplosionRadius", MathGateLayeredExplosionRadius, distance);
        v("MathGateLayeredExplosionUpwardModifier", MathGateLayeredExplosionUpwardModifier, offset);
        v("EnableMathGateLimit", EnableMathGateLimit);
        v("MathGateLimits", MathGateLimits, count);
        v("EnableMathGateMinimumLimit", EnableMathGateMinimumLimit);
        // A duration of at least 0.1 keeps a division by it finite; the default is 3.
        v("FinishBonusMoneyPointerRotateDuration", FinishBonusMoneyPointerRotateDuration, duration);
        v("FinishBonusMoneyBarMultipliers", FinishBonusMoneyBarMultipliers, multiplier);
        v("FinishBonusMoneyRewardRandomnessPercent", FinishBonusMoneyRewardRandomnessPercent,
          FieldMarks::Ranged(0.f, 100.f));
        v("YearValuesToEvolve", YearValuesToEvolve, threshold);
        v("ExplodingDiceUpgradeYearPointMultiplier", ExplodingDiceUpgradeYearPointMultiplier, multiplier);
        v("ExplodingDiceMultipliers", ExplodingDiceMultipliers, multiplier);
        v("ConveyorBeltSlideSpeed", ConveyorBeltSlideSpeed, speed);
        v("OfferPopupsDisplayRealValues", OfferPopupsDisplayRealValues);
        v("OfferPopupsRealValueMultiplier", OfferPopupsRealValueMultiplier, multiplier);
        v("OfferPopupsCanBeShownIfClaimedAtSameLevel", OfferPopupsCanBeShownIfClaimedAtSameLevel);
        v("EnableMathGateLimitPopup", EnableMathGateLimitPopup);
        v("MathGateLimitPopupCanShownAtSessionStart", MathGateLimitPopupCanShownAtSessionStart);
        v("MathGateLimitPopupShownReadableLevelIndexes", MathGateLimitPopupShownReadableLevelIndexes, count);
        v("EnableExamplePopup", EnableExamplePopup);
        v("ExamplePopupCanShownAtSessionStart", ExamplePopupCanShownAtSessionStart);
        v("ExamplePopupShownReadableLevelIndexes", ExamplePopupShownReadableLevelIndexes, count);
        v("EnableDebugConsole", EnableDebugConsole);
        v("EnableStatInfoPanel", EnableStatInfoPanel);
        // Barred from remote binding like AutoRemoteConfig; the two debug switches above it don't
        // carry that mark.
        v("EnableCursorImage", EnableCursorImage, DiscardRemoteConfigAttribute::Mark());
        v("BackgroundDesaturation", BackgroundDesaturation, FieldMarks::Ranged(0.f, 1.f));
    }

private:
    // Left out of Reflect, so neither an asset nor a remote value can set it; ApplyRemoteConfig is
    // what turns it on. Copying the configs copies the flag too.
    bool isRemoteConfigApplied_ = false;
};
