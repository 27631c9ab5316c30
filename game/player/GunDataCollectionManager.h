#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/player/GunData.h"
#include "game/player/GunDataCollection.h"
#include "game/player/GunType.h"

// Sets up the gun collections, finds them by gun type and passes on their upgrades.
class GunDataCollectionManager final : public engine::Component {
public:
    GunDataCollection mainGunDataCollection;
    // Replaces the main chain when the configuration asks for the alternative gun.
    GunDataCollection newGunDataCollection;

    template <class V>
    void Reflect(V& v) {
        v("mainGunDataCollection", mainGunDataCollection);
        v("newGunDataCollection", newGunDataCollection);
    }

    // Once, by the gameplay controller at its start-up.
    void Initialize();
    void InitializeGunCollection(GunDataCollection& collection, std::string key, GunType gunType,
                                 std::vector<float> powerPerLevel, std::vector<float> ratePerLevel,
                                 std::vector<float> sizePerLevel, int upgradeStartIndex);
    // nullptr (logged) for a type that was never set up.
    GunDataCollection* GetGunCollection(GunType gunType);
    GunData GetGunData(GunType gunType, int levelIndex);
    GunData GetGunData(GunType gunType);

    void GunCollection_OnUpgraded(GunDataCollection* gunCollection, int upgradeLevelIndex, bool inRunner);

    // Any collection's OnUpgraded.
    engine::Event<GunDataCollection*, int, bool> OnGunCollectionUpgraded;

protected:
    void OnDestroy() override;

private:
    std::map<GunType, GunDataCollection*> _gunTypeCollectionTable;
};
