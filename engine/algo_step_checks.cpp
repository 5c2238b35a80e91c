#include "engine/algo_step_checks.h"

#include <charconv>

#include "core/data_container.h"
#include "core/data_field.h"
#include "core/int_text.h"

namespace {

// A tape's header line read as a loan holds the names of its columns: its
// row number reads 0, and a key cell reads its column's name. Said where a
// key cell does, so that the record tells what the line is.
std::string HeaderLineNote(const DataContainer& table, int row) {
    for (const DataFieldBase* key : {table.loanID, table.borrowerID, table.propertyID}) {
        if (key == nullptr || row >= key->RowCount() || key->IsNull(row)) continue;
        if (key->GetText(row) == key->Name())
            return " (a header line, not a loan: its " + key->Name() + " cell reads " + key->Name() + ")";
    }
    return {};
}

// `kind`, the item (its name and a suffix of the name, if any), ",Loan: "
// and the row.
std::string FailureText(std::string_view kind, std::string_view item, int row, std::string_view suffix = {}) {
    std::string text;
    text.reserve(kind.size() + item.size() + suffix.size() + 20);
    text.append(kind).append(item).append(suffix).append(",Loan: ").append(IntToString(row));
    return text;
}

}  // namespace

std::string AssumptionFailureText(std::string_view name, int row) {
    return FailureText("ASSUMPTION,", name, row);
}

std::string CalcFailureText(std::string_view condition, int row) {
    return FailureText("CALC,", condition, row);
}

std::string WithTapeRow(std::string_view text, const DataContainer& table,
                        const std::function<std::string(int row)>& lineOf) {
    constexpr std::string_view kLoan = ",Loan: ";
    const std::size_t at = text.find(kLoan);
    if (at == std::string_view::npos || table.rowNumber == nullptr) return {};
    // The row's digits end the text, or what the failure says of the loan
    // follows them after a comma or a colon.
    const std::size_t digitsAt = at + kLoan.size();
    const std::size_t cut = text.find_first_of(",:", digitsAt);
    const std::size_t digitsEnd = cut == std::string_view::npos ? text.size() : cut;
    const std::string_view digits = text.substr(digitsAt, digitsEnd - digitsAt);
    int row = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || row < 0 ||
        row >= table.RowCount() || row >= table.rowNumber->RowCount())
        return {};
    std::string named(text.substr(0, digitsEnd));
    named += ",tape row ";
    table.rowNumber->AppendText(row, named);
    if (lineOf) named += lineOf(row);
    named += HeaderLineNote(table, row);
    named += text.substr(digitsEnd);
    return named;
}

void table_read::Fail(Wording wording, std::string_view name, std::string_view suffix, int row, const void* vector,
                      std::size_t size, int index) {
    // The runtime's text is written out here: it differs between standard
    // libraries.
    const std::string_view kind =
        wording == Wording::kSubscript ? "invalid vector<T> subscript,assumption " : "ASSUMPTION,";
    std::string table(name);
    table.append(suffix);
    throw TableReadFailure(FailureText(kind, name, row, suffix),
                           TableReadFailure::Read{std::move(table), vector, size, index, row});
}

void table_read::Fail(Wording wording, std::string_view name, std::string_view suffix, TableReadFailure::Read read) {
    const std::string_view kind =
        wording == Wording::kSubscript ? "invalid vector<T> subscript,assumption " : "ASSUMPTION,";
    read.table = std::string(name);
    read.table.append(suffix);
    const int row = read.row;
    throw TableReadFailure(FailureText(kind, name, row, suffix), std::move(read));
}

void ThrowTableReadFailure(const TableReadFailure& read, std::string text) {
    throw TableReadFailure(text, read.Which());
}

void ThrowNamedReadFailure(std::string_view name, int row, std::string_view detail) {
    std::string text = AssumptionFailureText(name, row);
    const std::size_t at = text.size();
    text.append(detail);
    throw NamedReadFailure(text, at);
}

void ThrowAssumptionFailure(std::string_view name, int row) {
    throw std::runtime_error(AssumptionFailureText(name, row));
}

const SpectrumClass& BoundSpectrum(const SpectrumClass* spectrum, std::string_view name, int row) {
    if (spectrum == nullptr) ThrowAssumptionFailure(name, row);
    return *spectrum;
}

int TruncatedIndex(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return -1;
    return static_cast<int>(value);
}
