#include "game/player/GunDataCollection.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/support/GenericUtilities.h"

int GunDataCollection::UpgradeLevelIndex() const {
    return std::max(engine::Prefs::GetInt(savePrefKey_, _upgradeStartIndex), _upgradeStartIndex);
}

void GunDataCollection::SetUpgradeLevelIndex(int value) {
    engine::Prefs::SetInt(savePrefKey_, value);
}

int GunDataCollection::UpgradedCount() const {
    return std::abs(UpgradeLevelIndex() - _upgradeStartIndex);
}

void GunDataCollection::Initialize(std::string key, ::GunType gunType, std::vector<float> powerPerLevel,
                                   std::vector<float> ratePerLevel, std::vector<float> rangePerLevel,
                                   int upgradeStartIndex) {
    key_ = std::move(key);
    gunType_ = gunType;
    _powerPerLevel = std::move(powerPerLevel);
    _ratePerLevel = std::move(ratePerLevel);
    _rangePerLevel = std::move(rangePerLevel);
    _upgradeStartIndex = upgradeStartIndex;
    savePrefKey_ = key_ + "_UpgradeLevelIndex";
    if (gunVisualTemplates.empty())
        engine::LogError("Gun collection \"", key_, "\" has no models; it cannot be shown or upgraded");
    if (!OnUpgraded.Empty()) OnUpgraded.Raise(this, UpgradeLevelIndex(), false);
    isInitialized_ = true;
}

GunData GunDataCollection::GetGunData(int levelIndex) const {
    if (levelIndex < 0 || gunVisualTemplates.empty()) return GunData(gunType_, -1, {}, 0.f, 0.f, 0.f);
    // Levels past the chain reuse its last model; their percents go on by the tables' last step.
    const engine::TemplateRef& model =
        gunVisualTemplates[std::min<size_t>(size_t(levelIndex), gunVisualTemplates.size() - 1)];
    return GunData(gunType_, levelIndex, model,
                   GenericUtilities::GetContinousData(_powerPerLevel, levelIndex),
                   GenericUtilities::GetContinousData(_ratePerLevel, levelIndex),
                   GenericUtilities::GetContinousData(_rangePerLevel, levelIndex));
}

// A stored upgrade looks at the stored level only: a run's levels that already reach the end of
// the chain must not swallow it (the year points it was paid with would be lost). The level then
// in effect never passes the end of the chain.
void GunDataCollection::UpgradeCollectionLevel(bool inRunner, bool inLevel) {
    if (inLevel) {
        if (!CanBeUpgraded()) return;
        ++upgradeLevelIndexInLevel_;
    } else {
        if (UpgradeLevelIndex() >= MaxLevelIndex()) return;
        SetUpgradeLevelIndex(UpgradeLevelIndex() + 1);
        upgradeLevelIndexInLevel_ =
            std::min(upgradeLevelIndexInLevel_, MaxLevelIndex() - UpgradeLevelIndex());
    }
    OnUpgraded.Raise(this, upgradeLevelIndexInLevel_ + UpgradeLevelIndex(), inRunner);
}

void GunDataCollection::DowngradeCollectionLevel() {
    if (UpgradeLevelIndex() <= _upgradeStartIndex) return;
    SetUpgradeLevelIndex(UpgradeLevelIndex() - 1);
    OnUpgraded.Raise(this, UpgradeLevelIndex(), false);
}

void GunDataCollection::ForceSetUpgradeLevelIndex(int upgradeLevelIndex) {
    SetUpgradeLevelIndex(
        std::clamp(upgradeLevelIndex, _upgradeStartIndex, std::max(MaxLevelIndex(), _upgradeStartIndex)));
    OnUpgraded.Raise(this, UpgradeLevelIndex(), false);
}
