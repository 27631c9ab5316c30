#pragma once
// The picture a sprite or particle renderer draws: an icon named by a template field, or a texture
// region given in code (which then wins). An empty name draws `whenEmpty` (or plain colour when
// there is none); an unknown name is reported once and draws the same.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/IconAtlas.h"

namespace engine {

class GameObject;

class IconSlot {
public:
    // `whenEmpty` names an icon of the shared atlas; "" draws plain colour.
    explicit IconSlot(std::string_view whenEmpty) : whenEmpty_(whenEmpty) {}

    // `owner` is named in the error message.
    const IconRegion& Resolve(const std::string& name, const GameObject& owner);
    void SetTexture(std::shared_ptr<Texture> texture, const Vec2& uvMin, const Vec2& uvMax);
    // Back to the named icon.
    void ClearTexture();

private:
    std::string whenEmpty_;
    IconRegion region_;
    std::string resolvedName_;
    bool built_ = false;
    bool explicit_ = false;
};

}  // namespace engine
