#include "engine/algo_step_checks.h"

#include <charconv>

#include "core/data_container.h"
#include "core/data_field.h"
#include "core/int_text.h"

namespace {

std::string FailureText(std::string_view kind, std::string_view item, int row) {
    std::string text;
    text.reserve(kind.size() + item.size() + 20);
    text.append(kind).append(item).append(",Loan: ").append(IntToString(row));
    return text;
}

}  // namespace

std::string AssumptionFailureText(std::string_view name, int row) {
    return FailureText("ASSUMPTION,", name, row);
}

std::string CalcFailureText(std::string_view condition, int row) {
    return FailureText("CALC,", condition, row);
}

std::string WithTapeRow(std::string_view text, const DataContainer& table) {
    constexpr std::string_view kLoan = ",Loan: ";
    const std::size_t at = text.rfind(kLoan);
    if (at == std::string_view::npos || table.rowNumber == nullptr) return {};
    const std::string_view digits = text.substr(at + kLoan.size());
    int row = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || row < 0 ||
        row >= table.RowCount() || row >= table.rowNumber->RowCount())
        return {};
    std::string named(text);
    named += ",tape row ";
    table.rowNumber->AppendText(row, named);
    return named;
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
