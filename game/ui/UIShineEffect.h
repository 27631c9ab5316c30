#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyId.h"
#include "engine/ui/Image.h"

// A band of light that sweeps across a highlighted image, once every 2.5 seconds while it shines.
class UIShineEffect final : public engine::Component {
public:
    static constexpr float ShineSpeed = 0.4f;  // sweeps per second

    engine::Handle<engine::Image> referenceImage;
    // The sweep's look; the image gets a copy of its own, so each image sweeps on its own.
    std::shared_ptr<engine::Material> referenceShineMaterial;

    template <class V>
    void Reflect(V& v) {
        v("referenceImage", referenceImage);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsShining() const { return _shine; }
    // Where the band is, from 0 (its start) to 1 (across).
    float ShinePosition() const { return _shinePositon; }

    void Initialize();
    void StartShine() { _shine = true; }
    void StopShine() { _shine = false; }

protected:
    void Update() override;

private:
    engine::PropertyId _shineLocationParameterID;
    std::shared_ptr<engine::Material> _spriteMaterial;
    float _shinePositon = 0.f;
    float _shineSpeed = ShineSpeed;
    float _timer = 0.f;
    bool _shine = false;
    bool isInitialized_ = false;
};
