#pragma once
#include <limits>
#include <memory>
#include <string>

#include "engine/platform/Haptics.h"
#include "game/core/DiscardRemoteConfigAttribute.h"
#include "game/core/NamePrefixRemoteConfigAttribute.h"
#include "game/support/SoundID.h"

namespace engine {
class AudioClip;
}

// How one sound plays: its clip, volume, pitch, tied haptic and throttle state.
class AudioClipData {
public:
    bool Enabled = true;
    ::SoundID SoundID = ::SoundID::None;
    std::string AudioClip;  // name in the clip library
    engine::HapticPreset hapticPreset = engine::HapticPreset::None;
    float Volume = 1.f;
    bool EnableRandomPitch = false;
    // Game time of the last play; the first play always passes the interval test.
    double LastPlayTime = std::numeric_limits<double>::lowest();

    template <class V>
    void Reflect(V& v) {
        v("Enabled", Enabled, enabledPrefix_.Mark());
        v("SoundID", SoundID);
        v("AudioClip", AudioClip, DiscardRemoteConfigAttribute::Mark());
        v("hapticPreset", hapticPreset);
        v("Volume", Volume, volumePrefix_.Mark());
        v("EnableRandomPitch", EnableRandomPitch);
    }

    // Binds Enabled and Volume under the sound's name followed by the field name ("ShootVolume").
    void ApplyRemoteConfig();
    void UpdateLastPlayTime();
    // The library's clip of this name, looked up on first use; null (logged once) when missing.
    std::shared_ptr<const engine::AudioClip> Clip();

private:
    NamePrefixRemoteConfigAttribute enabledPrefix_;
    NamePrefixRemoteConfigAttribute volumePrefix_;
    std::shared_ptr<const engine::AudioClip> clip_;
    bool clipLookedUp_ = false;
};
