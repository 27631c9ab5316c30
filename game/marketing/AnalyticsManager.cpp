/*
 * Turns gameplay and ad events into calls on the platforms held in AnalyticsPlatforms, which
 * OnInitialize fills. Button, popup and ad events pick up the current level on the way, and those
 * with an origin get it written into their parameters, before SendEvent or SendMarketingEvent logs
 * them and loops over the platforms. Level results and transactions have platform calls of their
 * own and do their own logging and looping. With an empty platform list an event is logged and
 * goes no further, so OnInitialize has to run before events can reach a service.
 */
#include "game/marketing/AnalyticsManager.h"

#include "game/marketing/BrontelSprockoAnalyticsPlatform.h"
#include "game/marketing/GameStatus.h"
#include "game/marketing/MarketingUtilities.h"
#include "game/marketing/SDKLog.h"

namespace TavikGames::Marketing {
namespace {
constexpr std::string_view ActivityNameKey = "activity_name";
}

void AnalyticsManager::OnInitialize() {
    SDKLog::Info("AnalyticsManager initialize started.");
    // Dropping the platforms of an earlier run keeps a repeated initialisation from sending each
    // event twice.
    AnalyticsPlatforms.clear();
    AnalyticsPlatforms.push_back(std::make_unique<BrontelSprockoAnalyticsPlatform>());
    for (const auto& platform : AnalyticsPlatforms) {
        // Subscribe before Initialize: a platform with nothing to wait for can report Done from
        // inside that call, and a handler added afterwards could miss it.
        platform->OnInitializeStatusChanged.Subscribe(
            this, &AnalyticsManager::AnalyticsPlatform_OnInitializeStatusChanged);
        platform->Initialize(MarketingConfigs);
    }
}

void AnalyticsManager::AnalyticsPlatform_OnInitializeStatusChanged(ProcessStatus status) {
    SDKLog::Info("AnalyticsManager initialize status changed as ", ToText(status), ".");
    // Other statuses are just logged. With one platform in the list, its Done completes the
    // manager; a second platform would bring a second call here, and the first Done would not wait
    // for the other.
    if (status == ProcessStatus::Done) InitializeCompleted();
}

// Without a game status the level is 0, so an event can still be sent.
int AnalyticsManager::CurrentLevel() const {
    return GameStatus ? GameStatus->CurrentReadableLevelIndex() : 0;
}

// The parameters belong to the public method that calls this and die when it returns, so the
// pointer handed on is good for the length of the call. PopupShown("shop") at level 7 becomes
// SendEvent("popup_shown", 7, ...) with activity_name set to "shop".
void AnalyticsManager::SendWithOrigin(std::string_view eventName, std::string_view origin,
                                      Parameters& parameters) {
    parameters.Set(ActivityNameKey, origin);
    SendEvent(eventName, CurrentLevel(), &parameters);
}

// Same steps as SendWithOrigin, but the event leaves through the platforms' separate marketing
// call.
void AnalyticsManager::SendMarketingWithOrigin(std::string_view eventName, std::string_view origin,
                                               Parameters& parameters) {
    parameters.Set(ActivityNameKey, origin);
    SendMarketingEvent(eventName, CurrentLevel(), &parameters);
}

void AnalyticsManager::ButtonTapped(std::string_view origin, Parameters parameters) {
    SendWithOrigin("button_tapped", origin, parameters);
}
void AnalyticsManager::PopupShown(std::string_view origin, Parameters parameters) {
    SendWithOrigin("popup_shown", origin, parameters);
}
void AnalyticsManager::PopupAccepted(std::string_view origin, Parameters parameters) {
    SendWithOrigin("popup_accepted", origin, parameters);
}
void AnalyticsManager::PopupRejected(std::string_view origin, Parameters parameters) {
    SendWithOrigin("popup_rejected", origin, parameters);
}
// Rewarded events take the marketing route, unlike button and popup events. The start is sent
// under the name rw_tapped.
void AnalyticsManager::RewardedStarted(std::string_view origin, Parameters parameters) {
    SendMarketingWithOrigin("rw_tapped", origin, parameters);
}
void AnalyticsManager::RewardedCompleted(std::string_view origin, Parameters parameters) {
    SendMarketingWithOrigin("rw_successful", origin, parameters);
}
void AnalyticsManager::RewardedFailed(std::string_view origin, Parameters parameters) {
    SendMarketingWithOrigin("rw_failed", origin, parameters);
}

// Interstitial events carry no origin: the pointer is passed on as it came, null included, and no
// activity_name is added.
void AnalyticsManager::InterstitialStarted(const Parameters* parameters) {
    SendMarketingEvent("interstitial_started", CurrentLevel(), parameters);
}
void AnalyticsManager::InterstitialCompleted(const Parameters* parameters) {
    SendMarketingEvent("interstitial_completed", CurrentLevel(), parameters);
}
void AnalyticsManager::InterstitialFailed(const Parameters* parameters) {
    SendMarketingEvent("interstitial_failed", CurrentLevel(), parameters);
}

// The level comes from the caller and not from CurrentLevel(), so the event keeps the right level
// even if the game has already moved on.
void AnalyticsManager::LevelStarted(int readableLinearLevelIndex, std::string_view levelID,
                                    const Parameters* parameters) {
    SDKLog::Info("Send event request for Level Start (Level:", readableLinearLevelIndex,
                 ", LevelID:", levelID, ", ", MarketingUtilities::ParamsToString(parameters), ")");
    for (const auto& platform : AnalyticsPlatforms)
        platform->LevelStarted(readableLinearLevelIndex, levelID, parameters);
}

void AnalyticsManager::LevelCompleted(int readableLinearLevelIndex, std::string_view levelID,
                                      const Parameters* parameters) {
    SDKLog::Info("Send event request for Level Complete (Level:", readableLinearLevelIndex,
                 ", LevelID:", levelID, ", ", MarketingUtilities::ParamsToString(parameters), ")");
    for (const auto& platform : AnalyticsPlatforms)
        platform->LevelCompleted(readableLinearLevelIndex, levelID, parameters);
}

void AnalyticsManager::LevelFailed(int readableLinearLevelIndex, std::string_view levelID,
                                   const Parameters* parameters) {
    SDKLog::Info("Send event request for Level Fail (Level:", readableLinearLevelIndex, ", LevelID:", levelID,
                 ", ", MarketingUtilities::ParamsToString(parameters), ")");
    for (const auto& platform : AnalyticsPlatforms)
        platform->LevelFailed(readableLinearLevelIndex, levelID, parameters);
}

void AnalyticsManager::Transaction(std::string_view type, int64_t amount, int64_t finalAmount,
                                   std::string_view source) {
    // Read once, so the log line and the platforms get the same level.
    const int level = CurrentLevel();
    SDKLog::Info("Transaction event request (Type:", type, ", Level:", level, ", Amount:", amount,
                 ", FinalAmount:", finalAmount, ", Source:", source, ")");
    for (const auto& platform : AnalyticsPlatforms)
        platform->Transaction(type, level, amount, finalAmount, source);
}

void AnalyticsManager::SendEvent(std::string_view eventName, int readableLinearLevelIndex,
                                 const Parameters* parameters) {
    SDKLog::Info("Send event request for ", eventName, " (Level:", readableLinearLevelIndex, ", ",
                 MarketingUtilities::ParamsToString(parameters), ")");
    for (const auto& platform : AnalyticsPlatforms)
        platform->SendEvent(eventName, readableLinearLevelIndex, parameters);
}

void AnalyticsManager::SendMarketingEvent(std::string_view eventName, int readableLinearLevelIndex,
                                          const Parameters* parameters) {
    SDKLog::Info("Send event request for ", eventName, " (Level:", readableLinearLevelIndex, ", ",
                 MarketingUtilities::ParamsToString(parameters), ")");
    for (const auto& platform : AnalyticsPlatforms)
        platform->SendMarketingEvent(eventName, readableLinearLevelIndex, parameters);
}

}  // namespace TavikGames::Marketing
