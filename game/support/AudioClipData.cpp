/*
 * Ties one sound's settings to remote configuration and fetches its clip lazily.
 */
#include "game/support/AudioClipData.h"

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "game/core/RemoteConfigHelper.h"

void AudioClipData::ApplyRemoteConfig() {
    // The prefixes must be set before the remote values are applied, since Reflect() hands out
    // their marks.
    const std::string prefix(ToText(SoundID));
    enabledPrefix_.UpdatePrefix(prefix);
    volumePrefix_.UpdatePrefix(prefix);
    RemoteConfigHelper::ApplyRemoteConfigForInstance(*this, true);
}

void AudioClipData::UpdateLastPlayTime() {
    LastPlayTime = engine::Time::GameTime();
}

std::shared_ptr<const engine::AudioClip> AudioClipData::Clip() {
    if (!clipLookedUp_) {
        // Set before the search, so a missing clip is neither searched for nor logged again;
        // changing AudioClip later has no effect on the result.
        clipLookedUp_ = true;
        clip_ = engine::PlatformServices::Clips().Find(AudioClip);
        if (!clip_)
            engine::LogError("Sound ", ToText(SoundID), ": the clip library has no clip \"", AudioClip, "\"");
    }
    return clip_;
}
