/*
 * Looks up the body and transform behind a hit through its collider; without a collider both are
 * null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
