#pragma once
#include <string_view>

#include "game/marketing/ManagerBase.h"

namespace engine {
class StoreReview;
}

namespace TavikGames::Marketing {

// Asks the store's review dialog to appear: at most one attempt per launch, none ever again once
// the store reported the dialog launched.
class NativeManager final : public ManagerBase {
public:
    static constexpr std::string_view IsRateUsPopupShownKey = "IsRateUsPopupShown";

    // Read from the store on every call.
    bool IsRateUsPopupShown() const;
    void SetIsRateUsPopupShown(bool shown);

    void TryShowRateUsPopup();

protected:
    void OnInitialize() override;

private:
    // Request the review flow, then launch it; each step completes on a later frame.
    void ShowRateUsAndroid();

    bool _isRateUsPopupTriedToBeShownInSession = false;
    engine::StoreReview* _reviewManager = nullptr;
};

}  // namespace TavikGames::Marketing
