#pragma once
// Children side by side, left to right.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    int Axis() const override { return 0; }
};

}  // namespace engine
