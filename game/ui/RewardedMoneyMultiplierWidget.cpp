/*
 * Swings a pointer with an endless tween and turns its angle into a multiplier. Initialize
 * replaces bad settings first, since the later steps read them, then builds the swing, labels the
 * bar and checks the pointer once. From then on Update reads the pointer's rotation and raises the
 * event when the multiplier changes.
 */
#include "game/ui/RewardedMoneyMultiplierWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/support/GenericUtilities.h"

namespace {

const std::vector<float> ShippedAngleLimits{8.f, 17.f, 27.f};
const std::vector<float> ShippedMultiplierValues{3.f, 2.f, 1.5f};

// Extra entries are checked as well, so a fourth value of 0 rejects the whole table.
bool IsUsableTable(const std::vector<float>& values) {
    return values.size() >= RewardedMoneyMultiplierWidget::ZoneCount &&
           std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v) && v > 0.f; });
}

}  // namespace

void RewardedMoneyMultiplierWidget::Initialize() {
    if (isInitialized_) return;
    FallBackFromBadTables();
    PreparePointerSequence();
    // The sequence is built paused, so on an inactive object it waits for SetPauseState(false).
    if (gameObject().ActiveInHierarchy()) _pointerSequence.Play();
    UpdateMultiplierTexts();
    // The check below does nothing until this is set. With the default settings the pointer starts
    // at 27 degrees, so that check moves the value from 1 to 1.5 and raises the event.
    isInitialized_ = true;
    CheckCurrentMultiplierValue();
}

void RewardedMoneyMultiplierWidget::FallBackFromBadTables() {
    const std::string path = gameObject().Path();
    if (!IsUsableTable(multiplierValues)) {
        engine::LogWarning(
            "\"", path,
            "\": the bonus multipliers need three positive values; the shipped 3, 2, 1.5 are used");
        multiplierValues = ShippedMultiplierValues;
    }
    if (!IsUsableTable(angleLimits)) {
        engine::LogWarning(
            "\"", path,
            "\": the bonus zones need three positive angle limits; the shipped 8, 17, 27 are used");
        angleLimits = ShippedAngleLimits;
    }
    // The negated comparison also catches NaN, which a plain "less than" would let through.
    if (!(pointerRotateDuration >= MinPointerRotateDuration)) {
        engine::LogWarning("\"", path, "\": a pointer swing of ", pointerRotateDuration, " s is raised to ",
                           MinPointerRotateDuration, " s");
        pointerRotateDuration = MinPointerRotateDuration;
    }
}

void RewardedMoneyMultiplierWidget::PreparePointerSequence() {
    if (!pointerRotateTransform) {
        engine::LogError("\"", gameObject().Path(),
                         "\": the bonus bar has no pointer; the multiplier stays put");
        return;
    }
    // Ends an earlier swing so that a rebuild does not leave two tweens turning the same pointer.
    _pointerSequence.Kill();
    engine::Transform& pointer = pointerRotateTransform->transform();
    // The pointer starts where the second tween ends, so the loop repeats without a jump. By
    // default it goes from 27 to -27 degrees in 1.5 s and back in another 1.5 s.
    pointer.SetLocalRotation(engine::math::Euler(0.f, 0.f, pointerMaxRotateAngle));
    const float half = pointerRotateDuration * 0.5f;
    _pointerSequence = engine::Tweens::NewSequence(&scene());
    _pointerSequence
        .Append(engine::Tweens::LocalEuler(pointer, engine::Vec3(0.f, 0.f, -pointerMaxRotateAngle), half)
                    .SetEase(engine::Ease::InOutQuad))
        .Append(engine::Tweens::LocalEuler(pointer, engine::Vec3(0.f, 0.f, pointerMaxRotateAngle), half)
                    .SetEase(engine::Ease::InOutQuad))
        .SetLoops(-1)
        .SetLink(gameObject())
        .Pause();
}

void RewardedMoneyMultiplierWidget::SetPauseState(bool isPaused) {
    if (!isInitialized_) return;
    if (isPaused) {
        _pointerSequence.Pause();
        CheckCurrentMultiplierValue();
    } else {
        _pointerSequence.Play();
    }
}

void RewardedMoneyMultiplierWidget::UpdateMultiplierTexts() {
    if (multiplierTexts.size() < 5)
        engine::LogWarning("\"", gameObject().Path(), "\": the bonus bar needs five labels; some stay blank");
    auto label = [this](size_t index, const std::string& text) {
        if (index < multiplierTexts.size() && multiplierTexts[index]) multiplierTexts[index]->SetText(text);
    };
    auto format = [this](size_t zone) {
        return zone < multiplierValues.size()
                   ? GenericUtilities::GetSingleDigitSafeFormatString(multiplierValues[zone])
                   : std::string();
    };
    // The bar is symmetric while the table runs from the centre outwards, so each outer zone value
    // fills two labels. The defaults give 1.5, 2, 3, 2, 1.5 from left to right, the centre one
    // without an "x".
    label(0, "x" + format(2));
    label(4, "x" + format(2));
    label(1, "x" + format(1));
    label(3, "x" + format(1));
    label(2, format(0));
}

float RewardedMoneyMultiplierWidget::MultiplierAtAngle(float angle) const {
    // The shorter table sets the count, so the index stays in range for both.
    const size_t zones = std::min(angleLimits.size(), multiplierValues.size());
    if (zones == 0) return 1.f;
    const float a = std::fabs(angle);
    for (size_t i = 0; i < zones; ++i)
        if (a <= angleLimits[i]) return multiplierValues[i];
    // Beyond the last limit the outermost zone still counts, so a pointer a little past 27 degrees
    // gives 1.5.
    return multiplierValues[zones - 1];
}

void RewardedMoneyMultiplierWidget::CheckCurrentMultiplierValue() {
    if (!isInitialized_ || !pointerRotateTransform) return;
    // Brings the angle into the range above -180 up to 180, so that its size is the distance from
    // upright. A reading of 350 becomes -10 and gives 2; left as 350 it would count as the
    // outermost zone.
    float z =
        std::fmod(engine::math::EulerAngles(pointerRotateTransform->transform().LocalRotation()).z, 360.f);
    if (z < 0.f) z += 360.f;
    if (z > 180.f) z -= 360.f;
    const float value = MultiplierAtAngle(z);
    if (engine::math::Approximately(value, currentMultiplierValue_)) return;
    // Stored before the event is raised, so a listener that calls CurrentMultiplierValue() already
    // gets the new value.
    currentMultiplierValue_ = value;
    OnCurrentMultiplierValueChanged.Raise(value);
}

void RewardedMoneyMultiplierWidget::Update() {
    CheckCurrentMultiplierValue();
}
