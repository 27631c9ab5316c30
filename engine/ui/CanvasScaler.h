#pragma once
// How many screen pixels one canvas unit covers: screens are matched to a reference resolution by
// width (match 0), by height (match 1) or in between (on a log scale, so a screen twice as wide and
// half as tall as the reference gets 1 at match 0.5).
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

struct CanvasScaler {
    Vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.f;

    template <class V>
    void Reflect(V& v) {
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight, FieldMarks::Ranged(0.f, 1.f));
    }

    // A non-positive or non-finite screen or reference size gives 1.
    float ScaleFactor(const Vec2& screenSize) const;
};

}  // namespace engine
