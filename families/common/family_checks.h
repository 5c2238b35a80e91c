#pragma once
// Guards of the family steps that work on the pool rather than on a loan: a
// scenario value outside the family's per-scenario figures, and a pool-level
// read outside an assumption table, end the run with a text that names them
// instead of reading outside memory. (Per-loan reads use
// engine/algo_step_checks.h, whose texts name the loan.)

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// "ASSUMPTION," + name + ",Index: " + the index.
std::string PoolAssumptionFailureText(std::string_view name, int index);

// Entry `index` of a table read for the pool; std::out_of_range with the
// pool failure text when the index lies outside it.
template <class T>
const T& PoolTableEntry(const std::vector<T>& table, int index, std::string_view name) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        throw std::out_of_range(PoolAssumptionFailureText(name, index));
    return table[static_cast<std::size_t>(index)];
}
template <class T>
const T& PoolTableEntry(const std::vector<std::vector<T>>& table, int i, int j, std::string_view name) {
    const std::vector<T>& row = PoolTableEntry(table, i, name);
    if (j < 0 || static_cast<std::size_t>(j) >= row.size())
        throw std::out_of_range(PoolAssumptionFailureText(name, j));
    return row[static_cast<std::size_t>(j)];
}

// The spectrum of a pool-level look-up; std::runtime_error "ASSUMPTION,<name>,
// Pool" when the configuration gives none.
class SpectrumClass;
const SpectrumClass& PoolSpectrum(const SpectrumClass* spectrum, std::string_view name);

// A position on the complete rating scale (0 to 17) that the configured lists
// give a scenario; outside it std::runtime_error "<model> model: scale
// position <position> has no entry in the <model> pool figures (positions 0
// to 17)".
int CheckedScalePosition(int position, std::string_view model);

// The scenario value itself when the family's per-scenario figures hold it
// (0 to count - 1); otherwise std::runtime_error "<model> model: scenario
// <value> has no entry in the <model> per-scenario figures (scenario values
// 0 to <count - 1>)".
int CheckedScenarioValue(int value, int count, std::string_view model);
