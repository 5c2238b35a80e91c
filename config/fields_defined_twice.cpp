/*
 * Finds Codes given more than once in a list of fields and reports them in two ways.
 * RepeatedFields groups the positions of each repeated Code, and both public checks build on it.
 * NameFieldsDefinedTwice records one finding per Code and a single summary line, then lets the run
 * go on. RefuseFieldsPastTheTape needs the width of the tape and throws when a last definition
 * lies beyond it while the first does not. Cells are held from 0 and printed from 1.
 */
#include "config/fields_defined_twice.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "config/name_findings.h"
#include "core/int_text.h"

namespace {

std::string Number(std::size_t n) { return LongToString(static_cast<long>(n)); }

// "7", "7 and 60", "7, 60 and 118": tape cells counted from 1.
std::string CellsText(const std::vector<std::size_t>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i)
        text += (i == 0 ? "" : i + 1 == cells.size() ? " and " : ", ") + Number(cells[i] + 1);
    return text;
}

std::string Times(std::size_t n) { return n == 2 ? "twice" : Number(n) + " times"; }

// "a, b, c and 5 more" of the codes from `first` on, at most three named.
std::string SomeCodes(const std::vector<RepeatedField>& repeated, std::size_t first) {
    constexpr std::size_t kNamed = 3;
    std::string text;
    const std::size_t count = repeated.size() - first;
    // A fourth code is named rather than counted: four left give all four, five give three and 2
    // more. The argument first must not exceed the size of repeated, as the subtraction above is
    // unsigned.
    const std::size_t named = count > kNamed + 1 ? kNamed : count;
    for (std::size_t i = 0; i < named; ++i)
        text += (i == 0 ? "" : i + 1 == named && named == count ? " and " : ", ") + repeated[first + i].code;
    if (named < count) text += " and " + Number(count - named) + " more";
    return text;
}

}  // namespace

std::vector<RepeatedField> RepeatedFields(const std::vector<std::string>& codes) {
    std::vector<RepeatedField> fields;
    std::map<std::string, std::size_t> first;
    // Maps a repeated Code to its index in fields; the indices hold only until the sort below.
    std::map<std::string, std::size_t> repeated;
    for (std::size_t cell = 0; cell < codes.size(); ++cell) {
        const auto [at, added] = first.emplace(codes[cell], cell);
        if (added) continue;
        const auto [entry, isNew] = repeated.emplace(codes[cell], fields.size());
        // The first repeat opens the entry with the cell of the first definition, and the next
        // line adds the current one, so every entry has at least two cells.
        if (isNew) fields.push_back({codes[cell], {at->second}});
        fields[entry->second].cells.push_back(cell);
    }
    // Entries were opened in the order of the second definitions: for a, b, c, b, a, b the entry
    // of b comes before that of a. Sorting by first cell puts a, at 0, ahead of b, at 1.
    std::stable_sort(fields.begin(), fields.end(), [](const RepeatedField& a, const RepeatedField& b) {
        return a.cells.front() < b.cells.front();
    });
    return fields;
}

void NameFieldsDefinedTwice(const std::vector<FieldDefinition>& definitions, const std::string& where) {
    std::vector<std::string> codes;
    // The place of each definition: its section and its number there.
    std::vector<std::string> places;
    std::map<std::string, std::size_t> inSection;
    for (const FieldDefinition& definition : definitions) {
        codes.push_back(definition.code);
        // places grows in step with codes, so a cell from RepeatedFields indexes both. The number
        // within a section starts at 1, as the map gives 0 for a new section.
        places.push_back(definition.section + " Field " + Number(++inSection[definition.section]));
    }
    const std::vector<RepeatedField> repeated = RepeatedFields(codes);
    if (repeated.empty()) return;
    const std::string at = (where.empty() ? std::string() : where + ", ") + "RezaDedi: ";
    std::string named;
    for (const RepeatedField& field : repeated) {
        std::string definedAs;
        for (std::size_t i = 0; i < field.cells.size(); ++i)
            definedAs += (i == 0 ? "" : i + 1 == field.cells.size() ? " and " : ", ") + places[field.cells[i]] +
                         " (tape cell " + Number(field.cells[i] + 1) + ")";
        // All cells but the last, which is the one read; not empty, as a repeated field has two or
        // more.
        std::vector<std::size_t> unread(field.cells.begin(), field.cells.end() - 1);
        name_findings::AddValue("NameFieldsDefinedTwice", __LINE__,
                                at + "the field " + field.code + " is defined " + Times(field.cells.size()) + ", as " +
                                    definedAs + ", counted from 1: the last binds the Code, so the column reads tape "
                                    "cell " + Number(field.cells.back() + 1) + ", and tape " +
                                    (unread.size() == 1 ? "cell " : "cells ") + CellsText(unread) +
                                    " of the earlier " + (unread.size() == 1 ? "is" : "are") +
                                    " not read; define each field once");
        // The address gives the index of the field, so the loop must keep taking elements by
        // reference.
        if (repeated.size() <= 3 || &field - repeated.data() < 3)
            named += std::string(named.empty() ? "" : &field == &repeated.back() ? " and " : ", ") + field.code +
                     " (tape cells " + CellsText(field.cells) + ")";
    }
    if (repeated.size() > 3) named += " and " + Number(repeated.size() - 3) + " more";
    name_findings::SetSummaryLine(
        "fields defined twice",
        at + (repeated.size() == 1 ? "1 field is defined more than once, the last definition binding it: "
                                   : Number(repeated.size()) +
                                         " fields are defined more than once, the last definition of each binding it: ") +
            named + ": run with -dlog true to list " + (repeated.size() == 1 ? "it" : "them"));
}

void RefuseFieldsPastTheTape(const std::vector<std::string>& codes, std::size_t widestLine, const std::string& tape,
                             const std::string& where) {
    std::vector<RepeatedField> past;
    // A cell counted from 0 is on the tape when it is below widestLine: with a width of 3, cells 0
    // and 3 are refused, 0 and 2 are not. If the first cell is off the tape too, the field is
    // passed over.
    for (const RepeatedField& field : RepeatedFields(codes))
        if (field.cells.back() >= widestLine && field.cells.front() < widestLine) past.push_back(field);
    if (past.empty()) return;
    const RepeatedField& field = past.front();
    std::string text = "CONFIG," + (where.empty() ? std::string() : where + ", ") + "RezaDedi: the field " +
                       field.code + " is defined " + Times(field.cells.size()) + ", as tape cells " +
                       CellsText(field.cells) + " (counted from 1), and the last definition, which binds it, reads "
                       "tape cell " + Number(field.cells.back() + 1) + ", which no line of " + tape + " has (" +
                       Number(widestLine) + (widestLine == 1 ? " cell" : " cells") +
                       " at most): every loan would read " + field.code + " empty, and its cells under tape cell " +
                       Number(field.cells.front() + 1) + " would go unread";
    if (past.size() > 1)
        text += " (so would " + Number(past.size() - 1) + " more field" + (past.size() == 2 ? "" : "s") +
                " defined twice: " + SomeCodes(past, 1) + ")";
    throw std::runtime_error(text + "; define each field once");
}
