/*
 * Works out the button's look from two inputs: whether a rewarded ad is ready and whether the
 * owner has activated the button. Initialize, OnEnable, both setters and the ads manager's ready
 * event all end in RefreshButtonState, which is the one place that touches the widgets.
 */
#include "game/ui/RewardedButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/MarketingManager.h"

namespace mk = TavikGames::Marketing;

engine::Button* RewardedButton::Button() {
    if (!_button) _button = GetComponent<engine::Button>();
    return _button.Get();
}

void RewardedButton::Initialize() {
    if (isInitialized_) return;
    // The scene's label is saved before the first refresh, because a refresh may overwrite it with
    // the not-ready text.
    _origButtonText = buttonText ? buttonText->text : std::string();
    _adsNotReadyText = "Ads Not\nReady";
    if (mk::AdsManager* ads = mk::MarketingManager::Ads()) {
        readySubscription_ =
            ads->OnRewardedReadyStateChanged.Subscribe([this](bool) { RefreshButtonState(); });
    } else {
        engine::LogError("\"", gameObject().Path(), "\": no ads manager; the rewarded button stays disabled");
    }
    // Has to be set before the refresh, which returns at once while the flag is false.
    isInitialized_ = true;
    RefreshButtonState();
}

void RewardedButton::OnEnable() {
    RefreshButtonState();
}

void RewardedButton::SetActiveState(bool isActive) {
    isActive_ = isActive;
    RefreshButtonState();
}

void RewardedButton::SetButtonText(std::string text) {
    _origButtonText = std::move(text);
    RefreshButtonState();
}

void RewardedButton::RefreshButtonState() {
    if (!isInitialized_ || _origButtonText.empty()) return;
    const mk::AdsManager* ads = mk::MarketingManager::Ads();
    const bool isReady = ads && ads->IsRewardedAdsReady;
    const bool isEnabled = isReady && isActive_;
    if (engine::Button* button = Button()) button->interactable = isEnabled;
    for (const auto& image : disabledImages)
        if (image) image->SetEnabled(!isEnabled);
    // The label follows readiness alone: with an ad ready but the button inactive, it is greyed
    // out yet keeps its normal text.
    if (buttonText) buttonText->SetText(isReady ? _origButtonText : _adsNotReadyText);
}
