#pragma once
// A handle to one running tween (a value change, or a delayed call). Cheap to copy; safe when stale.
#include "engine/tween/TweenControl.h"

namespace engine {

class Tween final : public TweenControl<Tween> {
public:
    Tween() = default;

private:
    friend class TweenRunner;
    friend class Sequence;
    using TweenControl::TweenControl;
};

}  // namespace engine
