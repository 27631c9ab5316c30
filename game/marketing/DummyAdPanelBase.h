#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace TavikGames::Marketing {

// A stand-in advertisement drawn on the ad canvas: the game stops behind it, and one of its
// buttons waits out a short countdown in real time (game time is stopped) before it can be pressed.
class DummyAdPanelBase : public engine::Component {
public:
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Text> countdownText;
    // Real seconds before the waiting button can be pressed.
    float countdownDuration = 3.f;
    // "{0}" becomes the whole seconds left.
    std::string countdownFormat = "{0}";

    template <class V>
    void Reflect(V& v) {
        v("canvasGroup", canvasGroup);
        v("closeButton", closeButton);
        v("countdownText", countdownText);
        v("countdownDuration", countdownDuration);
        v("countdownFormat", countdownFormat);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsShown() const { return isShown_; }
    // Real seconds left before the waiting button can be pressed; 0 once it can.
    float CountdownRemaining() const;

    // Once: connects the buttons.
    void Initialize();
    void SetVisibility(bool isVisible);
    virtual void CloseButtonClicked() = 0;

protected:
    void Awake() override;
    void Update() override;

    // Stops the game and shows the panel with its countdown running.
    void Open();
    // Hides the panel and lets the game run again.
    void Close();
    virtual void OnInitialize() {}
    // The button held back by the countdown.
    virtual engine::Button* CountdownButton() const = 0;

private:
    void RefreshCountdown();

    engine::Subscription closeSubscription_;
    double shownAtRealTime_ = 0.0;
    bool isInitialized_ = false;
    bool isShown_ = false;
};

}  // namespace TavikGames::Marketing
