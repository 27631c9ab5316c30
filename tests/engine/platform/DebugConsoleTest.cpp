/*
 * Exercises a registry of named options, the panel that shows them and the badge that counts
 * logged errors. One fixture registers actions and properties backed by its own plain fields, so a
 * test can address the console by name and then read the field, the recorded change events or the
 * captured log. The other fixture drives the panel with scripted input, where a key or finger
 * takes effect once a frame calls Update. Errors travel the same way: they are logged first and
 * reach the counters and events at the next Update. Only the last test needs a real window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/DebugConsole.h"
#include "engine/render/Window.h"
#include "support/LeakChecker.h"
#include "support/LogLines.h"

namespace engine {
namespace {

using support::LogLines;
using Kind = DebugConsole::OptionKind;

// The options a game registers: actions and properties backed by plain values.
class ConsoleOptions : public ::testing::Test {
protected:
    void SetUp() override {
        // The names are kept in the order the events arrive, repeats included, so a test can
        // compare the whole sequence at once.
        subscriptions_.push_back(console.OnPropertyChanged.Subscribe(
            [this](const std::string& name) { changed.push_back(name); }));
        console.AddAction("Main Controls", "ResetSaveData", [this] { ++resets; });
        console.AddInt(
            "Level", "JumpToLevel", [this] { return level; }, [this](int v) { level = v; });
        console.AddAction("Level", "ReloadCurrentLevel", [this] { ++reloads; });
        console.AddFloat(
            "Camera", "Distance", [this] { return distance; }, [this](float v) { distance = v; });
        // This is the one option here with a range, so it is the one whose stored value can differ
        // from the value a test asks for.
        console.AddInt(
            "Camera", "PositionClampFactor", [this] { return clamp; }, [this](int v) { clamp = v; },
            DebugConsole::IntRange{0, 100});
    }
    LogLines log;
    DebugConsole console;
    std::vector<std::string> changed;
    // Members are destroyed in reverse order, so the subscriptions go before the vector their
    // handler writes to and before the console.
    std::vector<engine::Subscription> subscriptions_;
    int resets = 0, reloads = 0, level = 3, clamp = 10;
    float distance = 12.5f;
};

// Categories appear in the order they were first used and options in the order they were added. A
// bare name and a "Category/Name" path both find an option.
TEST_F(ConsoleOptions, ListsOptionsInOrderUnderTheirCategories) {
    EXPECT_EQ(console.Categories(), (std::vector<std::string>{"Main Controls", "Level", "Camera"}));
    std::vector<std::string> names;
    std::vector<Kind> kinds;
    for (const auto& o : console.Options()) {
        names.push_back(o.category + "/" + o.name);
        kinds.push_back(o.kind);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Main Controls/ResetSaveData", "Level/JumpToLevel",
                                               "Level/ReloadCurrentLevel", "Camera/Distance",
                                               "Camera/PositionClampFactor"}));
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Action, Kind::Int, Kind::Action, Kind::Float, Kind::Int}));
    // The result is asserted non-null, and the range asserted present, before either is
    // dereferenced; a plain EXPECT would carry on into the bad access.
    const auto* clampOption = console.Find("Camera/PositionClampFactor");
    ASSERT_NE(clampOption, nullptr);
    ASSERT_TRUE(clampOption->intRange.has_value());
    EXPECT_EQ(clampOption->intRange->max, 100);
    // Pointers are compared, so both spellings must lead to the same stored entry and not merely
    // to equal ones.
    EXPECT_EQ(console.Find("PositionClampFactor"), clampOption);
    // A path with the wrong category finds nothing; the lookup does not fall back to the bare
    // name.
    EXPECT_EQ(console.Find("Level/PositionClampFactor"), nullptr);
    EXPECT_EQ(console.GetInt("JumpToLevel"), 3);
    EXPECT_EQ(console.GetFloat("Distance"), 12.5f);
    EXPECT_FALSE(console.GetInt("Distance").has_value()) << "a float is not read as an int";
}

// A setter call returns true even when the value had to be clamped, and the backing field then
// holds the clamped value.
TEST_F(ConsoleOptions, ChangingPropertiesRunsSettersClampsAndNotifies) {
    EXPECT_TRUE(console.SetInt("JumpToLevel", 5));
    EXPECT_EQ(level, 5);
    // With the range 0 to 100, a request for 250 stores 100, and the later request for -4 stores
    // 0.
    EXPECT_TRUE(console.SetInt("Camera/PositionClampFactor", 250));
    EXPECT_EQ(clamp, 100);
    EXPECT_TRUE(console.SetInt("PositionClampFactor", -4));
    EXPECT_EQ(clamp, 0);
    EXPECT_TRUE(console.SetFloat("Distance", 20.f));
    EXPECT_FLOAT_EQ(distance, 20.f);
    // Events carry the bare name even where the option was addressed by its path, and each of the
    // two clamped calls raises its own event.
    EXPECT_EQ(changed, (std::vector<std::string>{"JumpToLevel", "PositionClampFactor", "PositionClampFactor",
                                                 "Distance"}));
    console.NotifyPropertyChanged("Distance");
    EXPECT_EQ(changed.back(), "Distance");
    EXPECT_TRUE(console.Invoke("ResetSaveData"));
    EXPECT_EQ(resets, 1);
}

// A refused request returns false, logs one error and leaves the values, the action counter and
// the event list untouched.
TEST_F(ConsoleOptions, BadRequestsAreRefusedAndReported) {
    struct Case {
        const char* what;
        std::function<bool()> request;
        const char* message;
    };
    // The rows cover a name that is not registered, an option of the wrong kind, and float values
    // that are not finite numbers.
    const Case cases[] = {
        {"unknown action", [&] { return console.Invoke("NoSuchThing"); }, "no option 'NoSuchThing'"},
        {"int as action", [&] { return console.Invoke("JumpToLevel"); }, "not an action"},
        {"action as int", [&] { return console.SetInt("ResetSaveData", 1); }, "not an int"},
        {"NaN float", [&] { return console.SetFloat("Distance", NAN); }, "non-finite"},
        {"infinite float", [&] { return console.SetFloat("Distance", INFINITY); }, "non-finite"},
    };
    for (const Case& c : cases) {
        // Clearing between rows keeps an earlier error from being counted for the current one; two
        // rows expect the same "non-finite" text.
        log.Clear();
        EXPECT_FALSE(c.request()) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1u) << c.what;
    }
    // These checks run after the whole table, so a side effect of any row would show up here.
    EXPECT_FLOAT_EQ(distance, 12.5f);
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(changed.empty());
}

// Adding an option under an existing category and name swaps the callback but keeps the position,
// so the list neither grows nor changes order.
TEST_F(ConsoleOptions, AddingANameAgainReplacesInPlaceAndCategoriesCanGo) {
    int other = 0;
    console.AddAction("Level", "ReloadCurrentLevel", [&] { ++other; });
    EXPECT_EQ(console.Options().size(), 5u);
    // Index 2 is where SetUp put this action: after ResetSaveData at 0 and JumpToLevel at 1.
    EXPECT_EQ(console.Options()[2].name, "ReloadCurrentLevel");
    console.Invoke("ReloadCurrentLevel");
    EXPECT_EQ(other, 1);
    EXPECT_EQ(reloads, 0);
    // The bounds are passed as 2 and -2 on purpose; the stored minimum has to come out as -2.
    console.AddFloat(
        "Camera", "Shake", [] { return 0.f; }, [](float) {}, DebugConsole::FloatRange{2.f, -2.f});
    EXPECT_EQ(console.Find("Shake")->floatRange->min, -2.f) << "a reversed range is put right";
    // An action that removes its own category while it runs.
    console.AddAction("Temp", "Drop", [this] { console.RemoveCategory("Temp"); });
    // The callback erases the very entry being invoked, so Invoke has to cope with the option list
    // changing under it and still report success.
    EXPECT_TRUE(console.Invoke("Drop"));
    EXPECT_EQ(console.Find("Drop"), nullptr);
    console.Clear();
    EXPECT_TRUE(console.Options().empty());
}

class ConsolePanel : public ::testing::Test {
protected:
    void SetUp() override {
        // Input is reached through static calls, so a key or finger left down by one test would
        // carry into the next. It is reset both before and after.
        Input::Reset();
        subscriptions_.push_back(
            console.OnPanelVisibilityChanged.Subscribe([this](bool v) { visibility.push_back(v); }));
    }
    void TearDown() override { Input::Reset(); }
    // One simulated frame. Scripted presses and releases are made before it, and the console looks
    // at them in Update, between the start and the end of the input frame.
    void Frame() {
        Input::BeginFrame();
        console.Update();
        Input::EndFrame();
    }
    LogLines log;
    DebugConsole console;
    std::vector<bool> visibility;
    std::vector<engine::Subscription> subscriptions_;
};

// A request to show the panel is ignored while the console is disabled, and disabling the console
// closes an open panel.
TEST_F(ConsolePanel, OpensOnlyWhileEnabledAndClosesWhenDisabled) {
    console.SetPanelVisible(true);
    EXPECT_FALSE(console.IsPanelVisible());
    console.SetEnabled(true);
    console.Toggle();
    EXPECT_TRUE(console.IsPanelVisible());
    console.SetPanelVisible(true);  // no change, no event
    console.SetEnabled(false);
    EXPECT_FALSE(console.IsPanelVisible());
    // Four calls try to show or hide the panel by some route, but just two events result: the
    // toggle that opened it and the disabling that closed it.
    EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
}

// Enabling the console is not enough for the shortcuts to work; the trigger has its own switch.
// Each gesture toggles once and has to be let go before it can toggle again.
TEST_F(ConsolePanel, BackquoteAndThreeFingersToggleWhileTheTriggerIsOn) {
    console.SetEnabled(true);
    ScriptedInput::PressKey(Key::Backquote);
    Frame();
    EXPECT_FALSE(console.IsPanelVisible()) << "trigger not enabled yet";
    // The key is released and a frame run before the trigger goes on, so the next press counts as
    // a new one and not as a key still held.
    ScriptedInput::ReleaseKey(Key::Backquote);
    Frame();

    console.SetTriggerEnabled(true);
    ScriptedInput::PressKey(Key::Backquote);
    Frame();
    EXPECT_TRUE(console.IsPanelVisible());
    Frame();  // held: no second toggle
    EXPECT_TRUE(console.IsPanelVisible());
    ScriptedInput::ReleaseKey(Key::Backquote);
    Frame();

    // Three fingers close it; keeping them down or lifting one does nothing more.
    for (int f = 0; f < 3; ++f) ScriptedInput::Press({100.f + 50.f * f, 100.f}, f);
    Frame();
    EXPECT_FALSE(console.IsPanelVisible());
    Frame();
    ScriptedInput::Release(2);
    Frame();
    // The third finger comes back while the other two are still down. Three fingers are touching
    // again, but this must not count as a new gesture.
    ScriptedInput::Press({300.f, 100.f}, 2);
    Frame();
    EXPECT_FALSE(console.IsPanelVisible()) << "the gesture re-arms only when every finger is up";
    for (int f = 0; f < 3; ++f) ScriptedInput::Release(f);
    // Frames with no finger down let the gesture arm again, so the next three-finger press opens
    // the panel.
    Frame();
    Frame();
    for (int f = 0; f < 3; ++f) ScriptedInput::Press({100.f + 50.f * f, 100.f}, f);
    Frame();
    EXPECT_TRUE(console.IsPanelVisible());
    EXPECT_EQ(visibility, (std::vector<bool>{true, false, true}));
}

// The count rises for errors taken in while notifications are on and the panel is closed. Opening
// the panel sets it back to zero.
TEST_F(ConsolePanel, ErrorBadgeCountsErrorsUntilThePanelOpens) {
    console.SetEnabled(true);
    std::vector<std::string> notified;
    const auto onErrorLogged =
        console.OnErrorLogged.Subscribe([&](const std::string& line) { notified.push_back(line); });
    // Notifications are still off, so this error is neither counted now nor found in the recent
    // list later.
    LogError("before notifications");
    console.Update();
    EXPECT_EQ(console.UnseenErrorCount(), 0);

    console.SetErrorNotificationsEnabled(true);
    LogError("road ", 3, " has no spline");
    LogWarning("only a warning");
    LogError("second");
    EXPECT_EQ(console.UnseenErrorCount(), 0) << "errors are taken in on the main thread, in Update";
    console.Update();
    EXPECT_EQ(console.UnseenErrorCount(), 2);
    // The handler receives the whole message with its parts joined, in logging order, and the
    // warning is left out.
    EXPECT_EQ(notified, (std::vector<std::string>{"road 3 has no spline", "second"}));
    console.SetPanelVisible(true);
    EXPECT_EQ(console.UnseenErrorCount(), 0);
    LogError("while open");
    console.Update();
    EXPECT_EQ(console.UnseenErrorCount(), 0) << "an open panel shows errors as they come";
    // The three are the road error, "second" and "while open". Clearing the unseen count does not
    // empty this list.
    EXPECT_EQ(console.RecentErrors().size(), 3u);

    // The recent list is capped and drops the oldest lines. The last index is the cap plus 4, so
    // the expected "flood 54" ties this test to a cap of 50; changing the constant means changing
    // that text.
    for (size_t i = 0; i < DebugConsole::MaxRecentErrors + 5; ++i) LogError("flood ", i);
    console.Update();
    EXPECT_EQ(console.RecentErrors().size(), DebugConsole::MaxRecentErrors);
    EXPECT_EQ(console.RecentErrors().back(), "flood 54");

    console.SetErrorNotificationsEnabled(false);
    // The panel is closed again, so an open panel cannot be the reason the count stays at zero; it
    // is the switched-off notifications.
    console.SetPanelVisible(false);
    LogError("after");
    console.Update();
    EXPECT_EQ(console.UnseenErrorCount(), 0);
}

// With no window attached, Draw must return without needing a graphics context, and null handles
// are refused with false.
TEST_F(ConsolePanel, HeadlessDrawAndEventsDoNothing) {
    console.SetEnabled(true);
    console.SetPanelVisible(true);
    EXPECT_FALSE(console.HasWindow());
    console.Draw();
    EXPECT_FALSE(console.AttachWindow(nullptr, nullptr));
}

TEST_F(ConsolePanel, DrawsThePanelAndBadgeInARealWindow) {
    // The test is skipped, not failed, when the leak checker runs or when no window can be
    // created, as on a machine without a display.
    if (support::LeakCheckerRuns) GTEST_SKIP() << support::GlDriverLeaks;
    WindowSettings settings;
    settings.hidden = true;
    settings.msaaSamples = 0;
    std::string error;
    auto window = Window::Create(settings, &error);
    if (!window) GTEST_SKIP() << "no GL window here: " << error;
    ASSERT_TRUE(console.AttachWindow(window->NativeWindow(), window->GlContext()));
    int pressed = 0;
    console.AddAction("Main", "Press", [&] { ++pressed; });
    console.AddInt(
        "Main", "Level", [] { return 2; }, [](int) {}, DebugConsole::IntRange{1, 10});
    console.AddFloat(
        "Main", "Speed", [] { return 1.5f; }, [](float) {});
    console.SetEnabled(true);
    // ImGui is started on demand: the console is enabled, but with a closed panel and no unseen
    // error this Draw leaves it unstarted.
    console.Draw();
    EXPECT_FALSE(console.HasStartedImGui()) << "nothing to show yet";
    console.SetErrorNotificationsEnabled(true);
    LogError("shown on the badge");
    console.Update();
    // The panel is still closed here, so the badge alone has to be enough to start ImGui.
    for (int frame = 0; frame < 3; ++frame) {
        console.Draw();
        window->Swap();
    }
    EXPECT_TRUE(console.HasStartedImGui());
    console.SetPanelVisible(true);
    for (int frame = 0; frame < 3; ++frame) {
        console.Draw();
        window->Swap();
    }
    // The window is local to this test while the console belongs to the fixture and lives longer,
    // so it is detached while the window and its context still exist.
    console.DetachWindow();
    EXPECT_FALSE(console.HasWindow());
    // Drawing the action's entry for several frames must not run the action.
    EXPECT_EQ(pressed, 0);
}

}  // namespace
}  // namespace engine
