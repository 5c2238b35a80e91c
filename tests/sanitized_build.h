#pragma once
// Whether the end-to-end tests run the sanitized programs. A sanitized build
// (AddressSanitizer) looks for memory faults in the programs, not for other
// outcomes, and its programs are slow: a test that tries one reading on
// several models or at every step of a commit may take fewer of them there.

namespace e2e {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace e2e
