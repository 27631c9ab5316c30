#pragma once
#include "game/marketing/AppTrackingManager.h"
#include "game/marketing/PlatformBase.h"

namespace TavikGames::Marketing {

// A user-acquisition tracking service behind the app-tracking manager.
class AppTrackingPlatformBase : public PlatformBase {
public:
    virtual void SendEvent(const AppTrackingManager::EventInfo& eventInfo) = 0;
};

}  // namespace TavikGames::Marketing
