/*
 * Runs the two-step store review flow behind a set of checks and remembers success.
 * TryShowRateUsPopup tests the stored flag and the session flag, then ShowRateUsAndroid requests
 * and launches the dialog through callbacks. OnInitialize must have run first, since it sets the
 * service pointer those steps use.
 */
#include "game/marketing/NativeManager.h"

#include "engine/core/Object.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/StoreReview.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/marketing/MarketingConfigs.h"
#include "game/marketing/SDKLog.h"

namespace TavikGames::Marketing {
namespace {

void LogReviewFailure(engine::ReviewErrorCode error) {
    SDKLog::Error("Android show rate us failed : ", engine::StoreReview::Name(error), "!");
}

}  // namespace

bool NativeManager::IsRateUsPopupShown() const {
    // A key that was never written reads as 0, so it counts as not shown.
    return engine::Prefs::GetInt(IsRateUsPopupShownKey, 0) == 1;
}

void NativeManager::SetIsRateUsPopupShown(bool shown) {
    engine::Prefs::SetInt(IsRateUsPopupShownKey, shown ? 1 : 0);
}

void NativeManager::OnInitialize() {
    SDKLog::Info("NativeManager initialize started.");
    SDKLog::Info("Rate us popup ever shown status : ", IsRateUsPopupShown() ? "True" : "False");
    _reviewManager = &engine::PlatformServices::Review();
    InitializeCompleted();
    SDKLog::Info("NativeManager initialize done.");
}

void NativeManager::TryShowRateUsPopup() {
    if (!IsInitialized() || !MarketingConfigs || !MarketingConfigs->EnableRateUsPopup ||
        IsRateUsPopupShown() || _isRateUsPopupTriedToBeShownInSession)
        return;
    // Set before the request, so a failed attempt also uses up this session's try.
    _isRateUsPopupTriedToBeShownInSession = true;
    SDKLog::Info("Store Review Popup requested.");
    ShowRateUsAndroid();
}

void NativeManager::ShowRateUsAndroid() {
    engine::Handle<NativeManager> self(this);
    _reviewManager->RequestReviewFlow(
        [self](engine::ReviewErrorCode error, engine::ReviewRequestHandle info) {
            // The manager may be destroyed while the request is pending, so the captured handle is
            // tested before use.
            if (!self) return;
            if (error != engine::ReviewErrorCode::None) {
                LogReviewFailure(error);
                return;
            }
            self->_reviewManager->LaunchReviewFlow(info, [self](engine::ReviewErrorCode launchError) {
                if (!self) return;
                if (launchError == engine::ReviewErrorCode::None) {
                    // Stored on a successful launch alone; after a failure the next session may
                    // try again.
                    self->SetIsRateUsPopupShown(true);
                } else {
                    LogReviewFailure(launchError);
                }
            });
        });
}

}  // namespace TavikGames::Marketing
