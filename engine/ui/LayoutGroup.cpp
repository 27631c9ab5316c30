/*
 * Lays out a row or column with one algorithm, indexing every size by the main axis and the cross
 * axis. Arrange collects the participating children, measures what each asks for, divides the room
 * into slots, then writes each child's rectangle values. It does not move Transforms itself; the
 * layout pass places the children afterwards. PreferredSize reports the group's own natural size,
 * which lets groups nest. Both refill the same child list, so a reference to it must not be kept
 * across calls.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() {
    children_.clear();
    const auto& children = transform().Children();
    const std::vector<RectTransform*>& rects = RectTransform::Of(gameObject()).ChildRects();
    // The two lists run in step, index for index, so a child's object can be checked beside its
    // rectangle.
    for (size_t i = 0; i < rects.size() && i < children.size(); ++i) {
        RectTransform* rt = rects[i];
        if (!rt || !children[i]->gameObject().ActiveSelf()) continue;
        const LayoutElement* e = rt->GetParts().layoutElement;
        // A disabled LayoutElement has no say, so its ignoreLayout is not honoured.
        if (e && e->Enabled() && e->ignoreLayout) continue;
        children_.push_back(rt);
    }
    if (reverseArrangement) std::reverse(children_.begin(), children_.end());
    return children_;
}

void LayoutGroup::Arrange(const Rect& rect) {
    const std::vector<RectTransform*>& children = LayoutChildren();
    if (children.empty()) return;
    const int a = Axis();
    const int c = 1 - a;
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const Vec2 avail{rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom};
    // Alignment as a fraction from the start of each axis; y runs downwards from the top here.
    const Vec2 anchor = AnchorFraction(childAlignment);
    const Vec2 align{anchor.x, 1.f - anchor.y};

    const size_t n = children.size();
    slots_.resize(n);
    float totalMin = 0.f, totalPreferred = 0.f, totalFlexible = 0.f;
    for (size_t i = 0; i < n; ++i) {
        RectTransform& child = *children[i];
        Slot& s = slots_[i];
        // Measured against the rectangle passed in, before SetValues replaces the anchors, so a
        // stretched child still counts with its real size.
        s.current = RectTransform::ComputeRect(rect, child.anchorMin(), child.anchorMax(), child.pivot(),
                                               child.sizeDelta())
                        .Size();
        if (control[a]) {
            s.minSize = LayoutUtility::MinSize(child, a);
            s.preferred = LayoutUtility::PreferredSize(child, a);
            s.flexible = LayoutUtility::FlexibleSize(child, a);
        } else {
            s.minSize = s.preferred = s.current[a];
            s.flexible = 0.f;
        }
        // Expanding gives even an uncontrolled child a share of spare room: its slot grows while
        // its own size stays.
        if (expand[a]) s.flexible = std::max(s.flexible, 1.f);
        totalMin += s.minSize;
        totalPreferred += s.preferred;
        totalFlexible += s.flexible;
    }
    // The early return for no children keeps n - 1 from wrapping around.
    const float spacingTotal = spacing * float(n - 1);
    const float room = avail[a] - spacingTotal;

    float used = spacingTotal;
    for (Slot& s : slots_) {
        if (room < totalPreferred) {
            // Too little room shrinks every child from preferred towards minimum by the same
            // fraction. Minimums 20 and 20, preferred 60 and 100, room 100: t is 60/120, giving 40
            // and 60. Below the total minimum t is 0 and the row overflows.
            const float t = totalPreferred > totalMin
                                ? math::Clamp01((room - totalMin) / (totalPreferred - totalMin))
                                : 0.f;
            s.size = s.minSize + (s.preferred - s.minSize) * t;
        } else if (totalFlexible > 0.f) {
            // Spare room is shared by flexible weight: 40 units over weights 1 and 3 add 10 and
            // 30.
            s.size = s.preferred + (room - totalPreferred) * s.flexible / totalFlexible;
        } else {
            s.size = s.preferred;
        }
        used += s.size;
    }

    float along = (avail[a] - used) * align[a];
    // An overflowing block starts at the leading padding whatever the alignment, so it runs out at
    // the far end.
    if (along < 0.f) along = 0.f;
    const float start[2] = {padding.left, padding.top};
    for (size_t i = 0; i < n; ++i) {
        RectTransform& child = *children[i];
        const Slot& s = slots_[i];
        Vec2 size = s.current;
        Vec2 pos;
        size[a] = control[a] ? s.size : s.current[a];
        // A child smaller than its slot is aligned within it.
        pos[a] = start[a] + along + (s.size - size[a]) * align[a];
        if (control[c]) {
            const float minCross = LayoutUtility::MinSize(child, c);
            size[c] = expand[c] ? std::max(minCross, avail[c]) : LayoutUtility::PreferredSize(child, c);
        }
        pos[c] = start[c] + (avail[c] - size[c]) * align[c];
        along += s.size + spacing;

        const Vec2& pivot = child.pivot();
        // Anchoring to the parent's top-left corner turns the downward y into a negative offset. A
        // child at (10, 20) sized 100x40 with a centred pivot gets position (60, -40).
        child.SetValues(Vec2(0.f, 1.f), Vec2(0.f, 1.f), pivot, size,
                        {pos.x + size.x * pivot.x, -(pos.y + size.y * (1.f - pivot.y))});
    }
}

Vec2 LayoutGroup::PreferredSize() {
    const std::vector<RectTransform*>& children = LayoutChildren();
    const int a = Axis();
    const int c = 1 - a;
    const bool control[2] = {childControlWidth, childControlHeight};
    Vec2 size{padding.left + padding.right, padding.top + padding.bottom};
    float cross = 0.f;
    for (RectTransform* child : children) {
        const Vec2 own = child->Size();
        size[a] += control[a] ? LayoutUtility::PreferredSize(*child, a) : own[a];
        cross = std::max(cross, control[c] ? LayoutUtility::PreferredSize(*child, c) : own[c]);
    }
    // Unsigned subtraction would wrap for an empty list, hence the check.
    if (!children.empty()) size[a] += spacing * float(children.size() - 1);
    size[c] += cross;
    return size;
}

}  // namespace engine
