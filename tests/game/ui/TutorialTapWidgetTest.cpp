/*
 * Plays the tap hint for about three loops and keeps the extremes of the hand's scale, the ring's
 * scale and the ring's alpha, so the checks do not depend on when in a loop each peak falls. It
 * then switches the object off and checks that the ring's alpha stands still.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ScreensTestScene.h"
#include "game/ui/TutorialTapWidget.h"

namespace screenstest {
namespace {

using TutorialTapWidgetTest = ScreensTestScene;

TEST_F(TutorialTapWidgetTest, TheHandPressesAndTheRingBurstsInALoop) {
    ToMenu();
    auto* hint = Find<TutorialTapWidget>("TapHint");
    ASSERT_NE(hint, nullptr);
    engine::Transform& hand = hint->handImage->transform();
    engine::Image& ring = *hint->tapImage;
    const float cycle = hint->pauseTime + hint->animationTime;

    float minHand = 1.f, maxRing = 1.f, maxAlpha = 0.f;
    int bursts = 0;
    bool visible = false;
    // Three loops at 60 frames a second; the two extra frames make up for the fraction lost in the
    // cast.
    const int frames = static_cast<int>(cycle * 60.f * 3.f) + 2;
    for (int i = 0; i < frames; ++i) {
        Step();
        minHand = std::min(minHand, hand.LocalScale().x);
        maxRing = std::max(maxRing, ring.transform().LocalScale().x);
        maxAlpha = std::max(maxAlpha, ring.color.a);
        // The flag still holds the last frame's answer here, so a burst counts once, as the alpha
        // rises past one half.
        if (ring.color.a > 0.5f && !visible) ++bursts;
        visible = ring.color.a > 0.5f;
    }
    EXPECT_NEAR(minHand, 0.8f, 0.03f) << "the hand presses down";
    EXPECT_NEAR(maxRing, 2.f, 0.1f) << "the ring grows to twice its size";
    EXPECT_GT(maxAlpha, 0.9f);
    EXPECT_EQ(bursts, 3) << "one burst per loop";
    EXPECT_EQ(ring.transform().LocalPosition(), hand.LocalPosition()) << "the ring stays under the hand";

    hint->gameObject().SetActive(false);
    const float alpha = ring.color.a;
    Step(60);
    EXPECT_FLOAT_EQ(ring.color.a, alpha) << "stopped while disabled";
}

}  // namespace
}  // namespace screenstest
