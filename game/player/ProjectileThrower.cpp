/*
 * Fires pooled projectiles from the muzzle at the pace set by the gun's stats. Initialize builds
 * the stats and the pool and must run before Update can shoot. Each shot starts in Update, which
 * takes a projectile from the pool; the pool's callbacks create, launch, retire and destroy it,
 * and OnReturnToPool counts the hits. madeProjectiles_ is kept beside the pool so that OnDestroy
 * can also reach shots that are out of it.
 */
#include "game/player/ProjectileThrower.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameConfigs.h"

void ProjectileThrower::Initialize(float powerBaseFactor, float rateBaseFactor, float rangeBaseFactor) {
    const GameConfigs& configs = GameConfigs::Current();
    if (!GameConfigs::Instance)
        engine::LogError("\"", gameObject().Path(),
                         "\": no game configuration; the gun uses the default windows");
    stats_ = std::make_unique<ProjectileThrowerStats>(
        powerBaseFactor, configs.GunMinPowerDamage, configs.GunMaxPowerDamage, rateBaseFactor,
        configs.GunMinRateProjectileCount, configs.GunMaxRateProjectileCount, rangeBaseFactor,
        configs.GunMinRangeDistance, configs.GunMaxRangeDistance, configs.GunStatMinPercent,
        configs.GunStatMaxPercent);
    // With the last shot at 0, the first one comes as soon as game time itself reaches one shot
    // interval, which is at once if the game has run longer than that.
    _lastShootTime = 0.0;
    shotCount_ = 0;
    hitCount_ = 0;
    Projectile::Pool::Callbacks callbacks;
    callbacks.create = [this] { return OnCreatePoolItem(); };
    callbacks.onGet = [this](engine::Handle<Projectile>& p) { OnGetFromPool(p); };
    callbacks.onRelease = [this](engine::Handle<Projectile>& p) { OnReturnToPool(p); };
    callbacks.onDestroy = [this](engine::Handle<Projectile>& p) { OnDestroyPoolItem(p); };
    _pool = std::make_unique<Projectile::Pool>(std::move(callbacks), collectionCheck, defaultCapacity,
                                               maxCapacity);
    isInitialized_ = true;
}

void ProjectileThrower::Update() {
    if (!isInitialized_ || !isActive_) return;
    if (!GameConfigs::Instance || !GameConfigs::Instance->EnableProjectileThrower) return;
    // A frozen game fires nothing, however long ago the last shot was.
    if (engine::Time::DeltaTime() <= 0.f) return;
    const double now = engine::Time::GameTime();
    // At a Rate of 4 the interval is 0.25 s: a last shot at 10.0 blocks 10.2 and lets 10.25
    // through. At most one shot leaves per frame, and time beyond the interval is not carried
    // over.
    if (now - _lastShootTime < stats_->ShotPerSecond()) return;
    engine::Handle<Projectile> projectile = _pool->Get();
    // An empty handle leaves _lastShootTime as it was, so the next frame tries again and no shot
    // is counted.
    if (!projectile) return;
    _lastShootTime = now;
    ++shotCount_;
    OnShoot.Raise(*projectile);
}

engine::Vec3 ProjectileThrower::FirePointWorld() const {
    return transform().TransformPoint(firePoint);
}

engine::Handle<Projectile> ProjectileThrower::OnCreatePoolItem() {
    engine::TemplateLibrary::Pose pose;
    pose.position = FirePointWorld();
    engine::GameObject* object =
        engine::TemplateLibrary::Default().Instantiate(projectileTemplate, scene(), nullptr, pose);
    Projectile* projectile = object ? object->GetComponent<Projectile>() : nullptr;
    if (!projectile) {
        engine::LogError("\"", gameObject().Path(), "\": projectile template \"", projectileTemplate.name,
                         "\" gives no Projectile; the gun cannot fire");
        // The template made an object without the component; it is removed here because no handle
        // to it is kept.
        if (object) scene().Destroy(object);
        return {};
    }
    projectile->Initialize();
    projectile->SetPool(_pool.get());
    madeProjectiles_.emplace_back(projectile);
    return engine::Handle<Projectile>(projectile);
}

void ProjectileThrower::OnGetFromPool(engine::Handle<Projectile>& handle) {
    Projectile* projectile = handle.Get();
    if (!projectile) return;
    engine::Transform& t = projectile->transform();
    // A reused projectile may still have the place and scale of its last flight, so both are set
    // before it is switched on.
    t.SetPosition(FirePointWorld());
    t.SetLocalScale(engine::Vec3(1.f));
    const float speed = GameConfigs::Instance ? GameConfigs::Instance->ProjectileTravelSpeed : 10.f;
    projectile->Prepare(speed, transform().Forward(), stats_->Range().FinalValue());
    projectile->gameObject().SetActive(true);
}

void ProjectileThrower::OnReturnToPool(engine::Handle<Projectile>& handle) {
    Projectile* projectile = handle.Get();
    if (!projectile) return;
    if (projectile->HasHit()) ++hitCount_;
    projectile->gameObject().SetActive(false);
}

void ProjectileThrower::OnDestroyPoolItem(engine::Handle<Projectile>& handle) {
    Projectile* projectile = handle.Get();
    // Handles whose projectile is already gone are swept out in the same pass, which also covers
    // an empty incoming handle.
    std::erase_if(madeProjectiles_, [projectile](const engine::Handle<Projectile>& made) {
        return !made || made.Get() == projectile;
    });
    if (projectile) scene().Destroy(&projectile->gameObject());
}

void ProjectileThrower::OnDestroy() {
    // Shots still flying would come back to a pool that no longer exists.
    for (const engine::Handle<Projectile>& made : madeProjectiles_) {
        if (Projectile* projectile = made.Get()) {
            projectile->SetPool(nullptr);
            scene().Destroy(&projectile->gameObject());
        }
    }
    madeProjectiles_.clear();
    // Cleared after the loop because OnDestroyPoolItem erases from madeProjectiles_, which the
    // loop walks.
    if (_pool) _pool->Clear();
    if (stats_) stats_->ResetEvents();
    OnShoot.Clear();
}
