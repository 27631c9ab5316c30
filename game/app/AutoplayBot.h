#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/app/TrackScout.h"
#include "game/core/GameState.h"

namespace engine {
class Button;
}
class BonusMoneyFinishPanelStage;
class DiceMiniGameItem;
class DiceThrowMiniGame;
class FinishFailPanel;
class PopupOfferBase;
class PopupOfferControllerPanel;
class PopupOfferPanelBase;
class FinishSuccessPanel;
class GameManager;
class MenuPanel;
class MinigameBoostArea;
class UpgradeItemBase;
class UpgradesController;
class UpgradesPanel;

// Plays the game with the scripted finger, as a player would: taps an empty part of the menu,
// steers toward the best-scored lane during the run, taps through the finish screens, where it
// watches the rewarded bonus ad on some levels (seeded) and says "no thanks" on the others, and in
// the menu and the finish screen's upgrade stage spends the money by pressing the upgrade widgets,
// picking at random among the affordable ones. Popup offers are claimed (seeded) or declined. Ads on
// screen are watched to the end. Every screen has a timeout after which the bot logs and falls
// back, so a run never hangs.
class AutoplayBot : public engine::Component {
public:
    // Seconds a screen (or its button) is shown before the bot acts on it.
    float actionDelay = 0.5f;
    // Seconds between taps that changed nothing.
    float retryInterval = 2.f;
    // Real seconds on a screen before pressing from code, and twice that before calling the game.
    float stateTimeout = 15.f;
    // Game seconds of a run before it is ended from code.
    float runTimeout = 300.f;
    // Candidate road offsets, -1 left edge to 1 right edge.
    std::vector<float> laneOffsets{-0.8f, -0.7f, -0.6f, -0.5f, -0.4f, -0.3f, -0.2f, -0.1f, 0.f,
                                   0.1f,  0.2f,  0.3f,  0.4f,  0.5f,  0.6f,  0.7f,  0.8f};
    // Half the player's width as road offset, with a little room to spare.
    float playerHalfWidth = 0.18f;
    float lookAheadDistance = 15.f;
    float weaveAmplitude = 0.3f;
    float weavePeriod = 6.f;
    // Share of the offset error the finger corrects each frame.
    float steeringResponse = 0.12f;
    // Share of levels on which the bot watches the ad for the finish bonus.
    float rewardedBonusChance = 0.5f;
    // Share of popup offers the bot claims by watching the ad; it declines the others.
    float offerClaimChance = 0.5f;
    // Frames a throw's drag lasts, and game seconds between throws.
    int throwDragFrames = 12;
    float throwInterval = 0.4f;
    // Real seconds between presses on an upgrade panel's widgets.
    float upgradeTapInterval = 0.15f;
    // 1 steers as well as the bot can; below it, each second of a run is, by a seeded chance of
    // 1 - skill, one in which the finger holds still. Set from --bot-skill.
    float skill = 1.f;

    template <class V>
    void Reflect(V& v) {
        v("actionDelay", actionDelay);
        v("retryInterval", retryInterval);
        v("stateTimeout", stateTimeout);
        v("runTimeout", runTimeout);
        v("laneOffsets", laneOffsets);
        v("playerHalfWidth", playerHalfWidth);
        v("lookAheadDistance", lookAheadDistance);
        v("weaveAmplitude", weaveAmplitude);
        v("weavePeriod", weavePeriod);
        v("steeringResponse", steeringResponse);
        v("rewardedBonusChance", rewardedBonusChance);
        v("offerClaimChance", offerClaimChance);
        v("throwDragFrames", throwDragFrames);
        v("throwInterval", throwInterval);
        v("upgradeTapInterval", upgradeTapInterval);
        v("skill", skill);
    }

    // What the bot knows of the road when it picks a lane.
    struct RoadView {
        float distance = 0.f;           // the player's distance along the road chain
        float lookAheadDistance = 0.f;  // how far ahead to judge
        float currentOffset = 0.f;
        float weave = 0.f;                        // the offset the weave steers toward now
        std::span<const TrackScout::Span> track;  // the pieces ahead
    };

    // Higher is better: clear of obstacles and slowing bands, onto what helps, else near the centre
    // with a gentle weave.
    virtual float ScoreLane(float offset, const RoadView& view) const;
    // The button that moves the finish screen on, or null while none can be pressed.
    virtual engine::Button* FinishScreenButton() const;

    // The screen pixel at the centre of a UI element's rectangle (where a finger presses it).
    static engine::Vec2 ScreenPointOf(const engine::Component& element);

    // Feeds this frame's scripted input; runs before the input edges of every frame.
    void Step();
    // Taps done (fallbacks from code not counted); for tests.
    int TapCount() const { return tapCount_; }
    int FallbackCount() const { return fallbackCount_; }
    // Upgrade levels bought.
    int UpgradeCount() const { return upgradeCount_; }
    // True once the current run outlasted runTimeout and was ended from code as a failure.
    bool RunTimedOut() const { return runTimedOut_; }
    // The finish bonus of the level under way: "taken", "declined" or "none".
    const char* BonusOutcome() const { return bonusOutcome_; }
    // Interstitial and rewarded ads shown in the level under way.
    int AdsShown() const { return adsShown_; }
    // Popup offers claimed and answered in the menu before the level under way.
    int OffersClaimed() const { return offersClaimed_; }
    int OffersShown() const { return offersShown_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnStateEntered(GameState state);
    // Watches an ad panel on screen to its end; false when none is shown.
    bool StepAdPanel();
    void StepFinishSuccess(::GameManager& manager, double elapsed);
    engine::Button* BonusStageButton(const BonusMoneyFinishPanelStage& stage) const;
    void AdsManager_OnAdShowStarted();
    void AdsManager_OnRewardedShowCompleted(bool success, bool rewardEarned, const std::string& origin);
    void StepMenu(::GameManager& manager, double elapsed);
    // Answers the first offer on screen; false when none is shown.
    bool StepPopupOffers();
    PopupOfferPanelBase* ShownPopupOfferPanel() const;
    void PopupOfferController_OnPopupClosed(PopupOfferBase* popupOffer, bool isClaimed);
    // Presses an affordable upgrade of the panel on screen (a seeded pick); false when none can be bought.
    bool StepUpgradesPanel(UpgradesPanel* panel);
    void UpgradesController_OnItemUpgraded(UpgradeItemBase& upgradeItem, int readableLevelIndex);
    void StepGameplay(::GameManager& manager);
    // In the dice mini-game: presses a throwable die, drags to a boost area and lets go.
    void StepMiniGame(DiceThrowMiniGame& miniGame);
    // True when it tapped the button this frame.
    bool StepButtonScreen(engine::Button* button, double elapsed, void (*fallback)(::GameManager&),
                          ::GameManager& manager);
    float PickLane(const RoadView& view) const;
    // True in the run's seconds a less skilled bot lets pass without steering.
    bool Distracted(float runTime);
    bool TapEmptySpot();
    void TapButton(engine::Button& button);
    void Tap(const engine::Vec2& screenPoint);
    void ReleaseFinger();
    bool ReadyToAct(double elapsed) const;
    // The active T, remembered: a search of the whole scene every frame cost more than the game's frame.
    template <class T>
    T* FindActive(engine::Handle<T>& known) const;

    GameState state_ = GameState::None;
    double stateEnteredTime_ = 0.0;
    double lastActionTime_ = -1.0;
    double buttonReadySince_ = -1.0;
    double runStartGameTime_ = 0.0;
    int fallbackStage_ = 0;
    int tapCount_ = 0;
    int fallbackCount_ = 0;
    int upgradeCount_ = 0;
    engine::Random random_;
    bool fingerDown_ = false;
    bool runTimedOut_ = false;
    float fingerX_ = 0.f;
    bool takeBonus_ = false;
    bool bonusAttempted_ = false;
    const char* bonusOutcome_ = "none";
    int adsShown_ = 0;
    mutable engine::Handle<FinishSuccessPanel> finishSuccessPanel_;
    mutable engine::Handle<FinishFailPanel> finishFailPanel_;
    mutable engine::Handle<MenuPanel> menuPanel_;
    mutable engine::Handle<PopupOfferControllerPanel> popupOfferControllerPanel_;
    int offersClaimed_ = 0;
    int offersShown_ = 0;
    // Answered in the menu, for the level that starts next.
    int pendingOffersClaimed_ = 0;
    int pendingOffersShown_ = 0;
    const PopupOfferPanelBase* offerPanel_ = nullptr;
    bool claimOffer_ = false;
    double offerShownSince_ = -1.0;
    double lastUpgradeTap_ = -1.0;
    double adPanelShownSince_ = -1.0;
    double adPanelLastTap_ = -1.0;
    engine::Handle<DiceMiniGameItem> throwingDice_;
    engine::Handle<MinigameBoostArea> throwTarget_;
    engine::Vec2 throwFrom_{0.f};
    engine::Vec2 throwTo_{0.f};
    int throwFrame_ = 0;
    double lastThrowTime_ = -1.0;
    int skillSecond_ = -1;
    bool distracted_ = false;
    TrackScout scout_;
};
