/*
 * Plays an endless press, carry and release animation while the widget is enabled. OnEnable resets
 * both images and builds the looping sequence, which moves only the hand. LateUpdate makes the tap
 * mark follow, and OnDisable kills the sequence.
 */
#include "game/ui/TutorialDragDropWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ui/ImageAlpha.h"

namespace {

// Captures the handle, not the image, so the getter can test for an image that is gone and read 0
// instead.
engine::Tween Fade(engine::Scene& scene, const engine::Handle<engine::Image>& image, float alpha,
                   float duration) {
    return engine::Tweens::To<float>([image] { return image ? image->color.a : 0.f; },
                                     [image](const float& a) { SetAlpha(image, a); }, alpha, duration, &scene)
        .SetEase(engine::Ease::InCubic);
}

}  // namespace

void TutorialDragDropWidget::OnEnable() {
    if (!handImage || !tapImage || !dropTarget) return;
    engine::Transform& hand = handImage->transform();
    for (engine::Transform* image : {&hand, &tapImage->transform()}) {
        image->SetLocalPosition(engine::Vec3(0.f));
        image->SetLocalScale(engine::Vec3(1.f));
    }
    SetAlpha(handImage, 0.f);
    SetAlpha(tapImage, 0.f);

    const engine::Handle<engine::Image> handHandle = handImage;
    const engine::Handle<engine::Image> tapHandle = tapImage;
    // With the default times one pass is 0.175 wait, 0.25 press, 0.075 wait, 0.5 move, 0.075 wait,
    // 0.25 release and 0.175 wait: 1.5 seconds, as CycleTime gives. The target's position is read
    // once here, so a target that moves later is not followed until the next enable.
    _tutorialSequence = engine::Tweens::NewSequence(&scene());
    _tutorialSequence
        .AppendCallback([handHandle, tapHandle] {
            SetAlpha(handHandle, 1.f);
            SetAlpha(tapHandle, 0.f);
            if (tapHandle) tapHandle->transform().SetLocalScale(engine::Vec3(1.f));
        })
        .AppendInterval(pauseTime * 0.35f)
        .Append(engine::Tweens::Scale(hand, 0.8f, tapAnimationTime))
        .Join(Fade(scene(), tapImage, 1.f, tapAnimationTime))
        .AppendInterval(pauseTime * 0.15f)
        .Append(engine::Tweens::Move(hand, dropTarget->transform().Position(), moveAnimationTime)
                    .SetEase(engine::Ease::OutSine))
        .AppendInterval(pauseTime * 0.15f)
        .Append(engine::Tweens::Scale(hand, 1.f, tapAnimationTime))
        .Join(Fade(scene(), tapImage, 0.f, tapAnimationTime))
        .AppendInterval(pauseTime * 0.35f)
        .SetLoops(-1)
        .SetLink(gameObject());
}

void TutorialDragDropWidget::OnDisable() {
    _tutorialSequence.Kill();
}

void TutorialDragDropWidget::LateUpdate() {
    // Copies a local position, so the two images line up only when their parents share the same
    // space.
    if (handImage && tapImage) tapImage->transform().SetLocalPosition(handImage->transform().LocalPosition());
}
