#include "core/growth_powers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

struct Powers {
    int filled = 0;
    std::array<double, kGrowthPeriods + 1> byPeriod{};
};

}  // namespace

const double* GrowthPowers(const PrincipalSchedule& schedule, double rate, int periods) {
    constexpr std::size_t kMostRates = 4096;
    thread_local std::unordered_map<std::uint64_t, Powers> byRate;
    std::uint64_t key;
    std::memcpy(&key, &rate, sizeof key);
    auto found = byRate.find(key);
    if (found == byRate.end()) {
        if (byRate.size() >= kMostRates) byRate.clear();
        found = byRate.emplace(key, Powers{}).first;
    }
    Powers& powers = found->second;
    for (const int last = std::min(periods, kGrowthPeriods); powers.filled < last;) {
        ++powers.filled;
        powers.byPeriod[static_cast<std::size_t>(powers.filled)] = schedule.Growth(powers.filled);
    }
    return powers.byPeriod.data();
}
