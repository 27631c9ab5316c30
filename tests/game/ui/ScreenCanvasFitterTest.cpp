/*
 * Resizes the screen under a running menu and checks that its main elements stay inside the screen
 * and that chosen pairs stay apart. ScreenRect turns each element into a pixel rectangle, and
 * Overlap compares two of them. The scene is built and brought to the menu once, so the later
 * shapes also test the change from the shape before.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreensTestScene.h"
#include "engine/core/Rect.h"
#include "engine/ui/RectTransform.h"

namespace screenstest {
namespace {

using ScreenCanvasFitterTest = ScreensTestScene;

// The element's rectangle on the screen, in pixels (the canvas draws over the screen).
engine::Rect ScreenRect(engine::Component& element) {
    // Corners 0 and 2 lie diagonally opposite and serve as minimum and maximum, which holds for
    // elements that are not rotated.
    const auto corners = element.GetComponent<engine::RectTransform>()->GetWorldCorners();
    return engine::Rect::MinMax(engine::Vec2(corners[0]), engine::Vec2(corners[2]));
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: spans 0 to 10
// and 10 to 20 fail 10 < 10.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

// Phones taller than the reference, the reference itself, and wider desktop windows.
TEST_F(ScreenCanvasFitterTest, TheMenuFitsEveryScreenShapeWithoutOverlaps) {
    ToMenu();
    const struct {
        int width, height;
    } screens[] = {{540, 960}, {1080, 1920}, {540, 1170}, {1080, 2520}, {900, 900}, {1280, 720}};
    for (const auto& s : screens) {
        // Adds the size to the failure messages, which would otherwise not tell which pass of the
        // loop failed.
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::Input::SetScreen(s.width, s.height, 160.f);
        // The layout gets two frames to follow the new size before the rectangles are read.
        Step(2);
        const engine::Rect screen =
            engine::Rect::MinMax(engine::Vec2(0.f), engine::Vec2(float(s.width), float(s.height)));
        const engine::Rect label = ScreenRect(*ui->levelText);
        const engine::Rect money = ScreenRect(*ui->currencyHudWidget);
        const engine::Rect settings = ScreenRect(*ui->menuPanel->settingsButton);
        const engine::Rect start = ScreenRect(*ui->menuPanel->startButton);
        const engine::Rect hint = ScreenRect(*Find<engine::RectTransform>("TapHint"));
        for (const engine::Rect& r : {label, money, settings, start, hint}) {
            // Half a pixel of slack on each side absorbs rounding in the canvas scaling.
            EXPECT_GE(r.XMin(), screen.XMin() - 0.5f);
            EXPECT_LE(r.XMax(), screen.XMax() + 0.5f);
            EXPECT_GE(r.YMin(), screen.YMin() - 0.5f);
            EXPECT_LE(r.YMax(), screen.YMax() + 0.5f);
        }
        EXPECT_FALSE(Overlap(label, money)) << "level label and money counter";
        EXPECT_FALSE(Overlap(label, settings)) << "level label and settings button";
        EXPECT_FALSE(Overlap(start, label));
        EXPECT_FALSE(Overlap(start, hint)) << "start button and tap hint";
    }
}

}  // namespace
}  // namespace screenstest
