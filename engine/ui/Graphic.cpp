/*
 * Ties a drawable element to its rectangle, and marks its subtree whenever being enabled, disabled
 * or made a raycast target changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    // Called for its side effect: the object gains a RectTransform if it has none.
    RectTransform::Of(gameObject());
}

void Graphic::OnEnable() {
    transform().MarkSubtreeSet();
}

void Graphic::OnDisable() {
    transform().MarkSubtreeSet();
}

void Graphic::SetRaycastTarget(bool value) {
    if (value == raycastTarget_) return;
    raycastTarget_ = value;
    transform().MarkSubtreeSet();
}

RectTransform& Graphic::rectTransform() {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

}  // namespace engine
