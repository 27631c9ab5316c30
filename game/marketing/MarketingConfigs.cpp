/*
 * Binds the configuration's reflected fields to remote values, using the platform's service unless
 * the caller passes one.
 */
#include "game/marketing/MarketingConfigs.h"

#include "engine/platform/PlatformServices.h"
#include "game/core/RemoteConfigHelper.h"

namespace TavikGames::Marketing {

void MarketingConfigs::ApplyRemoteConfig() {
    ApplyRemoteConfig(engine::PlatformServices::RemoteConfig());
}

void MarketingConfigs::ApplyRemoteConfig(const engine::RemoteConfigService& service) {
    RemoteConfigHelper::ApplyRemoteConfigForInstance(*this, true, service);
    // Set once the helper returns, whether or not a value changed.
    isRemoteConfigApplied_ = true;
}

}  // namespace TavikGames::Marketing
