#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopupOfferPanelBase.h"

class PopupOfferBase;
class PopupOfferController;

// Holds one panel per offer class: shows the right one when an offer asks, and blocks touches to
// the rest of the screen while any offer is up.
class PopupOfferControllerPanel final : public engine::Component {
public:
    engine::Handle<engine::RectTransform> inputBlocker;
    std::vector<engine::Handle<PopupOfferPanelBase>> popupOfferPanels;

    template <class V>
    void Reflect(V& v) {
        v("inputBlocker", inputBlocker);
        v("popupOfferPanels", popupOfferPanels);
    }

    bool IsInitialized() const { return isInitialized_; }
    ::PopupOfferController* PopupOffersController() const { return popupOffersController_.Get(); }

    void Initialize(::PopupOfferController& popupOffersController);
    // The panel registered for the offer, or null.
    PopupOfferPanelBase* GetRelevantPopupOfferPanel(const PopupOfferBase* popupOffer) const;

    void PopupOffersController_OnPostPrepare();
    void PopupOffersController_OnPopupShowRequested(PopupOfferBase* popupOffer);
    void PopupOfferPanel_OnPopupShown(PopupOfferPanelBase* panel);
    void PopupOfferPanel_OnPopupClosed(PopupOfferPanelBase* panel, bool isClaimed);

private:
    void SetInputBlocked(bool isBlocked);

    engine::Handle<::PopupOfferController> popupOffersController_;
    std::map<const PopupOfferBase*, engine::Handle<PopupOfferPanelBase>> _popupOfferPanelTable;
    bool isInitialized_ = false;
};
