/*
 * Plays the game unattended by scripting the pointer: once per frame, ahead of input, Step reads
 * the game state and lets that state's step press, drag or tap. On the screens it taps buttons at
 * their place on the screen, in a run it holds a finger down and drags it toward the best-scoring
 * lane, and in the dice mini-game it drags dice to boost areas. When taps lead nowhere for too
 * long, it presses the button or moves the game on by direct calls and counts that as a fallback.
 * Entering gameplay resets the run's counters and takes over the offers answered in the menu
 * before it.
 */
#include "game/app/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIEventSystem.h"
#include "game/economy/UpgradesController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/InterstitialDummyPanel.h"
#include "game/marketing/MarketingManager.h"
#include "game/marketing/RewardedDummyPanel.h"
#include "game/minigame/DiceMiniGameItem.h"
#include "game/minigame/DiceThrowMiniGame.h"
#include "game/offers/PopupOfferController.h"
#include "game/player/MainPlayerController.h"
#include "game/runner/RoadBase.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerFollowerBase.h"
#include "game/runner/RunnerFollowerInput.h"
#include "game/runner/RunnerLevel.h"
#include "game/ui/BonusMoneyFinishPanelStage.h"
#include "game/ui/FinishFailPanel.h"
#include "game/ui/FinishSuccessPanel.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/PopupOfferControllerPanel.h"
#include "game/ui/UpgradeFinishPanelStage.h"
#include "game/ui/UpgradesPanel.h"

namespace mk = TavikGames::Marketing;

namespace {

// Stands in while there is no level or road manager to ask, or the road reports no positive width.
constexpr float DefaultRoadWidth = 8.f;
// Where the steering finger goes down, as a share of the screen.
constexpr float FingerHeight = 0.22f;
// On a screen 1000 pixels wide the finger may move between 100 and 900. It starts at 500, so even
// at the largest step of 40 pixels a frame it has ten frames of room to either side before it must
// be put down anew.
constexpr float FingerMinX = 0.1f;
constexpr float FingerMaxX = 0.9f;
// The largest finger move in one frame, as a share of the screen width.
constexpr float MaxFingerStep = 0.04f;

const char* StateName(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Loading:
            return "Loading";
        case GameState::Menu:
            return "Menu";
        case GameState::Gameplay:
            return "Gameplay";
        case GameState::FinishSuccess:
            return "FinishSuccess";
        case GameState::FinishFail:
            return "FinishFail";
    }
    // Reached only by a value outside the cases above; the switch has no default.
    return "?";
}

// What a search of the scene's active objects would find, without the search.
template <class T>
T* IfActive(T* object) {
    // An object that is switched off, itself or through a parent, counts as absent, just like a
    // null pointer.
    return object && object->gameObject().ActiveInHierarchy() ? object : nullptr;
}

engine::Vec2 ScreenSize() {
    return engine::Vec2(static_cast<float>(engine::Input::ScreenWidth()),
                        static_cast<float>(engine::Input::ScreenHeight()));
}

}  // namespace

void AutoplayBot::Start() {
    // Without a running application nothing subscribes Step, so the bot stays idle; it then also
    // keeps its preset skill.
    if (engine::Application* app = engine::Application::Current()) {
        // Its own sequence, so the bot's picks do not shift the game's random numbers.
        random_.Seed(app->Options().seed.value_or(0));
        skill = app->Options().botSkill;
        // Scripting the pointer before input is gathered lets the same frame see it. The event
        // does not look at the component's state, so the handler checks that the bot is enabled.
        app->OnBeforeInput.Subscribe(this, [this] {
            if (IsActiveAndEnabled()) Step();
        });
    }
    // Ads, offers and upgrades are each optional: where one is missing, its handlers are not
    // subscribed and its counters stay as they are.
    if (mk::AdsManager* ads = mk::MarketingManager::Ads()) {
        ads->OnInterstitialShowStarted.Subscribe(this, &AutoplayBot::AdsManager_OnAdShowStarted);
        ads->OnRewardedShowStarted.Subscribe(this,
                                             [this](const std::string&) { AdsManager_OnAdShowStarted(); });
        ads->OnRewardedShowCompleted.Subscribe(this, &AutoplayBot::AdsManager_OnRewardedShowCompleted);
    }
    const GameplayController* gameplay =
        GameManager::HasInstance() ? GameManager::Instance()->gameplayController.Get() : nullptr;
    if (PopupOfferController* offers = gameplay ? gameplay->popupOffersController.Get() : nullptr)
        offers->OnPopupClosed.Subscribe(this, &AutoplayBot::PopupOfferController_OnPopupClosed);
    if (UpgradesController* upgrades = gameplay ? gameplay->upgradesController.Get() : nullptr)
        upgrades->OnItemUpgraded.Subscribe(this, &AutoplayBot::UpgradesController_OnItemUpgraded);
}

// Counts interstitials and rewarded ads together; the rewarded event's string argument is dropped
// by the lambda in Start.
void AutoplayBot::AdsManager_OnAdShowStarted() {
    ++adsShown_;
}

void AutoplayBot::AdsManager_OnRewardedShowCompleted(bool, bool rewardEarned, const std::string& origin) {
    // Rewarded ads shown from other places also end here, so the origin decides. An ad closed
    // without a reward leaves the outcome unchanged.
    if (rewardEarned && origin == BonusMoneyFinishPanelStage::Key) bonusOutcome_ = "taken";
}

// A steering press still held would otherwise outlive the bot that has to release it.
void AutoplayBot::OnDestroy() {
    ReleaseFinger();
}

// Scores a lane by its closeness to the weave, then adds the weight of each track piece that the
// player's width would touch there. A positive weight draws the bot to the lane and a negative one
// drives it away.
float AutoplayBot::ScoreLane(float offset, const RoadView& view) const {
    float score = -std::fabs(offset - view.weave);
    for (const TrackScout::Span& span : view.track) {
        // Touching edges do not count as overlap: at offset 1 with a half width of 0.5, a span
        // starting at 1.5 is skipped.
        if (offset + playerHalfWidth <= span.low || offset - playerHalfWidth >= span.high) continue;
        // Nearer pieces matter more; a lane clear of everything wins over any weave.
        const float ahead = std::max(span.distance - view.distance, 0.f);
        // Falls from 1 at the player to 0.25 at three quarters of the look-ahead and stays there,
        // so far pieces still count. With a look-ahead of 20, a piece 5 ahead gives 0.75, and a
        // weight of -1 then costs 7.5 points. The inner max keeps a tiny look-ahead from dividing
        // by zero.
        const float nearness = std::max(1.f - ahead / std::max(view.lookAheadDistance, 1.f), 0.25f);
        score += span.weight * 10.f * nearness;
    }
    return score;
}

float AutoplayBot::PickLane(const RoadView& view) const {
    // With no lanes configured the current offset is returned, which makes the steering error
    // zero.
    float best = view.currentOffset;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (const float offset : laneOffsets) {
        const float score = ScoreLane(offset, view);
        // The strict comparison lets the earlier entry of laneOffsets win a tie.
        if (score > bestScore) {
            bestScore = score;
            best = offset;
        }
    }
    return best;
}

template <class T>
T* AutoplayBot::FindActive(engine::Handle<T>& known) const {
    // The remembered handle spares a scene search in every frame. The search runs only when that
    // object is gone or inactive, and its result replaces the handle even when nothing was found,
    // so a missing panel is looked for again at the next call.
    if (T* object = IfActive(known.Get())) return object;
    known = scene().FindObjectOfType<T>();
    return known.Get();
}

// Gives the button that moves the finish screen on, or nullptr while the panel is hidden, its
// stage is not active or the button cannot be pressed yet. A stage of another type also gives
// nullptr, which leaves it to the timeout in StepButtonScreen.
engine::Button* AutoplayBot::FinishScreenButton() const {
    const auto* panel = FindActive(finishSuccessPanel_);
    if (!panel || !panel->IsShown() || !panel->CurrentStage() || !panel->CurrentStage()->IsActive())
        return nullptr;
    engine::Button* button = nullptr;
    if (const auto* bonus = dynamic_cast<const BonusMoneyFinishPanelStage*>(panel->CurrentStage()))
        button = BonusStageButton(*bonus);
    else if (const auto* upgrade = dynamic_cast<const UpgradeFinishPanelStage*>(panel->CurrentStage()))
        button = upgrade->continueButton.Get();
    return button && button->IsInteractable() ? button : nullptr;
}

// Follows the choice rolled when the state was entered, so it does not flip between frames. The
// decline button is returned without a check of its own, as FinishScreenButton tests whether it
// can be pressed.
engine::Button* AutoplayBot::BonusStageButton(const BonusMoneyFinishPanelStage& stage) const {
    engine::Button* watch = stage.rewardedButton ? stage.rewardedButton->Button() : nullptr;
    engine::Button* decline = stage.noThanksButton ? stage.noThanksButton->Button() : nullptr;
    // One try at the ad: when it was refused or closed early, the bot says "no thanks".
    if (takeBonus_ && !bonusAttempted_ && watch && watch->IsInteractable()) return watch;
    return decline;
}

void AutoplayBot::Step() {
    if (!GameManager::HasInstance()) return;
    ::GameManager& manager = *GameManager::Instance();
    // State entry comes before the elapsed time is read, so a new state starts at about zero and
    // not with the time of the one before.
    if (manager.CurrentGameState() != state_) OnStateEntered(manager.CurrentGameState());
    const double elapsed = engine::Time::RealTime() - stateEnteredTime_;
    // While an ad panel is shown it takes the frame, and the state's own step must not tap at the
    // same time.
    if (StepAdPanel()) return;

    switch (state_) {
        case GameState::Loading:
            // Loading has no button to press, so this only logs; fallbackStage_ keeps it to one
            // message per visit.
            if (elapsed > 2.0 * stateTimeout && fallbackStage_ == 0) {
                fallbackStage_ = 1;
                engine::LogError("AutoplayBot: loading has not finished after ", elapsed, " s");
            }
            break;
        case GameState::Menu:
            StepMenu(manager, elapsed);
            break;
        case GameState::Gameplay:
            StepGameplay(manager);
            break;
        case GameState::FinishSuccess:
            StepFinishSuccess(manager, elapsed);
            break;
        case GameState::FinishFail: {
            const auto* panel = FindActive(finishFailPanel_);
            engine::Button* retry = panel && panel->IsShown() ? panel->retryButton.Get() : nullptr;
            // A hidden panel or a retry button that cannot be pressed is passed as nullptr, which
            // restarts the delay before the next tap.
            StepButtonScreen(
                retry && retry->IsInteractable() ? retry : nullptr, elapsed,
                [](::GameManager& m) { m.RetryGameplay(); }, manager);
            break;
        }
        case GameState::None:
            break;
    }
}

// Spends on upgrades first, then handles the stage's own button. The bonus outcome is noted only
// when StepButtonScreen reports a press.
void AutoplayBot::StepFinishSuccess(::GameManager& manager, double elapsed) {
    if (const auto* panel = FindActive(finishSuccessPanel_);
        panel && panel->CurrentStage() && panel->CurrentStage()->IsActive())
        if (const auto* upgrade = dynamic_cast<const UpgradeFinishPanelStage*>(panel->CurrentStage()))
            if (StepUpgradesPanel(upgrade->upgradesPanel.Get())) return;
    engine::Button* button = FinishScreenButton();
    if (!StepButtonScreen(
            button, elapsed, [](::GameManager& m) { m.FullyFinishGameplay(); }, manager))
        return;
    const auto* panel = FindActive(finishSuccessPanel_);
    const auto* bonus =
        panel ? dynamic_cast<const BonusMoneyFinishPanelStage*>(panel->CurrentStage()) : nullptr;
    if (!bonus) return;
    if (bonus->rewardedButton && button == bonus->rewardedButton->Button()) {
        // From now on BonusStageButton picks the decline button, so the ad is tried once per
        // finish screen.
        bonusAttempted_ = true;
    } else {
        bonusOutcome_ = "declined";
    }
}

// Returns true as long as an ad panel is shown, even in frames without a tap, so that Step leaves
// the screen behind it alone.
bool AutoplayBot::StepAdPanel() {
    const mk::AdsManager* ads = mk::MarketingManager::Ads();
    const auto* interstitial = ads ? IfActive(ads->interstitialDummyPanel.Get()) : nullptr;
    const auto* rewarded = ads ? IfActive(ads->rewardedDummyPanel.Get()) : nullptr;
    engine::Button* button = nullptr;
    if (interstitial && interstitial->IsShown()) {
        button = interstitial->closeButton.Get();
    } else if (rewarded && rewarded->IsShown()) {
        button = rewarded->getRewardButton.Get();
    } else {
        // The negative time means that no panel is up; the next one to appear then starts its own
        // timers.
        adPanelShownSince_ = -1.0;
        return false;
    }
    const double now = engine::Time::RealTime();
    if (adPanelShownSince_ < 0.0) {
        adPanelShownSince_ = now;
        adPanelLastTap_ = -1.0;
    }
    if (!button) return true;
    // Comes before the retry check, so that regular taps cannot put it off. Restarting the timer
    // after the click gives the panel another full stateTimeout before the next press from code.
    if (now - adPanelShownSince_ >= stateTimeout && button->IsInteractable()) {
        ++fallbackCount_;
        engine::LogWarning("AutoplayBot: taps on the ad's \"", button->gameObject().Name(),
                           "\" did nothing for ", now - adPanelShownSince_, " s; pressing it from code");
        button->Click();
        adPanelShownSince_ = now;
        return true;
    }
    if (!button->IsInteractable()) return true;
    // Taps repeat no faster than retryInterval; the first one goes out as soon as the button can
    // be pressed, since the last tap time is still negative.
    if (adPanelLastTap_ >= 0.0 && now - adPanelLastTap_ < retryInterval) return true;
    adPanelLastTap_ = now;
    TapButton(*button);
    return true;
}

void AutoplayBot::OnStateEntered(GameState state) {
    // Has to run before state_ is overwritten, as it asks which state is being left.
    if (state_ == GameState::Gameplay) ReleaseFinger();
    state_ = state;
    stateEnteredTime_ = engine::Time::RealTime();
    lastActionTime_ = -1.0;
    buttonReadySince_ = -1.0;
    fallbackStage_ = 0;
    if (state == GameState::Gameplay) {
        runStartGameTime_ = engine::Time::GameTime();
        runTimedOut_ = false;
        // No second of a run is -1, so the very first frame of steering makes a fresh draw.
        skillSecond_ = -1;
        distracted_ = false;
        bonusOutcome_ = "none";
        adsShown_ = 0;
        // Offers are answered in the menu, before the run they are counted with. If two were shown
        // and one claimed, the run starts with 2 and 1 and the pending counters go back to 0 for
        // the next menu.
        offersClaimed_ = std::exchange(pendingOffersClaimed_, 0);
        offersShown_ = std::exchange(pendingOffersShown_, 0);
    }
    if (state == GameState::FinishSuccess) {
        // Rolled once per visit and kept, so every frame on this screen acts on the same decision.
        takeBonus_ = random_.Chance(rewardedBonusChance);
        bonusAttempted_ = false;
    }
}

// Buys one random affordable upgrade at a time. True means that something can still be bought, so
// the caller must not press its own button yet; false means that the panel is hidden or nothing is
// affordable.
bool AutoplayBot::StepUpgradesPanel(UpgradesPanel* panel) {
    if (!panel || !panel->gameObject().ActiveInHierarchy()) return false;
    std::vector<engine::Button*> affordable;
    for (const auto& widget : panel->UpgradeItemWidgets()) {
        engine::Button* button = widget ? widget->Button() : nullptr;
        // A price of 0 would never run out.
        if (button && button->IsInteractable() && widget->UpgradeItem() && widget->UpgradeItem()->Price() > 0)
            affordable.push_back(button);
    }
    if (affordable.empty()) return false;
    const double now = engine::Time::RealTime();
    // Still true between two taps: otherwise the caller would leave the screen in the pause before
    // the next purchase.
    if (lastUpgradeTap_ >= 0.0 && now - lastUpgradeTap_ < upgradeTapInterval) return true;
    lastUpgradeTap_ = now;
    TapButton(*affordable[static_cast<size_t>(random_.Range(0, static_cast<int>(affordable.size())))]);
    return true;
}

void AutoplayBot::UpgradesController_OnItemUpgraded(UpgradeItemBase&, int) {
    ++upgradeCount_;
    // Each purchase is progress: the screen's patience starts again.
    stateEnteredTime_ = engine::Time::RealTime();
}

// Holds back the first tap by actionDelay and later ones by retryInterval. With 1 and 2 seconds,
// taps come at 1, 3 and 5 seconds. The caller chooses where `elapsed` starts: at state entry, when
// a button became ready or when an offer appeared.
bool AutoplayBot::ReadyToAct(double elapsed) const {
    if (elapsed < actionDelay) return false;
    return lastActionTime_ < 0.0 || engine::Time::RealTime() - lastActionTime_ >= retryInterval;
}

PopupOfferPanelBase* AutoplayBot::ShownPopupOfferPanel() const {
    const auto* offers = FindActive(popupOfferControllerPanel_);
    if (!offers) return nullptr;
    for (const auto& panel : offers->popupOfferPanels)
        if (panel && panel->IsShown()) return panel.Get();
    return nullptr;
}

// Answers a shown offer and returns true for as long as it is up, which keeps StepMenu from
// tapping the menu meanwhile.
bool AutoplayBot::StepPopupOffers() {
    PopupOfferPanelBase* panel = ShownPopupOfferPanel();
    if (!panel) {
        // Forgetting the panel makes its next showing count as a new offer, with a new roll and a
        // new timer.
        offerPanel_ = nullptr;
        return false;
    }
    const double now = engine::Time::RealTime();
    if (panel != offerPanel_) {
        offerPanel_ = panel;
        claimOffer_ = random_.Chance(offerClaimChance);
        offerShownSince_ = now;
        // The last tap may belong to an earlier offer or to the menu; clearing it leaves only
        // actionDelay before the first tap on this one.
        lastActionTime_ = -1.0;
    }
    if (now - offerShownSince_ >= stateTimeout) {
        ++fallbackCount_;
        engine::LogWarning("AutoplayBot: the offer \"", panel->gameObject().Name(), "\" took no tap for ",
                           now - offerShownSince_, " s; declining it from code");
        panel->NoThanksButtonClicked();
        return true;
    }
    if (!ReadyToAct(now - offerShownSince_)) return true;
    engine::Button* claim = panel->rewardedClaimButton ? panel->rewardedClaimButton->Button() : nullptr;
    engine::Button* decline = panel->noThanksButton ? panel->noThanksButton->Button() : nullptr;
    // A claim button that is missing or cannot be pressed turns a planned claim into a decline.
    engine::Button* pick = claimOffer_ && claim && claim->IsInteractable() ? claim : decline;
    if (!pick || !pick->IsInteractable()) return true;
    lastActionTime_ = now;
    TapButton(*pick);
    return true;
}

void AutoplayBot::PopupOfferController_OnPopupClosed(PopupOfferBase*, bool isClaimed) {
    ++pendingOffersShown_;
    if (isClaimed) ++pendingOffersClaimed_;
    // The menu's own patience starts again once the offers are answered.
    stateEnteredTime_ = engine::Time::RealTime();
}

// Works through offers, fallbacks, upgrades and the start of the run, in that order, with at most
// one action per frame.
void AutoplayBot::StepMenu(::GameManager& manager, double elapsed) {
    if (StepPopupOffers()) return;
    const auto* menu = FindActive(menuPanel_);
    engine::Button* start = menu ? menu->startButton.Get() : nullptr;
    // The later rung is tested first because the time that reaches it also satisfies the earlier
    // one. With a stateTimeout of 10, the start button is pressed from code at 10 seconds and the
    // run is started directly at 20. fallbackStage_ lets each rung fire once per visit.
    if (elapsed >= 2.0 * stateTimeout && fallbackStage_ < 2) {
        fallbackStage_ = 2;
        ++fallbackCount_;
        engine::LogError("AutoplayBot: still in ", StateName(state_), " after ", elapsed,
                         " s; starting the run from code");
        manager.StartGameplay();
        return;
    }
    if (elapsed >= stateTimeout && fallbackStage_ < 1) {
        fallbackStage_ = 1;
        ++fallbackCount_;
        engine::LogWarning("AutoplayBot: taps did not start the run after ", elapsed,
                           " s; pressing start from code");
        if (start) start->Click();
        return;
    }
    if (StepUpgradesPanel(menu && menu->IsShown() ? menu->upgradesPanel.Get() : nullptr)) return;
    if (!ReadyToAct(elapsed)) return;
    lastActionTime_ = engine::Time::RealTime();
    // The start button is tapped only when UI covers every spot that TapEmptySpot tries.
    if (!TapEmptySpot() && start) TapButton(*start);
}

// Shared by both finish screens. Returns true when the button was pressed in this frame, by a tap
// or by a click that took effect, and false while waiting or when the fallback moved the game on,
// so that callers record only real presses.
bool AutoplayBot::StepButtonScreen(engine::Button* button, double elapsed, void (*fallback)(::GameManager&),
                                   ::GameManager& manager) {
    if (elapsed >= 2.0 * stateTimeout && fallbackStage_ < 2) {
        fallbackStage_ = 2;
        ++fallbackCount_;
        engine::LogError("AutoplayBot: still in ", StateName(state_), " after ", elapsed,
                         " s; moving on from code");
        fallback(manager);
        return false;
    }
    // Needs a button to press: without one this rung is left open, and the last one above still
    // ends the wait.
    if (elapsed >= stateTimeout && fallbackStage_ < 1 && button) {
        fallbackStage_ = 1;
        ++fallbackCount_;
        engine::LogWarning("AutoplayBot: taps on \"", button->gameObject().Name(), "\" did nothing for ",
                           elapsed, " s; pressing it from code");
        return button->Click();
    }
    if (!button) {
        // A button that disappears loses its waiting time, so it gets the full actionDelay again
        // when it returns.
        buttonReadySince_ = -1.0;
        return false;
    }
    const double now = engine::Time::RealTime();
    if (buttonReadySince_ < 0.0) buttonReadySince_ = now;
    // Measured from when the button became ready, whereas the timeouts above count from entering
    // the state.
    if (!ReadyToAct(now - buttonReadySince_)) return false;
    lastActionTime_ = now;
    TapButton(*button);
    return true;
}

// Runs one frame of a level: the time limit first, then a mini-game if one is active, then the
// steering finger. Needs an active gameplay and a follower; without them the finger is lifted.
void AutoplayBot::StepGameplay(::GameManager& manager) {
    GameplayController* gameplay = manager.gameplayController.Get();
    MainPlayerController* player = gameplay ? gameplay->MainPlayerController() : nullptr;
    RunnerFollowerBase* follower = player ? player->runnerFollower.Get() : nullptr;
    if (!gameplay || !follower || !gameplay->IsActive()) {
        ReleaseFinger();
        return;
    }
    // Game time, unlike the waits on the screens, which use real time.
    const float runTime = static_cast<float>(engine::Time::GameTime() - runStartGameTime_);
    // fallbackStage_ was reset on entering the state, so a run is ended from code only once.
    if (runTime > runTimeout && fallbackStage_ == 0) {
        fallbackStage_ = 1;
        ++fallbackCount_;
        runTimedOut_ = true;
        engine::LogError("AutoplayBot: the run has lasted ", runTime, " s; ending it from code as a failure");
        ReleaseFinger();
        // A run that never reached the finish did not succeed, whatever ends it.
        gameplay->FinishGameplay(false);
        return;
    }

    RoadBase* road = follower->ActiveRoad();
    if (auto* miniGame = road ? road->GetComponent<DiceThrowMiniGame>() : nullptr;
        miniGame && miniGame->IsActive()) {
        // The steering finger is lifted a frame before the first throw presses.
        if (fingerDown_)
            ReleaseFinger();
        else
            StepMiniGame(*miniGame);
        return;
    }

    const engine::Vec2 screen = ScreenSize();
    if (!fingerDown_) {
        // The press itself moves nothing; steering starts with the next frame's drag.
        fingerX_ = screen.x * 0.5f;
        engine::ScriptedInput::Press(engine::Vec2(fingerX_, screen.y * FingerHeight));
        fingerDown_ = true;
        return;
    }

    // No move is sent in a distracted frame; the finger stays down where it was, and steering goes
    // on from there.
    if (Distracted(runTime)) return;

    RoadView view;
    view.distance = follower->ActiveRoadDistance();
    view.lookAheadDistance = lookAheadDistance;
    view.currentOffset = follower->ActiveRoadOffset();
    // The same for every lane, so worked out once a frame.
    const float period = weavePeriod > 0.f ? weavePeriod : 1.f;
    // One full swing per period: with an amplitude of 1 and a period of 4 seconds the weave is 0,
    // 1, 0 and -1 at seconds 0, 1, 2 and 3.
    view.weave = weaveAmplitude * std::sin(360.f * engine::math::Deg2Rad * runTime / period);
    if (RunnerLevel* level = follower->RunnerLevel())
        view.track = scout_.Look(*level, view.distance, view.lookAheadDistance, player);
    // Positive when the chosen lane has the larger offset, which moves the finger to the right.
    const float error = PickLane(view) - view.currentOffset;

    // Pixels of drag per unit of road offset, as the drag input converts them.
    float roadWidth = DefaultRoadWidth;
    if (RunnerLevel* level = follower->RunnerLevel(); level && level->roadManager) {
        const float width = level->roadManager->GetRoadPoint(view.distance, 0.f).RoadWidth;
        if (width > 0.f) roadWidth = width;
    }
    const RunnerFollowerInput* input = player->runnerFollowerInput.Get();
    const float radiusInch = input && input->inputRadiusInch > 0.f ? input->inputRadiusInch : 1.f;
    const float lateral = follower->lateralSpeed > 0.f ? follower->lateralSpeed : 1.f;
    // A road 8 wide, a lateral speed of 2, 160 dots per inch and a radius of 0.5 inch give 8 / 2 *
    // 160 * 0.5 = 320 pixels per unit of offset.
    const float pixelsPerOffset = roadWidth / lateral * engine::Input::Dpi() * radiusInch;

    const float maxStep = MaxFingerStep * screen.x;
    // Only a share of the error is corrected per frame. At 320 pixels per unit and a response of
    // 0.1, an error of 0.5 moves the finger 16 pixels; an error of 3 would move it 96, but a
    // screen 1000 pixels wide caps that at 40.
    fingerX_ += std::clamp(error * steeringResponse * pixelsPerOffset, -maxStep, maxStep);
    if (fingerX_ < FingerMinX * screen.x || fingerX_ > FingerMaxX * screen.x) {
        // Out of room: lift and put the finger down in the middle again.
        ReleaseFinger();
        return;
    }
    engine::ScriptedInput::Move(engine::Vec2(fingerX_, screen.y * FingerHeight));
}

// Carries one throw across several frames, with throwingDice_ and throwFrame_ holding the
// progress. While a die is set the upper part continues its drag; otherwise the lower part waits
// out throwInterval and presses on the next die that can be thrown.
void AutoplayBot::StepMiniGame(DiceThrowMiniGame& miniGame) {
    const engine::Camera* camera = engine::Camera::MainOf(scene());
    if (!camera) return;
    auto toScreen = [camera](const engine::Vec3& world) {
        const engine::Vec3 point = camera->WorldToScreenPoint(world);
        return engine::Vec2(point.x, point.y);
    };
    if (DiceMiniGameItem* dice = throwingDice_.Get()) {
        // The drag goes from the die to the area over a few frames, so the arc follows it.
        ++throwFrame_;
        // With three drag frames, the moves cover a third, two thirds and the whole way in frames
        // 1 to 3, the release comes in frame 4 and the check in frame 5.
        const float t = std::min(static_cast<float>(throwFrame_) / static_cast<float>(throwDragFrames), 1.f);
        if (throwFrame_ <= throwDragFrames) {
            // The camera may still be easing into its view: the area is looked up again each frame.
            if (const MinigameBoostArea* area = throwTarget_.Get())
                throwTo_ = toScreen(area->transform().Position());
            engine::ScriptedInput::Move(throwFrom_ + (throwTo_ - throwFrom_) * t);
            return;
        }
        // The release reaches the die with the next frame's input; the throw is checked after it.
        if (throwFrame_ == throwDragFrames + 1) {
            engine::ScriptedInput::Release();
            return;
        }
        throwingDice_.Reset();
        lastThrowTime_ = engine::Time::GameTime();
        // A die that can still be thrown did not leave with this drag. It stays a candidate and
        // may be picked again after the interval.
        if (dice->CanThrow())
            engine::LogInfo("AutoplayBot: the drag did not throw \"", dice->gameObject().Path(),
                            "\"; trying again");
        return;
    }
    // The negative start value lets the first throw go without waiting.
    if (lastThrowTime_ >= 0.0 && engine::Time::GameTime() - lastThrowTime_ < throwInterval) return;
    const auto& areas = miniGame.boostAreas;
    if (areas.empty()) return;
    for (const auto& handle : miniGame.DiceMinigGameItemList()) {
        DiceMiniGameItem* dice = handle.Get();
        if (!dice || !dice->CanThrow()) continue;
        // A different area for each throw, without drawing on the seeded picks of the screens.
        const size_t pick = static_cast<size_t>(miniGame.ThrownDiceCount()) * 2 + 1;
        // With three areas, the throws after 0, 1 and 2 thrown dice give picks 1, 3 and 5, which
        // are areas 1, 0 and 2.
        MinigameBoostArea* area = areas[pick % areas.size()].Get();
        if (!area) return;
        throwingDice_ = dice;
        throwTarget_ = area;
        throwFrom_ = toScreen(dice->DicePosition());
        throwTo_ = toScreen(area->transform().Position());
        throwFrame_ = 0;
        engine::ScriptedInput::Press(throwFrom_);
        return;
    }
}

bool AutoplayBot::Distracted(float runTime) {
    // A full skill draws nothing, so the bot's other seeded picks stay as they were.
    if (skill >= 1.f) return false;
    // Cutting off the fraction gives one draw per second of the run: 3.2 and 3.9 share the draw of
    // second 3, whatever the frame rate.
    const int second = static_cast<int>(runTime);
    if (second != skillSecond_) {
        skillSecond_ = second;
        // A skill of 0.75 loses a quarter of the seconds on average; a negative skill counts as 0,
        // which loses them all.
        distracted_ = random_.Chance(1.f - std::max(skill, 0.f));
    }
    return distracted_;
}

// Taps the first listed spot with no raycast target under it, and returns false without a tap when
// all are covered. With no event system to ask, the middle of the screen is taken.
bool AutoplayBot::TapEmptySpot() {
    const auto* events = scene().FindSystem<engine::UIEventSystem>();
    const engine::Vec2 screen = ScreenSize();
    static constexpr std::array<engine::Vec2, 5> Spots = {
        engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.62f), engine::Vec2(0.3f, 0.45f),
        engine::Vec2(0.7f, 0.45f), engine::Vec2(0.5f, 0.35f)};
    for (const engine::Vec2& spot : Spots) {
        // The spots are shares of the screen: (0.3, 0.45) on 1000 by 2000 pixels is (300, 900).
        const engine::Vec2 point = spot * screen;
        if (events && events->RaycastUI(point)) continue;
        Tap(point);
        return true;
    }
    return false;
}

engine::Vec2 AutoplayBot::ScreenPointOf(const engine::Component& element) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    if (!rect) return ScreenSize() * 0.5f;
    const auto* canvas = element.GetComponentInParent<engine::Canvas>();
    const auto corners = rect->GetWorldCorners();
    // The midpoint of two opposite corners is the centre of the rectangle wherever its pivot lies.
    // An element without a RectTransform was already given the middle of the screen.
    return engine::RectTransformUtility::WorldToScreenPoint(canvas ? canvas->EventCamera() : nullptr,
                                                            (corners[0] + corners[2]) * 0.5f);
}

// Taps through the scripted pointer instead of calling Click, so the press has to find the button
// on the screen as a player's would.
void AutoplayBot::TapButton(engine::Button& button) {
    Tap(ScreenPointOf(button));
}

void AutoplayBot::Tap(const engine::Vec2& screenPoint) {
    // The steering press must end first, or the tap would begin while the pointer is still held
    // down.
    ReleaseFinger();
    engine::ScriptedInput::Tap(screenPoint);
    ++tapCount_;
}

void AutoplayBot::ReleaseFinger() {
    // Callers need not know whether the finger is down; without this check each tap on a screen
    // would send a release with no steering press behind it.
    if (!fingerDown_) return;
    engine::ScriptedInput::Release();
    fingerDown_ = false;
}
