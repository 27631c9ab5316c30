/*
 * Requests the math-gate limit popup on the configured levels and passes a claim on to the
 * gameplay controller. The level rule and the saved claim come from the base class, so only the
 * config fields and the reward are chosen here.
 */
#include "game/offers/MathGateLimitPopupOffer.h"

#include "game/core/GameConfigs.h"
#include "game/offers/IPopupOfferGameplay.h"

bool MathGateLimitPopupOffer::CheckIfOfferMissed() {
    const GameConfigs* configs = GameConfigs::Instance;
    return configs && LevelBasedOfferMissCheck(configs->MathGateLimitPopupShownReadableLevelIndexes,
                                               LifetimeReadableLevelIndex());
}

void MathGateLimitPopupOffer::OnLevelPrepared(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex) {
    const GameConfigs* configs = GameConfigs::Instance;
    // A missing config is treated like a disabled offer: it is marked invalid and requests
    // nothing.
    if (!configs || !configs->EnableMathGateLimitPopup) {
        SetValidState(false);
        return;
    }
    if (CheckShouldBeShownBasedOnLeveIndex(sessionReadableLevelIndex, lifetimeReadableLevelIndex,
                                           configs->MathGateLimitPopupShownReadableLevelIndexes,
                                           configs->MathGateLimitPopupCanShownAtSessionStart))
        RequestPopupShow();
}

void MathGateLimitPopupOffer::OnOfferClosed(bool isClaimed) {
    if (isClaimed && GameplayController()) GameplayController()->IncreaseMathGateLimitIndex();
}
