/*
 * Turns an icon name into an atlas region and keeps the result, so the lookup runs again only when
 * the name changes or after ClearTexture. A texture set in code bypasses the name until
 * ClearTexture is called.
 */
#include "engine/render/IconSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/BasicIcons.h"

namespace engine {

const IconRegion& IconSlot::Resolve(const std::string& name, const GameObject& owner) {
    if (explicit_ || (built_ && name == resolvedName_)) return region_;
    IconAtlas& atlas = BasicIcons::Atlas();
    std::optional<int> number = atlas.Find(name);
    if (!number) {
        if (!name.empty())
            LogError(owner.Path(), ": unknown icon '", name, "'; drawing ",
                     whenEmpty_.empty() ? "plain colour" : whenEmpty_, " instead");
        number = atlas.Find(whenEmpty_);
    }
    region_ = number ? atlas.Region(*number) : IconRegion{};
    // The name is remembered even when the lookup failed, which stops the error from being logged
    // on each call.
    resolvedName_ = name;
    built_ = true;
    return region_;
}

void IconSlot::SetTexture(std::shared_ptr<Texture> texture, const Vec2& uvMin, const Vec2& uvMax) {
    region_ = {std::move(texture), uvMin, uvMax};
    explicit_ = true;
}

void IconSlot::ClearTexture() {
    explicit_ = false;
    built_ = false;
}

}  // namespace engine
