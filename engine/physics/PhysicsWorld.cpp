/*
 * Runs the simulation and answers spatial queries from two structures kept side by side: a Bullet
 * world for forces and contacts, and a collider grid that finds what casts and overlap tests may
 * hit. Step pushes changed transforms in through Sync, advances Bullet, writes dynamic bodies back
 * through WriteBack and then gathers contacts. A collider either becomes a child of its body's
 * compound or gets a Bullet object of its own. Queries read the poses stored at the last Sync,
 * WriteBack or Attach, so transforms moved since then count only after SyncTransforms or Step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleMeshSweep.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGrid.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Tags in a Bullet object's user index: what its user pointer is and whether it moves.
enum ObjectTag : int { Mover = 1, IsBody = 2 };

// Bullet's default contact breaking threshold, by which it widens every box in its broadphase.
constexpr float ContactMargin = 0.02f;
// Casts need an end point; an unbounded cast stops well past any level.
constexpr float CastLimit = 1e5f;
// Farther than this from a triangle's plane, GJK's rounding cannot make a shape touch the triangle.
constexpr float OverlapClearance = 0.01f;

// Pairs reach the narrow phase only when their layers meet, at least one side moves (a body or a
// character) and the contact can matter: a trigger is in it or a dynamic body is. Two solids that
// are static or kinematic neither push each other nor raise events, and a character on the road
// mesh would otherwise pay for a full triangle test every step.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        // A kinematic platform (tag 1) against a static wall (tag 0) passes this test but fails
        // the next one, as neither is a trigger or dynamic. Make the wall a trigger and the pair
        // is kept.
        if (((oa->getUserIndex() | ob->getUserIndex()) & Mover) == 0) return false;
        return !oa->hasContactResponse() || !ob->hasContactResponse() || !oa->isStaticOrKinematicObject() ||
               !ob->isStaticOrKinematicObject();
    }
};

// Whether a query shape overlaps a collider, and the deepest push that would move it out.
struct Penetration {
    bool overlap = false;
    // Zero or negative: the more negative, the deeper. A shape that merely touches has overlap set
    // with depth 0 and a zero normal, so test the depth before using the normal.
    float depth = 0.f;
    btVector3 normal{0, 0, 0};  // from the collider toward the query shape
};

struct OverlapResult final : btManifoldResult {
    const btCollisionObject* query;
    Penetration found;
    OverlapResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                  const btCollisionObject* q)
        : btManifoldResult(a, b), query(q) {}
    // Replaces the base class's handling, so no point is stored in a manifold; only the deepest is
    // remembered. Given distances 0.01, -0.02 and -0.01, the first is ignored, the second is kept
    // and the third changes nothing.
    void addContactPoint(const btVector3& normalOnB, const btVector3&, btScalar distance) override {
        if (distance > 0) return;
        found.overlap = true;
        if (distance >= found.depth) return;
        found.depth = distance;
        // The algorithm may have taken the two shapes in the other order. Bullet's normal points
        // from B toward A, so it is turned round when the query is not the manifold's first body.
        const bool swapped = m_manifoldPtr && m_manifoldPtr->getBody0() != query;
        found.normal = swapped ? -normalOnB : normalOnB;
    }
};

struct CastResult final : btCollisionWorld::ConvexResultCallback {
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // Lowering the fraction makes later, farther hits lose. It starts at 1, which hasHit()
        // reads as no hit.
        m_closestHitFraction = r.m_hitFraction;
        normal = r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Keeps the nearest hits of a query, sorted, in the caller's buffer; one hit when only the nearest counts.
class HitCollector final : public ColliderGrid::RayVisitor {
public:
    HitCollector(std::span<RaycastHit> hits, const Vec3& origin, const Vec3& direction, float maxDistance)
        : hits_(hits), origin_(origin), direction_(direction), maxDistance_(maxDistance) {}

    int Count() const { return count_; }
    float OnHit(Collider& collider, float distance, const Vec3& normal) override {
        return Add(collider, distance, origin_ + direction_ * distance, normal);
    }
    // Insertion into a sorted, bounded list. With room for two and hits at 3 and 7, a hit at 5
    // replaces the 7 and the limit becomes 5; one at 8 is dropped. Equal distances keep their
    // order of arrival. The buffer must hold at least one hit, since the last slot is read when
    // the list is full; the callers here see to that.
    float Add(Collider& collider, float distance, const Vec3& point, const Vec3& normal) {
        const int capacity = static_cast<int>(hits_.size());
        if (count_ == capacity && distance >= hits_[capacity - 1].distance) return Limit();
        int i = count_ < capacity ? count_++ : capacity - 1;
        for (; i > 0 && hits_[i - 1].distance > distance; --i) hits_[i] = hits_[i - 1];
        hits_[i] = RaycastHit{&collider, point, normal, distance};
        return Limit();
    }

private:
    // The distance beyond which a hit no longer matters: the query's own range while there is
    // room, then the farthest hit kept.
    float Limit() const {
        return count_ == static_cast<int>(hits_.size()) ? hits_[count_ - 1].distance : maxDistance_;
    }

    std::span<RaycastHit> hits_;
    Vec3 origin_, direction_;
    float maxDistance_;
    int count_ = 0;
};

// The nearest hit alone, the first met of equally near ones, as the sorted collector keeps it with room
// for one; the point is worked out once, for the hit that stands.
class NearestHit final : public ColliderGrid::RayVisitor {
public:
    explicit NearestHit(float maxDistance) : distance_(maxDistance) {}

    float OnHit(Collider& collider, float distance, const Vec3& normal) override {
        // The first hit is taken without comparing, so one exactly at the maximum distance still
        // counts.
        if (collider_ && distance >= distance_) return distance_;
        collider_ = &collider;
        distance_ = distance;
        normal_ = normal;
        return distance_;
    }
    // Leaves the caller's hit as it was when nothing was met.
    bool Write(const Vec3& origin, const Vec3& direction, RaycastHit& hit) const {
        if (!collider_) return false;
        hit = RaycastHit{collider_, origin + direction * distance_, normal_, distance_};
        return true;
    }

private:
    Collider* collider_ = nullptr;
    float distance_;
    Vec3 normal_{0.f};
};

// Stops at the first hit of any kind.
struct AnyHit final : ColliderGrid::RayVisitor {
    bool hit = false;
    float OnHit(Collider&, float, const Vec3&) override {
        hit = true;
        return 0.f;
    }
};

struct CandidateList final : ColliderGrid::BoxVisitor {
    std::vector<Collider*>& out;
    const Collider* ignore;
    // The list is emptied here, so building a CandidateList already discards the previous query's
    // candidates.
    CandidateList(std::vector<Collider*>& list, const Collider* skip) : out(list), ignore(skip) {
        out.clear();
    }
    void OnCandidate(Collider& c) override {
        if (&c != ignore) out.push_back(&c);
    }
};

bool Finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    const btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.w()) &&
           std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z());
}

bool UnitLength(const Vec3& direction) {
    // The tolerance is on the squared length: 1.00004 squares to about 1.00008 and passes, 1.0001
    // squares to about 1.0002 and gets normalised. A NaN component fails the comparison and so
    // ends up in CheckedQuery.
    return std::fabs(glm::dot(direction, direction) - 1.f) <= 1e-4f;
}

// Every query that is not the usual one: input to refuse (logged when not finite) or to normalise.
[[gnu::noinline]] bool CheckedQuery(const Vec3& origin, Vec3& direction, float maxDistance) {
    // An infinite distance is accepted, only NaN is refused. A zero direction or a distance of
    // zero or less is no error: it returns false further down without a log line.
    if (!math::IsFinite(origin) || !math::IsFinite(direction) || std::isnan(maxDistance)) {
        LogError("PhysicsWorld: refused a query with a non-finite origin, direction or distance");
        return false;
    }
    if (!UnitLength(direction)) direction = math::Normalize(direction);
    return direction != math::Zero && maxDistance > 0.f;
}

// A unit direction for a query, or false (logged for non-finite input) when the query can hit nothing.
// Inline for the usual query, a unit direction (finite, by its length) from a finite origin.
inline bool UsableQuery(const Vec3& origin, Vec3& direction, float maxDistance) {
    if (UnitLength(direction) && math::IsFinite(origin) && maxDistance > 0.f) return true;
    return CheckedQuery(origin, direction, maxDistance);
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& w)
        : owner(w), dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBt(owner.gravity_));
    }

    // Bullet's filters are ints, so layer 31 lands in the sign bit. PairFilter only asks whether
    // the masked bits are zero, which works for that bit too.
    int Group(int layer) const { return static_cast<int>(1u << layer); }
    int Mask(int layer) const { return static_cast<int>(owner.matrix_.Mask(layer)); }

    static Collider* ColliderOf(const btCollisionObject* object, int child);
    Rigidbody* FindBody(const Collider& c) const;
    void Attach(Collider& c, bool rebuildBody);
    void Detach(Collider& c, bool rebuildBody);
    void RebuildCompound(Rigidbody& rb);
    Vec3 AutomaticCenterOfMass(const Rigidbody& rb) const;
    void ShapeBox(const Collider& c, Vec3& min, Vec3& max) const;
    bool PlaceLoose(Collider& c);
    void RefreshFilter(btCollisionObject& object, int layer);
    void Sync();
    void WriteBack(float dt);
    void CollectContacts();
    void Candidates(const Vec3& min, const Vec3& max, uint32_t mask, bool triggers, const Collider* ignore);
    bool Overlaps(const btConvexShape& shape, const btTransform& pose, const Collider& c,
                  Penetration* deepest);
    // A character's cast (`character`) slides past what it grazes; a ground probe (`groundProbe`)
    // needs only the nearest hit's normal, so face hits on triangle meshes are solved in closed form.
    int Cast(const btConvexShape& shape, const Vec3& from, const Quat& rotation, const Vec3& direction,
             float maxDistance, uint32_t mask, bool triggers, const Collider* ignore, bool character,
             HitCollector& hits, bool groundProbe = false);

    PhysicsWorld& owner;
    // The order of these members matters: the world is built from the four before it and, being
    // declared after them, is destroyed first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    PairFilter filter;
    // Queries search this grid, not Bullet's broadphase. It holds the shapes' boxes without the
    // contact margin, and any code that changes a collider's stored pose must also move its box
    // here.
    ColliderGrid grid;
    ContactTracker contacts;
    std::vector<Collider*> loose;  // colliders with a Bullet object of their own
    // A body's listIndex_ is its position here, kept up to date so that removal needs no search.
    std::vector<Rigidbody*> bodies;
    // This list and the two after it are scratch space reused between calls. A query refills
    // candidates, so another query must not run while one is still walking it.
    std::vector<Collider*> rebuild;
    std::vector<Collider*> candidates;
    std::vector<ContactPoint> points;
};

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int child) {
    // A collider's own object points straight at the collider. A body's object points at the
    // Rigidbody, and the child index then picks from children_, which works because
    // RebuildCompound adds the shapes in that same order. An index outside the list falls back to
    // the first child, and a body without children gives null.
    if (!(object->getUserIndex() & IsBody)) return static_cast<Collider*>(object->getUserPointer());
    const std::vector<Collider*>& children = static_cast<Rigidbody*>(object->getUserPointer())->children_;
    if (children.empty()) return nullptr;
    return child >= 0 && child < static_cast<int>(children.size()) ? children[child] : children.front();
}

Rigidbody* PhysicsWorld::Impl::FindBody(const Collider& c) const {
    // The search starts at the collider's own object and goes up, so the nearest body wins over an
    // outer one. A body counts only while it is registered and has its Bullet body, which is why
    // AddBody sets both before moving colliders over and RemoveBody clears registered_ before
    // handing them on.
    for (const Transform* t = &c.transform(); t; t = t->Parent()) {
        Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && rb->registered_ && rb->body_) return rb;
    }
    return nullptr;
}

void PhysicsWorld::Impl::ShapeBox(const Collider& c, Vec3& min, Vec3& max) const {
    btVector3 lo, hi;
    c.shape_->getAabb(ToBt(c.shapePosition_, c.shapeRotation_), lo, hi);
    min = FromBt(lo);
    max = FromBt(hi);
}

// Gives a collider its shape and its place in the simulation and the grid. It does nothing for one
// that already has a shape, and a collider whose BuildShape returns null stays out of both until
// it is attached again. Pass false for rebuildBody only when the caller rebuilds the body's
// compound afterwards, as AddBody does once for all its colliders.
void PhysicsWorld::Impl::Attach(Collider& c, bool rebuildBody) {
    if (c.shape_) return;
    const Transform& t = c.transform();
    const Vec3 scale = t.LossyScale();
    std::unique_ptr<btCollisionShape> shape = c.BuildShape(scale);
    if (!shape) return;
    shape->setUserPointer(&c);
    c.shape_ = std::move(shape);
    c.shapeScale_ = scale;
    c.ComputeShapePose(c.shapePosition_, c.shapeRotation_);
    // The version, parent and layer seen now are what Sync compares against to notice later
    // changes.
    c.syncedVersion_ = t.Version();
    c.syncedParent_ = t.Parent();
    const int layer = c.gameObject().Layer();
    c.syncedLayer_ = layer;
    c.body_ = FindBody(c);
    // Only solid convex shapes join the body's compound. A trigger, a triangle mesh or a character
    // below a body keeps its own object, which follows its transform as a kinematic one.
    if (c.body_ && !c.isTrigger_ && !c.IsConcave() && !c.IsCharacter()) {
        c.body_->children_.push_back(&c);
        if (rebuildBody) RebuildCompound(*c.body_);
    } else {
        const bool moving = c.body_ || c.IsCharacter();
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(c.shape_.get());
        object->setWorldTransform(ToBt(c.shapePosition_, c.shapeRotation_));
        // What can move by its transform is kinematic and carries the Mover tag; the rest is
        // static, and PairFilter drops pairs in which neither side has the tag.
        int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        object->setFriction(0.6f);
        object->setUserPointer(&c);
        // Flags, user pointer and tag are set before the object enters the world, because adding
        // it can already run the pair filter, which reads them.
        object->setUserIndex(moving ? Mover : 0);
        world.addCollisionObject(object.get(), Group(layer), Mask(layer));
        // Resting colliders stay out of the per-step box updates; moved ones are updated by Sync.
        object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        c.object_ = std::move(object);
        c.listIndex_ = static_cast<int>(loose.size());
        loose.push_back(&c);
        if (c.body_) c.body_->loose_.push_back(&c);
    }
    Vec3 min, max;
    ShapeBox(c, min, max);
    c.gridId_ = grid.Insert(&c, min, max, 1u << layer, c.isTrigger_);
}

// Undoes Attach. The shape is released last because the Bullet object or the body's compound
// refers to it until then. A collider without a shape only forgets its body.
void PhysicsWorld::Impl::Detach(Collider& c, bool rebuildBody) {
    if (!c.shape_) {
        c.body_ = nullptr;
        return;
    }
    grid.Remove(c.gridId_);
    c.gridId_ = -1;
    if (c.object_) {
        world.removeCollisionObject(c.object_.get());
        // The last entry takes the freed slot, which keeps removal constant in time but changes
        // the order of the list. When the collider is itself the last entry this changes nothing,
        // and its index is cleared only afterwards.
        Collider* last = loose.back();
        loose[c.listIndex_] = last;
        last->listIndex_ = c.listIndex_;
        loose.pop_back();
        c.listIndex_ = -1;
        if (c.body_) std::erase(c.body_->loose_, &c);
        c.object_.reset();
    } else if (c.body_) {
        std::erase(c.body_->children_, &c);
        c.childIndex_ = -1;
        // Without a rebuild the caller has emptied the compound already.
        if (rebuildBody) RebuildCompound(*c.body_);
    }
    c.shape_.reset();
    c.body_ = nullptr;
}

// Averages the centres of the children's world boxes weighted by box volume, then converts to the
// body's local space. Boxes of volume 1 at x = 0 and volume 3 at x = 4 give x = 3. A body without
// children gets its own origin.
Vec3 PhysicsWorld::Impl::AutomaticCenterOfMass(const Rigidbody& rb) const {
    Vec3 sum(0.f);
    float total = 0.f;
    for (const Collider* c : rb.children_) {
        Vec3 min, max;
        ShapeBox(*c, min, max);
        const Vec3 size = max - min;
        // The floor keeps a flat shape, whose box has no volume, from making the total zero and
        // the division undefined.
        const float volume = std::max(size.x * size.y * size.z, 1e-9f);
        sum += (min + max) * 0.5f * volume;
        total += volume;
    }
    return total > 0.f ? rb.transform().InverseTransformPoint(sum / total) : Vec3(0.f);
}

// Builds the body's compound anew from children_ and puts the body back into the world. It also
// serves a body that is not in the world yet, so it must not run on one that is being removed: it
// ends by adding it.
void PhysicsWorld::Impl::RebuildCompound(Rigidbody& rb) {
    if (!rb.body_) return;
    // The body leaves the world while its shape changes and is added again below, which also gives
    // it a new broadphase box and filter.
    if (rb.body_->getBroadphaseHandle()) world.removeRigidBody(rb.body_.get());
    btCompoundShape& compound = *rb.compound_;
    // Bullet fills a removed child's slot with the last one, so taking them from the end moves
    // nothing.
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const Transform& t = rb.transform();
    if (!rb.centerOfMassSet_) rb.centerOfMass_ = AutomaticCenterOfMass(rb);
    // Bullet places a body by its centre of mass, so the frame sits there and not at the
    // transform's origin. The children are stored relative to this frame, and moving the centre
    // therefore means rebuilding them all.
    const btTransform frame = ToBt(t.TransformPoint(rb.centerOfMass_), t.Rotation());
    const btTransform inverse = frame.inverse();
    for (size_t i = 0; i < rb.children_.size(); ++i) {
        Collider* c = rb.children_[i];
        // The index must match the position in children_, since Sync and WriteBack address
        // compound children by it and ColliderOf goes back the other way.
        c->childIndex_ = static_cast<int>(i);
        compound.addChildShape(inverse * ToBt(c->shapePosition_, c->shapeRotation_), c->shape_.get());
    }
    rb.body_->setCollisionShape(&compound);
    rb.body_->setWorldTransform(frame);
    rb.body_->setInterpolationWorldTransform(frame);
    rb.ApplyProperties();
    const int layer = rb.gameObject().Layer();
    world.addRigidBody(rb.body_.get(), Group(layer), Mask(layer));
    // Adding a body makes Bullet assign it the world's gravity, so the body's own properties are
    // applied once more after it.
    rb.ApplyProperties();
    rb.syncedVersion_ = t.Version();
    rb.syncedLayer_ = layer;
}

// Moves a collider's own object to its transform without rebuilding it. A changed scale needs a
// new shape: it returns false before touching anything, and the caller queues a rebuild.
bool PhysicsWorld::Impl::PlaceLoose(Collider& c) {
    const Transform& t = c.transform();
    if (t.LossyScale() != c.shapeScale_) return false;
    c.ComputeShapePose(c.shapePosition_, c.shapeRotation_);
    c.syncedVersion_ = t.Version();
    const btTransform pose = ToBt(c.shapePosition_, c.shapeRotation_);
    c.object_->setWorldTransform(pose);
    btVector3 min, max;
    c.shape_->getAabb(pose, min, max);
    grid.Move(c.gridId_, FromBt(min), FromBt(max));
    const btVector3 margin(ContactMargin, ContactMargin, ContactMargin);
    // The broadphase gets its box here because a resting collider is asleep and the step's box
    // update passes it over. The box is widened by the contact margin as Bullet would do it, while
    // the grid above keeps the exact one.
    broadphase.setAabb(c.object_->getBroadphaseHandle(), min - margin, max + margin, &dispatcher);
    // Must follow setWorldTransform, which raises the revision that this mark records.
    DynamicsWorld::MarkBoxPlaced(*c.object_);
    return true;
}

void PhysicsWorld::Impl::RefreshFilter(btCollisionObject& object, int layer) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    // Written into the old proxy first, because Bullet copies the filter from it when it makes the
    // new one.
    proxy->m_collisionFilterGroup = Group(layer);
    proxy->m_collisionFilterMask = Mask(layer);
    // A new proxy, so that pairs the new filter allows are found at once.
    world.refreshBroadphaseProxy(&object);
    DynamicsWorld::MarkBoxStale(object);
}

// Carries changes made to transforms and layers since the last call into Bullet and the grid.
// Unchanged objects cost a version and a layer comparison. What only moved is placed directly;
// what changed scale or parent is queued and built again at the end.
void PhysicsWorld::Impl::Sync() {
    rebuild.clear();
    // Every collider is polled each step, so this loop stays on inline accessors.
    for (Collider* c : loose) {
        const GameObject& go = c->gameObject();
        if (go.transform().Version() != c->syncedVersion_) {
            // A new parent can mean a different body, which only Attach works out, so it leads to
            // a rebuild even when the pose could simply be placed.
            if (go.transform().Parent() != c->syncedParent_ || !PlaceLoose(*c)) rebuild.push_back(c);
        }
        const int layer = go.Layer();
        if (layer != c->syncedLayer_) {
            c->syncedLayer_ = layer;
            grid.SetFilter(c->gridId_, 1u << layer, c->isTrigger_);
            RefreshFilter(*c->object_, layer);
        }
    }
    for (Rigidbody* rb : bodies) {
        const Transform& t = rb->transform();
        // Most bodies rest between steps: their frame is worked out only when something moved.
        std::optional<btTransform> frame;
        const auto bodyFrame = [&]() -> const btTransform& {
            if (!frame) frame = ToBt(t.TransformPoint(rb->centerOfMass_), t.Rotation());
            return *frame;
        };
        if (t.Version() != rb->syncedVersion_) {
            // A kinematic body keeps its old interpolation transform, because Bullet derives its
            // velocity from the difference between the two poses. For a dynamic body both are set,
            // so the jump is not taken for motion.
            rb->body_->setWorldTransform(bodyFrame());
            if (!rb->isKinematic_) {
                // Moved by hand: a teleport, keeping the velocity.
                rb->body_->setInterpolationWorldTransform(bodyFrame());
                rb->body_->activate(true);
            }
            rb->syncedVersion_ = t.Version();
        }
        for (Collider* c : rb->children_) {
            const Transform& ct = c->transform();
            if (ct.Version() == c->syncedVersion_) continue;
            if (ct.LossyScale() != c->shapeScale_ || ct.Parent() != c->syncedParent_) {
                rebuild.push_back(c);
                continue;
            }
            c->ComputeShapePose(c->shapePosition_, c->shapeRotation_);
            c->syncedVersion_ = ct.Version();
            // A collider on the body's own object keeps its place inside the compound when the
            // body moves. One on a child object may have shifted relative to the body, and the
            // body's box then no longer fits although its own revision has not changed.
            if (&ct != &t) {
                rb->compound_->updateChildTransform(
                    c->childIndex_, bodyFrame().inverse() * ToBt(c->shapePosition_, c->shapeRotation_));
                DynamicsWorld::MarkBoxStale(*rb->body_);
            }
            Vec3 min, max;
            ShapeBox(*c, min, max);
            grid.Move(c->gridId_, min, max);
        }
        // A child's own layer decides only which queries find it. In the simulation the compound
        // has a single filter, taken from the layer of the body's object below.
        for (Collider* c : rb->children_) {
            const int layer = c->gameObject().Layer();
            if (layer == c->syncedLayer_) continue;
            c->syncedLayer_ = layer;
            grid.SetFilter(c->gridId_, 1u << layer, c->isTrigger_);
        }
        const int layer = rb->gameObject().Layer();
        if (layer != rb->syncedLayer_) {
            rb->syncedLayer_ = layer;
            RefreshFilter(*rb->body_, layer);
        }
        // Remembered before the solver changes it, so CollectContacts can report the speed of the
        // impact rather than what is left after it.
        rb->preStepVelocity_ = FromBt(rb->body_->getLinearVelocity());
    }
    // Left until both loops are done, because Detach and Attach alter the very lists those loops
    // walk: loose, children_ and loose_.
    for (Collider* c : rebuild) {
        Detach(*c, true);
        Attach(*c, true);
    }
}

// Copies active dynamic bodies back to their transforms and grid boxes. Kinematic bodies are
// skipped since their transforms drive them, sleeping ones since they have not moved. A shorter
// sleepDelay_ is reached by adding rest time: with Bullet's delay at 2 s and sleepDelay_ at 0.5 s,
// 3 dt is added to the dt Bullet counted, so the 2 s are full after 0.5 s.
void PhysicsWorld::Impl::WriteBack(float dt) {
    for (Rigidbody* rb : bodies) {
        btRigidBody& body = *rb->body_;
        if (rb->isKinematic_ || !body.isActive()) continue;
        Transform& t = rb->transform();
        btTransform frame = body.getWorldTransform();
        if (!Finite(frame) || !math::IsFinite(FromBt(body.getLinearVelocity()))) {
            LogError("Rigidbody on ", rb->gameObject().Path(),
                     ": the simulation diverged; the body is put back at rest");
            // The transform has not been written in this step, so it still holds the last good
            // pose to return to.
            frame = ToBt(t.TransformPoint(rb->centerOfMass_), t.Rotation());
            body.setWorldTransform(frame);
            body.setInterpolationWorldTransform(frame);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        // Bullet counts a body's rest time towards one delay for all: a shorter delay counts faster.
        if (rb->sleepDelay_ < gDeactivationTime && body.getDeactivationTime() > 0.f)
            body.setDeactivationTime(body.getDeactivationTime() +
                                     dt * (gDeactivationTime / rb->sleepDelay_ - 1.f));
        const Quat rotation = math::Sanitize(FromBt(frame.getRotation()));
        // The frame's origin is the centre of mass, so the scaled and rotated offset is taken off
        // to get the transform's position. With a centre of (0, 1, 0), a scale of 2 and no
        // rotation, a frame at y = 5 puts the transform at y = 3.
        const Vec3 offset = rotation * (t.LossyScale() * rb->centerOfMass_);
        t.SetPositionAndRotation(FromBt(frame.getOrigin()) - offset, rotation);
        // Recording the new version, here and for each child below, keeps the next Sync from
        // taking this write for a teleport by hand.
        rb->syncedVersion_ = t.Version();
        for (Collider* c : rb->children_) {
            const btTransform pose = frame * rb->compound_->getChildTransform(c->childIndex_);
            c->shapePosition_ = FromBt(pose.getOrigin());
            c->shapeRotation_ = FromBt(pose.getRotation());
            c->syncedVersion_ = c->transform().Version();
            Vec3 min, max;
            ShapeBox(*c, min, max);
            grid.Move(c->gridId_, min, max);
        }
    }
}

// Turns Bullet's manifolds into collider pairs for the contact tracker, between BeginStep and
// EndStep. A whole manifold is credited to the one pair named by the child indices of its first
// point. Without a trigger, at least one side must belong to a dynamic body.
void PhysicsWorld::Impl::CollectContacts() {
    contacts.BeginStep();
    // A collider with an object of its own does not count as dynamic even below a dynamic body,
    // because its Bullet object is kinematic.
    const auto dynamic = [](const Collider& c) { return !c.object_ && c.body_ && !c.body_->isKinematic_; };
    const auto velocity = [](const Collider& c) { return c.body_ ? c.body_->preStepVelocity_ : Vec3(0.f); };
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* a = ColliderOf(m->getBody0(), first.m_index0);
        Collider* b = ColliderOf(m->getBody1(), first.m_index1);
        if (!a || !b) continue;
        const bool trigger = a->isTrigger_ || b->isTrigger_;
        if (!trigger && !dynamic(*a) && !dynamic(*b)) continue;
        points.clear();
        bool touching = false;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            touching = touching || p.getDistance() <= 0.f;
            points.push_back(ContactPoint{FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                                          FromBt(p.m_normalWorldOnB), p.getDistance(), a, b});
        }
        // A trigger counts only real overlap; solid contacts keep their manifold's small gap.
        if (trigger && !touching) continue;
        // The velocity is that of a relative to b, from before the step; a collider without a body
        // counts as standing still.
        contacts.Add(*a, *b, trigger, points, velocity(*a) - velocity(*b));
    }
    contacts.EndStep();
}

void PhysicsWorld::Impl::Candidates(const Vec3& min, const Vec3& max, uint32_t mask, bool triggers,
                                    const Collider* ignore) {
    CandidateList list(candidates, ignore);
    grid.Overlap(min, max, mask, triggers, list);
}

// Runs Bullet's narrow phase for one query shape against one collider, outside the simulation.
// With deepest given, it also reports the strongest push out. The collider is taken at its stored
// pose, not at its transform's.
bool PhysicsWorld::Impl::Overlaps(const btConvexShape& shape, const btTransform& pose, const Collider& c,
                                  Penetration* deepest) {
    const btTransform colliderPose = ToBt(c.shapePosition_, c.shapeRotation_);
    // A character mostly stands a skin above the road, clear of every triangle's plane there.
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
        c.shape_->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE &&
        CapsuleClearOfMesh(static_cast<const btCapsuleShape&>(shape), pose,
                           static_cast<const btConcaveShape&>(*c.shape_), colliderPose, OverlapClearance)) {
        if (deepest) *deepest = Penetration{};
        return false;
    }
    // A temporary object that is not added to the world. Its address also tells OverlapResult
    // which side of the manifold is the query.
    btCollisionObject query;
    query.setCollisionShape(const_cast<btConvexShape*>(&shape));
    query.setWorldTransform(pose);
    // Wrappers keep a reference to their transform.
    const btCollisionObjectWrapper wq(nullptr, &shape, &query, pose, -1, -1);
    const btCollisionObjectWrapper wc(nullptr, c.shape_.get(), c.OwnerObject(), colliderPose, -1,
                                      c.childIndex_);
    btCollisionAlgorithm* algorithm =
        dispatcher.findAlgorithm(&wq, &wc, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return false;
    OverlapResult result(&wq, &wc, &query);
    algorithm->processCollision(&wq, &wc, world.getDispatchInfo(), &result);
    // The algorithm lives in memory handed out by the dispatcher, so it is destroyed by hand and
    // then given back; a plain delete would not do.
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    if (deepest) *deepest = result.found;
    return result.found.overlap;
}

int PhysicsWorld::Impl::Cast(const btConvexShape& shape, const Vec3& from, const Quat& rotation,
                             const Vec3& direction, float maxDistance, uint32_t mask, bool triggers,
                             const Collider* ignore, bool character, HitCollector& hits, bool groundProbe) {
    // An infinite distance passes the query checks, and the end point has to be finite for the
    // boxes and the cast below.
    const float length = std::min(maxDistance, CastLimit);
    const btTransform start = ToBt(from, rotation);
    const btTransform end = ToBt(from + direction * length, rotation);
    btVector3 min0, max0, min1, max1;
    shape.getAabb(start, min0, max0);
    shape.getAabb(end, min1, max1);
    // The union of the boxes at both ends covers the whole path, as the shape moves in a straight
    // line without turning. A long diagonal cast can therefore gather many candidates it does not
    // hit.
    min0.setMin(min1);
    max0.setMax(max1);
    Candidates(FromBt(min0), FromBt(max0), mask, triggers, ignore);
    for (Collider* c : candidates) {
        // Shape casts report what they start in; a character resolves its overlaps itself.
        if (!character && Overlaps(shape, start, *c, nullptr)) {
            // There is no surface point or normal to report for a shape that starts inside, so the
            // hit gets distance 0, the start position and a normal facing back along the cast.
            hits.Add(*c, 0.f, from, -direction);
            continue;
        }
        const btTransform colliderPose = ToBt(c->shapePosition_, c->shapeRotation_);
        const btCollisionObjectWrapper wc(nullptr, c->shape_.get(), c->OwnerObject(), colliderPose, -1,
                                          c->childIndex_);
        CastResult result;
        // Only a character's capsule against a scaled triangle mesh takes the dedicated sweep, and
        // groundProbe has an effect only there. Other combinations go through Bullet's own convex
        // cast.
        if (character && shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
            c->shape_->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE)
            SweepCapsuleAgainstMesh(static_cast<const btCapsuleShape&>(shape), start, end, c->OwnerObject(),
                                    static_cast<const btConcaveShape&>(*c->shape_), colliderPose, groundProbe,
                                    result);
        else
            btCollisionWorld::objectQuerySingleInternal(&shape, start, end, &wc, result, 0.f);
        if (!result.hasHit()) continue;
        Vec3 normal = math::Normalize(FromBt(result.normal));
        // A character walking along x over a floor with normal (0, 1, 0) has a dot product of 0,
        // above -0.001, so the floor does not block it. Other casts keep such hits and turn the
        // normal to face the cast.
        if (character) {
            // A surface the capsule grazes or leaves does not stop it.
            if (glm::dot(normal, direction) > -1e-3f) continue;
        } else if (glm::dot(normal, direction) > 0.f) {
            normal = -normal;
        }
        // The fraction is of the shortened length, not of maxDistance: 0.25 of a cast of 10 is a
        // hit at 2.5.
        hits.Add(*c, result.m_closestHitFraction * length, FromBt(result.point), normal);
    }
    return hits.Count();
}

PhysicsWorld::PhysicsWorld(Scene& scene)
    : SceneSystem(scene), matrix_(LayerCollisionMatrix::Default()), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Attached colliders and bodies own Bullet objects that this world still refers to, so they
    // have to be removed before it goes. The check runs only in builds with assertions on.
    assert(impl_->loose.empty() && impl_->bodies.empty() && "colliders and bodies leave before their world");
}

void PhysicsWorld::Step(float dt) {
    // Written as a negated comparison next to the finite test, so zero, negative, infinite and NaN
    // steps are all ignored.
    if (!std::isfinite(dt) || !(dt > 0.f)) return;
    impl_->Sync();
    // With zero substeps allowed, Bullet takes a single step of dt itself instead of saving up
    // time for fixed steps.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->WriteBack(dt);
    impl_->CollectContacts();
}

// For queries made after moving objects outside a step: without it they still see the old poses.
// Calling it again with nothing changed costs only the comparisons.
void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    if (!math::IsFinite(gravity)) {
        LogError("PhysicsWorld: refused a non-finite gravity");
        return;
    }
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
    // Bullet's setGravity also writes to bodies already in the world, so each body gets its own
    // settings applied again.
    for (Rigidbody* rb : impl_->bodies) rb->ApplyProperties();
}

// Refreshes each object's proxy, so pairs begin or stop meeting under the new table. The grid
// needs no change, since it stores only a collider's layer bit. Layers changed since the last Sync
// are left for the next one.
void PhysicsWorld::SetCollisionMatrix(const LayerCollisionMatrix& matrix) {
    matrix_ = matrix;
    for (Collider* c : impl_->loose) impl_->RefreshFilter(*c->object_, c->syncedLayer_);
    for (Rigidbody* rb : impl_->bodies) impl_->RefreshFilter(*rb->body_, rb->syncedLayer_);
}

// Goes through a full SetCollisionMatrix, so changing many pairs is cheaper by building one matrix
// and setting that. A layer outside the range is logged and leaves the table as it was.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    LayerCollisionMatrix matrix = matrix_;
    matrix.SetCollides(a, b, !ignore);
    SetCollisionMatrix(matrix);
}

// Answers only whether something is in the way, so the search can end at the first hit, which need
// not be the nearest.
bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    Vec3 direction = ray.direction;
    if (!UsableQuery(ray.origin, direction, maxDistance)) return false;
    AnyHit any;
    impl_->grid.Raycast(ray.origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide,
                        any);
    return any.hit;
}

// On false, hit keeps what the caller had in it.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) {
    Vec3 direction = ray.direction;
    if (!UsableQuery(ray.origin, direction, maxDistance)) return false;
    NearestHit nearest(maxDistance);
    impl_->grid.Raycast(ray.origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide,
                        nearest);
    return nearest.Write(ray.origin, direction, hit);
}

// Fills hits from nearest to farthest and returns how many were written. When more are met than
// fit, the farthest are dropped, so a full buffer may mean there were others.
int PhysicsWorld::RaycastAll(const Ray& ray, std::span<RaycastHit> hits, float maxDistance,
                             uint32_t layerMask, QueryTriggers triggers) {
    Vec3 direction = ray.direction;
    if (hits.empty() || !UsableQuery(ray.origin, direction, maxDistance)) return 0;
    HitCollector collector(hits, ray.origin, direction, maxDistance);
    impl_->grid.Raycast(ray.origin, direction, maxDistance, layerMask, triggers == QueryTriggers::Collide,
                        collector);
    return collector.Count();
}

bool PhysicsWorld::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                           RaycastHit& hit, const Quat& orientation, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) {
    // With room for one, the collector keeps just the nearest hit, and hit stays untouched when
    // there is none.
    return BoxCastAll(center, halfExtents, direction, std::span<RaycastHit>(&hit, 1), orientation,
                      maxDistance, layerMask, triggers) == 1;
}

int PhysicsWorld::BoxCastAll(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                             std::span<RaycastHit> hits, const Quat& orientation, float maxDistance,
                             uint32_t layerMask, QueryTriggers triggers) {
    Vec3 dir = direction;
    if (hits.empty() || !UsableQuery(center, dir, maxDistance)) return 0;
    if (!math::IsFinite(halfExtents) || !math::IsFinite(orientation) || halfExtents.x < 0.f ||
        halfExtents.y < 0.f || halfExtents.z < 0.f) {
        LogError("PhysicsWorld: refused a box cast with half extents that are negative or not finite");
        return 0;
    }
    // Zero extents are allowed and become a very thin box, as Bullet needs some thickness to work
    // with.
    const Vec3 half = glm::max(halfExtents, Vec3(1e-4f));
    btBoxShape box(ToBt(half));
    // Bullet's box margin lies inside its extents, so it must stay smaller than the thinnest side.
    // A smallest half extent of 0.02 gives a margin of 0.01; from 0.08 up it is 0.04.
    box.setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    HitCollector collector(hits, center, dir, maxDistance);
    return impl_->Cast(box, center, math::Sanitize(orientation), dir, maxDistance, layerMask,
                       triggers == QueryTriggers::Collide, nullptr, false, collector);
}

// Results come in the grid's order, not by distance. Finding stops counting once results is full,
// so the return value is at most its size, and an empty span gives 0.
int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, std::span<Collider*> results,
                             const Quat& orientation, uint32_t layerMask, QueryTriggers triggers) {
    if (!math::IsFinite(center) || !math::IsFinite(halfExtents) || !math::IsFinite(orientation) ||
        halfExtents.x < 0.f || halfExtents.y < 0.f || halfExtents.z < 0.f) {
        LogError(
            "PhysicsWorld: refused an overlap box with a centre or half extents that are not finite or "
            "negative");
        return 0;
    }
    const Vec3 half = glm::max(halfExtents, Vec3(1e-4f));
    btBoxShape box(ToBt(half));
    box.setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    const btTransform pose = ToBt(center, math::Sanitize(orientation));
    btVector3 min, max;
    box.getAabb(pose, min, max);
    impl_->Candidates(FromBt(min), FromBt(max), layerMask, triggers == QueryTriggers::Collide, nullptr);
    int count = 0;
    // The room left is tested first, so a full buffer spares the remaining candidates their
    // narrow-phase test.
    for (Collider* c : impl_->candidates)
        if (count < static_cast<int>(results.size()) && impl_->Overlaps(box, pose, *c, nullptr))
            results[count++] = c;
    return count;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                                uint32_t layerMask, QueryTriggers triggers) {
    if (!math::IsFinite(center) || !std::isfinite(radius) || radius < 0.f) {
        LogError(
            "PhysicsWorld: refused an overlap sphere with a centre or radius that is not finite or negative");
        return 0;
    }
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform pose(btQuaternion::getIdentity(), ToBt(center));
    // A sphere's box follows from its radius alone, so it needs no pose. It uses the same minimum
    // radius as the shape, or the grid could miss what the shape touches.
    const Vec3 extent(std::max(radius, 1e-4f));
    impl_->Candidates(center - extent, center + extent, layerMask, triggers == QueryTriggers::Collide,
                      nullptr);
    int count = 0;
    for (Collider* c : impl_->candidates)
        if (count < static_cast<int>(results.size()) && impl_->Overlaps(sphere, pose, *c, nullptr))
            results[count++] = c;
    return count;
}

size_t PhysicsWorld::ColliderCount() const {
    // The grid has one entry per attached collider, loose or in a compound, so a collider still
    // waiting for its shape is not counted.
    return impl_->grid.Count();
}

size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}

bool PhysicsWorld::Touching(const Collider& a, const Collider& b) const {
    // Answers from the tracked contacts, which Step refreshes; moving a collider or calling
    // SyncTransforms does not change them.
    return impl_->contacts.Touching(a, b);
}

// Sweeps the character's capsule upright from the given position, which need not be where its
// collider stands, and ignores triggers and the character itself. It uses the layer table with the
// object's current layer. On false, hit is left unchanged.
bool PhysicsWorld::SweepCharacter(const CharacterController& character, const Vec3& position,
                                  const Vec3& motion, CharacterHit& hit, bool groundProbe) {
    const float length = glm::length(motion);
    // The negated comparison also turns away a NaN length, and the minimum keeps the division
    // below from blowing up.
    if (!character.shape_ || !(length > 1e-7f)) return false;
    const Vec3 direction = motion / length;
    RaycastHit nearest;
    HitCollector collector(std::span<RaycastHit>(&nearest, 1), position, direction, length);
    const auto& capsule = static_cast<const btConvexShape&>(*character.shape_);
    if (impl_->Cast(capsule, position, math::Identity, direction, length,
                    matrix_.Mask(character.gameObject().Layer()), false, &character, true, collector,
                    groundProbe) == 0)
        return false;
    hit.collider = nearest.collider;
    hit.distance = nearest.distance;
    hit.normal = nearest.normal;
    return true;
}

// Pushes the capsule out of its deepest overlap, then tests again from the new place, since one
// push may free it from others or press it into a neighbour. After four rounds it returns the
// position reached, even if some overlap remains. The character itself is not moved.
Vec3 PhysicsWorld::ResolveCharacterOverlaps(const CharacterController& character, const Vec3& position) {
    if (!character.shape_) return position;
    const auto& capsule = static_cast<const btConvexShape&>(*character.shape_);
    Vec3 p = position;
    const uint32_t mask = matrix_.Mask(character.gameObject().Layer());
    for (int iteration = 0; iteration < 4; ++iteration) {
        const btTransform pose(btQuaternion::getIdentity(), ToBt(p));
        btVector3 min, max;
        capsule.getAabb(pose, min, max);
        impl_->Candidates(FromBt(min), FromBt(max), mask, false, &character);
        Penetration deepest;
        for (Collider* c : impl_->candidates) {
            Penetration result;
            if (impl_->Overlaps(capsule, pose, *c, &result) && result.depth < deepest.depth) deepest = result;
        }
        // Depths are negative, so this ends the loop once nothing is deeper than 0.0001. It also
        // guards the next line, as a mere touch leaves the normal zero.
        if (deepest.depth > -1e-4f) break;
        // The extra 0.001 leaves a small gap: a depth of -0.02 moves the capsule by 0.021.
        p += math::Normalize(FromBt(deepest.normal)) * (-deepest.depth + 1e-3f);
    }
    return p;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    // Set even if no shape can be built yet, so that a later RebuildCollider can attach it.
    collider.registered_ = true;
    impl_->Attach(collider, true);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    collider.registered_ = false;
    impl_->Detach(collider, true);
    // The tracker is told after the detach, so it keeps no contact with a collider that may be
    // about to be destroyed. RebuildCollider leaves this out, since its collider stays.
    impl_->contacts.Remove(collider);
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
    if (!collider.registered_) return;
    impl_->Detach(collider, true);
    impl_->Attach(collider, true);
}

// Creates the Bullet body with an empty compound and takes over the colliders it now carries. The
// stored velocities are passed on, so a body removed and added again keeps moving. It has no
// motion state; WriteBack copies its pose instead.
void PhysicsWorld::AddBody(Rigidbody& body) {
    body.registered_ = true;
    body.compound_ = std::make_unique<btCompoundShape>(true, 1);
    btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, body.compound_.get());
    info.m_friction = 0.6f;
    body.body_ = std::make_unique<btRigidBody>(info);
    body.body_->setUserPointer(&body);
    body.body_->setUserIndex(Mover | IsBody);
    body.body_->setLinearVelocity(ToBt(body.velocity_));
    body.body_->setAngularVelocity(ToBt(body.angularVelocity_));
    body.listIndex_ = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(&body);
    // Colliders below it that now move with it leave their old owner (their own object or an outer body).
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
        // A collider below an inner body finds that one first and stays with it. For those taken
        // over, an outer body's compound is rebuilt at once, but this body's only once after the
        // loop.
        if (!c->registered_ || impl_->FindBody(*c) != &body) continue;
        impl_->Detach(*c, true);
        impl_->Attach(*c, false);
    }
    // Runs even without colliders, because this is the call that adds the body to the world.
    impl_->RebuildCompound(body);
}

// Takes the body out and hands its colliders to the next body up, or leaves them on their own. The
// compound is emptied before the colliders are detached, as it points to shapes they own.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    body.registered_ = false;
    if (!body.body_) return;
    // Saved while the Bullet body still exists, for AddBody to restore.
    body.velocity_ = FromBt(body.body_->getLinearVelocity());
    body.angularVelocity_ = FromBt(body.body_->getAngularVelocity());
    impl_->world.removeRigidBody(body.body_.get());
    btCompoundShape& compound = *body.compound_;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // Copied, because Detach erases from children_ and loose_ as it goes. It is told not to
    // rebuild, since a rebuild would put the body back into the world.
    std::vector<Collider*> members = body.children_;
    members.insert(members.end(), body.loose_.begin(), body.loose_.end());
    for (Collider* c : members) impl_->Detach(*c, false);
    Rigidbody* last = impl_->bodies.back();
    impl_->bodies[body.listIndex_] = last;
    last->listIndex_ = body.listIndex_;
    impl_->bodies.pop_back();
    body.listIndex_ = -1;
    body.body_.reset();
    body.compound_.reset();
    // Done after the body is gone, with registered_ false, so FindBody passes over it and looks
    // further up.
    for (Collider* c : members)
        if (c->registered_) impl_->Attach(*c, true);
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    // Before AddBody there is nothing to rebuild: adding the body builds its compound from the
    // settings it has then.
    if (body.registered_) impl_->RebuildCompound(body);
}

}  // namespace engine
