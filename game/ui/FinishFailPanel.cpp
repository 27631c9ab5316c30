#include "game/ui/FinishFailPanel.h"

#include "game/core/GameManager.h"
#include "game/support/AudioManager.h"

void FinishFailPanel::Awake() {
    engine::Handle<FinishFailPanel> self(this);
    if (retryButton)
        retryToken_ = retryButton->onClick.Subscribe([self] {
            if (self) self->RetryButtonClicked();
        });
}

void FinishFailPanel::RetryButtonClicked() {
    if (::GameManager* manager = GameManager()) manager->RetryGameplay();
    AudioManager::PlaySound(SoundID::Button);
}

void FinishFailPanel::OnDestroy() {
    if (retryButton) retryButton->onClick.Unsubscribe(retryToken_);
    UIPanel::OnDestroy();
}
