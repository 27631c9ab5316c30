/*
 * Turns a stored level number into an upgrade's price and effect. Levels start at 1, are read from
 * the preferences on each call and index the tables one lower. A level change is written before
 * its event is raised, so a listener that queries the item already gets the new level's values.
 */
#include "game/economy/UpgradeItemBase.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/platform/DebugConsole.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/core/RemoteConfigHelper.h"
#include "game/support/GenericUtilities.h"

int UpgradeItemBase::ReadableLevelIndex() const {
    return engine::Prefs::GetInt(savePrefKey_, 1);
}

void UpgradeItemBase::SetReadableLevelIndex(int readableLevelIndex) {
    engine::Prefs::SetInt(savePrefKey_, readableLevelIndex);
}

// With the default table {1, 2}, level 1 reads index 0 and costs 1, and level 2 reads index 1 and
// costs 2.
int UpgradeItemBase::Price() const {
    return GenericUtilities::GetContinousData(Prices, ReadableLevelIndex() - 1);
}

float UpgradeItemBase::Effect() const {
    return GenericUtilities::GetContinousData(Effects, ReadableLevelIndex() - 1);
}

int UpgradeItemBase::EffectAsInt() const {
    return engine::math::RoundToEvenInt(Effect());
}

// A MaxLevel of 0 fails the first test, so an item without a maximum is not held back at level 1.
bool UpgradeItemBase::IsAtMaxLevel() const {
    return MaxLevel() > 0 && ReadableLevelIndex() >= MaxLevel();
}

float UpgradeItemBase::PriceValueForLevel(int readableLevelIndex) const {
    return static_cast<float>(GenericUtilities::GetContinousData(Prices, readableLevelIndex - 1));
}

float UpgradeItemBase::EffectValueForLevel(int readableLevelIndex) const {
    return GenericUtilities::GetContinousData(Effects, readableLevelIndex - 1);
}

void UpgradeItemBase::Initialize() {
    isInitialized_ = true;
    OnInitialize();
}

void UpgradeItemBase::ApplyRemoteConfig() {
    // Reflect hands out these marks with the two tables, so they need the class name before the
    // fields are visited.
    pricesPrefix_.UpdatePrefix(savePrefKey_);
    effectsPrefix_.UpdatePrefix(savePrefKey_);
    RemoteConfigHelper::ApplyRemoteConfigForInstance(*this, true);
    OnApplyRemoteConfig();
}

void UpgradeItemBase::ApplyUpgradeOneLevel() {
    // Saturating, so a level at the top of the int range stays there instead of overflowing.
    SetReadableLevelIndex(engine::math::SaturatingAdd(ReadableLevelIndex(), 1));
    OnUpgraded.Raise(*this, ReadableLevelIndex());
}

void UpgradeItemBase::DebugApplyDowngradeOneLevel() {
    if (!engine::DebugConsole::Instance().IsPanelVisible()) return;
    // At level 1 the level stays put, yet OnUpgraded is still raised.
    SetReadableLevelIndex(std::max(ReadableLevelIndex() - 1, 1));
    OnUpgraded.Raise(*this, ReadableLevelIndex());
}

void UpgradeItemBase::ResetSaveData() {
    SetReadableLevelIndex(1);
    OnReset.Raise(*this);
}
