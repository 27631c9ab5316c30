#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/TemplateRef.h"
#include "game/player/GunData.h"
#include "game/player/GunType.h"

// The chain of models of one gun type with the percents of each level, and the player's level in
// it: stored in the preferences, plus levels gained in the current run only.
class GunDataCollection {
public:
    // One model per gun level, in order.
    std::vector<engine::TemplateRef> gunVisualTemplates;

    template <class V>
    void Reflect(V& v) {
        v("gunVisualTemplates", gunVisualTemplates);
    }

    bool IsInitialized() const { return isInitialized_; }
    const std::string& Key() const { return key_; }
    ::GunType GunType() const { return gunType_; }
    const std::string& SavePrefKey() const { return savePrefKey_; }
    int UpgradeLevelIndexInLevel() const { return upgradeLevelIndexInLevel_; }
    int UpgradeStartIndex() const { return _upgradeStartIndex; }

    // The stored level, never below the start index; the setter stores the value as given.
    int UpgradeLevelIndex() const;
    void SetUpgradeLevelIndex(int value);
    int MaxLevelIndex() const { return static_cast<int>(gunVisualTemplates.size()) - 1; }
    // Room for one more level counting the levels of this run.
    bool CanBeUpgraded() const { return upgradeLevelIndexInLevel_ + UpgradeLevelIndex() < MaxLevelIndex(); }
    int UpgradedCount() const;

    void Initialize(std::string key, ::GunType gunType, std::vector<float> powerPerLevel,
                    std::vector<float> ratePerLevel, std::vector<float> rangePerLevel, int upgradeStartIndex);
    // At the start of every level: the run's levels are gone.
    void Prepare() { upgradeLevelIndexInLevel_ = 0; }

    GunData GetGunData(int levelIndex) const;
    // The stored level's data, without the levels of the run.
    GunData GetGunData() const { return GetGunData(UpgradeLevelIndex()); }

    // One level up, for this run only (`inLevel`) or stored.
    void UpgradeCollectionLevel(bool inRunner, bool inLevel);
    void DowngradeCollectionLevel();
    // Stores the level clamped to the chain.
    void ForceSetUpgradeLevelIndex(int upgradeLevelIndex);

    // (collection, level now in effect, from the run)
    engine::Event<GunDataCollection*, int, bool> OnUpgraded;

private:
    std::string key_;
    ::GunType gunType_ = ::GunType::None;
    std::string savePrefKey_;
    int upgradeLevelIndexInLevel_ = 0;
    int _upgradeStartIndex = 0;
    std::vector<float> _powerPerLevel, _ratePerLevel, _rangePerLevel;
    bool isInitialized_ = false;
};
