#include "game/ui/UpgradeFinishPanelStage.h"

void UpgradeFinishPanelStage::OnInitialize() {
    if (continueButton)
        continueSubscription_ = continueButton->onClick.Subscribe([this] { ContinueButtonClicked(); });
}

void UpgradeFinishPanelStage::OnStartStage(bool, const std::function<void()>& reveal) {
    reveal();
}

void UpgradeFinishPanelStage::ContinueButtonClicked() {
    // A second press during the fade must not finish the level twice.
    if (IsActive()) RequestStageFinish(false);
}
