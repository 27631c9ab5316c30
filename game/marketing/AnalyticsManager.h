#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/marketing/AnalyticsPlatformBase.h"
#include "game/marketing/ManagerBase.h"
#include "game/marketing/Parameters.h"

namespace TavikGames::Marketing {

// The one entry for analytics events: each call is logged and sent to every analytics platform.
// "Level" is the game status's current readable level unless the caller gives one; parameters may
// be null. Events go out whether or not the manager has finished initialising.
class AnalyticsManager final : public ManagerBase {
public:
    std::vector<std::unique_ptr<AnalyticsPlatformBase>> AnalyticsPlatforms;

    // These put the origin under "activity_name" into the parameters.
    void ButtonTapped(std::string_view origin, Parameters parameters = Parameters::New());
    void PopupShown(std::string_view origin, Parameters parameters = Parameters::New());
    void PopupAccepted(std::string_view origin, Parameters parameters = Parameters::New());
    void PopupRejected(std::string_view origin, Parameters parameters = Parameters::New());
    void RewardedStarted(std::string_view origin, Parameters parameters = Parameters::New());
    void RewardedCompleted(std::string_view origin, Parameters parameters = Parameters::New());
    void RewardedFailed(std::string_view origin, Parameters parameters = Parameters::New());

    void InterstitialStarted(const Parameters* parameters = nullptr);
    void InterstitialCompleted(const Parameters* parameters = nullptr);
    void InterstitialFailed(const Parameters* parameters = nullptr);

    void LevelStarted(int readableLinearLevelIndex, std::string_view levelID, const Parameters* parameters);
    void LevelCompleted(int readableLinearLevelIndex, std::string_view levelID, const Parameters* parameters);
    void LevelFailed(int readableLinearLevelIndex, std::string_view levelID, const Parameters* parameters);
    // Reported with the level current when it happens.
    void Transaction(std::string_view type, int64_t amount, int64_t finalAmount, std::string_view source);
    void SendEvent(std::string_view eventName, int readableLinearLevelIndex, const Parameters* parameters);
    void SendMarketingEvent(std::string_view eventName, int readableLinearLevelIndex,
                            const Parameters* parameters);

protected:
    void OnInitialize() override;

private:
    int CurrentLevel() const;
    void SendWithOrigin(std::string_view eventName, std::string_view origin, Parameters& parameters);
    void SendMarketingWithOrigin(std::string_view eventName, std::string_view origin, Parameters& parameters);
    void AnalyticsPlatform_OnInitializeStatusChanged(ProcessStatus status);
};

}  // namespace TavikGames::Marketing
