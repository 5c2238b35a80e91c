/*
 * Each check either returns a value the caller can use at once or throws, and the message is put
 * together only when a check fails. PoolAssumptionFailureText serves the table reads in the
 * header, which throw std::out_of_range, while the checks defined here throw std::runtime_error.
 */
#include "families/common/family_checks.h"

#include "core/int_text.h"
#include "engine/algo_state.h"

std::string PoolAssumptionFailureText(std::string_view name, int index) {
    std::string text("ASSUMPTION,");
    text.append(name).append(",Index: ").append(IntToString(index));
    return text;
}

int CheckedScenarioValue(int value, int count, std::string_view model) {
    // The count is one past the last valid value: with count 8, value 7 passes and 8 throws.
    if (value < 0 || value >= count) {
        const std::string name(model);
        throw std::runtime_error(name + " model: scenario " + IntToString(value) + " has no entry in the " + name +
                                 " per-scenario figures (scenario values 0 to " + IntToString(count - 1) + ")");
    }
    return value;
}

const SpectrumClass& PoolSpectrum(const SpectrumClass* spectrum, std::string_view name) {
    if (spectrum == nullptr) throw std::runtime_error("ASSUMPTION," + std::string(name) + ",Pool");
    return *spectrum;
}

int CheckedScalePosition(int position, std::string_view model) {
    if (position < 0 || position >= AlgoState::kScalePositions) {
        const std::string name(model);
        throw std::runtime_error(name + " model: scale position " + IntToString(position) + " has no entry in the " +
                                 name + " pool figures (positions 0 to " +
                                 IntToString(AlgoState::kScalePositions - 1) + ")");
    }
    return position;
}
