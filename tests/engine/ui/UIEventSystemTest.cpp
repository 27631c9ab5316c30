/*
 * Checks how the UI event system turns touches into clicks, drags, selection and over-UI answers.
 * Most tests place elements on the fixture's 1080 x 1920 canvas, feed touches by Route or Tap, and
 * then read what reached the buttons and journals. Route lays out the canvases before routing but
 * never ticks the scene, so anything that needs a frame or a physics step is driven by hand. The
 * centre of the screen is {540, 960}, and an element's position is an offset from there. The last
 * tests add presses that fall through to world objects, toggles and deselection.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEventTarget.h"

namespace engine {
namespace {

using testsupport::UITest;
using Phase = TouchPhase;

// Writes every pointer hook it receives as "<tag>.<hook>".
class PointerJournal final : public Component {
public:
    // The journal is borrowed. In PointerRouting it is destroyed before the base fixture's scene,
    // so these hooks must not write to it while the scene is torn down.
    PointerJournal(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
    void OnPointerDown(const PointerEventData& d) override { Log("down", d); }
    void OnPointerDrag(const PointerEventData& d) override { Log("drag", d); }
    void OnPointerUp(const PointerEventData& d) override { Log("up", d); }
    void OnPointerClick(const PointerEventData& d) override { Log("click", d); }
    std::vector<std::string>* journal;
    std::string tag;
    PointerEventData last;

private:
    void Log(const char* hook, const PointerEventData& d) {
        // Kept as a copy, so a test can still read the delta or the world position after the
        // routing call has returned.
        last = d;
        journal->push_back(tag + "." + hook);
    }
};

class PointerRouting : public UITest {
protected:
    // Makes a 200 x 100 button whose clicks are recorded under its name. The image on the same
    // object gives the pointer something to hit.
    Button* MakeButton(const std::string& name, Vec2 position) {
        Image* image = Box(name, {200.f, 100.f}, position);
        auto* button = image->gameObject().AddComponent<Button>();
        // The name is captured by value because the handler outlives this call.
        subscriptions_.push_back(button->onClick.Subscribe([this, name] { clicks.push_back(name); }));
        return button;
    }
    std::vector<std::string> clicks;
    std::vector<std::string> journal;
    // Declared last, so the handles go first at teardown, before the clicks vector their handlers
    // write to and before the scene that owns the buttons.
    std::vector<engine::Subscription> subscriptions_;
};

TEST_F(PointerRouting, TopmostTargetGetsTheClickAndTextOnAButtonCountsAsTheButton) {
    MakeButton("Back", {0.f, 0.f});
    Button* front = MakeButton("Front", {50.f, 0.f});  // later sibling: drawn over Back
    // Anchors from 0 to 1 with zero size stretch the label over the whole of Front, so the first
    // tap meets the text before the button's image.
    Text* label =
        Element("Label", Vec2(0.f), Vec2(1.f), Vec2(0.f), {}, &front->gameObject())->AddComponent<Text>();
    label->text = "Go";
    // Back spans x 440 to 640 and Front 490 to 690, so 600 lies in both while 460 lies only in
    // Back.
    Tap({540.f + 60.f, 960.f});  // inside both, on the label
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
    Tap({540.f - 80.f, 960.f});  // only Back
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
    Tap({10.f, 10.f});  // nothing there
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(PointerRouting, FullScreenBlockerSwallowsPressesAndCountsAsOverUI) {
    MakeButton("Start", {0.f, 0.f});
    Image* blocker = Element("Blocker", Vec2(0.f), Vec2(1.f), Vec2(0.f))->AddComponent<Image>();
    blocker->color = Color::Clear();  // invisible still blocks
    Tap({540.f, 960.f});
    EXPECT_TRUE(clicks.empty());
    // The last routed frame was the release, and the pointer still counts as over the UI in it.
    EXPECT_TRUE(Events().IsPointerOverUI());

    blocker->SetRaycastTarget(false);
    Tap({540.f, 960.f});
    EXPECT_EQ(clicks.size(), 1u);

    // The image becomes a target again first, so that only the group can explain the next press
    // getting through.
    blocker->SetRaycastTarget(true);
    blocker->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({540.f, 960.f});
    EXPECT_EQ(clicks.size(), 2u) << "a group that does not block lets presses through";
}

TEST_F(PointerRouting, HigherSortingOrderCanvasIsOnTop) {
    MakeButton("Below", {0.f, 0.f});
    GameObject* popupObject = scene.CreateGameObject("Popup");
    auto* popup = popupObject->AddComponent<Canvas>();
    GameObject* popupButton = Element("PopupButton", Vec2(0.5f), Vec2(0.5f), {300.f, 300.f}, {}, popupObject);
    popupButton->AddComponent<Image>();
    // Held in a local so that the subscription lasts through both taps.
    const auto onClick =
        popupButton->AddComponent<Button>()->onClick.Subscribe([this] { clicks.push_back("Popup"); });

    // The fixture canvas keeps its default order, and 5 and -5 put the popup above and then below
    // it. Route asks for the sorted canvases on each call, so the change counts from the next tap.
    popup->sortingOrder = 5;
    Tap({540.f, 960.f});
    popup->sortingOrder = -5;
    Tap({540.f, 960.f});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Popup", "Below"}));
}

// Whether a canvas is a root follows the objects above it as they gain and lose canvases.
TEST_F(PointerRouting, CanvasUnderAnotherCanvasIsOneOfItsElements) {
    GameObject* holder = scene.CreateGameObject("Holder");
    GameObject* innerObject = scene.CreateGameObject("Inner", &holder->transform());
    auto* inner = innerObject->AddComponent<Canvas>();
    const auto routed = [this](const Canvas* c) {
        // Stored in a local so that both iterators come from the same vector.
        const std::vector<Canvas*> roots = Events().SortedCanvases();
        return std::find(roots.begin(), roots.end(), c) != roots.end();
    };
    EXPECT_TRUE(routed(inner));
    auto* outer = holder->AddComponent<Canvas>();
    EXPECT_TRUE(routed(outer));
    EXPECT_FALSE(routed(inner));
    // Only the component goes. Holder stays as the parent, and without a canvas on it the inner
    // one is a root again.
    scene.DestroyImmediate(outer);
    EXPECT_TRUE(routed(inner));
    innerObject->transform().SetParent(&canvasObject->transform());
    EXPECT_FALSE(routed(inner));
    innerObject->transform().SetParent(nullptr);
    EXPECT_TRUE(routed(inner));
}

TEST_F(PointerRouting, ClickNeedsTheReleaseOverTheSameReceiver) {
    MakeButton("A", {-300.f, 0.f});
    MakeButton("B", {300.f, 0.f});
    Route({Finger(Phase::Began, {240.f, 960.f})});
    // A is centred at x 240 and B at 840. Finger sets pressPosition to the current position, so by
    // now the touch no longer tells where it began, and the press on A is known only from the
    // Began frame.
    Route({Finger(Phase::Moved, {840.f, 960.f}, 0, {600.f, 0.f})});
    Route({Finger(Phase::Ended, {840.f, 960.f})});
    EXPECT_TRUE(clicks.empty()) << "pressed on A, released on B";
    Route({Finger(Phase::Began, {240.f, 960.f})});
    Route({Finger(Phase::Canceled, {240.f, 960.f})});
    EXPECT_TRUE(clicks.empty()) << "a cancelled press is no click";
}

TEST_F(PointerRouting, ReceiverGetsDownDragUpAndClickInOrder) {
    // The area has the hooks but no image of its own. The press lands on Child, which has no
    // hooks, and is handed up to the area.
    GameObject* area = Element("DragArea", Vec2(0.f), Vec2(1.f), Vec2(0.f));
    auto* target = area->AddComponent<UIEventTarget>();
    auto* journalComponent = area->AddComponent<PointerJournal>(&journal, "area");
    // Counts the drag a second way, through the event target's signal, to show that both
    // components on the object hear it.
    int raised = 0;
    const auto onPointerDrag = target->onPointerDrag.Subscribe([&](const PointerEventData&) { ++raised; });
    Box("Child", {100.f, 100.f}, {}, area);
    Route({Finger(Phase::Began, {540.f, 960.f})});
    // A finger that stays still must add no drag, so the journal holds a single one, from the
    // Moved frame.
    Route({Finger(Phase::Stationary, {540.f, 960.f})});
    Route({Finger(Phase::Moved, {560.f, 960.f}, 0, {20.f, 0.f})});
    EXPECT_TRUE(journalComponent->last.dragging);
    EXPECT_EQ(journalComponent->last.delta, Vec2(20.f, 0.f));
    Route({Finger(Phase::Ended, {560.f, 960.f})});
    EXPECT_EQ(journal, (std::vector<std::string>{"area.down", "area.drag", "area.up", "area.click"}));
    EXPECT_EQ(raised, 1);
}

TEST_F(PointerRouting, PointerOverUIForThePrimaryPointerAndEachTouch) {
    Box("Panel", {400.f, 400.f});
    // The panel covers x 340 to 740, so finger 0 is on it and finger 1 is not. Finger 7 was never
    // down and must answer false.
    Route({Finger(Phase::Began, {540.f, 960.f}, 0), Finger(Phase::Began, {10.f, 10.f}, 1)}, {540.f, 960.f});
    EXPECT_TRUE(Events().IsPointerOverUI());
    EXPECT_TRUE(Events().IsPointerOverUI(0));
    EXPECT_FALSE(Events().IsPointerOverUI(1));
    EXPECT_FALSE(Events().IsPointerOverUI(7));
    // With no touches Route has no position to fall back on, so the hovering pointer is passed
    // explicitly. Finger 0 must be forgotten here although it was over the panel in the frame
    // before.
    Route({}, {10.f, 10.f});  // hovering outside, fingers lifted
    EXPECT_FALSE(Events().IsPointerOverUI());
    EXPECT_FALSE(Events().IsPointerOverUI(0));
    Route({}, {540.f, 960.f});  // hovering over the panel
    EXPECT_TRUE(Events().IsPointerOverUI());
}

TEST_F(PointerRouting, ProcessInputUsesInputTouchesAndRoutesBeforeUpdates) {
    Button* button = MakeButton("Start", {0.f, 0.f});
    // The game asks in its Update whether this frame's press was over the UI.
    struct Asker final : Component {
        // Borrowed from the test body, and set before the first frame because Update writes
        // through it.
        std::vector<bool>* answers = nullptr;
        void Update() override {
            if (Input::GetPointerDown())
                answers->push_back(scene().System<UIEventSystem>().IsPointerOverUI());
        }
    };
    std::vector<bool> answers;
    scene.CreateGameObject("Asker")->AddComponent<Asker>()->answers = &answers;
    // One turn of the application loop. The press must be routed inside Tick before Asker's Update
    // runs, or the first answer would be false.
    const auto frame = [&] {
        Input::BeginFrame();
        Time::Advance(1.f / 60.f);
        scene.Tick();
        Input::EndFrame();
    };
    // A frame without a press, in which Asker adds no answer.
    frame();
    ScriptedInput::Tap({540.f, 960.f});
    frame();
    // A scripted tap takes two frames: the press shows in this one, and the release and click come
    // in the next.
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    frame();
    ScriptedInput::Tap({20.f, 20.f});
    frame();
    frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Start"}));
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(PointerRouting, DisabledOrNonInteractableButtonsStillBlockButDoNotClick) {
    Button* button = MakeButton("Start", {0.f, 0.f});
    // A button that is not interactable still catches the press, so nothing behind it would get
    // it. Click returns whether the click went through, which also needs the object to be active.
    button->SetInteractable(false);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    Tap({540.f, 960.f});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(Events().IsPointerOverUI());
    EXPECT_FALSE(button->Click());
    button->SetInteractable(true);
    EXPECT_TRUE(button->Click());
    button->gameObject().SetActive(false);
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerRouting, HandlerThatDestroysItsButtonIsSafe) {
    Button* button = MakeButton("Once", {0.f, 0.f});
    // This runs during the tap, after MakeButton has already subscribed the recorder. The one
    // recorded click is from the first tap; the second finds nothing at that point.
    const auto onClick =
        button->onClick.Subscribe([this, button] { scene.DestroyImmediate(&button->gameObject()); });
    Tap({540.f, 960.f});
    Tap({540.f, 960.f});
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(Events().IsPointerOverUI());
}

TEST_F(PointerRouting, ScaleTransitionShrinksWhilePressed) {
    Button* button = MakeButton("Scaled", {0.f, 0.f});
    button->transform().SetLocalScale(Vec3(2.f));
    // Taken before the button is destroyed, since the pointer cannot be used to reach the object
    // afterwards.
    GameObject& go = button->gameObject();
    scene.DestroyImmediate(button);
    button = go.AddComponent<Button>();  // remembers the scale it was made with
    button->transition = Selectable::Transition::Scale;
    Route({Finger(Phase::Began, {540.f, 960.f})});
    // Pressed is 0.92 of the remembered scale, so 1.84 here. A button that assumed a scale of 1
    // would give 0.92.
    EXPECT_NEAR(go.transform().LocalScale().x, 2.f * 0.92f, 1e-5f);
    Route({Finger(Phase::Ended, {540.f, 960.f})});
    EXPECT_NEAR(go.transform().LocalScale().x, 2.f, 1e-5f);
}

TEST_F(PointerRouting, PressesOffTheUIReachTheWorldThroughTheRaycaster) {
    GameObject* cameraObject = scene.CreateGameObject("Camera");
    cameraObject->AddComponent<Camera>();
    GameObject* die = scene.CreateGameObject("Die");
    auto* journalComponent = die->AddComponent<PointerJournal>(&journal, "die");
    Box("Hud", {200.f, 200.f}, {0.f, 800.f});
    int casts = 0;
    // Replaces the default physics cast. It captures locals by reference, so no press may be
    // routed once the test body has ended.
    Events().SetWorldRaycaster([&](const Ray& ray, UIEventSystem::WorldHit& hit) {
        ++casts;
        if (ray.direction.x > 0.f) return false;  // the die is on the left half of the view
        hit.object = die;
        hit.point = {-1.f, 0.f, 5.f};
        return true;
    });
    Route({Finger(Phase::Began, {100.f, 960.f})});
    EXPECT_EQ(journalComponent->last.worldPosition, Vec3(-1.f, 0.f, 5.f));
    // At x 900 the ray points right and the cast misses, yet the die still gets the drag and the
    // release because it took the press.
    Route({Finger(Phase::Moved, {900.f, 960.f}, 0, {800.f, 0.f})});
    Route({Finger(Phase::Ended, {900.f, 960.f})});
    EXPECT_EQ(journal, (std::vector<std::string>{"die.down", "die.drag", "die.up"}))
        << "drag and up go to the pressed object; no click off it";
    journal.clear();
    Tap({100.f, 960.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"die.down", "die.up", "die.click"}));
    // Only the difference matters, so the test does not fix how many casts the earlier gestures
    // make. The HUD box is centred at y 960 + 800 = 1760.
    const int before = casts;
    Tap({540.f, 1760.f});  // on the HUD
    EXPECT_EQ(casts, before) << "a press on the UI never reaches the world";
}

TEST_F(PointerRouting, DefaultWorldRouteCastsIntoThePhysicsWorld) {
    scene.CreateGameObject("Camera")->AddComponent<Camera>();
    GameObject* die = scene.CreateGameObject("Die");
    die->transform().SetPosition({0.f, 0.f, 10.f});
    die->AddComponent<BoxCollider>()->SetSize(Vec3(2.f));
    auto* dieJournal = die->AddComponent<PointerJournal>(&journal, "die");
    GameObject* zone = scene.CreateGameObject("Zone");  // a trigger in front of it does not catch presses
    zone->transform().SetPosition({0.f, 0.f, 5.f});
    auto* trigger = zone->AddComponent<BoxCollider>();
    trigger->SetSize(Vec3(2.f));
    trigger->SetIsTrigger(true);
    zone->AddComponent<PointerJournal>(&journal, "zone");
    // Tap does not tick the scene, so the physics world is stepped by hand once the colliders are
    // in place.
    scene.System<PhysicsWorld>().Step(0.02f);

    Tap({540.f, 960.f});
    EXPECT_EQ(journal, (std::vector<std::string>{"die.down", "die.up", "die.click"}));
    // The box is 2 deep and centred at z 10, so its near face is at 10 - 1 = 9. A hit on the
    // trigger would be at 4 and would be journalled as zone.
    EXPECT_NEAR(dieJournal->last.worldPosition.z, 9.f, 1e-3f) << "the front face of the box";
    journal.clear();
    Tap({20.f, 960.f});
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerRouting, ToggleFlipsOnClickAndReportsChanges) {
    Image* background = Box("Sound", {100.f, 100.f});
    auto* toggle = background->gameObject().AddComponent<Toggle>();
    Image* check = Box("Check", {80.f, 80.f}, {}, &background->gameObject());
    check->SetRaycastTarget(false);
    toggle->graphic = check;
    std::vector<bool> changes;
    const auto onValueChanged = toggle->onValueChanged.Subscribe([&](bool v) { changes.push_back(v); });
    // Turns on silently. The tap then reports false, Click reports true and the last
    // SetIsOn(false) reports false, which gives the three changes.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->Enabled());
    Tap({540.f, 960.f});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    toggle->SetIsOn(false);  // no change, no event
    EXPECT_TRUE(toggle->Click());
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(toggle->IsSelected()) << "clicking selects";
    toggle->interactable = false;
    Tap({540.f, 960.f});
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(PointerRouting, PressingElsewhereDeselects) {
    Button* button = MakeButton("Start", {0.f, 0.f});
    Tap({540.f, 960.f});
    // Selection outlasts the release, and a press on empty space clears it.
    EXPECT_EQ(Events().Selected(), button);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Selected);
    Tap({10.f, 10.f});
    EXPECT_EQ(Events().Selected(), nullptr);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);
}

}  // namespace
}  // namespace engine
