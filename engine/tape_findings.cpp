#include "engine/tape_findings.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "config/name_findings.h"
#include "core/debug_log.h"
#include "engine/tape_file.h"

namespace tape_findings {

std::vector<long long> LineNumbers(const TapeFile& file, const std::vector<std::int64_t>& positions) {
    std::vector<std::int64_t> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::map<std::int64_t, long long> numbers;
    constexpr std::size_t kBlock = 1 << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
    long long feeds = 0;
    std::int64_t from = 0;
    for (const std::int64_t position : sorted) {
        // Line feeds before the position: each ends a line before its line.
        while (from < position) {
            const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(position - from, kBlock));
            const std::size_t read = file.Read(from, buffer.get(), wanted);
            if (read == 0) break;
            feeds += std::count(buffer.get(), buffer.get() + read, '\n');
            from += static_cast<std::int64_t>(read);
        }
        numbers[position] = feeds + 1;
    }
    std::vector<long long> lines;
    lines.reserve(positions.size());
    for (const std::int64_t position : positions) lines.push_back(numbers[position]);
    return lines;
}

}  // namespace tape_findings

namespace {

constexpr std::string_view kFunction = "DataManager::ReadDataAll";

std::string Counted(long long n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "line 3", "lines 3, 9 and 12", "lines 3, 9, 12, 15, 20 and 7 more";
// with `values`, each line is followed by its kept value in brackets.
std::string NamedLines(const RowPlaces& places, const std::map<std::int64_t, long long>& lineOf, bool values) {
    std::vector<std::string> named;
    for (std::size_t k = 0; k < places.KeptCount(); ++k) {
        std::string line = std::to_string(lineOf.at(places.Place(k)));
        if (values) line += " (" + places.Value(k) + ")";
        named.push_back(std::move(line));
    }
    const long long more = places.Count() - static_cast<long long>(places.KeptCount());
    std::string text = places.Count() == 1 ? "line " : "lines ";
    for (std::size_t k = 0; k < named.size(); ++k) {
        if (k > 0) text += k + 1 == named.size() && more == 0 ? " and " : ", ";
        text += named[k];
    }
    if (more > 0) text += " and " + std::to_string(more) + " more";
    return text;
}

void Record(int line, const std::string& text, std::string_view function = kFunction) {
    rmbs::logWriter::WriteDebugRecord("Warning", function, line, text);
}

std::string ListIt(long long count) { return count == 1 ? "it" : "them"; }

}  // namespace

void TapeFindings::TellTape(const TapeFile& tape, const std::string& inputOverridePath,
                            const std::string& calculatedOverridePath, const TapeNotes& notes) {
    // The tape lines of every kept place, counted in one reading of the
    // tape up to the last of them.
    std::vector<std::int64_t> places;
    const auto take = [&places](const RowPlaces& kept) {
        for (std::size_t k = 0; k < kept.KeptCount(); ++k) places.push_back(kept.Place(k));
    };
    take(notes.rows.shortLines);
    take(notes.rows.longLines);
    take(notes.rows.headerLines);
    for (std::size_t column = 0; column < notes.rows.emptyListCells.size(); ++column)
        if (column < notes.tellsEmptyListCells.size() && notes.tellsEmptyListCells[column])
            take(notes.rows.emptyListCells[column]);
    for (const RowPlaces& kept : notes.inputOverride.emptyFields) take(kept);
    for (const RowPlaces& kept : notes.calculatedOverride.emptyFields) take(kept);
    if (places.empty()) return;
    const std::vector<long long> numbers = tape_findings::LineNumbers(tape, places);
    std::map<std::int64_t, long long> lineOf;
    for (std::size_t k = 0; k < places.size(); ++k) lineOf[places[k]] = numbers[k];

    const std::string& path = tape.Path();
    const std::string fields = std::to_string(notes.inputNames.size()) + " field definitions";
    const auto shape = [&](const RowPlaces& lines, const std::string& kind, const std::string& what,
                           const std::string& reading) {
        if (lines.Count() == 0) return;
        const std::string counted = Counted(lines.Count(), "line has ", "lines have ") + kind + " fields than the " + fields;
        Record(__LINE__, path + ": " + counted + "; " + reading + ": " + NamedLines(lines, lineOf, false));
        name_findings::SetSummaryLine("tape " + path + " " + what,
                                      path + ": " + counted + ": run with -dlog true to list " + ListIt(lines.Count()));
    };
    shape(notes.rows.shortLines, "fewer", "short", "the columns without a field read as empty cells");
    shape(notes.rows.longLines, "more", "long", "the fields after the last column are not read");
    if (notes.rows.headerLines.Count() > 0) {
        const RowPlaces& lines = notes.rows.headerLines;
        const std::string counted = Counted(lines.Count(), "header line (its cells name the fields) is read as a loan",
                                            "header lines (their cells name the fields) are read as loans");
        Record(__LINE__, path + ": " + counted + ": " + NamedLines(lines, lineOf, false));
        name_findings::SetSummaryLine("tape " + path + " header",
                                      path + ": " + counted + ": run with -dlog true to list " + ListIt(lines.Count()));
    }

    std::string columns;
    long long emptyCells = 0;
    for (std::size_t column = 0; column < notes.rows.emptyListCells.size(); ++column) {
        const RowPlaces& loans = notes.rows.emptyListCells[column];
        if (loans.Count() == 0 || column >= notes.tellsEmptyListCells.size() || !notes.tellsEmptyListCells[column])
            continue;
        const std::string& name = column < notes.inputNames.size() ? notes.inputNames[column] : std::string();
        Record(__LINE__, path + ": the list column " + name + " is empty in " + Counted(loans.Count(), "loan", "loans") +
               ", where it reads as no item (code 0, marked missing): " + NamedLines(loans, lineOf, false));
        if (!columns.empty()) columns += ", ";
        columns += name + " in " + Counted(loans.Count(), "loan", "loans");
        emptyCells += loans.Count();
    }
    if (emptyCells > 0)
        name_findings::SetSummaryLine("tape " + path + " list",
                                      path + ": empty cells of list columns read as no item: " + columns +
                                          ": run with -dlog true to list " + ListIt(emptyCells));

    const auto overrides = [&](const OverrideReadNotes& file, const std::string& kind, const std::string& filePath,
                               const std::vector<std::string>& names, const std::vector<bool>& defaults) {
        for (std::size_t field = 0; field < file.emptyFields.size(); ++field) {
            const RowPlaces& lines = file.emptyFields[field];
            if (lines.Count() == 0) continue;
            const std::string& name = field < names.size() ? names[field] : std::string();
            const bool byOmission = field < defaults.size() && defaults[field];
            Record(__LINE__, kind + " " + filePath + ": the field of " + name + " is empty on " +
                   Counted(lines.Count(), "line", "lines") +
                   (byOmission ? ", where the cell takes the column's value by omission: "
                               : ", where the cell is marked missing and keeps the value it held: ") +
                   NamedLines(lines, lineOf, true));
        }
    };
    overrides(notes.inputOverride, "Input override file", inputOverridePath, notes.inputOverrideNames,
              notes.inputOverrideDefaults);
    overrides(notes.calculatedOverride, "Calculated override file", calculatedOverridePath,
              notes.calculatedOverrideNames, notes.calculatedOverrideDefaults);
}

void TapeFindings::AddBorrowerKeys(const std::string& tapePath, KeyNumbering keys) {
    const auto tape = static_cast<std::uint32_t>(tapePaths_.size());
    tapePaths_.push_back(tapePath);
    if (tape == 0) {
        keys_ = std::move(keys);
        tapeOfKey_.assign(keys_.size(), 0);
        foundAgain_.assign(keys_.size(), false);
        return;
    }
    long long found = 0;
    std::vector<std::string> named;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string_view key = keys.KeyAt(k);
        // Lines without a borrower ID name no borrower.
        if (key.empty()) continue;
        const auto [number, isNew] = keys_.Insert(key);
        if (isNew) {
            tapeOfKey_.push_back(tape);
            foundAgain_.push_back(false);
            continue;
        }
        if (tapeOfKey_[number] == tape) continue;
        ++found;
        if (named.size() < RowPlaces::kKept)
            named.push_back(std::string(key) + " (" + tapePaths_[tapeOfKey_[number]] + ")");
        if (!foundAgain_[number]) {
            foundAgain_[number] = true;
            ++idsInSeveralTapes_;
        }
    }
    if (found == 0) return;
    std::string list;
    for (std::size_t k = 0; k < named.size(); ++k) {
        if (k > 0) list += k + 1 == named.size() && found == static_cast<long long>(named.size()) ? " and " : ", ";
        list += named[k];
    }
    if (found > static_cast<long long>(named.size()))
        list += " and " + std::to_string(found - static_cast<long long>(named.size())) + " more";
    Record(__LINE__, tapePath + ": " +
           Counted(found, "borrower ID of this tape is found in an earlier tape of the run",
                   "borrower IDs of this tape are found in an earlier tape of the run") +
           "; each tape's loans of an ID are run as a borrower of their own: " + list,
           "DataManager::IndexRezaDedi");
    name_findings::SetSummaryLine(
        "borrowers in several tapes",
        Counted(idsInSeveralTapes_, "borrower ID is found in more than one tape",
                "borrower IDs are found in more than one tape") +
            "; each tape's loans of an ID are run as a borrower of their own: run with -dlog true to list " +
            ListIt(idsInSeveralTapes_));
}
