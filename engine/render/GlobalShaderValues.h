#pragma once
// Values every shader sees (e.g. "_BackgroundDesaturation", 0 = full colour, 1 = grey).
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/PropertyId.h"

namespace engine {

class GlobalShaderValues {
public:
    static void SetFloat(PropertyId id, float value);
    static float GetFloat(PropertyId id, float fallback = 0.f);
    static void SetColor(PropertyId id, const Color& value);
    static Color GetColor(PropertyId id, const Color& fallback = Color::Black());
    static const std::vector<std::pair<PropertyId, float>>& Floats();
    static const std::vector<std::pair<PropertyId, Color>>& Colors();
    // Changes whenever a value is set, so renderers re-upload only then.
    static uint64_t Version();
    static void Clear();
};

}  // namespace engine
