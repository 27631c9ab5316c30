/*
 * Plays a sound and then a haptic pattern, passing the same dominate flag to both.
 */
#include "game/support/FeelingsManager.h"

#include "game/support/AudioManager.h"
#include "game/support/HapticManager.h"

void FeelingsManager::Reaction(SoundID soundID, engine::HapticPreset presetType, bool dominate) {
    AudioManager::PlaySound(soundID, dominate, 1.f, false);
    HapticManager::DoHaptic(presetType, dominate);
}
