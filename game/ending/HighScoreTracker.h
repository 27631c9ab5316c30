#pragma once
#include "engine/core/Component.h"

// Keeps the deepest pre-ending row a stopped run reached, until a level is finished at its end.
class HighScoreTracker final : public engine::Component {
public:
    bool IsInitialized() const { return isInitialized_; }
    void Initialize() { isInitialized_ = true; }

    // Read from the store on every call; -1 when nothing is recorded.
    int PreEndingHighscoreDepthIndex() const;
    bool HasRecordedAnyHighScore() const;

    // Stores the depth only when it beats the record (or there is none).
    void TryUpdateHighScore(int depthIndex);
    void ClearHighScore();

private:
    bool isInitialized_ = false;
};
