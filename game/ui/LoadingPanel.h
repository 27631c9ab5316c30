#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/time/TimerScheduler.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIPanel.h"

// The first screen: waits its duration of game time, then reports that loading has finished.
class LoadingPanel final : public UIPanel {
public:
    float loadingDuration = 3.f;
    // There is no editor to skip in; kept so scenes can say what they want there.
    bool skipInEditor = true;
    // Optional bar that grows from its left edge as the wait runs (its right anchor moves).
    engine::Handle<engine::RectTransform> progressFill;

    template <class V>
    void Reflect(V& v) {
        v("loadingDuration", loadingDuration);
        v("skipInEditor", skipInEditor);
        v("progressFill", progressFill);
    }

    bool IsWaiting() const;

    engine::Event<> OnLoadingFinished;

protected:
    void OnShowPanel() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WaitLoadingDuration();
    void SetProgress(float progress);

    engine::TimerScheduler::TimerHandle wait_;
    double waitStart_ = 0.0;
};
