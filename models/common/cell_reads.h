#pragma once
// Reads of a loan-table cell or of a band that the steps of several models
// share.

#include <string_view>

#include "core/data_field.h"

class SpectrumClass;

// Whether a flag-like column is true in the row (any number but 0).
inline bool IsTrue(const DataFieldBase& column, int row) { return column.GetNumber(row) != 0.0; }

// The band ID of a value in a spectrum the configuration must give; the
// assumption failure text names the spectrum when it is not given.
double BandID(const SpectrumClass* spectrum, std::string_view name, double value, int row);
// The same, truncated toward zero to a table index (-1 for an ID no int
// holds).
int Band(const SpectrumClass* spectrum, std::string_view name, double value, int row);

// The row's text as the result files print it: a list's display text, a text
// column's text, another column's printed value. Valid until the thread's
// next call; builds no new string.
std::string_view PrintedText(const DataFieldBase& column, int row);
inline bool PrintedTextIs(const DataFieldBase& column, int row, std::string_view text) {
    return PrintedText(column, row) == text;
}

// The row's text as the tape's words name it: a list's item name (not its
// display text), a text column's text, another column's printed value; empty
// for a cell the tape left empty. Valid until the thread's next call.
std::string_view ItemText(const DataFieldBase& column, int row);
inline bool ItemTextIs(const DataFieldBase& column, int row, std::string_view text) {
    return ItemText(column, row) == text;
}
