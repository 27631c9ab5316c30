#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/economy/UpgradeItemBase.h"

class PlayerWallet;

// Owns the upgrade items, decides whether one can be bought, buys a level through the wallet and
// re-publishes every level change of any item.
class UpgradesController final : public engine::Component {
public:
    // Asset files of the items, each naming its class in "type"; loaded when the object is created.
    std::vector<std::string> upgradeItemAssets;

    template <class V>
    void Reflect(V& v) {
        v("upgradeItemAssets", upgradeItemAssets);
    }

    // Sorted by Priority once initialised.
    const std::vector<std::unique_ptr<UpgradeItemBase>>& AllUpgradeItems() const { return allUpgradeItems_; }
    bool IsInitialized() const { return isInitialized_; }
    bool IsRemoteConfigApplied() const { return isRemoteConfigApplied_; }
    PlayerWallet* Wallet() const { return wallet_; }

    // Takes an item the way the editor list would; for code-built scenes and tests.
    UpgradeItemBase& AddUpgradeItem(std::unique_ptr<UpgradeItemBase> item);

    // The wallet must outlive the controller.
    void Initialize(PlayerWallet& wallet);
    void ApplyRemoteConfig();

    template <class T>
    T* GetUpgradeItem() const {
        for (const auto& item : allUpgradeItems_)
            if (auto* found = dynamic_cast<T*>(item.get())) return found;
        return nullptr;
    }
    template <class T>
    bool TryGetUpgradeItem(T*& item) const {
        item = GetUpgradeItem<T>();
        return item != nullptr;
    }
    template <class T>
    bool TryResetUpgradeItemSaveData() {
        T* item = GetUpgradeItem<T>();
        if (item) item->ResetSaveData();
        return item != nullptr;
    }
    void ResetAllUpgradeItemsSaveData();

    // The wallet's own affordability test, so the button and the purchase never disagree.
    bool CanLevelUpUpgradeItem(const UpgradeItemBase& item) const;
    bool TryUpgradeItem(UpgradeItemBase& item);

    void UpgradeItem_OnUpgraded(UpgradeItemBase& sender, int level);

    // (item, new readable level)
    engine::Event<UpgradeItemBase&, int> OnItemUpgraded;

protected:
    void Awake() override;

private:
    bool Owns(const UpgradeItemBase& item) const;
    void LoadUpgradeItem(const std::string& assetPath);

    std::vector<std::unique_ptr<UpgradeItemBase>> allUpgradeItems_;
    PlayerWallet* wallet_ = nullptr;
    bool isInitialized_ = false;
    bool isRemoteConfigApplied_ = false;
};
