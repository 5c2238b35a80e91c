/*
 * Sums balances by maturity year into overlapping three-year windows, and reads a window of the
 * run state back as text, either its label or its share of the total balance.
 */
#include "families/common/maturity_windows.h"

#include <cstdio>
#include <string>

void BuildMaturityWindows(const std::map<int, double>& byYear, AlgoState::LabelledList& windows) {
    if (byYear.empty()) return;
    const int first = byYear.begin()->first;
    const int last = byYear.rbegin()->first;
    for (int year = first; year <= last; ++year) {
        double amount = 0.0;
        // A balance enters up to three windows, so the windows do not add up to the pool. With
        // 2035 as the last key, window 2034 adds 2034 and 2035 only.
        for (int k = year; k <= year + 2 && k <= last; ++k) {
            auto it = byYear.find(k);
            if (it != byYear.end()) amount += it->second;
        }
        windows.emplace_back(std::to_string(year) + " - " + std::to_string(year + 2), amount);
    }
}

namespace {

const AlgoState::LabelledList::value_type* Window(const AlgoState& state, int index) {
    const AlgoState::LabelledList& windows = state.IOMaturityWindows_;
    // The test for less than 1 comes first, so a negative index never reaches the unsigned cast.
    // With seven entries, 1 to 6 are answered.
    if (index < 1 || static_cast<std::size_t>(index) >= windows.size()) return nullptr;
    return &windows[static_cast<std::size_t>(index) - 1];
}

}  // namespace

std::string MaturityWindowYear(const AlgoState& state, int index) {
    const auto* window = Window(state, index);
    return window == nullptr ? " " : window->first;
}

std::string MaturityWindowYearPerc(const AlgoState& state, int index) {
    const auto* window = Window(state, index);
    if (window == nullptr) return " ";
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", window->second / state.TotalBalance_);
    return text;
}
