#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "game/support/AudioClipData.h"

// The settings of every sound, one entry per identifier, and the shared sound settings.
class AudioConfigs {
public:
    static constexpr std::string_view DefaultAssetPath = "configs/AudioConfigs.json";

    std::vector<AudioClipData> AudioClipDatas;
    float GlobalVolume = 1.f;  // carried as configuration; playback does not apply it
    engine::Vec2 RandomPitchRange{0.9f, 1.1f};
    float MinSoundInterval = 0.1f;

    template <class V>
    void Reflect(V& v) {
        v("AudioClipDatas", AudioClipDatas);
        v("GlobalVolume", GlobalVolume, engine::FieldMarks::Ranged(0.f, 1.f));
        v("RandomPitchRange", RandomPitchRange);
        v("MinSoundInterval", MinSoundInterval);
    }

    // The clip entries first, then GlobalVolume and MinSoundInterval under their own names.
    void ApplyRemoteConfig();
    // Uniform between RandomPitchRange.x and .y.
    float GetPitchValueRandomized() const;
};
