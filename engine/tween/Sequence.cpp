/*
 * Builds a timeline by resolving the handle to its record and passing a start time and a piece to
 * the runner, which does the insertion. The calls differ mainly in where that time comes from: the
 * record's current duration, its last insert time, or the caller. A stale handle resolves to null,
 * so the call does nothing and chaining still works.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenRunner.h"

namespace engine {

Sequence& Sequence::Append(const Tween& tween) {
    TweenRunner* runner = nullptr;
    if (TweenNode* node = Node(&runner)) runner->Insert(*node, node->duration, tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    TweenRunner* runner = nullptr;
    // Starts at the time kept in the record, not at the timeline's end, so a shorter piece can run
    // beside a longer one.
    if (TweenNode* node = Node(&runner)) runner->Insert(*node, node->lastInsertTime, tween);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    TweenRunner* runner = nullptr;
    if (TweenNode* node = Node(&runner)) runner->Insert(*node, atSeconds, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenRunner* runner = nullptr;
    if (TweenNode* node = Node(&runner)) runner->AppendInterval(*node, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenRunner* runner = nullptr;
    if (TweenNode* node = Node(&runner)) runner->InsertCallback(*node, node->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenRunner* runner = nullptr;
    if (TweenNode* node = Node(&runner)) runner->InsertCallback(*node, atSeconds, std::move(callback));
    return *this;
}

}  // namespace engine
