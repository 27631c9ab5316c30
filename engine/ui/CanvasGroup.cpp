/*
 * Folds the enabled canvas groups on an object and its ancestors into one state: StateAt walks up
 * to gather the chain, then feeds the groups to Combine from the top down.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void CanvasGroup::State::Combine(const CanvasGroup& group) {
    const float a = std::isfinite(group.alpha) ? math::Clamp01(group.alpha) : 1.f;
    // Resets before this group's own fields apply: with alpha 0.5 above and 0.8 here, the result
    // is 0.8, not 0.4.
    if (group.ignoreParentGroups) *this = State{};
    alpha *= a;
    interactable = interactable && group.interactable;
    blocksRaycasts = blocksRaycasts && group.blocksRaycasts;
}

CanvasGroup::State CanvasGroup::StateAt(const Transform& object, const Transform* top) {
    // Groups combine from the top down, so collect the chain first.
    std::vector<const Transform*> chain;
    for (const Transform* t = &object; t; t = t->Parent()) {
        chain.push_back(t);
        // When `top` isn't on the path, the walk ends at the root.
        if (t == top) break;
    }
    State state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const CanvasGroup* g : (*it)->gameObject().GetComponents<CanvasGroup>())
            if (g->Enabled()) state.Combine(*g);
    return state;
}

}  // namespace engine
