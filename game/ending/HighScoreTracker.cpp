#include "game/ending/HighScoreTracker.h"

#include "engine/prefs/PreferencesStore.h"
#include "game/core/PlayerPrefKeys.h"

int HighScoreTracker::PreEndingHighscoreDepthIndex() const {
    return engine::Prefs::GetInt(PlayerPrefKeys::PreEndingHighscoreDepthIndex, -1);
}

bool HighScoreTracker::HasRecordedAnyHighScore() const {
    return engine::Prefs::HasKey(PlayerPrefKeys::PreEndingHighscoreDepthIndex);
}

void HighScoreTracker::TryUpdateHighScore(int depthIndex) {
    if (depthIndex > PreEndingHighscoreDepthIndex())
        engine::Prefs::SetInt(PlayerPrefKeys::PreEndingHighscoreDepthIndex, depthIndex);
}

void HighScoreTracker::ClearHighScore() {
    engine::Prefs::DeleteKey(PlayerPrefKeys::PreEndingHighscoreDepthIndex);
}
