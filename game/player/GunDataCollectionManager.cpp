/*
 * Prepares the main gun's collection from the game configuration, then answers look-ups by gun
 * type through a table of pointers. Initialize must run first: until it fills the table, look-ups
 * log an error and give null or data of level -1. An upgrade raised by the collection goes through
 * GunCollection_OnUpgraded to OnGunCollectionUpgraded, so listeners can subscribe to the manager
 * alone.
 */
#include "game/player/GunDataCollectionManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameConfigs.h"

void GunDataCollectionManager::Initialize() {
    const GameConfigs& configs = GameConfigs::Current();
    // The swap must come before the set-up below, because it overwrites the whole collection. The
    // key stays MainGun either way, so both chains read and write the same stored level.
    if (configs.EnableMainPlayerFakeGun) mainGunDataCollection = newGunDataCollection;
    InitializeGunCollection(mainGunDataCollection, "MainGun", GunType::Main,
                            configs.MainGunPowerPercentPerLevel, configs.MainGunRatePercentPerLevel,
                            configs.MainGunRangePercentPerLevel, 0);
    // The table points at this object's own member, so its pointers hold only while the manager
    // lives.
    _gunTypeCollectionTable = {{GunType::Main, &mainGunDataCollection}};
}

void GunDataCollectionManager::InitializeGunCollection(GunDataCollection& collection, std::string key,
                                                       GunType gunType, std::vector<float> powerPerLevel,
                                                       std::vector<float> ratePerLevel,
                                                       std::vector<float> sizePerLevel,
                                                       int upgradeStartIndex) {
    collection.Initialize(std::move(key), gunType, std::move(powerPerLevel), std::move(ratePerLevel),
                          std::move(sizePerLevel), upgradeStartIndex);
    // Subscribed after Initialize, so on a first set-up this handler does not hear the event
    // Initialize can raise.
    collection.OnUpgraded.Subscribe(this, &GunDataCollectionManager::GunCollection_OnUpgraded);
}

GunDataCollection* GunDataCollectionManager::GetGunCollection(GunType gunType) {
    const auto it = _gunTypeCollectionTable.find(gunType);
    if (it != _gunTypeCollectionTable.end()) return it->second;
    engine::LogError("\"", gameObject().Path(), "\": no gun collection of type ", static_cast<int>(gunType));
    return nullptr;
}

GunData GunDataCollectionManager::GetGunData(GunType gunType, int levelIndex) {
    GunDataCollection* collection = GetGunCollection(gunType);
    // Level -1 with zero percents is also what a collection without models returns.
    return collection ? collection->GetGunData(levelIndex) : GunData(gunType, -1, {}, 0.f, 0.f, 0.f);
}

GunData GunDataCollectionManager::GetGunData(GunType gunType) {
    GunDataCollection* collection = GetGunCollection(gunType);
    return collection ? collection->GetGunData() : GunData(gunType, -1, {}, 0.f, 0.f, 0.f);
}

void GunDataCollectionManager::GunCollection_OnUpgraded(GunDataCollection* gunCollection,
                                                        int upgradeLevelIndex, bool inRunner) {
    OnGunCollectionUpgraded.Raise(gunCollection, upgradeLevelIndex, inRunner);
}

void GunDataCollectionManager::OnDestroy() {
    OnGunCollectionUpgraded.Clear();
}
