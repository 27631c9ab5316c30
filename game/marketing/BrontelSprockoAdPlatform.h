#pragma once
#include "game/marketing/AdPlatformBase.h"

namespace TavikGames::Marketing {

// Adapter for the publisher's game kit, which shows its ads (and the banner backdrop) by itself:
// never ready here, and a direct show request fails at once.
class BrontelSprockoAdPlatform final : public AdPlatformBase {
public:
    bool IsBannerBackgroundAutoHandled() const override { return true; }
    bool IsInterstitialAutoHandled() const override { return true; }

protected:
    void OnInitialize() override { InitializeCompleted(); }
};

}  // namespace TavikGames::Marketing
