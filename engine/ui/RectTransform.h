#pragma once
// The rectangle of a UI element inside its parent's, in canvas units: anchors (fractions of the parent
// rectangle), pivot (fraction of its own), size delta (size beyond the anchors' span) and anchored
// position (pivot relative to the anchor point). An element whose parent has a rectangle gets its
// Transform's local x and y from the layout, so world positions follow; an element without one (a
// canvas root, a world-space canvas under a 3D object) keeps its Transform as set.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Selectable;
class Shadow;

class RectTransform final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("anchorMin", anchorMin_);
        v("anchorMax", anchorMax_);
        v("pivot", pivot_);
        v("sizeDelta", sizeDelta_);
        v("anchoredPosition", anchoredPosition_);
    }

    // Read-only: every write goes through a setter, so that the canvas knows what to lay out again.
    const Vec2& anchorMin() const { return anchorMin_; }
    const Vec2& anchorMax() const { return anchorMax_; }
    const Vec2& pivot() const { return pivot_; }
    const Vec2& sizeDelta() const { return sizeDelta_; }
    const Vec2& anchoredPosition() const { return anchoredPosition_; }

    // The element's rectangle in its own local space (the pivot at the origin), from the current
    // values of every rectangle above it.
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    // The rectangle this one is laid out in; an empty one at the origin when the parent has none.
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;

    // Setters that move the Transform at once.
    void SetAnchoredPosition(const Vec2& p);
    void SetSizeDelta(const Vec2& s);
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& p);
    // Sets the size along one axis (0 x, 1 y) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors at the parent's corners, no margins: the element fills its parent.
    void Stretch();
    // Sets every value without placing the Transform, marking the element for the canvas only when
    // one changed: for the layout pass, which places what it marked next. Whether one changed.
    bool SetValues(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot, const Vec2& sizeDelta,
                   const Vec2& anchoredPosition);

    // Places the Transform from the parent rectangle; returns this element's rectangle.
    Rect ApplyLayout();
    Rect ApplyLayout(const Rect& parentRect);
    // The same under a parent known to have a rectangle, without looking it up (the layout walk
    // knows, and asks for every element every frame).
    Rect PlaceInParentRect(const Rect& parentRect);

    // World-space corners: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec3, 4> GetWorldCorners() const;

    // The object's RectTransform, added when missing.
    static RectTransform& Of(GameObject& object);

    // The UI components on the object, for the canvas's per-frame passes. Found once and again only
    // when the object's component list changes (type tests are the costly part of a layout pass).
    struct Parts {
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        LayoutGroup* layout = nullptr;
        LayoutElement* layoutElement = nullptr;
        Shadow* shadow = nullptr;
        std::vector<Selectable*> selectables;
    };
    const Parts& GetParts();
    static void FindParts(const GameObject& object, Parts& out);
    // Each child's RectTransform in child order, nullptr for a child without one.
    const std::vector<RectTransform*>& ChildRects();

    // Rectangle of an element laid out in `parentRect` (pure layout math).
    static Rect ComputeRect(const Rect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax,
                            const Vec2& pivot, const Vec2& sizeDelta);
    // Where the pivot lands in the parent's space.
    static Vec2 ComputePivotPosition(const Rect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax,
                                     const Vec2& pivot, const Vec2& anchoredPosition);

private:
    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.f};
    Vec2 anchoredPosition_{0.f};
    Parts parts_;
    uint64_t partsVersion_ = 0;  // the object's components version when parts_ was found
    std::vector<RectTransform*> childRects_;
    uint64_t childRectsVersion_ = 0;       // the children version when childRects_ was found
    std::vector<uint64_t> childVersions_;  // each child's components version then
};

}  // namespace engine
