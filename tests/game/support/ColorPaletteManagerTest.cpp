/*
 * Checks that palettes are found by exact name and that the component recolours its mesh from a
 * palette once a second while enabled. The fixture puts a renderer and a manager on one object and
 * paints the mesh grey, a colour that none of the palettes contains. A mesh still grey after some
 * frames therefore proves that nothing was painted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/support/ColorPaletteManager.h"
#include "support/GameWorld.h"
#include "support/LogLines.h"

namespace {

const engine::Color Red(1.f, 0.f, 0.f), Green(0.f, 1.f, 0.f), Blue(0.f, 0.f, 1.f), Grey(0.5f, 0.5f, 0.5f);

class ColorPaletteManagerTest : public ::testing::Test {
protected:
    support::GameWorld world;
    support::LogLines log;

    // Everything is assigned before the world is stepped, so the manager has its data when it
    // first runs. Each call adds another object and points renderer at the newest one.
    ColorPaletteManager& Manager(std::vector<ColorPalette> palettes) {
        engine::GameObject* object = world.scene.CreateGameObject("Painted");
        renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->color = Grey;
        auto* manager = object->AddComponent<ColorPaletteManager>();
        manager->meshRenderer = renderer;
        manager->ColorPalettes = std::move(palettes);
        return *manager;
    }
    engine::MeshRenderer* renderer = nullptr;
};

struct LookupCase {
    const char* name;
    bool found;
    size_t colorCount;
};

class ColorPaletteLookupTest : public ColorPaletteManagerTest,
                               public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ColorPaletteLookupTest, FindsPalettesByTheirExactName) {
    const LookupCase& c = GetParam();
    // The two Warm palettes differ in size, so a count of 2 shows that the first was returned.
    ColorPaletteManager& manager = Manager({{"Warm", {Red, Green}}, {"Cold", {Blue}}, {"Warm", {Blue}}});
    std::vector<engine::Color> colors;
    EXPECT_EQ(manager.TryGetColorPalette(c.name) != nullptr, c.found);
    EXPECT_EQ(manager.TryGetAllColorsFromPalette(c.name, colors), c.found);
    EXPECT_EQ(colors.size(), c.colorCount);
}

INSTANTIATE_TEST_SUITE_P(Names, ColorPaletteLookupTest,
                         ::testing::Values(LookupCase{"Warm", true, 2},  // the first of two
                                           LookupCase{"Cold", true, 1}, LookupCase{"cold", false, 0},
                                           LookupCase{"", false, 0}),
                         [](const auto& info) {
                             // GoogleTest does not accept an empty parameter name, so the empty
                             // case is given a word of its own.
                             return info.param.name[0] ? std::string(info.param.name) : "Empty";
                         });

TEST_F(ColorPaletteManagerTest, ColoursTheMeshFromItsPaletteEverySecond) {
    // A fixed seed makes the draws repeat from run to run, so finding both colours among the 13
    // samples does not depend on luck.
    engine::Random::Global().Seed(7);
    ColorPaletteManager& manager = Manager({{"Warm", {Red, Green}}});
    EXPECT_EQ(manager.TryGetColorPalette("Warm")->ColorsCount, 2);
    world.Step();
    ASSERT_NE(manager.ActivePalette(), nullptr);
    std::vector<engine::Color> seen{renderer->color};
    for (int second = 0; second < 12; ++second) {
        world.Step(60);
        seen.push_back(renderer->color);
    }
    for (const engine::Color& color : seen) EXPECT_TRUE(color == Red || color == Green);
    EXPECT_NE(std::find(seen.begin(), seen.end(), Red), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), Green), seen.end());
}

TEST_F(ColorPaletteManagerTest, StopsWhenDisabled) {
    ColorPaletteManager& manager = Manager({{"Cold", {Blue}}});
    world.Step();
    EXPECT_EQ(renderer->color, Blue);
    manager.SetEnabled(false);
    // Grey is put back after disabling, since a late repaint in Blue would otherwise go unnoticed.
    renderer->color = Grey;
    world.Step(120);
    EXPECT_EQ(renderer->color, Grey);
}

// Nothing to choose from: the mesh keeps its colour and the data is named in the log.
TEST_F(ColorPaletteManagerTest, AnEmptyListOrPaletteColoursNothing) {
    // Both passes share one world and one log, and the first manager keeps running during the
    // second. A count of one for each message therefore also shows that the error isn't repeated
    // every second.
    for (const auto& palettes : {std::vector<ColorPalette>{}, std::vector<ColorPalette>{{"Empty", {}}}}) {
        ColorPaletteManager& manager = Manager(palettes);
        world.Step(90);
        EXPECT_EQ(renderer->color, Grey);
        EXPECT_EQ(manager.ActivePalette(), nullptr);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ColorPaletteManager has no palettes"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "palette \"Empty\" has no colours"), 1u);
}

}  // namespace
