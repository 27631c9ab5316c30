#pragma once
// Ready-made tweens and the scene-wide tween calls. A tween on a transform runs in the
// transform's scene and stops silently once the transform's object is destroyed; the others run
// in the given scene, or the active one.
//
//   Tweens::Scale(t, 1.2f, 0.3f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).OnComplete(done);
//   Sequence pop = Tweens::NewSequence();
//   pop.Append(Tweens::Scale(t, 1.3f, 0.1f)).Join(Tweens::LocalMoveY(t, 1.f, 0.1f))
//       .AppendInterval(0.2f).AppendCallback(done)
//       .SetTarget(&t).SetLink(t.gameObject()).SetId("pop");
//   Tweens::CompleteById("pop");  // ends at once: pop's OnComplete runs, `done` inside it does not
//   Tweens::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 1.f, 0.4f).SetTarget(group);
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

class Scene;

class Tweens {
public:
    // Any float, Vec2, Vec3, Vec4, Quat or Color, through a getter and a setter.
    template <Tweenable T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration,
                    Scene* scene = nullptr) {
        TweenRunner* runner = Runner(scene);
        return runner ? runner->To<T>(std::move(getter), std::move(setter), end, duration) : Tween{};
    }
    static Sequence NewSequence(Scene* scene = nullptr);
    // Calls back after `seconds`, on real time unless told otherwise.
    static Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = true,
                             Scene* scene = nullptr);

    static Tween Move(Transform& transform, const Vec3& position, float duration);
    static Tween MoveX(Transform& transform, float x, float duration);
    static Tween MoveY(Transform& transform, float y, float duration);
    static Tween MoveZ(Transform& transform, float z, float duration);
    static Tween LocalMove(Transform& transform, const Vec3& position, float duration);
    static Tween LocalMoveX(Transform& transform, float x, float duration);
    static Tween LocalMoveY(Transform& transform, float y, float duration);
    static Tween LocalMoveZ(Transform& transform, float z, float duration);

    // To a target rotation, the shortest way.
    static Tween Rotate(Transform& transform, const Quat& rotation, float duration);
    static Tween LocalRotate(Transform& transform, const Quat& rotation, float duration);
    // Turns by `degrees` about `axis` on top of the rotation it starts with; any angle, 360 and
    // beyond included. Space::World: an axis fixed in the world; Space::Self: the object's own axis.
    static Tween RotateAdd(Transform& transform, const Vec3& axis, float degrees, float duration,
                           Space space = Space::World);
    // To local Euler angles (degrees), each angle the short way round.
    static Tween LocalEuler(Transform& transform, const Vec3& degrees, float duration);

    static Tween Scale(Transform& transform, float scale, float duration);
    static Tween Scale(Transform& transform, const Vec3& scale, float duration);
    static Tween ScaleX(Transform& transform, float x, float duration);
    static Tween ScaleY(Transform& transform, float y, float duration);
    static Tween ScaleZ(Transform& transform, float z, float duration);

    // Hops `jumps` times on the way, each hop `height` above the straight path.
    static Tween Jump(Transform& transform, const Vec3& position, float height, int jumps, float duration);
    static Tween LocalJump(Transform& transform, const Vec3& position, float height, int jumps,
                           float duration);

    // Shakes the local position (or scale) about where it starts and ends there. `vibrato` turns
    // per second; `randomness` in degrees, how far each turn may stray from straight back (0..180);
    // `fadeOut` shrinks the turns toward the end. Linear unless eased otherwise.
    static Tween ShakePosition(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);
    static Tween ShakePosition(Transform& transform, float duration, float strength = 1.f, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true);
    static Tween ShakeScale(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                            float randomness = 90.f, bool fadeOut = true);
    static Tween ShakeScale(Transform& transform, float duration, float strength = 1.f, int vibrato = 10,
                            float randomness = 90.f, bool fadeOut = true);

    // Top-level tweens and sequences only; each answers how many it acted on. Completing runs
    // each one's own OnComplete but not the callbacks placed inside a sequence, unless told otherwise.
    static int KillById(std::string_view id, bool complete = false, Scene* scene = nullptr);
    static int KillById(int64_t id, bool complete = false, Scene* scene = nullptr);
    static int CompleteById(std::string_view id, CompleteCallbacks callbacks = CompleteCallbacks::Own,
                            Scene* scene = nullptr);
    static int CompleteById(int64_t id, CompleteCallbacks callbacks = CompleteCallbacks::Own,
                            Scene* scene = nullptr);
    // Every tween whose target is `target` (the transform, for the ready-made ones), in its scene.
    static int KillTarget(const Object& target, bool complete = false);
    static int KillAll(bool complete = false, Scene* scene = nullptr);
    static void SetCapacity(int tweens, int sequences, Scene* scene = nullptr);

    // The scene's tween runner (the active scene's when none is given); nullptr with a logged
    // error when there is no scene.
    static TweenRunner* Runner(Scene* scene = nullptr);
};

}  // namespace engine
