#pragma once
// What the reading of a file that the configuration names (an external
// table, a list file) does not take as it is written, named by the file's
// lines. A file of 100,000 lines can hold one slip on every line: each kind
// of slip makes one finding (name_findings::AddValue), which names the
// first lines of that kind and counts the others, rather than one finding a
// line.

#include <array>
#include <string>
#include <utility>
#include <vector>

class FileLineFindings {
public:
    enum Kind {
        // A cell not read whole: a number that is not wholly one, a key that
        // is not a whole number, a text that names no item.
        kCells,
        // A line that holds fewer or more cells than are read of it.
        kLines,
        // A key (or an item's name) that an earlier line gives already.
        kRepeats,
        kKinds
    };

    // The lines that a finding names; the others of its kind are counted.
    static constexpr std::size_t kNamed = 5;

    // `place` begins every finding: where the file is named and the file
    // itself ("Country GER, Model/..., assumption aMapZipToHPI, file
    // ./zip_hpi.csv"); `repeats` counts the repeats after their number
    // ("lines give a key of a line before them again").
    explicit FileLineFindings(std::string place, std::string repeats = "lines give a key of a line before them again")
        : place_(std::move(place)), repeats_(std::move(repeats)) {}

    // A slip of `kind` on line `line` (from 1); `text()` says what the run
    // takes instead ("the value 260x is not wholly a number: it is read as
    // 260"). It is called only for the lines that the finding names.
    template <class Text>
    void Add(Kind kind, long line, Text&& text) {
        Of& of = kinds_[kind];
        if (of.named.size() < kNamed) of.named.emplace_back(line, text());
        ++of.count;
        of.last = line;
    }

    // Whether a slip of any kind was kept.
    bool Any() const;

    // Keeps one finding per kind of slip met: "<place>, line 7: <text>" for
    // one line, "<place>: 3 cells are not read as written: line 7: <text>;
    // line 9: <text>; line 12: <text>" for several, ending "; and 12 more,
    // the last on line 2268" beyond the lines it names.
    void Report() const;

private:
    struct Of {
        std::vector<std::pair<long, std::string>> named;
        long count = 0;
        long last = 0;
    };
    std::string place_;
    std::string repeats_;
    std::array<Of, kKinds> kinds_{};
};
