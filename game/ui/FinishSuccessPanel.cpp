/*
 * Plays the stages in list order: the finish event of the running stage starts the next entry, and
 * when the list runs out the game manager is told to finish the level. OnInitialize must run
 * before OnShowPanel, since it prepares the stages and subscribes to the events that move the
 * panel on.
 */
#include "game/ui/FinishSuccessPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"

void FinishSuccessPanel::OnInitialize() {
    stageSubscriptions_.clear();
    for (const auto& stage : finishPanelStages) {
        if (!stage) {
            engine::LogError("\"", gameObject().Path(), "\": an empty entry in the finish stages is skipped");
            continue;
        }
        stage->Initialize(*GameManager());
        stageSubscriptions_.push_back(stage->OnStageFinish.Subscribe(
            [this](FinishPanelStageBase* finished) { FinishPanelStage_OnStageFinish(finished); }));
    }
}

void FinishSuccessPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // StartNextStage increments first, so -1 makes it begin at entry 0 on every showing.
    currentStageIndex_ = -1;
    StartNextStage();
}

void FinishSuccessPanel::FinishPanelStage_OnStageFinish(FinishPanelStageBase* stage) {
    // Only the running stage moves the panel on, so the level is finished exactly once.
    if (stage && stage == currentStage_.Get()) StartNextStage();
}

void FinishSuccessPanel::StartNextStage() {
    ++currentStageIndex_;
    // Passes over empty entries: with a gap at 1, the stage at 0 is followed by the one at 2. An
    // empty list goes straight to completion.
    while (currentStageIndex_ < static_cast<int>(finishPanelStages.size()) &&
           !finishPanelStages[static_cast<size_t>(currentStageIndex_)])
        ++currentStageIndex_;
    if (currentStageIndex_ < static_cast<int>(finishPanelStages.size())) {
        // Stored before the start, because a stage that passes unseen can finish inside
        // StartStage, and its event counts only if it is already the current one.
        currentStage_ = finishPanelStages[static_cast<size_t>(currentStageIndex_)];
        currentStage_->StartStage(false);
        return;
    }
    AllStagesCompleted();
}

void FinishSuccessPanel::AllStagesCompleted() {
    // Cleared first, so a late finish event matches no stage and cannot finish the level again.
    currentStage_.Reset();
    if (::GameManager* manager = GameManager()) manager->FullyFinishGameplay();
}

void FinishSuccessPanel::LateUpdate() {
    if (!IsShown() || !chineseSun) return;
    chineseSun->transform().Rotate(engine::math::Forward, chineseSunAngularSpeed * engine::Time::DeltaTime(),
                                   engine::Space::Self);
}
