/*
 * Keeps the deepest row reached in the preferences and puts a sign at that row of a level's
 * pre-ending road. Nothing is cached, so an update or a clear shows in the next read.
 */
#include "game/ending/HighScoreTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/ending/PreEndingSplineRoad.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"

int HighScoreTracker::PreEndingHighscoreDepthIndex() const {
    return engine::Prefs::GetInt(PlayerPrefKeys::PreEndingHighscoreDepthIndex, -1);
}

bool HighScoreTracker::HasRecordedAnyHighScore() const {
    return engine::Prefs::HasKey(PlayerPrefKeys::PreEndingHighscoreDepthIndex);
}

void HighScoreTracker::TryUpdateHighScore(int depthIndex) {
    // With nothing stored the record reads as -1, so even depth 0 is kept. After a 4, another 4 or
    // a 3 changes nothing.
    if (depthIndex > PreEndingHighscoreDepthIndex())
        engine::Prefs::SetInt(PlayerPrefKeys::PreEndingHighscoreDepthIndex, depthIndex);
}

void HighScoreTracker::ClearHighScore() {
    // The key is removed rather than set to 0, since its mere presence counts as a record.
    engine::Prefs::DeleteKey(PlayerPrefKeys::PreEndingHighscoreDepthIndex);
}

void HighScoreTracker::TryCreateHighScoreSign(RunnerLevel* level) {
    if (!HasRecordedAnyHighScore()) return;
    // A missing level or road manager falls through to a null road. A road that is found therefore
    // implies a level, which is used below without another test.
    const RoadManager* roads = level ? level->roadManager.Get() : nullptr;
    const PreEndingSplineRoad* road = roads ? roads->PreEndingRoad() : nullptr;
    if (!road) return;
    const engine::TemplateLibrary::Pose pose{road->GetPositionForDepth(PreEndingHighscoreDepthIndex()),
                                             engine::math::Identity};
    if (engine::GameObject* sign = engine::TemplateLibrary::Default().Instantiate(
            highScoreSignTemplate, scene(), &level->transform(), pose))
        sign->transform().SetLocalScale(engine::Vec3(1.f));
}
