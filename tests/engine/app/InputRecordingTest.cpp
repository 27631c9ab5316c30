/*
 * Checks the text form of an input recording in both directions. The static writers of
 * InputRecording each produce a piece of text, the pieces are joined behind a header, and Parse
 * turns the whole back into values or refuses it with a message. Items carry a frame number that
 * must not fall from one line to the next, so the order in which a test joins them matters.
 * Refusals are table-driven: each row pairs a broken text with a part of the expected message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/InputRecording.h"

using namespace engine;

namespace {

// Positions are compared with == and no tolerance, since a replay needs the same float and not a
// near one.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
    return a.type == b.type && a.fingerId == b.fingerId && a.position == b.position && a.key == b.key;
}

InputEvent Touch(InputEvent::Type type, int64_t finger, Vec2 position) {
    InputEvent e;
    e.type = type;
    e.fingerId = finger;
    e.position = position;
    return e;
}

// Finger and position keep their defaults. SameEvent compares them for keys too, so reading a key
// event back must leave them at those defaults.
InputEvent KeyEvent(InputEvent::Type type, Key key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}

std::string Header() {
    InputRecording r;
    // The largest 64-bit unsigned value, 2^64 - 1. Reading it as a signed number or through a
    // double would not give it back.
    r.seed = 18446744073709551615ull;
    r.content = "0123456789abcdef";
    return InputRecording::HeaderText(r);
}

// Everything written reads back bit for bit: the replay depends on it.
TEST(InputRecordingTest, EveryItemReadsBackExactly) {
    InputRecording written;
    written.seed = 18446744073709551615ull;
    written.content = "0123456789abcdef";
    written.autoplay = true;
    written.remoteConfig = R"({"StartingMoney":500,"Name":"a b"})";
    // One value of each kind, chosen to be awkward: 0.1f has no exact decimal form, 2.f could be
    // mistaken for an integer, and the string holds a line break and quotes that would split or
    // end its line if written raw.
    written.save = {{"Level", 3}, {"Money", 0.1f}, {"Whole", 2.f}, {"Text", std::string("two words\n\"q\"")}};
    // Seven events of seven types. The first finger id, 2^48 + 3, doesn't fit in 32 bits, another
    // is negative, and positions such as 1e-7f and 123.456789f need enough digits to give the same
    // float again.
    const InputEvent events[] = {Touch(InputEvent::Type::TouchDown, (int64_t(1) << 48) + 3, {0.1f, 959.99f}),
                                 Touch(InputEvent::Type::TouchMove, -5, {1e-7f, 123.456789f}),
                                 Touch(InputEvent::Type::TouchUp, 0, {540.f, 0.f}),
                                 Touch(InputEvent::Type::TouchCancel, 7, {1.f, 2.f}),
                                 Touch(InputEvent::Type::Hover, 0, {3.25f, 4.5f}),
                                 KeyEvent(InputEvent::Type::KeyDown, Key::Escape),
                                 KeyEvent(InputEvent::Type::KeyUp, Key::Escape)};
    std::string text = InputRecording::HeaderText(written);
    text += InputRecording::ScreenLine(0, {540, 960, 326.5f});
    text += InputRecording::SafeAreaLine(0, Rect(0.f, 40.f, 540.f, 880.5f));
    text += InputRecording::DeltaLine(0, 1.f / 60.f);
    // The events share frame 4: several items may fall on one frame, and they must come back in
    // the order written.
    for (const InputEvent& e : events) text += InputRecording::InputLine(4, e);
    text += InputRecording::PauseLine(9, true);
    text += InputRecording::DeltaLine(9, 0.0333333f);
    text += InputRecording::CheckpointLine(12, "level 0 hash\nabc");
    text += InputRecording::PauseLine(12, false);
    text += InputRecording::EndLine(20);

    InputRecording read;
    std::string error;
    ASSERT_TRUE(InputRecording::Parse(text, read, error)) << error << "\n" << text;
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.content, written.content);
    EXPECT_TRUE(read.autoplay);
    EXPECT_EQ(read.remoteConfig, written.remoteConfig);
    EXPECT_EQ(read.save, written.save) << "types and values, a whole float staying a float";
    // Stops the test on a wrong count, so the loop below can't index past the end of what was
    // read.
    ASSERT_EQ(read.inputs.size(), std::size(events));
    for (size_t i = 0; i < std::size(events); ++i) {
        EXPECT_EQ(read.inputs[i].frame, 4u);
        EXPECT_TRUE(SameEvent(read.inputs[i].value, events[i])) << "event " << i;
    }
    ASSERT_EQ(read.deltas.size(), 2u);
    EXPECT_EQ(read.deltas[0].value, 1.f / 60.f);
    EXPECT_EQ(read.deltas[1].frame, 9u);
    EXPECT_EQ(read.deltas[1].value, 0.0333333f);
    ASSERT_EQ(read.screens.size(), 1u);
    EXPECT_EQ(read.screens[0].value, (InputRecording::Screen{540, 960, 326.5f}));
    ASSERT_EQ(read.safeAreas.size(), 1u);
    EXPECT_EQ(read.safeAreas[0].value.height, 880.5f);
    ASSERT_EQ(read.pauses.size(), 2u);
    EXPECT_TRUE(read.pauses[0].value);
    EXPECT_FALSE(read.pauses[1].value);
    ASSERT_EQ(read.checkpoints.size(), 1u);
    EXPECT_EQ(read.checkpoints[0].value, "level 0 hash abc") << "a line break cannot split the line";
    EXPECT_EQ(read.endFrame, 20u);
    EXPECT_TRUE(read.complete);
}

// A run that crashed leaves no end line: what is there still plays, one frame past the last item.
TEST(InputRecordingTest, RecordingCutShortEndsAfterItsLastFrame) {
    const std::string text = Header() + InputRecording::DeltaLine(0, 0.02f) +
                             InputRecording::InputLine(41, Touch(InputEvent::Type::TouchDown, 1, {5.f, 5.f}));
    InputRecording read;
    std::string error;
    ASSERT_TRUE(InputRecording::Parse(text, read, error)) << error;
    EXPECT_FALSE(read.complete);
    // The last item is at frame 41, so the end is 41 + 1 = 42.
    EXPECT_EQ(read.endFrame, 42u);
}

// One refusal case. The what text also becomes the test's name, so it must be unique among the
// cases.
struct BadRecording {
    const char* what;
    std::string text;
    const char* error;  // part of the message
};

class InputRecordingRefusal : public testing::TestWithParam<BadRecording> {};

TEST_P(InputRecordingRefusal, NamesTheLineAndTheFault) {
    InputRecording read;
    // A marker that Parse must not touch. Most cases have a valid seed line before the broken one,
    // so a parser that filled the target as it went would leave 2^64 - 1 here instead of 99.
    read.seed = 99;
    std::string error;
    EXPECT_FALSE(InputRecording::Parse(GetParam().text, read, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_EQ(read.seed, 99u) << "a refused file leaves the target alone";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputRecordingRefusal,
    testing::Values(
        BadRecording{"empty", "", "the file is empty"},
        BadRecording{"another format", "runner-input-recording 2\nseed 1\n", "line 1: not a recording"},
        BadRecording{"unknown item", Header() + "jump 3 1 2\n", "line 5: unknown item \"jump\""},
        BadRecording{"frames backwards", Header() + "dt 5 0.1\ndt 4 0.1\n", "line 6: frames go backwards"},
        BadRecording{"not a number", Header() + "dt 0 fast\n", "line 5: dt expects"},
        BadRecording{"infinite position", Header() + "down 0 1 inf 3\n", "line 5: down expects"},
        BadRecording{"key out of range", Header() + "keydown 0 9999\n", "keydown expects"},
        BadRecording{"tiny screen", Header() + "screen 0 0 960 160\n", "screen expects"},
        BadRecording{"pref of a nested value", Header() + "pref [\"a\", {\"b\": 1}]\n",
                     "line 5: a pref's value"},
        BadRecording{"remote values not an object", Header() + "remote-config [1]\n",
                     "remote-config expects"},
        BadRecording{"seed not a number", "runner-input-recording 1\nseed -3\n", "line 2: seed"}),
    [](const testing::TestParamInfo<BadRecording>& info) {
        // GoogleTest doesn't accept spaces in a test name, so "tiny screen" becomes "tiny_screen".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

}  // namespace
