/*
 * Loads upgrade items from asset files, ties them to a wallet and sells their levels. Awake fills
 * the list; Initialize then sorts it and subscribes to each item once, so an item added afterwards
 * is neither sorted nor forwarded. A purchase charges the wallet and raises the item's level, and
 * the item's own event comes back here to be passed on through OnItemUpgraded.
 */
#include "game/economy/UpgradesController.h"

#include <algorithm>
#include <optional>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "game/core/ConfigAsset.h"
#include "game/economy/PlayerWallet.h"
#include "game/support/AudioManager.h"

void UpgradesController::Awake() {
    for (const std::string& assetPath : upgradeItemAssets) LoadUpgradeItem(assetPath);
}

void UpgradesController::LoadUpgradeItem(const std::string& assetPath) {
    const std::optional<nlohmann::json> document = ConfigAsset::LoadDocument(assetPath);
    if (!document) return;
    // Reading a key from a JSON value that is not an object throws, so such a document gets an
    // empty type and ends in the error branch below.
    const std::string type = document->is_object() ? document->value("type", std::string()) : std::string();
    std::unique_ptr<UpgradeItemBase> item =
        type.empty() ? nullptr : engine::ClassRegistry::Instance().Create<UpgradeItemBase>(type);
    if (!item) {
        engine::LogError("Upgrade item asset '", assetPath, "' names no upgrade item class (\"type\": \"",
                         type, "\"); the item is left out");
        return;
    }
    engine::JsonReadContext ctx{ConfigAsset::ResolvePath(assetPath)};
    engine::ReadReflected(*document, static_cast<UpgradeItemBase&>(*item), ctx, {"type"});
    AddUpgradeItem(std::move(item));
}

// The returned reference stays valid while the list grows or is sorted, because the list moves
// only the owning pointers.
UpgradeItemBase& UpgradesController::AddUpgradeItem(std::unique_ptr<UpgradeItemBase> item) {
    allUpgradeItems_.push_back(std::move(item));
    return *allUpgradeItems_.back();
}

void UpgradesController::Initialize(PlayerWallet& wallet) {
    // Assigned before the early return, so a later call can swap the wallet without subscribing to
    // the items a second time.
    wallet_ = &wallet;
    if (isInitialized_) return;
    // Stable, so items of equal priority keep their listed order.
    std::stable_sort(allUpgradeItems_.begin(), allUpgradeItems_.end(),
                     [](const auto& a, const auto& b) { return a->Priority < b->Priority; });
    for (const auto& item : allUpgradeItems_) {
        item->Initialize();
        item->OnUpgraded.Subscribe(this, &UpgradesController::UpgradeItem_OnUpgraded);
    }
    isInitialized_ = true;
}

void UpgradesController::ApplyRemoteConfig() {
    for (const auto& item : allUpgradeItems_) item->ApplyRemoteConfig();
    isRemoteConfigApplied_ = true;
}

// Each item raises its own OnReset here. OnItemUpgraded stays silent, so a listener that shows
// levels has to watch OnReset as well.
void UpgradesController::ResetAllUpgradeItemsSaveData() {
    for (const auto& item : allUpgradeItems_) item->ResetSaveData();
}

bool UpgradesController::Owns(const UpgradeItemBase& item) const {
    // Compared by address: another object of the same class with the same save key does not count
    // as owned.
    return std::any_of(allUpgradeItems_.begin(), allUpgradeItems_.end(),
                       [&item](const auto& owned) { return owned.get() == &item; });
}

bool UpgradesController::CanLevelUpUpgradeItem(const UpgradeItemBase& item) const {
    if (!wallet_) {
        engine::LogError("Wallet is not assigned! (", gameObject().Path(), ")");
        return false;
    }
    if (!Owns(item)) return false;
    return wallet_->HaveEnoughBalance(item.Price()) && !item.IsAtMaxLevel();
}

bool UpgradesController::TryUpgradeItem(UpgradeItemBase& item) {
    if (item.IsAtMaxLevel()) return false;
    if (!wallet_) {
        engine::LogError("Wallet is not assigned! (", gameObject().Path(), ")");
        return false;
    }
    // Charged before the level rises, because Price depends on the current level: with the default
    // prices, level 1 pays 1, while after the raise it would read 2. A refused purchase leaves the
    // level untouched.
    if (!wallet_->TryPurchase(item.Price(), item.SavePrefKey())) return false;
    item.ApplyUpgradeOneLevel();
    AudioManager::PlaySound(SoundID::PlayerUpgrade);
    return true;
}

void UpgradesController::UpgradeItem_OnUpgraded(UpgradeItemBase& sender, int level) {
    OnItemUpgraded.Raise(sender, level);
}
