#pragma once
// Guards for the calculation steps: a loan-table column that the tape's field
// definitions did not bind, a spectrum that the configuration did not give or
// a table index outside an assumption table end the run with
// "ASSUMPTION,<name>,Loan: <row>" instead of reading outside memory.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_slots.h"

class DataContainer;
class SpectrumClass;

// "ASSUMPTION," + name + ",Loan: " + the row index.
std::string AssumptionFailureText(std::string_view name, int row);
// "CALC," + condition + ",Loan: " + the row index.
std::string CalcFailureText(std::string_view condition, int row);

// The row index names the loan's row in its chunk's table, which a user
// cannot trace in the tape: a failure text with ",Loan: " and a row of
// `table` (ending the text or followed by a comma or a colon and more) gets
// ",tape row "
// and that row's "rowNumber" (as its result rows carry it) right after the
// row, then, for a header line of the tape read as a loan (a key cell that
// reads its column's name), " (a header line, not a loan: its loanID cell
// reads loanID)". Empty when the text names no row of the table or the
// table has no "rowNumber" column. `lineOf`, when given, says more of the
// row right after its number (the tape and line of a run of several tapes,
// " (line 3 of ./b.csv)").
std::string WithTapeRow(std::string_view text, const DataContainer& table,
                        const std::function<std::string(int row)>& lineOf = {});

// std::runtime_error with the assumption failure text.
[[noreturn]] void ThrowAssumptionFailure(std::string_view name, int row);

// Runs the look-ups of one step; a failure leaves with the step's assumption
// text: an out-of-range failure as std::out_of_range, any other as
// std::runtime_error.
template <class LookUps>
void Guarded(std::string_view name, int row, LookUps&& lookUps) {
    try {
        lookUps();
    } catch (const std::out_of_range&) {
        throw std::out_of_range(AssumptionFailureText(name, row));
    } catch (const std::exception&) {
        throw std::runtime_error(AssumptionFailureText(name, row));
    }
}

// The column behind a loan-table member; throws when it is not bound.
template <class Column>
Column& BoundColumn(Column* column, std::string_view name, int row) {
    if (column == nullptr) ThrowAssumptionFailure(name, row);
    return *column;
}

// Reaches a member of the loan table `table` for `row` under its own name.
#define LUMO_COLUMN(table, member, row) BoundColumn((table).member, #member, (row))

// A spectrum binding of the assumption set; throws when it is unset.
const SpectrumClass& BoundSpectrum(const SpectrumClass* spectrum, std::string_view name, int row);

// Entry `index` of an assumption table; std::out_of_range with the assumption
// failure text when the index lies outside it, or on a slot from 1 on that
// no Cell of the configuration gives (core/table_slots.h): the slot past
// the last index of a table numbered from 0 is as far outside the table as
// the one after it.
template <class T>
const T& TableEntry(const std::vector<T>& table, int index, std::string_view name, int row) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size() || table_slots::IsUngiven(&table, index))
        throw std::out_of_range(AssumptionFailureText(name, row));
    return table[static_cast<std::size_t>(index)];
}

// table[i][j] and table[i][j][k] of two- and three-dimensional tables.
template <class T>
const T& TableEntry(const std::vector<std::vector<T>>& table, int i, int j, std::string_view name,
                    int row) {
    return TableEntry(TableEntry(table, i, name, row), j, name, row);
}
template <class T>
const T& TableEntry(const std::vector<std::vector<std::vector<T>>>& table, int i, int j, int k,
                    std::string_view name, int row) {
    return TableEntry(TableEntry(table, i, j, name, row), k, name, row);
}

// A table index from a stored band or class value, truncated toward zero;
// -1 (outside every table) for a value that no int can hold.
int TruncatedIndex(double value);
