#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "game/player/Projectile.h"
#include "game/player/ProjectileThrowerStats.h"

// The gun: fires one numbered projectile straight ahead whenever its Rate allows, from a pool.
class ProjectileThrower final : public engine::Component {
public:
    engine::TemplateRef projectileTemplate;
    // The muzzle, in the thrower's local space; the gun model in use supplies it.
    engine::Vec3 firePoint{0.f};
    bool collectionCheck = true;
    int defaultCapacity = 20;
    int maxCapacity = 50;

    template <class V>
    void Reflect(V& v) {
        v("projectileTemplate", projectileTemplate);
        v("firePoint", firePoint);
        v("collectionCheck", collectionCheck);
        v("defaultCapacity", defaultCapacity);
        v("maxCapacity", maxCapacity);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsActive() const { return isActive_; }
    // Valid once initialised.
    ProjectileThrowerStats& Stats() { return *stats_; }
    const ProjectileThrowerStats& Stats() const { return *stats_; }
    // Shots fired since initialisation.
    int ShotCount() const { return shotCount_; }
    // Shots that ended on a target.
    int HitCount() const { return hitCount_; }

    // Builds the stats from the gun level's percents and the gun windows of the configuration.
    void Initialize(float powerBaseFactor, float rateBaseFactor, float rangeBaseFactor);
    void SetActiveState(bool isActive) { isActive_ = isActive; }

    // Raised for every shot, once the projectile is on its way.
    engine::Event<Projectile&> OnShoot;

protected:
    void Update() override;
    // Takes every projectile down with the gun, those in flight included.
    void OnDestroy() override;

private:
    engine::Handle<Projectile> OnCreatePoolItem();
    void OnGetFromPool(engine::Handle<Projectile>& projectile);
    void OnReturnToPool(engine::Handle<Projectile>& projectile);
    void OnDestroyPoolItem(engine::Handle<Projectile>& projectile);
    engine::Vec3 FirePointWorld() const;

    std::unique_ptr<ProjectileThrowerStats> stats_;
    std::unique_ptr<Projectile::Pool> _pool;
    // Every projectile this gun made that still exists, pooled or in flight.
    std::vector<engine::Handle<Projectile>> madeProjectiles_;
    double _lastShootTime = 0.0;
    int shotCount_ = 0;
    int hitCount_ = 0;
    bool isInitialized_ = false;
    bool isActive_ = false;
};
