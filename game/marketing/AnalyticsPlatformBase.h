/*
 * The calls the analytics manager makes on a service, one per kind of event. The manager loops
 * over its platforms and passes the same arguments to each.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "game/marketing/Parameters.h"
#include "game/marketing/PlatformBase.h"

namespace TavikGames::Marketing {

// One analytics service behind the analytics manager. Parameters may be null (none).
class AnalyticsPlatformBase : public PlatformBase {
public:
    virtual void SendEvent(std::string_view eventName, int readableLinearLevelIndex,
                           const Parameters* parameters) = 0;
    // Kept apart from SendEvent so a service can route ad events differently.
    virtual void SendMarketingEvent(std::string_view eventName, int readableLinearLevelIndex,
                                    const Parameters* parameters) = 0;
    // The parameters do not hold the level id; a service that needs it there adds it itself.
    virtual void LevelStarted(int readableLinearLevelIndex, std::string_view levelID,
                              const Parameters* parameters) = 0;
    virtual void LevelCompleted(int readableLinearLevelIndex, std::string_view levelID,
                                const Parameters* parameters) = 0;
    virtual void LevelFailed(int readableLinearLevelIndex, std::string_view levelID,
                             const Parameters* parameters) = 0;
    // Carries no parameter bag, just these values.
    virtual void Transaction(std::string_view type, int level, int64_t amount, int64_t finalAmount,
                             std::string_view source) = 0;
};

}  // namespace TavikGames::Marketing
