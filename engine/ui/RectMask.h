#pragma once
// Clips what the elements below it draw to its own rectangle, so a bar's fill can slide out of
// sight or a list scroll under its frame. Works for rectangles that are not turned against each
// other (the usual UI); the clipped part of a quad keeps its share of the texture.
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/ui/UIQuad.h"

namespace engine {

class RectMask final : public Component {
public:
    RectMask() { ++liveCount_; }
    ~RectMask() override { --liveCount_; }
    RectMask(const RectMask&) = delete;
    RectMask& operator=(const RectMask&) = delete;

    // Masks anywhere in the process; canvases skip the search while there are none.
    static int LiveCount() { return liveCount_; }

    // Cuts `quad` to `clip` (both in the same space); false when nothing of it is left.
    static bool Clip(UIQuad& quad, const Rect& clip);

private:
    static inline int liveCount_ = 0;
};

}  // namespace engine
