/*
 * Checks which sprite a toggle shows as it is clicked, set from code or disabled. The off picture
 * is the one the image already holds when the toggle is added; the on and disabled pictures come
 * from the toggle's sprite state. The picture is redrawn on a state change, not when the value
 * changes, and the tests pin down that difference.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/PointerEventData.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ImageToggle.h"
#include "support/GameWorld.h"

namespace {

// The pixels do not matter, since the tests compare which sprite is shown and not how it looks.
engine::Sprite Picture(const char* name) {
    return engine::Sprite::FromTexture(engine::Texture::Create(2, 2, engine::TextureFormat::RGBA8, {}, name),
                                       name);
}

class ImageToggleTest : public ::testing::Test {
protected:
    support::GameWorld world;
    engine::Sprite off = Picture("off"), on = Picture("on"), disabled = Picture("disabled");
    engine::Image* image = nullptr;
    ImageToggle* toggle = nullptr;

    void SetUp() override {
        engine::GameObject* object = world.scene.CreateGameObject("Toggle");
        engine::RectTransform::Of(*object);
        image = object->AddComponent<engine::Image>();
        image->sprite = off;
        toggle = object->AddComponent<ImageToggle>();
        toggle->spriteState.selectedSprite = on;
        world.Step();
    }
};

TEST_F(ImageToggleTest, AClickShowsTheNewStateAtOnce) {
    toggle->OnPointerClick(engine::PointerEventData{});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(image->sprite, on);
    toggle->OnPointerClick(engine::PointerEventData{});
    EXPECT_EQ(image->sprite, off);
}

TEST_F(ImageToggleTest, AValueSetFromCodeShowsAtTheNextStateChange) {
    toggle->SetIsOn(true);
    EXPECT_EQ(image->sprite, off) << "not at once";
    // The press does not change the value; it is a state change, and that redraws the sprite for
    // the value set before.
    toggle->OnPointerDown(engine::PointerEventData{});
    EXPECT_EQ(image->sprite, on);
}

TEST_F(ImageToggleTest, DisabledShowsTheDisabledSpriteWhenThereIsOne) {
    toggle->SetInteractable(false);
    EXPECT_EQ(image->sprite, off) << "no disabled sprite: the off picture";
    toggle->SetInteractable(true);
    // Interaction is switched on before the sprite is assigned, so that switching it off again is
    // a real change and redraws the image.
    toggle->spriteState.disabledSprite = disabled;
    toggle->SetInteractable(false);
    EXPECT_EQ(image->sprite, disabled);
}

}  // namespace
