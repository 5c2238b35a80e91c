#pragma once
// Whether the end-to-end tests run the sanitized programs. A sanitized build
// (AddressSanitizer) looks for memory faults in the programs, not for other
// outcomes, and its programs are slow: a test that tries one reading on
// several models or at every step of a commit may take fewer of them there.
// The tests themselves are built without the sanitizers in that build
// (tests/CMakeLists.txt), which says so with LUMO_SANITIZED_PROGRAMS.

namespace e2e {

#if defined(LUMO_SANITIZED_PROGRAMS)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace e2e
