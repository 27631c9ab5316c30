#pragma once
// The scene's physics: a Bullet world stepped in every fixed step (50 Hz of game time, so nothing
// moves while the time scale is 0), contact events after each step, and queries by layer mask.
//
// Queries see colliders where the last step (or SyncTransforms) put them; a collider added since is
// seen at once. Rays and casts that start inside a collider do not hit it, except that shape casts
// report colliders the shape overlaps at its start with distance 0. Multi-hit queries fill the
// caller's buffer with the nearest hits, sorted by distance, one per collider.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;

enum class QueryTriggers { Ignore, Collide };

class PhysicsWorld final : public SceneSystem {
public:
    static constexpr uint32_t AllLayers = ~0u;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void OnFixedStep(float dt) override { Step(dt); }
    // One step of dt seconds: transforms to Bullet, simulate, bodies back to transforms, contact events.
    void Step(float dt);
    // Moves Bullet's copies of moved colliders and bodies now rather than at the next step.
    void SyncTransforms();

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);

    const LayerCollisionMatrix& CollisionMatrix() const { return matrix_; }
    void SetCollisionMatrix(const LayerCollisionMatrix& matrix);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);

    bool Raycast(const Ray& ray, float maxDistance = Infinity, uint32_t layerMask = AllLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                 uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // Returns how many of `hits` were filled.
    int RaycastAll(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = Infinity,
                   uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                 const Quat& orientation = math::Identity, float maxDistance = Infinity,
                 uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    int BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                   std::span<RaycastHit> hits, const Quat& orientation = math::Identity,
                   float maxDistance = Infinity, uint32_t layerMask = AllLayers,
                   QueryTriggers triggers = QueryTriggers::Collide);
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, std::span<Collider*> results,
                   const Quat& orientation = math::Identity, uint32_t layerMask = AllLayers,
                   QueryTriggers triggers = QueryTriggers::Collide);
    int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                      uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);

    size_t ColliderCount() const;
    size_t BodyCount() const;
    // Whether the last step left the two colliders touching (trigger or solid).
    bool Touching(const Collider& a, const Collider& b) const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    struct Impl;
    struct CharacterHit {
        Collider* collider = nullptr;
        float distance = 0.f;
        Vec3 normal{0.f};
    };

    // The character's capsule swept from `position` (its centre) along `motion` against the solid
    // colliders its layer meets; the nearest hit facing the motion. A ground probe needs only the
    // hit's normal: its distance may then be off by a thousandth, for a much cheaper cast on meshes.
    bool SweepCharacter(const CharacterController& character, const Vec3& position, const Vec3& motion,
                        CharacterHit& hit, bool groundProbe = false);
    // `position` moved out of the solid colliders the capsule overlaps there.
    Vec3 ResolveCharacterOverlaps(const CharacterController& character, const Vec3& position);

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void RebuildBody(Rigidbody& body);

    Vec3 gravity_{0.f, -9.81f, 0.f};
    LayerCollisionMatrix matrix_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
