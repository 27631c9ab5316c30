/*
 * Checks a label that types its text one character at a time, by stepping game time finely and
 * reading what is shown. Typewriter builds the label and counts each finished animation in
 * `finished`; StepTo then moves to moments just before and after a change is due. Both tests rely
 * on 0.1 seconds per character.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/AnimatedTextWidget.h"
#include "support/GameWorld.h"

namespace {

class AnimatedTextWidgetTest : public ::testing::Test {
protected:
    support::GameWorld world;
    engine::Text* label = nullptr;
    int finished = 0;
    engine::Subscription finishedSubscription;

    AnimatedTextWidget& Typewriter(const std::string& text, bool loop) {
        engine::GameObject* object = world.scene.CreateGameObject("Label");
        // The object stays inactive until the text, the loop flag and the subscription are in
        // place, so the widget starts with all of them set.
        object->SetActive(false);
        engine::RectTransform::Of(*object);
        label = object->AddComponent<engine::Text>();
        label->text = text;
        auto* widget = object->AddComponent<AnimatedTextWidget>();
        widget->loop = loop;
        finishedSubscription = widget->OnAnimationFinished.Subscribe([this] { ++finished; });
        object->SetActive(true);
        return *widget;
    }
    // Steps in hundredths of a second until the time since the start reaches `seconds`.
    void StepTo(double start, double seconds) {
        while (engine::Time::GameTime() - start < seconds - 1e-9) world.Step(1, 0.01f);
    }
};

TEST_F(AnimatedTextWidgetTest, TypesOneCharacterPerStepAndFinishesAfterTheLast) {
    Typewriter("Hello", false);
    EXPECT_EQ(label->text, "") << "the label starts empty";
    const double start = engine::Time::GameTime();
    StepTo(start, 0.09);
    EXPECT_EQ(label->text, "");
    StepTo(start, 0.1);
    EXPECT_EQ(label->text, "H");
    StepTo(start, 0.35);
    EXPECT_EQ(label->text, "Hel");
    // Five letters are complete at 0.5, but the finish comes one interval later, at about 0.6. The
    // checks at 0.59 and 0.62 close in on that moment.
    StepTo(start, 0.59);
    EXPECT_EQ(finished, 0);
    StepTo(start, 0.62);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(label->text, "Hello") << "the whole text stays shown";
    world.Step(100, 0.01f);
    EXPECT_EQ(finished, 1) << "stopped without a loop";
}

TEST_F(AnimatedTextWidgetTest, ALoopStartsOverAndCountsCharactersNotBytes) {
    // Three characters finish at about 0.4, where counting bytes would take until 0.6. The first
    // letter of the second round must appear as both of its bytes together.
    Typewriter("\xC3\xA9t\xC3\xA9", true);  // three characters, five bytes
    const double start = engine::Time::GameTime();
    StepTo(start, 0.39);
    EXPECT_EQ(label->text, "\xC3\xA9t\xC3\xA9");
    StepTo(start, 0.42);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(label->text, "") << "the loop starts over";
    StepTo(engine::Time::GameTime(), 0.1);
    EXPECT_EQ(label->text, "\xC3\xA9");
}

}  // namespace
