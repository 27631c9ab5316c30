#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// Sets an image's opacity; an image that is not wired up is left alone, so a widget with a
// missing part still runs.
inline void SetAlpha(const engine::Handle<engine::Image>& image, float alpha) {
    if (image) image->color.a = alpha;
}
