#pragma once
#include <vector>

#include "engine/ui/Shadow.h"

// A drop shadow for two-colour graphics: the shadow is one flat colour, in both of the graphic's
// colour channels, so it does not pick up the graphic's blend.
class ShadowDoubleColor : public engine::Shadow {
public:
    // The shadow colour as the screen's 8 bits a channel hold it.
    engine::Color QuantizedColor() const;

    void ModifyQuads(std::vector<engine::UIQuad>& quads, size_t first) const override;
};
