/*
 * Fills the offer's texts from the configured gate limits and the gameplay controller's current
 * index. This happens on each prepare, so the texts follow the index as it moves.
 */
#include "game/ui/MathGateLimitPopupOfferPanel.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/core/GameConfigs.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/support/GenericUtilities.h"

void MathGateLimitPopupOfferPanel::OnPrepare() {
    const GameConfigs* configs = GameConfigs::Instance;
    const GameplayController* gameplay =
        GameManager::HasInstance() ? GameManager::Instance()->gameplayController.Get() : nullptr;
    // Both sources are needed to work out a limit; if either is missing, the texts keep what they
    // had.
    if (!configs || configs->MathGateLimits.empty() || !gameplay) {
        engine::LogError(
            "MathGateLimitPopupOfferPanel: no gate limits or no gameplay controller; the text stays");
        return;
    }
    const int index = gameplay->MathGateLimitIndex();
    const std::string current =
        engine::ToString(GenericUtilities::GetContinousData(configs->MathGateLimits, index));
    // The offer is one step up: at index 2 the texts compare entry 2 with entry 3. Both are looked
    // up through the same helper rather than by indexing the list directly.
    const std::string next =
        engine::ToString(GenericUtilities::GetContinousData(configs->MathGateLimits, index + 1));
    if (infoText) infoText->SetText(engine::FormatIndexed(InfoTextFormat, {current, next}));
    if (popupInfoText) popupInfoText->SetText(engine::FormatIndexed(PopupInfoTextFormat, {next}));
}
