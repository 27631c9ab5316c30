#pragma once
#include "game/offers/PopupOfferBase.h"

class GunDataCollectionManager;

// An offer about the gun's stats: its panel compares the stats instead of showing a text.
class StatPopupOfferBase : public PopupOfferBase {
public:
    StatPopupOfferBase(IPopupOfferGameplay* gameplayController, PopupOfferController* popupOffersController);

    // Taken from the gameplay controller at construction; null when it has none.
    GunDataCollectionManager* GundataCollectionManager() const { return gundataCollectionManager_; }

private:
    GunDataCollectionManager* gundataCollectionManager_ = nullptr;
};
