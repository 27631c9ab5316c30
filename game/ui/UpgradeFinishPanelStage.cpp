#include "game/ui/UpgradeFinishPanelStage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"

void UpgradeFinishPanelStage::OnInitialize() {
    if (continueButton)
        continueSubscription_ = continueButton->onClick.Subscribe([this] { ContinueButtonClicked(); });
    const GameplayController* gameplay = GameManager() ? GameManager()->gameplayController.Get() : nullptr;
    ::UpgradesController* upgrades = gameplay ? gameplay->upgradesController.Get() : nullptr;
    if (upgradesPanel && upgrades)
        upgradesPanel->Initialize(*upgrades, false);
    else
        engine::LogError("\"", gameObject().Path(),
                         "\": no upgrades panel or controller; nothing is bought here");
}

void UpgradeFinishPanelStage::OnStartStage(bool, const std::function<void()>& reveal) {
    reveal();
    if (!upgradesPanel) return;
    upgradesPanel->Show();
    // Buttons follow the money from the start, not only after its next change.
    upgradesPanel->RefreshWidgetsActivity();
}

void UpgradeFinishPanelStage::ContinueButtonClicked() {
    // A second press during the fade must not finish the level twice.
    if (IsActive()) RequestStageFinish(false);
}
