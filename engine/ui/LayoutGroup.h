#pragma once
// Arranges the active children of its element in a row (horizontal) or a column (vertical), in child
// order: padding, spacing, alignment of the block, optional control of the children's sizes and
// sharing of spare room. Children with LayoutElement.ignoreLayout are left where they are. The
// canvas runs the arrangement in its layout pass, before the children are laid out.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct LayoutPadding {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;

    template <class V>
    void Reflect(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

class LayoutGroup : public Component {
public:
    LayoutPadding padding;
    float spacing = 0.f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Sizes set by the group (preferred size, plus a share of spare room when expanding); otherwise
    // the children keep their own sizes.
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Spare room along the row goes to the children's slots; across it, controlled children fill.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    template <class V>
    void Reflect(V& v) {
        v("padding", padding);
        v("spacing", spacing);
        v("childAlignment", childAlignment);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
        v("childForceExpandWidth", childForceExpandWidth);
        v("childForceExpandHeight", childForceExpandHeight);
        v("reverseArrangement", reverseArrangement);
    }

    // 0 for a row, 1 for a column.
    virtual int Axis() const = 0;

    // Positions and sizes the children inside `rect` (this element's local rectangle).
    void Arrange(const Rect& rect);
    // Padding plus the children's preferred sizes and spacing along the axis; the largest across it.
    Vec2 PreferredSize();

    // Active children that take part, in arrangement order; valid until the next call.
    const std::vector<RectTransform*>& LayoutChildren();

private:
    // What one child asks for along the axis, and the size it had before.
    struct Slot {
        Vec2 current{0.f};
        float minSize = 0.f, preferred = 0.f, flexible = 0.f, size = 0.f;
    };
    // Kept between passes, so that arranging allocates nothing.
    std::vector<RectTransform*> children_;
    std::vector<Slot> slots_;
};

}  // namespace engine
