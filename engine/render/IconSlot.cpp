#include "engine/render/IconSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

const IconRegion& IconSlot::Resolve(const std::string& name, const GameObject& owner) {
    if (explicit_ || (built_ && name == resolvedName_)) return region_;
    std::optional<IconId> id = whenEmpty_;
    IconId named{};
    if (Icons::FromName(name, named)) {
        id = named;
    } else if (!name.empty()) {
        LogError(owner.Path(), ": unknown icon '", name, "'; drawing ",
                 id ? Icons::Name(*id) : "plain colour", " instead");
    }
    region_ = id ? Icons::Get(*id) : IconRegion{};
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
