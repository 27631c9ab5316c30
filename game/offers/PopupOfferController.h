#pragma once
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/offers/PopupOfferBase.h"

class IPopupOfferGameplay;

// Creates every popup offer from the class registry, passes each level preparation to them and
// relays their show and close requests to the offer panels.
class PopupOfferController final : public engine::Component {
public:
    bool IsInitialized() const { return isInitialized_; }
    bool IsPopupOfferActive() const { return isPopupOfferActive_; }
    bool HasAnyMissedOffer() const { return hasAnyMissedOffer_; }
    const std::vector<std::unique_ptr<PopupOfferBase>>& AllPopupOffers() const { return AllPopupOffers_; }

    void Initialize(IPopupOfferGameplay& gameplayController);
    void LevelPrepared(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex);

    // The offer of exactly this class, or null.
    PopupOfferBase* GetPopupOffer(std::type_index popupOfferType) const;
    // The first offer in creation order that is a T, or null.
    template <class T>
    T* GetPopupOffer() const {
        for (const auto& offer : AllPopupOffers_)
            if (auto* match = dynamic_cast<T*>(offer.get())) return match;
        return nullptr;
    }

    bool CheckForMissedOffers();
    // Shows the T offer whatever the level rules say; `onOfferCompleted` runs once when it closes.
    template <class T>
    void ForceShowPopupOfferUserHandled(std::function<void()> onOfferCompleted) {
        ForceShowPopupOffer(GetPopupOffer<T>(), std::move(onOfferCompleted));
    }
    void Unload();
    // Updates every offer; true when one of them is on screen.
    bool IsAnyPopupOfferIsActiveNow();

    void PopupOffer_OnRequestPopupShow(PopupOfferBase* popupOffer);
    void PopupOffer_OnRequestPopupClosed(PopupOfferBase* popupOffer, bool isClaimed);

    engine::Event<> OnPostPrepare;
    engine::Event<PopupOfferBase*> OnPopupShowRequested;
    engine::Event<PopupOfferBase*, bool> OnPopupClosed;

protected:
    void Update() override;

private:
    void CreatePopupOffers();
    void ForceShowPopupOffer(PopupOfferBase* popupOffer, std::function<void()> onOfferCompleted);

    std::vector<std::unique_ptr<PopupOfferBase>> AllPopupOffers_;
    std::map<std::type_index, PopupOfferBase*> _typePopupOfferTable;
    std::map<PopupOfferBase*, std::function<void()>> _popupOfferClosedCompleteActions;
    IPopupOfferGameplay* _gameplayController = nullptr;
    bool isInitialized_ = false;
    bool isPopupOfferActive_ = false;
    bool hasAnyMissedOffer_ = false;
};
