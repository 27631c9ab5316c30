/*
 * Owns the offers and sits between them and the panels. Initialize creates an offer for each
 * concrete registered class and subscribes to its show and close events. Requests raised during
 * level preparation, and forced ones, leave through OnPopupShowRequested. A close first runs the
 * callback stored by a forced show, if there is one, then raises OnPopupClosed. The type table and
 * the callback map hold plain pointers into AllPopupOffers_, so they are valid only as long as
 * that vector keeps its offers.
 */
#include "game/offers/PopupOfferController.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "game/core/ReflectionUtilities.h"

void PopupOfferController::Initialize(IPopupOfferGameplay& gameplayController) {
    if (isInitialized_) return;
    // Set before the offers are created, as each constructor receives this pointer.
    _gameplayController = &gameplayController;
    CreatePopupOffers();
    isInitialized_ = true;
}

void PopupOfferController::CreatePopupOffers() {
    AllPopupOffers_.clear();
    // Emptied together with the vector, whose destroyed offers it would otherwise still point to.
    _typePopupOfferTable.clear();
    for (const engine::ClassInfo* info : ReflectionUtilities::GetInheritedClassTypes<PopupOfferBase>()) {
        if (!info->factory.has_value()) continue;  // abstract
        std::unique_ptr<PopupOfferBase> offer =
            ReflectionUtilities::CreateInstanceFromTypeName<PopupOfferBase, IPopupOfferGameplay*,
                                                            PopupOfferController*>(info->name,
                                                                                   _gameplayController, this);
        if (!offer) continue;
        offer->OnRequestPopupShow.Subscribe(this, &PopupOfferController::PopupOffer_OnRequestPopupShow);
        offer->OnRequestPopupClosed.Subscribe(this, &PopupOfferController::PopupOffer_OnRequestPopupClosed);
        const PopupOfferBase& created = *offer;
        // typeid on a reference to a polymorphic object gives its concrete class, which is the key
        // GetPopupOffer looks for. The stored pointer survives the move below, since only
        // ownership changes hands.
        _typePopupOfferTable[std::type_index(typeid(created))] = offer.get();
        AllPopupOffers_.push_back(std::move(offer));
    }
}

void PopupOfferController::LevelPrepared(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex) {
    hasAnyMissedOffer_ = false;
    for (const auto& offer : AllPopupOffers_) {
        // An offer may raise its show request inside this call, before the later offers are
        // prepared and before OnPostPrepare.
        offer->LevelPrepared(sessionReadableLevelIndex, lifetimeReadableLevelIndex);
        if (offer->IsMissed()) hasAnyMissedOffer_ = true;
    }
    OnPostPrepare.Raise();
}

PopupOfferBase* PopupOfferController::GetPopupOffer(std::type_index popupOfferType) const {
    const auto found = _typePopupOfferTable.find(popupOfferType);
    return found == _typePopupOfferTable.end() ? nullptr : found->second;
}

bool PopupOfferController::CheckForMissedOffers() {
    if (isInitialized_) {
        // Counted afresh because closing an offer refreshes that offer's own flag but not this
        // total.
        hasAnyMissedOffer_ = false;
        for (const auto& offer : AllPopupOffers_)
            hasAnyMissedOffer_ = hasAnyMissedOffer_ || offer->IsMissed();
    }
    return hasAnyMissedOffer_;
}

void PopupOfferController::ForceShowPopupOffer(PopupOfferBase* popupOffer,
                                               std::function<void()> onOfferCompleted) {
    if (!popupOffer) {
        engine::LogError("PopupOfferController: no offer of the class asked for; nothing is shown");
        return;
    }
    // A second callback would replace the first, which then never runs.
    if (_popupOfferClosedCompleteActions.contains(popupOffer)) {
        engine::LogError("PopupOfferController: \"", popupOffer->Key(),
                         "\" is already shown by force; the second request is ignored");
        return;
    }
    // Stored before the event is raised, so an offer closed at once by a listener still finds its
    // callback. A request without a callback leaves no entry, so the check above does not see it.
    if (onOfferCompleted) _popupOfferClosedCompleteActions.emplace(popupOffer, std::move(onOfferCompleted));
    OnPopupShowRequested.Raise(popupOffer);
}

void PopupOfferController::Unload() {
    for (const auto& offer : AllPopupOffers_) offer->Unload();
}

bool PopupOfferController::IsAnyPopupOfferIsActiveNow() {
    bool anyActive = false;
    for (const auto& offer : AllPopupOffers_) {
        // Kept apart from the || below, whose short circuit would leave the offers after the first
        // active one without their update.
        offer->Update();
        anyActive = anyActive || offer->IsOfferActive();
    }
    return anyActive;
}

void PopupOfferController::Update() {
    if (isInitialized_) isPopupOfferActive_ = IsAnyPopupOfferIsActiveNow();
}

void PopupOfferController::PopupOffer_OnRequestPopupShow(PopupOfferBase* popupOffer) {
    OnPopupShowRequested.Raise(popupOffer);
}

void PopupOfferController::PopupOffer_OnRequestPopupClosed(PopupOfferBase* popupOffer, bool isClaimed) {
    if (const auto found = _popupOfferClosedCompleteActions.find(popupOffer);
        found != _popupOfferClosedCompleteActions.end()) {
        // Moved out and erased before it runs, so the callback may force the same offer to show
        // again without being refused as a duplicate.
        const std::function<void()> onCompleted = std::move(found->second);
        _popupOfferClosedCompleteActions.erase(found);
        onCompleted();
    }
    OnPopupClosed.Raise(popupOffer, isClaimed);
}
