#pragma once
#include "game/runner/GenericSplineRoad.h"

// The breakable-block road before the ending; it sizes itself to its rows.
class PreEndingSplineRoad : public GenericSplineRoad {};
