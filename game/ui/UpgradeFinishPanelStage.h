#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/FinishPanelStageBase.h"

// The last step of the finish screen: shown at once, it ends when the player presses continue.
class UpgradeFinishPanelStage final : public FinishPanelStageBase {
public:
    engine::Handle<engine::Button> continueButton;

    template <class V>
    void Reflect(V& v) {
        FinishPanelStageBase::Reflect(v);
        v("continueButton", continueButton);
    }

    void ContinueButtonClicked();

protected:
    void OnInitialize() override;
    void OnStartStage(bool instant, const std::function<void()>& reveal) override;

private:
    engine::Subscription continueSubscription_;
};
