#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/ui/FinishPanelStageBase.h"
#include "game/ui/UIPanel.h"

// The screen after every run: plays its stages one after another over a turning sunburst, then
// asks the game manager to move on to the next level.
class FinishSuccessPanel final : public UIPanel {
public:
    engine::Handle<engine::Image> chineseSun;
    std::vector<engine::Handle<FinishPanelStageBase>> finishPanelStages;
    float chineseSunAngularSpeed = -15.f;

    template <class V>
    void Reflect(V& v) {
        v("chineseSun", chineseSun);
        v("finishPanelStages", finishPanelStages);
        v("chineseSunAngularSpeed", chineseSunAngularSpeed);
    }

    int CurrentStageIndex() const { return currentStageIndex_; }
    FinishPanelStageBase* CurrentStage() const { return currentStage_.Get(); }

    void StartNextStage();
    void AllStagesCompleted();
    void FinishPanelStage_OnStageFinish(FinishPanelStageBase* stage);

protected:
    void OnInitialize() override;
    void OnShowPanel() override;
    void LateUpdate() override;

private:
    std::vector<engine::Subscription> stageSubscriptions_;
    engine::Handle<FinishPanelStageBase> currentStage_;
    int currentStageIndex_ = -1;
};
