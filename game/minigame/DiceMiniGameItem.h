#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Sequence.h"
#include "game/minigame/BoostType.h"
#include "game/runner/MiniGameItemBase.h"

class MathGateDice;
class MinigameBoostArea;
class MultiplierMiniGameItem;
class Trajectory;

// A die hovering over a dice gate: collected, its faces take the gate's lane numbers; in the dice
// mini-game it is dragged to aim, thrown with real physics, and read from the face that ends on top.
class DiceMiniGameItem final : public MiniGameItemBase {
public:
    static constexpr int FaceCount = 6;
    // The item sits this far past its gate, and its die this high and far inside the item.
    static constexpr float GateLead = 1.f;
    static constexpr engine::Vec3 DiceLocalPosition{0.f, 3.f, 2.f};

    engine::Handle<engine::GameObject> diceObject;
    engine::Handle<engine::Rigidbody> diceRigidbody;
    engine::Handle<engine::BoxCollider> diceCollider;
    engine::Handle<engine::GameObject> indicatorObject;
    engine::Handle<engine::GameObject> validIndicatorObject;
    std::array<engine::Handle<engine::WorldText>, FaceCount> diceSurfaces;
    engine::Handle<MathGateDice> mathGateDice;
    // The gate as a path from the level root, for levels that place the die apart from its gate.
    std::string gatePath;
    // Steering gain of a throw, and how high above the marker it steers to.
    float velocityMultiplier = 2.f;
    float veloticyTargetY = 1.f;
    // Game seconds a thrown die may take to come to rest before it is read as it lies.
    float maxSettleTime = 8.f;

    template <class V>
    void Reflect(V& v) {
        MiniGameItemBase::Reflect(v);
        v("diceObject", diceObject);
        v("diceRigidbody", diceRigidbody);
        v("diceCollider", diceCollider);
        v("indicatorObject", indicatorObject);
        v("validIndicatorObject", validIndicatorObject);
        v("diceSurfaces", diceSurfaces);
        v("mathGateDice", mathGateDice);
        v("gatePath", gatePath);
        v("velocityMultiplier", velocityMultiplier);
        v("veloticyTargetY", veloticyTargetY);
        v("maxSettleTime", maxSettleTime);
    }

    // The layers the result is read against: boost areas and tokens.
    static uint32_t HitFlags();
    // Of face heights, the index of the highest; the lowest index wins exact ties.
    static int TopFaceIndex(const std::array<float, FaceCount>& heights);

    BoostType rewardType = BoostType::None;
    float diceValue = 0.f;
    bool isThrowed = false;

    bool CanThrow() const { return _canThrow; }
    bool HasHit() const { return hasHit; }
    bool HasValidHit() const { return hasValidHit; }
    MinigameBoostArea* BoostArea() const { return boostArea.Get(); }
    MultiplierMiniGameItem* MultiplierItem() const { return multiplierItem.Get(); }
    engine::Vec3 DicePosition() const;
    // The value of a face, read from its text; 0 with a logged error when it is no integer.
    int FaceValue(int face) const;
    float ConveyorBeltOffsetX() const override { return diceOffset.x; }

    void SetDistanceAndDiceGate(float distance, MathGateDice& gate);
    void OnCollect(std::function<void()> callback);
    void OnEnterMinigame(Trajectory& trajectory);
    // Aims through a screen point as a drag does: markers and arc follow.
    void Aim(const engine::Vec2& screenPoint);
    // Lets go as a release does: throws when the aim hit something.
    void Release(const engine::Vec2& screenPoint);
    void CheckDiceValueAndBoosterArea();
    void ThrowDice();
    // Stops waiting for a die that never comes to rest: it is read as it lies.
    void ForceStop();

    void OnPointerDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    engine::Event<DiceMiniGameItem&> OnStop;
    engine::Event<> OnThrow;

protected:
    void OnInitialize() override;
    void OnProgressChanged(float) override {}
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    enum class ThrowPhase : uint8_t { None, Steering, Settling, Resting };

    void RayOperations(const engine::Vec2& screenPoint);
    void SetFaceTexts(const std::array<int, FaceCount>& values);
    MathGateDice* FindGate();
    void Finish();

    engine::Vec3 diceOffset{0.f};
    engine::Sequence _collectSequence;
    engine::Sequence hoverSequence;
    engine::Vec3 aimPoint_{0.f};
    engine::Handle<MinigameBoostArea> boostArea;
    engine::Handle<MultiplierMiniGameItem> multiplierItem;
    engine::Handle<Trajectory> _trajectory;
    ThrowPhase phase_ = ThrowPhase::None;
    float throwCounter_ = 0.f;
    float settleTime_ = 0.f;
    float restTime_ = 0.f;
    double _lastSfxPlayedTime = -1.0;
    bool hasHit = false;
    bool hasValidHit = false;
    bool _canThrow = false;
};
