/*
 * Stores named colours, floats and texture slots in lists searched by PropertyId. The setters
 * ignore an invalid id, and they log and drop numbers that are not finite, so a bad value never
 * replaces a good one. Getters return a fallback for a missing property without adding it, while
 * the texture setters create a slot through Slot when needed. An id occurs at most once per list
 * but may appear in several lists.
 */
#include "engine/render/Material.h"

#include <array>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

PropertyId Material::ColorId() {
    // Created on the first call and reused, so it does not depend on the start-up order of other
    // statics.
    static const PropertyId id("_Color");
    return id;
}

PropertyId Material::MainTexId() {
    static const PropertyId id("_MainTex");
    return id;
}

std::shared_ptr<Material> Material::Create(ShaderKind shader, const Color& color, std::string name) {
    auto m = std::make_shared<Material>(shader, std::move(name));
    m->SetColor(color);
    return m;
}

const std::shared_ptr<Material>& Material::Default(ShaderKind shader) {
    // Indexed by the enum's value, so the entries must keep the order of ShaderKind. The materials
    // are shared and mutable: a change to one shows in everything that uses it.
    static const std::array<std::shared_ptr<Material>, 4> defaults = {
        Create(ShaderKind::Lit, Color::White(), "default lit"),
        Create(ShaderKind::Unlit, Color::White(), "default unlit"),
        Create(ShaderKind::Stripes, Color::White(), "default stripes"),
        Create(ShaderKind::Dissolve, Color::White(), "default dissolve"),
    };
    const auto i = static_cast<size_t>(shader);
    // A value outside the table falls back to the lit material.
    return defaults[i < defaults.size() ? i : 0];
}

bool Material::ParseShaderKind(std::string_view name, ShaderKind& out) {
    static constexpr std::pair<std::string_view, ShaderKind> kinds[] = {
        {"lit", ShaderKind::Lit},
        {"unlit", ShaderKind::Unlit},
        {"stripes", ShaderKind::Stripes},
        {"dissolve", ShaderKind::Dissolve},
    };
    // The match is exact, including case, and `out` is left untouched when nothing matches.
    for (const auto& [n, k] : kinds)
        if (n == name) return out = k, true;
    return false;
}

Material::Material(ShaderKind shader_, std::string name_) : shader(shader_), name(std::move(name_)) {}

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor brings along the public settings and the name as well as the property
    // lists; later changes to the clone's properties leave this material alone.
    return std::make_shared<Material>(*this);
}

void Material::SetColor(PropertyId id, const Color& c) {
    if (!id.Valid()) return;
    // If the property had no value before, it stays unset and GetColor keeps returning the
    // caller's fallback.
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) {
        LogError("Material '", name, "': colour ", id.Name(), " is not finite; kept the old one");
        return;
    }
    for (auto& [key, v] : colors_)
        if (key == id) return void(v = c);
    colors_.emplace_back(id, c);
}

Color Material::GetColor(PropertyId id, const Color& fallback) const {
    for (const auto& [key, v] : colors_)
        if (key == id) return v;
    return fallback;
}

void Material::SetFloat(PropertyId id, float v) {
    if (!id.Valid()) return;
    if (!std::isfinite(v)) {
        LogError("Material '", name, "': float ", id.Name(), " is not finite; kept the old one");
        return;
    }
    for (auto& [key, value] : floats_)
        if (key == id) return void(value = v);
    floats_.emplace_back(id, v);
}

float Material::GetFloat(PropertyId id, float fallback) const {
    for (const auto& [key, v] : floats_)
        if (key == id) return v;
    return fallback;
}

bool Material::HasProperty(PropertyId id) const {
    for (const auto& [key, v] : colors_)
        if (key == id) return true;
    for (const auto& [key, v] : floats_)
        if (key == id) return true;
    // A slot counts even if it holds only a scale or offset and no texture.
    return FindSlot(id) != nullptr;
}

Material::TextureSlot& Material::Slot(PropertyId id) {
    for (auto& [key, slot] : textures_)
        if (key == id) return slot;
    // The returned reference is good only until another slot is added, as the list may then move
    // its elements.
    return textures_.emplace_back(id, TextureSlot{}).second;
}

const Material::TextureSlot* Material::FindSlot(PropertyId id) const {
    for (const auto& [key, slot] : textures_)
        if (key == id) return &slot;
    return nullptr;
}

void Material::SetTexture(PropertyId id, std::shared_ptr<Texture> texture) {
    // An empty pointer removes the texture but keeps the slot with its scale and offset.
    if (id.Valid()) Slot(id).texture = std::move(texture);
}

const Texture* Material::GetTexture(PropertyId id) const {
    const TextureSlot* slot = FindSlot(id);
    // The pointer does not own the texture, and null stands for both a missing slot and an empty
    // one.
    return slot ? slot->texture.get() : nullptr;
}

void Material::SetTextureScale(PropertyId id, const Vec2& scale) {
    if (!id.Valid()) return;
    if (!std::isfinite(scale.x) || !std::isfinite(scale.y)) {
        LogError("Material '", name, "': texture scale of ", id.Name(), " is not finite; kept the old one");
        return;
    }
    Slot(id).scale = scale;
}

void Material::SetTextureOffset(PropertyId id, const Vec2& offset) {
    if (!id.Valid()) return;
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        LogError("Material '", name, "': texture offset of ", id.Name(), " is not finite; kept the old one");
        return;
    }
    Slot(id).offset = offset;
}

Vec2 Material::GetTextureScale(PropertyId id) const {
    const TextureSlot* slot = FindSlot(id);
    // The fallbacks here and in GetTextureOffset equal a new slot's defaults, so setting only a
    // texture does not change them.
    return slot ? slot->scale : Vec2(1.f);
}

Vec2 Material::GetTextureOffset(PropertyId id) const {
    const TextureSlot* slot = FindSlot(id);
    return slot ? slot->offset : Vec2(0.f);
}

}  // namespace engine
