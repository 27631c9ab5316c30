/*
 * Builds a row of lanes from level data, then at play time maps a world position to a lane and
 * passes values through it. LayoutLanes must run before Initialize, because it fills the lane list
 * that Initialize, the position lookup and the operations all read. The box trigger made in
 * Initialize doubles as the "not used yet" flag: consuming the gate disables it, and IsUsable
 * reads it back. Lane order, left to right, ties the data, the child objects and the lookup
 * together.
 */
#include "game/track/MathGate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/support/AudioManager.h"
#include "game/track/MathGateSub.h"

// Looked up on first use and kept in a handle; an empty handle makes the next call search again.
RunnerLevelObjectTransform* MathGate::RunnerLevelObjectTransformComponent() {
    if (!_runnerLevelObjectTransform)
        _runnerLevelObjectTransform = GetComponent<RunnerLevelObjectTransform>();
    return _runnerLevelObjectTransform.Get();
}

void MathGate::Initialize() {
    for (const auto& lane : mathGateSubs_)
        if (MathGateSub* sub = lane.Get()) sub->Initialize();
    CreateBoxTrigger();
    if (IsMoving) StartHorizontalMove();
    isInitialized_ = true;
}

// Also false before Initialize, as there is no trigger yet.
bool MathGate::IsUsable() const {
    const engine::BoxCollider* trigger = boxTrigger_.Get();
    return trigger && trigger->Enabled();
}

MathGateSub* MathGate::GetMathGateSubForPosition(const engine::Vec3& position) const {
    const size_t count = mathGateSubs_.size();
    if (count == 0) return nullptr;
    if (count == 1) return mathGateSubs_.front().Get();
    const float totalWidth = TotalWidth();
    // A gate of no width has no lane borders to tell its lanes apart.
    if (!(totalWidth > 0.f)) return mathGateSubs_.front().Get();
    // Measured in the gate's own space, so the lookup still holds while the gate slides or stands
    // turned on a bend.
    const float x = transform().InverseTransformPoint(position).x;
    // Two lanes of width 4 span -4 to 4. At x = 1, t is 5/8, times 2 is 1.25, so lane 1. At x = 0
    // the product is exactly 1, which gives the right-hand lane.
    const float t = std::clamp((x + totalWidth / 2.f) / totalWidth, 0.f, 1.f);
    const int last = static_cast<int>(count) - 1;
    // At the far right end t is 1 and the product equals the lane count, one past the last index;
    // the clamp brings it back.
    const int index = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(count))), 0, last);
    return mathGateSubs_[static_cast<size_t>(index)].Get();
}

float MathGate::ApplyOperationForMathGateSub(MathGateSub* mathGateSub, float inputValue, bool consumeGate) {
    // Compared by pointer against this gate's lanes only, so a foreign lane can't use this gate
    // up. The null test must stay first, as a dead handle also yields null and would match.
    const bool ours =
        mathGateSub && std::any_of(mathGateSubs_.begin(), mathGateSubs_.end(),
                                   [mathGateSub](const auto& lane) { return lane.Get() == mathGateSub; });
    if (!ours || mathGateSub->IsHidden) return inputValue;
    return ApplyOperation(*mathGateSub, inputValue, consumeGate);
}

float MathGate::ApplyOperation(MathGateSub& mathGateSub, float inputValue, bool consumeGate) {
    // With `consumeGate` false the trigger stays on and no feedback plays, so a caller can ask for
    // the result and leave the gate usable.
    if (consumeGate) {
        mathGateSub.DoFeedback();
        if (engine::BoxCollider* trigger = boxTrigger_.Get()) trigger->SetEnabled(false);
    }
    return mathGateSub.ApplyOperation(inputValue);
}

float MathGate::ApplyOperationForPosition(const engine::Vec3& position, float inputValue, bool consumeGate) {
    MathGateSub* sub = GetMathGateSubForPosition(position);
    return sub ? ApplyOperation(*sub, inputValue, consumeGate) : inputValue;
}

void MathGate::IncreaseGateValue(const engine::Vec3& position, float inputValue) {
    MathGateSub* sub = GetMathGateSubForPosition(position);
    if (!sub) return;
    // The sign is dropped: an input of -3 raises the lane by the same amount as 3.
    sub->IncreaseGateValue(std::fabs(inputValue));
    sub->DoLightFeedback();
    AudioManager::PlaySound(SoundID::ProjectileHit);
}

void MathGate::LayoutLanes() {
    if (!MathGateDatas.empty() && !mathGateSubTemplate.Empty())
        CheckMathGateSubInstances(static_cast<int>(MathGateDatas.size()));
    // Rebuilt from the children after lanes were added or removed, so no stale handle stays. Child
    // order decides which data entry a lane gets.
    mathGateSubs_.clear();
    for (engine::Transform* child : transform().Children())
        if (MathGateSub* sub = child->gameObject().GetComponent<MathGateSub>())
            mathGateSubs_.emplace_back(sub);
    const size_t n = mathGateSubs_.size();
    const float totalWidth = TotalWidth();
    for (size_t i = 0; i < n && i < MathGateDatas.size(); ++i) {
        MathGateSub& sub = *mathGateSubs_[i];
        MathGateDatas[i].ApplyDataTo(sub);
        sub.gateWidth = GateWidth;
        // Centre of lane i in a row centred on the gate. Two lanes of width 4 have a total of 8:
        // lane 0 gets (1/4 - 0.5) * 8 = -2 and lane 1 gets (3/4 - 0.5) * 8 = 2. The lookup by
        // position relies on this same even split.
        const float x = (static_cast<float>(2 * i + 1) / static_cast<float>(2 * n) - 0.5f) * totalWidth;
        sub.transform().SetLocalPosition({x, 0.f, 0.f});
        sub.ForceValidate();
    }
    if (RunnerLevelObjectTransform* placement = RunnerLevelObjectTransformComponent())
        placement->objectWidth = totalWidth;
}

void MathGate::CheckMathGateSubInstances(int requiredCount) {
    // Counts the live children, because LayoutLanes refreshes `mathGateSubs_` only after this
    // method returns.
    const auto laneCount = [this] {
        int count = 0;
        for (engine::Transform* child : transform().Children())
            if (child->gameObject().GetComponent<MathGateSub>()) ++count;
        return count;
    };
    for (int count = laneCount(); count < requiredCount; ++count) {
        engine::GameObject* lane =
            engine::TemplateLibrary::Default().Instantiate(mathGateSubTemplate, scene(), &transform());
        if (!lane || !lane->GetComponent<MathGateSub>()) {
            engine::LogError("\"", gameObject().Path(), "\": lane template \"", mathGateSubTemplate.name,
                             "\" gives no MathGateSub; the gate has fewer lanes than its data");
            // An instance without the component is removed again, so it doesn't stay behind as a
            // child that is no lane.
            if (lane) scene().DestroyImmediate(lane);
            return;
        }
    }
    while (laneCount() > requiredCount && transform().ChildCount() > 0)
        scene().DestroyImmediate(&transform().GetChild(0)->gameObject());
}

void MathGate::CreateBoxTrigger() {
    engine::BoxCollider* trigger = gameObject().AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    // Height 2 with the centre raised by one unit makes the box stand on the gate's origin instead
    // of sinking half into the road.
    trigger->SetSize({TotalWidth(), 2.f, 0.1f});
    trigger->SetCenter(engine::math::Up);
    boxTrigger_ = trigger;
}

void MathGate::StartHorizontalMove() {
    RunnerLevelObjectTransform* placement = RunnerLevelObjectTransformComponent();
    RunnerLevel* level = placement ? placement->ParentRunnerLevel() : nullptr;
    RoadManager* road = level ? level->roadManager.Get() : nullptr;
    if (!road) {
        engine::LogError("\"", gameObject().Path(),
                         "\": a sliding gate needs a road placement; it stands still");
        return;
    }
    const RoadPoint point = road->GetRoadPoint(placement->roadDistance, placement->roadOffset);
    const float w = point.HalfWidthInOffset(TotalWidth());
    // Offsets run from -1 to 1 across the road. Keeping the gate's half width `w` away from each
    // end stops its edge at the road's edge: w = 0.25 allows -0.75 to 0.75.
    const float rightOffset = 1.f - w;
    const float leftOffset = w - 1.f;
    const engine::Vec3 right = road->GetRoadPoint(placement->roadDistance, rightOffset).Position;
    const engine::Vec3 left = road->GetRoadPoint(placement->roadDistance, leftOffset).Position;
    // The nearer end comes first: at offset 0.5 with limits of 0.75 that is the right one. A
    // centred gate goes left, because of the `<=`.
    const bool leftFirst =
        std::fabs(placement->roadOffset - leftOffset) <= std::fabs(placement->roadOffset - rightOffset);
    const engine::Vec3 first = leftFirst ? left : right;
    const engine::Vec3 second = leftFirst ? right : left;
    const engine::Vec3 start = transform().Position();
    // A speed of zero or less becomes 1, which keeps the divisions below valid.
    const float speed = moveSpeed > 0.f ? moveSpeed : 1.f;
    const float toFirst = glm::distance(start, first) / speed;
    const float toSecond = glm::distance(start, second) / speed;
    engine::Transform& t = transform();
    moveSequence_ = engine::Tweens::NewSequence(&scene());
    // Each leg's time follows its length, so the speed stays even: ends 1 and 5 units away at
    // speed 2 take 0.5 and 2.5 seconds each way, 6 seconds a loop. The last leg ends at the start,
    // so Restart doesn't make the gate jump.
    moveSequence_.Append(engine::Tweens::Move(t, first, toFirst).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::Move(t, start, toFirst).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::Move(t, second, toSecond).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::Move(t, start, toSecond).SetEase(engine::Ease::Linear))
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetLink(gameObject());
}
