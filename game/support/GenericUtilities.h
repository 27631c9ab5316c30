#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Shared helpers of the game: amount texts, continued tables, boolean preferences, single-axis
// transform setters, renderer bounds and colour tests. All number text ignores the machine's locale.
class GenericUtilities {
public:
    // Short amount text: "999", "1.5k", "12.34k", "123.4k", "2.5M", "123.5M"; below 1,000
    // (negatives included) the whole number with thousands commas. Halves round away from zero.
    static std::string KiloFormatNumber(int number);
    // The integer when the value is within 0.05 of its nearest (half-to-even) integer, else one decimal.
    static std::string GetSingleDigitSafeFormatString(float value);
    // Exactly `decimals` decimals of the value as it reads in its shortest form, halves away from zero.
    static std::string FormatFixed(float value, int decimals);

    // Continued tables: inside, the entry itself; past the end, the last entry plus the last step
    // per further index; a one-entry table is constant. A negative index reads entry 0; an empty
    // table gives 0 (logged). Integers are continued in 64 bits and saturate at the int range.
    static int GetContinousData(std::span<const int> dataArray, int index);
    static float GetContinousData(std::span<const float> dataArray, int index);
    // Cyclic: entry (index mod length); empty text for an empty table.
    static std::string GetContinousData(std::span<const std::string> dataArray, int index);

    // Booleans live in the preferences as integers, 1 for true.
    static bool GetBool(std::string_view key);
    static void SetBool(std::string_view key, bool value);

    static bool IsNullOrEmpty(std::string_view input) { return input.empty(); }
    static bool IsNullOrWhiteSpace(std::string_view input);
    static std::string RemoveWhiteSpace(std::string_view input);

    // Each replaces one component and keeps the other two.
    static void SetPositionX(engine::Transform& transform, float value);
    static void SetPositionY(engine::Transform& transform, float value);
    static void SetPositionZ(engine::Transform& transform, float value);
    static void SetLocalPositionX(engine::Transform& transform, float value);
    static void SetLocalPositionY(engine::Transform& transform, float value);
    static void SetLocalPositionZ(engine::Transform& transform, float value);
    static void SetLocalScaleX(engine::Transform& transform, float value);
    static void SetLocalScaleY(engine::Transform& transform, float value);
    static void SetLocalScaleZ(engine::Transform& transform, float value);
    // Every child object goes at the end of the frame.
    static void DestroyAllChildren(engine::Transform& transform);

    // The box around every active, enabled renderer on the object and its descendants; a zero box
    // at the origin when there is none.
    static engine::Bounds CalculateCumulativeRendererBounds(const engine::GameObject& object);
    // Inside the box's x and z range, whatever the height.
    static bool Contains2D(const engine::Bounds& bounds, const engine::Vec3& point) {
        const engine::Vec3 min = bounds.Min(), max = bounds.Max();
        return min.x <= point.x && point.x <= max.x && min.z <= point.z && point.z <= max.z;
    }

    static bool IsApproximatelyWhite(const engine::Color& color) {
        return color.r >= 0.97f && color.g >= 0.97f && color.b >= 0.97f;
    }
    static bool IsApproximatelyBlack(const engine::Color& color) {
        return color.r <= 0.03f && color.g <= 0.03f && color.b <= 0.03f;
    }

    // floor(value) as an int, saturating at the int range; NaN gives 0 (logged).
    static int FloorToInt(double value);
};
