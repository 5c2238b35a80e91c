#include "engine/algo_step_checks.h"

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
