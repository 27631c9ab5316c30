#pragma once
// A sprite (or a plain colour when it has none) filling its rectangle: stretched, sliced along the
// sprite's border, or filled part-way for progress bars.
#include <cstdint>

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type : uint8_t { Simple, Sliced, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical };
    // For Horizontal: 0 left, 1 right; for Vertical: 0 bottom, 1 top. The fill grows from that edge.
    enum class FillOrigin : uint8_t { Start, End };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    float fillAmount = 1.f;
    bool preserveAspect = false;
    // For two-colour shaders; carried with the image, not drawn by the screen overlay.
    Color secondaryColor = Color::White();

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("sprite", sprite);
        v("imageType", type);  // "type" names the component class in templates
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("fillAmount", fillAmount, FieldMarks::Ranged(0.f, 1.f));
        v("preserveAspect", preserveAspect);
        v("secondaryColor", secondaryColor);
    }

    void SetColors(const Color& primary, const Color& secondary) {
        color = primary;
        secondaryColor = secondary;
    }
    // Fill amount clamped to [0, 1]; a NaN reads as 0.
    float ClampedFill() const;

    void Populate(const Rect& rect, std::vector<UIQuad>& out) override;
    Vec2 PreferredSize() override { return sprite.PixelSize(); }

private:
    void PopulateSliced(const Rect& rect, std::vector<UIQuad>& out) const;
};

}  // namespace engine
