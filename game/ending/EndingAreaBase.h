#pragma once
#include <functional>
#include <utility>

#include "engine/core/Event.h"
#include "game/runner/RoadBase.h"

// The last segment of a level: the player finishes on it, then its ending animation plays and the
// level is reported finished.
class EndingAreaBase : public RoadBase {
public:
    bool IsEndingAnimationActive() const { return isEndingAnimationActive_; }

    void StartEndingAnimation(std::function<void()> onFinish) {
        isEndingAnimationActive_ = true;
        _endingAnimationFinishCallback = std::move(onFinish);
        OnEndingAnimationStarted();
    }
    void EndingAnimationFinished() {
        if (auto callback = std::exchange(_endingAnimationFinishCallback, nullptr)) callback();
        OnEndingAnimationFinished.Raise();
        isEndingAnimationActive_ = false;
    }

    engine::Event<> OnEndingAnimationFinished;

protected:
    virtual void OnEndingAnimationStarted() = 0;

private:
    std::function<void()> _endingAnimationFinishCallback;
    bool isEndingAnimationActive_ = false;
};
