/*
 * Plays an endless tap animation while the widget is enabled: the hand shrinks, then springs back
 * as the tap image grows and fades out. OnEnable resets the images and builds the loop, and
 * OnDisable kills it. LateUpdate keeps the tap image on the hand.
 */
#include "game/ui/TutorialTapWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ui/ImageAlpha.h"

void TutorialTapWidget::OnEnable() {
    if (!handImage || !tapImage) return;
    engine::Transform& hand = handImage->transform();
    engine::Transform& tap = tapImage->transform();
    hand.SetLocalScale(engine::Vec3(1.f));
    tap.SetLocalScale(engine::Vec3(1.f));
    SetAlpha(tapImage, 0.f);

    const engine::Handle<engine::Image> tapHandle = tapImage;
    // Press and release take half each: by default 0.25 seconds of pause, 0.25 of press and 0.25
    // of release make a 0.75 second pass.
    const float half = animationTime * 0.5f;
    _tutorialSequence = engine::Tweens::NewSequence(&scene());
    // The first callback runs on each pass, because the previous one leaves the tap image at scale
    // 2. The image turns opaque only once the press is complete, so the fade starts from 1.
    _tutorialSequence
        .AppendCallback([tapHandle] {
            SetAlpha(tapHandle, 0.f);
            if (tapHandle) tapHandle->transform().SetLocalScale(engine::Vec3(1.f));
        })
        .AppendInterval(pauseTime)
        .Append(engine::Tweens::Scale(hand, 0.8f, half))
        .AppendCallback([tapHandle] { SetAlpha(tapHandle, 1.f); })
        .Append(engine::Tweens::To<float>([tapHandle] { return tapHandle ? tapHandle->color.a : 0.f; },
                                          [tapHandle](const float& a) { SetAlpha(tapHandle, a); }, 0.f, half,
                                          &scene())
                    .SetEase(engine::Ease::InCubic))
        .Join(engine::Tweens::Scale(tap, 2.f, half))
        .Join(engine::Tweens::Scale(hand, 1.f, half))
        .SetLoops(-1)
        .SetLink(gameObject());
}

void TutorialTapWidget::OnDisable() {
    _tutorialSequence.Kill();
}

void TutorialTapWidget::LateUpdate() {
    if (handImage && tapImage) tapImage->transform().SetLocalPosition(handImage->transform().LocalPosition());
}
