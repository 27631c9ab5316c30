#pragma once
// Children one under another, top to bottom.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup final : public LayoutGroup {
public:
    int Axis() const override { return 1; }
};

}  // namespace engine
