// Market value decline and recovery of the EDW family: the stressed sale
// value and net proceeds of each property, the proceeds spread over the
// property's loans year by year with the effect of a guarantee, each loan's
// recovery rate for a default in each of the years 0 to 30, and the loan's
// figures added to the pool sums of the run state at the scenario's position
// on the complete rating scale.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/annuity.h"
#include "core/dates.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "core/growth_powers.h"
#include "families/common/year_series_prefetch.h"
#include "families/edw/algo_country_base_edw.h"
#include "families/edw/guarantee_types.h"

namespace {

using family_steps::IsCommercial;
using family_steps::kDaysPerMonth;
using family_steps::PrefetchSeries;
using family_steps::RowToPrefetch;

using edw::IsGuaranteed;
using edw::kGuaranteeNHG;
constexpr std::size_t kYears = DataContainerEDW::kYears;

// PrincipalPayment (type 0, future value 0) of one annuity by period, from
// the growth table where the period lies in it.
class YearlyPrincipal {
public:
    // A default object has filled_ 0, so the null growth_ is never read. It only holds the place
    // for loans without a guarantee, for which the principal is never asked.
    YearlyPrincipal() = default;
    // The table is filled up to `lastPeriod` (within 1 to kGrowthPeriods).
    YearlyPrincipal(int periods, double rate, double presentValue, int lastPeriod)
        : schedule_(0, periods, rate, 0.0),
          periods_(periods),
          rate_(rate),
          presentValue_(presentValue),
          payment_(schedule_.Payment(presentValue)),
          filled_(std::clamp(lastPeriod, 1, kGrowthPeriods)),
          growth_(GrowthPowers(schedule_, rate, filled_)) {}
    double operator()(int period) const {
        // Periods outside 1 to filled_ go to the general function. This keeps the table index in
        // range when the constructor has clamped the length to kGrowthPeriods.
        if (period < 1 || period > filled_)
            return PrincipalPayment(0, presentValue_, 0.0, period, periods_, rate_);
        return schedule_.Principal(presentValue_, payment_, growth_[period], period);
    }

private:
    // The order of these members matters: they are initialised as declared, payment_ is computed
    // from schedule_, and growth_ needs both schedule_ and filled_. The class never frees growth_,
    // and a copy shares the same pointer.
    PrincipalSchedule schedule_{0, 1, 0.0, 0.0};
    int periods_ = 0;
    double rate_ = 0.0, presentValue_ = 0.0, payment_ = 0.0;
    int filled_ = 0;
    const double* growth_ = nullptr;
};

}  // namespace

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace edw_recovery_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsEDW::List;
const SlotRead kGeoAreaToJumboGroup{
    kOwn, "aGeoAreaToJumboGroup", {ByCode("iGeo_region|iProp_postcode", "lstQuarnGeoArea")}};
const SlotRead kLargeJumboValues{kOwn, "aLargeJumboValues", {ByCode("iGeo_region|iProp_postcode")}};
const SlotRead kCommercialMVDAdjustment{kOwn, "aCommercialMVDAdjustment", {ByScenario()}};
const SlotRead kHPDTable{kOwn, "aHPDTable", {ByCode("iGeo_region|iProp_postcode", "lstQuarnGeoArea"), ByScenario()}};
const SlotRead kMandateCredit{kOwn, "aMandateCredit", {ByScenario()}};
const SlotRead kForeclosureTiming{
    kOwn, "aForeclosureTiming", {ByCode("iGeo_region|iProp_postcode", "lstQuarnGeoArea"), ByScenario()}};
const SlotRead kRRCap{kOwn, "aRRCap", {ByScenario()}};
}  // namespace edw_recovery_reads

// Needs a table named t and a variable named row where it is used, and is undefined again at the
// end of the file.
#define IN(member) LUMO_COLUMN(t, member, row)

// Must run before CalcMVD_BP, which takes the adjusted value. The factor is written only for a
// value strictly above the limit of its group; other rows keep the factor the column already
// holds.
void AlgoCountryBaseEDW::CalcJumboFactor_BP(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    const loan_read::Index area = loan_read::Code(TruncatedIndex(t.pGeoRegion_BP->GetValue(row)));
    const int group = TruncatedIndex(edw_recovery_reads::kGeoAreaToJumboGroup(a.aGeoAreaToJumboGroup, area, row));
    const double value = t.cPropValueIndexed_BP->GetValue(row);
    if (edw_recovery_reads::kLargeJumboValues(a.aLargeJumboValues, loan_read::Code(group), row) < value)
        t.cJumboFactor_BP->SetNumber(row, a.aStressedJumboPropValueAdj);
    t.cIndexedPropValueJumbo_BP->SetNumber(row, value * t.cJumboFactor_BP->GetValue(row));
}

// A commercial property takes the scenario's decline as it stands, without aFSAAdj. Other
// properties look theirs up by area and scenario.
void AlgoCountryBaseEDW::CalcMVD_BP(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    const int s = a.aScenario;
    if (IsCommercial(t.pPropertyType_BP->GetInt(row))) {
        t.cMVD_BP->SetNumber(
            row, edw_recovery_reads::kCommercialMVDAdjustment(a.aCommercialMVDAdjustment, loan_read::Scenario(s), row));
    } else {
        const loan_read::Index area = loan_read::Code(TruncatedIndex(t.pGeoRegion_BP->GetValue(row)));
        const double decline = edw_recovery_reads::kHPDTable(a.aHPDTable, area, loan_read::Scenario(s), row);
        // The two declines compound and are not added: 0.30 from the table with an adjustment of
        // 0.10 gives 1 - 0.70 x 0.90 = 0.37, not 0.40.
        t.cMVD_BP->SetNumber(row, 1.0 - (1.0 - decline) * (1.0 - a.aFSAAdj));
    }
    t.cDistressedPropValue_BP->SetNumber(row,
                                         t.cIndexedPropValueJumbo_BP->GetValue(row) * (1.0 - t.cMVD_BP->GetValue(row)));
}

// Works on the distressed value, so CalcMVD_BP comes first. The columns set here build on each
// other: the foreclosure time goes into the prior charge, which is then taken off the proceeds.
void AlgoCountryBaseEDW::CalcNetProceeds_BP(int row) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    const int s = a.aScenario;
    const loan_read::Index area = loan_read::Code(TruncatedIndex(t.pGeoRegion_BP->GetValue(row)));
    const double registered = t.pMortgageInscriptionIsNull_BP->GetBool(row) ? t.pOrigBalance_BP->GetValue(row)
                                                                            : t.pMortgageInscription_BP->GetValue(row);
    const double distressed = t.cDistressedPropValue_BP->GetValue(row);
    // There is no floor here. A distressed value of 1000 with fixed costs of 2000 and variable
    // costs of 5 % gives -1050, and the negative amount is carried on; CalcFinalRR_B later turns a
    // negative rate into 0.
    const double sale = distressed - a.aForeclosureCostFixed - distressed * a.aForeclosureCostVariable;
    const double claims = t.pMortgageMandate_BP->GetValue(row) *
                              edw_recovery_reads::kMandateCredit(a.aMandateCredit, loan_read::Scenario(s), row) +
                          registered + t.pPriorBalances_BP->GetValue(row) + t.pPariPassuClaims_BP->GetValue(row);
    t.cNetProceeds_BP->SetNumber(row, std::min(sale, claims));
    // The table holds months. The column is in years, because it is multiplied by interest rates
    // here and in CalcFinalRR_B, which converts it back to months for the timing.
    t.cForeclosureTime_BP->SetNumber(
        row, edw_recovery_reads::kForeclosureTiming(a.aForeclosureTiming, area, loan_read::Scenario(s), row) / 12.0);
    t.cTotalPriorChargeDue_BP->SetNumber(
        row, t.pPriorBalances_BP->GetValue(row) *
                 (t.pWAIR_B->GetValue(row) * t.cForeclosureTime_BP->GetValue(row) + 1.0));
    t.cNetProceedsNetTotalPriorCharge_BP->SetNumber(
        row, t.cNetProceeds_BP->GetValue(row) - t.cTotalPriorChargeDue_BP->GetValue(row));
}

// Takes all loans of one property, after CalcNetProceeds_BP has run for each of them. The first
// pass over the group only gathers sums by year; the second writes, since each row's share needs
// the complete totals.
void AlgoCountryBaseEDW::CalcPariPassuNetProceeds_BP(const LoanGroup& group, bool /*isFirstScenario*/) {
    DataContainerEDW& t = Table();
    // Every loan of the property, the guaranteed ones, and the part of the
    // guaranteed balance the guarantee still covers, by year.
    std::array<double, kYears> all{}, guaranteed{}, scheduled{};
    double assumedSum = 0.0;
    for (int row : group) {
        if (const int ahead = RowToPrefetch(row, t.RowCount()); ahead >= 0) {
            PrefetchSeries<false>(t.pOutstandingBalance, ahead);
            PrefetchSeries<true>(t.cTotalRecoveryAmount_U, ahead);
        }
        assumedSum += t.pAssumedCurrBal->GetValue(row);
        const int type = TruncatedIndex(t.pTypeOfGuaranteeProvider_BP->GetValue(row));
        const bool isGuaranteed = IsGuaranteed(type);
        int periods = 0;
        double seasoning = 0.0, original = 0.0, rate = 0.0, repaid = 0.0;
        YearlyPrincipal principal;
        if (isGuaranteed) {
            periods = TruncatedIndex(std::min(t.pOTMYears->GetValue(row), 30.0));
            seasoning = t.pSeasoningYrs->GetValue(row);
            original = t.pAssumedOrigBal->GetValue(row);
            rate = t.cApplLoanInterestRate->GetValue(row);
            // The largest period asked for is the seasoning plus 30 years, truncated. With a
            // seasoning of 2.5 that is 32, and the table is requested up to 2 + 31 = 33.
            principal =
                YearlyPrincipal(periods, rate, original, TruncatedIndex(seasoning) + static_cast<int>(kYears));
            // Negative for a positive balance; 0 before the first year (the
            // sum of CumulativePrincipal, in its order).
            for (int k = 1; k <= TruncatedIndex(seasoning); ++k) repaid += principal(k);
        }
        const double years = t.pRTMYears->GetValue(row);
        const double termLimit = std::min(t.pOTMYears->GetValue(row), 30.0);
        // The years must run upwards, because repaid grows by one year's principal at each step.
        for (std::size_t y = 0; y < kYears; ++y) {
            const double balance = t.pOutstandingBalance[y]->GetValue(row);
            all[y] += balance;
            if (!isGuaranteed) continue;
            guaranteed[y] += balance;
            const int year = static_cast<int>(y);
            // Year 0 is already covered by the sum over the seasoning. For 200000 lent over 10
            // years at 0 % and seasoned 3 years, repaid is -60000 in year 0 and -80000 in year 1,
            // so 140000 and then 120000 are still scheduled.
            if (year >= 1) repaid += principal(TruncatedIndex(seasoning + year));
            // For the other guarantee types the whole balance counts as covered. An NHG loan
            // counts its scheduled balance, and only while both the remaining term and the
            // original term, limited to 30 years, are still running.
            if (type != kGuaranteeNHG) {
                scheduled[y] += balance;
            } else if (year < years && seasoning + year < termLimit) {
                scheduled[y] += std::max(original + repaid, 0.0);
            }
        }
    }
    for (int row : group) {
        t.pAssumedCurrBal_BP->SetNumber(row, assumedSum);
        const double pariPassu = t.pPariPassuClaims_BP->GetValue(row);
        // The property's own loans share the proceeds with equal-ranking claims in proportion to
        // balance: 400 of own loans beside a claim of 100 keep 1 - 100 / 500 = 0.8.
        t.cNetProceedsNetTotalPriorChargeAndPariPassu_BP->SetNumber(
            row, t.cNetProceedsNetTotalPriorCharge_BP->GetValue(row) *
                     (1.0 - pariPassu / (pariPassu + t.pAssumedCurrBal_BP->GetValue(row))));
        // The yearly amounts are those of the whole property, so a single row carries them.
        // Writing them on every row would make CalcCLTVIndexed_B count them several times.
        if (!t.cMinIDUniqueFlag_BP->GetBool(row)) continue;
        const double proceeds = t.cNetProceedsNetTotalPriorChargeAndPariPassu_BP->GetValue(row);
        const double ratio = t.pWAPaymentRatio_GBP->GetValue(row);
        const double conversion = t.pWAMortgageConversionFactor_GBP->GetValue(row);
        for (std::size_t y = 0; y < kYears; ++y) {
            const double weight = all[y] == 0 ? 0.0 : guaranteed[y] / all[y];
            // Limited to 1 because the scheduled balance can exceed the actual one, for instance
            // after an early repayment.
            const double covered = guaranteed[y] == 0 ? 0.0 : std::min(scheduled[y] / guaranteed[y], 1.0);
            // Uses the full balance all[y]; the guaranteed share enters through weight below. With
            // proceeds 40, balance 100, half of it guaranteed, covered 0.5, ratio 0.9 and
            // conversion 1, this is max(40, 45 + 4) = 49, and the row gets 40 x 0.5 + 49 x 0.5 =
            // 44.5.
            const double guarantee =
                std::max(conversion * proceeds, ratio * all[y] * covered + (1.0 - ratio) * conversion * proceeds);
            t.cTotalRecoveryAmount_U[y]->SetNumber(row, proceeds * (1.0 - weight) + guarantee * weight);
        }
    }
}

// Takes all loans of one borrower, once the yearly amounts of all their properties are set. The
// totals are gathered first and then written alike to every row of the group.
void AlgoCountryBaseEDW::CalcCLTVIndexed_B(const LoanGroup& group) {
    DataContainerEDW& t = Table();
    double balance = 0.0, timeWeighted = 0.0;
    std::array<double, kYears> recovery{};
    for (int row : group) {
        // The series this step and the final recovery rates of the group's
        // loans (with their pool sums) go through, row by row.
        if (const int ahead = RowToPrefetch(row, t.RowCount()); ahead >= 0) {
            PrefetchSeries<false>(t.cTotalRecoveryAmount_U, ahead);
            PrefetchSeries<false>(t.pOutstandingBalance_B, ahead);
            PrefetchSeries<false>(t.pOutstandingBalance, ahead);
            PrefetchSeries<true>(t.cTotalRecoveryAmount_B, ahead);
            PrefetchSeries<true>(t.cCalculatedRR_B, ahead);
            PrefetchSeries<true>(t.cFinalRRYears_B, ahead);
        }
        const double current = IN(iCurr_bal).GetNumber(row);
        balance += current;
        timeWeighted += current * t.cForeclosureTime_BP->GetValue(row);
        // One amount per property whose recovery is still open (the other
        // rows of a property hold 0).
        if (!t.pRecoveriesProcessCompletedFlag_BP->GetBool(row))
            for (std::size_t y = 0; y < kYears; ++y) recovery[y] += t.cTotalRecoveryAmount_U[y]->GetValue(row);
    }
    for (int row : group) {
        const double claim = t.pOutstandingBalance_B[0]->GetValue(row) + t.pPriorBalances_B->GetValue(row) +
                             t.pPariPassuClaims_B->GetValue(row);
        t.cCLTVIndexed_B->SetNumber(row, claim / t.cPropValueIndexed_B->GetValue(row));
        t.rCLTV_B->SetNumber(row, claim / t.pAdjOrigPropValue_B->GetValue(row));
        // The average is weighted by current balance: 100 at 1 year and 300 at 2 years give 1.75.
        // With a total of 0 the column is left as it was.
        if (balance != 0) t.cWAForeclosureTime_B->SetNumber(row, timeWeighted / balance);
        for (std::size_t y = 0; y < kYears; ++y) t.cTotalRecoveryAmount_B[y]->SetNumber(row, recovery[y]);
    }
}

// Needs CalcCLTVIndexed_B finished for the borrower's group, as it reads the recovery totals and
// the averaged foreclosure time.
void AlgoCountryBaseEDW::CalcFinalRR_B(int row, bool /*isFirstScenario*/) {
    DataContainerEDW& t = Table();
    const AssumptionsEDW& a = *edwAssumptions_;
    const double cap = edw_recovery_reads::kRRCap(a.aRRCap, loan_read::Scenario(a.aScenario), row);
    // Recovering more than the balance with its interest over the
    // foreclosure time is not believed.
    const double ceiling = 1.0 + t.pWAIR_B->GetValue(row) * t.cWAForeclosureTime_B->GetValue(row);
    for (std::size_t y = 0; y < kYears; ++y) {
        const double outstanding = t.pOutstandingBalance_B[y]->GetValue(row);
        double rate = 0.0;
        if (outstanding != 0) {
            rate = t.cTotalRecoveryAmount_B[y]->GetValue(row) / outstanding;
            // The negated comparison also turns a rate that is not a number into 0, which rate <=
            // 0 would let through.
            if (!(rate > 0)) rate = 0.0;
            if (!(rate < ceiling)) rate = ceiling;
        }
        t.cCalculatedRR_B[y]->SetNumber(row, rate);
        // The calculated rate stays without the scenario cap in its own column; only the final
        // rate is capped.
        t.cFinalRRYears_B[y]->SetNumber(row, std::min(cap, t.cCalculatedRR_B[y]->GetValue(row)));
    }
    // Year 0 stands for a default now. Its rate is applied to the balance of the whole property,
    // hence on one row per property only.
    if (t.cMinIDUniqueFlag_BP->GetBool(row))
        t.cRecoveryAmountForDefaults->SetNumber(
            row, t.cFinalRRYears_B[0]->GetValue(row) * t.pAssumedCurrBal_BP->GetValue(row));
    t.cFinalRR_B->SetNumber(row, t.cFinalRRYears_B[0]->GetValue(row));
    t.cPrincipalRecoveriesToDate_BP->SetNumber(row,
                                               t.pDefaultOrForeclosure_BP->GetValue(row) - t.pCurrBal_BP->GetValue(row));
    if (t.pDefaultFlag_B->GetInt(row) == 1 && !t.pRecoveriesProcessCompletedFlag_BP->GetBool(row)) {
        t.cRemainingRecoveriesOnOutstandingDef_BP->SetNumber(
            row, t.cRecoveryAmountForDefaults->GetValue(row) - t.cPrincipalRecoveriesToDate_BP->GetValue(row));
        // Months left until the foreclosure is expected to end. With 1.5 years and a default 487
        // days ago, 18 - 487 / 30.4375 = 2. Exactly 0 is kept; only a negative result takes the
        // assumed delay.
        const double left = t.cForeclosureTime_BP->GetValue(row) * 12.0 -
                            (a.aDateRun.GetDayNumber() - t.pDateDefaultOrForeclosure_B->GetDate(row)) / kDaysPerMonth;
        t.cRemainingRecoveriesTiming_BP->SetNumber(row, left < 0 ? a.aTimingDelayedRecOutDefault : left);
    }
    // Comes after the loop above, because the pool sums are built from this loan's final yearly
    // rates.
    AddYearlyRecoveries(row);
}

// The family keeps no floating balances of its own.
void AlgoCountryBaseEDW::AddFloatingBalance(int /*row*/) {}

#undef IN
