#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

// One layer of a lane's shield. A standing layer keeps its fragments ready in the sibling object
// named after it plus "_root" (made from the layer's own slab when that holder is empty); when the
// layer shatters the fragments fly apart and are removed a few seconds later.
class MathGateLayerObject final : public engine::Component {
public:
    static constexpr float FragmentLifetime = 5.f;
    static constexpr const char* FragmentHolderSuffix = "_root";
    static constexpr float FragmentSleepLinearSpeed = 1.5f;
    static constexpr float FragmentSleepAngularSpeed = 2.f;
    static constexpr float FragmentSleepDelay = 0.5f;

    // How finely an empty holder's slab is cut: two fragments per cell.
    int fragmentColumns = 3;
    int fragmentRows = 3;

    template <class V>
    void Reflect(V& v) {
        v("fragmentColumns", fragmentColumns);
        v("fragmentRows", fragmentRows);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsVisible() const { return isVisible_; }
    bool IsDemolished() const { return _isDemolished; }
    const std::vector<engine::Handle<engine::Rigidbody>>& Fragments() const { return rbs; }

    // With fragments: each fragment gets a light kinematic body and a convex collider. Without: the
    // holder is switched off.
    void Initialize(bool fragmentMesh);
    void SetVisibilityState(bool isVisible);
    void SetDemolishedMaterialRef(const engine::Color& material) { _demolishedMaterial = material; }
    // Hides the intact layer and throws its fragments apart.
    void DemolishFeedback();
    void TrySetDemolishedMaterial(engine::GameObject& go) const;

protected:
    void LateUpdate() override;

private:
    void CreateFragmentsFromSlab(engine::Transform& holder);
    void AddFragmentBody(engine::GameObject& fragment);

    std::vector<engine::Handle<engine::Rigidbody>> rbs;
    engine::Handle<engine::Transform> _fragmentParent;
    engine::Handle<engine::MeshRenderer> _meshRenderer;
    engine::Color _demolishedMaterial = engine::Color::White();
    double _deadTime = 0.0;
    bool isInitialized_ = false;
    bool isVisible_ = false;
    bool _isDeadTimeFinished = false;
    bool _isDemolished = false;
    bool _meshFragmented = false;
};
