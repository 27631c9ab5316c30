/*
 * Counts reports under a lock, then decides from that count alone, after the lock is released,
 * whether the report is logged, so a slow log write does not hold up other threads' counting.
 */
#include "engine/core/RepeatedLog.h"

namespace engine {
namespace {

// Strips trailing zeros: 1000 shrinks to 1 and passes, while 20 stops at 2 and fails.
bool IsPowerOfTen(uint64_t n) {
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}

}  // namespace

void RepeatedLog::Write(LogLevel level, const std::string& message) {
    uint64_t count = 0;
    bool counted = true;
    {
        std::lock_guard lock(mutex_);
        if (auto it = counts_.find(message); it != counts_.end()) {
            count = ++it->second;
        } else if (counts_.size() < MaxMessages) {
            count = counts_[message] = 1;
        } else {
            count = ++others_;
            counted = false;
        }
    }
    if (!IsPowerOfTen(count)) return;
    if (count == 1 && counted) {
        Log::Write(level, message);
    } else if (counted) {
        Log::Write(level, Concat(message, " (", count, " times so far)"));
    } else {
        Log::Write(level, Concat(message, " (", count, " reports of messages past the first ", MaxMessages,
                                 " of this kind)"));
    }
}

}  // namespace engine
