#pragma once
// Small helpers the US steps share: numbered findings, stores into tape
// columns, clamps that treat NaN as the lower bound and the names of the
// product variant's tables.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_field_columns.h"
#include "core/int_text.h"
#include "engine/algo_step_checks.h"

namespace us {

// The amortisation methods of loanAmortisationMethod: fixed rate, adjustable
// rate.
inline constexpr int kFixed = 1;
inline constexpr int kAdjustable = 2;

// Findings of a loan check: the counter of each finding followed by its
// literal, appended in check order to a buffer the thread reuses.
class Findings {
public:
    explicit Findings(std::string& buffer) : text_(buffer) { text_.clear(); }
    void Add(std::string_view literal) {
        ++count_;
        text_.append(IntToString(count_)).append(literal);
    }
    // Adds the finding when the condition holds; returns the condition, for
    // the checks that an "else" links to it.
    bool AddIf(bool condition, std::string_view literal) {
        if (condition) Add(literal);
        return condition;
    }
    int Count() const { return count_; }
    const std::string& Text() const { return text_; }

private:
    std::string& text_;
    int count_ = 0;
};

// Stores a number into a tape column as its setter does (a Decimal column
// counts the cell as given, the other types leave the marks alone), unless
// the column is read-only.
inline void StoreNumber(DataFieldBase& column, int row, double value) { column.StoreNumber(row, value); }

// Stores a number into a tape column leaving its missing mark as it was, so
// that later checks still see the tape's gap (unless read-only).
inline void StoreKeepingMark(DataFieldBase& column, int row, double value) {
    if (column.IsReadOnly()) return;
    if (column.TypeCode() == DataFieldType::kDecimal)
        static_cast<DataFieldDecimal&>(column).SetNumberKeepingMark(row, value);
    else
        column.StoreNumber(row, value);
}

// min(max(value, low), high) with NaN taken as the lower bound.
inline double Clamp(double value, double low, double high) {
    if (!(value > low)) return low;
    return value > high ? high : value;
}

// The name of a table of the product variant's: its stem and the suffix
// of the set's variant. A failure names the table as the configuration
// writes it ("aCRA_P"), so that a user finds the table that is missing.
struct StemName {
    std::string_view stem;
    std::string_view suffix;
};

// Whether the loan checks exclude a loan of this state as of no state
// ("State Missing"): an empty cell, or a territory the model has no figures
// for. Its figures are written nowhere, so the reads by its state say
// nothing of it.
inline bool StateTheChecksExclude(bool empty, std::string_view state) {
    return empty || state == "PR" || state == "VI" || state == "GU";
}

// The last character of a text; 0 for an empty text.
inline char LastChar(std::string_view text) { return text.empty() ? '\0' : text.back(); }

}  // namespace us
