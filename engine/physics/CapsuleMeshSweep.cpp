#include "engine/physics/CapsuleMeshSweep.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bullet's cast stops once the shapes are this close, so a capsule that stays farther than this from a
// triangle's plane is never reported; the rest of Reach covers GJK's rounding.
constexpr btScalar CastStop = 0.001f;
constexpr btScalar Reach = 0.01f;
// Closed-form hits keep this far from the cases where Bullet's answer turns: the capsule's core near
// the plane, the end of the motion, a motion along the plane.
constexpr btScalar CoreClearance = 0.01f;
constexpr btScalar EndClearance = 0.002f;
// A contact this close outside a face (the capsule right over the edge between two faces of a flat
// road) meets its edge a hair later, with a normal a fraction of a degree off the face's.
constexpr btScalar EdgeSlack = 0.001f;
constexpr btScalar MinApproach = 0.01f;  // of the motion's length

// The triangle's unit normal, turned toward the capsule core's ends when both lie behind its plane,
// and their distances from the plane along it; false for a triangle without area.
bool PlaneSides(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& low,
                const btVector3& high, btVector3& face, btVector3& normal, btScalar& lowSide,
                btScalar& highSide) {
    face = (b - a).cross(c - a);
    const btScalar area2 = face.length2();
    if (!(area2 > SIMD_EPSILON)) return false;
    normal = face / btSqrt(area2);
    lowSide = normal.dot(low - a);
    highSide = normal.dot(high - a);
    if (lowSide < 0 && highSide < 0) {
        normal = -normal;
        lowSide = -lowSide;
        highSide = -highSide;
    }
    return true;
}

class TriangleSweep final : public btTriangleConvexcastCallback {
public:
    TriangleSweep(const btCapsuleShape& capsule, const btTransform& from, const btTransform& to,
                  const btCollisionObject* meshObject, const btConcaveShape& mesh,
                  const btTransform& meshPose, bool closedFormFaces,
                  btCollisionWorld::ConvexResultCallback& result)
        : btTriangleConvexcastCallback(&capsule, from, to, meshPose, mesh.getMargin()),
          meshObject_(meshObject),
          result_(result),
          // A turning capsule sweeps more than its ends show; Bullet alone answers for it.
          shortcuts_(from.getBasis() == to.getBasis()),
          closedFormFaces_(closedFormFaces),
          reach_(capsule.getRadius() + mesh.getMargin()),
          motion_(to.getOrigin() - from.getOrigin()) {
        const btVector3 axis = from.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        low_ = from.getOrigin() - axis;
        high_ = from.getOrigin() + axis;
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        if (!shortcuts_ || !Settled(triangle, partId, triangleIndex))
            btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }

    // The triangles held back, in the order Bullet visits them (the last of equal hits counts): face
    // hits as solved, the rest to Bullet but those in the plane of a face hit met from clear of the
    // plane, whose edges could only touch a hair sooner with a normal a few degrees off the face's.
    void Finish() {
        for (int i = 0; i < heldCount_; ++i) {
            Held& h = held_[i];
            if (h.faceHit) {
                if (h.fraction < m_hitFraction)
                    reportHit(h.plane.normal, h.point, h.fraction, h.partId, h.triangleIndex);
                continue;
            }
            const bool inHitPlane = std::any_of(held_, held_ + heldCount_, [&](const Held& other) {
                return other.clearFaceHit && other.plane.normal.dot(h.plane.normal) > 1 - PlaneTolerance &&
                       std::fabs(other.plane.normal.dot(h.plane.point - other.plane.point)) < PlaneTolerance;
            });
            if (!inHitPlane)
                btTriangleConvexcastCallback::processTriangle(h.local, h.partId, h.triangleIndex);
        }
    }

    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int partId,
                       int triangleIndex) override {
        if (fraction > result_.m_closestHitFraction) return fraction;
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = partId;
        shape.m_triangleIndex = triangleIndex;
        btCollisionWorld::LocalConvexResult hit(meshObject_, &shape, normal, point, fraction);
        return result_.addSingleResult(hit, false);
    }

private:
    struct Plane {
        btVector3 normal;  // facing the capsule
        btVector3 point;
    };
    struct Held {
        btVector3 local[3];
        int partId, triangleIndex;
        Plane plane;
        bool faceHit;
        bool clearFaceHit;  // met from clear of the plane, not from inside it
        btScalar fraction;
        btVector3 point;
    };
    static constexpr int MaxHeld = 32;
    static constexpr btScalar PlaneTolerance = 1e-4f;

    // Whether the triangle needs no GJK now: out of reach, or held back for Finish.
    bool Settled(btVector3* local, int partId, int triangleIndex) {
        const btVector3 a = m_triangleToWorld * local[0];
        const btVector3 b = m_triangleToWorld * local[1];
        const btVector3 c = m_triangleToWorld * local[2];
        btVector3 face, n;
        btScalar lowSide, highSide;
        if (!PlaneSides(a, b, c, low_, high_, face, n, lowSide, highSide)) return false;
        // A core that crosses the plane touches it along a line: Bullet's case.
        if (!(lowSide > 0 && highSide > 0)) return false;
        const btScalar gap = std::min(lowSide, highSide) - reach_;
        const btScalar approach = -n.dot(motion_);
        if (gap > Reach && gap - approach > Reach) return true;
        if (!closedFormFaces_ || heldCount_ == MaxHeld) return false;
        Held& h = held_[heldCount_++];
        h = Held{{local[0], local[1], local[2]},
                 partId,
                 triangleIndex,
                 Plane{n, a},
                 false,
                 false,
                 1,
                 btVector3(0, 0, 0)};
        h.faceHit = FaceHit(a, b, c, face, n, lowSide <= highSide ? low_ : high_, std::min(lowSide, highSide),
                            gap, approach, h.fraction, h.point);
        h.clearFaceHit = h.faceHit && gap >= 0;
        return true;
    }

    // The capsule's end nearest the plane reaches it first; if it reaches it on the face, that is the
    // hit: the triangle lies in the plane, so nothing of it is met sooner.
    bool FaceHit(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& face,
                 const btVector3& n, const btVector3& end, btScalar side, btScalar gap, btScalar approach,
                 btScalar& fraction, btVector3& point) const {
        if (side < CoreClearance || approach < MinApproach * motion_.length() ||
            gap > approach - EndClearance)
            return false;
        fraction = gap <= CastStop ? btScalar(0) : gap / approach;
        const btVector3 moved = end + motion_ * fraction;
        point = moved - n * n.dot(moved - a);
        const btScalar faceLength = face.length();
        const auto inside = [&](const btVector3& from, const btVector3& to) {
            return (to - from).cross(point - from).dot(face) >=
                   -EdgeSlack * (to - from).length() * faceLength;
        };
        return inside(a, b) && inside(b, c) && inside(c, a);
    }

    const btCollisionObject* meshObject_;
    btCollisionWorld::ConvexResultCallback& result_;
    bool shortcuts_;
    bool closedFormFaces_;
    btScalar reach_;  // the capsule's radius and the triangles' margin
    btVector3 motion_;
    btVector3 low_, high_;  // the ends of the capsule's core at the start
    Held held_[MaxHeld];
    int heldCount_ = 0;
};

// Looks for a triangle the capsule comes within reach of, or crosses the plane of.
class Clearance final : public btTriangleCallback {
public:
    Clearance(const btVector3& low, const btVector3& high, btScalar reach)
        : low_(low), high_(high), reach_(reach) {}

    bool Clear() const { return clear_; }
    void processTriangle(btVector3* triangle, int, int) override {
        btVector3 face, normal;
        btScalar lowSide, highSide;
        clear_ =
            clear_ &&
            PlaneSides(triangle[0], triangle[1], triangle[2], low_, high_, face, normal, lowSide, highSide) &&
            lowSide > reach_ && highSide > reach_;
    }

private:
    btVector3 low_, high_;  // the ends of the capsule's core, in the mesh's space
    btScalar reach_;
    bool clear_ = true;
};

}  // namespace

void SweepCapsuleAgainstMesh(const btCapsuleShape& capsule, const btTransform& from, const btTransform& to,
                             const btCollisionObject* meshObject, const btConcaveShape& mesh,
                             const btTransform& meshPose, bool closedFormFaces,
                             btCollisionWorld::ConvexResultCallback& result) {
    // The triangles Bullet visits for this cast, found the way it finds them.
    const btTransform toMesh = meshPose.inverse();
    const btVector3 fromLocal = toMesh * from.getOrigin();
    const btVector3 toLocal = toMesh * to.getOrigin();
    const btTransform rotation(toMesh.getBasis() * to.getBasis());
    TriangleSweep sweep(capsule, from, to, meshObject, mesh, meshPose, closedFormFaces, result);
    sweep.m_hitFraction = result.m_closestHitFraction;
    btVector3 boxMin, boxMax;
    capsule.getAabb(rotation, boxMin, boxMax);
    btVector3 min = fromLocal;
    min.setMin(toLocal);
    btVector3 max = fromLocal;
    max.setMax(toLocal);
    mesh.processAllTriangles(&sweep, min + boxMin, max + boxMax);
    sweep.Finish();
}

bool CapsuleClearOfMesh(const btCapsuleShape& capsule, const btTransform& pose, const btConcaveShape& mesh,
                        const btTransform& meshPose, btScalar clearance) {
    // In the mesh's space, where its triangles are given; the pose is rigid, so distances hold.
    const btTransform inMesh = meshPose.inverse() * pose;
    const btVector3 axis = inMesh.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    const btScalar beyond = mesh.getMargin() + clearance;
    Clearance check(inMesh.getOrigin() - axis, inMesh.getOrigin() + axis, capsule.getRadius() + beyond);
    btVector3 min, max;
    capsule.getAabb(inMesh, min, max);
    const btVector3 extra(beyond, beyond, beyond);
    mesh.processAllTriangles(&check, min - extra, max + extra);
    return check.Clear();
}

}  // namespace engine
