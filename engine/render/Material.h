#pragma once
// How a surface is drawn: a shader kind and named colour, float and texture properties.
//
// Shader kinds and the properties they read (every kind also reads "_Color", tint, and the global
// "_BackgroundDesaturation"):
//   Lit       "_MainTex" (+ scale/offset); hemisphere ambient + one directional light + fog
//   Unlit     "_MainTex"; flat colour with fog (glows, shadows, sky pieces)
//   Stripes   lit two-colour stripes along v: "_Color" and "_StripeColor", "_StripeRatio" (share of
//             the first colour, 0.5), scale/offset of "_DoubleColorMap" (scroll the offset to move
//             them: speed bands, conveyor belts)
//   Dissolve  lit; "_DissolveValue" 0 (whole) .. 1 (gone) eats the surface away with a noise edge of
//             "_DissolveEdgeColor"
// Renderers share materials; MeshRenderer::GetMaterial() makes a per-instance copy.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShaderKind : uint8_t { Lit, Unlit, Stripes, Dissolve };
enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

class Material {
public:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;  // may be empty: scale and offset still apply
        Vec2 scale{1.f};
        Vec2 offset{0.f};
    };

    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit,
                                            const Color& color = Color::White(), std::string name = {});
    // A shared default material per shader kind (white), used by renderers that were given none.
    static const std::shared_ptr<Material>& Default(ShaderKind shader = ShaderKind::Lit);
    // "lit", "unlit", "stripes", "dissolve"; false for anything else.
    static bool ParseShaderKind(std::string_view name, ShaderKind& out);

    explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = {});
    // A copy with the same properties; textures are shared.
    std::shared_ptr<Material> Clone() const;

    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    bool receiveFog = true;
    // Drawn later the higher it is, among materials of the same blend mode.
    int renderOrder = 0;
    std::string name;

    void SetColor(PropertyId id, const Color& c);
    // The property's colour, or `fallback` when unset.
    Color GetColor(PropertyId id, const Color& fallback = Color::White()) const;
    void SetFloat(PropertyId id, float v);
    float GetFloat(PropertyId id, float fallback = 0.f) const;
    bool HasProperty(PropertyId id) const;

    void SetTexture(PropertyId id, std::shared_ptr<Texture> texture);
    const Texture* GetTexture(PropertyId id) const;
    void SetTextureScale(PropertyId id, const Vec2& scale);
    void SetTextureOffset(PropertyId id, const Vec2& offset);
    Vec2 GetTextureScale(PropertyId id) const;
    Vec2 GetTextureOffset(PropertyId id) const;

    // "_Color" and "_MainTex", the ones nearly every caller wants.
    Color color() const { return GetColor(ColorId()); }
    void SetColor(const Color& c) { SetColor(ColorId(), c); }
    static PropertyId ColorId();
    static PropertyId MainTexId();

    const std::vector<std::pair<PropertyId, Color>>& Colors() const { return colors_; }
    const std::vector<std::pair<PropertyId, float>>& Floats() const { return floats_; }
    const std::vector<std::pair<PropertyId, TextureSlot>>& Textures() const { return textures_; }

private:
    TextureSlot& Slot(PropertyId id);
    const TextureSlot* FindSlot(PropertyId id) const;

    // Few properties per material: flat lists beat maps here.
    std::vector<std::pair<PropertyId, Color>> colors_;
    std::vector<std::pair<PropertyId, float>> floats_;
    std::vector<std::pair<PropertyId, TextureSlot>> textures_;
};

}  // namespace engine
