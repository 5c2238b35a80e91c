// The US scenario foreclosure frequency: the loan's score under one column of
// the stress tables (value decline, stressed loan-to-value, unemployment and
// house-price composite), the logistic link, the delinquency floor and the
// risk-retention, credit-risk-transfer, prior-credit-event, credit-risk
// assessment and credit-override adjustments.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/rounding.h"
#include "engine/loan_reads.h"
#include "engine/tape_cell_numbers.h"
#include "models/us/algo_us.h"
#include "models/us/algo_us_support.h"

// What the scenario frequency reads by a loan's value (engine/loan_reads.h):
// the variant's stress tables under their stems.
namespace us_scenario_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUS::List;
// The fixed row picks the quantity and the column the scenario. In this code rows 1 and 3 are
// floors of the economic factors, 4 caps the composite, 6 shifts the delinquent score, 8 scales
// the value left after the decline, 9 caps the stressed loan-to-value in percent, 10 is the credit
// for months clean and 11 the transfer horizon.
const SlotRead kFoFRatingStresses{kOwn, "aFoFRatingStresses", {ByFixed(), ByScenario()}};
const SlotRead kLSRatingStresses{kOwn, "aLSRatingStresses", {ByFixed(), ByScenario()}};
// A delinquency status the map lacks takes index 1, as the model has it.
const KeyRead kFOFDQIdx{kOwn, "aFOFDQIdx", "borrMostRecent12MthPayHist", Miss::kUnsaid};
// Holds a decline per month of timeline, so the caller multiplies it by a number of months before
// using it as a limit.
const SlotRead kFoFRatingStressesDQMVDAdj{
    kOwn, "aFoFRatingStressesDQMVDAdj", {ByCode("borrMostRecent12MthPayHist"), ByScenario()}};
const SlotRead kFoFRatingStressesDQUFACompFloor{
    kOwn, "aFoFRatingStressesDQUFACompFloor", {ByCode("borrMostRecent12MthPayHist"), ByScenario()}};
// A counterparty rating the list lacks reads the unrated column; an empty
// one is unrated.
const ItemRead kRating{kOwn, "lstSSComplete", "rw_Counterparty_Rtg", Miss::kFallBack,
                       "its risk-retention adjustment (cRWAdjustment) reads column 22, unrated"};
const ItemRead kUnrated{kOwn, "lstSSComplete", "rw_Counterparty_Rtg", Miss::kUnsaid};
// A tier of 0 reads slot 0, an adjustment of 0: the frequency as it is.
const SlotRead kRWAdj{
    kOwn, "aRWAdj", {ByCode("rw_Tier"), ByCode("rw_Counterparty_Rtg", "lstSSComplete")}, {.zeroIsNeutral = true}};
const WordRead kPriorCreditEvent{kOwn, "priorCreditEvent", "1|"};
const SlotRead kCRA{kOwn, "aCRA", {ByBand()}};
}  // namespace us_scenario_fof_reads

namespace {

// The delinquency index of a status the table does not give.
constexpr double kDefaultDelinquencyIndex = 1;
// The rating column of a counterparty rating the list does not hold.
constexpr int kUnratedCounterparty = 22;
// The double nearest 0.11111111111111116 (four units in the last place above
// the double nearest 1/9), as the delinquent-status constant stands.
constexpr double kStatusThreeFourOdds = 0.11111111111111116;

// Turns a score into a frequency between 0 and 1, with a score of 0 giving 0.5. A score of -log(x)
// gives 1 / (1 + x), which CalcDelinquentFoF relies on for statuses 3 and 4.
double Logistic(double z) { return 1 / (1 + std::exp(-z)); }

}  // namespace

// Builds the frequency step by step in the loan's own columns and leaves the result in cFoF. The
// base case must run first for a loan: only that call writes cFof_base_case_wo_dq, which
// CalcDelinquentFoF reads under each scenario. cNRI and cDefaultMultiplier are raised in place, so
// a later call starts from the raised values and can't lower them again.
void AlgoUS::CalcScenarioFoF(int row, int s) {
    DataContainerUS& t = *container_;
    const AssumptionsUS& a = *assumptions_;
    // Takes the column as an argument because step 11 reads the column of a.aScenario, while the
    // other steps read that of s.
    const auto fs = [&](int r, int column) {
        return us_scenario_fof_reads::kFoFRatingStresses(a.aFoFRatingStresses, loan_read::Fixed(r),
                                                         loan_read::Scenario(column), row,
                                                         Stem("aFoFRatingStresses").suffix);
    };
    const auto ls = [&](int r, int column) {
        return us_scenario_fof_reads::kLSRatingStresses(a.aLSRatingStresses, loan_read::Fixed(r),
                                                        loan_read::Scenario(column), row,
                                                        Stem("aLSRatingStresses").suffix);
    };
    const bool baseCase = s == kBaseCase;
    const bool npl = t.cIsNpl->GetBool(row);
    const std::string& status = t.cCurrentDelinquencyStatus->GetTextRef(row);
    const double arrears = t.loanArrsNumPayments->GetNumber(row);

    // 1. Delinquency index.
    const DataFieldBase& history = *t.borrMostRecent12MthPayHist;
    const double* index = us_scenario_fof_reads::kFOFDQIdx.Find(a.aFOFDQIdx, status, history, row);
    const loan_read::Index dq =
        loan_read::Code(TruncatedIndex(std::trunc(index == nullptr ? kDefaultDelinquencyIndex : *index)), history);
    // 2. Timeline.
    double timeline = t.cRemainingTimeline->GetInt(row) + arrears + ls(9, s);
    // Only a flagged loan that is not an npl gets the extra months of row 8. The arrears in this
    // sum are taken off again in step 3, the one place that uses the timeline.
    if (t.cCurrentDelinquencyStatusFlag->GetBool(row) && !npl) timeline += ls(8, s);
    // 3. Market value decline.
    double w = 1 - t.cRTTAdjustment->GetNumber(row);
    if (baseCase) w = RoundDecimals(4, w);
    // An adjustment above 1 would make the decline negative, that is a rise in value, so it counts
    // as no decline.
    w = std::max(w, 0.0);
    // The stress works on the value that is left, not on the decline: with w = 0.2 and a factor of
    // 0.75 the decline is 1 - 0.8 * 0.75 = 0.4.
    double decline = 1 - (1 - w) * fs(8, s);
    // For a delinquent loan that is not an npl the monthly figure times the months left, at most
    // the remaining term, can only lower the decline. With 0.01 a month and 24 months the limit is
    // 0.24, so a decline of 0.4 becomes 0.24.
    if (status != "0" && !npl)
        decline = std::min(decline, us_scenario_fof_reads::kFoFRatingStressesDQMVDAdj(
                                        a.aFoFRatingStressesDQMVDAdj, dq, loan_read::Scenario(s), row,
                                        Stem("aFoFRatingStressesDQMVDAdj").suffix) *
                                        std::min(timeline - arrears, t.cRemainingTermToMaturity->GetNumber(row)));
    t.cMVD->SetNumber(row, decline);
    // 4. Stressed CLTV (percent).
    const double stressed = std::min(t.cLoanOCLTV->GetNumber(row) / (1 - t.cMVD->GetNumber(row)), fs(9, s));
    // The column holds percent from here until the end of step 5, which divides it by 100. A
    // loan-to-value of 80 with a decline of 0.4 gives 80 / 0.6 = 133.33, unless row 9 caps it
    // lower.
    t.cRTTStCLTV->SetNumber(row, stressed);
    if (baseCase) t.cRptRTTStCLTVBase->SetNumber(row, stressed / 100);
    // 5. LTV score.
    const double baseZ = t.cBaseZ->GetNumber(row);
    const double cltv = t.cRTTStCLTV->GetNumber(row);
    // The first form is an S-curve centred on 100 %: it adds nothing at 100, about 0.329 times the
    // coefficient at 120, and never more than the coefficient either way. The second form is
    // linear in percent, so the two coefficients are on different scales.
    t.cLTVRegressionZ->SetNumber(row, a.IsPrimeOrNonPrime()
                                          ? baseZ + a.aRtt_cltv_coeff * std::erf(1.5 * (cltv / 100 - 1))
                                          : baseZ + cltv * a.aRtt_cltv_coeff);
    // From percent to a fraction, 133.33 to 1.3333. It has to follow the read into cltv above,
    // which needs percent, and must run once per call.
    t.cRTTStCLTV->SetNumber(row, t.cRTTStCLTV->GetNumber(row) / 100);
    t.cRegressionZ->SetNumber(row, t.cLTVRegressionZ->GetNumber(row));
    // 6. Economic factors, floored in place.
    t.cNRI->SetNumber(row, std::max(fs(1, s), t.cNRI->GetNumber(row)));
    t.cDefaultMultiplier->SetNumber(row, std::max(fs(3, s), t.cDefaultMultiplier->GetNumber(row)));
    double u = t.cNRI->GetNumber(row) * t.cDefaultMultiplier->GetNumber(row);
    if (a.productVariant_ == AssumptionsUS::kNonPrime) u += 0.5;
    const double floor = us_scenario_fof_reads::kFoFRatingStressesDQUFACompFloor(
        a.aFoFRatingStressesDQUFACompFloor, dq, loan_read::Scenario(s), row,
        Stem("aFoFRatingStressesDQUFACompFloor").suffix);
    // Flags a floor strictly above the economic factor; equal values give 0. The flag compares
    // only these two, so it stays 1 even when the cap of row 4 then decides the composite.
    t.cFoFCompFloor->SetNumber(row, floor > u ? 1 : 0);
    if (baseCase) t.cFoFCompFloorBase->SetNumber(row, floor > u ? 1 : 0);
    // The cap is applied last and wins over the floor: a floor of 2, a factor of 1.5 and a cap of
    // 1.8 give 1.8.
    t.cUfaComposite->SetNumber(row, std::min(std::max(floor, u), fs(4, s)));
    // 7. Composite score.
    const double composite = t.cUfaComposite->GetNumber(row);
    // The first form keeps the term between -10.6849 and 4.1702 before the coefficient; a
    // composite of 1 gives about 0.915. The other form takes the logarithm, so it needs a positive
    // composite, and a composite of 1 adds nothing.
    if (a.IsPrimeOrNonPrime())
        t.cRegressionZ->SetNumber(row, t.cRegressionZ->GetNumber(row) +
                                           (14.8551 / (1 + std::exp(-(1.1686 * composite + 0.102))) - 10.6849) *
                                               a.aUfa_composite_coeff);
    else
        t.cRegressionZ->SetNumber(row, t.cRegressionZ->GetNumber(row) + std::log(composite) * a.aUfa_composite_coeff);
    t.cRegressionZ->SetNumber(row, t.cRegressionZ->GetNumber(row) - a.aDTICoeff * 36);
    // 8. Logistic link.
    t.cFoF->SetNumber(row, Logistic(t.cRegressionZ->GetNumber(row)));
    // Must stand before step 9, since CalcDelinquentFoF reads this column in the base case too.
    if (baseCase) t.cFof_base_case_wo_dq->SetNumber(row, t.cFoF->GetNumber(row));
    // 9. Delinquency.
    double p = t.cFoF->GetNumber(row);
    // The delinquent model can only raise the frequency. It may hand back cFoF itself, which still
    // holds the plain logistic result at this point.
    if (t.cMonthsClean->GetInt(row) < 24) p = std::max(CalcDelinquentFoF(row, s), p);
    p = std::min(p, 1.0);
    // The adjustments below still multiply this 1, so the final cFoF of an npl need not be 1.
    if (npl) p = 1.0;
    // 10. Risk retention.
    thread_local std::string scratch;
    // The view may point into scratch, which the next Get reuses. The column must therefore be
    // worked out before rw_Tier is read.
    const std::string_view rating = t.text.rw_Counterparty_Rtg.Get(row, scratch);
    const int column = lists_.ssComplete != nullptr
                           ? (rating.empty() ? us_scenario_fof_reads::kUnrated : us_scenario_fof_reads::kRating)
                                 .ValueOf(*lists_.ssComplete, rating, *t.rw_Counterparty_Rtg, row, kUnratedCounterparty)
                           : kUnratedCounterparty;
    const int tier = TapeCellStoi(t.text.rw_Tier.Get(row, scratch), "rw_Tier", row);
    // The table holds a relative change, so 1 is added first: -0.1 turns a frequency of 0.2 into
    // 0.18.
    t.cRWAdjustment->SetNumber(row,
                               (us_scenario_fof_reads::kRWAdj(a.aRWAdj, loan_read::Code(tier, *t.rw_Tier),
                                                              loan_read::Code(column, *t.rw_Counterparty_Rtg), row) +
                                1) *
                                   p);
    // 11. Credit-risk transfer, over the horizon of the run's scenario.
    if (status == "0" && a.aCrtCreditEventType != 1)
        t.cCRTMaturityAdjustment->SetNumber(row, std::max(fs(11, a.aScenario) - a.aCrtDealTermToMaturity / 12, 0.0) *
                                                     0.04);
    // The adjustment is 0.04 for each year by which the horizon exceeds the deal term: a horizon
    // of 10 and a term of 96 months give (10 - 8) * 0.04 = 0.08, a factor of 0.92. When step 11
    // doesn't apply, the value already in the column is used.
    const double transferred = (1 - t.cCRTMaturityAdjustment->GetNumber(row)) * t.cRWAdjustment->GetNumber(row);
    // 12. Prior credit event.
    if (us_scenario_fof_reads::kPriorCreditEvent.Is(t.text.priorCreditEvent.Get(row, scratch), "1"))
        t.cPriorCreditAdjustment->SetNumber(row, 1.2);
    // For a loan without the event the factor is whatever cPriorCreditAdjustment already holds,
    // since only a flagged loan has it set here.
    t.cFoF->SetNumber(row, t.cPriorCreditAdjustment->GetNumber(row) * transferred);
    // 13. Credit-risk assessment.
    if (!a.fixedSeverity_ && status != "6" && t.cLoanLienPosition->GetInt(row) == 1) {
        // Worked out again in percent, because cRTTStCLTV already holds a fraction. Rounding to a
        // whole percent comes before the cap, so 133.33 looks up the band of 133.
        const double rounded =
            std::min(RoundDecimals(0, t.cLoanOCLTV->GetNumber(row) / (1 - t.cMVD->GetNumber(row))), fs(9, s));
        const double band = BoundSpectrum(a.lstSLTVClassForCRA, "lstSLTVClassForCRA", row).GetBandID(rounded);
        t.cFoF->SetNumber(row, t.cFoF->GetNumber(row) * (1 - us_scenario_fof_reads::kCRA(a.aCRA, loan_read::Band(band),
                                                                                         row, Stem("aCRA").suffix)));
    }
    // 14. Due diligence and credit override of AltA loans.
    if (a.productVariant_ == AssumptionsUS::kAltA && !a.aLegacyLoan) {
        const std::string_view grade = t.text.dueDilgenceResults.Get(row, scratch);
        const int clean = t.cMonthsClean->GetInt(row);
        // NR always ends at 1, while NSC does so only below 12 months; after that it takes the
        // credit path like the other grades. The 1 replaces the result of all earlier steps.
        if (us_grade_reads::kDueDiligence.Is(grade, "NR") ||
            (us_grade_reads::kDueDiligence.Is(grade, "NSC") && clean < 12)) {
            t.cFoF->SetNumber(row, 1.0);
        } else {
            const double override = t.fofCreditOverride->GetNumber(row);
            const double g = fs(10, s);
            // A positive override scales the credit in both month ranges; without one the credit
            // is full from 36 months and three quarters from 24 to 35. With g = 0.2, an override
            // of 0.5 gives a factor of 0.9, and no override at 30 months gives 0.85. Below 24
            // months nothing changes.
            if (clean >= 36)
                t.cFoF->SetNumber(row, t.cFoF->GetNumber(row) * (1 - (override > 0 ? override * g : g)));
            else if (clean >= 24)
                t.cFoF->SetNumber(row, t.cFoF->GetNumber(row) * (1 - (override > 0 ? override * g : 0.75 * g)));
        }
    }
    // 15. Base case.
    if (baseCase) {
        // Kept in percent, unlike cRTTStCLTV and cRptRTTStCLTVBase, which hold the same ratio as a
        // fraction.
        t.cRTTStCLTVBase->SetNumber(row, stressed);
        t.cUfaCompositeBase->SetNumber(row, t.cUfaComposite->GetNumber(row));
    }
}

// Picks a formula by delinquency status and writes nothing. It needs the base-case frequency in
// cFof_base_case_wo_dq and the current scenario's logistic result in cFoF, which it returns for a
// status it doesn't know.
double AlgoUS::CalcDelinquentFoF(int row, int s) {
    const DataContainerUS& t = *container_;
    const AssumptionsUS& a = *assumptions_;
    const std::string& status = t.cCurrentDelinquencyStatus->GetTextRef(row);
    const double base = t.cFof_base_case_wo_dq->GetNumber(row);
    // A function rather than a value, so the table is read only on the paths that use the shift.
    const auto shift = [&] {
        return us_scenario_fof_reads::kFoFRatingStresses(
            a.aFoFRatingStresses, loan_read::Fixed(6), loan_read::Scenario(s), row, Stem("aFoFRatingStresses").suffix);
    };
    const auto link = [](double z) { return std::min(Logistic(z), 1.0); };
    if (status == "0") {
        // With no month of delinquency on record, the caller's maximum then changes nothing.
        if (t.cMonthsNotClean->GetInt(row) <= 0) return t.cFoF->GetNumber(row);
        // Both inputs enter as logarithms, so one month clean adds nothing and 12 months add about
        // 2.48 times the coefficient.
        double z = std::log(base) * a.aFof_coeff_dq_dc +
                   std::log(static_cast<double>(t.cMonthsClean->GetInt(row))) * a.aDq_dc_months_clean_coeff +
                   a.aIntercept_dq_dc + 0.45 + shift();
        if (t.loanNumberModif->GetInt(row) != 0) {
            const double before = t.paymentBeforeMod->GetNumber(row);
            // The relative payment change is rounded to two decimals before it is weighted: from
            // 1,000 to 873 is -0.127 and counts as -0.13. The modification term is added whatever
            // the change.
            z += RoundDecimals(2, (t.loanPayInstallmentCurr->GetNumber(row) - before) / before) *
                     a.aDq_dc_payment_change_coeff +
                 a.aDq_dc_mod_coeff;
        }
        return link(z);
    }
    if (status == "1" || status == "2") {
        const double z = std::log(base) * a.aFof_coeff_dq + a.aIntercept_dq + 0.45 + a.aDq_sector_coeff + shift();
        return link(status == "2" ? z + a.aDq_60_coeff : z);
    }
    // No loan figure enters here: with a shift of 0 the score is about 2.197 and the frequency
    // 0.9.
    if (status == "3" || status == "4") return link(shift() - std::log(kStatusThreeFourOdds));
    if (status == "5" || status == "6") return 1.0;
    return t.cFoF->GetNumber(row);
}
