/*
 * Runs FadingNotificationCreator inside a small scene and checks which requests appear, how the
 * items move and fade, and when the completion callback arrives. SetUp builds the camera, canvas,
 * container and creator. The tests then call Show to request a notification and advance the scene
 * in frames of a sixtieth of a second. Results are read from the creator's pool and from the
 * completed counter, which Show's callback increments. Where motion is checked, the expected
 * position comes from the item's own curve and duration, so retuning a template does not break the
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/support/FadingNotificationCreator.h"
#include "game/support/FadingNotificationItemUI.h"
#include "game/support/FadingNotificationItemWorld.h"
#include "support/GameWorld.h"
#include "support/VectorExpect.h"

namespace {

using Space = FadingNotificationCreator::CreationSpace;

constexpr const char* WorldItem = "ui/notifications/FadingNotificationItemWorld";
constexpr const char* UIItem = "ui/notifications/FadingNotificationItemUI";

// A camera looking down +z, an overlay canvas with a full-screen container, and the creator with
// the shipped item templates.
class FadingNotificationCreatorTest : public ::testing::Test {
protected:
    // The creator gets its canvas, container, distances and templates before Initialize. Layout is
    // updated last, once the container is attached and stretched, because the canvas test converts
    // screen points into the container's space.
    void SetUp() override {
        engine::Input::SetScreen(540, 960, 160.f);
        engine::GameObject* cameraObject = world.scene.CreateGameObject("Camera");
        cameraObject->AddComponent<engine::Camera>()->isMain = true;
        engine::GameObject* ui = world.scene.CreateGameObject("UI");
        canvas = ui->AddComponent<engine::Canvas>();
        engine::GameObject* containerObject = world.scene.CreateGameObject("Container");
        container = containerObject->AddComponent<engine::RectTransform>();
        containerObject->transform().SetParent(&ui->transform(), false);
        // Anchors from 0 to 1 with a zero size delta make the container fill its parent.
        container->SetAnchors(engine::Vec2(0.f), engine::Vec2(1.f));
        container->SetSizeDelta(engine::Vec2(0.f));
        creator = world.scene.CreateGameObject("Notifications")->AddComponent<FadingNotificationCreator>();
        creator->canvas = canvas;
        creator->canvasItemContainer = container;
        creator->hoverDistance = 2.f;
        creator->hoverDistanceUI = 100.f;
        creator->fadingNotificationItems = {{WorldItem}, {UIItem}};
        creator->Initialize();
        canvas->UpdateLayout();
    }
    // The default position is ten units ahead of the camera. The callback counts finished and
    // refused requests alike, so a test must know which of the two it is counting.
    void Show(Space space, bool force = false, engine::Vec3 position = engine::Vec3(0.f, 0.f, 10.f)) {
        creator->ShowNotification("+5", position, engine::math::Up, space, force, [this] { ++completed; });
    }
    // Counts live items and not pool size, since finished items stay in the pool. Null entries and
    // dead items add 0.
    int Alive() const {
        int n = 0;
        for (const auto& item : creator->Pool()) n += item && item->IsAlive();
        return n;
    }
    // Adding one half rounds to the nearest frame, so a product just below a whole number does not
    // lose one: 0.05 s gives 3 frames and 0.15 s gives 9.
    void StepSeconds(float seconds) { world.Step(static_cast<int>(seconds * 60.f + 0.5f)); }

    support::GameWorld world;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* container = nullptr;
    FadingNotificationCreator* creator = nullptr;
    int completed = 0;
};

struct ThrottleCase {
    const char* name;
    float gap;
    bool forced;
    bool secondShown;
    friend void PrintTo(const ThrottleCase& c, std::ostream* os) { *os << c.name; }
};

class NotificationThrottleTest : public FadingNotificationCreatorTest,
                                 public ::testing::WithParamInterface<ThrottleCase> {};

// The interval lies between the two gaps: a request after 3 frames is dropped, one after 9 is
// shown. When both are shown the count is 0, because neither animation has finished yet; a drop
// makes it 1.
TEST_P(NotificationThrottleTest, ASecondNotificationTooSoonIsDroppedUnlessForced) {
    const ThrottleCase& c = GetParam();
    Show(Space::World);
    StepSeconds(c.gap);
    Show(Space::World, c.forced);
    EXPECT_EQ(Alive(), c.secondShown ? 2 : 1);
    EXPECT_EQ(completed, c.secondShown ? 0 : 1) << "a dropped notification still calls back, at once";
}

INSTANTIATE_TEST_SUITE_P(Throttle, NotificationThrottleTest,
                         ::testing::Values(ThrottleCase{"TooSoon", 0.05f, false, false},
                                           ThrottleCase{"TooSoonButForced", 0.05f, true, true},
                                           ThrottleCase{"AfterTheInterval", 0.15f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// No time has passed since the scene was built, so the throttle must not treat creation as an
// earlier notification.
TEST_F(FadingNotificationCreatorTest, TheFirstNotificationAlwaysPasses) {
    Show(Space::World);
    EXPECT_EQ(Alive(), 1);
}

TEST_F(FadingNotificationCreatorTest, AWorldNotificationRisesFadesAndReturnsToThePool) {
    Show(Space::World, false, engine::Vec3(1.f, 2.f, 10.f));
    ASSERT_EQ(creator->Pool().size(), 1u);
    auto* item = dynamic_cast<FadingNotificationItemWorld*>(creator->Pool().front().Get());
    ASSERT_NE(item, nullptr) << "the first template of the world space";
    EXPECT_EQ(item->text->text, "+5");
    const float duration = item->motionDuration;
    // Where the curve says it should be after `frames` frames: from (1, 2, 10) up by 2.
    auto expectedAt = [&](int frames) {
        // The curve is read at elapsed time over duration and clamped to 0..1. With the hover
        // distance of 2, a value of 0.5 puts the item at y = 3.
        const float m = std::clamp(item->motionCurve.Evaluate(float(frames) / 60.f / duration), 0.f, 1.f);
        return engine::Vec3(1.f, 2.f + 2.f * m, 10.f);
    };
    // At 60 frames a second, duration times 30 is half of the motion, and duration times 57
    // further down is 95 percent of it. A one second motion is checked at frames 30 and 57.
    const int half = static_cast<int>(duration * 30.f);
    world.Step(half);
    testsupport::ExpectNear(item->transform().Position(), expectedAt(half), 1e-3f, "halfway");
    EXPECT_GT(item->transform().Position().y, 2.1f);
    EXPECT_LT(item->text->color.a, 0.9f) << "fading";
    const int nearEnd = static_cast<int>(duration * 57.f);
    world.Step(nearEnd - half);
    testsupport::ExpectNear(item->transform().Position(), expectedAt(nearEnd), 1e-3f, "near the end");
    EXPECT_EQ(completed, 0);
    // Twelve more frames carry the item past its end, where it calls back once and dies.
    StepSeconds(0.2f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(item->IsAlive());

    // The earlier steps have outlasted the throttle, so this request needs no force. An unchanged
    // pool size proves reuse, and the alpha check proves that the previous fade was undone.
    Show(Space::World);
    EXPECT_EQ(creator->Pool().size(), 1u) << "the pooled item is used again";
    EXPECT_TRUE(item->IsAlive());
    EXPECT_FLOAT_EQ(item->text->color.a, 1.f);
}

TEST_F(FadingNotificationCreatorTest, ACanvasNotificationStartsWhereTheCameraSeesThePointAndDriftsOnScreen) {
    const engine::Vec3 point(0.5f, 1.f, 10.f);
    Show(Space::UI, false, point);
    FadingNotificationItemUI* item = nullptr;
    for (const auto& pooled : creator->Pool())
        if (auto* ui = dynamic_cast<FadingNotificationItemUI*>(pooled.Get())) item = ui;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform().Parent(), &container->transform());
    auto* rect = item->GetComponent<engine::RectTransform>();
    // The expected start is worked out independently: world point to screen, then screen to the
    // container's local space. The camera argument is null because the canvas is an overlay.
    const engine::Vec2 screen(engine::Camera::MainOf(world.scene)->WorldToScreenPoint(point));
    engine::Vec2 expected;
    ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, screen, nullptr,
                                                                                 expected));
    EXPECT_NEAR(glm::distance(rect->anchoredPosition(), expected), 0.f, 0.5f) << "start";
    // Stops one frame before the end, while the item is still moving and almost transparent.
    const int frames = static_cast<int>(item->motionDuration * 60.f) - 1;
    world.Step(frames);
    const float m =
        std::clamp(item->motionCurve.Evaluate(float(frames) / 60.f / item->motionDuration), 0.f, 1.f);
    // The UI hover distance is in screen pixels while anchoredPosition is in canvas units, hence
    // the division. At a scale of 2, the 100 pixels become 50 units.
    const float scale = canvas->ScaleFactor();
    EXPECT_NEAR(glm::distance(rect->anchoredPosition(), expected + engine::Vec2(0.f, 100.f / scale * m)), 0.f,
                0.5f)
        << "up the screen by the curve";
    EXPECT_LT(item->canvasGroup->alpha, 0.1f);
}

// The template list is replaced after Initialize, so the creator has to honour the current list. A
// request it cannot serve still calls back immediately.
TEST_F(FadingNotificationCreatorTest, ASpaceWithoutATemplateShowsNothing) {
    creator->fadingNotificationItems = {{WorldItem}};
    Show(Space::UI);
    EXPECT_EQ(Alive(), 0);
    EXPECT_EQ(completed, 1);
    // Waits out the throttle, so the world request cannot be dropped for following the failed one
    // too closely.
    StepSeconds(0.2f);
    Show(Space::World);
    EXPECT_EQ(Alive(), 1) << "the world template still serves its own space";
}

// The second request is forced because it comes in the same frame as the first. Stepping two
// seconds afterwards shows that no callback was merely postponed.
TEST_F(FadingNotificationCreatorTest, CollectingHidesEveryItemWithoutCallbacks) {
    Show(Space::World);
    Show(Space::UI, true);
    ASSERT_EQ(Alive(), 2);
    creator->CollectAllAliveFadingNotificationItems();
    EXPECT_EQ(Alive(), 0);
    StepSeconds(2.f);
    EXPECT_EQ(completed, 0);
}

}  // namespace
