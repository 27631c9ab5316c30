#pragma once
// A capsule swept without turning against a triangle mesh, with the answer Bullet's convex cast
// gives (each triangle by GJK, the nearest hit, the last of equals) at a fraction of its cost:
// triangles whose plane the capsule keeps clear of all the way are skipped, being out of the cast's
// reach. With `closedFormFaces`, a hit on the inside of a face is solved in closed form and answers
// for the other triangles in its plane too; the hit is then Bullet's within a thousandth along the
// normal and its normal within a few degrees, which suits a caller that needs only the normal (the
// ground probe). Included by the physics module's sources only.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

class btCapsuleShape;
class btConcaveShape;

namespace engine {

// Reports to `result` as btCollisionWorld::objectQuerySingle does for a scaled triangle mesh.
void SweepCapsuleAgainstMesh(const btCapsuleShape& capsule, const btTransform& from, const btTransform& to,
                             const btCollisionObject* meshObject, const btConcaveShape& mesh,
                             const btTransform& meshPose, bool closedFormFaces,
                             btCollisionWorld::ConvexResultCallback& result);

// Whether the capsule stays farther than `clearance` from the plane of every mesh triangle near it,
// wholly on one side of each: then it touches none of them, and an overlap test needs no GJK.
bool CapsuleClearOfMesh(const btCapsuleShape& capsule, const btTransform& pose, const btConcaveShape& mesh,
                        const btTransform& meshPose, btScalar clearance);

}  // namespace engine
