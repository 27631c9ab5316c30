/*
 * Checks where the game's tunables get their values: from the defaults in the class, from the
 * asset file, and from remote values laid over them. Both sources are matched to fields by name,
 * and a value that does not fit is logged while the field keeps what it had. Expected faults are
 * counted in the captured log, so one that is reported twice fails as surely as one that is not
 * reported. The last test walks the fields themselves and holds each number to a range that admits
 * its default.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "GameTestScene.h"
#include "engine/platform/RemoteConfigService.h"
#include "game/core/ConfigAsset.h"
#include "game/core/GameConfigs.h"
#include "game/marketing/MarketingConfigs.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using gametest::LogLines;

// Collects the reflected field names, copied into strings so that they do not depend on the views
// handed to the visitor. The parameter is not const because the visit also gives out references to
// the fields.
std::set<std::string> FieldNames(GameConfigs& configs) {
    std::set<std::string> names;
    engine::VisitFields(configs, [&](std::string_view name, engine::FieldRef, const engine::FieldMarks&) {
        names.emplace(name);
    });
    return names;
}

TEST(GameConfigsAsset, TheShippedAssetSetsEveryFieldAndLoadsCleanly) {
    LogLines log;
    const GameConfigs shipped = ConfigAsset::Load<GameConfigs>(GameConfigs::DefaultAssetPath);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    // Parses the file a second time as plain JSON. The loaded object could not show a gap, since a
    // field missing from the file simply holds its default there.
    std::ifstream in(ConfigAsset::ResolvePath(GameConfigs::DefaultAssetPath));
    const nlohmann::json document = nlohmann::json::parse(in);
    GameConfigs fresh;
    for (const std::string& name : FieldNames(fresh))
        EXPECT_TRUE(document.contains(name)) << name << " is not shipped";

    // Level-indexed series are read past their end, so none may be empty.
    GameConfigs copy = shipped;
    // The visit needs an object it may change, hence the copy of the const one.
    engine::VisitFields(copy, [](std::string_view name, engine::FieldRef field, const engine::FieldMarks&) {
        // A field reference is a variant of pointers, so get_if yields a pointer to a pointer, or
        // null when the field has another type. Only the two numeric series types are looked at;
        // other fields pass through untouched.
        if (auto* ints = std::get_if<std::vector<int32_t>*>(&field)) {
            EXPECT_FALSE((*ints)->empty()) << name;
        }
        if (auto* floats = std::get_if<std::vector<float>*>(&field)) {
            EXPECT_FALSE((*floats)->empty()) << name;
        }
    });
}

TEST(GameConfigsAsset, AMissingFileIsAnErrorNamingItAndGivesTheDefaults) {
    LogLines log;
    const GameConfigs configs = ConfigAsset::Load<GameConfigs>("configs/NoSuchConfig.json");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "configs/NoSuchConfig.json"), 1u);
    // A new GameConfigs holds the defaults of the class, which is what a failed load must return.
    EXPECT_EQ(configs.MainGunPowerPercentPerLevel, GameConfigs().MainGunPowerPercentPerLevel);
    EXPECT_FLOAT_EQ(configs.MainPlayerStartDistance, 5.f);
}

TEST(GameConfigsAsset, DamagedJsonIsAnErrorNamingTheFile) {
    LogLines log;
    const support::TempDir dir("gameconfigs");
    // The text breaks off after a complete first pair. StartingMoney must still be 0 afterwards: a
    // damaged file is dropped as a whole and not used up to the fault.
    const std::string file = dir.Write("GameConfigs.json", "{\"StartingMoney\": 5,");
    const GameConfigs configs = ConfigAsset::Load<GameConfigs>(file);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, file), 1u);
    EXPECT_EQ(configs.StartingMoney, 0);
}

TEST(GameConfigsAsset, UnknownAndMistypedFieldsAreReportedByNameAndTheRestLoads) {
    LogLines log;
    const support::TempDir dir("gameconfigs");
    // Five keys with two faults among them: one that names no field and one with text where a
    // number belongs. The other three must load all the same, so a fault costs only its own key.
    const std::string file = dir.Write(
        "GameConfigs.json", R"({"StartingMoney": 75, "StartingMony": 80, "ObstacleHitCount": "three",
                     "PreEndingRoadDepth": [3, 6], "MathGateRateBodyMaterial": "#102030"})");
    const GameConfigs configs = ConfigAsset::Load<GameConfigs>(file);
    EXPECT_EQ(configs.StartingMoney, 75);
    EXPECT_EQ(configs.PreEndingRoadDepth, (std::vector<int32_t>{3, 6}));
    // The asset file may set a material colour by its hex text; the remote values below may not.
    EXPECT_EQ(configs.MathGateRateBodyMaterial, engine::Color::FromRgb(0x102030));
    EXPECT_EQ(configs.ObstacleHitCount, 3) << "a mistyped value keeps its default";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "StartingMony"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ObstacleHitCount"), 1u);
}

TEST(GameConfigsRemote, FieldsBindUnderTheirOwnNames) {
    LogLines log;
    GameConfigs configs;
    // A series arrives as one text with underscores between its elements, so "2_4_8" becomes 2, 4,
    // 8. The last three entries name real fields that are not open to remote values and must stay
    // as they were.
    configs.ApplyRemoteConfig(support::RemoteValues({{"LevelSkipCountAtRepeat", 3},
                                                     {"PreEndingRoadDepth", "2_4_8"},
                                                     {"FinishBonusMoneyBarMultipliers", "4_2"},
                                                     {"EnableDebugConsole", true},
                                                     {"BackgroundDesaturation", 0.5},
                                                     {"MathGatePowerBodyMaterial", "#000000"},
                                                     {"EnableCursorImage", true},
                                                     {"AutoRemoteConfig", false}}));
    EXPECT_TRUE(configs.IsRemoteConfigApplied());
    EXPECT_EQ(configs.LevelSkipCountAtRepeat, 3);
    EXPECT_EQ(configs.PreEndingRoadDepth, (std::vector<int32_t>{2, 4, 8}));
    EXPECT_EQ(configs.FinishBonusMoneyBarMultipliers, (std::vector<float>{4.f, 2.f}));
    EXPECT_TRUE(configs.EnableDebugConsole);
    EXPECT_FLOAT_EQ(configs.BackgroundDesaturation, 0.5f);
    EXPECT_EQ(configs.MathGatePowerBodyMaterial, engine::Color::White()) << "materials are not remote-bound";
    // The default is false and the remote value true, so this would fail if the value got through.
    EXPECT_FALSE(configs.EnableCursorImage) << "the cursor switch is not remote-bound";
    EXPECT_TRUE(configs.AutoRemoteConfig) << "the switch itself is never remote-bound";
}

TEST(GameConfigsRemote, WithAutomaticBindingOffNothingChanges) {
    GameConfigs configs;
    // Has to be set before the call, which reads the switch to decide whether to bind anything.
    configs.AutoRemoteConfig = false;
    configs.ApplyRemoteConfig(
        support::RemoteValues({{"LevelSkipCountAtRepeat", 3}, {"PreEndingRoadDepth", "9"}}));
    EXPECT_EQ(configs.LevelSkipCountAtRepeat, 0);
    EXPECT_EQ(configs.PreEndingRoadDepth, (std::vector<int32_t>{2, 4}));
    // The flag is set even though no value was taken: it tells that the step has been done, not
    // that something changed.
    EXPECT_TRUE(configs.IsRemoteConfigApplied());
}

TEST(GameConfigsRemote, AnEmptyArrayTextKeepsTheSeriesReadable) {
    LogLines log;
    GameConfigs configs;
    // "10__30" has nothing between its two underscores. The series is refused as a whole and keeps
    // 20, 30, 40, without taking over the 10 or the 30.
    configs.ApplyRemoteConfig(
        support::RemoteValues({{"YearValuesToEvolve", ""}, {"MathGateLimits", "10__30"}}));
    EXPECT_EQ(configs.YearValuesToEvolve, (std::vector<float>{50.f, 100.f}));
    EXPECT_EQ(configs.MathGateLimits, (std::vector<int32_t>{20, 30, 40}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "YearValuesToEvolve"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "MathGateLimits"), 1u);
}

// Numbers a remote file might send that would make a level unplayable or divide by zero.
TEST(GameConfigsRemote, HazardousValuesAreRefusedAndTheShippedOnesKept) {
    LogLines log;
    GameConfigs configs;
    // Each value falls outside its field's range: zeros and negatives at the lower end, 1e30 at
    // the upper. In "50_0" the first element is fine, but the second is enough to refuse the whole
    // series.
    const nlohmann::json hazards = {{"MainPlayerRunnerForwardSpeed", 0},
                                    {"MainPlayerMiniGameForwardSpeed", -2},
                                    {"SpeedBandSlowDownMultiplier", 0},
                                    {"FinishBonusMoneyPointerRotateDuration", 0},
                                    {"ObstacleHitCount", -1},
                                    {"CameraRunnerModeDistance", 1e30},
                                    {"YearValuesToEvolve", "50_0"}};
    configs.ApplyRemoteConfig(support::RemoteValues(hazards));
    // Holds the defaults of the class; no asset file is read here, neither for this object nor for
    // the one under test.
    const GameConfigs shipped;
    EXPECT_FLOAT_EQ(configs.MainPlayerRunnerForwardSpeed, shipped.MainPlayerRunnerForwardSpeed);
    EXPECT_FLOAT_EQ(configs.MainPlayerMiniGameForwardSpeed, shipped.MainPlayerMiniGameForwardSpeed);
    EXPECT_FLOAT_EQ(configs.SpeedBandSlowDownMultiplier, shipped.SpeedBandSlowDownMultiplier);
    EXPECT_FLOAT_EQ(configs.FinishBonusMoneyPointerRotateDuration,
                    shipped.FinishBonusMoneyPointerRotateDuration);
    EXPECT_EQ(configs.ObstacleHitCount, shipped.ObstacleHitCount);
    EXPECT_FLOAT_EQ(configs.CameraRunnerModeDistance, shipped.CameraRunnerModeDistance);
    EXPECT_EQ(configs.YearValuesToEvolve, shipped.YearValuesToEvolve);
    // The key is searched with its quotes, so a longer name that contains it does not count. Each
    // refused value must give exactly one warning.
    for (const auto& [key, value] : hazards.items())
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"" + key + "\""), 1u) << key;
}

// A tunable added without a range, or with one that refuses its own default, is caught here.
template <engine::Reflectable T>
void ExpectEveryNumberRanged(T& object) {
    // Visits each reflected field and resolves its type at compile time. Plain numbers and numeric
    // vectors must have a range that admits their present value; other types are passed over
    // without a check.
    engine::VisitFields(
        object, [](std::string_view name, engine::FieldRef ref, const engine::FieldMarks& marks) {
            std::visit(
                [&](const auto& field) {
                    using R = std::decay_t<decltype(field)>;
                    if constexpr (std::is_pointer_v<R>) {
                        using F = std::remove_pointer_t<R>;
                        // bool counts as arithmetic in C++, but a range says nothing about it, so
                        // it is taken out here.
                        if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
                            EXPECT_TRUE(marks.Has(engine::mark::Range)) << name << " has no valid range";
                            EXPECT_TRUE(marks.Admits(*field)) << name << ": its default is outside its range";
                        } else if constexpr (requires { typename F::value_type; }) {
                            // std::string has a value_type as well, and char is arithmetic, so
                            // only the comparison with std::vector keeps texts from being taken
                            // for numeric series.
                            if constexpr (std::is_same_v<F, std::vector<typename F::value_type>> &&
                                          std::is_arithmetic_v<typename F::value_type>) {
                                EXPECT_TRUE(marks.Has(engine::mark::Range)) << name << " has no valid range";
                                // An empty series passes this loop, but it still needs the range
                                // asked for above.
                                for (const auto element : *field)
                                    EXPECT_TRUE(marks.Admits(element))
                                        << name << ": a default is outside its range";
                            }
                        }
                    }
                },
                ref);
        });
}

// Both objects are fresh and load no file, so the values tested are the class defaults. The checks
// do not stop at the first failure, so one run names each field that lacks a proper range.
TEST(GameConfigsRemote, EveryRemoteBoundNumberHasAValidRangeHoldingItsDefault) {
    GameConfigs configs;
    ExpectEveryNumberRanged(configs);
    TavikGames::Marketing::MarketingConfigs marketing;
    ExpectEveryNumberRanged(marketing);
}

}  // namespace
