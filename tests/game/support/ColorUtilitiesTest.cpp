/*
 * Checks colour conversion between RGB and HSV in both directions, the handling of out-of-range
 * HSV input, and the draw order of random colours. Hue, saturation and value all run from 0 to 1,
 * and alpha passes through unchanged.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/support/ColorUtilities.h"

namespace {

void ExpectColor(const engine::Color& actual, const engine::Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

struct HsvCase {
    const char* name;
    engine::Color rgb;
    engine::Vec4 hsv;
};

// Hue counts sixths of a turn. For muted orange the largest channel is 0.8 and the spread 0.4, so
// saturation is 0.4 / 0.8 = 0.5 and hue (0.6 - 0.4) / 0.4 / 6 = 1/12. Rose comes out at -1/12 and
// wraps to 11/12. Greys have no spread, so their hue is 0.
const HsvCase kHsvCases[] = {
    {"red", {1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 1.f, 1.f}},
    {"yellow", {1.f, 1.f, 0.f, 0.5f}, {1.f / 6.f, 1.f, 1.f, 0.5f}},
    {"green", {0.f, 1.f, 0.f, 1.f}, {2.f / 6.f, 1.f, 1.f, 1.f}},
    {"cyan", {0.f, 1.f, 1.f, 1.f}, {3.f / 6.f, 1.f, 1.f, 1.f}},
    {"blue", {0.f, 0.f, 1.f, 1.f}, {4.f / 6.f, 1.f, 1.f, 1.f}},
    {"magenta", {1.f, 0.f, 1.f, 1.f}, {5.f / 6.f, 1.f, 1.f, 1.f}},
    {"rose", {1.f, 0.f, 0.5f, 1.f}, {11.f / 12.f, 1.f, 1.f, 1.f}},
    {"grey", {0.5f, 0.5f, 0.5f, 0.f}, {0.f, 0.f, 0.5f, 0.f}},
    {"black", {0.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 0.f, 1.f}},
    {"muted orange", {0.8f, 0.6f, 0.4f, 1.f}, {1.f / 12.f, 0.5f, 0.8f, 1.f}},
};

TEST(ColorUtilities, RGBToHSVAndBack) {
    for (const HsvCase& c : kHsvCases) {
        const engine::Vec4 hsv = ColorUtilities::RGBToHSV(c.rgb);
        EXPECT_NEAR(hsv.x, c.hsv.x, 1e-5f) << c.name;
        EXPECT_NEAR(hsv.y, c.hsv.y, 1e-5f) << c.name;
        EXPECT_NEAR(hsv.z, c.hsv.z, 1e-5f) << c.name;
        EXPECT_EQ(hsv.w, c.rgb.a) << c.name;
        // Starts from the table's HSV, not the computed one, so matching errors in both directions
        // cannot cancel out.
        ExpectColor(ColorUtilities::HSVToRGB(c.hsv), c.rgb, c.name);
    }
}

TEST(ColorUtilities, HSVToRGBWrapsHueAndStaysWithinRange) {
    ExpectColor(ColorUtilities::HSVToRGB(engine::Vec3{1.f, 1.f, 1.f}), {1.f, 0.f, 0.f, 1.f}, "hue 1 is red");
    // A hue of -1/3 wraps to 2/3, which is blue.
    ExpectColor(ColorUtilities::HSVToRGB(engine::Vec3{-1.f / 3.f, 1.f, 1.f}, 0.25f), {0.f, 0.f, 1.f, 0.25f},
                "negative hue wraps");
    // Saturation 2 and value 3 are both limited to 1.
    ExpectColor(ColorUtilities::HSVToRGB(engine::Vec3{0.f, 2.f, 3.f}), {1.f, 0.f, 0.f, 1.f}, "no high range");
}

TEST(ColorUtilities, RandomColorDrawsRedGreenBlueAlphaInOrder) {
    engine::Random::Global().Seed(42);
    const engine::Color color = ColorUtilities::RandomColor();
    engine::Random::Global().Seed(42);
    engine::Random& random = engine::Random::Global();
    // Separate declarations are evaluated from left to right, whereas the order of calls inside a
    // constructor's parentheses is not fixed.
    const float r = random.Value(), g = random.Value(), b = random.Value(), a = random.Value();
    EXPECT_EQ(color, engine::Color(r, g, b, a));
}

}  // namespace
