/*
 * Swaps a solid slab for loose pieces when a gate layer is destroyed. Initialize finds the sibling
 * object that holds the fragments, cuts them from the slab if there are none, and gives each a
 * resting body, listed in `rbs`. DemolishFeedback hides the slab, shows the holder and blasts
 * those bodies apart, so it depends on Initialize having run with `fragmentMesh` set. LateUpdate
 * then removes the holder once its time is up.
 */
#include "game/track/MathGateLayerObject.h"

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Meshes.h"
#include "engine/render/ShardMeshes.h"
#include "game/core/GameConfigs.h"

void MathGateLayerObject::Initialize(bool fragmentMesh) {
    _meshRenderer = GetComponent<engine::MeshRenderer>();
    // A see-through layer lets the lane's number show through the shield.
    if (engine::MeshRenderer* slab = _meshRenderer.Get(); slab && slab->color.a < 1.f)
        slab->GetMaterial().blend = engine::BlendMode::Alpha;
    engine::Transform* parent = transform().Parent();
    // Searched under the layer's parent, by the layer's name plus the suffix. With no parent or no
    // match there is no holder, and demolishing merely hides the slab.
    _fragmentParent = parent ? parent->Find(gameObject().Name() + FragmentHolderSuffix)
                             : static_cast<engine::Transform*>(nullptr);
    // Emptied first, so a second Initialize doesn't list the same bodies twice.
    rbs.clear();
    if (engine::Transform* holder = _fragmentParent.Get()) {
        if (fragmentMesh) {
            // Fragments already present are kept; cutting again would double them.
            if (holder->ChildCount() == 0) CreateFragmentsFromSlab(*holder);
            for (engine::Transform* fragment : holder->Children()) AddFragmentBody(fragment->gameObject());
            _meshFragmented = true;
        } else {
            holder->gameObject().SetActive(false);
        }
    }
    isInitialized_ = true;
}

void MathGateLayerObject::CreateFragmentsFromSlab(engine::Transform& holder) {
    const engine::MeshRenderer* slab = _meshRenderer.Get();
    if (!slab) return;
    // Seeded by the layer's place in the level, so a level shatters the same way every run.
    const auto seed = static_cast<uint64_t>(transform().GetSiblingIndex() + 1) * 7919u;
    for (engine::ShardMeshes::Shard& shard :
         engine::ShardMeshes::Slab(slab->size, fragmentColumns, fragmentRows, seed)) {
        engine::GameObject* fragment = scene().CreateGameObject("Fragment", &holder);
        fragment->SetLayer(holder.gameObject().Layer());
        // Shard centres are relative to the slab's middle, so the slab's offset is added. The
        // pieces line up with the slab when the holder shares the layer's pose.
        fragment->transform().SetLocalPosition(shard.centre + slab->offset);
        auto* renderer = fragment->AddComponent<engine::MeshRenderer>();
        renderer->color = slab->color;
        renderer->shader = slab->shader;
        renderer->SetMesh(engine::Meshes::FromData(std::move(shard.mesh), "shard"));
    }
}

void MathGateLayerObject::AddFragmentBody(engine::GameObject& fragment) {
    engine::Rigidbody* body = fragment.GetComponent<engine::Rigidbody>();
    if (!body) body = fragment.AddComponent<engine::Rigidbody>();
    body->SetMass(0.1f);
    // Kinematic bodies ignore gravity and impulses, which keeps the pieces in place until
    // DemolishFeedback releases them.
    body->SetIsKinematic(true);
    // Shattered fragments only settle visibly, so they sleep sooner than gameplay bodies.
    body->SetSleepThresholds(FragmentSleepLinearSpeed, FragmentSleepAngularSpeed);
    body->SetSleepDelay(FragmentSleepDelay);
    const engine::MeshRenderer* renderer = fragment.GetComponent<engine::MeshRenderer>();
    // An existing collider is left alone, and a fragment without a mesh gets none, as there are no
    // bounds to size it from.
    if (renderer && renderer->GetMesh() && !fragment.GetComponent<engine::Collider>()) {
        // A box around the shard: thin flat pieces land and rest the same as their hull would, at
        // half the cost of a hull against the road's triangles.
        const engine::Bounds& bounds = renderer->GetMesh()->LocalBounds();
        auto* shape = fragment.AddComponent<engine::BoxCollider>();
        shape->SetCenter(bounds.center);
        shape->SetSize(bounds.Size());
    }
    rbs.emplace_back(body);
}

void MathGateLayerObject::SetVisibilityState(bool isVisible) {
    gameObject().SetActive(isVisible);
    // The holder is hidden in both cases: while the layer is whole only the slab may show.
    if (engine::Transform* holder = _fragmentParent.Get()) holder->gameObject().SetActive(false);
    isVisible_ = isVisible;
}

void MathGateLayerObject::DemolishFeedback() {
    // Only the renderer goes off; the object itself stays active, since LateUpdate still has to
    // clear the fragments away.
    if (engine::MeshRenderer* intact = _meshRenderer.Get()) intact->SetEnabled(false);
    if (engine::Transform* holder = _fragmentParent.Get()) {
        holder->gameObject().SetActive(true);
        const GameConfigs& configs = GameConfigs::Current();
        for (const auto& handle : rbs) {
            engine::Rigidbody* body = handle.Get();
            if (!body) continue;
            body->SetMass(1.f);
            body->SetDrag(0.5f);
            // Must come before the force, which a kinematic body would not respond to.
            body->SetIsKinematic(false);
            // Each piece has its own blast origin, 0.1 in front of its centre of mass, so the
            // pieces are thrown backwards together instead of outwards from one shared point.
            body->AddExplosionForce(configs.MathGateLayeredExplosionForce,
                                    body->WorldCenterOfMass() + engine::math::Forward * 0.1f,
                                    configs.MathGateLayeredExplosionRadius,
                                    configs.MathGateLayeredExplosionUpwardModifier,
                                    engine::ForceMode::Impulse);
            TrySetDemolishedMaterial(body->gameObject());
        }
    }
    _isDemolished = true;
    _deadTime = engine::Time::GameTime() + FragmentLifetime;
}

void MathGateLayerObject::TrySetDemolishedMaterial(engine::GameObject& go) const {
    // Sets the colour on the renderer itself; no material is exchanged.
    if (auto* renderer = go.GetComponent<engine::MeshRenderer>()) renderer->color = _demolishedMaterial;
}

void MathGateLayerObject::LateUpdate() {
    // The second flag makes the removal happen once, on the first frame at or past the deadline.
    // The deadline is in game time, the same clock that set it.
    if (!_isDemolished || _isDeadTimeFinished || engine::Time::GameTime() < _deadTime) return;
    _isDeadTimeFinished = true;
    if (engine::Transform* holder = _fragmentParent.Get()) scene().Destroy(&holder->gameObject());
}
