// The Portuguese hits and the adjusted foreclosure frequency.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/por/algo_por.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace por_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsPOR::List;
const SlotRead kSustitutionHit{kOwn, "aSustitutionHit", {ByScenario()}};
const SlotRead kPayHolidayHit{kOwn, "aPayHolidayHit", {ByScenario()}};
}  // namespace por_fof_reads
#include "models/common/good_performance.h"

// The arrears hit does not apply in Portugal.
void AlgoPOR::CalcArrearHit(int row) { LUMO_COLUMN(Por(), cArrearHit, row).SetNumber(row, 1.0); }

void AlgoPOR::CalcForeignBorrowerHit(int row) {
    DataContainerPOR& dc = Por();
    // The Portuguese column of the name: the one the result rows and reports
    // show.
    DataFieldDecimal& hit = LUMO_COLUMN(dc, cForeignBorrowerHit, row);
    if (IsTrue(LUMO_COLUMN(dc, flagForeignBorr, row), row)) hit.SetNumber(row, Portuguese().aForeignBorrowerHit);
    // The default hit product multiplies the base column of the same name,
    // which nothing else writes: it takes what the Portuguese column shows,
    // so that the hit reaches the foreclosure frequency.
    BoundColumn(dc.DataContainer::cForeignBorrowerHit, "cForeignBorrowerHit", row).SetNumber(row, hit.GetValue(row));
}

void AlgoPOR::CalcGoodPerformanceAdj(int row) {
    DataContainerPOR& dc = Por();
    const AssumptionsPOR& a = Portuguese();
    // No arrears in the last five years, not flexible, past its rate reset.
    if (!PerformedWell(dc, a, row)) return;
    if (IsTrue(LUMO_COLUMN(dc, loanIsFlexible, row), row)) return;
    if (!(LUMO_COLUMN(dc, loanInterestResetDate, row).GetNumber(row) < a.aDateRun.GetDayNumber())) return;
    SetGoodPerformanceAdj(dc, a, row);
}

void AlgoPOR::CalcCountryFoFHits(int row) {
    DataContainerPOR& dc = Por();
    const AssumptionsPOR& a = Portuguese();
    const int s = Scenario();

    DataFieldDecimal& guarantor = LUMO_COLUMN(dc, cGuarantorHit, row);
    if (LUMO_COLUMN(dc, guarNumber, row).GetNumber(row) > 0) guarantor.SetNumber(row, a.aGuarantorHit);
    DataFieldDecimal& residual = LUMO_COLUMN(dc, cResidualValueOptionHit, row);
    if (LUMO_COLUMN(dc, loanResidualOptionAmount, row).GetNumber(row) != 0)
        residual.SetNumber(row, a.aResidualValueOptionHit);
    CalcFlaggedOtherHits(row, 2);
    const DataFieldDecimal& other1 = LUMO_COLUMN(dc, cOther1Hit, row);
    const DataFieldDecimal& other2 = LUMO_COLUMN(dc, cOther2Hit, row);
    DataFieldDecimal& substitution = LUMO_COLUMN(dc, cSustitutionHit, row);
    substitution.SetNumber(row, por_fof_reads::kSustitutionHit(a.aSustitutionHit, loan_read::Scenario(s), row));
    // Without a holiday length the hit keeps what the flag "loanPayHoliday"
    // gave it in the default first-time-buyer step.
    DataFieldDecimal& payHoliday = LUMO_COLUMN(dc, cPayHolidayHit, row);
    if (LUMO_COLUMN(dc, loanLengthOfPaymentHoliday, row).GetNumber(row) > 0)
        payHoliday.SetNumber(row, por_fof_reads::kPayHolidayHit(a.aPayHolidayHit, loan_read::Scenario(s), row));

    // The default product already holds the arrears and payment holiday
    // hits: both count twice, so a payment holiday hit counts squared.
    DataFieldDecimal& total = LUMO_COLUMN(dc, cFoFHitTotal, row);
    total.SetNumber(row, total.GetValue(row) * guarantor.GetValue(row) * residual.GetValue(row) *
                             other1.GetValue(row) * other2.GetValue(row) * substitution.GetValue(row) *
                             LUMO_COLUMN(dc, cArrearHit, row).GetValue(row) * payHoliday.GetValue(row));
}

void AlgoPOR::AdjustFoFAdjperLoan(int row) {
    DataContainerPOR& dc = Por();
    // Replaces the default's frequency whatever the loan's arrears: the
    // arrears table only ever raises it.
    const double capped = std::min(LUMO_COLUMN(dc, cFoFHitTotal, row).GetValue(row) *
                                       LUMO_COLUMN(dc, cBaseFoF, row).GetValue(row),
                                   1.0);
    LUMO_COLUMN(dc, cFoFAdjperLoanPreYr2010, row).SetNumber(row, capped);
    LUMO_COLUMN(dc, cFoFAdjperLoan, row)
        .SetNumber(row, LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) > 0
                            ? std::max(capped, LUMO_COLUMN(dc, cBaseFoFWithArrears, row).GetValue(row))
                            : 0.0);
}
