#pragma once
// How the readers of the configuration take the text of a value, a table
// cell, an index or a bound, and what a finding says of a text they do not
// read as written: a number that is not wholly a number or not finite, a
// whole number with more after it, a date that is not a plain
// year-month-day. Each reader keeps the figure it always took for such a
// text (the leading number, day number 0, a rolled-over month); these
// functions only say so, in the words of the findings of
// config/name_findings.h.
//
// The texts reach here as the readers take them (xmldom::ValueText): without
// comments and without the white space around them, which are never part of
// a value.

#include <string>
#include <string_view>

namespace value_reading {

// How a reader takes a text.
enum class Reading {
    kNumber,       // the number it starts with, as C's atof reads it (AtofLike)
    kWholeNumber,  // the whole number it starts with, as C's atoi reads it (AtoiLike)
    kDate,         // year-month-day (Date)
    kListItem,     // the name of an item of a list
    kSwitch,       // TRUE or FALSE
    kText,         // kept as written
    kOwn,          // a hook of the model reads it its own way: not checked here
};

// The text as a finding shows it between its tags: control characters (a
// line end, a tab inside the text) as \n, \r, \t or \xNN, so that a finding
// stays one line of the log.
std::string Shown(std::string_view text);

// "<tag>text</tag>", the text shown as above.
std::string Element(std::string_view tag, std::string_view text);

// What a reader of `reading` does with a text it does not read whole: the
// words after the element in a finding ("is not wholly a number: it is read
// as 61"); empty when the text reads whole. Empty texts, list items,
// switches, texts kept as written and texts a hook reads are left to their
// readers: empty here.
std::string Slip(Reading reading, std::string_view text);

// The parts of Slip, one per reading.
std::string NumberSlip(std::string_view text);
std::string WholeNumberSlip(std::string_view text);
std::string DateSlip(std::string_view text);

// Whether two texts differ only in letter case, or not at all (ASCII).
bool SameIgnoringCase(std::string_view a, std::string_view b);

// What an empty text reads as: "0", "no date (day number 0)", "FALSE", or
// empty where the reader tells it itself (a list item: the list's first
// item; a text: the empty text).
std::string EmptyReadsAs(Reading reading);

}  // namespace value_reading
