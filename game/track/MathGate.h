#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/tween/Sequence.h"
#include "game/track/MathGateData.h"

namespace engine {
class BoxCollider;
}
class MathGateSub;
class RunnerLevelObjectTransform;

// A gate across the road made of lanes side by side. Walking through a lane applies its operation
// to the gun stat of its type and uses the whole gate up; shots change the lanes' numbers first.
class MathGate : public engine::Component {
public:
    engine::TemplateRef mathGateSubTemplate;
    float GateWidth = 4.f;
    bool IsMoving = false;
    float moveSpeed = 2.f;
    std::vector<MathGateData> MathGateDatas;

    template <class V>
    void Reflect(V& v) {
        v("mathGateSubTemplate", mathGateSubTemplate);
        v("GateWidth", GateWidth);
        v("IsMoving", IsMoving);
        v("moveSpeed", moveSpeed);
        v("MathGateDatas", MathGateDatas);
    }

    bool IsInitialized() const { return isInitialized_; }
    float TotalWidth() const { return GateWidth * static_cast<float>(MathGateDatas.size()); }
    const std::vector<engine::Handle<MathGateSub>>& MathGateSubs() const { return mathGateSubs_; }
    engine::BoxCollider* BoxTrigger() const { return boxTrigger_.Get(); }
    // False once the player has walked through a visible lane.
    bool IsUsable() const;

    virtual void Initialize();
    // The lane under a world position: the outermost lane beyond either end, the right-hand lane on
    // a border; null for a gate without lanes.
    MathGateSub* GetMathGateSubForPosition(const engine::Vec3& position) const;
    // The lane's operation on `inputValue`; a hidden lane (or one of another gate) leaves it as it is
    // and leaves the gate usable.
    float ApplyOperationForMathGateSub(MathGateSub* mathGateSub, float inputValue, bool consumeGate);
    float ApplyOperationForPosition(const engine::Vec3& position, float inputValue, bool consumeGate);
    // A shot hit the lane under `position`.
    void IncreaseGateValue(const engine::Vec3& position, float inputValue);

    // Level building: creates the lanes from the data and the template, sizes and places them.
    void LayoutLanes();
    void CheckMathGateSubInstances(int requiredCount);
    void CreateBoxTrigger();
    void StartHorizontalMove();

private:
    RunnerLevelObjectTransform* RunnerLevelObjectTransformComponent();
    // Uses the gate up when told to, then applies the lane.
    float ApplyOperation(MathGateSub& mathGateSub, float inputValue, bool consumeGate);

    std::vector<engine::Handle<MathGateSub>> mathGateSubs_;
    engine::Handle<engine::BoxCollider> boxTrigger_;
    engine::Handle<RunnerLevelObjectTransform> _runnerLevelObjectTransform;
    engine::Sequence moveSequence_;
    bool isInitialized_ = false;
};
