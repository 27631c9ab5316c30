#pragma once
#include "game/offers/StatPopupOfferBase.h"
#include "game/player/GunData.h"

class GunDataCollection;

// The power-increase offer: claimed, the main gun goes up one model for good.
class ExamplePopupOffer final : public StatPopupOfferBase {
public:
    using StatPopupOfferBase::StatPopupOfferBase;

    static constexpr std::string_view OfferKey = "PowerIncreasePopupOffer";

    std::string_view Key() const override { return OfferKey; }
    bool CanBeMissed() const override { return false; }

    // The main gun's level when the offer was last requested, and the one offered.
    GunData CurrentGunData;
    GunData OfferredGunData;
    GunDataCollection* gunDataCollection = nullptr;

protected:
    void OnUnload() override {}
    bool CheckIfOfferMissed() override;
    void OnLevelPrepared(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex) override;
    void OnLevelFinished(int, int, bool) override {}
    void OnUpdate() override {}
    void OnOfferIsShown() override {}
    void OnOfferClosed(bool isClaimed) override;
};
