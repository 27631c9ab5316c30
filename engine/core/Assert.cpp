#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

void CheckFailed(const char* condition, const char* file, int line) {
    LogError("Broken invariant: ", condition, " (", file, ":", line, ")");
    if constexpr (ChecksAbort) {
        // Straight to standard error: the log may be quieted, and this is the last word.
        std::fprintf(stderr, "Broken invariant: %s (%s:%d)\n", condition, file, line);
        std::abort();
    }
}

}  // namespace engine
