/*
 * Applies remote values to the sound entries before the shared settings, and draws random pitches
 * from the configured range.
 */
#include "game/support/AudioConfigs.h"

#include "engine/core/Random.h"
#include "game/core/RemoteConfigHelper.h"

void AudioConfigs::ApplyRemoteConfig() {
    for (AudioClipData& entry : AudioClipDatas) entry.ApplyRemoteConfig();
    RemoteConfigHelper::ApplyRemoteConfigForInstance(*this, true);
}

float AudioConfigs::GetPitchValueRandomized() const {
    return engine::Random::Global().Range(RandomPitchRange.x, RandomPitchRange.y);
}
