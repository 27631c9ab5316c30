/*
 * Holds an object's place in the tree as local position, rotation and scale, and derives the world
 * values from them on demand. A change marks the subtree dirty, and the next read goes through
 * UpdateWorld, which brings the parents up to date before the node itself. Version numbers tell
 * whether something derived, such as the inverse matrix, is out of date. Sibling order lives in
 * the parent's child list or, for roots, in the scene's list.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RepeatedLog.h"
#include "engine/core/Scene.h"

namespace engine {

Transform::~Transform() = default;

// UpdateWorld cleans a node's ancestors before the node, so below a dirty child everything is
// dirty already and the walk can stop there. Moving an object repeatedly between reads therefore
// stays cheap.
void Transform::MarkDirty() {
    dirty_ = true;
    for (Transform* child : children_)
        if (!child->dirty_) child->MarkDirty();
}

void Transform::RefuseNonFinite(const char* what) const {
    // Whatever computes the value usually does so every frame.
    static RepeatedLog nonFinite;
    nonFinite.Write(LogLevel::Error, Concat("Transform ", owner_->Path(), ": refused non-finite ", what));
}

void Transform::ChildrenChanged() {
    childrenVersion_ = ++versionCounter_;
    HierarchyChanged();
}

// Gives this node and all its ancestors the same new number, so comparing a single value at the
// root reveals a change anywhere below. childrenVersion_ speaks only for the direct children.
void Transform::HierarchyChanged() {
    const uint64_t version = ++versionCounter_;
    for (Transform* t = this; t; t = t->parent_) t->hierarchyVersion_ = version;
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    const Mat4 local = math::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // A root's world values are its local ones once updated, so the parent's fields serve for both.
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = math::Sanitize(parent_->worldRotation_ * localRotation_);
        // A per-axis product cannot express the shear that a rotated child gets under an unevenly
        // scaled parent; only the matrix holds that.
        worldScale_ = parent_->worldScale_ * localScale_;
        // The newest change on the way up to the root: local 7 under a parent at 12 gives 12, and
        // when the parent moves at 15 this becomes 15 and the cached inverse is stale.
        worldVersion_ = std::max(localVersion_, parent_->worldVersion_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldVersion_ = localVersion_;
    }
    dirty_ = false;
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = math::Sanitize(q);
    LocalChanged();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (!math::IsFinite(s)) return RefuseNonFinite("scale");
    localScale_ = s;
    LocalChanged();
}

const Mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Quat Transform::Rotation() const {
    // A root's local rotation is its world rotation, so no update is needed.
    if (!parent_) return localRotation_;
    UpdateWorld();
    return worldRotation_;
}

Vec3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    UpdateWorld();
    return worldScale_;
}

void Transform::SetRotation(const Quat& q) {
    const Quat r = math::Sanitize(q);
    // World is parent times local, so the parent is divided out from the left: under a parent
    // turned 90 degrees about Y, a world turn of 120 about Y is stored as 30.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(LocalToWorldMatrix() * Vec4(p, 1.f));
}

const Mat4& Transform::WorldToLocalMatrix() const {
    UpdateWorld();
    // Parents that stay put are asked to bring points into their space every frame.
    if (inverseVersion_ != worldVersion_) {
        inverseWorld_ = glm::inverse(world_);
        inverseVersion_ = worldVersion_;
    }
    return inverseWorld_;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(WorldToLocalMatrix() * Vec4(p, 1.f));
}

Vec3 Transform::TransformVector(const Vec3& v) const {
    // A w of 0 leaves out the translation, while rotation and scale still apply.
    return Vec3(LocalToWorldMatrix() * Vec4(v, 0.f));
}

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
    return Vec3(WorldToLocalMatrix() * Vec4(v, 0.f));
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat q = math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    const Quat q = math::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = math::AngleAxis(degrees, axis);
    // Turns the offset from the point: at (2, 0, 0), half a turn about Y around (1, 0, 0) leads to
    // (0, 0, 0). The rotation below turns by the same amount, so the object keeps the same side
    // towards the point.
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 d = target - Position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (math::Normalize(d) == math::Zero) return;
    SetRotation(math::LookRotation(d, up));
}

// The answer depends on parent_, so SetParent gets the old list before changing it and the new
// list after.
std::vector<Transform*>& Transform::SiblingList() const {
    return parent_ ? parent_->children_ : owner_->scene().roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the object itself, so this refuses self-parenting too. A cycle would make
    // the loops that climb to the root run forever.
    if (parent && parent->IsChildOf(*this)) {
        LogError("Transform ", owner_->Path(), ": refused to parent under its own descendant");
        return;
    }
    if (parent && &parent->gameObject().scene() != &owner_->scene()) {
        LogError("Transform ", owner_->Path(), ": refused a parent from another scene");
        return;
    }
    // Read before relinking, while the old parent still defines them.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    auto& oldList = SiblingList();
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    if (parent_) parent_->ChildrenChanged();
    parent_ = parent;
    SiblingList().push_back(this);
    if (parent_) parent_->ChildrenChanged();

    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = math::Sanitize(glm::inverse(parent_->Rotation()) * worldRot);
            const Vec3 ps = parent_->LossyScale();
            // Per axis, a world scale of 6 under a parent scale of 2 becomes 3. An axis the parent
            // flattens to 0 cannot be restored and is stored as 0.
            localScale_ =
                Vec3(ps.x != 0.f ? worldScale.x / ps.x : 0.f, ps.y != 0.f ? worldScale.y / ps.y : 0.f,
                     ps.z != 0.f ? worldScale.z / ps.z : 0.f);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed even when the local values were kept, because under another parent they mean another
    // place in the world.
    LocalChanged();
    owner_->RefreshActiveInHierarchy();
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = SiblingList();
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The object is already out of the list, so the index counts the others: in A, B, C, moving A
    // to 5 is clamped to 2 and gives B, C, A. SetAsLastSibling relies on this clamp.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (parent_) parent_->ChildrenChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

// Follows the path one name at a time, taking the first child in sibling order when names repeat.
// An empty path gives this transform, and a name without a match ends the search with nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().Name() == name) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
