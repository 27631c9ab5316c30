/*
 * Forwards the manager's events to the engine's analytics service and logs each one after the
 * call. Parameters are converted to JSON on the way: custom events take the result as it is, while
 * level events pass through LevelParameters, which adds the level id. Transactions go through with
 * their plain values and need no conversion.
 */
#include "game/marketing/BrontelSprockoAnalyticsPlatform.h"

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsService.h"
#include "engine/platform/PlatformServices.h"
#include "game/marketing/BrontelHelper.h"
#include "game/marketing/MarketingUtilities.h"
#include "game/marketing/SDKLog.h"

namespace TavikGames::Marketing {
namespace {

// Level events always carry the level id, with or without other parameters.
nlohmann::json LevelParameters(std::string_view levelID, const Parameters* parameters) {
    nlohmann::json converted = BrontelHelper::ConvertForBrontel(parameters);
    // A null bag converts to JSON null. Starting from an empty object instead means level "L5"
    // without parameters is sent as {"level_id": "L5"}.
    if (converted.is_null()) converted = nlohmann::json::object();
    // Written last, so it replaces a level_id the caller may have put into the bag.
    converted["level_id"] = levelID;
    return converted;
}

// Logs the caller's own parameters, not the converted JSON; the level id is therefore printed
// separately.
void LogLevelSent(std::string_view what, int level, std::string_view levelID, const Parameters* parameters) {
    SDKLog::Info("Brontel event sent for ", what, " (Level:", level, ", LevelID:", levelID, ", ",
                 MarketingUtilities::ParamsToString(parameters), ")");
}

}  // namespace

void BrontelSprockoAnalyticsPlatform::SendEvent(std::string_view eventName, int readableLinearLevelIndex,
                                                const Parameters* parameters) {
    // With null parameters the service receives JSON null here, not an empty object as level
    // events would give.
    engine::PlatformServices::Analytics().CustomEvent(eventName, readableLinearLevelIndex,
                                                      BrontelHelper::ConvertForBrontel(parameters));
    SDKLog::Info("Brontel event sent for ", eventName, " (Level:", readableLinearLevelIndex, ", ",
                 MarketingUtilities::ParamsToString(parameters), ")");
}

void BrontelSprockoAnalyticsPlatform::LevelStarted(int readableLinearLevelIndex, std::string_view levelID,
                                                   const Parameters* parameters) {
    // The level id goes out twice, as an argument of its own and inside the JSON as level_id.
    engine::PlatformServices::Analytics().LevelStarted(readableLinearLevelIndex, levelID,
                                                       LevelParameters(levelID, parameters));
    LogLevelSent("Level Started", readableLinearLevelIndex, levelID, parameters);
}

void BrontelSprockoAnalyticsPlatform::LevelCompleted(int readableLinearLevelIndex, std::string_view levelID,
                                                     const Parameters* parameters) {
    engine::PlatformServices::Analytics().LevelCompleted(readableLinearLevelIndex, levelID,
                                                         LevelParameters(levelID, parameters));
    LogLevelSent("Level Completed", readableLinearLevelIndex, levelID, parameters);
}

// Same path as the other two level events; a change to what they carry belongs in LevelParameters,
// so the three stay alike.
void BrontelSprockoAnalyticsPlatform::LevelFailed(int readableLinearLevelIndex, std::string_view levelID,
                                                  const Parameters* parameters) {
    engine::PlatformServices::Analytics().LevelFailed(readableLinearLevelIndex, levelID,
                                                      LevelParameters(levelID, parameters));
    LogLevelSent("Level Failed", readableLinearLevelIndex, levelID, parameters);
}

// The level is the one the manager read when the transaction was reported; it is not looked up
// again here.
void BrontelSprockoAnalyticsPlatform::Transaction(std::string_view type, int level, int64_t amount,
                                                  int64_t finalAmount, std::string_view source) {
    engine::PlatformServices::Analytics().Transaction(type, level, amount, finalAmount, source);
    SDKLog::Info("Brontel transaction event sent (Type:", type, ", Level:", level, ", Amount:", amount,
                 ", FinalAmount:", finalAmount, ", Source:", source, ")");
}

}  // namespace TavikGames::Marketing
