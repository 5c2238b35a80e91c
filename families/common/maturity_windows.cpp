#include "families/common/maturity_windows.h"

#include <string>

void BuildMaturityWindows(const std::map<int, double>& byYear, AlgoState::LabelledList& windows) {
    if (byYear.empty()) return;
    const int first = byYear.begin()->first;
    const int last = byYear.rbegin()->first;
    for (int year = first; year <= last; ++year) {
        double amount = 0.0;
        for (int k = year; k <= year + 2 && k <= last; ++k) {
            auto it = byYear.find(k);
            if (it != byYear.end()) amount += it->second;
        }
        windows.emplace_back(std::to_string(year) + " - " + std::to_string(year + 2), amount);
    }
}
