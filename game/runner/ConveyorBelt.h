#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

class MiniGameItemBase;
namespace engine {
class Material;
}

// The belt beside the road that carries collected items forward into the mini-game's station. The
// belt object stands at the station and reaches back over the mini-game's affected range.
class ConveyorBelt final : public engine::Component {
public:
    // Drawn along local -z from the belt object, one unit long before SetLength scales it.
    engine::Handle<engine::MeshRenderer> beltMesh;
    // World length covered by one repeat of the stripes.
    float uvScale = 8.f;

    template <class V>
    void Reflect(V& v) {
        v("beltMesh", beltMesh);
        v("uvScale", uvScale);
    }

    bool IsInitialized() const { return isInitialized_; }
    float SlideSpeed() const { return slideSpeed_; }
    float Length() const { return length_; }
    engine::Vec2 StripeOffset() const;

    void Initialize();
    void SetLength(float beltLength);
    void CollectItem(MiniGameItemBase& item);
    // Seconds an item at `itemPosition` rides to the station: its distance along the belt over the speed.
    float RideDuration(const engine::Vec3& itemPosition) const;

    engine::Event<MiniGameItemBase&> OnMiniGameItemTransportationCompleted;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Material* _slidingMaterial = nullptr;
    float slideSpeed_ = 0.f;
    float length_ = 0.f;
    bool isInitialized_ = false;
};
