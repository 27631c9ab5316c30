/*
 * Feeds scripted presses, moves, releases, keys and hovers into the static Input state and checks
 * what is readable frame by frame. Events wait in a queue until BeginFrame applies them, and
 * EndFrame must close a frame before the next one opens. Tests therefore queue events first, open
 * a frame, check it, and go on with NextFrame. Screen size, density and safe area take effect at
 * once, without a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

// Input is static and shared by the whole process, so it is reset on both sides of a test;
// otherwise a held finger, a queued event or a changed screen size would carry over.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // One frame of the application loop, leaving the frame open for checks.
    void NextFrame() {
        Input::EndFrame();
        Input::BeginFrame();
    }
};

TEST_F(InputTest, TapIsDownInOneFrameAndUpInTheNext) {
    ScriptedInput::Tap(Vec2(100.f, 200.f));
    EXPECT_FALSE(Input::GetPointer()) << "queued input waits for the next frame";

    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), Vec2(100.f, 200.f));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // Press and release were queued together, but the release is held back one frame so that code
    // polling once per frame still sees the pointer down.
    NextFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    NextFrame();
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::PointerPosition(), Vec2(100.f, 200.f)) << "the last position stays readable";
}

TEST_F(InputTest, DragReportsMovesDeltasAndStationaryFrames) {
    ScriptedInput::Press(Vec2(10.f, 10.f));
    Input::BeginFrame();
    ScriptedInput::Move(Vec2(20.f, 15.f));
    ScriptedInput::Move(Vec2(30.f, 25.f));
    NextFrame();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // From (10, 10) through (20, 15) to (30, 25), the delta is (20, 15), measured from where the
    // last frame ended and not from the last move.
    EXPECT_EQ(t.deltaPosition, Vec2(20.f, 15.f)) << "moves within a frame add up";
    EXPECT_EQ(t.pressPosition, Vec2(10.f, 10.f));
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerDown());

    NextFrame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vec2(0.f));

    // No position is given, so the release takes the finger's last one.
    ScriptedInput::Release();
    NextFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::PointerPosition(), Vec2(30.f, 25.f)) << "release happens where the finger last was";
}

TEST_F(InputTest, SingleTouchModeIgnoresExtraFingersUntilTheyLift) {
    Input::SetMultiTouchEnabled(false);
    ScriptedInput::Press(Vec2(1.f, 1.f), 0);
    ScriptedInput::Press(Vec2(2.f, 2.f), 1);
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 1);

    ScriptedInput::Release(0);
    NextFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    NextFrame();
    EXPECT_EQ(Input::TouchCount(), 0) << "the ignored finger does not take over";

    // Finger 1 was still held and ignored until now. Its release must come before the new press,
    // as lifting is what ends the ignoring.
    ScriptedInput::Release(1);
    ScriptedInput::Press(Vec2(3.f, 3.f), 1);
    NextFrame();
    EXPECT_TRUE(Input::GetPointerDown()) << "once lifted, the finger is accepted again";
    EXPECT_EQ(Input::PointerPosition(), Vec2(3.f, 3.f));
}

// The ids given by the source, 5 and 9, are mapped to small ids starting at 0, and those are what
// callers see.
TEST_F(InputTest, MultiTouchListsFingersInPressOrder) {
    ScriptedInput::Press(Vec2(1.f, 1.f), 5);
    ScriptedInput::Press(Vec2(2.f, 2.f), 9);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::PointerPosition(), Vec2(1.f, 1.f)) << "the first finger is the primary pointer";

    ScriptedInput::Release(5);
    NextFrame();
    // The first frame still lists the lifted finger as ended; the second drops it, which frees id
    // 0.
    NextFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    ScriptedInput::Press(Vec2(4.f, 4.f), 5);
    NextFrame();
    // Index and id part ways here: the new press takes the free id 0 but is listed second, after
    // the finger that was already down.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "freed finger ids are reused";
}

TEST_F(InputTest, OutOfRangeTouchIsDefault) {
    const Touch t = Input::GetTouch(3);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, Vec2(0.f));
    EXPECT_EQ(Input::GetTouch(-1).position, Vec2(0.f));
}

TEST_F(InputTest, KeysHaveEdgesAndAQuickPressSpansTwoFrames) {
    ScriptedInput::PressKey(Key::Space);
    ScriptedInput::ReleaseKey(Key::Space);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    NextFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    NextFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    // Unknown and Count are not real keys, yet asking for them must give false and not read
    // outside the key state.
    EXPECT_FALSE(Input::GetKey(Key::Unknown));
    EXPECT_FALSE(Input::GetKey(Key::Count));
}

TEST_F(InputTest, HoverMovesThePointerOnlyWhileNothingIsPressed) {
    InputEvent hover;
    hover.type = InputEvent::Type::Hover;
    hover.position = Vec2(50.f, 60.f);
    Input::Push(hover);
    Input::BeginFrame();
    EXPECT_EQ(Input::PointerPosition(), Vec2(50.f, 60.f));
    EXPECT_FALSE(Input::GetPointer());

    // The press comes before the hover in the queue, so the hover at (70, 80) arrives while a
    // finger is down and is ignored.
    ScriptedInput::Press(Vec2(5.f, 5.f));
    hover.position = Vec2(70.f, 80.f);
    Input::Push(hover);
    NextFrame();
    EXPECT_EQ(Input::PointerPosition(), Vec2(5.f, 5.f));
}

TEST_F(InputTest, UnknownDensityFallsBackTo160) {
    const struct {
        float dpi;
        float expected;
    } cases[] = {
        {0.f, 160.f},
        {-20.f, 160.f},
        {std::numeric_limits<float>::quiet_NaN(), 160.f},
        {std::numeric_limits<float>::infinity(), 160.f},
        {326.f, 326.f},
    };
    // NaN is worth its own case because every ordered comparison with it is false, so a plain "dpi
    // <= 0" test would let it through.
    for (const auto& c : cases) {
        ScriptedInput::SetScreen(1080, 1920, c.dpi);
        EXPECT_EQ(Input::Dpi(), c.expected) << "dpi " << c.dpi;
    }
    EXPECT_EQ(Input::ScreenWidth(), 1080);
    EXPECT_EQ(Input::ScreenHeight(), 1920);
}

TEST_F(InputTest, ScreenDefaultsAndSafeAreaStaysOnScreen) {
    EXPECT_EQ(Input::ScreenWidth(), 540);
    EXPECT_EQ(Input::ScreenHeight(), 960);
    EXPECT_EQ(Input::SafeArea(), Rect(0.f, 0.f, 540.f, 960.f));

    // The area is cut to the screen: it starts at 60 on a screen 960 high, so the height of 2000
    // becomes 900.
    Input::SetSafeArea(Rect(0.f, 60.f, 540.f, 2000.f));
    EXPECT_EQ(Input::SafeArea(), Rect(0.f, 60.f, 540.f, 900.f));

    // Both sizes are raised to 1, and the safe area set for the larger screen gives way to the
    // whole new one.
    Input::SetScreen(0, -5, 0.f);
    EXPECT_EQ(Input::ScreenWidth(), 1) << "a zero-sized screen would divide by zero in projections";
    EXPECT_EQ(Input::ScreenHeight(), 1);
    EXPECT_EQ(Input::SafeArea(), Rect(0.f, 0.f, 1.f, 1.f));
}

}  // namespace
}  // namespace engine
