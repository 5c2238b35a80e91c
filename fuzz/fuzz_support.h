#pragma once
// What the fuzz harnesses share: a private scratch folder per process (on a
// memory file system when there is one), files written into it, the test
// fixtures and a check that stops the harness on a broken invariant.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace fuzz {

// A broken invariant: the input is a finding, as a crash would be.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

// The folder of the test fixtures (tests/fixtures of the source tree).
inline std::string FixturePath(const std::string& name) { return std::string(FUZZ_FIXTURES_DIR) + "/" + name; }

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The process's scratch folder, created on first use and removed at exit.
inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "lumo_fuzz_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        static const std::string removeAtExit = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return pattern;
    }();
    return dir;
}

inline std::string ScratchFile(const std::string& name) { return ScratchDir() + "/" + name; }

}  // namespace fuzz
