/*
 * Shows the steering hint when the gameplay panel appears on the first level. Start subscribes to
 * the panel, and the panel's event decides whether the hint shows. Update then follows the pointer
 * and hides the hint at the first long enough drag.
 */
#include "game/ui/SteeringTutorial.h"

#include "engine/input/Input.h"
#include "game/flow/LevelManager.h"
#include "game/runner/RunnerLevel.h"
#include "game/ui/UIPanel.h"

void SteeringTutorial::Start() {
    Show(false);
    panel_ = GetComponentInParent<UIPanel>();
    if (UIPanel* panel = panel_.Get())
        panel->OnPanelShown.Subscribe(this, &SteeringTutorial::GameplayPanel_OnPanelShown);
}

void SteeringTutorial::GameplayPanel_OnPanelShown() {
    const LevelManager* levels = LevelManager::HasInstance() ? LevelManager::Instance() : nullptr;
    RunnerLevel* level = levels ? levels->CurrentRunnerLevelInstance() : nullptr;
    // Each run of the first level teaches again until its first drag; a pause in between does not.
    if (level != run_.Get()) {
        run_ = level;
        dragged_ = false;
    }
    // A finger already down when the panel appears is measured from here, not from an older press.
    pressPosition_ = engine::Input::PointerPosition();
    Show(!dragged_ && levels && levels->LinearLevelIndex() == 0);
}

void SteeringTutorial::Update() {
    if (dragged_ || !IsShown() || !panel_ || !panel_->IsShown()) return;
    if (engine::Input::GetPointerDown()) pressPosition_ = engine::Input::PointerPosition();
    if (!engine::Input::GetPointer()) return;
    // Any direction counts: with a threshold of 12, a move of (9, 9) is about 12.7 and passes.
    if (glm::length(engine::Input::PointerPosition() - pressPosition_) < dragThreshold) return;
    dragged_ = true;
    Show(false);
}

void SteeringTutorial::Show(bool shown) {
    if (engine::GameObject* widget = tutorialDragDropWidget.Get()) widget->SetActive(shown);
}
