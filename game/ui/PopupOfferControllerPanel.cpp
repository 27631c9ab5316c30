/*
 * Links the offer controller to the panels that show its offers. Initialize matches each panel to
 * an offer by class, stores the pair in a table and subscribes to both sides. A show request from
 * the controller is then looked up in the table and passed to the panel, whose shown and closed
 * events switch the input blocker. Mismatches on either side are logged and left out.
 */
#include "game/ui/PopupOfferControllerPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/offers/PopupOfferBase.h"
#include "game/offers/PopupOfferController.h"

void PopupOfferControllerPanel::Initialize(::PopupOfferController& popupOffersController) {
    // A second call would subscribe the handlers again, and each event would be handled twice.
    if (isInitialized_) return;
    popupOffersController_ = &popupOffersController;
    popupOffersController.OnPostPrepare.Subscribe(
        this, &PopupOfferControllerPanel::PopupOffersController_OnPostPrepare);
    popupOffersController.OnPopupShowRequested.Subscribe(
        this, &PopupOfferControllerPanel::PopupOffersController_OnPopupShowRequested);
    for (const auto& handle : popupOfferPanels) {
        PopupOfferPanelBase* panel = handle.Get();
        if (!panel) continue;
        PopupOfferBase* offer = popupOffersController.GetPopupOffer(panel->PopupOfferType());
        if (!offer) {
            engine::LogError("\"", panel->gameObject().Path(),
                             "\": no offer of the class it serves exists; the panel stays hidden");
            continue;
        }
        // The panel needs its offer before it can be shown or prepared; this call also leaves it
        // closed.
        panel->Initialize(*offer);
        panel->OnPopupShown.Subscribe(this, &PopupOfferControllerPanel::PopupOfferPanel_OnPopupShown);
        panel->OnPopupClosed.Subscribe(this, &PopupOfferControllerPanel::PopupOfferPanel_OnPopupClosed);
        // The key is the offer's address, so lookups must use the controller's own object. If two
        // panels serve one offer, the later one in the list is kept.
        _popupOfferPanelTable[offer] = panel;
    }
    // The reverse check of the loop above: it finds offers that no panel claimed.
    for (const auto& offer : popupOffersController.AllPopupOffers())
        if (!GetRelevantPopupOfferPanel(offer.get()))
            engine::LogError("\"", gameObject().Path(), "\": the offer \"", offer->Key(),
                             "\" has no panel; it is never shown");
    // Panels close silently during their own Initialize, so no closed event has cleared the
    // blocker yet.
    SetInputBlocked(false);
    isInitialized_ = true;
}

PopupOfferPanelBase* PopupOfferControllerPanel::GetRelevantPopupOfferPanel(
    const PopupOfferBase* popupOffer) const {
    const auto found = _popupOfferPanelTable.find(popupOffer);
    // Also null when the panel was registered but its handle no longer resolves.
    return found == _popupOfferPanelTable.end() ? nullptr : found->second.Get();
}

void PopupOfferControllerPanel::PopupOffersController_OnPostPrepare() {
    if (!isInitialized_) return;
    // Panels that found no offer were never initialized and are passed over.
    for (const auto& panel : popupOfferPanels)
        if (panel && panel->IsInitialized()) panel->Prepare();
}

void PopupOfferControllerPanel::PopupOffersController_OnPopupShowRequested(PopupOfferBase* popupOffer) {
    PopupOfferPanelBase* panel = GetRelevantPopupOfferPanel(popupOffer);
    if (!panel) {
        engine::LogError("\"", gameObject().Path(), "\": the offer \"", popupOffer ? popupOffer->Key() : "?",
                         "\" has no panel; it is skipped");
        return;
    }
    // The blocker is not touched here; it goes up when the panel raises OnPopupShown.
    panel->ShowPopup();
}

void PopupOfferControllerPanel::PopupOfferPanel_OnPopupShown(PopupOfferPanelBase*) {
    SetInputBlocked(true);
}

void PopupOfferControllerPanel::PopupOfferPanel_OnPopupClosed(PopupOfferPanelBase*, bool) {
    ::PopupOfferController* controller = popupOffersController_.Get();
    // The panel tells its offer about the close before raising this event, so the controller is
    // asked after that. Input stays blocked while another offer is active; if the controller is
    // gone, the block is lifted so the screen does not stay locked.
    if (!controller || !controller->IsAnyPopupOfferIsActiveNow()) SetInputBlocked(false);
}

void PopupOfferControllerPanel::SetInputBlocked(bool isBlocked) {
    if (engine::RectTransform* blocker = inputBlocker.Get()) blocker->gameObject().SetActive(isBlocked);
}
