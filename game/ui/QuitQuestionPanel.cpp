/*
 * Wires the two buttons and carries out the answer: both handlers play the click and hide the
 * panel, and quitting then asks the application to exit with code 0.
 */
#include "game/ui/QuitQuestionPanel.h"

#include "engine/app/Application.h"
#include "engine/core/Assert.h"
#include "game/support/AudioManager.h"

void QuitQuestionPanel::Awake() {
    if (quitButton) quitButton->onClick.Subscribe(this, &QuitQuestionPanel::QuitButtonClicked);
    if (stayButton) stayButton->onClick.Subscribe(this, &QuitQuestionPanel::StayButtonClicked);
}

void QuitQuestionPanel::QuitButtonClicked() {
    AudioManager::PlaySound(SoundID::Button);
    // Hidden before the application is looked up, so the panel closes even if the check below
    // returns early.
    HidePanel();
    engine::Application* app = engine::Application::Current();
    ENGINE_CHECK(app, return );  // the game always runs inside an application
    app->RequestQuit(0);
}

void QuitQuestionPanel::StayButtonClicked() {
    AudioManager::PlaySound(SoundID::Button);
    HidePanel();
}
