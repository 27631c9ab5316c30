/*
 * Plays the drag-and-drop hint for two full cycles and checks its motion from the extremes
 * gathered on the way: the smallest hand scale, the strongest tap mark and the furthest position.
 * This leaves the exact frame of each phase open.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TutorialDragDropWidget.h"
#include "support/GameWorld.h"
#include "support/VectorExpect.h"

namespace {

TEST(TutorialDragDropWidgetTest, TheHandCarriesItsTapMarkToTheTargetInALoop) {
    support::GameWorld world;
    engine::GameObject* root = world.scene.CreateGameObject("Hint");
    // The root stays inactive while it is put together, so the widget has its hand, tap mark and
    // target when it is activated.
    root->SetActive(false);
    const auto child = [&](const char* name) {
        engine::GameObject* object = world.scene.CreateGameObject(name, &root->transform());
        engine::RectTransform::Of(*object);
        return object;
    };
    auto* hand = child("Hand")->AddComponent<engine::Image>();
    auto* tap = child("Tap")->AddComponent<engine::Image>();
    engine::GameObject* target = child("Target");
    target->transform().SetLocalPosition({120.f, 40.f, 0.f});
    auto* hint = root->AddComponent<TutorialDragDropWidget>();
    hint->handImage = hand;
    hint->tapImage = tap;
    hint->dropTarget = &engine::RectTransform::Of(*target);
    root->SetActive(true);

    float minScale = 1.f, maxTapAlpha = 0.f, furthest = 0.f;
    // Two cycles at 60 frames a second plus two frames, so the loop stops just after the third
    // cycle has begun.
    const int frames = static_cast<int>(hint->CycleTime() * 60.f * 2.f) + 2;
    for (int i = 0; i < frames; ++i) {
        world.Step();
        minScale = std::min(minScale, hand->transform().LocalScale().x);
        maxTapAlpha = std::max(maxTapAlpha, tap->color.a);
        furthest = std::max(furthest, hand->transform().LocalPosition().x);
        EXPECT_EQ(tap->transform().LocalPosition(), hand->transform().LocalPosition()) << "frame " << i;
    }
    EXPECT_NEAR(minScale, 0.8f, 0.02f) << "the hand presses";
    EXPECT_GT(maxTapAlpha, 0.95f) << "the tap mark shows while pressed";
    EXPECT_NEAR(furthest, 120.f, 0.5f) << "the hand reaches the target";
    // Less than half of the 120 to the target: the hand has jumped back and not stayed where it
    // dropped.
    EXPECT_LT(hand->transform().LocalPosition().x, 60.f) << "and starts over from where it began";
}

}  // namespace
