/*
 * Runs the shared life of an offer and leaves the specifics to virtual hooks. LevelPrepared stores
 * the level numbers, lets the subclass decide whether to request a show, then refreshes the missed
 * flag. The panel reports back through OfferShown and OfferClosed. A claim's level is saved in
 * preferences, where both the show rule and the missed check read it.
 */
#include "game/offers/PopupOfferBase.h"

#include "engine/prefs/PreferencesStore.h"
#include "game/core/GameConfigs.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/MarketingManager.h"
#include "game/support/GenericUtilities.h"

namespace mk = TavikGames::Marketing;

PopupOfferBase::PopupOfferBase(IPopupOfferGameplay* gameplayController,
                               PopupOfferController* popupOffersController)
    : gameplayController_(gameplayController), popupOffersController_(popupOffersController) {}

std::string PopupOfferBase::LastClaimedLifetimeReadableLevelIndexPrefKey() const {
    return std::string(Key()) + "_LastClaimedLifetimeReadableLevelIndex";
}

int PopupOfferBase::LastClaimedLifetimeReadableLevelIndex() const {
    return engine::Prefs::GetInt(LastClaimedLifetimeReadableLevelIndexPrefKey(), -1);
}

void PopupOfferBase::SetLastClaimedLifetimeReadableLevelIndex(int value) {
    engine::Prefs::SetInt(LastClaimedLifetimeReadableLevelIndexPrefKey(), value);
}

std::string PopupOfferBase::AnalyticsOrigin() const {
    return "PopupOffer_" + std::string(Key());
}

void PopupOfferBase::OfferShown() {
    isOfferActive_ = true;
    if (mk::AnalyticsManager* analytics = mk::MarketingManager::Analytics())
        analytics->PopupShown(AnalyticsOrigin());
    OnOfferIsShown();
}

void PopupOfferBase::OfferClosed(bool isClaimed, bool isFromMissed) {
    isOfferActive_ = false;
    // Saved before RefreshMissedState runs below, because the missed check compares this level
    // with the due one.
    if (isClaimed) SetLastClaimedLifetimeReadableLevelIndex(_lifetimeReadableLevelIndex);
    if (mk::AnalyticsManager* analytics = mk::MarketingManager::Analytics()) {
        auto parameters = mk::Parameters::New().Set("IsFromMissed", isFromMissed ? "True" : "False");
        if (isClaimed)
            analytics->PopupAccepted(AnalyticsOrigin(), std::move(parameters));
        else
            analytics->PopupRejected(AnalyticsOrigin(), std::move(parameters));
    }
    OnOfferClosed(isClaimed);
    RefreshMissedState();
    // Raised last, so listeners see the offer inactive, its reward hook done and its missed flag
    // up to date.
    OnRequestPopupClosed.Raise(this, isClaimed);
}

void PopupOfferBase::LevelPrepared(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex) {
    // Both numbers are stored before the hook, since the subclass's missed check and a later claim
    // read them from here.
    _sessionReadableLevelIndex = sessionReadableLevelIndex;
    _lifetimeReadableLevelIndex = lifetimeReadableLevelIndex;
    OnLevelPrepared(sessionReadableLevelIndex, lifetimeReadableLevelIndex);
    RefreshMissedState();
}

void PopupOfferBase::LevelFinished(int sessionReadableLevelIndex, int lifetimeReadableLevelIndex,
                                   bool levelCompletionStatus) {
    OnLevelFinished(sessionReadableLevelIndex, lifetimeReadableLevelIndex, levelCompletionStatus);
}

void PopupOfferBase::Unload() {
    // Subscribers go first, so a request raised from OnUnload would reach nobody.
    OnRequestPopupShow.Clear();
    OnRequestPopupClosed.Clear();
    OnUnload();
}

bool PopupOfferBase::CheckShouldBeShownBasedOnLeveIndex(int sessionReadableLevelIndex,
                                                        int lifetimeReadableLevelIndex,
                                                        std::span<const int> indexes,
                                                        bool canShownAtSessionStart) const {
    if (sessionReadableLevelIndex == 1 && !canShownAtSessionStart) return false;
    if (indexes.empty()) return false;
    const bool claimedHereBlocks = !GameConfigs::Current().OfferPopupsCanBeShownIfClaimedAtSameLevel;
    // Blocks only the very level of the last claim; a later listed level can show the offer again.
    if (claimedHereBlocks && lifetimeReadableLevelIndex == LastClaimedLifetimeReadableLevelIndex())
        return false;
    for (const int index : indexes)
        if (index == lifetimeReadableLevelIndex) return true;
    // A single entry has no gap to repeat, so it matches its own level only.
    if (indexes.size() < 2) return false;
    const int last = indexes.back();
    // For a table of 3, 7, 12 the step is 5, so 17 and 22 match while 15 leaves a remainder of 3.
    // The step > 0 test also keeps the modulo from dividing by zero.
    const int step = last - indexes[indexes.size() - 2];
    return lifetimeReadableLevelIndex > last && step > 0 && (lifetimeReadableLevelIndex - last) % step == 0;
}

bool PopupOfferBase::LevelBasedOfferMissCheck(std::span<const int> indexes, int current) const {
    if (indexes.empty() || current < indexes.front() || !CanBeMissed()) return false;
    // Finds the first k whose next entry lies beyond current, which makes entry k the latest one
    // due. If the entries come back as 3, 7, 12, level 8 stops at k = 1 with 7 due: a last claim
    // at 3 counts as missed, one at 7 does not. A never-claimed offer reads -1 and so is missed
    // too.
    for (int k = 0; k + 1 <= current; ++k) {
        if (current >= GenericUtilities::GetContinousData(indexes, k + 1)) continue;
        const int due = GenericUtilities::GetContinousData(indexes, k);
        return due > 0 && LastClaimedLifetimeReadableLevelIndex() < due;
    }
    return false;
}
