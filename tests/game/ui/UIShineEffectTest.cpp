/*
 * Runs the shine sweep on a bare image in a small world, without the game's screens. The fixture
 * wires the image and a shared material into the effect, and the tests then step frames and read
 * the sweep's position from the image's own material or from the effect.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIShineEffect.h"
#include "support/GameWorld.h"

namespace {

class UIShineEffectTest : public ::testing::Test {
protected:
    support::GameWorld world;
    engine::Image* image = nullptr;
    UIShineEffect* shine = nullptr;

    void SetUp() override {
        engine::GameObject* object = world.scene.CreateGameObject("Highlighted");
        engine::RectTransform::Of(*object);
        image = object->AddComponent<engine::Image>();
        shine = object->AddComponent<UIShineEffect>();
        shine->referenceImage = image;
        shine->referenceShineMaterial = engine::Material::Create(engine::ShaderKind::Unlit);
        // Comes after the two references are set, as the image gets its own copy of the material
        // from them here.
        shine->Initialize();
    }
    // The fallback of -1 lies outside the sweep, so it tells a value never written from a sweep at
    // its start.
    float Location() const { return image->material->GetFloat(engine::PropertyId("_ShineLocation"), -1.f); }
};

TEST_F(UIShineEffectTest, TheImageSweepsOnACopyOfTheMaterial) {
    EXPECT_NE(image->material, shine->referenceShineMaterial) << "each image sweeps on its own";
    world.Step(30);
    EXPECT_EQ(Location(), -1.f) << "no sweep before StartShine";
    shine->StartShine();
    // 75 frames at 60 a second are 1.25 s, half of a 2.5 s sweep.
    world.Step(75);
    EXPECT_NEAR(Location(), 0.5f, 0.01f) << "halfway after 1.25 s";
    shine->StopShine();
    world.Step(30);
    EXPECT_NEAR(Location(), 0.5f, 0.01f) << "a stopped sweep stands still";
}

TEST_F(UIShineEffectTest, ASweepRestartsEveryTwoAndAHalfSecondsAndAFrame) {
    shine->StartShine();
    int restarts = 0;
    float last = 0.f;
    for (int frame = 0; frame < 151 * 3; ++frame) {
        world.Step();
        // The position only falls when a sweep starts over. Three sweeps of 151 frames in a row
        // have two such falls between them.
        if (shine->ShinePosition() < last) ++restarts;
        last = shine->ShinePosition();
    }
    EXPECT_EQ(restarts, 2) << "151 frames a sweep: 150 to cross and one to start over";
}

}  // namespace
