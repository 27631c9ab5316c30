#pragma once
// Vibration by named preset with one global on/off switch. Phones would play these patterns;
// here each play is logged and, when SDL offers a rumble-capable controller or haptic device,
// felt on it. No device is the usual case and costs nothing.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

enum class HapticPreset {
    None = -1,
    Selection = 0,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

class Haptics {
public:
    // Motor strengths in [0, 1] and how long they run.
    struct Pattern {
        float lowFrequency;
        float highFrequency;
        uint32_t durationMs;
    };

    Haptics();
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Starts SDL's controller and haptic subsystems and takes the first device that can rumble.
    // False when there is none; Play still works (it logs).
    bool OpenDevice();
    void CloseDevice();
    bool HasDevice() const;

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }

    // False, and nothing happens, while switched off or for None and unknown presets.
    bool Play(HapticPreset preset);

    static const Pattern* PatternOf(HapticPreset preset);  // null for None and unknown values
    static std::string_view Name(HapticPreset preset);
    static bool FromName(std::string_view name, HapticPreset& preset);

    // Raised for every preset that plays, device or not (debug console, tests).
    Event<HapticPreset> OnPlayed;

private:
    struct Device;
    std::unique_ptr<Device> device_;
    bool enabled_ = true;
};

}  // namespace engine
