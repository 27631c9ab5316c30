/*
 * Sizes a road to hold a grid of breakable blocks and fills it row by row. Initialization takes
 * the row count, spacing and first gap from the configuration, measures a block on a throwaway
 * instance, stretches the spline, and only then places the blocks, because each row position
 * depends on those stored distances. The same distance formula later turns a chain distance back
 * into a row index, so placement and progress agree.
 */
#include "game/ending/PreEndingSplineRoad.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/core/GameConfigs.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/support/GenericUtilities.h"

int PreEndingSplineRoad::GetDepthCount(int fullyFinishedLevelCount) {
    const GameConfigs* configs = GameConfigs::Instance;
    if (!configs) return 0;
    return std::min(GenericUtilities::GetContinousData(configs->PreEndingRoadDepth, fullyFinishedLevelCount),
                    configs->PreEndingRoadDepthMax);
}

int PreEndingSplineRoad::GetDepthCount() const {
    return GetDepthCount(engine::Prefs::GetInt(PlayerPrefKeys::FullyCompletedLevelCount, 0));
}

std::pair<int, int> PreEndingSplineRoad::GetBreakableHealthAndRawMoneyRewardForDepth(int depth) {
    const GameConfigs* configs = GameConfigs::Instance;
    if (!configs) return {0, 0};
    return {GenericUtilities::GetContinousData(configs->PreEndingRoadBreakableHealth, depth),
            GenericUtilities::GetContinousData(configs->PreEndingRoadBreakableMoneyReward, depth)};
}

float PreEndingSplineRoad::RowDistance(float depth) const {
    // The half block length puts the centre of row 0, not its front face, behind the start gap.
    // With a gap of 10, a half length of 1 and a spacing of 4, row 0 lies at 11 and row 2 at 19; a
    // fractional depth gives a point between two rows.
    return _roadStartGap + _breakableTemplateZExtent + _rowZDistanceBetweenBreakables * depth;
}

void PreEndingSplineRoad::OnInitialize() {
    RefreshMesh();
    const GameConfigs* configs = GameConfigs::Instance;
    if (!configs) {
        engine::LogError("Pre-ending road \"", gameObject().Path(),
                         "\": no game configuration; it has no rows");
        return;
    }
    // Clamped because the count is cast to size_t below, where a negative value would become huge.
    _depthCount = std::max(GetDepthCount(), 0);
    _rowZDistanceBetweenBreakables = configs->PreEndingRoadZForwardDistanceJump;
    _roadStartGap = configs->PreEndingRoadInitialSpace;

    // The template's own block tells its length; one is built and dropped to read it.
    engine::TemplateLibrary& templates = engine::TemplateLibrary::Default();
    // Stays 0 when the template yields no block; CreateBreakables then logs the failure.
    float templateLength = 0.f;
    if (engine::GameObject* probe = templates.Instantiate(breakableTemplate, scene())) {
        if (const auto* block = probe->GetComponent<PreEndingRoadBreakable>())
            templateLength = block->objectLength;
        scene().DestroyImmediate(probe);
    }
    _breakableTemplateZExtent = templateLength * 0.5f;

    const int n = std::max(rowBreakableCount, 0);
    // The slots start empty and are sized before any block exists, so the index depth * n + i is
    // valid even for rows that fail to build.
    _preEndingRoadBreakables.assign(static_cast<size_t>(_depthCount) * n, {});
    // One full spacing per row leaves room behind the last one: gap 10, spacing 4 and 5 rows give
    // a length of 30, while the last centre, with a half length of 1, is at 27.
    StretchenRoad(_roadStartGap + _rowZDistanceBetweenBreakables * static_cast<float>(_depthCount));

    const RoadPoint entry = GetEntryPoint();
    for (int depth = 0; depth < _depthCount; ++depth) {
        const auto [health, money] = GetBreakableHealthAndRawMoneyRewardForDepth(depth);
        const engine::Vec3 start =
            entry.GetLeftEdgePosition() + entry.Forward * RowDistance(static_cast<float>(depth));
        CreateBreakables(depth, start, entry.Right, entry.RoadWidth, health, money);
    }
}

void PreEndingSplineRoad::CreateBreakables(int depth, const engine::Vec3& startPosition,
                                           const engine::Vec3& right, float width, int health,
                                           int moneyReward) {
    const int n = rowBreakableCount;
    if (n <= 0) return;
    engine::TemplateLibrary& templates = engine::TemplateLibrary::Default();
    for (int i = 0; i < n; ++i) {
        engine::GameObject* object = templates.Instantiate(breakableTemplate, scene(), &transform());
        auto* block = object ? object->GetComponent<PreEndingRoadBreakable>() : nullptr;
        if (!block) {
            engine::LogError("Pre-ending road \"", gameObject().Path(), "\": the block template \"",
                             breakableTemplate.name,
                             "\" gave no PreEndingRoadBreakable; the rows stay empty");
            if (object) scene().DestroyImmediate(object);
            return;
        }
        const float a = block->objectWidth;
        // Equal gaps between the blocks and at both edges: a width of 10 with three blocks of
        // width 2 gives (10 - 6) / 4 = 1, so the centres lie 2, 5 and 8 from the left edge.
        const float gap = (width - a * n) / static_cast<float>(n + 1);
        const engine::Vec3 centre =
            startPosition + right * (gap * static_cast<float>(i + 1) + a * static_cast<float>(i) + a * 0.5f);
        object->transform().SetPositionAndRotation(centre, engine::math::Identity);
        block->Initialize(health, static_cast<float>(moneyReward));
        _preEndingRoadBreakables[static_cast<size_t>(depth) * n + i] = block;
    }
}

bool PreEndingSplineRoad::TryGetDepthIndexForRoadDistance(float roadDistance, int& depthIndex) const {
    depthIndex = 0;
    const std::optional<float> entryDistance = NetRoadDistanceRequest(GetEntryPoint());
    if (!entryDistance) return false;
    const float local = roadDistance - *entryDistance;
    // A row counts once half the spacing behind it is covered. With gap 10, half length 1 and
    // spacing 4 the marks are 13, 17 and 21, so a local distance of 18 gives 2. Behind the last
    // mark the result equals the row count, one past the last valid row.
    while (depthIndex < _depthCount && RowDistance(static_cast<float>(depthIndex) + 0.5f) <= local)
        ++depthIndex;
    return true;
}

engine::Vec3 PreEndingSplineRoad::GetPositionForDepth(int depth) const {
    const RoadPoint entry = GetEntryPoint();
    return entry.GetLeftEdgePosition() + entry.Forward * RowDistance(static_cast<float>(depth));
}

void PreEndingSplineRoad::StretchenRoad(float desiredLength) {
    const int last = roadSpline.PointCount() - 1;
    if (last < 1) return;
    const float diff = desiredLength - GetLength(0.f);
    engine::SplinePoint point = roadSpline.GetPointWorld(last);
    // Only the last point moves. A surplus is walked back along the curve, so the new end stays on
    // the old path; a shortfall is added in a straight line along the exit's forward direction.
    if (diff <= 0.f) {
        const double t = roadSpline.Travel(1.0, -diff, engine::Spline::Direction::Backward);
        point.position = roadSpline.EvaluatePosition(t);
    } else {
        const RoadPoint exit = GetExitPoint();
        point.position = exit.Position + exit.Forward * diff;
    }
    roadSpline.SetPointWorld(last, point);
    // The length first: the surface and the exit point are built from it.
    OnRoadRebuild();
    RefreshMesh();
    OnRoadRebuilt.Raise();
}
