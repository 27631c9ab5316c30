#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/economy/CurrencyAnimation.h"
#include "game/economy/IconPlacement.h"
#include "game/economy/IncomeData.h"
#include "game/economy/TransactionData.h"

// One currency balance, kept in the preferences store (or in memory), that publishes every
// effective change as a transaction. The balance never goes below zero, and a change it cannot
// hold (not finite) is refused: the balance stays and no transaction is raised.
class PlayerWallet {
public:
    // The game's one wallet, published by its owner (the game manager) while it lives, for the
    // parts of the game below the owner.
    static inline PlayerWallet* Main = nullptr;

    using IncomeData = ::IncomeData;
    using TransactionData = ::TransactionData;
    using CurrencyAnimation = ::CurrencyAnimation;
    using IconPlacement = ::IconPlacement;

    PlayerWallet(std::string dataPrefKey, int initialAmount, int iconIndex, bool isDataSaved);
    PlayerWallet(const PlayerWallet&) = delete;
    PlayerWallet& operator=(const PlayerWallet&) = delete;

    // Read from the store on every call when persisted; the initial amount while the key is absent.
    float CurrencyAmount() const;
    float IncomeMultiplier() const { return incomeMultiplier_; }
    // A non-finite multiplier is refused (logged).
    void SetIncomeMultiplier(float multiplier);
    float GetFinalAmount(const IncomeData& incomeData) const;

    void AddCurrency(const IncomeData& incomeData);
    // The world-position variants project through the main camera; with no camera the transaction
    // carries no screen position.
    void AddCurrencyWithBlast(const IncomeData& incomeData, const engine::Vec3& worldPosition);
    void AddCurrencyWithBlast(const IncomeData& incomeData, const engine::Vec2& screenPosition);
    void AddCurrencyWithSimpleAnim(const IncomeData& incomeData, const engine::Vec3& worldPosition);
    void AddCurrencyWithSimpleAnim(const IncomeData& incomeData, const engine::Vec2& screenPosition);
    // True when the price was taken (a price of 0 takes nothing and succeeds).
    bool TryPurchase(int price, std::string_view sourceID);
    bool HaveEnoughBalance(int price) const;
    void SetExactCurrency(float amount);
    void ResetCurrencyAmount() { SetExactCurrency(0.f); }

    // "<sprite=N> 1.5k" / "1.5k <sprite=N>"; a raw value is multiplied by the income multiplier and floored.
    std::string CreateTextWithIcon(int value, bool isRawValue, IconPlacement iconPlacement,
                                   bool useKiloFormat) const;
    // "+18.0 <sprite=N>": always a leading plus, exactly one decimal.
    std::string CreateTextWithIcon(float value, bool isRawValue, IconPlacement iconPlacement) const;

    // Raised after each effective change, with the wallet and the transaction.
    engine::Event<PlayerWallet&, const TransactionData&> OnCurrencyChanged;

private:
    // False when the balance could not take the change; it is then untouched.
    bool ChangeCurrency(float changeAmount, std::string_view sourceID, CurrencyAnimation animation,
                        std::optional<engine::Vec2> screenPosition);
    void SetCurrencyAmount(float amount);
    static std::optional<engine::Vec2> ScreenPositionOf(const engine::Vec3& worldPosition);
    std::string IconTag() const;

    std::string dataPrefKey_;
    int initialAmount_;
    int iconIndex_;
    bool isDataSaved_;
    float incomeMultiplier_ = 1.f;
    mutable float currencyAmount_;
};
