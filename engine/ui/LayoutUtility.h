#pragma once
// Sizes layout groups work with: minimum, preferred and flexible, from a LayoutElement where it sets
// them, else from the element's content (a nested group, a graphic), else nothing.
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class LayoutUtility {
public:
    static float MinSize(RectTransform& element, int axis);
    static float PreferredSize(RectTransform& element, int axis);
    static float FlexibleSize(RectTransform& element, int axis);
};

}  // namespace engine
