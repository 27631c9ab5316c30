#pragma once
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "game/economy/CurrencyAnimation.h"

// One effective change of a wallet's balance, as published to its listeners.
struct TransactionData {
    std::string SourceID;  // empty when nobody is to be credited (debug, exact sets)
    float StartAmount = 0.f;
    float ChangeAmount = 0.f;  // after clamping at zero, signed
    float FinalAmount = 0.f;
    bool IsIncremented = true;
    ::CurrencyAnimation CurrencyAnimation = ::CurrencyAnimation::None;
    std::optional<engine::Vec2> ScreenPosition;  // pixels; the blast's origin when known

    TransactionData(float startAmount, float changeAmount, std::string sourceID,
                    ::CurrencyAnimation animation, std::optional<engine::Vec2> screenPosition)
        : SourceID(std::move(sourceID)),
          StartAmount(startAmount),
          ChangeAmount(changeAmount),
          FinalAmount(startAmount + changeAmount),
          IsIncremented(changeAmount >= 0.f),
          CurrencyAnimation(animation),
          ScreenPosition(screenPosition) {}

    bool IsValidTransactionData() const { return !SourceID.empty(); }
};
