#pragma once
#include "game/offers/ExamplePopupOffer.h"
#include "game/ui/PopupOfferPanelBase.h"

// The power offer's panel: the next gun model's icon and its stats against the current ones.
class ExamplePopupOfferPanel final : public PopupOfferPanelBase {
public:
    template <class V>
    void Reflect(V& v) {
        PopupOfferPanelBase::Reflect(v);
    }

    std::type_index PopupOfferType() const override { return typeid(ExamplePopupOffer); }

protected:
    void OnPrepare() override;
};
