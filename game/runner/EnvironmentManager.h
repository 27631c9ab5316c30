#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Transform.h"
#include "game/runner/Placement.h"

class RoadManager;

// Decorates the sides of a level's road with scenery picked at random from its templates, spaced
// evenly along the whole chain with some jitter. Outlives levels; the scenery objects are its children.
class EnvironmentManager final : public engine::Component {
public:
    std::vector<engine::TemplateRef> environmentAssetTemplates;
    ::Placement placement = ::Placement::Both;
    float forwardInterval = 10.f;
    float sideDistance = 3.f;
    float heightMin = 0.f;
    float heightMax = 0.f;
    float forwardIntervalRandomness = 0.f;  // share of half an interval used as forward jitter
    float sideDistanceRandomness = 0.f;     // share of half the side distance used as sideways jitter

    template <class V>
    void Reflect(V& v) {
        v("environmentAssetTemplates", environmentAssetTemplates);
        v("placement", placement);
        v("forwardInterval", forwardInterval);
        v("sideDistance", sideDistance);
        v("heightMin", heightMin);
        v("heightMax", heightMax);
        v("forwardIntervalRandomness", forwardIntervalRandomness, engine::FieldMarks::Ranged(0.f, 1.f));
        v("sideDistanceRandomness", sideDistanceRandomness, engine::FieldMarks::Ranged(0.f, 1.f));
    }

    bool IsInitialized() const { return isInitialized_; }
    const std::vector<engine::Handle<engine::Transform>>& EnvironmentAssets() const {
        return _environmentAssets;
    }

    void Initialize();
    void GenerateEnvironmentAssets(RoadManager& roadManager);
    // Moves `count` created objects, from list index `startingListIndex` on, to one side of the road.
    void PlaceEnvironmentAssets(RoadManager& roadManager, ::Placement placementRef, int count,
                                int startingListIndex);
    // The objects leave the road: hidden and kept for the next generation, which builds the next
    // level's scenery from them instead of from templates; what it does not reuse goes at the end of
    // that frame.
    void DestroyEnvironmentAssets();

private:
    void CreateEnvironmentAssets(RoadManager& roadManager);
    engine::GameObject* TakeOrInstantiate(const engine::TemplateRef& pick);
    void DestroySpareAssets();

    std::vector<engine::Handle<engine::Transform>> _environmentAssets;
    std::vector<std::string> assetTemplates_;  // the template of each object in _environmentAssets
    // Hidden objects of the scenery before, by template.
    std::map<std::string, std::vector<engine::Handle<engine::Transform>>, std::less<>> spareAssets_;
    bool isInitialized_ = false;
};
