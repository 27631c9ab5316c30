/*
 * Builds movement and scale effects as sequences of eased phases. Each effect starts a sequence
 * tied to its object, gives the phases fractions of the duration and puts the caller's callback
 * last. Effects that come back to a pose read it from the transform when called, so that pose
 * counts as the resting one. The two feedback effects also carry an id, by which a new call
 * completes a running one of the same kind before it reads the scale.
 */
#include "game/support/TweenUtilities.h"

#include <string>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::Ease;
using engine::Tweens;

// The instance id keeps objects apart, and the suffix keeps the two feedback kinds on one object
// from completing each other.
std::string FeedbackId(const engine::Transform& targetObject, const char* suffix) {
    return engine::Concat(targetObject.gameObject().InstanceId(), suffix);
}

}  // namespace

engine::Sequence TweenUtilities::NewSequenceOn(engine::Transform& targetObject) {
    engine::Sequence sequence = Tweens::NewSequence(&targetObject.gameObject().scene());
    // Some callbacks below hold a reference to the transform, so a sequence must not outlive its
    // object; the link ties the two together.
    sequence.SetTarget(&targetObject).SetLink(targetObject.gameObject());
    return sequence;
}

bool TweenUtilities::IsActiveAndPlaying(const engine::Tween& tweener) {
    return tweener.IsActive() && tweener.IsPlaying();
}

engine::Sequence TweenUtilities::DoHover(engine::Transform& targetObject, float hoverDistance, float duration,
                                         std::function<void()> onLoopComplete) {
    const engine::Vec3 position = targetObject.Position();
    const engine::Vec3 half = engine::math::Up * (hoverDistance * 0.5f);
    // Starting at the low end makes each round finish where it began, so the restart shows no
    // jump. At height 2 with distance 1 the object goes from 1.5 to 2.5 and back.
    targetObject.SetPosition(position - half);
    engine::Sequence sequence = NewSequenceOn(targetObject);
    sequence.Append(Tweens::Move(targetObject, position + half, duration * 0.5f).SetEase(Ease::InOutSine))
        .Append(Tweens::Move(targetObject, position - half, duration * 0.5f).SetEase(Ease::InOutSine));
    // Appended inside the sequence, the callback runs at the end of each round, not once at the
    // end of an endless loop.
    if (onLoopComplete) sequence.AppendCallback(std::move(onLoopComplete));
    sequence.SetLoops(-1, engine::LoopType::Restart);
    return sequence;
}

engine::Sequence TweenUtilities::DoAppear(engine::Transform& targetObject, float targetSize, float duration,
                                          std::function<void()> onComplete) {
    engine::Sequence sequence = NewSequenceOn(targetObject);
    // With size 1 and duration 0.4 it grows to 1.25 in 0.3 and settles at 1 in 0.1. Growth begins
    // at the scale the object has now, so a caller who wants it to appear from nothing sets zero
    // first.
    sequence.Append(Tweens::Scale(targetObject, targetSize * 1.25f, duration * 0.75f).SetEase(Ease::InCubic))
        .Append(Tweens::Scale(targetObject, targetSize, duration * 0.25f).SetEase(Ease::OutSine));
    if (onComplete) sequence.AppendCallback(std::move(onComplete));
    return sequence;
}

engine::Sequence TweenUtilities::DoDisappear(engine::Transform& targetObject, float duration,
                                             std::function<void()> onComplete) {
    const engine::Vec3 start = targetObject.LocalScale();
    engine::Sequence sequence = NewSequenceOn(targetObject);
    sequence.Append(Tweens::Scale(targetObject, start * 1.3f, duration * 0.25f).SetEase(Ease::InCubic))
        .Append(Tweens::Scale(targetObject, 0.f, duration * 0.75f).SetEase(Ease::OutCubic))
        .AppendCallback([&targetObject, onComplete = std::move(onComplete)] {
            // The exact zero is written before the caller's callback, which therefore sees the
            // finished scale.
            targetObject.SetLocalScale(engine::Vec3(0.f));
            if (onComplete) onComplete();
        });
    return sequence;
}

engine::Sequence TweenUtilities::DoPositiveFeedback(engine::Transform& targetObject, float owerflowedScale,
                                                    float duration, std::function<void()> onComplete) {
    const std::string id = FeedbackId(targetObject, "DoPositiveFeedback");
    // Must run before the scale is read. If a call came while an earlier pulse from 1 stood at
    // 1.1, the new one would otherwise take 1.1 as its resting size and leave the object too
    // large.
    Tweens::CompleteById(id, engine::CompleteCallbacks::Own, &targetObject.gameObject().scene());
    const engine::Vec3 start = targetObject.LocalScale();
    engine::Sequence sequence = NewSequenceOn(targetObject);
    sequence.SetId(id);
    sequence.Append(Tweens::Scale(targetObject, owerflowedScale, duration * 0.3f).SetEase(Ease::InCubic))
        .Append(Tweens::Scale(targetObject, start, duration * 0.7f).SetEase(Ease::OutCubic));
    if (onComplete) sequence.AppendCallback(std::move(onComplete));
    return sequence;
}

engine::Sequence TweenUtilities::DoPositiveFeedbackWithSize(engine::Transform& targetObject, float duration,
                                                            std::function<void()> onComplete) {
    const std::string id = FeedbackId(targetObject, "DoPositiveFeedbackWithSize");
    Tweens::CompleteById(id, engine::CompleteCallbacks::Own, &targetObject.gameObject().scene());
    // Only the height is read and animated, so x and z stay free for others. A height of 2 rises
    // to 2.6 in the first 0.3 of the duration and then returns.
    const float y = targetObject.LocalScale().y;
    engine::Sequence sequence = NewSequenceOn(targetObject);
    sequence.SetId(id);
    sequence.Append(Tweens::ScaleY(targetObject, y * 1.3f, duration * 0.3f).SetEase(Ease::InCubic))
        .Append(Tweens::ScaleY(targetObject, y, duration * 0.7f).SetEase(Ease::OutCubic));
    if (onComplete) sequence.AppendCallback(std::move(onComplete));
    return sequence;
}

engine::Sequence TweenUtilities::DoGunRecoilLocal(engine::Transform& targetObject, float recoilAngle,
                                                  float recoilDistance, float duration,
                                                  std::function<void()> onComplete) {
    const engine::Vec3 restPosition = targetObject.LocalPosition();
    const engine::Quat restRotation = targetObject.LocalRotation();
    // Multiplied on the right, the kick turns about the object's own right axis, whatever its
    // resting rotation.
    const engine::Quat kicked = restRotation * engine::math::AngleAxis(-recoilAngle, engine::math::Right);
    // The push runs along the parent's forward axis, because local positions are measured in the
    // parent's space and the resting rotation is not applied here.
    const engine::Vec3 pushed = restPosition - engine::math::Forward * recoilDistance;
    engine::Sequence sequence = NewSequenceOn(targetObject);
    // Each Join runs its move alongside the rotation appended just before it. A duration of 0.2
    // thus gives 0.08 of kick and 0.12 of return, not four steps in a row.
    sequence.Append(Tweens::LocalRotate(targetObject, kicked, duration * 0.4f).SetEase(Ease::OutQuad))
        .Join(Tweens::LocalMove(targetObject, pushed, duration * 0.4f).SetEase(Ease::OutQuad))
        .Append(Tweens::LocalRotate(targetObject, restRotation, duration * 0.6f).SetEase(Ease::InOutCubic))
        .Join(Tweens::LocalMove(targetObject, restPosition, duration * 0.6f).SetEase(Ease::InOutCubic))
        .AppendCallback([&targetObject, restPosition, restRotation, onComplete = std::move(onComplete)] {
            // Writing the saved pose back exactly keeps small interpolation errors from adding up
            // over many shots, and it precedes the callback so that this sees the object at rest.
            targetObject.SetLocalPosition(restPosition);
            targetObject.SetLocalRotation(restRotation);
            if (onComplete) onComplete();
        });
    return sequence;
}
