#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

RectTransform& Graphic::rectTransform() {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

}  // namespace engine
