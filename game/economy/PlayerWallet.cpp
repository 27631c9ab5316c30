/*
 * Keeps a currency balance and routes adding, buying and setting an exact amount through
 * ChangeCurrency, which checks the change, clamps the result, stores it and raises the event.
 * Income first passes through GetFinalAmount, where the multiplier is applied to raw amounts. For
 * a saved wallet the preferences store is the authority and the member is only a copy; otherwise
 * the member is the balance itself. The text builders apply the same multiplier, but leave the
 * balance alone.
 */
#include "game/economy/PlayerWallet.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "game/support/GenericUtilities.h"

namespace {
// Changes smaller than this are rounding noise, not money.
constexpr float MinimumChange = 0.000001f;
}  // namespace

// The initial amount is not written to the store here; it serves as the fallback for reads until
// the first change saves a balance.
PlayerWallet::PlayerWallet(std::string dataPrefKey, int initialAmount, int iconIndex, bool isDataSaved)
    : dataPrefKey_(std::move(dataPrefKey)),
      initialAmount_(initialAmount),
      iconIndex_(iconIndex),
      isDataSaved_(isDataSaved),
      currencyAmount_(static_cast<float>(initialAmount)) {}

float PlayerWallet::CurrencyAmount() const {
    if (!isDataSaved_) return currencyAmount_;
    const float stored = engine::Prefs::GetFloat(dataPrefKey_, static_cast<float>(initialAmount_));
    // A damaged stored value is replaced only in what is reported; the store keeps it until the
    // next successful change overwrites it.
    if (!std::isfinite(stored)) {
        engine::LogError("PlayerWallet: stored balance under \"", dataPrefKey_, "\" is ", stored,
                         ", reporting the initial amount ", initialAmount_);
        currencyAmount_ = static_cast<float>(initialAmount_);
    } else {
        currencyAmount_ = stored;
    }
    return currencyAmount_;
}

// Stores without any check, so ChangeCurrency must have made the amount finite and non-negative
// first.
void PlayerWallet::SetCurrencyAmount(float amount) {
    currencyAmount_ = amount;
    if (isDataSaved_) engine::Prefs::SetFloat(dataPrefKey_, amount);
}

void PlayerWallet::SetIncomeMultiplier(float multiplier) {
    if (!std::isfinite(multiplier)) {
        engine::LogError("PlayerWallet: refused non-finite income multiplier ", multiplier, ", keeping ",
                         incomeMultiplier_);
        return;
    }
    incomeMultiplier_ = multiplier;
}

float PlayerWallet::GetFinalAmount(const IncomeData& incomeData) const {
    // With a multiplier of 1.5, a raw 10 becomes 15, while an amount that is not raw stays 10.
    return incomeData.IsRawIncome ? incomeData.Amount * incomeMultiplier_ : incomeData.Amount;
}

// Like the animated variants, this drops ChangeCurrency's result, so a refused income shows up
// only in the log.
void PlayerWallet::AddCurrency(const IncomeData& incomeData) {
    ChangeCurrency(GetFinalAmount(incomeData), incomeData.SourceID, CurrencyAnimation::None, std::nullopt);
}

void PlayerWallet::AddCurrencyWithBlast(const IncomeData& incomeData, const engine::Vec3& worldPosition) {
    ChangeCurrency(GetFinalAmount(incomeData), incomeData.SourceID, CurrencyAnimation::Blast,
                   ScreenPositionOf(worldPosition));
}

void PlayerWallet::AddCurrencyWithBlast(const IncomeData& incomeData, const engine::Vec2& screenPosition) {
    ChangeCurrency(GetFinalAmount(incomeData), incomeData.SourceID, CurrencyAnimation::Blast, screenPosition);
}

void PlayerWallet::AddCurrencyWithSimpleAnim(const IncomeData& incomeData,
                                             const engine::Vec3& worldPosition) {
    ChangeCurrency(GetFinalAmount(incomeData), incomeData.SourceID, CurrencyAnimation::Text,
                   ScreenPositionOf(worldPosition));
}

void PlayerWallet::AddCurrencyWithSimpleAnim(const IncomeData& incomeData,
                                             const engine::Vec2& screenPosition) {
    ChangeCurrency(GetFinalAmount(incomeData), incomeData.SourceID, CurrencyAnimation::Text, screenPosition);
}

bool PlayerWallet::TryPurchase(int price, std::string_view sourceID) {
    if (!HaveEnoughBalance(price)) return false;
    return ChangeCurrency(-static_cast<float>(price), sourceID, CurrencyAnimation::Text, std::nullopt);
}

bool PlayerWallet::HaveEnoughBalance(int price) const {
    // Compared as doubles because float cannot hold every int: a price of 16777217 would round to
    // 16777216 and wrongly match that balance. Negative prices are refused, as they would add
    // money.
    return price >= 0 && static_cast<double>(CurrencyAmount()) >= static_cast<double>(price);
}

void PlayerWallet::SetExactCurrency(float amount) {
    // Expressed as a difference so that listeners hear of it: going from 120 to 50 is a change of
    // -70.
    ChangeCurrency(amount - CurrencyAmount(), {}, CurrencyAnimation::None, std::nullopt);
}

bool PlayerWallet::ChangeCurrency(float changeAmount, std::string_view sourceID, CurrencyAnimation animation,
                                  std::optional<engine::Vec2> screenPosition) {
    // Must come before the size test, since NaN fails every comparison and would slip past it.
    if (!std::isfinite(changeAmount)) {
        engine::LogError("PlayerWallet \"", dataPrefKey_, "\": refused non-finite change ", changeAmount,
                         " from \"", sourceID, "\"");
        return false;
    }
    if (std::fabs(changeAmount) < MinimumChange) return true;

    const float start = CurrencyAmount();
    float target = start + changeAmount;
    // Two finite floats can still add up to infinity, so the sum needs its own check.
    if (!std::isfinite(target)) {
        engine::LogError("PlayerWallet \"", dataPrefKey_, "\": balance ", start, " cannot take ",
                         changeAmount, " from \"", sourceID, "\", keeping it");
        return false;
    }
    // The clamp can shrink the change: 30 minus 50 ends at 0, and the transaction then reports
    // -30, not -50.
    if (target < 0.f) target = 0.f;
    SetCurrencyAmount(target);

    // Re-read: the change reported is what the store now holds.
    const float effective = CurrencyAmount() - start;
    // A large balance can swallow a small change: 16777216 plus 1 is still 16777216 as a float.
    // That counts as success, but no event is raised.
    if (std::fabs(effective) < MinimumChange) return true;
    OnCurrencyChanged.Raise(
        *this, TransactionData(start, effective, std::string(sourceID), animation, screenPosition));
    return true;
}

std::optional<engine::Vec2> PlayerWallet::ScreenPositionOf(const engine::Vec3& worldPosition) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    const engine::Vec3 screen = camera->WorldToScreenPoint(worldPosition);
    // The depth in z is dropped, as the display needs only a flat position.
    return engine::Vec2{screen.x, screen.y};
}

std::string PlayerWallet::IconTag() const {
    return engine::Concat("<sprite=", iconIndex_, ">");
}

std::string PlayerWallet::CreateTextWithIcon(int value, bool isRawValue, IconPlacement iconPlacement,
                                             bool useKiloFormat) const {
    std::string text;
    if (iconPlacement == IconPlacement::Before) text += IconTag() + ' ';
    // Multiplied as double so that large ints keep their digits before flooring: 7 at 1.5 gives
    // 10.5, shown as 10.
    if (isRawValue) value = GenericUtilities::FloorToInt(static_cast<double>(incomeMultiplier_) * value);
    text += useKiloFormat ? GenericUtilities::KiloFormatNumber(value) : engine::ToString(value);
    if (iconPlacement == IconPlacement::After) text += ' ' + IconTag();
    return text;
}

std::string PlayerWallet::CreateTextWithIcon(float value, bool isRawValue,
                                             IconPlacement iconPlacement) const {
    std::string text;
    if (iconPlacement == IconPlacement::Before) text += IconTag() + ' ';
    text += '+';
    // Not floored, unlike the int version: a raw 12.5 at 1.5 is 18.75 before it is formatted to
    // one decimal.
    if (isRawValue) value *= incomeMultiplier_;
    text += GenericUtilities::FormatFixed(value, 1);
    if (iconPlacement == IconPlacement::After) text += ' ' + IconTag();
    return text;
}
