/*
 * Carries collected items to the station while the belt's stripes scroll at the same speed.
 * Initialize fetches the material and settles slideSpeed_ and uvScale, which the other methods
 * divide by, so it comes before SetLength, RideDuration and CollectItem. CollectItem drives an
 * item with one tween, makes it disappear and then raises the completion event. Update moves only
 * the texture; items and stripes match through the shared speed.
 */
#include "game/runner/ConveyorBelt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConfigs.h"
#include "game/core/ShaderPropertyID.h"
#include "game/runner/MiniGameItemBase.h"
#include "game/support/TweenUtilities.h"

namespace {
constexpr float FallbackSlideSpeed = 20.f;
constexpr float AlignDuration = 0.5f;
constexpr float HopHeight = 2.f;
constexpr float HopHalfDuration = 0.25f;
constexpr float DisappearDuration = 0.2f;
}  // namespace

engine::Vec2 ConveyorBelt::StripeOffset() const {
    return _slidingMaterial ? _slidingMaterial->GetTextureOffset(ShaderPropertyID::_DoubleColorMap())
                            : engine::Vec2(0.f);
}

void ConveyorBelt::Initialize() {
    // The renderer's own copy: belts of different lengths keep their own stripes.
    if (engine::MeshRenderer* mesh = beltMesh.Get())
        _slidingMaterial = &mesh->GetMaterial();
    else
        engine::LogError("Conveyor belt \"", gameObject().Path(), "\" has no belt mesh; it is invisible");
    slideSpeed_ = GameConfigs::Current().ConveyorBeltSlideSpeed;
    // A belt that stands still (or runs backwards) would never deliver: a remote 0 must not stop the game.
    if (!(slideSpeed_ > 0.f) || !std::isfinite(slideSpeed_)) {
        engine::LogError("Conveyor belt \"", gameObject().Path(), "\": ConveyorBeltSlideSpeed ", slideSpeed_,
                         " is not above 0; ", FallbackSlideSpeed, " is used");
        slideSpeed_ = FallbackSlideSpeed;
    }
    // Written as a negated test so that NaN, which is not above 0 either, is caught as well.
    if (!(uvScale > 0.f)) {
        engine::LogError("Conveyor belt \"", gameObject().Path(), "\": uvScale ", uvScale,
                         " is not above 0; 8 is used");
        uvScale = 8.f;
    }
    isInitialized_ = true;
}

void ConveyorBelt::SetLength(float beltLength) {
    length_ = std::max(beltLength, 0.f);
    engine::MeshRenderer* mesh = beltMesh.Get();
    if (!mesh) return;
    engine::Transform& belt = mesh->transform();
    const engine::Vec3 scale = belt.LocalScale();
    belt.SetLocalScale(engine::Vec3(scale.x, scale.y, length_));
    const engine::Vec3 position = belt.LocalPosition();
    // The middle moves back by half the length so that the front end stays at the belt object:
    // length 40 gives z -20 and a span from 0 to -40. With uvScale 8 the stripes then repeat 5
    // times.
    belt.SetLocalPosition(engine::Vec3(position.x, position.y, -length_ * 0.5f));
    if (!_slidingMaterial) return;
    const engine::Vec2 stripes = _slidingMaterial->GetTextureScale(ShaderPropertyID::_DoubleColorMap());
    _slidingMaterial->SetTextureScale(ShaderPropertyID::_DoubleColorMap(),
                                      engine::Vec2(stripes.x, length_ / uvScale));
}

float ConveyorBelt::RideDuration(const engine::Vec3& itemPosition) const {
    // Only the part along the belt counts, so 30 units at speed 20 take 1.5 s however far the item
    // is to the side. An item level with or past the station gets 0.
    return std::max(glm::dot(transform().Position() - itemPosition, transform().Forward()), 0.f) /
           slideSpeed_;
}

// The belt may stand on a turned road: the ride runs along the belt's own axes, not the world's.
void ConveyorBelt::CollectItem(MiniGameItemBase& item) {
    engine::Transform& target = item.transform();
    const engine::Vec3 start = target.Position();
    const engine::Vec3 right = transform().Right();
    const engine::Vec3 forward = transform().Forward();
    const engine::Vec3 belt = transform().Position() + right * item.ConveyorBeltOffsetX();
    const engine::Vec3 toBelt = belt - start;
    const float sideways = glm::dot(toBelt, right);
    const float along = glm::dot(toBelt, forward);
    const float rideDuration = RideDuration(start);
    // An item 5 units away rides only 0.25 s at speed 20, but the tween still lasts 0.5 s so that
    // the sideways move and the hop can finish.
    const float duration = std::max({rideDuration, AlignDuration, 2.f * HopHalfDuration});
    // A handle, because the item can be destroyed while its ride is running.
    engine::Handle<engine::Transform> moved = &target;
    // Shared because the getter and the setter are separate lambdas that must see the same clock.
    auto elapsed = std::make_shared<float>(0.f);
    engine::Sequence ride = engine::Tweens::NewSequence(&scene());
    ride.Append(engine::Tweens::To<float>(
                    [elapsed] { return *elapsed; },
                    [=](const float& seconds) {
                        *elapsed = seconds;
                        if (!moved) return;
                        // Side, ride and hop each run at their own pace from one clock. The hop's
                        // sine peaks 2 units up at 0.25 s and is back at about 0 from 0.5 s on.
                        const float side = std::min(seconds / AlignDuration, 1.f);
                        const float ride = rideDuration > 0.f ? std::min(seconds / rideDuration, 1.f) : 1.f;
                        const float hop = std::min(seconds / (2.f * HopHalfDuration), 1.f);
                        const float height = start.y + (belt.y - start.y) * ride +
                                             HopHeight * std::sin(hop * std::numbers::pi_v<float>);
                        engine::Vec3 position = start + right * (sideways * side) + forward * (along * ride);
                        // The height replaces the y of the sum, so the rise of a sloped belt is
                        // not counted twice.
                        position.y = height;
                        moved->SetPosition(position);
                    },
                    duration, duration, &scene())
                    .SetEase(engine::Ease::Linear))
        .Append(TweenUtilities::DoDisappear(target, DisappearDuration))
        .SetLink(item.gameObject())
        .OnComplete(
            [self = engine::Handle<ConveyorBelt>(this), handle = engine::Handle<MiniGameItemBase>(&item)] {
                // A belt gone with its level has no one left to tell.
                ConveyorBelt* beltComponent = self.Get();
                MiniGameItemBase* arrived = handle.Get();
                if (beltComponent && arrived)
                    beltComponent->OnMiniGameItemTransportationCompleted.Raise(*arrived);
            });
}

void ConveyorBelt::Update() {
    if (!isInitialized_ || !_slidingMaterial) return;
    engine::Vec2 offset = _slidingMaterial->GetTextureOffset(ShaderPropertyID::_DoubleColorMap());
    // A repeat covers uvScale units, so speed 20 over 8 scrolls 2.5 repeats per second, in step
    // with the items. fmod keeps the offset within one repeat, so it does not grow and lose float
    // precision.
    offset.y = std::fmod(offset.y - slideSpeed_ / uvScale * engine::Time::DeltaTime(), 1.f);
    _slidingMaterial->SetTextureOffset(ShaderPropertyID::_DoubleColorMap(), offset);
}

void ConveyorBelt::OnDestroy() {
    OnMiniGameItemTransportationCompleted.Clear();
}
