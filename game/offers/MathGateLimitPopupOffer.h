/*
 * Supplies the key and hooks for an offer whose events, claim record and analytics are handled by
 * PopupOfferBase.
 */
#pragma once
#include "game/offers/PopupOfferBase.h"

// The math-gate limit offer: claimed, the gates' limits rise one step for good.
class MathGateLimitPopupOffer final : public PopupOfferBase {
public:
    using PopupOfferBase::PopupOfferBase;

    // The saved claim level's preference name is built from this, so changing it loses sight of
    // earlier claims.
    static constexpr std::string_view OfferKey = "MathGateLimitOffer";

    std::string_view Key() const override { return OfferKey; }
    bool CanBeMissed() const override { return false; }

protected:
    void OnUnload() override {}
    bool CheckIfOfferMissed() override;
    void OnLevelPrepared(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex) override;
    void OnLevelFinished(int, int, bool) override {}
    void OnUpdate() override {}
    void OnOfferIsShown() override {}
    void OnOfferClosed(bool isClaimed) override;
};
