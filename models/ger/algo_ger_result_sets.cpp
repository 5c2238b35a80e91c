// The pool figures of the amortisation profile: "AMORTSETCOMMON" turns the
// profiles into the pool's default timing and amortisation, each "AMORTSET"
// makes the next result set from a WAFF and two recovery rates, and the
// getters read a result set by its key.

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "config/assumptions.h"
#include "core/debug_log.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/commit/run_files.h"
#include "models/common/program_lock.h"
#include "models/ger/algo_ger.h"
#include "models/ger/amortisation_file_ger.h"

namespace {

// The result set of a key; null when no AMORTSET made one.
const std::vector<double>* Find(const AlgoStateGER::ResultSets& sets, int key) {
    // A lookup with find leaves the map as it is, so asking for an unknown key never creates an
    // empty set.
    const auto it = sets.find(key);
    return it == sets.end() ? nullptr : &it->second;
}

// The largest entry (the first of equal ones); 0 for a key without a set.
double Largest(const AlgoStateGER::ResultSets& sets, int key) {
    const std::vector<double>* set = Find(sets, key);
    if (set == nullptr || set->empty()) return 0.0;
    return *std::max_element(set->begin(), set->end());
}

// 1 - (sum of the losses) / (sum of the EAD-weighted frequencies); 0 for a
// key without a set.
double RecoveryRate(const AlgoStateGER::ResultSets& losses, const AlgoStateGER::ResultSets& weighted, int key) {
    const std::vector<double>* loss = Find(losses, key);
    const std::vector<double>* frequency = Find(weighted, key);
    if (loss == nullptr || frequency == nullptr || loss->empty()) return 0.0;
    // The divisor is the plain EAD-weighted frequency, while the losses come from the blended one.
    // On the fixture loan 1 - 0.007775 / 0.021572 = 0.639573. A set that exists but whose
    // frequencies sum to 0 gives 0 / 0, a NaN, unlike a missing key, which gives 0.
    return 1 - std::accumulate(loss->begin(), loss->end(), 0.0) /
                   std::accumulate(frequency->begin(), frequency->end(), 0.0);
}

}  // namespace

// The steps run in a fixed order: the balance is stored before the curve is divided by it, the
// marginal defaults read the divided curve, and each timing step reads the one before. Resetting
// the key does not erase older result sets; they stay readable until an AMORTSET writes their key
// again.
void AlgoGER::AmortSetCommon(double value) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    State().resultKey_ = 0;
    commonBalance_ = value;
    CalcEADProfile(value);
    DivideByCommonBalance();
    const double sum = CalcMarginalDefaultsDIA();
    CalcMarginalDefaultTiming(sum);
    CalcCumulativeDefaultTiming();
    CalcAmortisationProfile(value);
}

// Runs over the whole horizon, longer than the curve in the fixture (600 months against 25). The
// scheduled change is negative as principal is repaid: month 1 gives (150000 - 8157.65) / 150000 =
// 0.945616. A month with no cut-off balance gets 0 instead of a division by zero.
void AlgoGER::CalcEADProfile(double balance) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    RefreshScheduledBalanceChange();
    AlgoStateGER& state = State();
    const int months = HorizonMonths();
    state.eadProfile_.resize(static_cast<std::size_t>(months));
    for (int k = 0; k < months; ++k) {
        const double cutOff = ProfileEntry(state.cutOffBalance_, k);
        state.eadProfile_[static_cast<std::size_t>(k)] =
            cutOff != 0 ? (ProfileEntry(state.scheduledBalanceChange_, k) + balance) / cutOff : 0.0;
    }
}

// Divides the curve in place, so every further call scales it down again. The default timing
// survives this because it is a ratio of two figures from the same curve.
void AlgoGER::DivideByCommonBalance() {
    ProgramLock::Guard lock;
    AddPendingLoans();
    for (double& entry : State().portfolioFFCurve_) entry /= commonBalance_;
}

// Takes the month-on-month rise of the cumulative curve times that month's adjustment, and returns
// the total that CalcMarginalDefaultTiming divides by. Month 0 has no predecessor and stays 0, so
// entry 0 of aDIAAdj is never used.
double AlgoGER::CalcMarginalDefaultsDIA() {
    ProgramLock::Guard lock;
    AddPendingLoans();
    AlgoStateGER& state = State();
    const std::vector<double>& adjustment = German().aDIAAdj;
    const int months = CurveMonths();
    std::vector<double>& marginal = state.marginalDefaultsDIA_;
    marginal.resize(static_cast<std::size_t>(months));
    double sum = 0.0;
    for (int k = 0; k < months; ++k) {
        double entry = 0.0;
        if (k >= 1) {
            // The vector's index operator does not check bounds, so this test must come before the
            // read. With 20 entries and a 25-month curve, month 20 is the first to throw.
            if (static_cast<std::size_t>(k) >= adjustment.size()) {
                // Raised inside a report, whose record names only the report.
                rmbs::logWriter::WriteDebugRecordOnce(
                    "Warning", "AlgoGER::CalcMarginalDefaultsDIA", __LINE__,
                    "assumption aDIAAdj has no entry for month " + IntToString(k) + " of the long-term average curve");
                throw std::out_of_range("ASSUMPTION,aDIAAdj,Month: " + IntToString(k));
            }
            entry = (ProfileEntry(state.portfolioFFCurve_, k) - ProfileEntry(state.portfolioFFCurve_, k - 1)) *
                    adjustment[static_cast<std::size_t>(k)];
        }
        marginal[static_cast<std::size_t>(k)] = entry;
        sum += entry;
    }
    return sum;
}

// Turns the marginal defaults into shares that add up to 1. A sum of 0, as in a pool without
// loans, gives all zeros.
void AlgoGER::CalcMarginalDefaultTiming(double sum) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    AlgoStateGER& state = State();
    const std::vector<double>& marginal = state.marginalDefaultsDIA_;
    std::vector<double>& timing = state.marginalDefaultTiming_;
    timing.resize(marginal.size());
    for (std::size_t k = 0; k < marginal.size(); ++k) timing[k] = sum != 0 ? marginal[k] / sum : 0.0;
}

void AlgoGER::CalcCumulativeDefaultTiming() {
    ProgramLock::Guard lock;
    AddPendingLoans();
    AlgoStateGER& state = State();
    const std::vector<double>& timing = state.marginalDefaultTiming_;
    std::vector<double>& cumulative = state.cumulativeDefaultTiming_;
    cumulative.resize(timing.size());
    // Month 0 is set to 0, which equals its timing; the running sum then reaches 1 in the last
    // month unless all timings are 0.
    for (std::size_t k = 0; k < timing.size(); ++k) cumulative[k] = k == 0 ? 0.0 : timing[k] + cumulative[k - 1];
}

void AlgoGER::CalcAmortisationProfile(double balance) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    RefreshScheduledBalanceChange();
    AlgoStateGER& state = State();
    const int months = CurveMonths();
    state.amortisationProfile_.resize(static_cast<std::size_t>(months));
    // The numerator uses the stored common balance and the divisor the parameter; AmortSetCommon
    // passes the same value for both, so a month without any scheduled change reads 1.
    for (int k = 0; k < months; ++k)
        state.amortisationProfile_[static_cast<std::size_t>(k)] =
            (ProfileEntry(state.scheduledBalanceChange_, k) + commonBalance_) / balance;
}

// Needs the EAD profile and default timing left by AmortSetCommon. The caller's index is ignored:
// the key is a running count, so a second call with index 7 still makes key 2.
void AlgoGER::AmortSet(double /*index*/, double waff, double rrExclCarryCost, double rrInclCarryCost,
                       double /*fifth*/) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    AlgoStateGER& state = State();
    const AssumptionsGER& a = German();
    const int key = ++state.resultKey_;
    const auto months = static_cast<std::size_t>(CurveMonths());
    std::vector<double>& cumWAFF = state.cumWAFF_[key];
    std::vector<double>& weighted = state.eadWeightedFF_[key];
    std::vector<double>& lossExcl = state.lossExclCarryCost_[key];
    std::vector<double>& cumLossExcl = state.cumLossExclCarryCost_[key];
    std::vector<double>& lossIncl = state.lossInclCarryCost_[key];
    std::vector<double>& cumLossIncl = state.cumLossInclCarryCost_[key];
    // A key can be written again after AmortSetCommon resets the count, so old figures are cleared
    // here. The two recovery rate sets are only resized, because the loop below overwrites each of
    // their months.
    for (std::vector<double>* set : {&cumWAFF, &weighted, &lossExcl, &cumLossExcl, &lossIncl, &cumLossIncl})
        set->assign(months, 0.0);
    std::vector<double>& rrExcl = state.rrExclCarryCost_[key];
    std::vector<double>& rrIncl = state.rrInclCarryCost_[key];
    rrExcl.resize(months, 0.0);
    rrIncl.resize(months, 0.0);

    // The EAD-weighted frequency of each month (none in month 0).
    const std::vector<double>& ead = state.eadProfile_;
    const std::vector<double>& timing = state.marginalDefaultTiming_;
    double weightedSum = 0.0;
    for (std::size_t k = 0; k < months; ++k) {
        weighted[k] = k >= 1 && k < ead.size() ? ead[k] * waff * ProfileEntry(timing, static_cast<int>(k)) : 0.0;
        weightedSum += weighted[k];
    }

    // aWassFF moves between the given WAFF (0) and the EAD-weighted sum (1). With 0.5: 0.5 x 0.05
    // + 0.5 x 0.021572 = 0.035786.
    const double blended = (1 - a.aWassFF) * waff + a.aWassFF * weightedSum;
    for (std::size_t k = 0; k < months; ++k) {
        // Recovery rates rise as the exposure amortises, up to the cap.
        const double exposure = ProfileEntry(ead, static_cast<int>(k));
        // An exposure of 0.945616 gives 1.0575, lifting a rate of 0.7 to 0.7403; with a cap of 1.2
        // the uplift stops growing below an exposure of 0.8333. No exposure gives a recovery rate
        // of 0, so that month's defaults are lost in full.
        const double uplift = exposure <= 0 ? 0.0 : std::min(1 / exposure, a.aRRUCap);
        rrExcl[k] = uplift * rrExclCarryCost;
        rrIncl[k] = uplift * rrInclCarryCost;

        // The blended WAFF is spread by the timing shares, so the cumulative figure ends at the
        // blended WAFF itself.
        const double defaults = blended * ProfileEntry(timing, static_cast<int>(k));
        cumWAFF[k] = k >= 1 ? defaults + cumWAFF[k - 1] : defaults;
        lossExcl[k] = (1 - rrExcl[k]) * defaults;
        lossIncl[k] = (1 - rrIncl[k]) * defaults;
        cumLossExcl[k] = k >= 1 ? lossExcl[k] + cumLossExcl[k - 1] : lossExcl[k];
        cumLossIncl[k] = k >= 1 ? lossIncl[k] + cumLossIncl[k - 1] : lossIncl[k];
    }
}

double AlgoGER::getWAFF_AM(int key) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    return Largest(State().cumWAFF_, key);
}

// Unlike the other getters this one can write a file, and does so before reading the figure, so a
// failed write throws and returns nothing. A key without a result set still gets its file, with
// zeros in the set's columns.
double AlgoGER::getWAGL_AM(int key) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    if (German().aInternal) {
        // Each call writes the file whole again; it takes its name with the
        // run's other files.
        const std::string name = AmortisationFileName(key);
        WriteAmortisationFile(OutputFiles().Replace(name), State(), key, CurveMonths());
    }
    return Largest(State().cumLossExclCarryCost_, key);
}

double AlgoGER::getWAGLInclCC_AM(int key) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    return Largest(State().cumLossInclCarryCost_, key);
}

// Works from the monthly losses, not the cumulative ones, which would count early months
// repeatedly.
double AlgoGER::getWARR_AM(int key) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    return RecoveryRate(State().lossExclCarryCost_, State().eadWeightedFF_, key);
}

double AlgoGER::getWARRInclCC_AM(int key) {
    ProgramLock::Guard lock;
    AddPendingLoans();
    return RecoveryRate(State().lossInclCarryCost_, State().eadWeightedFF_, key);
}

std::string AlgoGER::AmortisationFileName(int key) const {
    // The leading :: is needed: without it the name would find this one-argument member instead of
    // the free function.
    return ::AmortisationFileName(*assumptions_, key, logicalGroupName_);
}
