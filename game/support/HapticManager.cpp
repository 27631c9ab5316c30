/*
 * A request must pass the stored setting and then the interval test, and only a preset that is
 * really handed to the platform restarts the interval.
 */
#include "game/support/HapticManager.h"

#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/core/PlayerPrefKeys.h"

bool HapticManager::IsVibrationEnabled() {
    return engine::Prefs::GetInt(PlayerPrefKeys::IsVibrationEnabled, 1) == 1;
}

void HapticManager::SetIsVibrationEnabled(bool enabled) {
    if (enabled == IsVibrationEnabled()) return;
    engine::Prefs::SetInt(PlayerPrefKeys::IsVibrationEnabled, enabled ? 1 : 0);
    engine::PlatformServices::Haptic().SetEnabled(enabled);
}

void HapticManager::DoHaptic(engine::HapticPreset presetType, bool dominate) {
    // Without an instance the request is dropped.
    if (HapticManager* instance = Instance()) instance->Play(presetType, dominate);
}

void HapticManager::Play(engine::HapticPreset presetType, bool dominate) {
    if (!IsVibrationEnabled()) return;
    const double now = engine::Time::GameTime();
    // At an interval of 0.1, a request 0.06 after the last is dropped; a dominating one plays and
    // restarts the interval too.
    if (!dominate && now - _lastHapticTime < minHapticInterval) return;
    engine::PlatformServices::Haptic().Play(presetType);
    _lastHapticTime = now;
}
