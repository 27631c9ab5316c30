#pragma once
#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

class RunnerLevel;

// Keeps the deepest pre-ending row a stopped run reached, until a level is finished at its end.
class HighScoreTracker final : public engine::Component {
public:
    engine::TemplateRef highScoreSignTemplate{"ending/HighScoreSign"};

    template <class V>
    void Reflect(V& v) {
        v("highScoreSignTemplate", highScoreSignTemplate);
    }

    bool IsInitialized() const { return isInitialized_; }
    void Initialize() { isInitialized_ = true; }

    // Read from the store on every call; -1 when nothing is recorded.
    int PreEndingHighscoreDepthIndex() const;
    bool HasRecordedAnyHighScore() const;

    // Stores the depth only when it beats the record (or there is none).
    void TryUpdateHighScore(int depthIndex);
    void ClearHighScore();
    // Marks the record on the level's pre-ending road, as part of the level so that it goes with it.
    // Nothing without a record, a level or a pre-ending road.
    void TryCreateHighScoreSign(RunnerLevel* level);

private:
    bool isInitialized_ = false;
};
