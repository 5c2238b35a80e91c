// The US pool checks, the small-pool adjustment and the pool result getters.
//
// The effective number of loans N drives a small-pool adjustment of a
// default rate x: the upper quantile of the number of defaults among N equal
// loans (normal approximation of the binomial) blended back towards x as the
// pool grows:
//   A(x, p) = (q' / N - x) x w + x, q = InverseNormal(p, N x, ((1 - x) N x)^0.5),
//   w = max((W - N) / W, 0), q' = q or, capped, min(q, N).
// The geographic multiple G raises the odds of a rate:
//   L(a) = 1 / (exp(ln(1 / a - 1) - ln G) + 1).

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/checked_read.h"
#include "core/inverse_normal.h"
#include "core/parallel_groups.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/program_lock.h"
#include "models/us/algo_us.h"
#include "models/us/pool_exceptions_us.h"

// What the pool's concentration reads by a loan's value (engine/loan_reads.h):
// a postcode the map lacks counts under its state, as the model has it.
namespace us_pool_reads {
const loan_read::KeyRead kZipToGeo{&AssumptionsUS::List, "aMapZipToGeo", "propPostCode", loan_read::Miss::kUnsaid};
}  // namespace us_pool_reads

namespace {

// Row 1 of the FoF stress table holds the quantile probability per scenario
// column; rows 12 and 13 (column 1) the geographic parameters.
constexpr std::size_t kQuantileRow = 1;
constexpr std::size_t kGeoBaseRow = 12;
constexpr std::size_t kGeoSlopeRow = 13;

double Cell(const Matrix2D& table, std::size_t r, int column) {
    if (column < 0) ThrowVectorSubscriptError(&table);
    return CheckedAt(CheckedAt(table, r), static_cast<std::size_t>(column));
}

bool InScenarios(int index) { return index >= 0 && index < AlgoStateUS::kScenarios; }

// The bucket of a frequency in steps of one millionth; a frequency that is
// no number has a bucket of its own.
long long Bucket(double fof) {
    const double steps = fof / 1e-6;
    if (!(steps > -9.2e18 && steps < 9.2e18)) return LLONG_MIN;
    return static_cast<long long>(steps);
}

}  // namespace

void AlgoUS::PrepareLoan(int /*row*/) { OrderedPoolSum::Add(state_->poolLoans_, 1.0); }

void AlgoUS::CheckPoolEligibility(int loanCount) {
    const AssumptionsUS& a = *assumptions_;
    AlgoStateUS& state = *state_;
    DataContainerUS& t = *container_;
    // The pool is judged as a whole, once the first scenario of its last
    // chunk has added that chunk's rows to the sums: a chunk before it holds
    // only part of the pool, which may be smaller or more uniform than the
    // pool, whatever the chunk size.
    const bool wholePool = !(state.checkedLoans_ < state.poolLoans_);
    bool sameFof = false;
    {
        ProgramLock::Guard lock;
        if (a.isFirstScenario_) {
            std::string postcode;
            std::string scratch;
            state.loanBalances_.reserve(state.loanBalances_.size() + static_cast<std::size_t>(std::max(loanCount, 0)));
            for (int row = 0; row < loanCount; ++row) {
                const double balance = t.loanBalCurr->GetNumber(row);
                state.poolBalance_ += balance;
                state.loanBalances_.push_back(balance);
                postcode.assign(t.text.propPostCode.Get(row, scratch));
                const int* geo = us_pool_reads::kZipToGeo.Find(a.aMapZipToGeo, postcode, *t.propPostCode, row);
                if (geo == nullptr)
                    state.balanceByState_[t.propRegion1->GetInt(row)] += balance;
                else
                    state.balanceByGeo_[*geo] += balance;
                // The count of a bucket over the pool's rows is a whole
                // number: 1 when every row shares the first row's bucket,
                // else 0. So the rows need no count per bucket, only whether
                // they all still share the first one.
                const long long bucket = Bucket(t.cFoF->GetNumber(row));
                if (state.loanBalances_.size() == 1)
                    state.firstBucket_ = bucket;
                else if (bucket != state.firstBucket_)
                    state.oneBucket_ = false;
            }
            const int quotient = state.oneBucket_ && !state.loanBalances_.empty() ? 1 : 0;
            sameFof = wholePool && static_cast<double>(quotient) > a.aFofCounterLimit;
            if (!sameFof) {
                double squares = 0;
                for (double balance : state.loanBalances_) squares += std::pow(balance / state.poolBalance_, 2.0);
                state.effectiveLoanCount_ = 1 / squares;
            }
        }
    }
    if (sameFof) throw new SameFofException();
    if (wholePool && a.aMinLoanCount > state.effectiveLoanCount_) throw new MinLoanCountException();
    {
        ProgramLock::Guard lock;
        if (a.aRptGeographicConcentration && a.isFirstScenario_) {
            double h = 0;
            for (const auto& [key, balance] : state.balanceByState_) h += std::pow(balance / state.poolBalance_, 2.0);
            for (const auto& [key, balance] : state.balanceByGeo_) h += std::pow(balance / state.poolBalance_, 2.0);
            double multiple = a.aRptGeographicConcentrationOVRVal;
            if (!a.aRptGeographicConcentrationOVR) {
                const double g0 = Cell(a.aFoFRatingStresses, kGeoBaseRow, 1);
                const double g1 = Cell(a.aFoFRatingStresses, kGeoSlopeRow, 1);
                multiple = (h - g0) * g1 / (1 - g0) + 1;
            }
            // A pool without balance has no concentration: NaN counts as below 1.
            state.geoMultiple_ = multiple >= 1 ? multiple : 1.0;
        }
    }
}

double AlgoUS::SmallPoolRate(double x, double p, bool capped) const {
    const double n = state_->effectiveLoanCount_;
    const double wan = assumptions_->aRptWAN;
    const double q = InverseNormal(p, n * x, std::pow((1 - x) * n * x, 0.5));
    const double weight = std::max((wan - n) / wan, 0.0);
    const double top = capped ? std::min(q, n) : q;
    return (top / n - x) * weight + x;
}

double AlgoUS::GeoFactor() const { return state_->geoMultiple_ < 1 ? 1.0 : state_->geoMultiple_; }

double AlgoUS::GeoOdds(double rate) const {
    return 1 / (std::exp(std::log(1 / rate - 1) - std::log(GeoFactor())) + 1);
}

double AlgoUS::Quantile(int scenario) const {
    return Cell(assumptions_->aFoFRatingStresses, kQuantileRow, scenario);
}

double AlgoUS::ScenarioRate(int index) const {
    if (!InScenarios(index)) return 0;
    const auto i = static_cast<std::size_t>(index);
    // No balance in the scenario (every row excluded): no rate.
    if (state_->balanceByScenario_[i] == 0) return 0;
    return state_->fofBalanceByScenario_[i] / state_->balanceByScenario_[i];
}

double AlgoUS::ExpectedLossRate(int index) const {
    if (!InScenarios(index)) return 0;
    const double fofBalance = state_->fofBalanceByScenario_[static_cast<std::size_t>(index)];
    if (!(fofBalance > 0)) return 0;
    return state_->expectedLossByScenario_[static_cast<std::size_t>(index)] / fofBalance;
}

double AlgoUS::Factor(int index) const {
    // Worked out from the run's sums whenever a getter needs it, not kept by
    // the getter that reported it last: the figures that read it are the
    // same in whatever order the reports call the getters.
    const double x = ScenarioRate(index);
    if (!(x > 0)) return 0.0;
    return SmallPoolRate(x, Quantile(index), true) / x;
}

void AlgoUS::AmortSet(double a1, double a2, double a3, double /*a4*/, double a5) {
    ProgramLock::Guard lock;
    const double x = a2;
    double rate = x;
    if (x > 0 && x < 1 && state_->effectiveLoanCount_ > 0)
        rate = SmallPoolRate(x, Quantile(assumptions_->aRptStressScenario), false);
    const int key = TruncatedIndex(a1);
    state_->waffByKey_[key] = std::min(GeoFactor() * rate, 1.0);
    state_->warrByKey_[key] = a3 > 0 ? a3 * a5 / a3 : 0.0;
}

void AlgoUS::AmortSetCommon(double x) {
    ProgramLock::Guard lock;
    state_->lossTotal_ = GeoFactor() * SmallPoolRate(x, Quantile(assumptions_->aRptStressScenario), true);
}

double AlgoUS::getUS_FOFAdjusted(double x) {
    if (!assumptions_->aRptLoanConcentration || x <= 0) return x;
    return GeoOdds(SmallPoolRate(x, Quantile(assumptions_->aRptStressScenario), true));
}

double AlgoUS::getUS_rFOFAdjustedTop(int index) {
    const double x = ScenarioRate(index);
    if (!assumptions_->aRptLoanConcentration || !(x > 0)) return x;
    return GeoOdds(SmallPoolRate(x, Quantile(index), true));
}

double AlgoUS::getUS_rFOFLoanConcAt(int index) {
    const double x = ScenarioRate(index);
    if (!(x > 0)) return 0;
    return SmallPoolRate(x, Quantile(index), true);
}

double AlgoUS::getUS_rFOFLoanConc() {
    if (!assumptions_->aRptLoanConcentration) return 0;
    return Factor(assumptions_->aRptStressScenario);
}

double AlgoUS::getUS_rFOFLoanGeoConc(int index) {
    return std::min(Factor(index) * GeoFactor(), 1.0);
}

double AlgoUS::getUS_rELLoanConc(int index) {
    return Factor(index) * ExpectedLossRate(index);
}

double AlgoUS::getUS_rELLoanGeoConc(int index) { return getUS_rELLoanConc(index); }

double AlgoUS::getUS_rBLossMultiple(int index) {
    constexpr int kScenarioB = 6;
    if (!InScenarios(index)) return 0;
    const auto& fof = state_->fofBalanceByScenario_;
    if (!(fof[static_cast<std::size_t>(index)] > 0) || !(fof[kScenarioB] > 0)) return 0;
    const auto capped = [this](int k) { return std::min(Factor(k) * GeoFactor(), 1.0); };
    const double reference = ExpectedLossRate(kScenarioB) * capped(kScenarioB);
    // No loss of scenario B yet to measure against.
    if (reference == 0) return 0;
    return ExpectedLossRate(index) * capped(index) / reference;
}

double AlgoUS::getUS_rFOFLoanConcBase() {
    // The base-case default balance over the balance of the same rows, so
    // that the figure is a rate.
    double balance = 0;
    for (const auto& [name, value] : state_->balanceByStateName_) balance += value;
    if (!(balance > 0)) return 0;
    const double x = state_->baseFofBalance_ / balance;
    if (!(x > 0)) return 0;
    const double n = state_->effectiveLoanCount_;
    const double wan = assumptions_->aRptWAN;
    const double q = InverseNormal(Quantile(kBaseCase), n * x, std::pow((1 - x) * n * x, 0.5));
    const double weight = std::max((wan + 1 - n) / wan, 0.0);
    return (q / n - x) * weight + x;
}
