// Scheduled amortisation of the pool and the pool results of each scenario
// slot, with the getters the reports read them by. T is the pool balance of
// the scenario (the current balance of the included loans); ceil3 rounds up
// to three decimals.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/lookup_list.h"
#include "core/parallel_groups.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "models/aus/algo_aus.h"
#include "results/deal_result_ids.h"

namespace {

constexpr int kLastMonth = 600;
// The weight of the LMI recovery in the recovery rates of the LMI results.
constexpr double kLmiRecoveryWeight = 0.125;

double Ceil3(double x) { return RoundUpDecimals(3, x); }

// The sum of the largest exposures: the first `count` entries, a fractional
// count taking the next whole entry too; nothing for a count of 0 or less.
double LargestExposures(const std::vector<double>& largestFirst, double count) {
    if (!(count > 0)) return 0.0;
    const double whole = std::ceil(count);
    const std::size_t n = whole >= static_cast<double>(largestFirst.size())
                              ? largestFirst.size()
                              : static_cast<std::size_t>(whole);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += largestFirst[i];
    return sum;
}

// An entry of a per-scenario pool vector (a table the model reads without a
// loan): std::out_of_range with the assumption text, no loan row.
double PoolEntry(const std::vector<double>& vector, int index, const char* name) {
    // not a loan's value: the scenario being run, for the pool
    return table_read::Entry<table_read::Wording::kAssumption>(vector, index, name, {}, -1);
}

}  // namespace

void AlgoAUS::CalcLoanAmortisation(int row, bool isFirstScenario) {
    if (!isFirstScenario) return;
    DataContainerAUS& t = AUS();
    const double r = LUMO_COLUMN(t, cLoanIREffective, row).GetValue(row) / 12;
    const int n = RoundToInt(LUMO_COLUMN(t, cRptRemainingLife, row).GetValue(row));
    const double b0 = LUMO_COLUMN(t, loanBalCurr, row).GetNumber(row);
    // The loan's balance month by month goes to the pool's profile in loan
    // order: kept now, added when the profile is next read.
    loanBalances_.Keep(row, LoanBalanceTerms::Of(b0, r, n, kLastMonth));
    // The loan joins the pending loans at once outside a parallel loop,
    // where it is then added at once too; at the end of the loop inside one.
    thread_local bool takenAtOnce = false;
    takenAtOnce = false;
    OrderedPoolSum::Defer([this, row] {
        loanBalances_.Join(row);
        takenAtOnce = true;
    });
    if (takenAtOnce) AddPendingLoanBalances();
}

void AlgoAUS::CalcDealResults() {
    AddPendingLoanBalances();
    // After the scenario's loops, while the chunk's table still holds them.
    if (containerAUS_ != nullptr) KeepCountedGroupKeys();
    AssumptionsAUS& a = Set();
    AlgoStateAUS& st = State();
    const int scenario = Scenario();
    const std::size_t s = Slot();
    const double pool = st.poolBalance_;

    if (PoolEntry(a.aStaffLoanApply, scenario, "aStaffLoanApply") != 0) {
        // not a loan's value: the scenario being run
        const std::string& name = a.GetLookupList("lstStressScenarios").GetNameOfValue(scenario);
        if (st.staffLoanScenarios_ == AusPoolFigures::kNoStaffScenarios)
            st.staffLoanScenarios_ = name;
        else
            st.staffLoanScenarios_ += " ," + name;
    }
    if (a.firstScenario_) {
        for (double balance : st.amortisationProfile_) st.amortisationShare_.push_back(balance / pool);
        a.firstScenarioPoolBalance_ = pool;
    }

    st.wace_[s] = Ceil3(st.grossLoss_[s] / pool);
    st.waceNcc_[s] = Ceil3(st.grossLossExclCC_[s] / pool);
    st.waff_[s] = st.waff_[s] / pool;
    st.wamvd_[s] = st.wamvd_[s] / st.fofBalance_[s];
    for (std::size_t n = 0; n < AusPoolFigures::kNotches; ++n)
        st.waceLmi_[n][s] = Ceil3((st.grossLoss_[s] - st.lmiRecovery_[n][s]) / pool);
    // Kept as the model gives it: not rounded, and without carry cost on the
    // loss side but with it on the recovery side.
    st.waceNccLmi_[s] = (st.grossLossExclCC_[s] - st.lmiRecovery_[0][s]) / pool;
    st.waceEccLmi_[s] = Ceil3((st.grossLossExclCC_[s] - st.lmiRecoveryExclCC_[0][s]) / pool);
    st.wals_[s] = st.wace_[s] / st.waff_[s];
    st.walsNcc_[s] = st.waceNcc_[s] / st.waff_[s];
    st.walsEcc_[s] = st.walsNcc_[s];
    st.warr_[s] = PoolEntry(a.aMonthsCarry, scenario, "aMonthsCarry") * a.aCarryCostRateLS / 12 + (1 - st.wals_[s]);
    st.warrLmi_[s] = (1 - st.waceLmi_[0][s] / st.wace_[s]) * st.wals_[s] + st.warr_[s];
    st.warrNccLmi_[s] =
        (1 - st.lmiRecovery_[0][s] / st.grossLossExclCC_[s]) * kLmiRecoveryWeight + (1 - st.walsNcc_[s]);
    st.warrEccLmi_[s] = (1 - st.lmiRecoveryExclCC_[0][s] / st.grossLossExclCC_[s]) * kLmiRecoveryWeight +
                        (1 - st.waceEccLmi_[s] / st.waff_[s]);
    st.walsLmi_[s] = st.waceLmi_[0][s] / st.waff_[s];
    st.walsEccLmi_[s] = st.waceEccLmi_[s] / st.waff_[s];

    // Loan concentration: the largest exposures and an average exposure.
    const double largestLS = LargestExposures(st.maxBalances_, a.aConcentrationNoLoanLS);
    const double largestExpLoss = LargestExposures(st.maxBalances_, a.aConcentrationNoLoanExpLoss);
    const double average = pool / st.groupCount_ * a.aConcentrationNoLoanAvgExpLoss;
    st.concGroupLoanLS_[s] = st.wals_[s] * largestLS;
    st.concMinGrossLoss_[s] = Ceil3(st.concGroupLoanLS_[s] / pool);
    st.concGroupLoanLSLmi_[s] = st.walsLmi_[s] * largestLS;
    st.concMinGrossLossLmi_[s] = Ceil3(st.concGroupLoanLSLmi_[s] / pool);
    st.concGroupLoanExpLoss_[s] = st.wace_[s] * largestExpLoss;
    st.concGroupLoanExpLossPerc_[s] = Ceil3(st.concGroupLoanExpLoss_[s] / pool);
    st.concGroupLoanExpLossLmi_[s] = st.waceLmi_[0][s] * largestExpLoss;
    st.concGroupLoanExpLossPercLmi_[s] = Ceil3(st.concGroupLoanExpLossLmi_[s] / pool);
    st.concAvgExpLoss_[s] = average * st.wace_[s];
    st.concAvgExpLossPerc_[s] = Ceil3(st.concAvgExpLoss_[s] / pool);
    st.concAvgExpLossLmi_[s] = average * st.waceLmi_[0][s];
    st.concAvgExpLossPercLmi_[s] = Ceil3(st.concAvgExpLossLmi_[s] / pool);

    // The minimum floor belongs to the AAA slot; the other slots have no
    // maximum concentration.
    constexpr std::size_t aaa = 1;
    if (s == aaa) {
        const double base = a.aOriginalPoolSize != 0 ? a.aOriginalPoolSize : pool;
        st.concMinFloor_ = a.aMinFloorPercOfInitPool * base;
        st.concMinFloorPerc_ = Ceil3(st.concMinFloor_ / pool);
        st.concMinFloorLmi_ = st.waceLmi_[0][aaa] / st.wace_[aaa] * st.concMinFloor_;
        st.concMinFloorPercLmi_ = Ceil3(st.concMinFloorLmi_ / pool);
        st.concMax_[aaa] = std::max({st.concMinFloor_, st.concAvgExpLoss_[aaa], st.concGroupLoanExpLoss_[aaa],
                                     st.concGroupLoanLS_[aaa]});
        st.concMaxPerc_[aaa] = std::max({st.concMinFloorPerc_, st.concAvgExpLossPerc_[aaa],
                                         st.concGroupLoanExpLossPerc_[aaa], st.concMinGrossLoss_[aaa]});
        st.concMaxLmi_[aaa] = std::max({st.concMinFloorLmi_, st.concAvgExpLossLmi_[aaa],
                                        st.concGroupLoanExpLossLmi_[aaa], st.concGroupLoanLSLmi_[aaa]});
        st.concMaxPercLmi_[aaa] = std::max({st.concMinFloorPercLmi_, st.concAvgExpLossPercLmi_[aaa],
                                            st.concGroupLoanExpLossPercLmi_[aaa], st.concMinGrossLossLmi_[aaa]});
    } else {
        st.concMax_[s] = st.concMaxPerc_[s] = st.concMaxLmi_[s] = st.concMaxPercLmi_[s] = 0.0;
    }

    // The LMI figures floored by the AAA floor and scaled to the minimum
    // credit enhancement of AAA.
    for (std::size_t n = 0; n < AusPoolFigures::kNotches; ++n) {
        double floor = 0.0;
        if (s == aaa)
            floor = std::max({Ceil3(st.waceLmi_[n][aaa] / st.wace_[aaa] * st.concMinFloor_ / pool),
                              st.concAvgExpLossPercLmi_[aaa], st.concGroupLoanExpLossPercLmi_[aaa],
                              st.concMinGrossLossLmi_[aaa]});
        const double scaled = Ceil3(st.waceLmi_[n][s] * Ceil3(st.wace_[s] * a.aMinCEAAA / st.wace_[aaa]) / st.wace_[s]);
        st.waceLmiAaa_[n][s] = std::max({floor, st.waceLmi_[n][s], scaled});
    }
}

namespace {

// The entry of a per-scenario result; 0 outside its slots.
double SlotOf(const AusPoolFigures::Slots& slots, int index) {
    return index >= 0 && index < AusPoolFigures::kSlots ? slots[static_cast<std::size_t>(index)] : 0.0;
}

// The per-scenario result of an id of the pool-result getter; null for an id
// that names none (or names a single figure).
const AusPoolFigures::Slots* ResultOf(const AlgoStateAUS& s, int id) {
    using namespace deal_result;
    switch (id) {
        case kWace: return &s.wace_;
        case kWaff: return &s.waff_;
        case kWamvd: return &s.wamvd_;
        case kWarr: return &s.warr_;
        case kWals: return &s.wals_;
        // Two ids read another result's figures: the WALS with LMI, which has
        // its own on the complete scale only, the WARR with LMI; the WACE ECC
        // the NCC figures.
        case kAusWalsLmi:
        case kAusWarrLmi: return &s.warrLmi_;
        case kAusWaceNcc:
        case kAusWaceEcc: return &s.waceNcc_;
        case kAusWalsNcc: return &s.walsNcc_;
        case kAusWalsEcc: return &s.walsEcc_;
        case kAusWaceNccLmi: return &s.waceNccLmi_;
        case kAusWaceEccLmi: return &s.waceEccLmi_;
        case kAusWarrNccLmi: return &s.warrNccLmi_;
        case kAusLmiRecovery: return &s.lmiRecovery_[0];
        case kAusLmiRecoveryEcc: return &s.lmiRecoveryExclCC_[0];
        case kAusGrossLoss: return &s.grossLoss_;
        case kAusGrossLossEcc: return &s.grossLossExclCC_;
        case kAusConcGroupLoanLS: return &s.concGroupLoanLS_;
        case kAusConcGroupLoanLSLmi: return &s.concGroupLoanLSLmi_;
        case kAusConcMinGrossLoss: return &s.concMinGrossLoss_;
        case kAusConcMinGrossLossLmi: return &s.concMinGrossLossLmi_;
        case kAusConcGroupLoanExpLoss: return &s.concGroupLoanExpLoss_;
        case kAusConcGroupLoanExpLossLmi: return &s.concGroupLoanExpLossLmi_;
        case kAusConcGroupLoanExpLossPerc: return &s.concGroupLoanExpLossPerc_;
        case kAusConcGroupLoanExpLossPercLmi: return &s.concGroupLoanExpLossPercLmi_;
        case kAusConcAvgExpLoss: return &s.concAvgExpLoss_;
        case kAusConcAvgExpLossLmi: return &s.concAvgExpLossLmi_;
        case kAusConcAvgExpLossPerc: return &s.concAvgExpLossPerc_;
        case kAusConcAvgExpLossPercLmi: return &s.concAvgExpLossPercLmi_;
        case kAusConcMaxConcentration: return &s.concMax_;
        case kAusConcMaxConcentrationLmi: return &s.concMaxLmi_;
        case kAusConcMaxConcentrationPerc: return &s.concMaxPerc_;
        case kAusConcMaxConcentrationPercLmi: return &s.concMaxPercLmi_;
        default:
            break;
    }
    if (id >= kAusWaceLmi && id <= kAusWaceLmi5) return &s.waceLmi_[static_cast<std::size_t>(id - kAusWaceLmi)];
    if (id >= kAusWaceLmiAaa0 && id <= kAusWaceLmiAaa5)
        return &s.waceLmiAaa_[static_cast<std::size_t>(id - kAusWaceLmiAaa0)];
    return nullptr;
}

}  // namespace

double AlgoAUS::GetDealResult(int index, int resultId) {
    using namespace deal_result;
    const AlgoStateAUS& s = State();
    switch (resultId) {
        case kAusAmortisationProfile:
            return index >= 0 && static_cast<std::size_t>(index) < s.amortisationShare_.size()
                       ? s.amortisationShare_[static_cast<std::size_t>(index)]
                       : 0.0;
        case kAusConcMinFloorAaa: return s.concMinFloor_;
        case kAusConcMinFloorLmiAaa: return s.concMinFloorLmi_;
        case kAusConcMinFloorPercAaa: return s.concMinFloorPerc_;
        case kAusConcMinFloorPercLmiAaa: return s.concMinFloorPercLmi_;
        default:
            break;
    }
    const AusPoolFigures::Slots* result = ResultOf(s, resultId);
    if (result == nullptr) return 0.0;
    // The credit enhancements read AAA at index 0.
    if (index == 0 && (resultId == kWace || resultId == kAusWaceNcc || resultId == kAusWaceEcc)) index = 1;
    return SlotOf(*result, index);
}

double AlgoAUS::GetDealResultComplete(int position, int resultId) {
    using namespace deal_result;
    const AlgoStateAUS& s = State();
    const AusPoolFigures::Slots* result = nullptr;
    switch (resultId) {
        case kAusWalsLmi: result = &s.walsLmi_; break;
        case kAusWalsEccLmi: result = &s.walsEccLmi_; break;
        case kAusWarrEccLmi: result = &s.warrEccLmi_; break;
        default:
            // The ids up to kAusWarrNccLmi answer the figures of the
            // pool-result getter, the WACE with LMI only for LMI scenario 0.
            if (resultId >= kWace && resultId <= kAusWarrNccLmi &&
                (resultId < kAusWaceLmi1 || resultId > kAusWaceLmi5))
                result = ResultOf(s, resultId);
            break;
    }
    if (result == nullptr) return 0.0;
    // Positions 1 to 15 of the complete scale between the slots AAA (1) to B
    // (6): every third position a slot, the two between weighted 2 to 1.
    const auto at = [result](int slot) { return (*result)[static_cast<std::size_t>(slot)]; };
    switch (position) {
        case 1: return at(1);
        case 2: return (at(1) + at(2)) * 0.5;
        case 3: return at(2);
        case 4: return (2 * at(2) + at(3)) / 3;
        case 5: return (2 * at(3) + at(2)) / 3;
        case 6: return at(3);
        case 7: return (2 * at(3) + at(4)) / 3;
        case 8: return (2 * at(4) + at(3)) / 3;
        case 9: return at(4);
        case 10: return (2 * at(4) + at(5)) / 3;
        case 11: return (2 * at(5) + at(4)) / 3;
        case 12: return at(5);
        case 13: return (2 * at(5) + at(6)) / 3;
        case 14: return (2 * at(6) + at(5)) / 3;
        case 15: return at(6);
        default: return 0.0;
    }
}

std::string AlgoAUS::GetDealResultText(int resultId) {
    return resultId == deal_result::kAusStaffLoanScenarios ? State().staffLoanScenarios_ : std::string();
}
