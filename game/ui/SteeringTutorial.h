#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class RunnerLevel;
class UIPanel;

// The first level's steering hint, inside the gameplay panel: the drag hand shows when the run
// starts and is gone for the rest of the run once the player first drags sideways.
class SteeringTutorial final : public engine::Component {
public:
    // The object carrying the TutorialDragDropWidget.
    engine::Handle<engine::GameObject> tutorialDragDropWidget;
    // Pixels the held finger must travel before it counts as steering, not as a tap.
    float dragThreshold = 12.f;

    template <class V>
    void Reflect(V& v) {
        v("tutorialDragDropWidget", tutorialDragDropWidget);
        v("dragThreshold", dragThreshold);
    }

    bool IsShown() const { return tutorialDragDropWidget && tutorialDragDropWidget->ActiveSelf(); }

protected:
    void Start() override;
    void Update() override;

private:
    void GameplayPanel_OnPanelShown();
    void Show(bool shown);

    engine::Handle<UIPanel> panel_;
    engine::Handle<RunnerLevel> run_;
    engine::Vec2 pressPosition_{0.f};
    bool dragged_ = false;
};
