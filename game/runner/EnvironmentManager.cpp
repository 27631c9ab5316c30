/*
 * Fills the roadside with randomly picked scenery and recycles the objects between levels.
 * Generation reads the road's total length and points, so the road must be laid out first; it
 * creates the objects, spreads them along one or both sides, then destroys the leftover spares.
 * Clearing a level hides its objects and files them by template name, and the next generation
 * draws on that store before building anything new. The list of objects and the list of their
 * template names run in parallel and must change together.
 */
#include "game/runner/EnvironmentManager.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "game/runner/RoadManager.h"

void EnvironmentManager::Initialize() {
    if (heightMin > heightMax) {
        engine::LogWarning("\"", gameObject().Path(),
                           "\": heightMin is above heightMax; the two are swapped");
        std::swap(heightMin, heightMax);
    }
    _environmentAssets.clear();
    assetTemplates_.clear();
    isInitialized_ = true;
}

void EnvironmentManager::GenerateEnvironmentAssets(RoadManager& roadManager) {
    CreateEnvironmentAssets(roadManager);
    // Runs even when creation returned early, so unused spares do not outlive this call.
    DestroySpareAssets();
}

void EnvironmentManager::CreateEnvironmentAssets(RoadManager& roadManager) {
    // A near-zero interval would make the division below infinite or too large to cast to int.
    if (std::fabs(forwardInterval) < 1e-6f) {
        engine::LogWarning("Forward Interval is zero which leads NaN issue");
        return;
    }
    if (environmentAssetTemplates.empty()) {
        engine::LogError("\"", gameObject().Path(), "\": no scenery templates to place");
        return;
    }
    // Length 95 with interval 10 gives 9 objects a side, 18 for both; a road shorter than one
    // interval, or a negative interval, gets none.
    const int perSide = static_cast<int>(std::floor(roadManager.TotalRoadLength() / forwardInterval));
    if (perSide <= 0) return;
    const int count = placement == ::Placement::Both ? 2 * perSide : perSide;

    engine::Random& random = engine::Random::Global();
    for (int i = 0; i < count; ++i) {
        const auto& pick = environmentAssetTemplates[static_cast<size_t>(
            random.Range(0, static_cast<int>(environmentAssetTemplates.size())))];
        // A template that cannot be built is reported by the library; the rest still stand.
        if (engine::GameObject* asset = TakeOrInstantiate(pick)) {
            // Both lists grow in the same step, so a template that fails to build leaves no gap
            // and the indices still match.
            _environmentAssets.emplace_back(&asset->transform());
            assetTemplates_.push_back(pick.name);
        }
    }

    // Counts what was really built, so failures shrink the sides evenly: with 17 objects, indices
    // 0 to 7 go left and 8 to 16 go right.
    const int created = static_cast<int>(_environmentAssets.size());
    if (placement == ::Placement::Both) {
        PlaceEnvironmentAssets(roadManager, ::Placement::Left, created / 2, 0);
        PlaceEnvironmentAssets(roadManager, ::Placement::Right, created - created / 2, created / 2);
    } else {
        PlaceEnvironmentAssets(roadManager, placement, created, 0);
    }
}

void EnvironmentManager::PlaceEnvironmentAssets(RoadManager& roadManager, ::Placement placementRef, int count,
                                                int startingListIndex) {
    if (placementRef != ::Placement::Left && placementRef != ::Placement::Right) {
        engine::LogError("\"", gameObject().Path(), "\": scenery can go left or right only, not placement ",
                         static_cast<int>(placementRef));
        return;
    }
    engine::Random& random = engine::Random::Global();
    const float length = roadManager.TotalRoadLength();
    for (int i = 0; i < count; ++i) {
        const size_t index = static_cast<size_t>(startingListIndex + i);
        if (index >= _environmentAssets.size()) break;
        // The step is length over count, not the interval itself: 95 over 9 objects puts them
        // about 10.6 apart from distance 0, before jitter.
        const float distance = length * static_cast<float>(i) / static_cast<float>(count) +
                               forwardIntervalRandomness * random.Sign() * forwardInterval / 2.f;
        const RoadPoint point = roadManager.GetRoadPoint(distance, 0.f);
        const engine::Vec3 side = placementRef == ::Placement::Right ? point.Right : -point.Right;
        // With a road width of 8 and a side distance of 3 the base spot is 7 from the centre line;
        // sideways jitter is scaled by half the side distance, here 1.5.
        const engine::Vec3 position =
            point.Position + side * (point.RoadWidth / 2.f + sideDistance) +
            point.Right * (sideDistanceRandomness * random.Sign() * sideDistance / 2.f) +
            engine::Vec3(0.f, random.Range(heightMin, heightMax), 0.f);
        if (engine::Transform* asset = _environmentAssets[index].Get()) asset->SetPosition(position);
    }
}

engine::GameObject* EnvironmentManager::TakeOrInstantiate(const engine::TemplateRef& pick) {
    // Scenery is plain meshes placed afresh each level, so a kept object is as good as a new one.
    if (const auto spares = spareAssets_.find(pick.name); spares != spareAssets_.end()) {
        while (!spares->second.empty()) {
            engine::Transform* kept = spares->second.back().Get();
            spares->second.pop_back();
            // A kept object may have been destroyed since it was hidden; its handle is then empty
            // and the next one is tried.
            if (!kept) continue;
            kept->gameObject().SetActive(true);
            return &kept->gameObject();
        }
    }
    return engine::TemplateLibrary::Default().Instantiate(pick, scene(), &transform());
}

void EnvironmentManager::DestroyEnvironmentAssets() {
    for (size_t i = 0; i < _environmentAssets.size(); ++i) {
        engine::Transform* asset = _environmentAssets[i].Get();
        if (!asset) continue;
        asset->gameObject().SetActive(false);
        spareAssets_[assetTemplates_[i]].emplace_back(asset);
    }
    _environmentAssets.clear();
    assetTemplates_.clear();
}

void EnvironmentManager::DestroySpareAssets() {
    for (const auto& [name, spares] : spareAssets_)
        for (const auto& asset : spares)
            if (engine::Transform* t = asset.Get()) scene().Destroy(&t->gameObject());
    spareAssets_.clear();
}
