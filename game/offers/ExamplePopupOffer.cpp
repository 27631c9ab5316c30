/*
 * Decides at level preparation whether to offer the next main gun level, and upgrades the
 * collection on a claim. Both GunData members are filled before the show request goes out, so its
 * listeners can read them.
 */
#include "game/offers/ExamplePopupOffer.h"

#include "engine/core/Log.h"
#include "game/core/GameConfigs.h"
#include "game/player/GunDataCollection.h"
#include "game/player/GunDataCollectionManager.h"

// Since CanBeMissed is false, the shared check returns false and this offer never counts as
// missed.
bool ExamplePopupOffer::CheckIfOfferMissed() {
    const GameConfigs* configs = GameConfigs::Instance;
    return configs && LevelBasedOfferMissCheck(configs->ExamplePopupShownReadableLevelIndexes,
                                               LifetimeReadableLevelIndex());
}

void ExamplePopupOffer::OnLevelPrepared(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex) {
    const GameConfigs* configs = GameConfigs::Instance;
    if (!configs || !configs->EnableExamplePopup) {
        SetValidState(false);
        return;
    }
    const bool show = CheckShouldBeShownBasedOnLeveIndex(
        sessionReadableLevelIndex, lifetimeReadableLevelIndex, configs->ExamplePopupShownReadableLevelIndexes,
        configs->ExamplePopupCanShownAtSessionStart);
    // Looked up before the show test, because a claim after a forced show needs the collection
    // even on a level the table leaves out.
    GunDataCollectionManager* guns = GundataCollectionManager();
    gunDataCollection = guns ? guns->GetGunCollection(GunType::Main) : nullptr;
    if (!show) return;
    if (!gunDataCollection) {
        engine::LogError("ExamplePopupOffer: no main gun collection; the power offer is not shown");
        return;
    }
    // Guards the level + 1 lookup below.
    if (!gunDataCollection->CanBeUpgraded()) return;
    const int level = gunDataCollection->UpgradeLevelIndex();
    OfferredGunData = gunDataCollection->GetGunData(level + 1);
    CurrentGunData = gunDataCollection->GetGunData(level);
    RequestPopupShow();
}

void ExamplePopupOffer::OnOfferClosed(bool isClaimed) {
    if (isClaimed && gunDataCollection) gunDataCollection->UpgradeCollectionLevel(true, false);
}
