#pragma once
#include "game/ui/UIPanel.h"

// The screen during a run: the world shows through; the level HUD and the year panel overlay it.
class GameplayPanel final : public UIPanel {};
