#pragma once
#include <limits>

#include "engine/platform/Haptics.h"
#include "game/core/Singleton.h"

// Plays the haptics library's presets, throttled by a minimum interval unless dominating, and
// only while the player has vibration on.
class HapticManager final : public Singleton<HapticManager> {
public:
    float minHapticInterval = 0.1f;

    template <class V>
    void Reflect(V& v) {
        v("minHapticInterval", minHapticInterval);
    }

    static void DoHaptic(engine::HapticPreset presetType, bool dominate);

    // The stored "IsVibrationEnabled" setting (absent means on), read on every call. Writing a
    // new value also switches the haptics library; writing the current one touches nothing.
    static bool IsVibrationEnabled();
    static void SetIsVibrationEnabled(bool enabled);

private:
    void Play(engine::HapticPreset presetType, bool dominate);

    // The first haptic always passes the interval test.
    double _lastHapticTime = std::numeric_limits<double>::lowest();
};
