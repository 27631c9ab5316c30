#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/FinishPanelStageBase.h"
#include "game/ui/UpgradesPanel.h"

// The last step of the finish screen: the upgrades kept for the end of a level, shown at once; it
// ends when the player presses continue.
class UpgradeFinishPanelStage final : public FinishPanelStageBase {
public:
    engine::Handle<engine::Button> continueButton;
    engine::Handle<UpgradesPanel> upgradesPanel;

    template <class V>
    void Reflect(V& v) {
        FinishPanelStageBase::Reflect(v);
        v("continueButton", continueButton);
        v("upgradesPanel", upgradesPanel);
    }

    void ContinueButtonClicked();

protected:
    void OnInitialize() override;
    void OnStartStage(bool instant, const std::function<void()>& reveal) override;

private:
    engine::Subscription continueSubscription_;
};
