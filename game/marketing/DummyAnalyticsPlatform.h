/*
 * Lets the game run without an analytics service: each event call is an empty override, so callers
 * need no special case for missing analytics.
 */
#pragma once
#include "game/marketing/AnalyticsPlatformBase.h"

namespace TavikGames::Marketing {

// Accepts every event and sends nothing.
class DummyAnalyticsPlatform final : public AnalyticsPlatformBase {
public:
    void SendEvent(std::string_view, int, const Parameters*) override {}
    void SendMarketingEvent(std::string_view, int, const Parameters*) override {}
    void LevelStarted(int, std::string_view, const Parameters*) override {}
    void LevelCompleted(int, std::string_view, const Parameters*) override {}
    void LevelFailed(int, std::string_view, const Parameters*) override {}
    void Transaction(std::string_view, int, int64_t, int64_t, std::string_view) override {}

protected:
    // Still has to report completion, or the platform would stay short of Done and count as
    // uninitialised.
    void OnInitialize() override { InitializeCompleted(); }
};

}  // namespace TavikGames::Marketing
