#pragma once
// The portfolio amortisation figures of a German run: monthly profiles that
// the German algorithm adds every included loan to, once, in the first
// scenario of each chunk, and the result sets that the report operators
// "AMORTSETCOMMON" and "AMORTSET" build from them. Nothing clears them during
// a run but the run driver's reset before a logical-group run.
//
// The record has no lock of its own: every German operation that reads or
// changes it holds the program lock (models/common/program_lock.h).

#include <map>
#include <vector>

#include "engine/algo_state.h"

class AlgoStateGER : public AlgoState {
public:
    using Profile = std::vector<double>;
    // Result sets by key, in key order.
    using ResultSets = std::map<int, Profile>;

    // Empties every profile and result set and sets the key to 0.
    void Clear();

    // The key of the current result set: 0 after "AMORTSETCOMMON", one more
    // at the start of every "AMORTSET".
    int resultKey_ = 0;
    // Entry k: minus the scheduled principal of months 0 to k of the loans
    // added so far. The algorithm keeps it as the running sum of
    // `installment_` and brings it up to date before it is read.
    Profile scheduledBalanceChange_;
    // Entry k: the scheduled principal of month k of the loans added so far.
    Profile installment_;
    // Entry k: the current balance of the loans added so far whose remaining
    // term is above k months.
    Profile cutOffBalance_;
    // Entry k: the scheduled pool balance of month k over `cutOffBalance_`[k].
    Profile eadProfile_;
    // The long-term average cumulative foreclosure frequency by month.
    Profile ltAvgFFCurve_;
    // The cumulative frequency of the loan added last, given its seasoning.
    Profile ffCurveLoan_;
    // The loans' curves weighted by their balances; divided by the pool
    // balance by "AMORTSETCOMMON".
    Profile portfolioFFCurve_;
    Profile marginalDefaultsDIA_;
    Profile marginalDefaultTiming_;
    Profile cumulativeDefaultTiming_;
    Profile amortisationProfile_;
    ResultSets rrExclCarryCost_;
    ResultSets rrInclCarryCost_;
    ResultSets cumWAFF_;
    ResultSets eadWeightedFF_;
    ResultSets lossExclCarryCost_;
    ResultSets lossInclCarryCost_;
    ResultSets cumLossExclCarryCost_;
    ResultSets cumLossInclCarryCost_;
};

// Entry k of a profile or result set; 0 where it is shorter (no loan has
// reached that month, or none was added at all).
inline double ProfileEntry(const std::vector<double>& profile, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < profile.size() ? profile[static_cast<std::size_t>(k)] : 0.0;
}
