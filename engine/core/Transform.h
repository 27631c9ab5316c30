#pragma once
// Position, rotation and scale of a GameObject relative to its parent, with cached world values.
#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform() override;

    GameObject& gameObject() const { return *owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    // Inline: moving objects set their position every frame.
    void SetLocalPosition(const Vec3& p) {
        if (!math::IsFinite(p)) return RefuseNonFinite("position");
        localPosition_ = p;
        LocalChanged();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    // Roots answer from their local values without building a matrix (moving projectiles, the player).
    Vec3 Position() const { return parent_ ? Vec3(LocalToWorldMatrix()[3]) : localPosition_; }
    void SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * math::Forward; }
    Vec3 Right() const { return Rotation() * math::Right; }
    Vec3 Up() const { return Rotation() * math::Up; }

    const Mat4& LocalToWorldMatrix() const;
    const Mat4& WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& target, const Vec3& up = math::Up);

    Transform* Parent() const { return parent_; }
    // Reparents; keeps the world pose when asked, else keeps the local values. nullptr moves to the root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a relative path of names ("Body/Arm/Hand").
    Transform* Find(std::string_view path) const;

    // Changes whenever the world pose may have changed. Read along the chain of parents whose world
    // values are stale, so that a move marks nothing below a subtree that is stale already.
    uint64_t Version() const {
        uint64_t version = 0;
        const Transform* t = this;
        for (; t && t->dirty_; t = t->parent_) version = std::max(version, t->localVersion_);
        return t ? std::max(version, t->worldVersion_) : version;
    }
    // Changes whenever a child joins, leaves or moves in the child order; cheap to poll.
    uint64_t ChildrenVersion() const { return childrenVersion_; }
    // Changes whenever this object or one below it gains or loses a child or a component, or is
    // switched on or off: one poll at the top of a tree tells whether its shape is the same.
    uint64_t HierarchyVersion() const { return hierarchyVersion_; }
    // Changes whenever the local position, rotation or scale of this transform or of one below it is
    // set (a parent's move changes no local values below it), or MarkSubtreeSet() is called. Never
    // goes down: a value no greater than LatestVersion() read earlier means nothing in the subtree
    // was set since.
    uint64_t SubtreeLocalVersion() const { return subtreeLocalVersion_; }
    // Counts as a set of this transform for SubtreeLocalVersion without moving anything: for values
    // kept on other components that place the object (a UI rectangle's).
    void MarkSubtreeSet() {
        const uint64_t version = ++versionCounter_;
        for (Transform* t = this; t; t = t->parent_) t->subtreeLocalVersion_ = version;
    }
    static uint64_t LatestVersion() { return versionCounter_; }

private:
    friend class Scene;
    friend class GameObject;
    // After a change of the local values: the world values below are stale.
    void LocalChanged() {
        MarkSubtreeSet();
        localVersion_ = versionCounter_;
        if (!dirty_) MarkDirty();
    }
    // Below a stale transform every transform is stale too, so the walk stops at stale ones.
    void MarkDirty();
    void RefuseNonFinite(const char* what) const;
    void ChildrenChanged();
    void HierarchyChanged();
    void UpdateWorld() const;
    std::vector<Transform*>& SiblingList() const;

    // What a move and a version poll touch comes first, so that they read one or two cache lines.
    GameObject* owner_;
    Transform* parent_ = nullptr;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    mutable bool dirty_ = true;
    uint64_t localVersion_ = 1;          // last change of this transform's own values or parent
    mutable uint64_t worldVersion_ = 1;  // newest localVersion_ up the chain when world_ was built
    uint64_t subtreeLocalVersion_ = 1;
    std::vector<Transform*> children_;

    mutable Mat4 world_{1.f};
    mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable Vec3 worldScale_{1.f};
    mutable Mat4 inverseWorld_{1.f};
    mutable uint64_t inverseVersion_ = 0;  // worldVersion_ that inverseWorld_ was made from
    uint64_t childrenVersion_ = 1;
    uint64_t hierarchyVersion_ = 1;
    static inline uint64_t versionCounter_ = 1;
};

}  // namespace engine
