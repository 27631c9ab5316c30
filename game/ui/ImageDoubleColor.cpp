/*
 * Lets the base image append its quads, then sets the secondary colour on those alone, as the list
 * may already hold others.
 */
#include "game/ui/ImageDoubleColor.h"

void ImageDoubleColor::Populate(const engine::Rect& rect, std::vector<engine::UIQuad>& out) {
    const size_t first = out.size();
    engine::Image::Populate(rect, out);
    for (size_t i = first; i < out.size(); ++i) out[i].secondaryColor = secondaryColor;
}
