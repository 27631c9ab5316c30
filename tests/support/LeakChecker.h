#pragma once
// Whether the address sanitizer's leak checker runs in this build. The GL driver's own allocations
// trip it (from a library already unloaded, so no suppression can name it): tests that open a real
// window skip there, and the release run covers them.
namespace support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool LeakCheckerRuns = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool LeakCheckerRuns = true;
#else
inline constexpr bool LeakCheckerRuns = false;
#endif
#else
inline constexpr bool LeakCheckerRuns = false;
#endif

inline constexpr const char* GlDriverLeaks = "the GL driver's own allocations trip the leak checker";

}  // namespace support
