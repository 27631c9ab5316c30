/*
 * Turns a duration into a fixed end on the game clock at construction and compares the clock with
 * it on each tick.
 */
#include "game/support/TimedModifier.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace TavikGames::Utilities::ModifierValue {

namespace {
// A NaN duration would never expire; treat it as already over.
float SafeDuration(float duration) {
    if (std::isnan(duration)) {
        engine::LogError("TimedModifier: NaN duration, the modifier ends at the next update");
        return 0.f;
    }
    return duration;
}
}  // namespace

TimedModifier::TimedModifier(Operation operation, std::optional<float> operationValue, float duration)
    : ModifierBase(operation, operationValue), endTime_(engine::Time::GameTime() + SafeDuration(duration)) {}

void TimedModifier::OnUpdate() {
    // Reaching the end counts as over: started at 10 for 2, it dies at the first tick at 12 or
    // later; an infinite duration does not end.
    if (engine::Time::GameTime() >= endTime_) Kill();
}

}  // namespace TavikGames::Utilities::ModifierValue
