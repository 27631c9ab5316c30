#include "game/ui/UpgradeFinishPanelStage.h"

void UpgradeFinishPanelStage::OnInitialize() {
    engine::Handle<UpgradeFinishPanelStage> self(this);
    if (continueButton)
        continueToken_ = continueButton->onClick.Subscribe([self] {
            if (self) self->ContinueButtonClicked();
        });
}

void UpgradeFinishPanelStage::OnStartStage(bool, const std::function<void()>& reveal) {
    reveal();
}

void UpgradeFinishPanelStage::ContinueButtonClicked() {
    // A second press during the fade must not finish the level twice.
    if (IsActive()) RequestStageFinish(false);
}

void UpgradeFinishPanelStage::OnDestroy() {
    if (continueButton) continueButton->onClick.Unsubscribe(continueToken_);
    FinishPanelStageBase::OnDestroy();
}
