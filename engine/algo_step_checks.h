#pragma once
// Guards for the calculation steps: a loan-table column that the tape's field
// definitions did not bind, a spectrum that the configuration did not give or
// a table index outside an assumption table end the run with
// "ASSUMPTION,<name>,Loan: <row>" (or the model's own text) instead of
// reading outside memory.

#include <functional>
#include <cstddef>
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

// The failure of a read outside an assumption table (table_read::Entry below):
// std::out_of_range whose text names the table and the loan;
// Table() is the table's name, for a step whose own text takes the place
// of the read's (Guarded) and that names the table on the side. The read
// itself (the vector read, the index and the loan's row) lets the run say
// which index of the table it was and the loan's cells behind it
// (engine/table_read_detail.h).
class TableReadFailure : public std::out_of_range {
public:
    struct Read {
        std::string table;
        const void* vector = nullptr;
        std::size_t size = 0;
        int index = 0;
        int row = 0;
        // A read through a loan reader (engine/loan_reads.h): its dimension
        // (0 for IDX1), the loan's column the index was read from (null
        // where none), and the Code of the list whose item's ID the index is
        // where no column of the loan carries the list. Without a reader,
        // dimension is -1 and the model's list of assumptions says what the
        // index is.
        int dimension = -1;
        const void* cell = nullptr;
        std::string_view list = {};
        // The index is the scenario's, not the loan's.
        bool scenario = false;
    };
    TableReadFailure(const std::string& text, Read read) : std::out_of_range(text), read_(std::move(read)) {}
    std::string_view Table() const noexcept { return read_.table; }
    const Read& Which() const noexcept { return read_; }

private:
    Read read_;
};

// The same read failure under another text.
[[noreturn]] void ThrowTableReadFailure(const TableReadFailure& read, std::string text);

// A read by a loan's value that found no item or slot to read (a list
// without the item, a code outside a table's columns): std::out_of_range
// whose text is its own, and `Detail()` what it says of the read (":
// lstX has no item ..."), which a step's own text keeps after it.
class NamedReadFailure : public std::out_of_range {
public:
    NamedReadFailure(const std::string& text, std::size_t detailAt)
        : std::out_of_range(text), detailAt_(detailAt) {}
    std::string_view Detail() const noexcept { return std::string_view(what()).substr(detailAt_); }

private:
    std::size_t detailAt_;
};
// Throws NamedReadFailure "ASSUMPTION,<name>,Loan: <row>" followed by
// `detail`.
[[noreturn, gnu::cold]] void ThrowNamedReadFailure(std::string_view name, int row, std::string_view detail);

// Runs the look-ups of one step; a failure leaves with the step's assumption
// text: an out-of-range failure as std::out_of_range, any other as
// std::runtime_error.
template <class LookUps>
void Guarded(std::string_view name, int row, LookUps&& lookUps) {
    try {
        lookUps();
    } catch (const TableReadFailure& read) {
        // The step's text, and still which read of which table it was.
        ThrowTableReadFailure(read, AssumptionFailureText(name, row));
    } catch (const NamedReadFailure& read) {
        // The step's text, and what the read found missing after it.
        ThrowNamedReadFailure(name, row, read.Detail());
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

// The one checked read of an assumption table by a loan's code (a list
// item's ID, an insurer, a region, a band, the scenario a loan is run in):
// outside the table, it ends the run with a text that names the table and
// the loan, to which the pool run adds the loan's tape row. A read that is
// not by a loan's code (the pool's figures, the set's own derivations) uses
// CheckedAt (core/checked_read.h).

namespace table_read {

// How a read outside its table is worded: the assumption failure text
// ("ASSUMPTION,<table>,Loan: <row>"), or, where the model quotes the
// runtime's own text, "invalid vector<T> subscript,assumption <table>,Loan:
// <row>".
enum class Wording { kAssumption, kSubscript };

// Whether `index` lies outside `table`: below 0, past its end, or on a slot
// from 1 on that no Cell of the configuration gives (core/table_slots.h):
// the slot past the last index of a table numbered from 0 is as far outside
// the table as the one after it. A negative index converts to a size past
// every table's.
template <class T, class A>
[[gnu::always_inline]] inline bool Outside(const std::vector<T, A>& table, int index) {
    return static_cast<std::size_t>(index) >= table.size() || table_slots::IsUngiven(&table, index);
}

// Throws the TableReadFailure of the table `name` followed by `suffix` (a
// variant's, or none) read for the loan at `row`, at `index` of the vector
// at `vector` of `size` entries.
[[noreturn, gnu::cold]] void Fail(Wording wording, std::string_view name, std::string_view suffix, int row,
                                  const void* vector, std::size_t size, int index);
// The same, of a read whose Read says more (its dimension and cell): `read`
// holds the vector, size, index, row and what more it knows; its table is
// set here.
[[noreturn, gnu::cold]] void Fail(Wording wording, std::string_view name, std::string_view suffix,
                                  TableReadFailure::Read read);

// The read itself, in the per-loan steps' every read: inside the step, with
// the text built only on a failure.
template <Wording kWording, class T, class A>
[[gnu::always_inline]] inline const T& Entry(const std::vector<T, A>& table, int index, std::string_view name,
                                             std::string_view suffix, int row) {
    // Slot 0 of a code no Cell gives is read as it always was (and said
    // where the loan's cells give the code).
    if (Outside(table, index) && !table_slots::ReadsSlotAsBefore(&table, table.size(), index, row)) [[unlikely]]
        Fail(kWording, name, suffix, row, &table, table.size(), index);
    return table[static_cast<std::size_t>(index)];
}

}  // namespace table_read

// A table index from a stored band or class value, truncated toward zero;
// -1 (outside every table) for a value that no int can hold.
int TruncatedIndex(double value);
