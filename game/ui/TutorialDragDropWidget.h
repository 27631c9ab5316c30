#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A looping "drag this there" hint: the hand presses, carries its tap mark to the drop target,
// lets go and starts over.
class TutorialDragDropWidget final : public engine::Component {
public:
    engine::Handle<engine::Image> handImage;
    engine::Handle<engine::Image> tapImage;
    engine::Handle<engine::RectTransform> dropTarget;
    float pauseTime = 0.5f;
    float tapAnimationTime = 0.25f;
    float moveAnimationTime = 0.5f;

    template <class V>
    void Reflect(V& v) {
        v("handImage", handImage);
        v("tapImage", tapImage);
        v("dropTarget", dropTarget);
        v("pauseTime", pauseTime);
        v("tapAnimationTime", tapAnimationTime);
        v("moveAnimationTime", moveAnimationTime);
    }

    // One pass of the loop, in seconds.
    float CycleTime() const { return pauseTime + 2.f * tapAnimationTime + moveAnimationTime; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Sequence _tutorialSequence;
};
