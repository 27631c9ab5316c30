/*
 * Registers the physics components with a ClassRegistry under their engine names. The abstract
 * Collider goes in first, ahead of the five classes that name it as their base; Rigidbody is
 * registered without one.
 */
#include "engine/physics/PhysicsClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsClasses(ClassRegistry& registry) {
    registry.RegisterAbstract<Collider>("engine.Collider");
    registry.RegisterComponent<BoxCollider, Collider>("engine.BoxCollider");
    registry.RegisterComponent<SphereCollider, Collider>("engine.SphereCollider");
    registry.RegisterComponent<CapsuleCollider, Collider>("engine.CapsuleCollider");
    registry.RegisterComponent<MeshCollider, Collider>("engine.MeshCollider");
    registry.RegisterComponent<CharacterController, Collider>("engine.CharacterController");
    registry.RegisterComponent<Rigidbody>("engine.Rigidbody");
}

}  // namespace engine
