// Partell's split on small parts: the input's first byte gives the part
// size (1 to 8 lines), the rest is the CSV file. The part files must be
// exactly what the splitting rules give: the header dropped, runs of equal
// keys kept together unless longer than a part, every line numbered within
// its part.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "partell/fileutil.h"

namespace {

// The lines as the reader hands them out: a line feed ends a line, with a
// carriage return before it; a last line without a line feed counts.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        std::string_view line = text.substr(start, feed - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = feed + 1;
    }
    return lines;
}

// The part files' contents by the splitting rules.
std::vector<std::string> ExpectedParts(const std::vector<std::string_view>& lines, std::uint32_t perPart) {
    std::vector<std::string> parts(1);
    std::uint32_t written = 0;
    std::vector<std::string_view> pending;
    std::string_view runKey;
    const auto writePending = [&] {
        for (std::string_view line : pending) {
            parts.back() += std::to_string(++written) + "," + std::string(line) + "\n";
        }
        pending.clear();
    };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view key = ExtractKeyField(lines[i]);
        if (!pending.empty() && key != runKey) writePending();
        if (pending.empty()) runKey = key;
        if (written + pending.size() + 1 > perPart) {
            if (written == 0) writePending();
            parts.emplace_back();
            written = 0;
        }
        pending.push_back(lines[i]);
    }
    writePending();
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint32_t perPart = data[0] % 8 + 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string input = fuzz::ScratchFile("in.csv");
    fuzz::WriteFile(input, text);
    for (int part = 1; std::filesystem::remove(MakePartFileName(input, part)); ++part) {
    }

    const std::vector<std::string_view> lines = Lines(text);
    // The whole split as partell runs it: the parts take their names only in
    // its commit.
    if (SplitFile(input, perPart) != 0) {
        FUZZ_CHECK(lines.empty());  // only an input without a line fails
        return 0;
    }
    FUZZ_CHECK(!lines.empty());
    const std::vector<std::string> expected = ExpectedParts(lines, perPart);
    for (std::size_t part = 0; part < expected.size(); ++part) {
        FUZZ_CHECK(fuzz::ReadFile(MakePartFileName(input, static_cast<int>(part) + 1)) == expected[part]);
    }
    FUZZ_CHECK(!std::filesystem::exists(MakePartFileName(input, static_cast<int>(expected.size()) + 1)));
    return 0;
}
