/*
 * Answers size queries for layout groups, taking an enabled LayoutElement's value first and the
 * content's size next. A nested group is asked for its own preferred size, which queries its
 * children in turn, so one call can walk a whole subtree.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

const LayoutElement* ElementOf(RectTransform& rt) {
    const LayoutElement* e = rt.GetParts().layoutElement;
    return e && e->Enabled() ? e : nullptr;
}

// Zero is a real setting; negative, NaN and infinite values count as unset, which keeps them out
// of the group's sums.
bool Set(float v) {
    return std::isfinite(v) && v >= 0.f;
}

}  // namespace

float LayoutUtility::MinSize(RectTransform& element, int axis) {
    const LayoutElement* e = ElementOf(element);
    const float v = e ? (axis == 0 ? e->minWidth : e->minHeight) : -1.f;
    return Set(v) ? v : 0.f;
}

float LayoutUtility::PreferredSize(RectTransform& element, int axis) {
    if (const LayoutElement* e = ElementOf(element)) {
        const float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // The minimum wins over a smaller preference: preferred 50 with minimum 80 gives 80.
        if (Set(v)) return std::max(v, MinSize(element, axis));
    }
    float content = 0.f;
    const RectTransform::Parts& parts = element.GetParts();
    // A group outranks a graphic on the same object, so a panel is sized by its children and not
    // by its background sprite.
    if (parts.layout && parts.layout->Enabled()) {
        content = parts.layout->PreferredSize()[axis];
    } else if (parts.graphic && parts.graphic->Enabled()) {
        content = parts.graphic->PreferredSize()[axis];
    }
    return std::max(content, MinSize(element, axis));
}

float LayoutUtility::FlexibleSize(RectTransform& element, int axis) {
    const LayoutElement* e = ElementOf(element);
    const float v = e ? (axis == 0 ? e->flexibleWidth : e->flexibleHeight) : -1.f;
    return Set(v) ? v : 0.f;
}

}  // namespace engine
