#pragma once
// Helpers shared by Partell's end-to-end tests: generated tapes and a run of
// the built program (or of the one LUMO_TEST_PARTELL names: an earlier build,
// to see what a test finds there) in a scratch folder.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace partell_e2e {

inline std::string ChosenPartell() {
    const char* chosen = std::getenv("LUMO_TEST_PARTELL");
    return chosen && *chosen ? std::string(chosen) : std::string(PARTELL_EXE);
}
const std::string kExe = ChosenPartell();
const std::string kHeader = "HEAD1,HEAD2,HEAD3,HEAD4,HEAD5,HEADKEY,HEAD7";

// A data line whose sixth field is the given key.
inline std::string Line(const std::string& id, const std::string& key) {
    return id + ",b,\"c,c\",d,e," + key + ",g";
}

// Data lines i = from..to, each with a key of its own.
inline std::vector<std::string> DistinctLines(int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i) lines.push_back(Line("L" + std::to_string(i), "K" + std::to_string(i)));
    return lines;
}

// The same key on `count` lines.
inline std::vector<std::string> RunOf(const std::string& key, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(Line("R" + key + "_" + std::to_string(i), key));
    return lines;
}

inline void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The header and the lines, each ended by `lineEnd`.
inline std::string Tape(const std::vector<std::string>& lines, const std::string& lineEnd = "\n") {
    std::string text = kHeader + lineEnd;
    for (const auto& l : lines) text += l + lineEnd;
    return text;
}

// What a part file holds for these lines: each numbered from 1 within the part.
inline std::string Part(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += std::to_string(i + 1) + "," + lines[i] + "\n";
    return text;
}

// The names in a folder, sorted.
inline std::vector<std::string> Listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace partell_e2e
