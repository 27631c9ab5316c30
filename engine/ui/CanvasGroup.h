#pragma once
// Opacity and interaction for a whole subtree: alpha multiplies down the tree, interactable and
// blocks-raycasts combine with AND, unless a group ignores the groups above it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class Transform;

class CanvasGroup final : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    template <class V>
    void Reflect(V& v) {
        v("alpha", alpha, FieldMarks::Ranged(0.f, 1.f));
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }

    // What the enabled groups on an object and above it allow, combined.
    struct State {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
        // Adds one group below the ones already combined.
        void Combine(const CanvasGroup& group);
        friend bool operator==(const State&, const State&) = default;
    };
    // The combined state at an object, from its own groups up to (and including) `top`, or to the root.
    static State StateAt(const Transform& object, const Transform* top = nullptr);
};

}  // namespace engine
