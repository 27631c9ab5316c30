#pragma once
#include "game/ui/UIPanel.h"

// The gun's year progress bar over the menu and the runner stage; the UI manager shows and hides it.
class UpgradeYearPanelController final : public UIPanel {};
