/*
 * Finds the part files beside an input that are numbered above the last part just written, counts
 * their lines and words a notice about them. EarlierParts derives the folder and name prefix from
 * the name of part 1, filters the folder's entries through PartNumber and has CountLines fill each
 * match. EarlierPartsText only formats that result, so it reads no file itself.
 */
#include "partell/earlier_parts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "partell/fileutil.h"

namespace {

// The part number that `digits` write as partell writes it; 0 for any other
// text. A number too long for the counter is above every part written.
std::uint64_t PartNumber(std::string_view digits) {
    if (digits.empty() || digits.front() == '0') return 0;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The text is all digits here, so the only possible error is overflow; such a number sorts
    // last.
    return error == std::errc() ? number : UINT64_MAX;
}

// Counts the lines of the file at `path` into `part`.
void CountLines(const std::string& path, EarlierPart& part) {
    // Cleared so that a value left by an earlier call is not reported as the reason for a read
    // failure.
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        part.unreadable = std::generic_category().message(errno);
        return;
    }
    constexpr std::size_t kBlock = 1 << 20;
    const std::unique_ptr<char[]> block(new char[kBlock]);
    // Starting as a line feed makes an empty file count 0 lines.
    char last = '\n';
    while (true) {
        const std::size_t n = std::fread(block.get(), 1, kBlock, file.get());
        if (n == 0) break;
        // Each step moves past the feed just found; a feed in the last byte leaves a length of 0,
        // for which memchr returns null.
        for (const char* at = block.get(), *end = at + n;
             (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
             ++at)
            ++part.lines;
        last = block[n - 1];
    }
    // fread returns 0 at the end of the file and on failure alike; only this tells them apart.
    if (std::ferror(file.get())) {
        part.unreadable = std::generic_category().message(errno != 0 ? errno : EIO);
        return;
    }
    // "a\nb" holds one line feed but counts as 2 lines.
    if (last != '\n') ++part.lines;
}

std::string Counted(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::vector<EarlierPart> EarlierParts(const std::string& inputPath, int partsWritten) {
    // Part n is "<stem>_n.csv": the folder and the name before the number.
    const std::string first = MakePartFileName(inputPath, 1);
    const std::string stem = first.substr(0, first.size() - std::string_view("1.csv").size());
    const std::size_t folderEnd = stem.find_last_of("/\\");
    const std::string folder = folderEnd == std::string::npos ? "." : stem.substr(0, folderEnd + 1);
    const std::string namePrefix = folderEnd == std::string::npos ? stem : stem.substr(folderEnd + 1);

    std::vector<std::pair<std::uint64_t, EarlierPart>> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // At least one character must stand between prefix and ".csv", which also keeps the length
        // below from wrapping: for "tape_12.csv" it is 11 - 5 - 4 = 2.
        if (name.size() <= namePrefix.size() + 4 || !name.starts_with(namePrefix) || !name.ends_with(".csv")) continue;
        const std::uint64_t number =
            PartNumber(std::string_view(name).substr(namePrefix.size(), name.size() - namePrefix.size() - 4));
        // Also drops names that are no part, since their number is 0.
        if (number <= static_cast<std::uint64_t>(partsWritten)) continue;
        std::error_code statusError;
        if (!std::filesystem::is_regular_file(entry->path(), statusError)) continue;
        EarlierPart part;
        part.name = stem + name.substr(namePrefix.size());
        CountLines(part.name, part);
        found.emplace_back(number, std::move(part));
    }
    // Directory order is unspecified, and sorting by name would put part 10 before part 9.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<EarlierPart> parts;
    for (auto& [number, part] : found) parts.push_back(std::move(part));
    return parts;
}

std::string EarlierPartsText(const std::vector<EarlierPart>& earlier, int partsWritten) {
    if (earlier.empty()) return "";
    const char* const stay = earlier.size() == 1 ? "a part of an earlier split stays" : "parts of an earlier split stay";
    std::string text = "this split wrote " + Counted(static_cast<std::uint64_t>(partsWritten), "part", "parts") +
                       "; " + stay + " beside " + (partsWritten == 1 ? "it: " : "them: ");
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        const EarlierPart& part = earlier[i];
        text += (i ? ", " : "") + part.name + " (" +
                (part.unreadable.empty() ? Counted(part.lines, "line", "lines") : "unreadable: " + part.unreadable) +
                ")";
    }
    return text;
}
