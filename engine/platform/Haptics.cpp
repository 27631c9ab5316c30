/*
 * Plays short vibration patterns looked up in a fixed table, on at most one SDL device held for
 * the object's lifetime. OpenDevice starts the SDL subsystems and looks for a game controller that
 * can rumble, then for a plain haptic device; CloseDevice undoes both steps and also runs from the
 * destructor. Play checks the switch, finds the pattern, sends it to the open device if there is
 * one and then tells the listeners. The name and pattern lookups read the same table and need no
 * device.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct PresetInfo {
    HapticPreset preset;
    const char* name;
    Haptics::Pattern pattern;
};

// Short and light for taps and selections, longer and stronger for outcomes.
constexpr std::array<PresetInfo, 9> Presets{{
    {HapticPreset::Selection, "Selection", {0.f, 0.25f, 12}},
    {HapticPreset::Success, "Success", {0.35f, 0.6f, 110}},
    {HapticPreset::Warning, "Warning", {0.5f, 0.4f, 140}},
    {HapticPreset::Failure, "Failure", {0.8f, 0.3f, 220}},
    {HapticPreset::LightImpact, "LightImpact", {0.15f, 0.35f, 20}},
    {HapticPreset::MediumImpact, "MediumImpact", {0.4f, 0.5f, 30}},
    {HapticPreset::HeavyImpact, "HeavyImpact", {0.8f, 0.6f, 45}},
    {HapticPreset::RigidImpact, "RigidImpact", {0.3f, 0.9f, 18}},
    {HapticPreset::SoftImpact, "SoftImpact", {0.3f, 0.1f, 35}},
}};

// A linear scan of the table. Null means the preset has no row, which covers None as well as
// values cast from outside the enum, so callers handle both in one test.
const PresetInfo* Find(HapticPreset preset) {
    for (const PresetInfo& info : Presets)
        if (info.preset == preset) return &info;
    return nullptr;
}

// SDL may return null for a device's name, and a null char pointer must not reach the log as text.
const char* OrUnknown(const char* name) {
    return name ? name : "?";
}

Uint16 Motor(float strength) {
    return static_cast<Uint16>(strength * 65535.f + 0.5f);
}

}  // namespace

struct Haptics::Device {
    bool subsystemsStarted = false;
    SDL_GameController* controller = nullptr;
    SDL_Haptic* haptic = nullptr;
};

Haptics::Haptics() : device_(std::make_unique<Device>()) {}

Haptics::~Haptics() {
    CloseDevice();
}

bool Haptics::OpenDevice() {
    // Calling this again must first release the device and the subsystem start held from the
    // previous call.
    CloseDevice();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
        LogInfo("Haptics: no controller or haptic support (", SDL_GetError(), "); vibration is only logged");
        return false;
    }
    // Recorded before the search, so that CloseDevice balances the start even when no device is
    // found.
    device_->subsystemsStarted = true;
    for (int i = 0; i < SDL_NumJoysticks() && !device_->controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller && SDL_GameControllerHasRumble(controller)) {
            device_->controller = controller;
            LogInfo("Haptics: rumbling on controller '", OrUnknown(SDL_GameControllerName(controller)), "'");
        } else if (controller) {
            SDL_GameControllerClose(controller);
        }
    }
    // Runs only when no controller was taken, because Play drives one device and prefers the
    // controller.
    for (int i = 0; i < SDL_NumHaptics() && !device_->controller && !device_->haptic; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        // SDL needs the rumble effect initialised before SDL_HapticRumblePlay can use the device.
        // A device failing either test is closed below.
        if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            device_->haptic = haptic;
            LogInfo("Haptics: rumbling on haptic device '", OrUnknown(SDL_HapticName(i)), "'");
        } else if (haptic) {
            SDL_HapticClose(haptic);
        }
    }
    if (!HasDevice()) LogInfo("Haptics: no device that can rumble; vibration is only logged");
    return HasDevice();
}

void Haptics::CloseDevice() {
    // Devices are closed before their subsystems stop. The reset afterwards clears the pointers
    // and the flag, so a second call does nothing.
    if (device_->controller) SDL_GameControllerClose(device_->controller);
    if (device_->haptic) SDL_HapticClose(device_->haptic);
    if (device_->subsystemsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    *device_ = Device{};
}

bool Haptics::HasDevice() const {
    return device_->controller || device_->haptic;
}

bool Haptics::Play(HapticPreset preset) {
    if (!enabled_) return false;
    const PresetInfo* info = Find(preset);
    if (!info) {
        // None is an ordinary way to ask for no vibration and stays silent; another value without
        // a row is logged.
        if (preset != HapticPreset::None) LogWarning("Haptics: unknown preset ", static_cast<int>(preset));
        return false;
    }
    LogDebug("Haptics: ", info->name);
    const Pattern& p = info->pattern;
    if (device_->controller) {
        SDL_GameControllerRumble(device_->controller, Motor(p.lowFrequency), Motor(p.highFrequency),
                                 p.durationMs);
    } else if (device_->haptic) {
        // This call takes a single strength, so the stronger motor value stands for both: Success,
        // with 0.35 and 0.6, plays at 0.6 for 110 ms.
        SDL_HapticRumblePlay(device_->haptic, std::max(p.lowFrequency, p.highFrequency), p.durationMs);
    }
    OnPlayed.Raise(preset);
    return true;
}

const Haptics::Pattern* Haptics::PatternOf(HapticPreset preset) {
    const PresetInfo* info = Find(preset);
    return info ? &info->pattern : nullptr;
}

// Unknown values also read as "None", so passing the result to FromName turns them into
// HapticPreset::None.
std::string_view Haptics::Name(HapticPreset preset) {
    const PresetInfo* info = Find(preset);
    return info ? info->name : "None";
}

// The match is exact, including case. On false the caller's preset is left untouched.
bool Haptics::FromName(std::string_view name, HapticPreset& preset) {
    if (name == "None") {
        preset = HapticPreset::None;
        return true;
    }
    for (const PresetInfo& info : Presets) {
        if (name == info.name) {
            preset = info.preset;
            return true;
        }
    }
    return false;
}

}  // namespace engine
