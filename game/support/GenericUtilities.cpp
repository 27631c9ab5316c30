/*
 * Gathers small helpers for number texts, level tables, stored flags, transform axes and scene
 * objects. KiloFormatNumber and FormatFixed round on integers or decimal digits, not in binary
 * floating point, so halves round away from zero. Table lookups accept an index past the end:
 * numbers carry on with the last step, strings start over. The position and scale setters share
 * one template that changes a single axis.
 */
#include "game/support/GenericUtilities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/RendererComponent.h"

namespace {

// Thousands separated by commas: "-2,147,483,648".
std::string GroupedInteger(int64_t number) {
    // The negation happens in 64 bits, so even the smallest int has a positive counterpart.
    const std::string digits = engine::ToString(number < 0 ? -number : number);
    std::string out = number < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left make whole groups of three: in 1234567 before
        // the 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// number / unit with at most `decimals` decimals, trailing zeros dropped. Integer arithmetic keeps
// the halfway cases exact (100,050 is 100.05k, not the double just below it).
std::string Scaled(int64_t number, int64_t unit, int decimals, char suffix) {
    // Needs a number of at least 0 and a unit that 10^decimals divides. For 12,050 with unit 1,000
    // and two decimals, step is 10 and shown 1205, giving 12 and 5; padding makes that 05, so the
    // text is 12.05k.
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const int64_t step = unit / scale;
    int64_t shown = number / step;
    // Half a step or more rounds up. A carry reaches the whole part by itself, as shown is still
    // one integer here.
    if ((number % step) * 2 >= step) ++shown;
    std::string out = engine::ToString(shown / scale);
    std::string fraction = engine::ToString(shown % scale);
    fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) out += '.' + fraction;
    out += suffix;
    return out;
}

template <class T>
bool ReportEmptyTable(std::span<const T> dataArray) {
    if (!dataArray.empty()) return false;
    engine::LogError("GetContinousData: empty table, using 0");
    return true;
}

// Stored levels come from the preferences file; one read back negative reads the first entry.
size_t ClampedIndex(int index) {
    return index < 0 ? 0 : static_cast<size_t>(index);
}

// Replaces one component of a transform vector through its getter and setter.
template <engine::Vec3 (engine::Transform::*Get)() const, void (engine::Transform::*Set)(const engine::Vec3&)>
void SetAxis(engine::Transform& transform, int axis, float value) {
    // Get and Set must belong to the same vector, since the two other components are written back
    // as read.
    engine::Vec3 vector = (transform.*Get)();
    vector[axis] = value;
    (transform.*Set)(vector);
}
constexpr auto SetWorldPosition = SetAxis<&engine::Transform::Position, &engine::Transform::SetPosition>;
constexpr auto SetLocalPosition =
    SetAxis<&engine::Transform::LocalPosition, &engine::Transform::SetLocalPosition>;
constexpr auto SetLocalScale = SetAxis<&engine::Transform::LocalScale, &engine::Transform::SetLocalScale>;

}  // namespace

std::string GenericUtilities::KiloFormatNumber(int number) {
    // Decimals shrink as the number grows within a suffix: 1,234 becomes 1.23k and 123,456 becomes
    // 123.5k. Numbers below 1,000, negative ones included, are written out in full.
    if (number >= 100'000'000) return Scaled(number, 1'000'000, 1, 'M');
    if (number >= 1'000'000) return Scaled(number, 1'000'000, 2, 'M');
    if (number >= 100'000) return Scaled(number, 1'000, 1, 'k');
    if (number >= 1'000) return Scaled(number, 1'000, 2, 'k');
    return GroupedInteger(number);
}

std::string GenericUtilities::GetSingleDigitSafeFormatString(float value) {
    const float nearest = std::nearbyint(value);
    // Within 0.05 of a whole number the decimal is dropped: 2.96 shows as 3, while 2.9 stays 2.9.
    if (std::fabs(nearest - value) < 0.05f) return engine::ToString(static_cast<double>(nearest), 0);
    return FormatFixed(value, 1);
}

std::string GenericUtilities::FormatFixed(float value, int decimals) {
    // Infinity and NaN have no digits to round.
    if (!std::isfinite(value)) return engine::ToString(value);
    decimals = std::clamp(decimals, 0, 9);
    // The shortest text that reads back as this float: what the value "is" to whoever wrote it.
    char buf[64];
    // 64 characters suffice: a float's shortest fixed text stays under 50, even for the smallest
    // magnitudes. The sign is left off until the end.
    const auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    const std::string_view text(buf, static_cast<size_t>(result.ptr - buf));
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);

    const size_t kept = static_cast<size_t>(decimals);
    std::string digits(whole);
    digits += fraction.substr(0, std::min(kept, fraction.size()));
    digits.append(kept - std::min(kept, fraction.size()), '0');
    // The first dropped digit decides. For 9.96 with one decimal, digits is 99 and the 6 carries
    // through both nines to 00, so a 1 goes in front: 100, then 10.0 once the point is placed.
    if (fraction.size() > kept && fraction[kept] >= '5') {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    if (decimals > 0) digits.insert(digits.size() - kept, 1, '.');
    // A value that rounds to zero shows no sign.
    const bool negative = value < 0.f && digits.find_first_not_of("0.") != std::string::npos;
    return negative ? '-' + digits : digits;
}

// Past the end the line goes on: {10, 20, 35} at index 5 is three steps of 15 beyond 35, so 80. A
// single entry has no step and repeats.
int GenericUtilities::GetContinousData(std::span<const int> dataArray, int index) {
    if (ReportEmptyTable(dataArray)) return 0;
    const size_t i = ClampedIndex(index);
    const size_t length = dataArray.size();
    if (i < length) return dataArray[i];
    if (length == 1) return dataArray[0];
    // 64 bits hold any step (|step| < 2^32) times any int index without overflow.
    const int64_t last = dataArray[length - 1];
    const int64_t step = last - dataArray[length - 2];
    const int64_t value = last + static_cast<int64_t>(i - length + 1) * step;
    // A long run past the end may leave the int range; it then sticks at the limit rather than
    // wrapping.
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float GenericUtilities::GetContinousData(std::span<const float> dataArray, int index) {
    if (ReportEmptyTable(dataArray)) return 0.f;
    const size_t i = ClampedIndex(index);
    const size_t length = dataArray.size();
    if (i < length) return dataArray[i];
    if (length == 1) return dataArray[0];
    const float last = dataArray[length - 1];
    const float step = last - dataArray[length - 2];
    return last + static_cast<float>(i - length + 1) * step;
}

std::string GenericUtilities::GetContinousData(std::span<const std::string> dataArray, int index) {
    if (dataArray.empty()) return {};
    // Strings repeat in a cycle: with three entries, index 4 reads entry 1.
    return dataArray[ClampedIndex(index) % dataArray.size()];
}

bool GenericUtilities::GetBool(std::string_view key) {
    // A key not stored reads 0 and so false; any number but 1 is false too.
    return engine::Prefs::GetInt(key, 0) == 1;
}

void GenericUtilities::SetBool(std::string_view key, bool value) {
    engine::Prefs::SetInt(key, value ? 1 : 0);
}

bool GenericUtilities::IsNullOrWhiteSpace(std::string_view input) {
    // An empty input counts as white space, since no character fails the test.
    return std::all_of(input.begin(), input.end(), engine::IsWhiteSpace);
}

std::string GenericUtilities::RemoveWhiteSpace(std::string_view input) {
    return engine::RemoveWhiteSpace(input);
}

void GenericUtilities::SetPositionX(engine::Transform& transform, float value) {
    SetWorldPosition(transform, 0, value);
}
void GenericUtilities::SetPositionY(engine::Transform& transform, float value) {
    SetWorldPosition(transform, 1, value);
}
void GenericUtilities::SetPositionZ(engine::Transform& transform, float value) {
    SetWorldPosition(transform, 2, value);
}
void GenericUtilities::SetLocalPositionX(engine::Transform& transform, float value) {
    SetLocalPosition(transform, 0, value);
}
void GenericUtilities::SetLocalPositionY(engine::Transform& transform, float value) {
    SetLocalPosition(transform, 1, value);
}
void GenericUtilities::SetLocalPositionZ(engine::Transform& transform, float value) {
    SetLocalPosition(transform, 2, value);
}
void GenericUtilities::SetLocalScaleX(engine::Transform& transform, float value) {
    SetLocalScale(transform, 0, value);
}
void GenericUtilities::SetLocalScaleY(engine::Transform& transform, float value) {
    SetLocalScale(transform, 1, value);
}
void GenericUtilities::SetLocalScaleZ(engine::Transform& transform, float value) {
    SetLocalScale(transform, 2, value);
}

void GenericUtilities::DestroyAllChildren(engine::Transform& transform) {
    engine::Scene& scene = transform.gameObject().scene();
    // A copy: disable hooks run by the destruction may reparent objects while we walk.
    std::vector<engine::Transform*> children = transform.Children();
    for (engine::Transform* child : children) scene.Destroy(&child->gameObject());
}

engine::Bounds GenericUtilities::CalculateCumulativeRendererBounds(const engine::GameObject& object) {
    // Stays empty until the first enabled renderer, so the default box is never merged into the
    // total; with none, that default is returned.
    std::optional<engine::Bounds> total;
    for (const engine::RendererComponent* renderer :
         object.GetComponentsInChildren<engine::RendererComponent>()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        const engine::Bounds bounds = renderer->WorldBounds();
        if (total)
            total->Encapsulate(bounds);
        else
            total = bounds;
    }
    return total.value_or(engine::Bounds());
}

// Infinities and values past the int range stop at the nearest limit, since casting them would be
// undefined. Negative values go down: -0.5 gives -1.
int GenericUtilities::FloorToInt(double value) {
    if (std::isnan(value)) {
        engine::LogError("FloorToInt: NaN, using 0");
        return 0;
    }
    const double floored = std::floor(value);
    if (floored <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (floored >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(floored);
}
