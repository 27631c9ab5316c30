/*
 * Hands both controllers to the base offer and keeps the gun data collection manager, or null
 * without a gameplay controller.
 */
#include "game/offers/StatPopupOfferBase.h"

#include "game/offers/IPopupOfferGameplay.h"

StatPopupOfferBase::StatPopupOfferBase(IPopupOfferGameplay* gameplayController,
                                       PopupOfferController* popupOffersController)
    : PopupOfferBase(gameplayController, popupOffersController),
      gundataCollectionManager_(gameplayController ? gameplayController->GunCollectionManager() : nullptr) {}
