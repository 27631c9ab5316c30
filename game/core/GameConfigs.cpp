/*
 * Hands out the live configuration, or built-in defaults, and binds remote values onto it.
 */
#include "game/core/GameConfigs.h"

#include "engine/platform/PlatformServices.h"
#include "game/core/RemoteConfigHelper.h"

const GameConfigs& GameConfigs::Current() {
    static const GameConfigs defaults;
    return Instance ? *Instance : defaults;
}

void GameConfigs::ApplyRemoteConfig() {
    ApplyRemoteConfig(engine::PlatformServices::RemoteConfig());
}

void GameConfigs::ApplyRemoteConfig(const engine::RemoteConfigService& service) {
    RemoteConfigHelper::ApplyRemoteConfigForInstance(*this, AutoRemoteConfig, service);
    // Set even when AutoRemoteConfig is false: it tells that the step ran, not that values
    // changed.
    isRemoteConfigApplied_ = true;
}
