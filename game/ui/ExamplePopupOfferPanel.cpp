/*
 * Takes the offer by its concrete type and fills the icon and stats from it; with another offer
 * type or no gun collection, both stay as they were.
 */
#include "game/ui/ExamplePopupOfferPanel.h"

#include "engine/ui/SpriteLibrary.h"
#include "game/player/GunDataCollection.h"
#include "game/player/GunDataVisual.h"

void ExamplePopupOfferPanel::OnPrepare() {
    auto* offer = dynamic_cast<ExamplePopupOffer*>(PopupOffer());
    if (!offer || !offer->gunDataCollection) return;
    const GunDataCollection& guns = *offer->gunDataCollection;
    if (engine::Image* icon = iconImage.Get()) {
        const GunData next = guns.GetGunData(guns.UpgradeLevelIndex() + 1);
        // A template without a sprite in the library leaves the current icon in place.
        if (const engine::Sprite* sprite =
                engine::SpriteLibrary::Find(GunDataVisual::IconOf(next.gunDataVisualTemplate)))
            icon->sprite = *sprite;
    }
    if (PopupStatsInfoPanel* stats = statsInfoPanel.Get())
        stats->SetStatValues(offer->CurrentGunData, offer->OfferredGunData, true);
}
