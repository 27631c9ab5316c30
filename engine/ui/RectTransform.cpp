/*
 * Computes UI rectangles from anchors, pivot, size delta and anchored position, and writes the
 * pivot's place into the Transform. SetValues stores and marks; the public setters follow it with
 * ApplyLayout, while the layout pass places elements itself. Sizes are worked out by climbing the
 * parents, so they reflect current values even before placement. Component and child lookups are
 * cached against version counters, which spares the per-frame passes repeated searches.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"

namespace engine {

Rect RectTransform::ComputeRect(const Rect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax,
                                const Vec2& pivot, const Vec2& sizeDelta) {
    // With a parent 400 wide, anchors 0 to 1 and a size delta of -20, the width is 380; a centred
    // pivot then puts the left edge at -190.
    const Vec2 size = parentRect.Size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::ComputePivotPosition(const Rect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax,
                                         const Vec2& pivot, const Vec2& anchoredPosition) {
    // The pivot also picks the point between the anchors. For a parent from -200 to 200, anchors
    // 0.25 to 0.75, pivot 0 and position 10, x is -200 + 100 + 10 = -90.
    const Vec2 anchorPoint = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentRect.Min() + parentRect.Size() * anchorPoint + anchoredPosition;
}

RectTransform* RectTransform::ParentRectTransform() const {
    const Transform* parent = transform().Parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    // Recurses through ParentRect up to the first ancestor whose parent has no rectangle, so the
    // cost grows with depth.
    return ComputeRect(ParentRect(), anchorMin_, anchorMax_, pivot_, sizeDelta_);
}

Rect RectTransform::ApplyLayout() {
    // An element with no parent rectangle keeps its Transform as set; only its rectangle is
    // reported.
    if (!ParentRectTransform()) return GetRect();
    return ApplyLayout(ParentRect());
}

Rect RectTransform::ApplyLayout(const Rect& parentRect) {
    const Transform* parent = transform().Parent();
    // The passed rectangle still sizes a root element, but only one under a parent with a
    // RectTransform is moved.
    if (parent && parent->gameObject().GetComponent<RectTransform>()) return PlaceInParentRect(parentRect);
    return ComputeRect(parentRect, anchorMin_, anchorMax_, pivot_, sizeDelta_);
}

Rect RectTransform::PlaceInParentRect(const Rect& parentRect) {
    Transform& t = transform();
    const Vec2 p = ComputePivotPosition(parentRect, anchorMin_, anchorMax_, pivot_, anchoredPosition_);
    const Vec3 local = t.LocalPosition();
    // Writing only on a difference avoids needless Transform changes each frame. The local z is
    // kept, as layout governs just x and y.
    if (local.x != p.x || local.y != p.y) t.SetLocalPosition({p.x, p.y, local.z});
    return ComputeRect(parentRect, anchorMin_, anchorMax_, pivot_, sizeDelta_);
}

bool RectTransform::SetValues(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot,
                              const Vec2& sizeDelta, const Vec2& anchoredPosition) {
    // A layout group writes the same values on every pass; returning here keeps an unchanged child
    // from being marked again.
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_ && pivot == pivot_ && sizeDelta == sizeDelta_ &&
        anchoredPosition == anchoredPosition_)
        return false;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    anchoredPosition_ = anchoredPosition;
    transform().MarkSubtreeSet();
    return true;
}

void RectTransform::SetAnchoredPosition(const Vec2& p) {
    SetValues(anchorMin_, anchorMax_, pivot_, sizeDelta_, p);
    ApplyLayout();
}

void RectTransform::SetSizeDelta(const Vec2& s) {
    SetValues(anchorMin_, anchorMax_, pivot_, s, anchoredPosition_);
    ApplyLayout();
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    // Size delta and position keep their numbers, so moving the anchors can change both the
    // element's actual size and its place.
    SetValues(min, max, pivot_, sizeDelta_, anchoredPosition_);
    ApplyLayout();
}

void RectTransform::SetPivot(const Vec2& p) {
    SetValues(anchorMin_, anchorMax_, p, sizeDelta_, anchoredPosition_);
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const int a = axis == 0 ? 0 : 1;
    const Rect parent = ParentRect();
    const float span = parent.Size()[a] * (anchorMax_[a] - anchorMin_[a]);
    Vec2 s = sizeDelta_;
    // The size delta holds only what the anchors don't span. For 300 in a parent of 400 with
    // anchors 0 to 1 it becomes -100. A later parent resize changes the result again.
    s[a] = size - span;
    SetSizeDelta(s);
}

void RectTransform::Stretch() {
    // The pivot is kept; with zero offset it lands at its own fraction of the parent, so the
    // rectangles coincide.
    SetValues(Vec2(0.f), Vec2(1.f), pivot_, Vec2(0.f), Vec2(0.f));
    ApplyLayout();
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    // The rectangle has its pivot at the origin, as the Transform does, so corners convert
    // directly. After a bare SetValues the size is already new while the position waits for
    // placement.
    const Rect r = GetRect();
    const Transform& t = transform();
    return {t.TransformPoint({r.XMin(), r.YMin(), 0.f}), t.TransformPoint({r.XMax(), r.YMin(), 0.f}),
            t.TransformPoint({r.XMax(), r.YMax(), 0.f}), t.TransformPoint({r.XMin(), r.YMax(), 0.f})};
}

void RectTransform::FindParts(const GameObject& object, Parts& out) {
    // Starts from empty so that pointers to removed components don't linger.
    out = Parts{};
    for (const auto& owned : object.Components()) {
        Component* c = owned.get();
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            // The first component of each kind wins, in component order; selectables are all
            // gathered.
            if (!out.graphic) out.graphic = g;
        } else if (auto* s = dynamic_cast<Selectable*>(c)) {
            out.selectables.push_back(s);
        } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
            if (!out.group) out.group = group;
        } else if (auto* layout = dynamic_cast<LayoutGroup*>(c)) {
            if (!out.layout) out.layout = layout;
        } else if (auto* element = dynamic_cast<LayoutElement*>(c)) {
            if (!out.layoutElement) out.layoutElement = element;
        } else if (auto* shadow = dynamic_cast<Shadow*>(c)) {
            if (!out.shadow) out.shadow = shadow;
        }
    }
}

const RectTransform::Parts& RectTransform::GetParts() {
    const uint64_t version = gameObject().ComponentsVersion();
    // The cached pointers don't own their components, so they hold only while the component list
    // is unchanged. Fetch the parts again after adding or removing one.
    if (version != partsVersion_) {
        FindParts(gameObject(), parts_);
        partsVersion_ = version;
    }
    return parts_;
}

const std::vector<RectTransform*>& RectTransform::ChildRects() {
    const Transform& t = transform();
    const auto& children = t.Children();
    if (t.ChildrenVersion() != childRectsVersion_) {
        childRectsVersion_ = t.ChildrenVersion();
        // After a change in the child list an index may mean another child, so every entry and its
        // version are reset and looked up afresh.
        childRects_.assign(children.size(), nullptr);
        childVersions_.assign(children.size(), 0);
    }
    // A child may have gained or lost its rectangle since.
    for (size_t i = 0; i < children.size(); ++i) {
        const GameObject& child = children[i]->gameObject();
        // An unchanged version also vouches for a cached nullptr, so children without a rectangle
        // aren't searched again each frame.
        if (child.ComponentsVersion() == childVersions_[i]) continue;
        childRects_[i] = child.GetComponent<RectTransform>();
        childVersions_[i] = child.ComponentsVersion();
    }
    return childRects_;
}

RectTransform& RectTransform::Of(GameObject& object) {
    // An existing rectangle is returned untouched; a new one starts at the defaults, 100 by 100
    // and centred on the parent.
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

}  // namespace engine
