// The base foreclosure frequency, the Irish hits and the final frequency.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "config/assumptions.h"
#include "core/lookup_list.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/irl/algo_irl.h"
#include "models/common/good_performance.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace irl_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsIRL::List;
const SlotRead kDefaultTable{kOwn, "aDefaultTable", {ByBand("cOLTVBand"), ByBand("cDTIClass")}};
const SlotRead kDefaultScen{kOwn, "aDefaultScen", {ByScenario()}};
// By the months in arrears, or those since a recent restructuring.
const SlotRead kDefaultTableArrears{
    kOwn, "aDefaultTableArrears", {ByBand("loanArrsMonths|worstArrearsSinceRestructureEnded"), ByScenario()}};
const SlotRead kBOTimingHit{kOwn, "aBOTimingHit", {ByBand("borrBOIVAYearDischarged"), ByScenario()}};
const SlotRead kCCJAmountHit{
    kOwn, "aCCJAmountHit", {ByBand("borrJudgValue_unsatisfied|borrJudgValue_satisfied"), ByScenario()}};
// One table serves both judgement ages, the unsatisfied and the satisfied one;
// CalcBankrupcyOrderHit looks it up for each and keeps the larger hit.
const SlotRead kCCJTimingHit{kOwn, "aCCJTimingHit", {ByBand("borrJudgYears|borrSatisfiedJudgYears"), ByScenario()}};
const SlotRead kBalloonRiskHit{kOwn, "aBalloonRiskHit", {ByBand("cRTM"), ByScenario()}};
const SlotRead kDebtConsHit{kOwn, "aDebtConsHit", {ByScenario()}};
// A hit of 0 or less counts as 1.
const SlotRead kLoanPurposeHit{
    kOwn, "aLoanPurposeHit", {ByCode("loanPurposeType"), ByScenario()}, {.zeroIsNeutral = true}};
// By the restructuring type, one that ended long ago by the list's item
// for it.
const SlotRead kRestructureHit{kOwn, "aRestructureHit", {ByCode("propRestructuredLoan")}};
const WordRead kMortgageType{kOwn, "loanMortgageType", "IO|"};
}  // namespace irl_fof_reads

void AlgoIRL::CalcBaseFoF(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const int s = Scenario();
    const int runDay = a.aDateRun.GetDayNumber();
    static constexpr std::string_view kFailure = "aDefaultTable or aDefaultScen";
    Guarded(kFailure, row, [&] {
        const DataFieldDecimal& oltvBand = LUMO_COLUMN(dc, cOLTVBand, row);
        const DataFieldDecimal& dtiClass = LUMO_COLUMN(dc, cDTIClass, row);
        // The bands sit in decimal columns, so they are rounded to whole numbers before they
        // select a cell; a stored 2.9999 selects band 3.
        const double prior = irl_fof_reads::kDefaultTable(
            a.aDefaultTable, loan_read::Band(RoundToInt(oltvBand.GetValue(row)), &oltvBand),
            loan_read::Band(RoundToInt(dtiClass.GetValue(row)), &dtiClass), row);
        // The value before the scenario factor is kept in its own column, next to the stressed
        // one.
        LUMO_COLUMN(dc, cBaseFoFPriorSS, row).SetNumber(row, prior);
        LUMO_COLUMN(dc, cBaseFoF, row)
            .SetNumber(row, prior * irl_fof_reads::kDefaultScen(a.aDefaultScen, loan_read::Scenario(s), row));
    });

    // Arrears since a recent restructuring count when worse than today's.
    const DataFieldBase& arrearsColumn = LUMO_COLUMN(dc, loanArrsMonths, row);
    const DataFieldBase& worstSinceColumn = LUMO_COLUMN(dc, worstArrearsSinceRestructureEnded, row);
    const double arrears = arrearsColumn.GetNumber(row);
    const double worstSince = worstSinceColumn.GetNumber(row);
    const bool restructured =
        Present(dc.propRestructuredLoan, row) && dc.propRestructuredLoan->GetInt(row) != kNotRestructured;
    DataFieldDecimal& arrMonths = LUMO_COLUMN(dc, cArrMonths, row);
    // Follows which input column supplied the months, so that the arrears lookup below is given
    // the column its band really came from.
    const DataFieldBase* arrearsFrom = &arrearsColumn;
    // Dates are compared as day numbers. A restructuring that ended on day 10000 is recent up to
    // run day 10729 and no longer on 10730. Equal arrears do not pass the second test, so the
    // current ones are then used.
    if (LUMO_COLUMN(dc, dateRestructureEnded, row).GetNumber(row) + kRecentRestructureDays > runDay &&
        worstSince > arrears && restructured) {
        arrMonths.SetNumber(row, worstSince);
        arrearsFrom = &worstSinceColumn;
    } else if (arrears > 0) {
        // A loan without arrears gets no write in either branch, so the test below reads whatever
        // the cell already held.
        arrMonths.SetNumber(row, arrears);
    }

    // The arrears table names itself: a loan in arrears that it does not
    // cover is no fault of the default table.
    if (arrMonths.GetValue(row) > 0) {
        const int band = Band(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", arrMonths.GetValue(row), row);
        LUMO_COLUMN(dc, cBaseFoFWithArrears, row)
            .SetNumber(row, irl_fof_reads::kDefaultTableArrears(a.aDefaultTableArrears,
                                                                loan_read::Band(band, arrearsFrom),
                                                                loan_read::Scenario(s), row));
    }
}

// Fills the hits for bankruptcy, judgements and interest-only loans. CalcFoFHitTotal takes the
// bankruptcy, judgement amount and judgement timing hits into one maximum, while the balloon hit
// stays a factor of its own, so this step has to run before it.
void AlgoIRL::CalcBankrupcyOrderHit(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const int s = Scenario();

    // Without the flag neither the timing class nor the hit is written, and both cells keep their
    // earlier values.
    if (IsTrue(LUMO_COLUMN(dc, borrFlagBOIVA, row), row)) {
        const DataFieldBase& discharged = LUMO_COLUMN(dc, borrBOIVAYearDischarged, row);
        const int timingClass = Band(a.lstBOTimingClass, "lstBOTimingClass", discharged.GetNumber(row), row);
        LUMO_COLUMN(dc, cBOTimingClass, row).SetNumber(row, timingClass);
        LUMO_COLUMN(dc, cBankrupcyOrderHit, row)
            .SetNumber(row, irl_fof_reads::kBOTimingHit(a.aBOTimingHit, loan_read::Band(timingClass, &discharged),
                                                        loan_read::Scenario(s), row));
    }

    // Both kinds of judgement are added before the band is chosen, so 3000 unsatisfied and 1500
    // satisfied are looked up as 4500. A missing value adds nothing. The lookup also runs for a
    // sum of 0, so the class list and the hit table must cover a loan without judgements.
    double judgements = 0.0;
    if (Present(dc.borrJudgValue_unsatisfied, row)) judgements += dc.borrJudgValue_unsatisfied->GetNumber(row);
    if (Present(dc.borrJudgValue_satisfied, row)) judgements += dc.borrJudgValue_satisfied->GetNumber(row);
    LUMO_COLUMN(dc, cLegalCaseHit, row)
        .SetNumber(row, irl_fof_reads::kCCJAmountHit(
                            a.aCCJAmountHit, loan_read::Band(Band(a.lstCCJAmtClass, "lstCCJAmtClass", judgements, row)),
                            loan_read::Scenario(s), row));

    // Zero years means no judgement of that kind: the hit is 1 and neither the class list nor the
    // table is consulted.
    auto timingHit = [&](double years) {
        if (years == 0) return 1.0;
        return irl_fof_reads::kCCJTimingHit(
            a.aCCJTimingHit, loan_read::Band(Band(a.lstCCJTimingClass, "lstCCJTimingClass", years, row)),
            loan_read::Scenario(s), row);
    };
    // The larger hit wins instead of the product. As a kind without years gives 1, a table value
    // below 1 can lower the result only when both kinds have years.
    LUMO_COLUMN(dc, cCCJTimingHit, row)
        .SetNumber(row, std::max(timingHit(LUMO_COLUMN(dc, borrJudgYears, row).GetNumber(row)),
                                 timingHit(LUMO_COLUMN(dc, borrSatisfiedJudgYears, row).GetNumber(row))));

    // Buy-to-let loans are never treated as interest-only here.
    const bool interestOnly =
        irl_fof_reads::kMortgageType.Is(LUMO_COLUMN(dc, loanMortgageType, row).GetText(row), "IO") &&
                              !IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row);
    // The remaining term is divided by 12 before banding, so 90 becomes 7.5. Loans that are not
    // interest-only take class 1 and still go through the table below, which makes its class 1
    // entries the hit for all of them.
    const double ioClass =
        interestOnly
            ? BoundSpectrum(a.lstIOHitClass, "lstIOHitClass", row).GetBandID(LUMO_COLUMN(dc, cRTM, row).GetValue(row) / 12)
            : 1.0;
    LUMO_COLUMN(dc, cIOHitClass, row).SetNumber(row, ioClass);
    LUMO_COLUMN(dc, cBalloonHit, row)
        .SetNumber(row, irl_fof_reads::kBalloonRiskHit(a.aBalloonRiskHit, loan_read::Band(ioClass, dc.cRTM),
                                                       loan_read::Scenario(s), row));
}

// Sets two separate factors of the total: one for the loan type, from the two flags, and one for
// the loan purpose, from its code.
void AlgoIRL::CalcLoanPurposeHit(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const int s = Scenario();
    const double buyToLet = IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row) ? a.aMortgageTypeBTLIRL : 1.0;
    const double debtConsolidation = IsTrue(LUMO_COLUMN(dc, loanFlagDebtConsolidation, row), row)
                                         ? irl_fof_reads::kDebtConsHit(a.aDebtConsHit, loan_read::Scenario(s), row)
                                         : 1.0;
    // A loan with both flags takes the stronger hit only: 1.25 and 1.1 give 1.25, not 1.375. An
    // unset flag stands at 1, so a hit below 1 has no effect unless the other one is below 1 too.
    LUMO_COLUMN(dc, cLoanTypeHit, row).SetNumber(row, std::max(buyToLet, debtConsolidation));

    const double purpose =
        irl_fof_reads::kLoanPurposeHit(a.aLoanPurposeHit, loan_read::Code(LUMO_COLUMN(dc, loanPurposeType, row), row),
                                       loan_read::Scenario(s), row);
    LUMO_COLUMN(dc, cLoanPurposeHit, row).SetNumber(row, purpose <= 0 ? 1.0 : purpose);
}

void AlgoIRL::CalcPriorMortgArrHit(int row) {
    // The shared arrears-band step comes first; the lines after it add only the income multiple
    // test.
    CalcPriorMortgArrHitOfArrearsBands(row);
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const double netIncome = LUMO_COLUMN(dc, cNetSecBorrIncome, row).GetValue(row) +
                             LUMO_COLUMN(dc, cNetPriBorrIncome, row).GetValue(row);
    // The original balance must exceed three times the two borrowers' joint net income: 300000 on
    // 100000 is exactly 3 and does not count. When the test fails, the cell is left as it was.
    if (LUMO_COLUMN(dc, loanBalOrigAdj, row).GetNumber(row) / netIncome > 3.0)
        LUMO_COLUMN(dc, cIMHit, row).SetNumber(row, a.aIMHit);
}

// Gives the good performance adjustment only when it is switched on and the loan has a recorded
// worst arrears amount of zero or less, is not interest-only and is not flexible. In every other
// case the early return leaves the column untouched, and CalcFoFHitTotal multiplies by the value
// already there.
void AlgoIRL::CalcGoodPerformanceAdj(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    // Not PerformedWell: a tape without the arrears column leaves the loan
    // without the adjustment here, where the shared check ends the run.
    if (!a.aGoodPerformanceAdjUse || !Present(dc.loanWorstArrearsLast5yAmt, row) ||
        dc.loanWorstArrearsLast5yAmt->GetNumber(row) > 0 ||
        irl_fof_reads::kMortgageType.Is(LUMO_COLUMN(dc, loanMortgageType, row).GetText(row), "IO") ||
        IsTrue(LUMO_COLUMN(dc, loanIsFlexible, row), row))
        return;
    SetGoodPerformanceAdj(dc, a, row);
}

// Settles the hits that depend on other hits, then multiplies the sixteen factors into the total.
// It reads columns written by the earlier hit steps, so it has to come after them and before
// CalcFoFAdjperLoan.
void AlgoIRL::CalcFoFHitTotal(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    CalcFlaggedOtherHits(row, kOtherHitCount);

    // Restructuring: a restructuring that ended more than two years ago
    // counts under the list's code for it.
    DataFieldList& restructureRpt = LUMO_COLUMN(dc, cPropRestructuredLoanRpt, row);
    DataFieldDecimal& restructureHit = LUMO_COLUMN(dc, cRestructureHit, row);
    // No code and the code for "not restructured" are treated alike: the report column gets that
    // code and the hit is 1, without a table lookup.
    if (!Present(dc.propRestructuredLoan, row) || dc.propRestructuredLoan->GetInt(row) == kNotRestructured) {
        restructureRpt.SetInt(row, kNotRestructured);
        restructureHit.SetNumber(row, 1.0);
    } else {
        const DataFieldBase* ended = dc.dateRestructureEnded;
        // A missing end date keeps the loan's own code. So does an end exactly 730 days before the
        // run date; from day 731 on, the list's code replaces it.
        if (!Present(ended, row) || ended->GetNumber(row) + kRecentRestructureDays >= a.aDateRun.GetDayNumber()) {
            restructureRpt.SetInt(row, dc.propRestructuredLoan->GetInt(row));
        } else {
            LookupList* types = a.FindLookupList("lstRestructureType");
            if (types == nullptr) ThrowAssumptionFailure("lstRestructureType", row);
            restructureRpt.SetInt(row, types->GetValue(AssumptionsIRL::kRestructuredLongAgo));
        }
        // The lookup uses the code just put in the report column, so the hit and the reported type
        // always agree.
        restructureHit.SetNumber(row, irl_fof_reads::kRestructureHit(
                                          a.aRestructureHit,
                                          loan_read::Code(restructureRpt.GetInt(row), *dc.propRestructuredLoan), row));
    }

    DataFieldDecimal& certification = LUMO_COLUMN(dc, cCertificationHit, row);
    // The employment hit is not among the factors below and reaches the total only through this
    // maximum. Repeating the step changes nothing, because the larger value is already stored.
    certification.SetNumber(row, std::max(LUMO_COLUMN(dc, cEmploymentHit, row).GetValue(row), certification.GetValue(row)));

    // The threshold itself does not count: 2500 leaves the construction hit alone and 2501 sets
    // it.
    if (LUMO_COLUMN(dc, propConstructionLoan, row).GetInt(row) > kConstructionLoanThreshold)
        LUMO_COLUMN(dc, cConstructionLoanHit, row).SetNumber(row, a.aConstructionHit);

    // Only the worst credit event counts, so that several records of one troubled past do not
    // multiply: 1.5, 1.2, 1 and 1.3 give 1.5 rather than 2.34.
    LUMO_COLUMN(dc, cAdverseCredit, row)
        .SetNumber(row, std::max({LUMO_COLUMN(dc, cBankrupcyOrderHit, row).GetValue(row),
                                  LUMO_COLUMN(dc, cLegalCaseHit, row).GetValue(row),
                                  LUMO_COLUMN(dc, cCCJTimingHit, row).GetValue(row),
                                  LUMO_COLUMN(dc, cPriorMortgArrHit, row).GetValue(row)}));
    // Arrears take no part in the product; they act through the separate arrears frequency that
    // CalcFoFAdjperLoan compares with the result.
    LUMO_COLUMN(dc, cArrearHit, row).SetNumber(row, 1.0);

    // Left to right, in this order.
    const DataFieldDecimal* factors[] = {
        &LUMO_COLUMN(dc, cRestructureHit, row), &LUMO_COLUMN(dc, cUnderwriterHit, row),
        &LUMO_COLUMN(dc, cConstructionLoanHit, row), &LUMO_COLUMN(dc, cAdverseCredit, row),
        &LUMO_COLUMN(dc, cBalloonHit, row), &LUMO_COLUMN(dc, cFTBHit, row),
        &LUMO_COLUMN(dc, cCertificationHit, row), &LUMO_COLUMN(dc, cLoanPurposeHit, row),
        &LUMO_COLUMN(dc, cLoanTypeHit, row), &LUMO_COLUMN(dc, cOther1Hit, row),
        &LUMO_COLUMN(dc, cOther2Hit, row), &LUMO_COLUMN(dc, cOther3Hit, row),
        &LUMO_COLUMN(dc, cOther4Hit, row), &LUMO_COLUMN(dc, cOther5Hit, row),
        &LUMO_COLUMN(dc, cPayHolidayHit, row), &LUMO_COLUMN(dc, cGoodPerformanceAdj, row),
    };
    // Floating-point products depend on their order, so moving a factor in the list can change the
    // last digits of the total.
    double product = 1.0;
    for (const DataFieldDecimal* factor : factors) product *= factor->GetValue(row);
    LUMO_COLUMN(dc, cFoFHitTotal, row).SetNumber(row, product);
}

// Turns the base frequency and the total hit into the loan's final frequency, then derives the
// servicer credit parts and the amounts. With a base of 0.1, a total hit of 3 and an arrears
// frequency of 0.45, the product 0.3 gives way to 0.45.
void AlgoIRL::CalcFoFAdjperLoan(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    // A frequency is a share of 1, so 0.4 with a hit of 3 is held at 1 instead of 1.2.
    const double capped = std::min(LUMO_COLUMN(dc, cBaseFoF, row).GetValue(row) *
                                       LUMO_COLUMN(dc, cFoFHitTotal, row).GetValue(row),
                                   1.0);
    LUMO_COLUMN(dc, cFoFAdjperLoanPreYr2010, row).SetNumber(row, capped);

    // Arrears never lower the frequency.
    double fof = capped;
    // The balance is tested first: a loan with nothing outstanding gets 0 even when it has
    // arrears.
    if (LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) <= 0)
        fof = 0.0;
    else if (LUMO_COLUMN(dc, cArrMonths, row).GetValue(row) > 0)
        fof = std::max(capped, LUMO_COLUMN(dc, cBaseFoFWithArrears, row).GetValue(row));
    DataFieldDecimal& fofColumn = LUMO_COLUMN(dc, cFoFAdjperLoan, row);
    // Stored before the two calls below, since the column is read back after them.
    fofColumn.SetNumber(row, fof);

    AdjustFoFAdjperLoan(row);
    CalcServicerCredit(row);

    const double servicerCredit = LUMO_COLUMN(dc, cServicerCredit, row).GetValue(row);
    // The ratio splits the credit between frequency and loss severity through the exponent. A
    // credit of 0.81 with a ratio of 0.5 gives 0.9; a ratio of 1 gives 1, no effect, and a ratio
    // of 0 the full credit. If the two ratios add up to 1, the two parts multiply back to the
    // whole credit.
    const double creditFoF = std::pow(servicerCredit, 1 - a.aServicerCreditRatioFoF);
    LUMO_COLUMN(dc, cServicerCreditFoF, row).SetNumber(row, creditFoF);
    LUMO_COLUMN(dc, cServicerCreditLS, row).SetNumber(row, std::pow(servicerCredit, 1 - a.aServicerCreditRatioLS));

    // Read from the column again instead of reusing the local value, so that a change made by the
    // calls above carries into the amounts.
    const double adjusted = fofColumn.GetValue(row);
    const double totalBalance = LUMO_COLUMN(dc, cTotalBalCurrLoan, row).GetValue(row);
    // The credit goes into columns of its own and leaves the plain results intact. A frequency of
    // 0.3, a balance of 100000 and a credit part of 0.9 give 0.27 here, then 30000 without the
    // credit and 27000 with it.
    LUMO_COLUMN(dc, cFoFAdjperLoanWithServCredit, row).SetNumber(row, creditFoF * adjusted);
    LUMO_COLUMN(dc, cFoFAmtperLoan, row).SetNumber(row, adjusted * totalBalance);
    LUMO_COLUMN(dc, cFoFAmtperLoanWithServCredit, row).SetNumber(row, creditFoF * adjusted * totalBalance);
}
