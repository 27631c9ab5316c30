#pragma once

class GunDataCollectionManager;

// What the popup offers need of the level flow, which sits above them; the gameplay controller is
// the one.
class IPopupOfferGameplay {
public:
    virtual ~IPopupOfferGameplay() = default;
    // Null until the gun collections exist.
    virtual GunDataCollectionManager* GunCollectionManager() const = 0;
    virtual void IncreaseMathGateLimitIndex() = 0;
};
