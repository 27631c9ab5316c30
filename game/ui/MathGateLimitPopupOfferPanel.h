/*
 * Binds the panel to its offer class and holds the text formats that OnPrepare fills.
 */
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/offers/MathGateLimitPopupOffer.h"
#include "game/ui/PopupOfferPanelBase.h"

// The math-gate limit offer's panel: the limit now and the limit offered, as text.
class MathGateLimitPopupOfferPanel final : public PopupOfferPanelBase {
public:
    engine::Handle<engine::Text> infoText;
    engine::Handle<engine::Text> popupInfoText;

    template <class V>
    void Reflect(V& v) {
        // The base fields go first; without this call the buttons, canvas group and other shared
        // parts would not be visited.
        PopupOfferPanelBase::Reflect(v);
        v("infoText", infoText);
        v("popupInfoText", popupInfoText);
    }

    // {0} takes the current limit and {1} the offered one, so the argument order in OnPrepare must
    // match.
    static constexpr const char* InfoTextFormat =
        "Increases gate limit from\n<u><color=#333333>{0}</color></u> to <u><color=#119900> "
        "<size=45>{1}</size></color></u>";
    static constexpr const char* PopupInfoTextFormat = "+{0}";

    // The controller panel looks up the offer by this type; with no such offer the panel is never
    // initialized.
    std::type_index PopupOfferType() const override { return typeid(MathGateLimitPopupOffer); }

protected:
    // Reached through Prepare, which skips it while the offer is not valid.
    void OnPrepare() override;
};
