// The base foreclosure frequency, the Irish hits and the final frequency.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "config/assumptions.h"
#include "core/lookup_list.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "models/irl/algo_irl.h"
#include "models/common/good_performance.h"

void AlgoIRL::CalcBaseFoF(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const int s = Scenario();
    const int runDay = a.aDateRun.GetDayNumber();
    static constexpr std::string_view kFailure = "aDefaultTable or aDefaultScen";
    Guarded(kFailure, row, [&] {
        const double prior = TableEntry(a.aDefaultTable, RoundToInt(LUMO_COLUMN(dc, cOLTVBand, row).GetValue(row)),
                                        RoundToInt(LUMO_COLUMN(dc, cDTIClass, row).GetValue(row)), kFailure, row);
        LUMO_COLUMN(dc, cBaseFoFPriorSS, row).SetNumber(row, prior);
        LUMO_COLUMN(dc, cBaseFoF, row).SetNumber(row, prior * TableEntry(a.aDefaultScen, s, kFailure, row));
    });

    // Arrears since a recent restructuring count when worse than today's.
    const double arrears = LUMO_COLUMN(dc, loanArrsMonths, row).GetNumber(row);
    const double worstSince = LUMO_COLUMN(dc, worstArrearsSinceRestructureEnded, row).GetNumber(row);
    const bool restructured =
        Present(dc.propRestructuredLoan, row) && dc.propRestructuredLoan->GetInt(row) != kNotRestructured;
    DataFieldDecimal& arrMonths = LUMO_COLUMN(dc, cArrMonths, row);
    if (LUMO_COLUMN(dc, dateRestructureEnded, row).GetNumber(row) + kRecentRestructureDays > runDay &&
        worstSince > arrears && restructured)
        arrMonths.SetNumber(row, worstSince);
    else if (arrears > 0)
        arrMonths.SetNumber(row, arrears);

    // The arrears table names itself: a loan in arrears that it does not
    // cover is no fault of the default table.
    if (arrMonths.GetValue(row) > 0) {
        const int band = Band(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", arrMonths.GetValue(row), row);
        LUMO_COLUMN(dc, cBaseFoFWithArrears, row)
            .SetNumber(row, TableEntry(a.aDefaultTableArrears, band, s, "aDefaultTableArrears", row));
    }
}

void AlgoIRL::CalcBankrupcyOrderHit(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const int s = Scenario();

    if (IsTrue(LUMO_COLUMN(dc, borrFlagBOIVA, row), row)) {
        const int timingClass = Band(a.lstBOTimingClass, "lstBOTimingClass",
                                     LUMO_COLUMN(dc, borrBOIVAYearDischarged, row).GetNumber(row), row);
        LUMO_COLUMN(dc, cBOTimingClass, row).SetNumber(row, timingClass);
        LUMO_COLUMN(dc, cBankrupcyOrderHit, row)
            .SetNumber(row, TableEntry(a.aBOTimingHit, timingClass, s, "aBOTimingHit", row));
    }

    double judgements = 0.0;
    if (Present(dc.borrJudgValue_unsatisfied, row)) judgements += dc.borrJudgValue_unsatisfied->GetNumber(row);
    if (Present(dc.borrJudgValue_satisfied, row)) judgements += dc.borrJudgValue_satisfied->GetNumber(row);
    LUMO_COLUMN(dc, cLegalCaseHit, row)
        .SetNumber(row, TableEntry(a.aCCJAmountHit, Band(a.lstCCJAmtClass, "lstCCJAmtClass", judgements, row), s,
                                   "aCCJAmountHit", row));

    auto timingHit = [&](double years) {
        if (years == 0) return 1.0;
        return TableEntry(a.aCCJTimingHit, Band(a.lstCCJTimingClass, "lstCCJTimingClass", years, row), s,
                          "aCCJTimingHit", row);
    };
    LUMO_COLUMN(dc, cCCJTimingHit, row)
        .SetNumber(row, std::max(timingHit(LUMO_COLUMN(dc, borrJudgYears, row).GetNumber(row)),
                                 timingHit(LUMO_COLUMN(dc, borrSatisfiedJudgYears, row).GetNumber(row))));

    // Buy-to-let loans are never treated as interest-only here.
    const bool interestOnly = LUMO_COLUMN(dc, loanMortgageType, row).GetText(row) == "IO" &&
                              !IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row);
    const double ioClass =
        interestOnly
            ? BoundSpectrum(a.lstIOHitClass, "lstIOHitClass", row).GetBandID(LUMO_COLUMN(dc, cRTM, row).GetValue(row) / 12)
            : 1.0;
    LUMO_COLUMN(dc, cIOHitClass, row).SetNumber(row, ioClass);
    LUMO_COLUMN(dc, cBalloonHit, row)
        .SetNumber(row, TableEntry(a.aBalloonRiskHit, TruncatedIndex(ioClass), s, "aBalloonRiskHit", row));
}

void AlgoIRL::CalcLoanPurposeHit(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const int s = Scenario();
    const double buyToLet = IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row) ? a.aMortgageTypeBTLIRL : 1.0;
    const double debtConsolidation = IsTrue(LUMO_COLUMN(dc, loanFlagDebtConsolidation, row), row)
                                         ? TableEntry(a.aDebtConsHit, s, "aDebtConsHit", row)
                                         : 1.0;
    LUMO_COLUMN(dc, cLoanTypeHit, row).SetNumber(row, std::max(buyToLet, debtConsolidation));

    const double purpose = TableEntry(a.aLoanPurposeHit, LUMO_COLUMN(dc, loanPurposeType, row).GetInt(row), s,
                                      "aLoanPurposeHit", row);
    LUMO_COLUMN(dc, cLoanPurposeHit, row).SetNumber(row, purpose <= 0 ? 1.0 : purpose);
}

void AlgoIRL::CalcPriorMortgArrHit(int row) {
    CalcPriorMortgArrHitOfArrearsBands(row);
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const double netIncome = LUMO_COLUMN(dc, cNetSecBorrIncome, row).GetValue(row) +
                             LUMO_COLUMN(dc, cNetPriBorrIncome, row).GetValue(row);
    if (LUMO_COLUMN(dc, loanBalOrigAdj, row).GetNumber(row) / netIncome > 3.0)
        LUMO_COLUMN(dc, cIMHit, row).SetNumber(row, a.aIMHit);
}

void AlgoIRL::CalcGoodPerformanceAdj(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    // Not PerformedWell: a tape without the arrears column leaves the loan
    // without the adjustment here, where the shared check ends the run.
    if (!a.aGoodPerformanceAdjUse || !Present(dc.loanWorstArrearsLast5yAmt, row) ||
        dc.loanWorstArrearsLast5yAmt->GetNumber(row) > 0 || LUMO_COLUMN(dc, loanMortgageType, row).GetText(row) == "IO" ||
        IsTrue(LUMO_COLUMN(dc, loanIsFlexible, row), row))
        return;
    SetGoodPerformanceAdj(dc, a, row);
}

void AlgoIRL::CalcFoFHitTotal(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    CalcFlaggedOtherHits(row, kOtherHitCount);

    // Restructuring: a restructuring that ended more than two years ago
    // counts under the list's code for it.
    DataFieldList& restructureRpt = LUMO_COLUMN(dc, cPropRestructuredLoanRpt, row);
    DataFieldDecimal& restructureHit = LUMO_COLUMN(dc, cRestructureHit, row);
    if (!Present(dc.propRestructuredLoan, row) || dc.propRestructuredLoan->GetInt(row) == kNotRestructured) {
        restructureRpt.SetInt(row, kNotRestructured);
        restructureHit.SetNumber(row, 1.0);
    } else {
        const DataFieldBase* ended = dc.dateRestructureEnded;
        if (!Present(ended, row) || ended->GetNumber(row) + kRecentRestructureDays >= a.aDateRun.GetDayNumber()) {
            restructureRpt.SetInt(row, dc.propRestructuredLoan->GetInt(row));
        } else {
            LookupList* types = a.FindLookupList("lstRestructureType");
            if (types == nullptr) ThrowAssumptionFailure("lstRestructureType", row);
            restructureRpt.SetInt(row, types->GetValue(AssumptionsIRL::kRestructuredLongAgo));
        }
        restructureHit.SetNumber(row, TableEntry(a.aRestructureHit, restructureRpt.GetInt(row), "aRestructureHit", row));
    }

    DataFieldDecimal& certification = LUMO_COLUMN(dc, cCertificationHit, row);
    certification.SetNumber(row, std::max(LUMO_COLUMN(dc, cEmploymentHit, row).GetValue(row), certification.GetValue(row)));

    if (LUMO_COLUMN(dc, propConstructionLoan, row).GetInt(row) > kConstructionLoanThreshold)
        LUMO_COLUMN(dc, cConstructionLoanHit, row).SetNumber(row, a.aConstructionHit);

    LUMO_COLUMN(dc, cAdverseCredit, row)
        .SetNumber(row, std::max({LUMO_COLUMN(dc, cBankrupcyOrderHit, row).GetValue(row),
                                  LUMO_COLUMN(dc, cLegalCaseHit, row).GetValue(row),
                                  LUMO_COLUMN(dc, cCCJTimingHit, row).GetValue(row),
                                  LUMO_COLUMN(dc, cPriorMortgArrHit, row).GetValue(row)}));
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
    double product = 1.0;
    for (const DataFieldDecimal* factor : factors) product *= factor->GetValue(row);
    LUMO_COLUMN(dc, cFoFHitTotal, row).SetNumber(row, product);
}

void AlgoIRL::CalcFoFAdjperLoan(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const double capped = std::min(LUMO_COLUMN(dc, cBaseFoF, row).GetValue(row) *
                                       LUMO_COLUMN(dc, cFoFHitTotal, row).GetValue(row),
                                   1.0);
    LUMO_COLUMN(dc, cFoFAdjperLoanPreYr2010, row).SetNumber(row, capped);

    // Arrears never lower the frequency.
    double fof = capped;
    if (LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) <= 0)
        fof = 0.0;
    else if (LUMO_COLUMN(dc, cArrMonths, row).GetValue(row) > 0)
        fof = std::max(capped, LUMO_COLUMN(dc, cBaseFoFWithArrears, row).GetValue(row));
    DataFieldDecimal& fofColumn = LUMO_COLUMN(dc, cFoFAdjperLoan, row);
    fofColumn.SetNumber(row, fof);

    AdjustFoFAdjperLoan(row);
    CalcServicerCredit(row);

    const double servicerCredit = LUMO_COLUMN(dc, cServicerCredit, row).GetValue(row);
    const double creditFoF = std::pow(servicerCredit, 1 - a.aServicerCreditRatioFoF);
    LUMO_COLUMN(dc, cServicerCreditFoF, row).SetNumber(row, creditFoF);
    LUMO_COLUMN(dc, cServicerCreditLS, row).SetNumber(row, std::pow(servicerCredit, 1 - a.aServicerCreditRatioLS));

    const double adjusted = fofColumn.GetValue(row);
    const double totalBalance = LUMO_COLUMN(dc, cTotalBalCurrLoan, row).GetValue(row);
    LUMO_COLUMN(dc, cFoFAdjperLoanWithServCredit, row).SetNumber(row, creditFoF * adjusted);
    LUMO_COLUMN(dc, cFoFAmtperLoan, row).SetNumber(row, adjusted * totalBalance);
    LUMO_COLUMN(dc, cFoFAmtperLoanWithServCredit, row).SetNumber(row, creditFoF * adjusted * totalBalance);
}
