#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "engine/time/TimerScheduler.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
struct RaycastHit;
}

// One numbered shot of the gun. Flies straight at a fixed speed, shrinks away once it has covered
// its range, and finds what it hits with a ray over the distance it moved this frame, so a fast
// shot cannot pass through a thin target. What a hit does depends on the target it finds.
class Projectile final : public engine::Component {
public:
    using Pool = engine::ObjectPool<engine::Handle<Projectile>>;

    float vanishDuration = 0.15f;
    engine::Ease vanishEase = engine::Ease::InCubic;
    // Element k shows the number k.
    std::vector<engine::Handle<engine::GameObject>> numbers;

    template <class V>
    void Reflect(V& v) {
        v("vanishDuration", vanishDuration);
        v("vanishEase", vanishEase);
        v("numbers", numbers);
    }

    // The layers a shot can hit, built once.
    static uint32_t HitFlags();

    bool IsInitialized() const { return isInitialized_; }
    Pool* AssignedPool() const { return assignedPool_; }
    float Value() const { return _value; }
    // This flight ended on a target rather than by vanishing.
    bool HasHit() const { return hasHit_; }

    // For a shot used without a pool; the pool's creation step does the same.
    void Initialize();
    // Null detaches the shot from a pool that is going away: it is then destroyed when killed.
    void SetPool(Pool* pool) { assignedPool_ = pool; }
    void Prepare(float travelSpeed, const engine::Vec3& travelDirection, float travelRange);
    void SetProjectileValue(float value);
    // Shows the number nearest the value among those the shot can show.
    void PrepareText(float value);
    // Ends the flight at once: back to the pool, or destroyed when there is none.
    void Kill();

    void CreateVanishTweener();
    void Travel();
    void CheckHit(const engine::Vec3& lastFramePosition, const engine::Vec3& thisFramePosition);

protected:
    void Update() override;

private:
    // True when the hit stops the shot.
    bool DispatchHit(const engine::RaycastHit& hit);

    Pool* assignedPool_ = nullptr;
    bool isInitialized_ = false;
    bool hasHit_ = false;
    float _value = 0.f;
    float _travelSpeed = 0.f;
    engine::Vec3 _travelDirection{0.f, 0.f, 1.f};
    engine::TimerScheduler::TimerHandle _aliveTimer;
    engine::Tween _vanishTweener;
    engine::Vec3 _beforeTranslatePosition{0.f};
};
