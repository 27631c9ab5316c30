/*
 * Presses and releases each of three controls and checks that its object shrinks by the shared
 * PressScaleFactor and then returns to the scale it had in the scene. One test body serves them
 * all, because the case supplies only the function that adds the control.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/PointerEventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GenericButton.h"
#include "game/ui/GenericExtendedButton.h"
#include "game/ui/ImageToggle.h"
#include "support/GameWorld.h"

namespace {

// The three controls that shrink while pressed, each on an object of its own scene scale.
struct ControlCase {
    const char* name;
    // Returns the new control as its base type, so the test can send pointer events without
    // knowing which control it holds.
    std::function<engine::Selectable*(engine::GameObject&)> add;
};

class PressScaleFeedbackTest : public ::testing::TestWithParam<ControlCase> {
protected:
    support::GameWorld world;
};

TEST_P(PressScaleFeedbackTest, HoldingShrinksToItsShareAndLettingGoRestoresTheSceneScale) {
    engine::GameObject* object = world.scene.CreateGameObject("Control");
    engine::RectTransform::Of(*object);
    object->AddComponent<engine::Image>();
    // The axes differ and neither is 1, so a control that restored a unit scale, or copied one
    // axis to the other, would fail. It is set before the control is added.
    object->transform().SetLocalScale({2.f, 3.f, 1.f});
    engine::Selectable* control = GetParam().add(*object);
    world.Step();
    control->OnPointerDown(engine::PointerEventData{});
    // Twenty frames are a third of a second, by which time the shrinking must have settled to
    // within 0.001.
    world.Step(20);
    EXPECT_NEAR(object->transform().LocalScale().x, 2.f * PressScaleFeedback::PressScaleFactor, 1e-3f);
    EXPECT_NEAR(object->transform().LocalScale().y, 3.f * PressScaleFeedback::PressScaleFactor, 1e-3f);
    control->OnPointerUp(engine::PointerEventData{});
    world.Step(20);
    EXPECT_NEAR(object->transform().LocalScale().x, 2.f, 1e-3f);
    EXPECT_NEAR(object->transform().LocalScale().y, 3.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PressScaleFeedbackTest,
    ::testing::Values(
        ControlCase{"GenericButton", [](engine::GameObject& o) { return o.AddComponent<GenericButton>(); }},
        ControlCase{"GenericExtendedButton",
                    [](engine::GameObject& o) { return o.AddComponent<GenericExtendedButton>(); }},
        ControlCase{"ImageToggle", [](engine::GameObject& o) { return o.AddComponent<ImageToggle>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
