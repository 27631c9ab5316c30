#pragma once
#include <vector>

#include "engine/ui/Image.h"

// An image drawn in two colours: its colour at the top blending into its secondary colour at the
// bottom.
class ImageDoubleColor : public engine::Image {
public:
    void Populate(const engine::Rect& rect, std::vector<engine::UIQuad>& out) override;
};
