#pragma once
#include "engine/core/Component.h"
#include "game/marketing/InitializeStatusTracker.h"

namespace TavikGames::Marketing {

class GameStatus;
class MarketingConfigs;

// Base of the marketing managers: initialised once by the marketing manager with the game status
// and the configuration, finishing on their own schedule.
class ManagerBase : public engine::Component, public InitializeStatusTracker {
public:
    // Stores both, enters Working, then runs OnInitialize().
    void Initialize(Marketing::GameStatus* gameStatus, Marketing::MarketingConfigs* marketingConfigs) {
        GameStatus = gameStatus;
        MarketingConfigs = marketingConfigs;
        ChangeInitializeStatus(ProcessStatus::Working);
        OnInitialize();
    }

    Marketing::GameStatus* GameStatus = nullptr;
    Marketing::MarketingConfigs* MarketingConfigs = nullptr;

protected:
    virtual void OnInitialize() = 0;
};

}  // namespace TavikGames::Marketing
