/*
 * Checks the table of which layers meet, both as the game's own JSON file fills it and as a
 * document with broken entries does. Layer names and the default matrix are shared by the whole
 * process, so the fixture puts both back after each test. It also gathers error messages from the
 * log, which lets the tests count how many entries were reported.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerCollisionMatrix.h"

using namespace engine;

namespace {

class LayerCollisionMatrixTest : public ::testing::Test {
protected:
    LayerCollisionMatrixTest() {
        // The sink holds a pointer to this fixture, so the destructor has to remove it. Only
        // errors are kept; warnings and the like do not disturb the counts.
        sink_ = Log::AddSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
        Log::SetQuiet(true);
    }
    ~LayerCollisionMatrixTest() override {
        Layers::ResetToDefaults();
        // LoadProjectFile writes into this shared matrix, and a later test in the same process
        // would otherwise start from the game's rules.
        LayerCollisionMatrix::Default() = LayerCollisionMatrix();
        Log::RemoveSink(sink_);
        Log::SetQuiet(false);
    }
    std::vector<std::string> errors;

private:
    uint64_t sink_ = 0;
};

TEST_F(LayerCollisionMatrixTest, ProjectFile_GameLayersAtTheirIndices_TrackTriggersMeetOnlyThePlayer) {
    ASSERT_TRUE(LayerCollisionMatrix::LoadProjectFile(RUNNER_CONTENT_DIR "/physics/layers.json"));
    EXPECT_TRUE(errors.empty());
    const std::vector<std::pair<const char*, int>> indices = {{"Default", 0},
                                                              {"UI", 5},
                                                              {"MathGate", 6},
                                                              {"Obstacle", 7},
                                                              {"MainPlayer", 8},
                                                              {"Enemy", 9},
                                                              {"ProjectileBlocker", 10},
                                                              {"PreEndingBreakable", 11},
                                                              {"MiniGameItem", 12},
                                                              {"BoostArea", 13},
                                                              {"MinigameMultiplier", 14},
                                                              {"Debris", 15}};
    for (const auto& [name, index] : indices) EXPECT_EQ(Layers::NameToLayer(name), index) << name;
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);

    const LayerCollisionMatrix& m = LayerCollisionMatrix::Default();
    // An unknown name turns into index -1, so the index checks above must hold for the
    // EXPECT_FALSE lines below to mean anything.
    const auto meets = [&m](const char* a, const char* b) {
        return m.Collides(Layers::NameToLayer(a), Layers::NameToLayer(b));
    };
    for (const char* track : {"MathGate", "Obstacle", "PreEndingBreakable"}) {
        EXPECT_TRUE(meets(track, "MainPlayer")) << track;
        EXPECT_TRUE(meets("MainPlayer", track)) << track << " (the table is symmetric)";
        for (const char* other : {"MathGate", "Obstacle", "PreEndingBreakable", "ProjectileBlocker"})
            EXPECT_FALSE(meets(track, other)) << track << " / " << other;
    }
    EXPECT_FALSE(meets("Obstacle", "Default")) << "a patrolling obstacle slides on the road unheard";
    EXPECT_TRUE(meets("MiniGameItem", "Default")) << "thrown dice land on the ground";
    EXPECT_TRUE(meets("MiniGameItem", "MainPlayer"));
    EXPECT_FALSE(meets("MathGate", "MiniGameItem")) << "a die hovering in its gate raises nothing";
    EXPECT_FALSE(meets("Debris", "Debris")) << "shattered shards fly through each other";
    for (int layer = 0; layer < Layers::Count; ++layer) {
        // The two effect layers are skipped as partners, since how they treat themselves and each
        // other is a rule of their own.
        if (layer == Layers::NameToLayer("Debris") || layer == Layers::NameToLayer("TransparentFX")) continue;
        EXPECT_EQ(m.Collides(Layers::NameToLayer("Debris"), layer),
                  m.Collides(Layers::NameToLayer("TransparentFX"), layer))
            << "debris meets the rest of the world as other effects do: " << Layers::LayerToName(layer);
    }
    for (int layer = 0; layer < Layers::Count; ++layer)
        EXPECT_FALSE(m.Collides(Layers::NameToLayer("UI"), layer));
    // The mask has one bit per layer met, so zero says in one check that this layer meets nothing.
    EXPECT_EQ(m.Mask(Layers::NameToLayer("ProjectileBlocker")), 0u);
}

TEST_F(LayerCollisionMatrixTest, BadEntries_AreReportedAndSkipped_TheRestApplies) {
    Layers::SetName(8, "A");
    Layers::SetName(9, "B");
    LayerCollisionMatrix m;
    // The first and last pairs are good. The four between fail in turn for a missing partner, an
    // unknown name, numbers instead of names, and a bare string instead of a pair.
    const auto doc =
        nlohmann::json::parse(R"({"ignore": [["A", "B"], ["A"], ["A", "Nope"], [1, 2], "A", ["B", "B"]]})");
    // False means that something was wrong, not that nothing was loaded: the good pairs apply,
    // even the one after the bad entries.
    EXPECT_FALSE(m.Load(doc, "test.json"));
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_FALSE(m.Collides(8, 9));
    EXPECT_FALSE(m.Collides(9, 8));
    EXPECT_FALSE(m.Collides(9, 9));
    EXPECT_TRUE(m.Collides(8, 8));
    // All 32 bits are set but bit 9, the layer named B.
    EXPECT_EQ(m.Mask(8), ~0u & ~(1u << 9));
    // Indices outside 0 to 31 meet nothing, rather than shifting by an invalid amount.
    EXPECT_EQ(m.Mask(-1), 0u);
    EXPECT_EQ(m.Mask(32), 0u);
    EXPECT_FALSE(m.Collides(0, 40));
}

TEST_F(LayerCollisionMatrixTest, DamagedProjectFile_FallsBackToDefaultNamesAndAllMeeting) {
    // Makes the shared matrix differ from a fresh one first; otherwise the equality below would
    // hold even if the failed load reset nothing.
    LayerCollisionMatrix::Default().SetCollides(3, 3, false);
    EXPECT_FALSE(LayerCollisionMatrix::LoadProjectFile("/nonexistent/layers.json"));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(LayerCollisionMatrix::Default(), LayerCollisionMatrix());
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
}

}  // namespace
