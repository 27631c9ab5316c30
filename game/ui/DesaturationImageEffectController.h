#pragma once
#include "engine/core/Component.h"

// A marker on images of the screen layer; it has no behaviour.
class DesaturationImageEffectController final : public engine::Component {};
