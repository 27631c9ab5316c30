/*
 * Connects the retry button to the game manager, which restarts the level; the click sound plays
 * even without a manager.
 */
#include "game/ui/FinishFailPanel.h"

#include "game/flow/GameManager.h"
#include "game/support/AudioManager.h"

void FinishFailPanel::Awake() {
    if (retryButton) retryButton->onClick.Subscribe(this, &FinishFailPanel::RetryButtonClicked);
}

void FinishFailPanel::RetryButtonClicked() {
    if (::GameManager* manager = GameManager()) manager->RetryGameplay();
    AudioManager::PlaySound(SoundID::Button);
}
