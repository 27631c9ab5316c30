#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/track/MathGateTypeBase.h"
#include "game/track/MathOperation.h"

// One lane of a math gate: an operation and a number applied to the stat of its gate type. Shots
// move the number of an add or subtract lane (flipping its sign past zero), reveal a hidden lane,
// and the number may be capped by the current limit.
class MathGateSub : public engine::Component {
public:
    static constexpr float TextAreaScale = 0.1f;

    engine::Handle<engine::MeshRenderer> spriteRenderer;
    std::vector<engine::Handle<engine::WorldText>> titleTexts;
    std::vector<engine::Handle<engine::WorldText>> operationTexts;
    std::vector<engine::Handle<engine::WorldText>> limitTexts;
    engine::Handle<engine::Transform> gateObjectsParent;
    engine::Handle<engine::MeshRenderer> body;
    engine::Handle<engine::MeshRenderer> leftStick;
    engine::Handle<engine::MeshRenderer> rightStick;
    engine::Handle<engine::GameObject> simpleLayout;
    engine::Handle<engine::GameObject> titleLayout;
    engine::Handle<engine::GameObject> onlyTitleLayout;
    engine::Handle<engine::GameObject> hiddenLayout;
    engine::Handle<engine::MeshRenderer> hiddenSpriteRenderer;
    engine::Color hiddenBodyMaterial = engine::Color(0.35f, 0.35f, 0.4f, 1.f);
    engine::Handle<engine::ParticleSystem> positiveFeedbackParticle;
    engine::Handle<engine::ParticleSystem> negativeFeedbackParticle;
    engine::Color positiveOperationColor = engine::Color(0.2f, 0.6f, 1.f, 1.f);
    engine::Color negativeOperationColor = engine::Color(0.9f, 0.25f, 0.25f, 1.f);
    // Shake of the operation text when shot.
    float duration = 0.2f;
    float strength = 0.15f;
    int vibrato = 20;
    float randomness = 90.f;
    float gateWidth = 4.f;
    std::string GateType;
    MathOperation Operation = MathOperation::Add;
    float OperationNumber = 1.f;
    bool IsHidden = false;
    // Shake of the whole lane when its number reaches the limit.
    float limitFeedbackDuration = 0.25f;
    float limitFeedbackStrength = 0.025f;
    float limitFeedbackRandomness = 60.f;
    int limitFeedbackVibrato = 150;
    bool limitFeedbackFade = true;
    bool enableOperationTextTween = false;
    bool enableMaxLimitTextTween = false;

    template <class V>
    void Reflect(V& v) {
        v("spriteRenderer", spriteRenderer);
        v("titleTexts", titleTexts);
        v("operationTexts", operationTexts);
        v("limitTexts", limitTexts);
        v("gateObjectsParent", gateObjectsParent);
        v("body", body);
        v("leftStick", leftStick);
        v("rightStick", rightStick);
        v("simpleLayout", simpleLayout);
        v("titleLayout", titleLayout);
        v("onlyTitleLayout", onlyTitleLayout);
        v("hiddenLayout", hiddenLayout);
        v("hiddenSpriteRenderer", hiddenSpriteRenderer);
        v("hiddenBodyMaterial", hiddenBodyMaterial);
        v("positiveFeedbackParticle", positiveFeedbackParticle);
        v("negativeFeedbackParticle", negativeFeedbackParticle);
        v("positiveOperationColor", positiveOperationColor);
        v("negativeOperationColor", negativeOperationColor);
        v("duration", duration);
        v("strength", strength);
        v("vibrato", vibrato);
        v("randomness", randomness);
        v("gateWidth", gateWidth);
        v("GateType", GateType);
        v("Operation", Operation);
        v("OperationNumber", OperationNumber);
        v("IsHidden", IsHidden);
        v("limitFeedbackDuration", limitFeedbackDuration);
        v("limitFeedbackStrength", limitFeedbackStrength);
        v("limitFeedbackRandomness", limitFeedbackRandomness);
        v("limitFeedbackVibrato", limitFeedbackVibrato);
        v("limitFeedbackFade", limitFeedbackFade);
        v("enableOperationTextTween", enableOperationTextTween);
        v("enableMaxLimitTextTween", enableMaxLimitTextTween);
    }

    const MathGateTypeBase* GateTypeInstance() const { return _mathGateType.get(); }
    int HitCountRemainedToReveal() const { return _hitCountRemainedToReveal; }
    float MaxValue() const { return _maxValue; }
    bool IsMaxValueReached() const { return _isMaxValueReached; }

    virtual void Initialize();
    // A shot's value: moves an add or subtract number, or counts toward revealing a hidden lane.
    virtual void IncreaseGateValue(float inputValue);
    float ApplyOperation(float inputValue) const;

    void UpdateLimit();
    void SetLimitObjects();
    void SetLimitsIfEnabled();
    void ShowLimitText();
    void LimitReachedFeedback();
    void ActivateLayout();
    void TryUpdateColoring(const MathGateTypeBase* mathGateType);
    bool TryCreateLightFeedbackTweener(engine::Tween& tweener);
    // The lane was passed: its particle plays and its panel and texts go.
    void DoFeedback();
    // The lane was shot: its operation text shakes.
    void DoLightFeedback();
    void HideGateWithAnimation();
    engine::WorldText* GetActiveOperationText() const;
    // The layout step of level building: sizes, texts, colours and layouts from the fields.
    void ForceValidate();

    std::string CreateOperationReadableText(MathOperation mathOperation, float operationNumber) const;
    engine::Color GetOperationColor(MathOperation mathOperation, const MathGateTypeBase* mathGateType) const;
    static std::string GetOperationSymbol(MathOperation mathOperation);
    engine::ParticleSystem* GetFeedbackParticle(MathOperation mathOperation) const;

protected:
    void OnDestroy() override;

private:
    void CreateGateType();
    void SetAllOperationTexts();
    // Keeps the panel's own opacity.
    void SetPanelColor(const engine::Color& color);
    float CurrentLimit() const;

    std::unique_ptr<MathGateTypeBase> _mathGateType;
    engine::Handle<engine::ParticleSystem> _activeFeedbackParticle;
    engine::Tween _lightFeedbackTweener;
    engine::Handle<engine::WorldText> _currentLimitText;
    engine::Handle<engine::WorldText> _currentOperationText;
    int _initialHitCountForReveal = -1;
    int _hitCountRemainedToReveal = -1;
    bool _isMathGateLimitEnable = false;
    float _maxValue = 0.f;
    bool _isMaxValueReached = false;
    engine::Sequence _limitReachedFeedbackSequence;
};
