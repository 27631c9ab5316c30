/*
 * Moves two hand images and a click ring to the pointer in LateUpdate, swapping the hands by
 * whether the pointer is held. The pointer is converted once into the local space of the open
 * hand's parent, and the same point places all three images. Both hands ease towards the same
 * scale and tint, even the hidden one, so a swap shows no jump. A press starts a short tween
 * sequence on the ring, which hides itself at the end.
 */
#include "game/ui/ImageCursorWidget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/GameConfigs.h"

namespace {

void SetShown(const engine::Handle<engine::Image>& image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}

// Puts the image's pivot on a local point of its parent, whatever its anchors.
void PlaceAt(const engine::Handle<engine::Image>& image, const engine::Vec2& localPoint) {
    if (!image) return;
    engine::RectTransform& rect = engine::RectTransform::Of(image->gameObject());
    // With an anchored position of zero this is where the anchors alone would put the pivot, so
    // the difference is the offset still needed. If it is (-50, -50), the local point (10, 0)
    // needs an anchored position of (60, 50).
    const engine::Vec2 anchorPoint = engine::RectTransform::ComputePivotPosition(
        rect.ParentRect(), rect.anchorMin(), rect.anchorMax(), rect.pivot(), engine::Vec2(0.f));
    rect.SetAnchoredPosition(localPoint - anchorPoint);
}

void EaseTowards(const engine::Handle<engine::Image>& image, float scale, const engine::Color& color,
                 float share) {
    if (!image) return;
    engine::Transform& transform = image->transform();
    const engine::Vec3 current = transform.LocalScale();
    // The target takes its z from the current scale, so only x and y move. From 1 towards 0.85
    // with a share of one third, the scale becomes 0.95.
    transform.SetLocalScale(current + (engine::Vec3(scale, scale, current.z) - current) * share);
    image->color = engine::Color::Lerp(image->color, color, share);
}

}  // namespace

void ImageCursorWidget::OnEnable() {
    // The ring may still be active from a burst that OnDisable killed before its hiding callback
    // ran.
    SetShown(clickImage, false);
}

void ImageCursorWidget::OnDisable() {
    _clickImageSequence.Kill();
    // A cursor image that goes away must not take the pointer with it.
    engine::Input::SetSystemCursorVisible(true);
}

void ImageCursorWidget::LateUpdate() {
    const bool enabled = GameConfigs::Current().EnableCursorImage;
    const bool held = engine::Input::GetPointer();
    SetShown(cursorImageOpen, enabled && !held);
    SetShown(cursorImageClosed, enabled && held);
    engine::Input::SetSystemCursorVisible(!enabled);
    if (!enabled) return;

    const engine::Vec2 point = PointerLocalPoint();
    PlaceAt(cursorImageOpen, point);
    PlaceAt(cursorImageClosed, point);
    // The point belongs to the open hand's parent, so the other two images need a parent with the
    // same local space to line up with it.
    PlaceAt(clickImage, point);

    // At 60 frames a second the share is 1/3 of the remaining way; from 0.05 s per frame it is 1.
    // Without the upper clamp a long frame would overshoot the target.
    const float share = std::clamp(engine::Time::DeltaTime() * 20.f, 0.f, 1.f);
    const float scale = held ? clickScale : 1.f;
    const engine::Color color = held ? clickColor : engine::Color::White();
    EaseTowards(cursorImageOpen, scale, color, share);
    EaseTowards(cursorImageClosed, scale, color, share);

    if (engine::Input::GetPointerDown()) PlayClick();
}

engine::Vec2 ImageCursorWidget::PointerLocalPoint() {
    const engine::Vec2 pointer = engine::Input::PointerPosition();
    const engine::RectTransform* parent =
        cursorImageOpen ? engine::RectTransform::Of(cursorImageOpen->gameObject()).ParentRectTransform()
                        : nullptr;
    const engine::Canvas* canvas = cursorImageOpen ? cursorImageOpen->GetCanvas() : nullptr;
    engine::Vec2 local{0.f};
    if (parent && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                      *parent, pointer, canvas ? canvas->EventCamera() : nullptr, local)) {
        // A success re-arms the error below, so a later failing stretch is logged again.
        pointerPlacementFailed_ = false;
        return local;
    }
    // Once per failing stretch, not every frame.
    if (!pointerPlacementFailed_)
        engine::LogError("ImageCursorWidget: pointer (", pointer.x, ", ", pointer.y,
                         ") is not on the cursor's parent rectangle; the cursor is put at (0, 0)");
    pointerPlacementFailed_ = true;
    return engine::Vec2(0.f);
}

void ImageCursorWidget::PlayClick() {
    // An older burst must end first, or its last callback would hide the ring in the middle of the
    // new one.
    _clickImageSequence.Kill();
    if (!clickImage) return;
    // The callbacks capture this handle by value and test it on each use, since the image may be
    // gone before the sequence ends.
    const engine::Handle<engine::Image> ring = clickImage;
    engine::Transform& transform = ring->transform();
    SetShown(ring, true);
    transform.SetLocalScale(engine::Vec3(1.f));
    ring->color.a = 1.f;
    // The fade and the growth to 1.5 run together for 0.2 s because the scale is joined to the
    // fade; the appended callback hides the ring after both.
    _clickImageSequence = engine::Tweens::NewSequence(&scene());
    _clickImageSequence
        .Append(engine::Tweens::To<float>([ring] { return ring ? ring->color.a : 0.f; },
                                          [ring](const float& a) {
                                              if (ring) ring->color.a = a;
                                          },
                                          0.f, 0.2f, &scene()))
        .Join(engine::Tweens::Scale(transform, 1.5f, 0.2f))
        .AppendCallback([ring] { SetShown(ring, false); })
        .SetLink(gameObject());
}
