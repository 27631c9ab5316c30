#pragma once
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "game/ending/PreEndingRoadBreakable.h"
#include "game/runner/GenericSplineRoad.h"

// The breakable-block road before the ending: it lengthens itself to hold its rows of blocks, and
// the rows grow tougher and richer the deeper they lie. Rows run straight ahead of its entry.
class PreEndingSplineRoad : public GenericSplineRoad {
public:
    bool IsPreEndingRoad() const override { return true; }

    engine::TemplateRef breakableTemplate{"ending/Breakable"};
    int rowBreakableCount = 3;

    template <class V>
    void Reflect(V& v) {
        GenericSplineRoad::Reflect(v);
        v("breakableTemplate", breakableTemplate);
        v("rowBreakableCount", rowBreakableCount);
    }

    // DepthCount x rowBreakableCount slots, row by row; a slot empties when its block is destroyed.
    const std::vector<engine::Handle<PreEndingRoadBreakable>>& PreEndingRoadBreakables() const {
        return _preEndingRoadBreakables;
    }
    int DepthCount() const { return _depthCount; }
    float RowZDistanceBetweenBreakables() const { return _rowZDistanceBetweenBreakables; }
    float RoadStartGap() const { return _roadStartGap; }

    void OnInitialize() override;

    // Rows for the count of levels finished at their end, capped.
    static int GetDepthCount(int fullyFinishedLevelCount);
    int GetDepthCount() const;
    // (health, money) of the blocks of a row.
    static std::pair<int, int> GetBreakableHealthAndRawMoneyRewardForDepth(int depth);
    // The rows whose half-way mark lies behind a chain distance: the rows broken through by a player
    // stopped there. False (and 0) when the road is not chained.
    bool TryGetDepthIndexForRoadDistance(float roadDistance, int& depthIndex) const;
    // The left road edge at a row, in the world.
    engine::Vec3 GetPositionForDepth(int depth) const;
    void StretchenRoad(float desiredLength);

private:
    void CreateBreakables(int depth, const engine::Vec3& startPosition, const engine::Vec3& right,
                          float width, int health, int moneyReward);
    // Forward distance from the entry to the centre line of a row.
    float RowDistance(float depth) const;

    std::vector<engine::Handle<PreEndingRoadBreakable>> _preEndingRoadBreakables;
    int _depthCount = 0;
    float _rowZDistanceBetweenBreakables = 0.f;
    float _roadStartGap = 0.f;
    float _breakableTemplateZExtent = 0.f;
};
