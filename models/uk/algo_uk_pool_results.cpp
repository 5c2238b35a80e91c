// Pool results of the UK model: interest-only maturity concentration, the
// weighted recovery rates per year and the regional concentration.

#include <iostream>

#include "core/int_text.h"
#include "models/uk/algo_uk.h"
#include "results/deal_result_ids.h"

namespace {

// A year without an entry counts as 0; the look-up uses find so that reading does not add the year
// to the map.
double ValueOr0(const std::map<int, double>& map, int key) {
    const auto it = map.find(key);
    return it == map.end() ? 0.0 : it->second;
}

}  // namespace

// Turns the sums collected per loan into the interest-only concentration. Scenario 1 builds
// three-year windows of maturing balance and picks the window year that the other scenarios reuse,
// so it has to come before them.
void AlgoUK::CalcDealResults() {
    AlgoStateUK& s = *ukState_;
    const int scenario = AlgoStateUK::ScenarioRow(ukAssumptions_->aScenario);
    if (scenario == 1) {
        std::cout << "1\n";
        const int first = s.IOBalanceByMaturityYear_.empty() ? 0 : s.IOBalanceByMaturityYear_.begin()->first;
        const int last = s.IOBalanceByMaturityYear_.empty() ? 0 : s.IOBalanceByMaturityYear_.rbegin()->first;
        s.IOWindowFoFBalance_.clear();
        s.IOWindowRanking_.clear();
        for (int year = first; year <= last; ++year) {
            // Each year from first to last starts a window, even one in which nothing matures.
            // Balances of 100 in 2030, 50 in 2032 and 80 in 2034 give 150 for the 2030 window, 130
            // for 2032 and 80 for 2034, whose later years lie past the end.
            s.IOWindowBalance_[year] = 0.0;
            for (int j = 0; j < 3 && year + j <= last; ++j) {
                const auto it = s.IOBalanceByMaturityYear_.find(year + j);
                if (it == s.IOBalanceByMaturityYear_.end()) continue;
                s.IOWindowBalance_[year] += it->second;
                s.IOWindowFoFBalance_[year] += ValueOr0(s.IOFoFBalanceByMaturityYear_[1], year + j);
            }
        }
        for (const auto& [year, balance] : s.IOWindowBalance_) s.IOWindowRanking_.emplace(balance, year);
        bool found = false;
        double largest = 0.0;
        for (const auto& [year, balance] : s.IOWindowFoFBalance_) {
            // The first window is taken whatever its balance; after that only a strictly larger
            // one replaces it, so on a tie the window met first stays.
            if (!found || balance > largest) {
                found = true;
                largest = balance;
                s.IOTopFoFWindowYear_ = year;
            }
        }
        int k = 0;
        // The ranking is keyed by balance and read from its back. With fewer than three windows
        // the remaining slots are not written.
        for (auto it = s.IOWindowRanking_.rbegin(); it != s.IOWindowRanking_.rend() && k < 3; ++it, ++k) {
            s.IOTopConcentrationValue_[static_cast<std::size_t>(k)] = it->first;
            s.IOTopConcentrationText_[static_cast<std::size_t>(k)] =
                IntToString(it->second) + " - " + IntToString(it->second + 2);
        }
    }
    // The window year stays the one chosen in scenario 1, so every scenario sums the same three
    // maturity years with its own weighted balances.
    const int top = static_cast<int>(s.IOTopFoFWindowYear_);
    const auto& weighted = s.IOFoFBalanceByMaturityYear_[static_cast<std::size_t>(scenario)];
    s.IOTopConcentrationFF_[static_cast<std::size_t>(scenario)] =
        ValueOr0(weighted, top) + ValueOr0(weighted, top + 1) + ValueOr0(weighted, top + 2);
}

// The meaning of index depends on the result: a year for the recovery vectors, a scenario row for
// the maturity concentration, a region for the geographic excess. The other results ignore it.
double AlgoUK::GetDealResult(int index, int resultId) {
    using namespace deal_result;
    const AlgoStateUK& s = *ukState_;
    // Indexes outside the figures answer 0.
    if (resultId >= kUkVectorRrAaa && resultId <= kUkVectorRrExp) {
        if (index < 0 || index >= AlgoStateUK::kYears) return 0.0;
        // Row 0 of the yearly balances is not a rating scenario's.
        const std::size_t row = static_cast<std::size_t>(resultId - kUkVectorRrAaa + 1);
        const double defaulted = s.YearDefaultBalance_[row][static_cast<std::size_t>(index)];
        // This is an average weighted by defaulted balance: 100 recovering 0.8 and 300 recovering
        // 0.4 give 200 / 400 = 0.5. A balance of practically zero answers 0 instead of being
        // divided by.
        return defaulted - 1e-13 > 0 ? s.YearRecoveredBalance_[row][static_cast<std::size_t>(index)] / defaulted : 0.0;
    }
    switch (resultId) {
        case kUkIoTopConcentrationFirstVal: return s.IOTopConcentrationValue_[0];
        case kUkIoTopConcentrationSecondVal: return s.IOTopConcentrationValue_[1];
        case kUkIoTopConcentrationThirdVal: return s.IOTopConcentrationValue_[2];
        case kUkIoMaturityTopConcFF:
            if (index < 0 || index >= AlgoStateUK::kScenarioRows) return 0.0;
            return s.IOTopConcentrationFF_[static_cast<std::size_t>(index)] / s.PoolBalance_;
        case kUkGeoConcAdj:
            if (index < 0 || index >= AlgoStateUK::kRegions) return 0.0;
            return s.RegionExcessExposure_[static_cast<std::size_t>(index)];
        case kUkGeoConcHit: return s.GeoConcentrationFactor_;
        default: return 0.0;
    }
}

std::string AlgoUK::GetDealResultText(int resultId) {
    using namespace deal_result;
    // The three text ids must be consecutive, as their distance from the first is the slot; any
    // other id answers an empty string.
    if (resultId >= kUkIoTopConcentrationFirstText && resultId <= kUkIoTopConcentrationThirdText)
        return ukState_->IOTopConcentrationText_[static_cast<std::size_t>(resultId - kUkIoTopConcentrationFirstText)];
    return std::string();
}
