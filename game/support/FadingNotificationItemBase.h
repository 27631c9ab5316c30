#pragma once
#include <functional>
#include <string_view>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/support/FadingNotificationCreator.h"

// One floating text of the notification pool: it moves from a point to another along its motion
// curve and fades out, then hides itself and goes back to the pool.
class FadingNotificationItemBase : public engine::Component {
public:
    // Progress of the motion over its duration, from 0 to 1.
    engine::AnimationCurve motionCurve = engine::AnimationCurve::EaseInOut();
    float motionDuration = 1.f;

    template <class V>
    void Reflect(V& v) {
        v("motionCurve", motionCurve);
        v("motionDuration", motionDuration);
    }

    virtual FadingNotificationCreator::CreationSpace Space() const = 0;
    // Shown, not waiting in the pool.
    bool IsAlive() const;

    void StartNotification(const engine::Vec3& from, const engine::Vec3& to, std::string_view text,
                           std::function<void()> onComplete);

protected:
    virtual void OnUpdate(float motionFactor) = 0;
    virtual void PostStartNotification(std::string_view text) = 0;
    void Update() override;

    engine::Vec3 _from{0.f};
    engine::Vec3 _to{0.f};

private:
    double _startTime = 0.0;
    std::function<void()> _onComplete;
};
