#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

class IPopupOfferGameplay;
class PopupOfferController;

// One offer shown between levels: decides from the readable level numbers whether it wants to be
// shown, and applies its reward when its panel reports a claim.
class PopupOfferBase {
public:
    PopupOfferBase(IPopupOfferGameplay* gameplayController, PopupOfferController* popupOffersController);
    virtual ~PopupOfferBase() = default;
    PopupOfferBase(const PopupOfferBase&) = delete;
    PopupOfferBase& operator=(const PopupOfferBase&) = delete;

    virtual std::string_view Key() const = 0;
    virtual bool CanBeMissed() const = 0;

    // `Key` followed by "_LastClaimedLifetimeReadableLevelIndex".
    std::string LastClaimedLifetimeReadableLevelIndexPrefKey() const;
    // Persisted; -1 while never claimed.
    int LastClaimedLifetimeReadableLevelIndex() const;
    void SetLastClaimedLifetimeReadableLevelIndex(int value);

    IPopupOfferGameplay* GameplayController() const { return gameplayController_; }
    PopupOfferController* PopupOffersController() const { return popupOffersController_; }
    bool IsOfferValid() const { return isOfferValid_; }
    bool IsOfferActive() const { return isOfferActive_; }
    bool IsMissed() const { return isMissed_; }
    int SessionReadableLevelIndex() const { return _sessionReadableLevelIndex; }
    int LifetimeReadableLevelIndex() const { return _lifetimeReadableLevelIndex; }

    // Called by the offer's panel once it is on screen, and when the player has decided.
    void OfferShown();
    void OfferClosed(bool isClaimed, bool isFromMissed);

    void LevelPrepared(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex);
    void LevelFinished(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex,
                       bool levelCompletionStatus);
    void Update() { OnUpdate(); }
    void Unload();

    void SetValidState(bool isValid) { isOfferValid_ = isValid; }
    void RequestPopupShow() { OnRequestPopupShow.Raise(this); }
    // Whether an offer with this show table was due before `current` and not claimed since.
    bool LevelBasedOfferMissCheck(std::span<const int> indexes, int current) const;
    // The show rule: the listed levels, then every step of the table's last gap after its end.
    bool CheckShouldBeShownBasedOnLeveIndex(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex,
                                            std::span<const int> indexes, bool canShownAtSessionStart) const;

    engine::Event<PopupOfferBase*> OnRequestPopupShow;
    engine::Event<PopupOfferBase*, bool> OnRequestPopupClosed;

protected:
    virtual void OnUnload() = 0;
    virtual bool CheckIfOfferMissed() = 0;
    virtual void OnLevelPrepared(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex) = 0;
    virtual void OnLevelFinished(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex,
                                 bool levelCompletionStatus) = 0;
    virtual void OnUpdate() = 0;
    virtual void OnOfferIsShown() = 0;
    virtual void OnOfferClosed(bool isClaimed) = 0;

private:
    std::string AnalyticsOrigin() const;
    void RefreshMissedState() { isMissed_ = CheckIfOfferMissed(); }

    IPopupOfferGameplay* gameplayController_ = nullptr;
    PopupOfferController* popupOffersController_ = nullptr;
    bool isOfferValid_ = true;
    bool isOfferActive_ = false;
    bool isMissed_ = false;
    int _sessionReadableLevelIndex = 0;
    int _lifetimeReadableLevelIndex = 0;
};
