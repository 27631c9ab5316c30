#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "game/core/DiscardRemoteConfigAttribute.h"
#include "game/core/NamePrefixRemoteConfigAttribute.h"

// One permanent upgrade bought with money: its price and effect tables and its look. The level is
// not held here: it lives in the preferences under the class name and is read on every use, so a
// reset save or a second process sees the same level.
class UpgradeItemBase {
public:
    enum class DisplayOrder : int32_t { OnStart = 0, OnEnd = 1 };

    explicit UpgradeItemBase(std::string savePrefKey) : savePrefKey_(std::move(savePrefKey)) {}
    virtual ~UpgradeItemBase() = default;
    UpgradeItemBase(const UpgradeItemBase&) = delete;
    UpgradeItemBase& operator=(const UpgradeItemBase&) = delete;

    bool Enabled = true;
    DisplayOrder Display = DisplayOrder::OnStart;
    std::string DisplayName = "Item Name";
    int32_t Priority = 0;
    engine::Color BackgroundPrimaryColor{0.f, 0.585f, 1.f, 1.f};
    engine::Color BackgroundSecondaryColor{0.198f, 0.f, 1.f, 1.f};
    // Sprite name in the UI sprite library.
    std::string Icon;
    // Price of the next level and effect at a level, both by (readable level - 1), continued.
    std::vector<int32_t> Prices{1, 2};
    std::vector<float> Effects{1.f, 2.f};

    template <class V>
    void Reflect(V& v) {
        v("Enabled", Enabled);
        v("Display", Display);
        v("DisplayName", DisplayName);
        v("Priority", Priority);
        v("BackgroundPrimaryColor", BackgroundPrimaryColor);
        v("BackgroundSecondaryColor", BackgroundSecondaryColor);
        v("Icon", Icon, DiscardRemoteConfigAttribute::Mark());
        v("Prices", Prices, pricesPrefix_.Mark().Within(0.f, 1e9f));
        v("Effects", Effects, effectsPrefix_.Mark().Within(-1e6f, 1e6f));
    }

    // The class name: the save key and the prefix of the remote table keys.
    const std::string& SavePrefKey() const { return savePrefKey_; }
    const std::string& Key() const { return savePrefKey_; }
    bool IsInitialized() const { return isInitialized_; }

    // 1 while nothing is stored.
    int ReadableLevelIndex() const;
    void SetReadableLevelIndex(int readableLevelIndex);
    int LinearLevel() const { return ReadableLevelIndex() - 1; }
    // What going from the current level to the next costs.
    int Price() const;
    // The effect while at the current level.
    float Effect() const;
    int EffectAsInt() const;
    // 0: no maximum.
    virtual int MaxLevel() const { return 0; }
    bool IsAtMaxLevel() const;

    virtual float PriceValueForLevel(int readableLevelIndex) const;
    virtual float EffectValueForLevel(int readableLevelIndex) const;

    void Initialize();
    // Binds the tables under "<class name>Prices" and "<class name>Effects", the other supported
    // fields under their own names.
    void ApplyRemoteConfig();
    void ApplyUpgradeOneLevel();
    // Only while the debug console's panel is shown; never below level 1.
    void DebugApplyDowngradeOneLevel();
    // Back to level 1; raises OnReset, not OnUpgraded.
    void ResetSaveData();

    // (item, new readable level)
    engine::Event<UpgradeItemBase&, int> OnUpgraded;
    engine::Event<UpgradeItemBase&> OnReset;

protected:
    virtual void OnInitialize() {}
    virtual void OnApplyRemoteConfig() {}

private:
    std::string savePrefKey_;
    NamePrefixRemoteConfigAttribute pricesPrefix_;
    NamePrefixRemoteConfigAttribute effectsPrefix_;
    bool isInitialized_ = false;
};
