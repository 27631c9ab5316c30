#pragma once
#include "game/marketing/InitializeStatusTracker.h"

namespace TavikGames::Marketing {

class MarketingConfigs;

// Base of the ad, analytics and app-tracking platforms.
class PlatformBase : public InitializeStatusTracker {
public:
    virtual ~PlatformBase() = default;

    // Stores the configuration, enters Working, then runs OnInitialize().
    void Initialize(Marketing::MarketingConfigs* marketingConfigs) {
        MarketingConfigs = marketingConfigs;
        ChangeInitializeStatus(ProcessStatus::Working);
        OnInitialize();
    }

    Marketing::MarketingConfigs* MarketingConfigs = nullptr;

protected:
    virtual void OnInitialize() = 0;
};

}  // namespace TavikGames::Marketing
