/*
 * Turns the notes gathered while a tape and its override files were read into warnings for the
 * analyst. TellTape first collects the file positions of the notes it may tell, has LineNumbers
 * turn them into line numbers in one pass over the tape, and then words each finding twice: a
 * debug log record that names lines and cells, and a short summary line that only counts them.
 * AddBorrowerKeys is apart from this: called once for each tape, in run order, it keeps the
 * borrower IDs seen so far and reports those that come back in a later tape.
 */
#include "engine/tape_findings.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/cell_number.h"
#include "core/data_field_columns.h"
#include "core/dates.h"
#include "core/debug_log.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "engine/tape_file.h"

namespace tape_findings {

std::vector<long long> LineNumbers(const TapeFile& file, const std::vector<std::int64_t>& positions) {
    std::vector<std::int64_t> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::map<std::int64_t, long long> numbers;
    constexpr std::size_t kBlock = 1 << 20;
    // The buffer starts uninitialised, so only the bytes a read reports as filled may be counted.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
    long long feeds = 0;
    std::int64_t from = 0;
    for (const std::int64_t position : sorted) {
        // Line feeds before the position: each ends a line before its line.
        while (from < position) {
            // A block is cut short at the position itself: a feed beyond it would be counted into
            // this line's number.
            const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(position - from, kBlock));
            const std::size_t read = file.Read(from, buffer.get(), wanted);
            // A file that ends before the position would otherwise keep this loop running for
            // ever; the position then gets the number reached so far.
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

// The function name that the records carry unless a caller passes another, as AddBorrowerKeys
// does.
constexpr std::string_view kFunction = "DataManager::ReadDataAll";

std::string Counted(long long n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What a kept value is shown as after its line, in brackets.
using ValueShown = std::function<std::string(const std::string&)>;

// "line 3", "lines 3, 9 and 12", "lines 3, 9, 12, 15, 20 and 7 more";
// with `shown`, each line is followed by its kept value so shown, in
// brackets.
std::string NamedLines(const RowPlaces& places, const std::map<std::int64_t, long long>& lineOf,
                       const ValueShown& shown = {}) {
    std::vector<std::string> named;
    for (std::size_t k = 0; k < places.KeptCount(); ++k) {
        // A place missing from the map makes at() throw, so whatever is told here must have been
        // collected by TellTape beforehand, under the same conditions.
        std::string line = std::to_string(lineOf.at(places.Place(k)));
        if (shown) line += " (" + shown(places.Value(k)) + ")";
        named.push_back(std::move(line));
    }
    // The notes count every line but keep the places of some only. With 12 counted and 5 kept, the
    // text names five lines and ends in "and 7 more".
    const long long more = places.Count() - static_cast<long long>(places.KeptCount());
    std::string text = places.Count() == 1 ? "line " : "lines ";
    for (std::size_t k = 0; k < named.size(); ++k) {
        // The last name is joined by "and" only when nothing follows it; otherwise the "and"
        // belongs to the "more" at the end.
        if (k > 0) text += k + 1 == named.size() && more == 0 ? " and " : ", ";
        text += named[k];
    }
    if (more > 0) text += " and " + std::to_string(more) + " more";
    return text;
}

// The source line comes from the caller, because __LINE__ written in here would give the same
// number for all records.
void Record(int line, const std::string& text, std::string_view function = kFunction) {
    rmbs::logWriter::WriteDebugRecord("Warning", function, line, text);
}

std::string ListIt(long long count) { return count == 1 ? "it" : "them"; }

// The type of a column as its field definition names it.
std::string TypeName(std::int32_t type) {
    // A type without a case of its own is called TEXT, just as a text column is.
    switch (type) {
        case DataFieldType::kBoolean:
            return "BOOLEAN";
        case DataFieldType::kDate:
            return "DATE";
        case DataFieldType::kDecimal:
            return "DECIMAL";
        case DataFieldType::kInteger:
            return "INTEGER";
        case DataFieldType::kList:
            return "LIST";
        default:
            return "TEXT";
    }
}

// "INV", "INV or SMSF", "A, B or C" of words each followed by "|".
std::string WordsText(std::string_view words) {
    // A leading star is a marker and no part of the first word; ReadingRule reads it as a
    // comparison in capitals.
    if (words.starts_with('*')) words.remove_prefix(1);
    std::vector<std::string_view> each;
    // Each word ends at its bar, and the search goes on behind it. For "INV|SMSF|" the words end
    // at 3 and 8, and the next start, 9, is the length of the text, so the closing bar adds no
    // empty word.
    for (std::size_t from = 0; from < words.size();) {
        std::size_t end = words.find('|', from);
        if (end == std::string_view::npos) end = words.size();
        each.push_back(words.substr(from, end - from));
        from = end + 1;
    }
    std::string text;
    for (std::size_t k = 0; k < each.size(); ++k) {
        if (k > 0) text += k + 1 == each.size() ? " or " : ", ";
        text.append(each[k]);
    }
    return text;
}

// How a column of that reading reads a cell it does not take whole.
std::string ReadingRule(const CellReading& reading) {
    // The returned clause goes into the middle of the record that notReadWhole writes, after "not
    // read as written, as", so it starts in lower case and has no full stop.
    switch (reading.type) {
        case DataFieldType::kBoolean:
            return "a flag is read by its first character alone, true for 1, Y, y, S and s and false for anything "
                   "else, and its words are 1, Y, y, S, s, 0, N, n, F and f";
        case DataFieldType::kDate:
            if (reading.dateText)
                return "the model reads this column's text as a date of eight digits, year, month and day "
                       "(20180315), and a DATE column's text is year-month-day, which it reads as no date (day "
                       "number 0): define the column TEXT and write its dates in eight digits";
            return "a date is year-month-day with a four-digit year and any other text is no date (day number 0)";
        case DataFieldType::kDecimal:
            return "a number is read up to the first character that is not part of it, and as 0 without one";
        case DataFieldType::kText:
        case DataFieldType::kList:
            // The order of these tests decides the wording: a text read as a date is explained as
            // such even if it also has words or a list, and words count only where there is no
            // list. A column with none of the three falls through to the rule for whole numbers.
            if (reading.dateText)
                return "the model reads its text as a date of eight digits, year, month and day (20180315), and "
                       "any other text as no date (day number 0)";
            if (reading.list == nullptr && !reading.words.empty())
                return "the steps compare its text with " + WordsText(reading.words) +
                       (reading.words.starts_with('*') ? " in capitals, blanks included"
                                                       : " as written, letter case and blanks included");
            if (reading.list != nullptr)
                return "a text that names no item of " + reading.list->GetCode() +
                       " (by its name or an alias, in their letter case) is read as its first item, " +
                       reading.list->GetNameOfValue(reading.list->GetFirstValue());
            [[fallthrough]];
        default:
            return "a whole number is read up to the first character that is not a digit, and as 0 without one";
    }
}

// Whether two texts differ in letter case only.
bool SameButLetterCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes its length from the first text alone
    // and would run past a shorter second one. The casts are needed since tolower is undefined for
    // a negative char other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A cell not read whole: shown, and what it is read as.
std::string ReadAs(const CellReading& reading, const std::string& cell) {
    // Calls the same conversions by type to show the outcome for one cell, so this switch and
    // ReadingRule must stay in step: one states the rule, the other what it made of this cell.
    std::string text = "\"" + value_reading::Shown(cell) + "\" read as ";
    switch (reading.type) {
        case DataFieldType::kBoolean:
            // An empty cell is shown as false without being handed to CellReadsTrue.
            return text + (!cell.empty() && DataFieldBoolean::CellReadsTrue(cell) ? "true" : "false");
        case DataFieldType::kDate: {
            int month = 0;
            // The month comes back beside the day number, so that one outside 1 to 12 can be
            // pointed out although the date itself was accepted: 13 is reported as rolled over
            // into the year after, 0 into the year before. Day number 0 means no date, and the
            // month is then not looked at.
            const int day = ParseDate(cell, month);
            if (day == 0) return text + "no date";
            text += FormatDate(day);
            // A month the calendar rolls over into another year.
            if (month < 1 || month > 12)
                text += ", its month " + std::to_string(month) + " rolled over into the year " +
                        (month < 1 ? "before" : "after");
            return text;
        }
        case DataFieldType::kDecimal:
            return text + cellnumber::FormatGeneral14(AtofLike(cell));
        case DataFieldType::kText:
        case DataFieldType::kList:
            if (reading.list != nullptr) {
                text += reading.list->GetNameOfValue(reading.list->GetFirstValue());
                // An item named in other letter case is the slip most often made.
                const std::string& first = reading.list->GetNameOfValue(reading.list->GetFirstValue());
                // With the items OO and INV, the cell "inv" is told as read as OO, not INV, which
                // it names in other letter case. If the item so named is the first one, the
                // outcome is the item meant, and the "not" part is left out.
                for (const std::string& name : reading.list->Names())
                    if (SameButLetterCase(name, cell))
                        return text + (name == first ? "" : ", not " + name) + ", which it names in other letter case";
                return text;
            }
            // Text compared with words is not converted at all, so what is shown is that it stays
            // as written and matches none of them.
            if (!reading.words.empty()) return text + "written, not as " + WordsText(reading.words);
            if (reading.dateText) return text + "no date";
            [[fallthrough]];
        default:
            return text + std::to_string(AtolLike(cell));
    }
}

// "line 5" or "lines 3 to 5".
std::string LineRange(long long first, long long last) {
    return first == last ? "line " + std::to_string(first)
                         : "lines " + std::to_string(first) + " to " + std::to_string(last);
}

}  // namespace

// Nothing is told until all places have their line numbers, since the wording below looks them up
// in lineOf. A group of notes added to the findings has to be added to the collection here as
// well.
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
    take(notes.rows.bomLines);
    take(notes.rows.unclosedQuoteLines);
    // A column beyond the end of the flags counts as not told. byColumn applies the same test, so
    // the places collected and the places looked up agree.
    for (std::size_t column = 0; column < notes.rows.emptyListCells.size(); ++column)
        if (column < notes.tellsEmptyListCells.size() && notes.tellsEmptyListCells[column])
            take(notes.rows.emptyListCells[column]);
    for (std::size_t column = 0; column < notes.rows.cellsNotReadWhole.size(); ++column)
        if (column < notes.tellsCellsNotReadWhole.size() && notes.tellsCellsNotReadWhole[column])
            take(notes.rows.cellsNotReadWhole[column]);
    // The override notes hold places in the tape too: line n of an override file goes with tape
    // line n, so one number serves both. They are collected even where the override is not told in
    // the end, which adds numbers that nobody looks up.
    for (const OverrideReadNotes* file : {&notes.inputOverride, &notes.calculatedOverride}) {
        for (const RowPlaces& kept : file->emptyFields) take(kept);
        for (const RowPlaces& kept : file->fieldsNotReadWhole) take(kept);
        take(file->headerLines);
        take(file->blankLines);
        take(file->carriageReturnLines);
        take(file->unclosedQuoteLines);
    }
    std::map<std::int64_t, long long> lineOf;
    // Without any kept place the tape is not read again.
    if (!places.empty()) {
        const std::vector<long long> numbers = tape_findings::LineNumbers(tape, places);
        // The numbers come in the order of the places. A line noted for several reasons appears
        // more than once and sets the same entry to the same number.
        for (std::size_t k = 0; k < places.size(); ++k) lineOf[places[k]] = numbers[k];
    }

    const std::string& path = tape.Path();
    // A finding of `lines`: its Warning record, `what` and the lines named;
    // on standard error, `what` under `key`.
    const auto tell = [&](const RowPlaces& lines, const std::string& key, const std::string& what) {
        // A finding without lines writes neither a record nor a summary line, so callers need not
        // test for it.
        if (lines.Count() == 0) return;
        Record(__LINE__, what + ": " + NamedLines(lines, lineOf));
        name_findings::SetSummaryLine(key, what + ": run with -dlog true to list " + ListIt(lines.Count()));
    };
    const std::string fields = std::to_string(notes.inputNames.size()) + " field definitions";
    // Differs from tell in that the way the line is read goes into the record alone, which keeps
    // the summary line short.
    const auto shape = [&](const RowPlaces& lines, const std::string& kind, const std::string& what,
                           const std::string& reading) {
        if (lines.Count() == 0) return;
        const std::string counted = Counted(lines.Count(), "line has ", "lines have ") + kind + " fields than the " + fields;
        Record(__LINE__, path + ": " + counted + "; " + reading + ": " + NamedLines(lines, lineOf));
        name_findings::SetSummaryLine("tape " + path + " " + what,
                                      path + ": " + counted + ": run with -dlog true to list " + ListIt(lines.Count()));
    };
    shape(notes.rows.shortLines, "fewer", "short", "the columns without a field read as empty cells");
    shape(notes.rows.longLines, "more", "long", "the fields after the last column are not read");
    tell(notes.rows.headerLines, "tape " + path + " header",
         path + ": " +
             Counted(notes.rows.headerLines.Count(), "header line (its cells name the fields) is read as a loan",
                     "header lines (their cells name the fields) are read as loans"));
    tell(notes.rows.bomLines, "tape " + path + " mark",
         path + ": " +
             Counted(notes.rows.bomLines.Count(),
                     "line starts with a byte-order mark (a tape saved with one and joined after another)",
                     "lines start with a byte-order mark (tapes saved with one and joined after another)") +
             ", read as if it were not there");
    // A line end inside a quoted field (an address on two lines) cuts the
    // loan in two: the lines are read as they stand, each a loan.
    const std::string unclosed = " a quote that opens a field and that no quote closes on the line: the field runs "
                                 "to the line's end (a line end inside a quoted field ends the loan's line)";
    tell(notes.rows.unclosedQuoteLines, "tape " + path + " quote",
         path + ": " + Counted(notes.rows.unclosedQuoteLines.Count(), "line holds", "lines hold") + unclosed);

    // The notes of each column that `tells` lets through: `record` writes
    // its Warning record; standard error counts them by column, after
    // `what`, in the line kept under `key`.
    const auto byColumn = [&](const std::vector<RowPlaces>& noted, const std::vector<bool>& tells,
                              const std::string& key, const std::string& what,
                              const std::function<void(std::size_t, const std::string&, const RowPlaces&)>& record) {
        // One record is written for each column told, but a single summary line for all of them.
        // Two loans noted in column A and one in column B give "A in 2 loans, B in 1 loan", and
        // the total of 3 cells decides between "it" and "them" at the end.
        std::string columns;
        long long cells = 0;
        for (std::size_t column = 0; column < noted.size(); ++column) {
            const RowPlaces& loans = noted[column];
            // The columns skipped here must not reach the record, as their places may not have
            // been collected.
            if (loans.Count() == 0 || column >= tells.size() || !tells[column]) continue;
            const std::string& name = column < notes.inputNames.size() ? notes.inputNames[column] : std::string();
            record(column, name, loans);
            if (!columns.empty()) columns += ", ";
            columns += name + " in " + Counted(loans.Count(), "loan", "loans");
            cells += loans.Count();
        }
        if (cells > 0)
            name_findings::SetSummaryLine("tape " + path + " " + key, path + ": " + what + ": " + columns +
                                                                           ": run with -dlog true to list " +
                                                                           ListIt(cells));
    };
    byColumn(notes.rows.emptyListCells, notes.tellsEmptyListCells, "list", "empty cells of list columns read as no item",
             [&](std::size_t, const std::string& name, const RowPlaces& loans) {
                 Record(__LINE__, path + ": the list column " + name + " is empty in " +
                                      Counted(loans.Count(), "loan", "loans") +
                                      ", where it reads as no item (code 0, marked missing): " +
                                      NamedLines(loans, lineOf));
             });

    // Cells not read whole: the Warning record of each column names the
    // first lines, each with its cell and what the cell is read as.
    // `file`: the file's name; `cells`: "cell" or "field".
    const auto notReadWhole = [&](const RowPlaces& lines, const std::string& file, const std::string& cells,
                                  const std::string& column, const CellReading& reading) {
        Record(__LINE__, file + ": " + Counted(lines.Count(), cells, cells + "s") + " of the " +
                             TypeName(reading.type) + " column " + column + (lines.Count() == 1 ? " is" : " are") +
                             " not read as written, as " + ReadingRule(reading) + ": " +
                             NamedLines(lines, lineOf, [&reading](const std::string& cell) {
                                 // Holding the reading by reference is enough, because NamedLines
                                 // calls this while it builds the text and does not keep it.
                                 return ReadAs(reading, cell);
                             }));
    };
    byColumn(notes.rows.cellsNotReadWhole, notes.tellsCellsNotReadWhole, "cells", "cells not read as written",
             [&](std::size_t column, const std::string& name, const RowPlaces& loans) {
                 notReadWhole(loans, path, "cell", name,
                              column < notes.inputReadings.size() ? notes.inputReadings[column] : CellReading());
             });

    // Serves both kinds of override file. The names, defaults and readings go by field position in
    // the file, and a field beyond their end gets an empty name, no value by omission and a
    // default reading.
    const auto overrides = [&](const OverrideReadNotes& file, const std::string& kind, const std::string& filePath,
                               long long fileLines, const std::vector<std::string>& names,
                               const std::vector<bool>& defaults, const std::vector<CellReading>& readings) {
        const std::string named = kind + " " + filePath;
        // Its lines go with the tape's by number: one left out of either
        // file, or added, gives every later loan another loan's line.
        const long long tapeLines = notes.lastLoanLine;
        // A difference in length is told before the notes on single lines, as it puts in doubt
        // which loan the values belong to.
        if (fileLines != tapeLines) {
            const std::string counts = named + " has " + Counted(fileLines, "line", "lines") + " and its tape " +
                                       path + " " + std::to_string(tapeLines) +
                                       ": line n of the file goes with tape line n";
            const std::string apart =
                fileLines > tapeLines
                    ? LineRange(tapeLines + 1, fileLines) + (fileLines - tapeLines == 1 ? " goes" : " go") +
                          " with no tape line"
                    : "tape " + LineRange(fileLines + 1, tapeLines) + (tapeLines - fileLines == 1 ? " has" : " have") +
                          " no line of the file";
            Record(__LINE__, counts + ", so a line left out of either file, or added, gives each later loan the "
                                      "values of another loan's line; " + apart);
            name_findings::SetSummaryLine(named + " lines",
                                          counts + ": run with -dlog true to list the lines without a partner");
        }
        tell(file.headerLines, named + " header",
             named + ": " +
                 Counted(file.headerLines.Count(),
                         "header line (its fields name the overridden columns) is read as values",
                         "header lines (their fields name the overridden columns) are read as values"));
        tell(file.blankLines, named + " blank",
             named + ": " +
                 Counted(file.blankLines.Count(), "blank line overrides nothing of the loan of its tape line",
                         "blank lines override nothing of the loans of their tape lines"));
        tell(file.carriageReturnLines, named + " carriage return",
             named + ": " +
                 Counted(file.carriageReturnLines.Count(), "line holds", "lines hold") +
                 " carriage returns without a line feed, which end no line (a file saved with CR line ends is "
                 "one line)");
        tell(file.unclosedQuoteLines, named + " quote",
             named + ": " + Counted(file.unclosedQuoteLines.Count(), "line holds", "lines hold") + unclosed);
        // Empty fields go to the debug log only: no summary line is set for them. The text kept
        // with each line is shown as it stands, in brackets, and the two wordings tell whether the
        // cell takes a value by omission or keeps its own.
        for (std::size_t field = 0; field < file.emptyFields.size(); ++field) {
            const RowPlaces& lines = file.emptyFields[field];
            if (lines.Count() == 0) continue;
            const std::string& name = field < names.size() ? names[field] : std::string();
            const bool byOmission = field < defaults.size() && defaults[field];
            Record(__LINE__, named + ": the field of " + name + " is empty on " +
                   Counted(lines.Count(), "line", "lines") +
                   (byOmission ? ", where the cell takes the column's value by omission: "
                               : ", where the cell is marked missing and keeps the value it held: ") +
                   NamedLines(lines, lineOf, [](const std::string& value) { return value; }));
        }
        // Each field has its own record, while the summary gives only the total over all fields,
        // without their names.
        long long fieldsNotWhole = 0;
        for (std::size_t field = 0; field < file.fieldsNotReadWhole.size(); ++field) {
            const RowPlaces& lines = file.fieldsNotReadWhole[field];
            if (lines.Count() == 0) continue;
            const std::string& name = field < names.size() ? names[field] : std::string();
            const CellReading reading = field < readings.size() ? readings[field] : CellReading();
            notReadWhole(lines, named, "field", name, reading);
            fieldsNotWhole += lines.Count();
        }
        if (fieldsNotWhole > 0)
            name_findings::SetSummaryLine(named + " cells",
                                          named + ": " + Counted(fieldsNotWhole, "field is", "fields are") +
                                              " not read as written: run with -dlog true to list " +
                                              ListIt(fieldsNotWhole));
    };
    // The input override needs its flag as well as a path; the calculated override is told
    // whenever it has a path.
    if (!inputOverridePath.empty() && notes.tellsInputOverride)
        overrides(notes.inputOverride, "Input override file", inputOverridePath, notes.inputOverrideLines,
                  notes.inputOverrideNames, notes.inputOverrideDefaults, notes.inputOverrideReadings);
    if (!calculatedOverridePath.empty())
        overrides(notes.calculatedOverride, "Calculated override file", calculatedOverridePath,
                  notes.calculatedOverrideLines, notes.calculatedOverrideNames, notes.calculatedOverrideDefaults,
                  notes.calculatedOverrideReadings);
}

// Works on one numbering of IDs for the whole run, with tapeOfKey_ and foundAgain_ indexed by its
// numbers. Take tapes A with IDs 1 and 2, B with 2 and 3, and C with 2 and 3: B reports ID 2 from
// A; C reports 2 from A and 3 from B, yet the run's total is 2, as ID 2 was already counted.
void TapeFindings::AddBorrowerKeys(const std::string& tapePath, KeyNumbering keys) {
    // The index is taken before the path is added, so it is the position this tape's path will
    // have.
    const auto tape = static_cast<std::uint32_t>(tapePaths_.size());
    tapePaths_.push_back(tapePath);
    // The first tape has nothing to be compared with, so its numbering is taken over whole. The
    // sizes below come from keys_, as keys has been moved from by then.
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
        // The two lists grow by one entry with each new ID, which relies on new numbers following
        // on from the last; an entry left out here would shift the tape of all later IDs.
        if (isNew) {
            tapeOfKey_.push_back(tape);
            foundAgain_.push_back(false);
            continue;
        }
        // An ID that this same tape brought in is no repetition across tapes.
        if (tapeOfKey_[number] == tape) continue;
        ++found;
        if (named.size() < RowPlaces::kKept)
            named.push_back(std::string(key) + " (" + tapePaths_[tapeOfKey_[number]] + ")");
        // The count for this tape has already gone up; the count for the run goes up only the
        // first time an ID comes back.
        if (!foundAgain_[number]) {
            foundAgain_[number] = true;
            ++idsInSeveralTapes_;
        }
    }
    // The summary line then stays as an earlier tape left it, since the run's total has not
    // changed.
    if (found == 0) return;
    std::string list;
    for (std::size_t k = 0; k < named.size(); ++k) {
        // "and" stands before the last name only if all IDs found are named; otherwise the rest
        // follow as "more".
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
    // The key names no tape, so all tapes share one line, which gives the total for the run so far
    // and not that of this tape.
    name_findings::SetSummaryLine(
        "borrowers in several tapes",
        Counted(idsInSeveralTapes_, "borrower ID is found in more than one tape",
                "borrower IDs are found in more than one tape") +
            "; each tape's loans of an ID are run as a borrower of their own: run with -dlog true to list " +
            ListIt(idsInSeveralTapes_));
}
