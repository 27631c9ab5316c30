/*
 * Collects the math gates among its direct children, lays out their lanes and places them on the
 * road, and later passes limit changes on to the lanes. When the manager is initialized the gates
 * are started once they are in place; a level refresh collects and places them again without
 * starting them.
 */
#include "game/track/MathGateManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/track/MathGate.h"
#include "game/track/MathGateSub.h"

void MathGateManager::OnInitialize() {
    GetMathGatesFromTransform();
    // Levels list only the lanes' data: the lanes are built and the gates placed as the level loads.
    PositionMathGates();
    for (const auto& handle : mathGates_)
        if (MathGate* gate = handle.Get()) gate->Initialize();
}

void MathGateManager::OnLevelRefresh(::RunnerLevel&) {
    GetMathGatesFromTransform();
    PositionMathGates();
}

// Rebuilds the list from nothing, so gates that are no longer children drop out; a child without a
// gate is skipped.
void MathGateManager::GetMathGatesFromTransform() {
    mathGates_.clear();
    for (engine::Transform* child : transform().Children()) {
        MathGate* gate = child->gameObject().GetComponent<MathGate>();
        if (gate && std::none_of(mathGates_.begin(), mathGates_.end(),
                                 [gate](const auto& known) { return known.Get() == gate; }))
            mathGates_.emplace_back(gate);
    }
}

void MathGateManager::PositionMathGates() {
    for (const auto& handle : mathGates_) {
        MathGate* gate = handle.Get();
        if (!gate) continue;
        // The lanes give the gate its width, which its placement on the road needs.
        gate->LayoutLanes();
        if (auto* placement = gate->GetComponent<RunnerLevelObjectTransform>()) placement->UpdateTransform();
    }
}

void MathGateManager::UpdateMathGateLimits() {
    for (const auto& handle : mathGates_) {
        MathGate* gate = handle.Get();
        if (!gate) continue;
        // Inactive lanes are passed over and keep the limit they last read.
        for (const auto& lane : gate->MathGateSubs())
            if (MathGateSub* sub = lane.Get(); sub && sub->gameObject().ActiveInHierarchy())
                sub->UpdateLimit();
    }
}
