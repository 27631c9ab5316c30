#pragma once
// The small choices a tween is set up with: how it loops, how its life follows an object, and
// which callbacks run when it is completed early.
#include <cstdint>

namespace engine {

enum class LoopType : uint8_t {
    Restart,      // every loop starts again from the start value
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop goes on from where the last one ended
};

enum class LinkBehaviour : uint8_t {
    KillOnDestroy,             // killed, without callbacks, when the object is destroyed
    CompleteAndKillOnDisable,  // completed and killed when the object is disabled; killed when destroyed
};

// What runs when a tween or sequence is completed before its time.
enum class CompleteCallbacks : uint8_t {
    Own,   // only its own OnComplete; callbacks inside a sequence and of nested tweens are skipped
    All,   // every callback passed on the way to the end, inside or not
    None,  // nothing: the values jump to their end state in silence
};

}  // namespace engine
