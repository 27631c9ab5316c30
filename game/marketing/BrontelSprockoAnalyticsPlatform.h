/*
 * Declares an analytics backend for gameplay events, level results and transactions, and drops
 * marketing events in an empty override. Each call carries the readable level index from the
 * caller, so the class declares no level state of its own. Initialisation completes inside
 * OnInitialize, with no later callback to wait for.
 */
#pragma once
#include "game/marketing/AnalyticsPlatformBase.h"

namespace TavikGames::Marketing {

// The publisher's analytics service (the engine's analytics stand-in). Advertisement events do
// not go there.
class BrontelSprockoAnalyticsPlatform final : public AnalyticsPlatformBase {
public:
    void SendEvent(std::string_view eventName, int readableLinearLevelIndex,
                   const Parameters* parameters) override;
    void SendMarketingEvent(std::string_view, int, const Parameters*) override {}
    void LevelStarted(int readableLinearLevelIndex, std::string_view levelID,
                      const Parameters* parameters) override;
    void LevelCompleted(int readableLinearLevelIndex, std::string_view levelID,
                        const Parameters* parameters) override;
    void LevelFailed(int readableLinearLevelIndex, std::string_view levelID,
                     const Parameters* parameters) override;
    void Transaction(std::string_view type, int level, int64_t amount, int64_t finalAmount,
                     std::string_view source) override;

protected:
    // Reports Done during Initialize itself, so a listener must be subscribed before that call to
    // see the change.
    void OnInitialize() override { InitializeCompleted(); }
};

}  // namespace TavikGames::Marketing
