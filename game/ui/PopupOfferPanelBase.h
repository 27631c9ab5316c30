/*
 * Declares the common base of the offer panels: handles to the widgets, the calls that open and
 * close the popup, two events for listeners and a set of hooks. A subclass must supply
 * PopupOfferType, which is pure virtual, and overrides hooks where it needs its own behaviour. The
 * public entry points are not virtual, so a subclass varies the flow through the hooks, while the
 * offer pointer, the tween and the button subscriptions stay private to the base.
 */
#pragma once
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/NoThanksButton.h"
#include "game/ui/PopupStatsInfoPanel.h"
#include "game/ui/RewardedButton.h"

class PopupOfferBase;

// The panel of one offer class: pops in, shows what the offer gives, and reports the player's
// choice (a watched rewarded ad claims, "no thanks" declines) back to the offer.
class PopupOfferPanelBase : public engine::Component {
public:
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Image> iconImage;
    engine::Handle<PopupStatsInfoPanel> statsInfoPanel;
    engine::Handle<engine::GameObject> textBasedInfo;
    engine::Handle<RewardedButton> rewardedClaimButton;
    engine::Handle<NoThanksButton> noThanksButton;
    engine::Handle<engine::Image> sunrayImage;
    engine::Handle<engine::ParticleSystem> iconParticle;

    // The strings are the keys a visitor sees, so renaming one changes the key even if the member
    // keeps its name. A handle added above needs its own line here to be visited.
    template <class V>
    void Reflect(V& v) {
        v("canvasGroup", canvasGroup);
        v("titleText", titleText);
        v("iconImage", iconImage);
        v("statsInfoPanel", statsInfoPanel);
        v("textBasedInfo", textBasedInfo);
        v("rewardedClaimButton", rewardedClaimButton);
        v("noThanksButton", noThanksButton);
        v("sunrayImage", sunrayImage);
        v("iconParticle", iconParticle);
    }

    static constexpr float ShowDuration = 0.4f;
    // A full turn at this rate takes 360 / 10 = 36 seconds; the sign sets the direction.
    static constexpr float SunrayDegreesPerSecond = -10.f;

    // The offer class this panel serves.
    virtual std::type_index PopupOfferType() const = 0;

    bool IsInitialized() const { return isInitialized_; }
    bool IsShown() const { return isShown_; }
    ::PopupOfferBase* PopupOffer() const { return popupOffer_; }

    // The offer comes as a reference, but PopupOffer() returns a plain pointer that starts out
    // null, so code that may run before this has to check it.
    void Initialize(::PopupOfferBase& popupOffer);
    // After each level preparation; an offer switched off is left as it is.
    void Prepare();
    void ShowPopup();
    void StartShowTween();
    void ClosePopup(bool offerClaimed, bool isSilent);
    void RewardedClaimOfferButtonClicked();
    void NoThanksButtonClicked();
    void SetInteractabilityOfButtons(bool isActive);

    engine::Event<PopupOfferPanelBase*> OnPopupShown;
    engine::Event<PopupOfferPanelBase*, bool> OnPopupClosed;

protected:
    virtual void OnInitialize() {}
    virtual void OnPrepare() {}
    virtual void OnShown() {}
    virtual void OnClosed(bool) {}
    // Unlike the empty hooks above, this one has a body in the base; an override replaces it
    // unless it calls the base version.
    virtual void HandleClaimOfferButtonFunction();

    // A subclass that overrides Update or OnDestroy must call the base version too, or the panel
    // loses the base's work.
    void Update() override;
    void OnDestroy() override;

private:
    void RewardedAd_OnCompleted(bool rewardEarned);

    ::PopupOfferBase* popupOffer_ = nullptr;
    engine::Sequence _showSequence;
    engine::Subscription claimSubscription_;
    engine::Subscription noThanksSubscription_;
    bool isInitialized_ = false;
    bool isShown_ = false;
};
