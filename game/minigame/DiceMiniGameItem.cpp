/*
 * Carries a die from the road to a scored throw. OnInitialize binds it to its gate and leaves it
 * hovering; OnCollect turns it while the gate's numbers appear on its faces; OnEnterMinigame hands
 * it a trajectory and frees its body. Drag events then aim, the pointer's release starts the
 * throw, and FixedUpdate steps phase_ through Steering and Settling to Resting, where OnStop is
 * raised. Reading the result is a separate call, CheckDiceValueAndBoosterArea. _canThrow gates
 * aiming and throwing, and the position of indicatorObject links the aim to the flight.
 */
#include "game/minigame/DiceMiniGameItem.h"

#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/TagsAndLayers.h"
#include "game/minigame/MinigameBoostArea.h"
#include "game/minigame/MultiplierMiniGameItem.h"
#include "game/minigame/Trajectory.h"
#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/support/AudioManager.h"
#include "game/support/TweenUtilities.h"
#include "game/track/MathGateDice.h"

namespace {
constexpr float FaceTurnDuration = 0.1f;
constexpr float SettleDuration = 0.5f;
constexpr engine::Vec3 CollectedDiceLocalPosition{0.f, 0.52f, 0.f};
constexpr float MarkerLift = 0.1f;
constexpr float RestSpeed = 0.05f;
constexpr float RestTime = 0.5f;
constexpr float MaxAngularSpeed = 7.f;
constexpr float MinElapsedTimeToTriggerSfx = 0.1f;
constexpr float ResultCastDistance = 100.f;
constexpr int ResultHitCount = 5;
// Added to the box's half height and also used to lower its centre: for a die of height 1 the half
// height becomes 0.8 and the centre drops 0.3, so the top stays level with the die's and the
// bottom reaches 0.6 below it.
constexpr float TokenReach = 0.3f;
// Below this height a die has fallen off the play field and is read as it lies.
constexpr float FallenHeight = -20.f;
}  // namespace

uint32_t DiceMiniGameItem::HitFlags() {
    static const uint32_t flags = (1u << TagsAndLayers::BoostAreaItemLayerIndex()) |
                                  (1u << TagsAndLayers::MinigameMultiplierLayerIndex());
    return flags;
}

// The strict comparison keeps the lowest index on a tie: 0.2, 0.9, 0.9 yields 1. If every face is
// missing and thus at -INFINITY, face 0 is returned.
int DiceMiniGameItem::TopFaceIndex(const std::array<float, FaceCount>& heights) {
    int top = 0;
    for (int i = 1; i < FaceCount; ++i)
        if (heights[static_cast<size_t>(i)] > heights[static_cast<size_t>(top)]) top = i;
    return top;
}

engine::Vec3 DiceMiniGameItem::DicePosition() const {
    const engine::GameObject* dice = diceObject.Get();
    return dice ? dice->transform().Position() : transform().Position();
}

// The text on the face is the source of the number, so what the player sees is what counts. face
// must lie in 0 .. FaceCount - 1.
int DiceMiniGameItem::FaceValue(int face) const {
    const engine::WorldText* text = diceSurfaces[static_cast<size_t>(face)].Get();
    long long value = 0;
    if (text && engine::ParseInt(text->text, value)) return static_cast<int>(value);
    engine::LogError("Die \"", gameObject().Path(), "\": face ", face, " shows \"", text ? text->text : "",
                     "\", which is no whole number; it counts 0");
    return 0;
}

// Resolves the gate once: a gate already set wins, otherwise gatePath is looked up from the
// level's root and the result is kept. Returns null for an empty path, a missing level or a path
// that leads to no gate.
MathGateDice* DiceMiniGameItem::FindGate() {
    if (mathGateDice || gatePath.empty()) return mathGateDice.Get();
    ::RunnerLevelObjectTransform* placement = RunnerLevelObjectTransform();
    const RunnerLevel* level = placement ? placement->ParentRunnerLevel() : nullptr;
    const engine::Transform* found = level ? level->transform().Find(gatePath) : nullptr;
    if (!found)
        engine::LogError("Die \"", gameObject().Path(), "\": gatePath \"", gatePath,
                         "\" names no object in the level");
    mathGateDice = found ? found->gameObject().GetComponent<MathGateDice>() : nullptr;
    return mathGateDice.Get();
}

void DiceMiniGameItem::OnInitialize() {
    if (!FindGate()) {
        engine::LogError("Die \"", gameObject().Path(), "\" has no dice gate; it is removed");
        scene().Destroy(&gameObject());
        return;
    }
    // Runs before diceOffset is read below, because it puts the die back at DiceLocalPosition.
    SetDistanceAndDiceGate(mathGateDice->RoadDistance() + GateLead, *mathGateDice.Get());
    hoverSequence = TweenUtilities::DoHover(transform(), 1.f, 2.f);
    rewardType = BoostType::None;
    diceValue = 0.f;
    isThrowed = false;
    for (const auto& face : diceSurfaces)
        if (engine::WorldText* text = face.Get()) text->gameObject().SetActive(false);
    if (engine::GameObject* dice = diceObject.Get()) diceOffset = dice->transform().LocalPosition();
    // Kinematic until OnEnterMinigame, so physics does not move the die on the road and
    // OnCollisionEnter plays no sound for it.
    if (engine::Rigidbody* body = diceRigidbody.Get()) body->SetIsKinematic(true);
}

void DiceMiniGameItem::SetDistanceAndDiceGate(float distance, MathGateDice& gate) {
    mathGateDice = &gate;
    if (engine::GameObject* dice = diceObject.Get()) dice->transform().SetLocalPosition(DiceLocalPosition);
    if (::RunnerLevelObjectTransform* placement = RunnerLevelObjectTransform()) {
        placement->roadDistance = distance;
        placement->roadOffset = 0.f;
        placement->UpdateTransform();
    }
}

void DiceMiniGameItem::SetFaceTexts(const std::array<int, FaceCount>& values) {
    for (int i = 0; i < FaceCount; ++i)
        if (engine::WorldText* text = diceSurfaces[static_cast<size_t>(i)].Get())
            text->SetText(std::to_string(values[static_cast<size_t>(i)]));
}

// The callback fires when the sequence ends, or at once if there is no die object to turn. Without
// a gate every face is given 0.
void DiceMiniGameItem::OnCollect(std::function<void()> callback) {
    hoverSequence.Kill();
    // The hover can be cut off at any height, so the item is put back at y 0.
    engine::Vec3 position = transform().Position();
    position.y = 0.f;
    transform().SetPosition(position);
    const std::array<int, FaceCount> values =
        mathGateDice ? mathGateDice->DiceValues() : std::array<int, FaceCount>{};
    SetFaceTexts(values);
    engine::GameObject* dice = diceObject.Get();
    if (!dice) {
        if (callback) callback();
        return;
    }
    engine::Transform& die = dice->transform();
    _collectSequence = engine::Tweens::NewSequence(&scene());
    // Face by face the die turns and shows the next lane's number.
    for (int i = 0; i < FaceCount; ++i) {
        // Axis and angle change at faces 3 and 4: a quarter turn about left, then a half turn
        // about right to bring up the opposite side. The other faces take quarter turns about
        // down.
        const engine::Vec3 axis =
            i == 3 ? engine::math::Left : (i == 4 ? engine::math::Right : engine::math::Down);
        _collectSequence.Append(engine::Tweens::RotateAdd(die, axis, i == 4 ? 180.f : 90.f, FaceTurnDuration))
            .AppendCallback([face = diceSurfaces[static_cast<size_t>(i)]] {
                if (face) face->gameObject().SetActive(true);
            });
    }
    _collectSequence.Append(engine::Tweens::RotateAdd(die, engine::math::Back, 90.f, FaceTurnDuration))
        .Append(engine::Tweens::LocalMove(die, CollectedDiceLocalPosition, SettleDuration))
        .SetLink(gameObject())
        .OnComplete(std::move(callback));
}

// Ends the passive stage: the solid collider and dynamic body let the die fly and hit things, and
// _canThrow is what Aim, Release and ThrowDice wait for.
void DiceMiniGameItem::OnEnterMinigame(Trajectory& trajectory) {
    _trajectory = &trajectory;
    _canThrow = true;
    if (engine::BoxCollider* shape = diceCollider.Get()) shape->SetIsTrigger(false);
    if (engine::Rigidbody* body = diceRigidbody.Get()) {
        body->SetIsKinematic(false);
        body->SetAngularDrag(0.1f);
        body->SetDrag(0.f);
    }
}

// Sets the two flags and the aim point from what the pointer's ray hits. On a miss both flags are
// false and aimPoint_ keeps its last value.
void DiceMiniGameItem::RayOperations(const engine::Vec2& screenPoint) {
    hasHit = false;
    hasValidHit = false;
    const engine::Camera* camera = engine::Camera::MainOf(scene());
    if (!camera) return;
    engine::RaycastHit hit;
    // The thrower and the dice never block the aim: the player stands between the camera and the field.
    const uint32_t layers =
        engine::PhysicsWorld::AllLayers & ~(1u << engine::Layers::NameToLayer("Ignore Raycast")) &
        ~(1u << TagsAndLayers::MainPlayerLayerIndex()) & ~(1u << TagsAndLayers::MiniGameItemLayerIndex());
    if (!scene().System<engine::PhysicsWorld>().Raycast(camera->ScreenPointToRay(screenPoint), hit,
                                                        engine::PhysicsWorld::Infinity, layers))
        return;
    // The point hit, not its object's origin: the road under the field starts behind the die.
    hasHit = glm::dot(hit.point - DicePosition(), transform().Forward()) > 0.f;
    const int layer = hit.collider->gameObject().Layer();
    // Judged by layer alone, so this can be true while hasHit is false, for a target that is not
    // in front of the die; callers test both.
    hasValidHit = layer == TagsAndLayers::BoostAreaItemLayerIndex() ||
                  layer == TagsAndLayers::MinigameMultiplierLayerIndex();
    aimPoint_ = hit.point + engine::math::Up * MarkerLift;
}

// Shows one marker at a time: the valid one on an area or token, the plain one on any other point
// ahead. With a hit ahead the plain marker is moved even while hidden, because the throw steers to
// it.
void DiceMiniGameItem::Aim(const engine::Vec2& screenPoint) {
    if (!_canThrow) return;
    RayOperations(screenPoint);
    engine::GameObject* marker = indicatorObject.Get();
    engine::GameObject* validMarker = validIndicatorObject.Get();
    if (marker && hasHit) marker->transform().SetPosition(aimPoint_);
    if (validMarker && hasValidHit) validMarker->transform().SetPosition(aimPoint_);
    if (marker) marker->SetActive(hasHit && !hasValidHit);
    if (validMarker) validMarker->SetActive(hasValidHit);
    Trajectory* arc = _trajectory.Get();
    engine::GameObject* dice = diceObject.Get();
    if (!arc || !dice) return;
    engine::GameObject* end = hasValidHit ? validMarker : marker;
    if ((!hasHit && !hasValidHit) || !end)
        arc->Hide();
    else
        arc->Show(dice->transform(), end->transform());
}

void DiceMiniGameItem::Release(const engine::Vec2& screenPoint) {
    if (Trajectory* arc = _trajectory.Get()) arc->Hide();
    // These flags still come from the last Aim, so a release without a successful aim throws
    // nothing.
    if (!_canThrow || (!hasHit && !hasValidHit)) return;
    // If this second ray misses, the marker keeps its last place and the die is still thrown
    // there.
    RayOperations(screenPoint);
    // The throw steers to the marker that was shown; a hit on an area or token moves both.
    if (engine::GameObject* marker = indicatorObject.Get(); marker && (hasHit || hasValidHit))
        marker->transform().SetPosition(aimPoint_);
    if (engine::GameObject* marker = indicatorObject.Get()) marker->SetActive(false);
    if (engine::GameObject* marker = validIndicatorObject.Get()) marker->SetActive(false);
    ThrowDice();
}

void DiceMiniGameItem::OnPointerDrag(const engine::PointerEventData& data) {
    Aim(data.position);
}

void DiceMiniGameItem::OnPointerUp(const engine::PointerEventData& data) {
    Release(data.position);
}

void DiceMiniGameItem::ThrowDice() {
    if (!_canThrow) return;
    _canThrow = false;
    AudioManager::PlaySound(SoundID::DiceThrow);
    // The markers stay where they were aimed while the die flies.
    if (engine::GameObject* marker = indicatorObject.Get()) marker->transform().SetParent(nullptr);
    if (engine::GameObject* marker = validIndicatorObject.Get()) marker->transform().SetParent(nullptr);
    phase_ = ThrowPhase::Steering;
    throwCounter_ = 0.f;
    settleTime_ = 0.f;
    restTime_ = 0.f;
    OnThrow.Raise();
}

void DiceMiniGameItem::FixedUpdate() {
    engine::Rigidbody* body = diceRigidbody.Get();
    if (phase_ == ThrowPhase::None || phase_ == ThrowPhase::Resting) return;
    if (!body) {
        Finish();
        return;
    }
    const float h = engine::Time::FixedDeltaTime;
    // A die spun faster than this cuts through the floor between two steps.
    const engine::Vec3 spin = body->AngularVelocity();
    if (glm::length(spin) > MaxAngularSpeed) body->SetAngularVelocity(glm::normalize(spin) * MaxAngularSpeed);
    if (phase_ == ThrowPhase::Steering) {
        throwCounter_ += h;
        const engine::GameObject* marker = indicatorObject.Get();
        const engine::Vec3 target =
            (marker ? marker->transform().Position() : aimPoint_) + engine::math::Up * veloticyTargetY;
        // Speed is proportional to the distance left, so the die slows as it arrives: with a
        // multiplier of 2 it goes 6 units per second at 3 units away and 2 at 1.
        const engine::Vec3 velocity = velocityMultiplier * (target - DicePosition());
        body->SetVelocity(velocity);
        body->AddTorque(velocity);
        // Steering lasts one second of fixed steps whether or not the target is reached; after
        // that the velocity is no longer overwritten.
        if (throwCounter_ >= 1.f) phase_ = ThrowPhase::Settling;
        return;
    }
    // At rest once it neither moves nor turns for a while; a die that never settles, or has fallen
    // off the field, is read as it lies.
    settleTime_ += h;
    const bool still =
        glm::length(body->Velocity()) <= RestSpeed && glm::length(body->AngularVelocity()) <= RestSpeed;
    // One moving step resets the count, so the stillness must be unbroken; at a step of 0.02 s
    // that is about 25 steps.
    restTime_ = still ? restTime_ + h : 0.f;
    if (restTime_ >= RestTime) {
        Finish();
    } else if (settleTime_ >= maxSettleTime || DicePosition().y < FallenHeight) {
        engine::LogWarning("Die \"", gameObject().Path(), "\" did not come to rest; it is read as it lies");
        Finish();
    }
}

// Ends the die's turn from outside. An unthrown or flying die finishes and raises OnStop; one that
// has finished raises nothing again.
void DiceMiniGameItem::ForceStop() {
    _canThrow = false;
    if (!isThrowed) Finish();
}

// Sets both guards before raising OnStop: FixedUpdate skips Resting and ForceStop skips a thrown
// die, so one throw is reported once.
void DiceMiniGameItem::Finish() {
    phase_ = ThrowPhase::Resting;
    isThrowed = true;
    OnStop.Raise(*this);
}

void DiceMiniGameItem::OnCollisionEnter(const engine::Collision&) {
    const engine::Rigidbody* body = diceRigidbody.Get();
    if (!body || body->IsKinematic()) return;
    const double now = engine::Time::GameTime();
    // A negative time means nothing has been played yet. After a hit at 2.00 s, one at 2.05 s is
    // silent and one at 2.12 s sounds.
    if (_lastSfxPlayedTime >= 0.0 && now - _lastSfxPlayedTime < MinElapsedTimeToTriggerSfx) return;
    _lastSfxPlayedTime = now;
    // Several dice landing at once are throttled by the audio manager as well.
    AudioManager::PlaySound(SoundID::DiceHit, false);
}

// Reads the landed die in three steps: the number on the highest face, the boost area below, the
// token touched. A later call takes the die off a token it has left.
void DiceMiniGameItem::CheckDiceValueAndBoosterArea() {
    std::array<float, FaceCount> heights{};
    for (int i = 0; i < FaceCount; ++i) {
        const engine::WorldText* face = diceSurfaces[static_cast<size_t>(i)].Get();
        heights[static_cast<size_t>(i)] = face ? face->transform().Position().y : -INFINITY;
    }
    const int top = TopFaceIndex(heights);
    const int faceValue = FaceValue(top);
    const engine::WorldText* topFace = diceSurfaces[static_cast<size_t>(top)].Get();
    // Starts one unit above the top face, so the ray passes down through the die to whatever it
    // lies on.
    const engine::Vec3 from = (topFace ? topFace->transform().Position() : DicePosition()) + engine::math::Up;

    engine::PhysicsWorld& physics = scene().System<engine::PhysicsWorld>();
    std::array<engine::RaycastHit, ResultHitCount> hits{};
    const int areaHits = physics.RaycastAll(engine::Ray(from, engine::math::Down), hits, ResultCastDistance,
                                            HitFlags(), engine::QueryTriggers::Collide);
    MinigameBoostArea* area = nullptr;
    for (int i = 0; i < areaHits && !area; ++i) {
        engine::GameObject& hitObject = hits[static_cast<size_t>(i)].collider->gameObject();
        if (hitObject.Layer() == TagsAndLayers::BoostAreaItemLayerIndex())
            area = hitObject.GetComponentInChildren<MinigameBoostArea>(true);
    }

    // The token under the die is the one its box, reaching a little below it, overlaps: a token
    // the die rests in is already inside the box, where a cast from the die's centre misses it.
    const engine::Vec3 center = (diceCollider ? diceCollider->WorldBounds().center : DicePosition()) +
                                engine::math::Down * TokenReach;
    const engine::Vec3 half =
        (diceObject ? diceObject->transform().LocalScale() * 0.5f : engine::Vec3(0.5f)) +
        engine::Vec3(0.f, TokenReach, 0.f);
    std::array<engine::Collider*, ResultHitCount> overlaps{};
    // Turned like this item, not like the tumbled die, so the added reach does not swing sideways
    // with the face it landed on.
    const int tokenHits = physics.OverlapBox(center, half, overlaps, transform().Rotation(), HitFlags(),
                                             engine::QueryTriggers::Collide);
    MultiplierMiniGameItem* token = nullptr;
    for (int i = 0; i < tokenHits && !token; ++i) {
        engine::GameObject& hitObject = overlaps[static_cast<size_t>(i)]->gameObject();
        if (hitObject.Layer() == TagsAndLayers::MinigameMultiplierLayerIndex())
            token = hitObject.GetComponentInParent<MultiplierMiniGameItem>(true);
    }

    if (engine::GameObject* marker = indicatorObject.Get()) marker->SetActive(false);
    if (engine::GameObject* marker = validIndicatorObject.Get()) marker->SetActive(false);
    if (area) {
        boostArea = area;
        rewardType = area->boostType;
    }
    // Starts from the face again, so a repeated check never feeds an earlier Apply result back
    // into Apply.
    diceValue = static_cast<float>(faceValue);
    // A die that rolled from one token onto another, or off, leaves the list it was on.
    if (MultiplierMiniGameItem* previous = multiplierItem.Get(); previous && previous != token)
        previous->RemoveDiceFromList(*this);
    // Assigned even when null, so a die that has left its token no longer refers to it.
    multiplierItem = token;
    if (token) {
        diceValue = token->Apply(diceValue);
        token->AddDiceToList(*this);
    }
}

void DiceMiniGameItem::OnDestroy() {
    OnStop.Clear();
    OnThrow.Clear();
}
