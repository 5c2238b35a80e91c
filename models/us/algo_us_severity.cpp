// The US scenario loss severity of a first-lien loan: the stressed sale
// value, the costs of foreclosure and carry, the advanced interest, the
// mortgage insurance, the amortisation before default and the qualified
// mortgage liability, bounded by the scenario's floors and caps.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/dates.h"
#include "core/rounding.h"
#include "engine/loan_reads.h"
#include "models/us/algo_us.h"
#include "models/us/algo_us_support.h"

// What the severity reads by a loan's value (engine/loan_reads.h); the
// variant's tables under their stems.
namespace us_severity_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUS::List;
const SlotRead kHCU{kOwn, "aHCU", {ByCode("propRegion1")}};
const SlotRead kFCType{kOwn, "aFCType", {ByCode("propRegion1")}, {.wording = Wording::kSubscript}};
// The fixed row picks the quantity. Rows 3 and 5 are the floor and cap for the providers of
// CapsSeverity, 4 the floor for other loans, 1 the amortisation horizon, 8 and 9 extra months, 10
// and 11 relief on the decline, and 2, 6, 7 and 12 feed the costs.
const SlotRead kLSRatingStresses{kOwn, "aLSRatingStresses", {ByFixed(), ByScenario()}};
const SlotRead kVACoverageDollar{kOwn, "aVACoverageDollar", {ByBand("cLoanExposure")}};
const SlotRead kVACoveragePerCent{kOwn, "aVACoveragePerCent", {ByBand("cLoanExposure")}};
// The band of the months until the loan reaches 78 % of its value.
const SlotRead kMIHaircut{kOwn, "aMIHaircut", {ByBand()}};
// The insurer's code gives an index here and in aMIQALevel. Each index then picks the row of a
// percentage table that has a column per scenario.
const SlotRead kMIRating{kOwn, "aMIRating", {ByCode("loanMIProvider")}};
const SlotRead kMIQALevel{kOwn, "aMIQALevel", {ByCode("loanMIProvider")}};
const SlotRead kMIIFSRPercent{kOwn, "aMIIFSRPercent", {ByCode("loanMIProvider"), ByScenario()}};
const SlotRead kMIORQPercent{kOwn, "aMIORQPercent", {ByCode("loanMIProvider"), ByScenario()}};
}  // namespace us_severity_reads

namespace {

// Applications from 10 January 2014 on fall under the qualified-mortgage rule.
const int kQualifiedMortgageRuleDay = DayNumberFromYMD(2014, 1, 10);
// 0.3 and 0.45 as single-precision numbers, widened.
constexpr double kSingle030 = 0.30000001192092896;
constexpr double kSingle045 = 0.44999998807907104;
constexpr int kMaxHaircutMonths = 121;

// These are the same provider codes that have their own cover formulas in step 10 of CalcSeverity,
// so a change to one list usually concerns the other.
bool CapsSeverity(int provider) { return provider == 35 || provider == 26 || (provider >= 15 && provider <= 24); }

}  // namespace

// Tells whether 0.05 is added to the severity. An HCU grade counts only where the region's own
// entry is not HCU; where it is, BoundSeverity applies a floor of 1 instead, so the grade never
// has both effects.
bool AlgoUS::DueDiligenceAddOn(int row) const {
    const DataContainerUS& t = *container_;
    const AssumptionsUS& a = *assumptions_;
    if (a.productVariant_ != AssumptionsUS::kAltA || a.aLegacyLoan) return false;
    thread_local std::string scratch;
    const std::string_view grade = t.text.dueDilgenceResults.Get(row, scratch);
    if (us_grade_reads::kDueDiligence.Is(grade, "C")) return true;
    return us_grade_reads::kDueDiligence.Is(grade, "HCU") &&
           us_severity_reads::kHCU(a.aHCU, loan_read::Code(*t.propRegion1, row), row, Stem("aHCU").suffix) != "HCU";
}

// Changes x in place. The providers of CapsSeverity get a cap and a floor and skip the
// due-diligence floors; other loans get floors only, so their severity may stay above 1.
void AlgoUS::BoundSeverity(int row, int s, double& x) const {
    const DataContainerUS& t = *container_;
    const AssumptionsUS& a = *assumptions_;
    const auto ls = [&](int r) {
        return us_severity_reads::kLSRatingStresses(a.aLSRatingStresses, loan_read::Fixed(r), loan_read::Scenario(s),
                                                    row, Stem("aLSRatingStresses").suffix);
    };
    if (CapsSeverity(t.loanMIProvider->GetInt(row))) {
        // The floor is applied last and wins if it lies above the cap. With a cap of 0.3 and a
        // floor of 0.2, 0.5 becomes 0.3 and 0.1 becomes 0.2.
        x = std::max(std::min(x, ls(5)), ls(3));
        return;
    }
    if (a.productVariant_ == AssumptionsUS::kAltA && !a.aLegacyLoan) {
        thread_local std::string scratch;
        const std::string_view grade = t.text.dueDilgenceResults.Get(row, scratch);
        const loan_read::WordRead& word = us_grade_reads::kDueDiligence;
        if (word.Is(grade, "HC"))
            x = std::max(x, 2.0);
        else if (word.Is(grade, "NR") ||
                 (word.Is(grade, "HCU") && us_severity_reads::kHCU(a.aHCU, loan_read::Code(*t.propRegion1, row), row,
                                                                   Stem("aHCU").suffix) == "HCU"))
            x = std::max(x, 1.0);
    }
    // Comes on top of the due-diligence floors, so the highest floor holds.
    x = std::max(x, ls(4));
}

// Returns the liability as a share of the current balance, so that it can be added straight to a
// severity. Loans before the rule day, or with a code other than nqm, get 0.
double AlgoUS::CalcQmAdjustment(int row) const {
    const DataContainerUS& t = *container_;
    const AssumptionsUS& a = *assumptions_;
    const bool judicial =
        us_severity_reads::kFCType(a.aFCType, loan_read::Code(*t.propRegion1, row), row, Stem("aFCType").suffix) == "J";
    thread_local std::string scratch;
    if (ParseDateYYYYMMDD(t.text.applicationDate.Get(row, scratch)) < kQualifiedMortgageRuleDay) return 0;
    const int qm = t.qmType->GetInt(row);
    if (qm == qmCodes_.shqm || qm != qmCodes_.nqm) return 0;
    // Three years of interest at the original rate: 200,000 at 0.06 gives 36,000.
    const double x = 3 * t.loanBalOrig->GetNumber(row) * t.loanIREffectiveOrig->GetNumber(row);
    const double fees = t.feesAndPoints->GetNumber(row);
    double amount;
    // The first tier needs both the low score and the low income; the next two differ only in
    // counting the fees twice or once. In each, a share of interest and fees plus fixed costs is
    // weighted by 0.3 in judicial regions and 0.15 elsewhere. With x = 36,000, fees of 3,000 and
    // the second judicial tier: (46,000 * 0.45 + 43,500) * 0.3 = 19,260.
    if (t.cBorrPrimMostRecentFICO_F0->GetNumber(row) < 680 && 12 * t.borrAllTotalMthIncome->GetNumber(row) < 75000)
        amount = judicial ? ((x + 2 * fees + 4000) * 0.25 + 5500 + 22000) * 0.3
                          : ((x + 2 * fees + 4000) * kSingle030 + 6500 + 26000) * 0.15;
    else if (t.borrCertificationType->GetInt(row) < 4)
        amount = judicial ? ((x + 2 * fees + 4000) * kSingle045 + 9500 + 34000) * 0.3
                          : ((x + 2 * fees + 4000) * 0.5 + 10500 + 38000) * 0.15;
    else
        amount = judicial ? ((x + fees + 4000) * kSingle045 + 9500 + 34000) * 0.3
                          : ((x + fees + 4000) * 0.5 + 10500 + 38000) * 0.15;
    // On a current balance of 200,000, an amount of 19,260 becomes 0.0963.
    return amount / t.loanBalCurr->GetNumber(row);
}

// Works through value, costs, interest and insurance, then forms two severities: z counts the
// advanced interest in full, w only if the advancing flag is 1. Many steps pass results on through
// the loan's columns, so their order matters. The current balance is the divisor throughout and
// must not be zero.
void AlgoUS::CalcSeverity(int row, int s, double decline) {
    DataContainerUS& t = *container_;
    const AssumptionsUS& a = *assumptions_;
    const auto ls = [&](int r) {
        return us_severity_reads::kLSRatingStresses(a.aLSRatingStresses, loan_read::Fixed(r), loan_read::Scenario(s),
                                                    row, Stem("aLSRatingStresses").suffix);
    };
    const auto number = [row](const DataFieldBase* column) { return column->GetNumber(row); };
    const double rtm = t.cRemainingTermToMaturity->GetNumber(row);
    const double balance = number(t.loanBalCurr);
    const double coupon = number(t.loanCurrCoupon);
    const double arrears = number(t.loanArrsNumPayments);
    const double remaining = t.cRemainingTimeline->GetInt(row);
    const double adjustment = t.cTimelineAdjustment->GetNumber(row);
    const bool npl = t.cIsNpl->GetBool(row);
    const std::string& status = t.cCurrentDelinquencyStatus->GetTextRef(row);
    const bool current = status == "0";
    // The liquidation timeline of the previous call (the base case's, in the
    // scenario call).
    const double previousTimeline = t.cForeclosureTimelineSS->GetNumber(row);

    // 1. A loan that is not current and has no six-month advance figure
    // counts as current for the advancing rule.
    const bool advancingCurrent = current || t.loanSixMonthAdvance->IsNull(row);
    // 2. Value decline and timeline base.
    double reducedDecline;
    double base;
    if (current) {
        // A current loan gets the flat relief of row 10, with no link to its timeline.
        reducedDecline = decline - ls(10);
        base = t.cBaseForeclosureTimeline->GetNumber(row);
    } else {
        // The months of row 8 are left out for an npl, here and in the base below. The remaining
        // term limits the sum.
        const double months = npl ? std::min(remaining + ls(9) + adjustment, rtm)
                                  : std::min(remaining + ls(8) + ls(9) + adjustment, rtm);
        // Row 11 is a yearly rate: 0.03 over 18 months takes 0.045 off the decline, while over 36
        // months the 0.09 is held at 0.06.
        reducedDecline = decline - std::min(ls(11) * months / 12, 0.06);
        base = npl ? remaining : remaining + ls(8);
    }
    t.cMvdInflation->SetNumber(row, reducedDecline);
    // 3. Months to liquidation.
    double timeline = std::min(adjustment + base + ls(9), rtm);
    // 4. Amortisation credit.
    if (rtm > 0) {
        // Loans that are not current keep this 0. With no remaining term the block is skipped and
        // cAmortizationCredit keeps its earlier value, which the steps below still read.
        double credit = 0;
        if (current) {
            const double n = t.cRemainingAmortizationTerm->GetNumber(row);
            if (n != 0) {
                const double r = coupon / 12;
                // Months of principal payments within the horizon, after the interest-only months
                // still to run. A horizon of 36, an interest-only term of 60 and a seasoning of 40
                // leave 36 - 20 = 16.
                const double m = std::trunc(std::max(
                    std::min(ls(1), rtm) - std::max(number(t.loanOrigIntOnlyTerm) - t.cRptSeasoning->GetNumber(row), 0.0),
                    0.0));
                // (1 + r)^n once for both of its uses.
                const double grown = r == 0 ? 1 : std::pow(1 + r, n);
                // Share of the balance still owed after m level payments out of n. Without
                // interest it falls in a straight line, which also avoids a division by zero: m =
                // 16 and n = 320 leave 0.95, a credit of 0.05.
                const double owed = r == 0 ? 1 - m / n : (grown - std::pow(1 + r, m)) / (grown - 1);
                credit = 1 - owed;
            }
        }
        t.cAmortizationCredit->SetNumber(row, credit);
        t.cRptPoolMemoAmortizationCredit->SetNumber(row, t.cAmortizationCredit->GetNumber(row));
    }
    // 5. Arrears.
    if (!current) timeline += arrears;
    // 6. Distressed-sale discount.
    const double investor = t.DataContainer::propPurposeType->GetInt(row) == 3 ? a.aDSAinvestor : 0.0;
    // The discount moves with the logarithm of the value, and values above 600,000 count as
    // 600,000. The result is kept between 0.1 and 0.95.
    t.cDSA->SetNumber(
        row, std::min(std::max(a.aDSAprop_value_transform_coeff *
                                       std::log(std::min(t.cPropValueLatest->GetNumber(row), 600000.0)) +
                                   a.aDSAIntercept + investor,
                               0.1),
                      0.95));
    // 7. Stressed value and sale price.
    const double value = t.cPropertyValuePostCSW->GetNumber(row) * (1 - reducedDecline);
    // The discount applies to the value after the decline: 300,000 with a decline of 0.3 is
    // 210,000, and a discount of 0.2 leaves a price of 168,000.
    const double price = value * (1 - t.cDSA->GetNumber(row));
    // 8. Costs.
    const double carry = (t.cTaxesAndInsurance->GetNumber(row) + value * ls(12)) / 12;
    // The timeline already includes the arrears of a loan that is not current, so carry is charged
    // for those months too.
    const double costs = ls(7) * value + ls(6) * price + ls(2) + carry * timeline;
    const double total = costs + number(t.loanAdvanceTotal);
    // Leaves out loanAdvanceTotal, which only total contains; the insurance formulas below
    // therefore see costs without past advances.
    t.cOtherCosts->SetNumber(row, costs);
    // Stored apart because step 10 takes commissions and legal cost back out of the claim for
    // providers 38 and 39.
    t.cCommissions->SetNumber(row, ls(6) * price);
    t.cLegalCost->SetNumber(row, ls(2));
    // 9. Advanced interest.
    double advanced;
    if (current) {
        advanced = std::min({remaining + ls(9) + adjustment, rtm, a.aAdvancingCap});
    } else {
        const double months = npl ? remaining + arrears + ls(9) + adjustment
                                  : remaining + arrears + ls(8) + ls(9) + adjustment;
        // The arrears count towards the cap and are then taken off, as only future months are
        // advanced here. With 30 months in all, 6 of them arrears, and a cap of 24, this leaves
        // 18.
        advanced = std::max(std::min({months, rtm + arrears, a.aAdvancingCap}) - arrears, 0.0);
    }
    const double interest = balance * (1 - t.cAmortizationCredit->GetNumber(row)) * coupon / 12 * advanced;
    // 10. Mortgage insurance.
    const int provider = t.loanMIProvider->GetInt(row);
    const double oneMonth = t.cOneMonthInterest->GetNumber(row);
    double cover = 0;
    if (provider == 35) {
        // The exposure is at most the original balance. It is stored first because the band that
        // picks both coverage limits is tied to this column; the lower of the dollar limit and the
        // percentage of exposure is the cover.
        t.cLoanExposure->SetNumber(
            row, std::min(number(t.loanBalOrig), t.cOtherCosts->GetNumber(row) + balance + oneMonth * timeline));
        const double exposure = t.cLoanExposure->GetNumber(row);
        const double band = BoundSpectrum(a.lstExposure, "lstExposure", row).GetBandID(exposure);
        const loan_read::Index exposureBand = loan_read::Band(band, t.cLoanExposure);
        cover = std::min(us_severity_reads::kVACoverageDollar(a.aVACoverageDollar, exposureBand, row),
                         exposure * us_severity_reads::kVACoveragePerCent(a.aVACoveragePerCent, exposureBand, row));
    } else if (provider == 26) {
        cover = std::min(0.9 * number(t.loanBalOrig), balance + t.cOtherCosts->GetNumber(row) + oneMonth * timeline);
    } else if (provider >= 15 && provider <= 24) {
        // Counts only two thirds of the costs and has no limit of its own; the cap for these
        // providers comes in BoundSeverity.
        cover = balance + t.cOtherCosts->GetNumber(row) * 2 / 3 + oneMonth * timeline;
    } else if (provider == 38 || provider == 39) {
        const double share = number(t.loanMIPerc);
        if (share > 0) {
            // The haircut is worked out only for a current loan whose flag is not 2.
            if (!current || t.loanMIPaidFlag->GetInt(row) == 2) {
                t.cMiHaircut->SetNumber(row, 0.0);
            } else {
                // Payments until the original loan reaches 78 % of the value.
                const double b0 = number(t.loanBalOrig);
                const double n = number(t.loanTermAmortOrig);
                const double r = number(t.loanIREffectiveOrig) / 12;
                // OLTV is in percent, so 100 * b0 / OLTV is the original value: 180,000 at 90
                // means 200,000, and the target is 156,000.
                const double target = 0.78 * 100 * b0 / t.cLoanOLTV->GetNumber(row);
                const double payment = r == 0 ? b0 / n : b0 * r / (1 - std::pow(1 + r, -n));
                // Solves the level-payment balance formula for the number of payments. Without
                // interest, 180,000 over 360 months pays 500 a month, and (180,000 - 156,000) /
                // 500 = 48.
                const double k = r == 0 ? (b0 - target) / payment
                                        : std::log((payment - r * target) / (payment - r * b0)) / std::log(1 + r);
                // Rounds up to whole payments and takes off those already due: 48 with a seasoning
                // of 12 gives 36. The limits of 0 and 121 are applied before the band is looked
                // up.
                const double months = std::min(
                    std::max(std::ceil(k) - t.cRptSeasoning->GetNumber(row), 0.0), static_cast<double>(kMaxHaircutMonths));
                const double band = BoundSpectrum(a.lstMIHaircutClass, "lstMIHaircutClass", row).GetBandID(months);
                t.cMiHaircut->SetNumber(row, us_severity_reads::kMIHaircut(a.aMIHaircut, loan_read::Band(band), row));
            }
            // The claim is reduced by the amortisation credit and holds neither commissions nor
            // legal cost. Its interest leaves out three months and stops at 36: a timeline of 20
            // counts 17.
            cover = (1 - t.cMiHaircut->GetNumber(row)) * share *
                    ((1 - t.cAmortizationCredit->GetNumber(row)) * balance + t.cOtherCosts->GetNumber(row) -
                     t.cCommissions->GetNumber(row) - t.cLegalCost->GetNumber(row) +
                     oneMonth * std::min(timeline - 3, 36.0));
        }
    } else if (provider > 0) {
        const int paidBy = t.loanMIPaidFlag->GetInt(row);
        // Flag 2 is enough by itself, while flag 1 also needs a loan-to-value above 78. The cover
        // is then the whole original balance.
        if (paidBy == 2 || (paidBy == 1 && t.cLoanOCLTV->GetNumber(row) > 78)) cover = number(t.loanBalOrig);
    }
    if (cover > 0) {
        const DataFieldBase& insurer = *t.loanMIProvider;
        const int rating =
            TruncatedIndex(us_severity_reads::kMIRating(a.aMIRating, loan_read::Code(insurer, row), row));
        const int level =
            TruncatedIndex(us_severity_reads::kMIQALevel(a.aMIQALevel, loan_read::Code(insurer, row), row));
        // Both percentages apply one after the other: 0.9 and 0.95 leave 0.855 of the cover.
        cover *= us_severity_reads::kMIIFSRPercent(a.aMIIFSRPercent, loan_read::Derived(rating, insurer),
                                                   loan_read::Scenario(s), row) *
                 us_severity_reads::kMIORQPercent(a.aMIORQPercent, loan_read::Derived(level, insurer),
                                                  loan_read::Scenario(s), row);
    }
    // Written even when the cover is 0, so that the severities below don't pick up the cover of an
    // earlier call.
    t.cMICoverage->SetNumber(row, cover);
    // 11. Base severity.
    const double severity = (total + balance + interest - t.cMICoverage->GetNumber(row) - price) / balance;
    // 12. Qualified-mortgage liability.
    t.cQmAdjustment->SetNumber(row, CalcQmAdjustment(row));
    // 13. Due diligence.
    const bool dueDiligence = DueDiligenceAddOn(row);
    if (dueDiligence) t.cDueDilgenceAdjustement->SetNumber(row, 0.05);
    // y stays unbounded for the steps below. Only the copy is bounded, for the test in the
    // advancing rule.
    const double y = severity + t.cQmAdjustment->GetNumber(row) + t.cDueDilgenceAdjustement->GetNumber(row);
    double bounded = y;
    BoundSeverity(row, s, bounded);
    // 14. Advancing.
    int advancing;
    // Loans in the first group advance if the bounded severity is under 0.9. The others have at
    // least 6 payments of arrears and need a six-month figure above 4 and an unbounded severity
    // under 1.
    if (number(t.loanNegAmortLim) > 0 || number(t.loanOrigIntOnlyTerm) > t.cRptSeasoning->GetNumber(row) ||
        advancingCurrent || arrears < 6)
        advancing = bounded < 0.9 ? 1 : 0;
    else
        advancing = number(t.loanSixMonthAdvance) > 4 && y < 1.0 ? 1 : 0;
    // A cap of 0 overrides both tests above.
    if (a.aAdvancingCap == 0) advancing = 0;
    // 15. Severity with the amortisation credit.
    double z = y - std::min(t.cAmortizationCredit->GetNumber(row), 1.0);
    // 16. Liquidation loss.
    double loss = total + advancing * interest;
    // Uses the timeline of the previous call, less the past advances counted in whole payments:
    // 6,000 at 1,500 a payment is 4 months. Further months are added only when advancing is 1, and
    // the sum can't fall below 0.
    if (a.aIncludeUnpaidInterest)
        loss += balance * (1 - t.cAmortizationCredit->GetNumber(row)) * coupon / 12 *
                std::max(previousTimeline - RoundDecimals(0, number(t.loanAdvanceTotal) /
                                                                 number(t.loanPayInstallmentCurr)) +
                             advancing * std::min(remaining + ls(9), t.cRTM->GetNumber(row)),
                         0.0);
    t.cLiquidationLoss->SetNumber(row, loss);
    // 17. Severity without full advancing.
    double w = (t.cLiquidationLoss->GetNumber(row) + balance - t.cMICoverage->GetNumber(row) - price) / balance;
    // Without advancing, only a current loan has the credit taken off. One with no amortisation
    // term has its credit cleared instead, which also affects the floor step below. With no
    // remaining term, neither the credit nor the liability enters w.
    if (advancing == 0) {
        if (rtm > 0) {
            if (current && t.cRemainingAmortizationTerm->GetNumber(row) == 0)
                t.cAmortizationCredit->SetNumber(row, 0.0);
            else if (current)
                w -= t.cAmortizationCredit->GetNumber(row);
            w += t.cQmAdjustment->GetNumber(row);
        }
    } else {
        w = w + t.cQmAdjustment->GetNumber(row) - std::min(t.cAmortizationCredit->GetNumber(row), 1.0);
    }
    // 18. Floor report; in scenario 1 a binding floor lowers the credit.
    if (ls(4) > z) {
        t.cRptLSFloor->SetNumber(row, 1);
        // Takes from the credit what the floor gives back, but no more than the credit itself.
        // With a floor of 0.2 and a credit of 0.08, z = 0.15 leaves 0.03 and z = 0.05 leaves 0.
        // This must run before z is bounded, since a z already raised to the floor would no longer
        // show the gap.
        if (s == 1) {
            const double floor =
                us_severity_reads::kLSRatingStresses(a.aLSRatingStresses, loan_read::Fixed(4), loan_read::Scenario(1),
                                                     row, Stem("aLSRatingStresses").suffix);
            const double credit = t.cAmortizationCredit->GetNumber(row);
            t.cAmortizationCredit->SetNumber(row, credit - (floor - std::max(z, floor - credit)));
        }
    } else {
        t.cRptLSFloor->SetNumber(row, 0);
    }
    // 19. Due diligence of the severity without full advancing.
    if (dueDiligence) w += 0.05;
    // 20. Bounds.
    BoundSeverity(row, s, z);
    // Bounded separately from z, so either severity may meet a floor or cap without the other.
    BoundSeverity(row, s, w);
    // 21. Timeline cost of the qualified-mortgage extension.
    const double monthly = carry + (advancing == 1 ? number(t.loanPayInstallmentCurr) : 0.0);
    // Added after both severities are final, so the extension cost shows in this column but not in
    // z or w. Six months at 2,000 on a balance of 200,000 add 0.06. The next call doesn't pile up
    // on it, because step 12 sets the column anew.
    t.cQmAdjustment->SetNumber(
        row, t.cQmAdjustment->GetNumber(row) + t.cTimelineExtension->GetNumber(row) * monthly / balance);
    // 22. Results.
    t.cForeclosureTimelineSS->SetNumber(row, timeline);
    t.cLS_adv_rateSS->SetNumber(row, advancing);
    t.cLS_no_advSS->SetNumber(row, w);
    t.cSalePriceSS->SetNumber(row, price);
    // The severity that counts the advanced interest in full whatever the flag says; cLS_no_advSS
    // follows the flag in cLS_adv_rateSS.
    t.cLSSS->SetNumber(row, z);
}
