/*
 * Pairs layer names with index accessors that all read one shared table. The first call to any
 * accessor resolves every name, not just the one asked for, so the engine's layer table must be
 * filled before then. A name missing at that moment keeps its -1 for the rest of the program's
 * run.
 */
#pragma once
#include <string_view>

// The camera tag and the physics layer names, with their layer indices looked up once in the
// engine's layer table on first use (-1 for a name the table lacks, reported then).
class TagsAndLayers {
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";
    static constexpr std::string_view DefaultLayerName = "Default";
    static constexpr std::string_view UILayerName = "UI";
    static constexpr std::string_view MathGateLayerName = "MathGate";
    static constexpr std::string_view ObstacleLayerName = "Obstacle";
    static constexpr std::string_view MainPlayerLayerName = "MainPlayer";
    static constexpr std::string_view EnemyLayerName = "Enemy";
    static constexpr std::string_view ProjectileBlockerLayerName = "ProjectileBlocker";
    static constexpr std::string_view PreEndingBreakableLayerName = "PreEndingBreakable";
    static constexpr std::string_view MiniGameItemLayerName = "MiniGameItem";
    // The lookup uses this text, which is shorter than the constant's name.
    static constexpr std::string_view BoostAreaItemLayerName = "BoostArea";
    static constexpr std::string_view MinigameMultiplierLayerName = "MinigameMultiplier";

    // Check for -1 before building a mask from an index, since shifting by a negative count is
    // undefined in C++.
    static int DefaultLayerIndex() { return Indices().defaultLayer; }
    static int UILayerIndex() { return Indices().ui; }
    static int MathGateLayerIndex() { return Indices().mathGate; }
    static int ObstacleLayerIndex() { return Indices().obstacle; }
    static int MainPlayerLayerIndex() { return Indices().mainPlayer; }
    static int EnemyLayerIndex() { return Indices().enemy; }
    static int ProjectileBlockerLayerIndex() { return Indices().projectileBlocker; }
    static int PreEndingBreakableLayerIndex() { return Indices().preEndingBreakable; }
    static int MiniGameItemLayerIndex() { return Indices().miniGameItem; }
    static int BoostAreaItemLayerIndex() { return Indices().boostAreaItem; }
    static int MinigameMultiplierLayerIndex() { return Indices().minigameMultiplier; }

private:
    // All members are plain ints filled by position, so swapping two of them without the same
    // change in the initializer still compiles and exchanges two layers.
    struct LayerIndices {
        int defaultLayer, ui, mathGate, obstacle, mainPlayer, enemy, projectileBlocker, preEndingBreakable,
            miniGameItem, boostAreaItem, minigameMultiplier;
    };
    static const LayerIndices& Indices();
};
