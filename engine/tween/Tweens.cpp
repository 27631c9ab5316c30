/*
 * Builds ready-made tweens for transforms and passes scene-wide calls to a scene's TweenRunner. A
 * transform method wraps the property in an accessor, makes a TweenValue from it and hands both to
 * Make, which creates the tween in the transform's own scene with the transform as its target.
 * Calls that may create something reach the runner through Runner, while those that act on tweens
 * already made go through Existing. When no runner can be had, they answer with an empty handle or
 * 0, so callers need no check of their own.
 */
#include "engine/tween/Tweens.h"

#include <climits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Accessors capture the transform and a small code rather than member pointers, so they fit in
// std::function's inline storage and a tween costs no allocation.
enum class Vec3Property : uint8_t { Position, LocalPosition, LocalScale, LocalEuler };

Vec3 Read(const Transform& t, Vec3Property property) {
    switch (property) {
        case Vec3Property::Position:
            return t.Position();
        case Vec3Property::LocalPosition:
            return t.LocalPosition();
        case Vec3Property::LocalScale:
            return t.LocalScale();
        case Vec3Property::LocalEuler:
            return t.LocalEulerAngles();
    }
    // Reached only by a value outside the enum; the cases above all return.
    return {};
}

void Write(Transform& t, Vec3Property property, const Vec3& v) {
    switch (property) {
        case Vec3Property::Position:
            t.SetPosition(v);
            return;
        case Vec3Property::LocalPosition:
            t.SetLocalPosition(v);
            return;
        case Vec3Property::LocalScale:
            t.SetLocalScale(v);
            return;
        case Vec3Property::LocalEuler:
            t.SetLocalEulerAngles(v);
            return;
    }
}

// The lambdas keep the address of the transform, not a copy, so they must not be called once it is
// destroyed.
TweenAccessor<Vec3> Access(Transform& transform, Vec3Property property) {
    Transform* t = &transform;
    return {[t, property] { return Read(*t, property); },
            [t, property](const Vec3& v) { Write(*t, property, v); }};
}

// One axis only, so that tweens on the other axes can run alongside.
TweenAccessor<float> AccessAxis(Transform& transform, Vec3Property property, int axis) {
    Transform* t = &transform;
    return {[t, property, axis] { return Read(*t, property)[axis]; },
            [t, property, axis](const float& value) {
                // The whole vector is read again at each write, so the other two components keep
                // whatever has been set on them since. Keeping the vector from the start of the
                // tween would undo the work of tweens on those axes.
                Vec3 v = Read(*t, property);
                v[axis] = value;
                Write(*t, property, v);
            }};
}

TweenAccessor<Quat> AccessRotation(Transform& transform, bool local) {
    Transform* t = &transform;
    // Local and world rotation get separate lambdas, so the choice is made once here and not at
    // each read and write.
    if (local) return {[t] { return t->LocalRotation(); }, [t](const Quat& q) { t->SetLocalRotation(q); }};
    return {[t] { return t->Rotation(); }, [t](const Quat& q) { t->SetRotation(q); }};
}

TweenRunner& RunnerOf(Transform& transform) {
    return transform.gameObject().scene().System<TweenRunner>();
}

// Passing the transform as the target is what lets KillTarget find these tweens later. The
// duration goes through unchanged.
Tween Make(Transform& transform, TweenValue value, float duration) {
    return RunnerOf(transform).Create(std::move(value), duration, &transform);
}

// `axis` indexes the vector: 0 is x, 1 is y and 2 is z. Despite the name it serves scale as well
// as position.
Tween MoveAxis(Transform& t, Vec3Property property, int axis, float value, float duration) {
    return Make(t, TweenValue::To<float>(AccessAxis(t, property, axis), value), duration);
}

Tween Shake(Transform& t, Vec3Property property, float duration, const Vec3& strength, int vibrato,
            float randomness, bool fadeOut) {
    // One draw from the global generator settles the whole shake, since its turn points are hashed
    // from this seed. Two shakes with the same settings therefore differ, and making one advances
    // the global random sequence.
    const auto seed = static_cast<uint32_t>(Random::Global().Range(0, INT_MAX));
    // Turn points are evenly spaced over eased progress, so a linear ease spaces them evenly in
    // time too. A caller can still replace it on the returned tween.
    return Make(t, TweenValue::Shake(Access(t, property), strength, vibrato, randomness, fadeOut, seed),
                duration)
        .SetEase(Ease::Linear);
}

// Finds the scene by trying the concrete kinds of object in turn. For anything else it answers
// null, which Existing takes to mean the active scene.
Scene* SceneOf(const Object& object) {
    if (const auto* go = dynamic_cast<const GameObject*>(&object)) return &go->scene();
    if (const auto* c = dynamic_cast<const Component*>(&object)) return &c->scene();
    if (const auto* t = dynamic_cast<const Transform*>(&object)) return &t->gameObject().scene();
    return nullptr;
}

// For calls that only act on tweens already made: a scene without a runner has none.
TweenRunner* Existing(Scene* scene) {
    // Uses FindSystem, which may answer null, so that killing or completing in a scene without a
    // runner simply reports 0.
    if (!scene) scene = Scene::Active();
    return scene ? scene->FindSystem<TweenRunner>() : nullptr;
}

}  // namespace

// A given scene wins over the active one. The error is logged here, so callers need only handle
// the null.
TweenRunner* Tweens::Runner(Scene* scene) {
    if (!scene) scene = Scene::Active();
    if (!scene) {
        LogError("Tweens: there is no active scene to run the tween in");
        return nullptr;
    }
    return &scene->System<TweenRunner>();
}

Sequence Tweens::NewSequence(Scene* scene) {
    TweenRunner* runner = Runner(scene);
    // Without a scene the caller gets a default-made Sequence and not a null pointer; Runner has
    // already logged the reason.
    return runner ? runner->NewSequence() : Sequence{};
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool realTime, Scene* scene) {
    TweenRunner* runner = Runner(scene);
    // The callback is moved into the runner's tween; without a runner it is dropped and never
    // called.
    return runner ? runner->DelayedCall(seconds, std::move(callback), realTime) : Tween{};
}

Tween Tweens::Move(Transform& t, const Vec3& position, float duration) {
    return Make(t, TweenValue::To<Vec3>(Access(t, Vec3Property::Position), position), duration);
}
Tween Tweens::MoveX(Transform& t, float x, float duration) {
    return MoveAxis(t, Vec3Property::Position, 0, x, duration);
}
Tween Tweens::MoveY(Transform& t, float y, float duration) {
    return MoveAxis(t, Vec3Property::Position, 1, y, duration);
}
Tween Tweens::MoveZ(Transform& t, float z, float duration) {
    return MoveAxis(t, Vec3Property::Position, 2, z, duration);
}

Tween Tweens::LocalMove(Transform& t, const Vec3& position, float duration) {
    return Make(t, TweenValue::To<Vec3>(Access(t, Vec3Property::LocalPosition), position), duration);
}
Tween Tweens::LocalMoveX(Transform& t, float x, float duration) {
    return MoveAxis(t, Vec3Property::LocalPosition, 0, x, duration);
}
Tween Tweens::LocalMoveY(Transform& t, float y, float duration) {
    return MoveAxis(t, Vec3Property::LocalPosition, 1, y, duration);
}
Tween Tweens::LocalMoveZ(Transform& t, float z, float duration) {
    return MoveAxis(t, Vec3Property::LocalPosition, 2, z, duration);
}

Tween Tweens::Rotate(Transform& t, const Quat& rotation, float duration) {
    // The target is sanitized before it is stored because slerp expects unit quaternions.
    return Make(t, TweenValue::To<Quat>(AccessRotation(t, false), math::Sanitize(rotation)), duration);
}
Tween Tweens::LocalRotate(Transform& t, const Quat& rotation, float duration) {
    return Make(t, TweenValue::To<Quat>(AccessRotation(t, true), math::Sanitize(rotation)), duration);
}

Tween Tweens::RotateAdd(Transform& t, const Vec3& axis, float degrees, float duration, Space space) {
    // The flag settles two things that must agree. For the world, the world rotation is read and
    // the turn multiplied on its left; for the object's own axis, the local rotation is read and
    // the turn multiplied on its right. Mixing the two would turn about the wrong axis.
    const bool world = space == Space::World;
    return Make(t, TweenValue::AddedRotation(AccessRotation(t, !world), axis, degrees, world), duration);
}

Tween Tweens::LocalEuler(Transform& t, const Vec3& degrees, float duration) {
    // Start from the equivalent angles nearest the target, so that each one turns the short way.
    Transform* tp = &t;
    // With x now at 350 and a target of 10, the difference is 20, so the start is read as -10 and
    // the tween runs from -10 to 10 instead of back through 340 degrees. The target itself is
    // never changed, so it ends on the angles asked for. Speed-based tweens use the same getter
    // and so measure the short way too.
    TweenAccessor<Vec3> access{[tp, degrees] {
                                   const Vec3 now = tp->LocalEulerAngles();
                                   return degrees - Vec3{math::DeltaAngle(now.x, degrees.x),
                                                         math::DeltaAngle(now.y, degrees.y),
                                                         math::DeltaAngle(now.z, degrees.z)};
                               },
                               [tp](const Vec3& v) { tp->SetLocalEulerAngles(v); }};
    return Make(t, TweenValue::To<Vec3>(std::move(access), degrees), duration);
}

Tween Tweens::Scale(Transform& t, float scale, float duration) {
    // The same factor goes to the three axes.
    return Scale(t, Vec3{scale}, duration);
}
Tween Tweens::Scale(Transform& t, const Vec3& scale, float duration) {
    return Make(t, TweenValue::To<Vec3>(Access(t, Vec3Property::LocalScale), scale), duration);
}
Tween Tweens::ScaleX(Transform& t, float x, float duration) {
    return MoveAxis(t, Vec3Property::LocalScale, 0, x, duration);
}
Tween Tweens::ScaleY(Transform& t, float y, float duration) {
    return MoveAxis(t, Vec3Property::LocalScale, 1, y, duration);
}
Tween Tweens::ScaleZ(Transform& t, float z, float duration) {
    return MoveAxis(t, Vec3Property::LocalScale, 2, z, duration);
}

Tween Tweens::Jump(Transform& t, const Vec3& position, float height, int jumps, float duration) {
    // The hops are added along math::Up to the position the accessor sets, here in world space.
    // LocalJump adds them in the parent's space, so a tilted parent tilts the hops.
    return Make(t, TweenValue::Jump(Access(t, Vec3Property::Position), position, height, jumps), duration);
}
Tween Tweens::LocalJump(Transform& t, const Vec3& position, float height, int jumps, float duration) {
    return Make(t, TweenValue::Jump(Access(t, Vec3Property::LocalPosition), position, height, jumps),
                duration);
}

Tween Tweens::ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    // The local position is shaken, so the object can still follow a moving parent meanwhile.
    return Shake(t, Vec3Property::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return Shake(t, Vec3Property::LocalPosition, duration, Vec3{strength}, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform& t, float duration, const Vec3& strength, int vibrato, float randomness,
                         bool fadeOut) {
    return Shake(t, Vec3Property::LocalScale, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    return Shake(t, Vec3Property::LocalScale, duration, Vec3{strength}, vibrato, randomness, fadeOut);
}

int Tweens::KillById(std::string_view id, bool complete, Scene* scene) {
    // The string and the integer ids are handled by separate overloads of the runner, both here
    // and in CompleteById.
    TweenRunner* runner = Existing(scene);
    return runner ? runner->KillById(id, complete) : 0;
}
int Tweens::KillById(int64_t id, bool complete, Scene* scene) {
    TweenRunner* runner = Existing(scene);
    return runner ? runner->KillById(id, complete) : 0;
}
int Tweens::CompleteById(std::string_view id, CompleteCallbacks callbacks, Scene* scene) {
    TweenRunner* runner = Existing(scene);
    return runner ? runner->CompleteById(id, callbacks) : 0;
}
int Tweens::CompleteById(int64_t id, CompleteCallbacks callbacks, Scene* scene) {
    TweenRunner* runner = Existing(scene);
    return runner ? runner->CompleteById(id, callbacks) : 0;
}

int Tweens::KillTarget(const Object& target, bool complete) {
    // The scene comes from the target itself, so a target in a scene other than the active one is
    // still found.
    TweenRunner* runner = Existing(SceneOf(target));
    return runner ? runner->KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete, Scene* scene) {
    TweenRunner* runner = Existing(scene);
    return runner ? runner->KillAll(complete) : 0;
}

void Tweens::SetCapacity(int tweens, int sequences, Scene* scene) {
    // Goes through Runner and not Existing, since room is best reserved before the first tween is
    // made.
    if (TweenRunner* runner = Runner(scene)) runner->SetCapacity(tweens, sequences);
}

}  // namespace engine
