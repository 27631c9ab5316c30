#pragma once
// Assert, then fail soft. A broken invariant (a programmer's mistake, never bad data) stops a debug
// or sanitizer build where it happened; a release build logs it with the condition, file and line
// and runs the fallback the caller gives, so one broken object never takes the game down:
//   ENGINE_CHECK(batchDepth_ > 0, return);
//   ENGINE_CHECK(node.state == State::Killed, continue);
//   ENGINE_CHECK(made != nullptr, return nullptr);
// Bad data is reported with LogError and handled; it is not an ENGINE_CHECK.

namespace engine {

// Whether a failed check stops the program (debug and sanitizer builds define ENGINE_CHECKS_ABORT)
// or logs and goes on.
#ifdef ENGINE_CHECKS_ABORT
inline constexpr bool ChecksAbort = true;
#else
inline constexpr bool ChecksAbort = false;
#endif

// Reports a failed check; aborts when ChecksAbort.
void CheckFailed(const char* condition, const char* file, int line);

}  // namespace engine

// `fallback` is a statement (return, continue, an assignment); it runs only when `condition` is
// false. An if/else rather than do/while(0), so that break and continue reach the caller's loop.
#define ENGINE_CHECK(condition, fallback)                      \
    if (condition) [[likely]] {                                \
    } else {                                                   \
        ::engine::CheckFailed(#condition, __FILE__, __LINE__); \
        fallback;                                              \
    }
