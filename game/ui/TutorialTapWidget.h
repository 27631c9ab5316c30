#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

// A looping "tap here" hint: the hand presses down and a ring bursts out from under it.
class TutorialTapWidget final : public engine::Component {
public:
    engine::Handle<engine::Image> handImage;
    engine::Handle<engine::Image> tapImage;
    float pauseTime = 0.25f;
    float animationTime = 0.5f;

    template <class V>
    void Reflect(V& v) {
        v("handImage", handImage);
        v("tapImage", tapImage);
        v("pauseTime", pauseTime);
        v("animationTime", animationTime);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Sequence _tutorialSequence;
};
