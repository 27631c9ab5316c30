/*
 * Keeps the sent flag of a tracking milestone in the preferences store and wires tracking
 * platforms to the manager's initialisation. An EventInfo builds its keys once, in its
 * constructor, and its flag methods then read and write the store under DataPrefKey.
 */
#include "game/marketing/AppTrackingManager.h"

#include "engine/core/Format.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/marketing/AppTrackingPlatformBase.h"
#include "game/marketing/SDKLog.h"

namespace TavikGames::Marketing {

// The value is appended to the prefixes: "level_" with 10 gives "level_10". An empty analytics
// prefix gives an empty key instead of a bare "10". Two milestones with the same data prefix and
// value would share one sent flag.
AppTrackingManager::EventInfo::EventInfo(int eventValue, std::string_view dataPrefKeyPrefix,
                                         std::string attributionToken,
                                         std::string_view analyticsEventKeyPrefix, std::string socialEventKey)
    : EventValue(eventValue),
      DataPrefKey(engine::Concat(dataPrefKeyPrefix, eventValue)),
      AttributionToken(std::move(attributionToken)),
      AnalyticsEventKey(analyticsEventKeyPrefix.empty()
                            ? std::string()
                            : engine::Concat(analyticsEventKeyPrefix, eventValue)),
      SocialEventKey(std::move(socialEventKey)) {}

bool AppTrackingManager::EventInfo::IsSent() const {
    // A key that was never written reads as 0, which means not sent.
    return engine::Prefs::GetInt(DataPrefKey, 0) > 0;
}

void AppTrackingManager::EventInfo::SetIsSent(bool sent) {
    engine::Prefs::SetInt(DataPrefKey, sent ? 1 : 0);
}

void AppTrackingManager::EventInfo::SetAsSent() {
    SetIsSent(true);
    SDKLog::Info("App tracking event ", DataPrefKey, " marked as sent.");
}

// Defined here because the header just forward-declares the platform type, and destroying the
// unique_ptr list needs the complete one.
AppTrackingManager::AppTrackingManager() = default;
AppTrackingManager::~AppTrackingManager() = default;

void AppTrackingManager::OnInitialize() {
    SDKLog::Info("AppTrackingManager initialize started.");
    AppTrackingPlatforms.clear();
    for (const auto& platform : AppTrackingPlatforms) {
        platform->OnInitializeStatusChanged.Subscribe(
            this, &AppTrackingManager::AppTrackingPlatform_OnInitializeStatusChanged);
        platform->Initialize(MarketingConfigs);
    }
}

void AppTrackingManager::AppTrackingPlatform_OnInitializeStatusChanged(ProcessStatus status) {
    SDKLog::Info("AppTrackingManager initialize status changed as ", ToText(status), ".");
    if (status == ProcessStatus::Done) InitializeCompleted();
}

// With no platform and no milestone tables there is nothing to send.
void AppTrackingManager::SendTimeSpentEvent(int) {}
void AppTrackingManager::SendLevelCompleteEvent(int) {}
void AppTrackingManager::SendInterstitialWatchedEvent(int) {}
void AppTrackingManager::SendRewardedWatchedEvent(int) {}
// False tells the caller that nothing was sent; no flag is touched.
bool AppTrackingManager::TrySendEventFromInfoTable(const std::map<int, EventInfo>&, int) {
    return false;
}

}  // namespace TavikGames::Marketing
