#include "models/ger/loan_schedules_ger.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/parallel_groups.h"

int LastScheduledMonth(const ScheduleTerms& terms, int horizonMonths) {
    return std::max(0, std::min(terms.months, horizonMonths - 1));
}

std::uint64_t RatePowers::Key(double rate) { return std::bit_cast<std::uint64_t>(rate); }

namespace {

// Extends the powers of a rate to `count` entries.
void Extend(std::vector<double>& powers, double rate, int count) {
    for (int j = static_cast<int>(powers.size()); j < count; ++j) powers.push_back(std::pow(1.0 + rate, j));
}

}  // namespace

const double* RatePowers::Powers(double rate, int count) {
    const std::uint64_t key = Key(rate);
    auto it = powers_.find(key);
    if (it == powers_.end()) {
        if (powers_.size() >= kMaxRates) powers_.clear();
        it = powers_.emplace(key, std::vector<double>()).first;
    }
    Extend(it->second, rate, count);
    return it->second.data();
}

void RatePowers::Prepare(std::vector<std::pair<double, int>>& needs) {
    // The longest need of each rate, for the rates whose powers fall short.
    std::sort(needs.begin(), needs.end(), [](const auto& a, const auto& b) {
        return Key(a.first) != Key(b.first) ? Key(a.first) < Key(b.first) : a.second > b.second;
    });
    needs.erase(std::unique(needs.begin(), needs.end(),
                            [](const auto& a, const auto& b) { return Key(a.first) == Key(b.first); }),
                needs.end());
    if (powers_.size() + needs.size() > kMaxRates) powers_.clear();
    std::erase_if(needs, [this](const auto& need) {
        const auto it = powers_.find(Key(need.first));
        return it != powers_.end() && static_cast<int>(it->second.size()) >= need.second;
    });
    if (needs.size() < kParallelFrom) {
        for (const auto& [rate, count] : needs) Powers(rate, count);
        return;
    }
    // Each rate's powers on one thread, entered in the rates' order after.
    std::vector<std::vector<double>> computed(needs.size());
    for (std::size_t i = 0; i < needs.size(); ++i) {
        const auto it = powers_.find(Key(needs[i].first));
        if (it != powers_.end()) computed[i] = std::move(it->second);
    }
    parallel_groups::ForEachGroup(static_cast<int>(needs.size()), [&](int i) {
        const auto at = static_cast<std::size_t>(i);
        Extend(computed[at], needs[at].first, needs[at].second);
    });
    for (std::size_t i = 0; i < needs.size(); ++i) powers_[Key(needs[i].first)] = std::move(computed[i]);
}
