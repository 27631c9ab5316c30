/*
 * Turns a back or Escape press into one action. Start prepares and hides the two panels, Update
 * watches the keys, and BackPressed looks at open popups before the game state.
 */
#include "game/ui/BackButtonRouter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/flow/GameManager.h"
#include "game/ui/PausePanel.h"
#include "game/ui/PopupStack.h"
#include "game/ui/QuitQuestionPanel.h"

void BackButtonRouter::Start() {
    if (!gameManager || !pausePanel || !quitQuestionPanel) {
        engine::LogError("\"", gameObject().Path(),
                         "\": the back button needs the game manager, the pause panel and the quit question");
        // Without all three references neither panel is set up, and a press can then only close
        // popups.
        return;
    }
    for (UIPanel* panel :
         {static_cast<UIPanel*>(pausePanel.Get()), static_cast<UIPanel*>(quitQuestionPanel.Get())}) {
        // Panels get their manager here, before BackPressed can show them.
        panel->Initialize(*gameManager);
        panel->HidePanel();
    }
}

void BackButtonRouter::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKeyDown(engine::Key::Back))
        BackPressed();
}

void BackButtonRouter::BackPressed() {
    // A popup uses up the press, so closing one does not also open the pause or quit panel.
    if (UIPanel* popup = scene().System<PopupStack>().Topmost()) {
        popup->CloseFromBack();
        return;
    }
    if (!gameManager || !pausePanel || !quitQuestionPanel) return;
    switch (gameManager->CurrentGameState()) {
        case GameState::Gameplay:
            pausePanel->ShowPanel();
            break;
        case GameState::Menu:
            quitQuestionPanel->ShowPanel();
            break;
        default:
            break;
    }
}
