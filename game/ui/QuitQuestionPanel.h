#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/UIPanel.h"

// Asked in the menu when the player presses back or Escape: quit the game, or stay.
class QuitQuestionPanel final : public UIPanel {
public:
    engine::Handle<engine::Button> quitButton;
    engine::Handle<engine::Button> stayButton;

    template <class V>
    void Reflect(V& v) {
        v("quitButton", quitButton);
        v("stayButton", stayButton);
    }

    bool IsPopup() const override { return true; }

    void QuitButtonClicked();
    void StayButtonClicked();

protected:
    void Awake() override;

private:
};
