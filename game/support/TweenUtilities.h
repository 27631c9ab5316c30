#pragma once
#include <functional>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

// Ready-made feedback animations, so that the same kind of event feels the same everywhere. Each
// sequence dies with its object (without callbacks), goes away once complete, and is returned so a
// caller can join it into a larger one or stop it.
class TweenUtilities {
public:
    static bool IsActiveAndPlaying(const engine::Tween& tweener);

    // Bobs about the current position forever, starting at once half the distance down.
    static engine::Sequence DoHover(engine::Transform& targetObject, float hoverDistance, float duration,
                                    std::function<void()> onLoopComplete = {});
    // Pops in past the target size and settles on it.
    static engine::Sequence DoAppear(engine::Transform& targetObject, float targetSize, float duration,
                                     std::function<void()> onComplete = {});
    // Swells a little, then shrinks to exactly zero.
    static engine::Sequence DoDisappear(engine::Transform& targetObject, float duration,
                                        std::function<void()> onComplete = {});
    // A uniform pop that returns to the scale it starts from. A pop still running on the object is
    // completed first (without its callback), so pops in a row never grow the object.
    static engine::Sequence DoPositiveFeedback(engine::Transform& targetObject, float owerflowedScale,
                                               float duration, std::function<void()> onComplete = {});
    // The same pop on the height alone.
    static engine::Sequence DoPositiveFeedbackWithSize(engine::Transform& targetObject, float duration,
                                                       std::function<void()> onComplete = {});
    // Kicks back and up, then returns exactly to the rest pose it started from.
    static engine::Sequence DoGunRecoilLocal(engine::Transform& targetObject, float recoilAngle,
                                             float recoilDistance, float duration,
                                             std::function<void()> onComplete = {});

private:
    static engine::Sequence NewSequenceOn(engine::Transform& targetObject);
};
