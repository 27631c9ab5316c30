#pragma once
#include "engine/platform/Haptics.h"
#include "game/core/Singleton.h"
#include "game/support/SoundID.h"

// A moment the player should both hear and feel: one sound and one haptic pattern together.
class FeelingsManager final : public Singleton<FeelingsManager> {
public:
    static void Reaction(SoundID soundID, engine::HapticPreset presetType, bool dominate);
};
