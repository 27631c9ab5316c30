/*
 * Open and Close run before the events, so listeners see the new state; repeated calls raise
 * nothing.
 */
#include "game/marketing/InterstitialDummyPanel.h"

namespace TavikGames::Marketing {

void InterstitialDummyPanel::ShowPanel() {
    if (IsShown()) return;
    Open();
    OnShown.Raise();
}

void InterstitialDummyPanel::CloseButtonClicked() {
    if (!IsShown()) return;
    Close();
    OnClosed.Raise();
}

}  // namespace TavikGames::Marketing
