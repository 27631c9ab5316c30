#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameManager;
class PausePanel;
class QuitQuestionPanel;

// The back button (phones) and Escape (desktops): close the topmost popup; with none open, pause
// a run, or ask in the menu whether to quit. Other screens ignore it.
class BackButtonRouter final : public engine::Component {
public:
    engine::Handle<::GameManager> gameManager;
    engine::Handle<PausePanel> pausePanel;
    engine::Handle<QuitQuestionPanel> quitQuestionPanel;

    template <class V>
    void Reflect(V& v) {
        v("gameManager", gameManager);
        v("pausePanel", pausePanel);
        v("quitQuestionPanel", quitQuestionPanel);
    }

    // What one press does.
    void BackPressed();

protected:
    void Start() override;
    void Update() override;
};
