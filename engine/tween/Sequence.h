#pragma once
// A handle to a timeline of tweens, intervals and callbacks, which plays, loops and is
// controlled as one tween. Pieces are added before it first plays; a tween (or sequence) added
// to it is then run by it alone. An empty sequence completes on its first step.
#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenControl.h"

namespace engine {

class Sequence final : public TweenControl<Sequence> {
public:
    Sequence() = default;
    operator Tween() const { return Tween(runner_, slot_, id_); }

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the same time as the last piece added.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class TweenRunner;
    using TweenControl::TweenControl;
};

}  // namespace engine
