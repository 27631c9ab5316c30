#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/marketing/ManagerBase.h"

namespace TavikGames::Marketing {

class AppTrackingPlatformBase;

// Milestones for user-acquisition tracking (play minutes, levels, ads watched), each sent at most
// once per installation. This build has no tracking platform and no milestone tables, so the
// counters are accepted and nothing is sent; the manager stays Working.
class AppTrackingManager final : public ManagerBase {
public:
    class EventInfo {
    public:
        EventInfo(int eventValue, std::string_view dataPrefKeyPrefix, std::string attributionToken,
                  std::string_view analyticsEventKeyPrefix, std::string socialEventKey);

        int EventValue;
        std::string DataPrefKey;
        std::string AttributionToken;
        std::string AnalyticsEventKey;
        std::string SocialEventKey;

        // Read from the store on every call.
        bool IsSent() const;
        void SetIsSent(bool sent);
        void SetAsSent();
    };

    AppTrackingManager();
    ~AppTrackingManager() override;

    std::map<int, EventInfo> TimeSpentEventInfoTable;
    std::map<int, EventInfo> LevelCompleteEventInfoTable;
    std::map<int, EventInfo> InterstitialWatchedEventInfoTable;
    std::map<int, EventInfo> RewardedWatchedEventInfoTable;
    std::vector<std::unique_ptr<AppTrackingPlatformBase>> AppTrackingPlatforms;

    void SendTimeSpentEvent(int totalPlayTimeInMinutes);
    void SendLevelCompleteEvent(int readableLevelIndex);
    void SendInterstitialWatchedEvent(int interstitialWatchedCount);
    void SendRewardedWatchedEvent(int rewardedWatchedCount);
    bool TrySendEventFromInfoTable(const std::map<int, EventInfo>& infoTable, int eventValue);

protected:
    void OnInitialize() override;

private:
    void AppTrackingPlatform_OnInitializeStatusChanged(ProcessStatus status);
};

}  // namespace TavikGames::Marketing
