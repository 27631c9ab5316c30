/*
 * Runs an offer popup from show to close. Initialize binds the offer and the two buttons and puts
 * the panel in its closed state; ShowPopup brings it up with a tween and tells listeners and the
 * offer. Claiming goes through a rewarded ad whose result is passed to ClosePopup, while declining
 * calls ClosePopup directly. The isShown_ flag guards these paths, so late clicks or ad results on
 * a closed panel do nothing. Subclasses add their part through the OnInitialize, OnPrepare,
 * OnShown and OnClosed hooks.
 */
#include "game/ui/PopupOfferPanelBase.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/MarketingManager.h"
#include "game/offers/PopupOfferBase.h"
#include "game/offers/StatPopupOfferBase.h"

namespace mk = TavikGames::Marketing;

namespace {

// Names the offer for ads and analytics: the key "Gate" gives "PopupOffer_Gate", to which the
// button handlers add "_Claim" or "_NoThanks".
std::string OriginOf(const PopupOfferBase* offer) {
    return "PopupOffer_" + std::string(offer ? offer->Key() : std::string_view("Unknown"));
}

void ReportButtonTapped(const std::string& origin) {
    if (mk::AnalyticsManager* analytics = mk::MarketingManager::Analytics()) analytics->ButtonTapped(origin);
}

}  // namespace

void PopupOfferPanelBase::Initialize(::PopupOfferBase& popupOffer) {
    popupOffer_ = &popupOffer;
    if (RewardedButton* claim = rewardedClaimButton.Get()) {
        // Initialized before its button is asked for and subscribed to.
        claim->Initialize();
        if (engine::Button* button = claim->Button())
            claimSubscription_ = button->onClick.Subscribe([this] { RewardedClaimOfferButtonClicked(); });
    }
    if (NoThanksButton* decline = noThanksButton.Get(); decline && decline->Button())
        noThanksSubscription_ = decline->Button()->onClick.Subscribe([this] { NoThanksButtonClicked(); });
    // Silent, because nothing was shown yet: the offer and the listeners must not hear of a close
    // at start-up.
    ClosePopup(false, true);
    OnInitialize();
    isInitialized_ = true;
}

void PopupOfferPanelBase::Prepare() {
    if (popupOffer_ && popupOffer_->IsOfferValid()) OnPrepare();
}

void PopupOfferPanelBase::ShowPopup() {
    // Set before the hooks and events below, so code they call already sees the panel as shown.
    isShown_ = true;
    StartShowTween();
    SetInteractabilityOfButtons(true);
    if (NoThanksButton* decline = noThanksButton.Get()) {
        // Off and on again restarts its delayed fade-in.
        decline->gameObject().SetActive(false);
        decline->gameObject().SetActive(true);
    }
    if (engine::ParticleSystem* particle = iconParticle.Get()) {
        particle->gameObject().SetActive(true);
        particle->Play();
    }
    // The two info blocks exclude each other: stat offers get the stats panel, the others the
    // text.
    const bool statOffer = dynamic_cast<const StatPopupOfferBase*>(popupOffer_) != nullptr;
    if (engine::GameObject* text = textBasedInfo.Get()) text->SetActive(!statOffer);
    if (PopupStatsInfoPanel* stats = statsInfoPanel.Get()) stats->gameObject().SetActive(statOffer);
    // The subclass hook runs first, then the listeners, and the offer hears of it last.
    OnShown();
    OnPopupShown.Raise(this);
    if (popupOffer_) popupOffer_->OfferShown();
}

void PopupOfferPanelBase::StartShowTween() {
    // A tween left from an earlier show would write to the same opacity and scale as the new one.
    _showSequence.Kill();
    engine::CanvasGroup* group = canvasGroup.Get();
    // Done before the canvas group check, so a panel without a group still appears.
    gameObject().SetActive(true);
    if (!group) {
        engine::LogError("\"", gameObject().Path(),
                         "\": the offer panel has no canvas group; it shows at once");
        return;
    }
    engine::Transform& scaled = group->transform();
    scaled.SetLocalScale(engine::Vec3(0.f));
    engine::Handle<engine::CanvasGroup> fading(group);
    // Opacity starts from what the group has, 0 after ClosePopup, and rises to 1 while the scale
    // grows from 0. OutBack carries the scale slightly past 1 before it settles.
    _showSequence = engine::Tweens::NewSequence(&scene())
                        .Append(engine::Tweens::To<float>([fading] { return fading ? fading->alpha : 1.f; },
                                                          [fading](float a) {
                                                              if (fading) fading->alpha = a;
                                                          },
                                                          1.f, ShowDuration, &scene()))
                        .Join(engine::Tweens::Scale(scaled, 1.f, ShowDuration).SetEase(engine::Ease::OutBack))
                        .OnComplete([fading] {
                            if (!fading) return;
                            // ClosePopup switched both off, so the group takes no presses until
                            // the tween completes.
                            fading->interactable = true;
                            fading->blocksRaycasts = true;
                        })
                        .SetUpdate(true)
                        .SetLink(gameObject());
}

void PopupOfferPanelBase::Update() {
    if (!isShown_ || !sunrayImage) return;
    // Unscaled time keeps the rays turning while the game's time scale is 0.
    sunrayImage->transform().Rotate(engine::Vec3(0.f, 0.f, 1.f),
                                    SunrayDegreesPerSecond * engine::Time::UnscaledDeltaTime(),
                                    engine::Space::Self);
}

void PopupOfferPanelBase::SetInteractabilityOfButtons(bool isActive) {
    if (NoThanksButton* decline = noThanksButton.Get(); decline && decline->Button())
        decline->Button()->interactable = isActive;
    if (RewardedButton* claim = rewardedClaimButton.Get()) {
        claim->SetActiveState(isActive);
        claim->RefreshButtonState();
    }
}

void PopupOfferPanelBase::RewardedClaimOfferButtonClicked() {
    if (!isShown_) return;
    // Locks both buttons before the ad is requested, so a second tap can't ask for another ad or
    // decline meanwhile.
    SetInteractabilityOfButtons(false);
    HandleClaimOfferButtonFunction();
    ReportButtonTapped(OriginOf(popupOffer_) + "_Claim");
}

void PopupOfferPanelBase::HandleClaimOfferButtonFunction() {
    mk::AdsManager* ads = mk::MarketingManager::Ads();
    if (!ads) {
        engine::LogError("\"", gameObject().Path(), "\": no ads manager; the offer closes unclaimed");
        // Takes the same path as an ad that earned nothing, so the popup does not stay up with
        // locked buttons.
        RewardedAd_OnCompleted(false);
        return;
    }
    // The ad may finish after the panel is destroyed, so the callback holds a handle and tests it
    // instead of capturing this.
    engine::Handle<PopupOfferPanelBase> self(this);
    ads->ShowRewarded(mk::RewardedAdCategory::Other, mk::RewardedAdSource::Other, OriginOf(popupOffer_),
                      [self](bool rewardEarned) {
                          if (self) self->RewardedAd_OnCompleted(rewardEarned);
                      });
}

void PopupOfferPanelBase::RewardedAd_OnCompleted(bool rewardEarned) {
    // The panel may have been closed another way while the ad ran.
    if (isShown_) ClosePopup(rewardEarned, false);
}

void PopupOfferPanelBase::NoThanksButtonClicked() {
    if (!isShown_) return;
    // The buttons are unlocked again by the next ShowPopup.
    SetInteractabilityOfButtons(false);
    ClosePopup(false, false);
    ReportButtonTapped(OriginOf(popupOffer_) + "_NoThanks");
}

// The one way to the closed state, used at start-up, after an ad and on declining. offerClaimed is
// passed on unchanged to the hook, the offer and the listeners.
void PopupOfferPanelBase::ClosePopup(bool offerClaimed, bool isSilent) {
    isShown_ = false;
    // Killed before the group is reset; a running tween would raise the opacity again and make the
    // group interactable at its end.
    _showSequence.Kill();
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = 0.f;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    gameObject().SetActive(false);
    if (engine::ParticleSystem* particle = iconParticle.Get()) particle->gameObject().SetActive(false);
    if (isSilent) return;
    OnClosed(offerClaimed);
    // The offer is told before the event is raised, because the controller panel's handler asks
    // whether any offer is still active.
    if (popupOffer_) popupOffer_->OfferClosed(offerClaimed, false);
    OnPopupClosed.Raise(this, offerClaimed);
}

void PopupOfferPanelBase::OnDestroy() {
    // Stops the tween and drops the subscribers, so neither outlives the panel.
    _showSequence.Kill();
    OnPopupShown.Clear();
    OnPopupClosed.Clear();
}
