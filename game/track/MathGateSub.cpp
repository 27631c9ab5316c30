/*
 * Runs one lane of a gate: it shows the lane's operation and number, lets shots change them and
 * applies them to a value. Initialize builds the gate type first, since layout, colours and limit
 * feedback read it, and then sets up the light shake and the limit. A hidden lane puts the limit
 * setup off until IncreaseGateValue has counted enough hits to reveal it. From then on each
 * accepted shot takes the same path: new number, cap, texts, panel colour. ForceValidate applies
 * the fields to the scene objects without starting the lane.
 */
#include "game/track/MathGateSub.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConfigs.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/core/ReflectionUtilities.h"
#include "game/core/ShaderPropertyID.h"
#include "game/support/GenericUtilities.h"
#include "game/track/MathGateSubLayoutController.h"

namespace {

// None counts as not positive, so such a lane gets the negative colour and the negative particle.
bool IsPositive(MathOperation operation) {
    return operation == MathOperation::Add || operation == MathOperation::Multiply;
}

const char* OperationName(MathOperation operation) {
    switch (operation) {
        case MathOperation::None:
            return "None";
        case MathOperation::Add:
            return "Add";
        case MathOperation::Substract:
            return "Substract";
        case MathOperation::Multiply:
            return "Multiply";
        case MathOperation::Divide:
            return "Divide";
    }
    return "?";
}

}  // namespace

// Replaces the earlier instance, if there is one. The result may be null, and the rest of the
// class then falls back to its own colours and a full effect.
void MathGateSub::CreateGateType() {
    _mathGateType = ReflectionUtilities::CreateInstanceFromTypeName<MathGateTypeBase>(GateType);
}

void MathGateSub::Initialize() {
    // The panel is see-through, by as much as its template's colour says, so what stands behind
    // the gate stays in sight.
    if (engine::MeshRenderer* panel = spriteRenderer.Get(); panel && panel->color.a < 1.f)
        panel->GetMaterial().blend = engine::BlendMode::Alpha;
    _activeFeedbackParticle = GetFeedbackParticle(Operation);
    CreateGateType();
    if (IsHidden) {
        _initialHitCountForReveal = _hitCountRemainedToReveal =
            GameConfigs::Current().MathGateRevealToHiddenGateRequiredHitCount;
        // Its own material, so that each hidden lane dissolves on its own.
        if (engine::MeshRenderer* hidden = hiddenSpriteRenderer.Get()) hidden->GetMaterial();
    }
    // The layout has to be settled before the light shake and the limit are set up, because both
    // look for labels that are active in the hierarchy.
    if (_mathGateType) ActivateLayout();
    TryUpdateColoring(_mathGateType.get());
    TryCreateLightFeedbackTweener(_lightFeedbackTweener);
    // A hidden lane's number is neither capped nor matched with a limit label yet; the reveal in
    // IncreaseGateValue does that.
    if (!IsHidden) SetLimitObjects();
}

float MathGateSub::ApplyOperation(float inputValue) const {
    // The multiplier is a percentage, and without a gate type the effect is full. It scales only
    // the number when adding or subtracting, but the whole result otherwise. At 50 percent, with a
    // number of 10 and an input of 100, add gives 105, subtract 95, multiply 500 and divide 5.
    const float k = _mathGateType ? _mathGateType->EffectMultiplier() * 0.01f : 1.f;
    const float n = OperationNumber;
    switch (Operation) {
        case MathOperation::Add:
            return inputValue + k * n;
        case MathOperation::Substract:
            return inputValue - k * n;
        case MathOperation::Multiply:
            return k * (n * inputValue);
        case MathOperation::Divide:
            return k * (inputValue / n);
        case MathOperation::None:
            break;
    }
    return k * inputValue;
}

void MathGateSub::IncreaseGateValue(float inputValue) {
    if (Operation == MathOperation::Multiply || Operation == MathOperation::Divide) {
        engine::LogError("\"", gameObject().Path(), "\": Can't support ", OperationName(Operation),
                         " operation right now");
        return;
    }
    if (IsHidden && _hitCountRemainedToReveal > 0) {
        --_hitCountRemainedToReveal;
        // The share of hits still to come: with 5 needed and 2 made it is 3/5 = 0.6, so the
        // dissolve value becomes 0.4. A starting count of 0 or less would make the division
        // meaningless and gives 0.
        const float remaining = _initialHitCountForReveal > 0
                                    ? static_cast<float>(_hitCountRemainedToReveal) /
                                          static_cast<float>(_initialHitCountForReveal)
                                    : 0.f;
        // The engine's dissolve eats the panel away as its value grows toward 1.
        if (engine::MeshRenderer* hidden = hiddenSpriteRenderer.Get())
            hidden->GetMaterial().SetFloat(ShaderPropertyID::_DissolveValue(),
                                           1.f - engine::math::Clamp01(remaining));
        // Hits before the last one only count down and leave the number alone. The hit that
        // reveals the lane goes on below and changes the number as well.
        if (_hitCountRemainedToReveal > 0) return;
        // The flag is cleared first because the layout and the colours read it. The limit setup
        // follows the layout so that it finds the labels just switched on.
        IsHidden = false;
        ActivateLayout();
        SetLimitObjects();
        TryUpdateColoring(_mathGateType.get());
        // The old shake is ended before its handle is overwritten, and the new one is made for the
        // operation text that is active now.
        _lightFeedbackTweener.Kill(true);
        TryCreateLightFeedbackTweener(_lightFeedbackTweener);
    }
    // The number is kept as a size without a sign, and the operation carries the sign. On a
    // subtract lane of 5, a shot of 3 leaves subtract 2, while a shot of 8 gives -3 and turns it
    // into add 3. A result of exactly 0 keeps the operation.
    const float n =
        Operation == MathOperation::Add ? OperationNumber + inputValue : OperationNumber - inputValue;
    if (n < 0.f) {
        Operation = Operation == MathOperation::Add ? MathOperation::Substract : MathOperation::Add;
        // The particle was chosen by the old operation, so it is picked again for DoFeedback to
        // play the matching one.
        _activeFeedbackParticle = GetFeedbackParticle(Operation);
        OperationNumber = -n;
    } else {
        OperationNumber = n;
    }
    // The cap comes before the texts, so the labels show the number that really applies.
    SetLimitsIfEnabled();
    SetAllOperationTexts();
    SetPanelColor(GetOperationColor(Operation, _mathGateType.get()));
}

void MathGateSub::SetPanelColor(const engine::Color& color) {
    engine::MeshRenderer* panel = spriteRenderer.Get();
    if (!panel) return;
    const float alpha = panel->color.a;
    panel->color = color;
    panel->color.a = alpha;
}

void MathGateSub::SetAllOperationTexts() {
    const std::string text = CreateOperationReadableText(Operation, OperationNumber);
    for (const auto& label : operationTexts)
        if (engine::WorldText* t = label.Get()) t->SetText(text);
}

float MathGateSub::CurrentLimit() const {
    // The gameplay controller's persisted index, read from the store like every persisted value.
    const int index = engine::Prefs::GetInt(PlayerPrefKeys::MathGateLimitIndex, 0);
    return static_cast<float>(
        GenericUtilities::GetContinousData(GameConfigs::Current().MathGateLimits, index));
}

// Finds the labels that the limit feedback works on, then applies the cap to the starting number.
// With limits switched off, or on an inactive lane, the limit labels are just hidden and the
// stored label handles stay as they were.
void MathGateSub::SetLimitObjects() {
    _isMathGateLimitEnable = GameConfigs::Current().EnableMathGateLimit;
    if (!_isMathGateLimitEnable || !gameObject().ActiveInHierarchy()) {
        for (const auto& label : limitTexts)
            if (engine::WorldText* t = label.Get()) t->gameObject().SetActive(false);
        return;
    }
    _currentOperationText = nullptr;
    // There is no early exit, so the last active label wins, unlike GetActiveOperationText, which
    // returns the first.
    for (const auto& label : operationTexts)
        if (engine::WorldText* t = label.Get(); t && t->gameObject().ActiveInHierarchy())
            _currentOperationText = t;
    _currentLimitText = nullptr;
    for (const auto& label : limitTexts)
        if (engine::WorldText* t = label.Get(); t && t->gameObject().ActiveInHierarchy())
            _currentLimitText = t;
    // Hidden only after the search above, which accepts active labels alone. The label comes back
    // when ShowLimitText is called.
    if (engine::WorldText* limit = _currentLimitText.Get()) limit->gameObject().SetActive(false);
    _maxValue = CurrentLimit();
    SetLimitsIfEnabled();
    SetAllOperationTexts();
}

void MathGateSub::SetLimitsIfEnabled() {
    if (!_isMathGateLimitEnable) return;
    // Going over the cap is announced before the number is cut. With a cap of 50, an add lane at
    // 48 hit for 5 reaches 53, shows its limit label, shakes and ends at 50. The next shot passes
    // 50 again and repeats the feedback.
    if (OperationNumber > _maxValue && Operation != MathOperation::Substract) {
        ShowLimitText();
        _isMaxValueReached = true;
        LimitReachedFeedback();
    }
    // A subtract lane is capped only when the minimum limit is enabled, and then without feedback:
    // 60 against a cap of 50 becomes 50, and otherwise stays 60.
    if (GameConfigs::Current().EnableMathGateMinimumLimit || Operation != MathOperation::Substract)
        OperationNumber = std::min(OperationNumber, _maxValue);
}

void MathGateSub::ShowLimitText() {
    engine::WorldText* limit = _currentLimitText.Get();
    if (!limit || !_isMathGateLimitEnable) return;
    limit->gameObject().SetActive(true);
    limit->SetText(engine::Concat("Max ", engine::math::RoundToEvenInt(_maxValue)));
}

// The new cap is stored even for a hidden lane, but the label is left alone there, since
// SetLimitObjects looks it up on reveal. The lane's number is not changed here.
void MathGateSub::UpdateLimit() {
    _maxValue = CurrentLimit();
    if (IsHidden || !_isMathGateLimitEnable) return;
    if (engine::WorldText* limit = _currentLimitText.Get())
        limit->SetText(engine::Concat("Max ", engine::math::RoundToEvenInt(_maxValue)));
}

void MathGateSub::LimitReachedFeedback() {
    engine::Transform* parent = gateObjectsParent.Get();
    if (!parent) return;
    // The earlier run is ended first, so that two shakes never work on the same parent's scale at
    // once.
    _limitReachedFeedbackSequence.Kill(true);
    engine::Sequence sequence = engine::Tweens::NewSequence(&scene());
    sequence.SetLink(gameObject());
    sequence.Append(engine::Tweens::ShakeScale(*parent, limitFeedbackDuration, limitFeedbackStrength,
                                               limitFeedbackVibrato, limitFeedbackRandomness,
                                               limitFeedbackFade));
    const engine::Color flash = _mathGateType && _mathGateType->BodyMaterial()
                                    ? *_mathGateType->BodyMaterial()
                                    : positiveOperationColor;
    // The callbacks hold a handle instead of the reference, because the tween can outlive the
    // label: reading then gives white and writing does nothing.
    const auto colorTo = [this](engine::WorldText& text, const engine::Color& color) {
        engine::Handle<engine::WorldText> label(&text);
        return engine::Tweens::To<engine::Color>(
            [label] { return label ? label->color : engine::Color::White(); },
            [label](const engine::Color& c) {
                if (label) label->color = c;
            },
            color, 0.15f, &scene());
    };
    engine::WorldText* limitText = _currentLimitText.Get();
    engine::WorldText* operationText = _currentOperationText.Get();
    if (enableMaxLimitTextTween && limitText) sequence.Join(colorTo(*limitText, flash));
    if (enableOperationTextTween && operationText) sequence.Join(colorTo(*operationText, flash));
    if (limitText) {
        // Going back to white is appended, not joined, so that it follows the flash instead of
        // competing with it for the same colour. The operation text joins this step and fades back
        // together with the limit text.
        sequence.Append(colorTo(*limitText, engine::Color::White()));
        if (operationText) sequence.Join(colorTo(*operationText, engine::Color::White()));
    }
    _limitReachedFeedbackSequence = sequence;
}

void MathGateSub::ActivateLayout() {
    const bool titled = _mathGateType && !_mathGateType->Title().empty();
    const bool hideOperation = _mathGateType && _mathGateType->HideOperation();
    const MathGateSubLayoutController::Visibility shown =
        MathGateSubLayoutController::LayoutFor(titled, hideOperation, IsHidden);
    if (engine::MeshRenderer* panel = spriteRenderer.Get()) panel->gameObject().SetActive(!IsHidden);
    MathGateSubLayoutController::Show(shown, simpleLayout, titleLayout, onlyTitleLayout, hiddenLayout);
    // A title exists only with a gate type, so the pointer is not null when the loop below reads
    // it.
    if (!titled) return;
    for (const auto& label : titleTexts)
        if (engine::WorldText* t = label.Get()) t->SetText(_mathGateType->Title());
}

// The panel and the hidden cover take the colour of the operation, while the body and sticks take
// that of the gate type. A type without a body colour leaves the frame as it is, and the sticks
// are coloured only when both are present.
void MathGateSub::TryUpdateColoring(const MathGateTypeBase* mathGateType) {
    const engine::Color color = GetOperationColor(Operation, mathGateType);
    SetPanelColor(color);
    if (engine::MeshRenderer* hidden = hiddenSpriteRenderer.Get()) hidden->color = color;
    const std::optional<engine::Color> bodyColor = mathGateType ? mathGateType->BodyMaterial() : std::nullopt;
    if (!bodyColor) return;
    const engine::Color frame = IsHidden ? hiddenBodyMaterial : *bodyColor;
    if (engine::MeshRenderer* b = body.Get()) b->color = frame;
    if (leftStick && rightStick) {
        leftStick->color = frame;
        rightStick->color = frame;
    }
}

// Makes the shake once and leaves it paused for DoLightFeedback to replay, which is why it must
// not be removed on finishing. With no active operation text it returns false and leaves the
// passed tween untouched.
bool MathGateSub::TryCreateLightFeedbackTweener(engine::Tween& tweener) {
    engine::WorldText* text = GetActiveOperationText();
    if (!text) return false;
    tweener = engine::Tweens::ShakePosition(text->transform(), duration, engine::math::Up * strength, vibrato,
                                            randomness, true)
                  .SetAutoKill(false)
                  .SetLink(gameObject())
                  .Pause();
    return true;
}

void MathGateSub::DoFeedback() {
    if (engine::ParticleSystem* particle = _activeFeedbackParticle.Get()) particle->Play();
    if (engine::MeshRenderer* panel = spriteRenderer.Get()) panel->gameObject().SetActive(false);
    const MathGateSubLayoutController::Visibility none{false, false, false, false};
    // The hidden layout is replaced by an empty handle, so this call has no way to switch it.
    MathGateSubLayoutController::Show(none, simpleLayout, titleLayout, onlyTitleLayout, {});
}

// Does nothing when no shake could be made. A shake still running is completed before the restart,
// so quick shots do not start from a displaced text.
void MathGateSub::DoLightFeedback() {
    if (!_lightFeedbackTweener.IsActive()) return;
    if (_lightFeedbackTweener.IsPlaying()) _lightFeedbackTweener.Complete();
    _lightFeedbackTweener.Restart();
}

void MathGateSub::HideGateWithAnimation() {
    engine::Sequence sequence = engine::Tweens::NewSequence(&scene());
    sequence.SetLink(gameObject());
    bool first = true;
    for (const auto& label : operationTexts) {
        engine::WorldText* t = label.Get();
        if (!t) continue;
        engine::Tween shrink = engine::Tweens::Scale(t->transform(), 0.f, 0.1f).SetEase(engine::Ease::Linear);
        // The first label opens the step and the others join it, so all texts shrink together; the
        // panel's move is appended after them.
        if (first)
            sequence.Append(shrink);
        else
            sequence.Join(shrink);
        first = false;
    }
    if (engine::MeshRenderer* panel = spriteRenderer.Get()) {
        engine::Transform& t = panel->transform();
        // The panel moves down by its own scaled height: a size of 2 at a scale of 1.5 lowers it
        // by 3.
        sequence.Append(
            engine::Tweens::LocalMoveY(t, t.LocalPosition().y - panel->size.y * t.LocalScale().y, 0.1f));
    }
}

engine::WorldText* MathGateSub::GetActiveOperationText() const {
    for (const auto& label : operationTexts)
        if (engine::WorldText* t = label.Get(); t && t->gameObject().ActiveInHierarchy()) return t;
    return nullptr;
}

void MathGateSub::ForceValidate() {
    // Built again from the GateType field first, because the colours and the layout below depend
    // on it.
    CreateGateType();
    if (engine::MeshRenderer* panel = spriteRenderer.Get()) {
        engine::Transform& t = panel->transform();
        t.SetLocalScale({gateWidth, t.LocalScale().y, t.LocalScale().z});
    }
    const std::string text = CreateOperationReadableText(Operation, OperationNumber);
    for (const auto& label : operationTexts) {
        engine::WorldText* t = label.Get();
        if (!t) continue;
        t->SetText(text);
        t->transform().SetLocalScale(engine::Vec3(TextAreaScale));
        // The label is scaled down, so its wrap width is given in its own larger units: a gate 4
        // wide leaves 3.8 after the margin, and 3.8 / 0.1 = 38.
        t->maxWidth = (gateWidth - 0.2f) / TextAreaScale;
    }
    TryUpdateColoring(_mathGateType.get());
    if (engine::MeshRenderer* b = body.Get()) {
        engine::Transform& t = b->transform();
        // The body is stretched relative to its mesh: a mesh 2 wide needs a scale of 2 to fill a
        // gate of 4. A width of 0 or less counts as 1, which avoids dividing by it.
        const float meshWidth = b->size.x > 0.f ? b->size.x : 1.f;
        t.SetLocalScale({gateWidth / meshWidth, t.LocalScale().y, t.LocalScale().z});
    }
    if (engine::MeshRenderer* left = leftStick.Get())
        GenericUtilities::SetLocalPositionX(left->transform(), -gateWidth / 2.f);
    if (engine::MeshRenderer* right = rightStick.Get())
        GenericUtilities::SetLocalPositionX(right->transform(), gateWidth / 2.f);
    if (_mathGateType) ActivateLayout();
}

std::string MathGateSub::CreateOperationReadableText(MathOperation mathOperation,
                                                     float operationNumber) const {
    return engine::Concat(GetOperationSymbol(mathOperation), engine::math::RoundToEvenInt(operationNumber));
}

// A gate type's body colour replaces only the positive colour, so negative lanes look the same
// whatever their type.
engine::Color MathGateSub::GetOperationColor(MathOperation mathOperation,
                                             const MathGateTypeBase* mathGateType) const {
    const bool positive = IsPositive(mathOperation);
    if (const std::optional<engine::Color> bodyColor =
            mathGateType ? mathGateType->BodyMaterial() : std::nullopt)
        return positive ? *bodyColor : negativeOperationColor;
    return positive ? positiveOperationColor : negativeOperationColor;
}

std::string MathGateSub::GetOperationSymbol(MathOperation mathOperation) {
    switch (mathOperation) {
        case MathOperation::Add:
            return "+";
        case MathOperation::Substract:
            return "-";
        case MathOperation::Multiply:
            return "\u00D7";
        case MathOperation::Divide:
            return "\u00F7";
        case MathOperation::None:
            return {};
    }
    // Only a damaged level can hold another value; its lane shows the bare number.
    engine::LogError("Invalid MathOperation: ", static_cast<int>(mathOperation), ".");
    return {};
}

engine::ParticleSystem* MathGateSub::GetFeedbackParticle(MathOperation mathOperation) const {
    return IsPositive(mathOperation) ? positiveFeedbackParticle.Get() : negativeFeedbackParticle.Get();
}

void MathGateSub::OnDestroy() {
    // The tweens made in this class are linked to the game object; this call covers those that
    // target the lane's own transform.
    engine::Tweens::KillTarget(transform());
}
