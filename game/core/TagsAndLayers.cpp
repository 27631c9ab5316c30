/*
 * Resolves the layer names in one go and keeps the indices in a function-local static, which C++
 * initializes only once, even when several threads make the first call.
 */
#include "game/core/TagsAndLayers.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace {

int Resolve(std::string_view name) {
    const int index = engine::Layers::NameToLayer(name);
    if (index < 0) engine::LogError("TagsAndLayers: the layer table has no layer \"", name, "\"");
    return index;
}

}  // namespace

const TagsAndLayers::LayerIndices& TagsAndLayers::Indices() {
    // The values fill LayerIndices by position, so their order must match its member order.
    static const LayerIndices indices{
        Resolve(DefaultLayerName),
        Resolve(UILayerName),
        Resolve(MathGateLayerName),
        Resolve(ObstacleLayerName),
        Resolve(MainPlayerLayerName),
        Resolve(EnemyLayerName),
        Resolve(ProjectileBlockerLayerName),
        Resolve(PreEndingBreakableLayerName),
        Resolve(MiniGameItemLayerName),
        Resolve(BoostAreaItemLayerName),
        Resolve(MinigameMultiplierLayerName),
    };
    return indices;
}
