#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A button that pays through a rewarded ad: pressable only while an ad is ready and the owner
// allows it, greyed out (its disabled images) otherwise, and labelled "Ads Not\nReady" while no
// ad is ready.
class RewardedButton final : public engine::Component {
public:
    std::vector<engine::Handle<engine::Image>> disabledImages;
    engine::Handle<engine::Text> buttonText;

    template <class V>
    void Reflect(V& v) {
        v("disabledImages", disabledImages);
        v("buttonText", buttonText);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsActive() const { return isActive_; }
    // The button on the same object, found on first use.
    engine::Button* Button();

    void Initialize();
    void SetActiveState(bool isActive);
    // The label shown while an ad is ready.
    void SetButtonText(std::string text);
    void RefreshButtonState();

protected:
    void OnEnable() override;

private:
    engine::Handle<engine::Button> _button;
    engine::Subscription readySubscription_;
    std::string _origButtonText;
    std::string _adsNotReadyText;
    bool isInitialized_ = false;
    bool isActive_ = false;
};
