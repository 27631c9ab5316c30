#include "game/ui/QuitQuestionPanel.h"

#include "engine/app/Application.h"
#include "engine/core/Assert.h"
#include "game/support/AudioManager.h"

void QuitQuestionPanel::Awake() {
    engine::Handle<QuitQuestionPanel> self(this);
    if (quitButton)
        quitToken_ = quitButton->onClick.Subscribe([self] {
            if (self) self->QuitButtonClicked();
        });
    if (stayButton)
        stayToken_ = stayButton->onClick.Subscribe([self] {
            if (self) self->StayButtonClicked();
        });
}

void QuitQuestionPanel::QuitButtonClicked() {
    AudioManager::PlaySound(SoundID::Button);
    HidePanel();
    engine::Application* app = engine::Application::Current();
    ENGINE_CHECK(app, return );  // the game always runs inside an application
    app->RequestQuit(0);
}

void QuitQuestionPanel::StayButtonClicked() {
    AudioManager::PlaySound(SoundID::Button);
    HidePanel();
}

void QuitQuestionPanel::OnDestroy() {
    if (quitButton) quitButton->onClick.Unsubscribe(quitToken_);
    if (stayButton) stayButton->onClick.Unsubscribe(stayToken_);
    UIPanel::OnDestroy();
}
