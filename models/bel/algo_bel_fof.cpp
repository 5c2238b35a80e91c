// The Belgian foreclosure-frequency hits: the second-charge security hit, the
// hits multiplied into the hit total, and the steps shared with the Dutch
// model.

#include "engine/algo_step_checks.h"
#include "models/bel/algo_bel.h"
#include "models/common/benelux_steps.h"

// The currency hit keeps its default 1.0.
void AlgoBEL::CalcFXHit(int /*row*/) {}

void AlgoBEL::CalcConstructionDepositHit(int row) {
    // No Belgian step writes the borrower's construction deposit: it is 0
    // unless the calculated override file supplies it.
    benelux_steps::CalcConstructionDepositHit(Bel(), Belgian(), Bel().cTotalConstructionDepositBorr, row);
}

void AlgoBEL::CalcSecurityTypeHit(int row) {
    DataContainerBEL& dc = Bel();
    if (LUMO_COLUMN(dc, cTotalPriorChargeAmtBorr, row).GetValue(row) > 0)
        LUMO_COLUMN(dc, cSecurityTypeHit, row).SetNumber(row, Belgian().aSecondChargeLoanBELHit);
}

void AlgoBEL::CalcGoodPerformanceAdj(int row) {
    benelux_steps::CalcGoodPerformanceAdj(Bel(), Belgian(), mortgageTypes_, row);
}

void AlgoBEL::CalcCountryFoFHits(int row) {
    DataContainerBEL& dc = Bel();
    const AssumptionsBEL& a = Belgian();
    CalcFlaggedOtherHits(row, 2);
    const DataFieldDecimal& other1 = LUMO_COLUMN(dc, cOther1Hit, row);
    const DataFieldDecimal& other2 = LUMO_COLUMN(dc, cOther2Hit, row);
    // The default product was taken before this step: the non-amortisation
    // value only stays in its column.
    if (LUMO_COLUMN(dc, loanAmortFlag, row).GetNumber(row) != 0)
        LUMO_COLUMN(dc, cNonAmortHit, row).SetNumber(row, a.aNonAmortBool ? 1.0 : 0.0);
    // The default product holds the security hit already, so a borrower with
    // prior charges carries it squared.
    DataFieldDecimal& total = LUMO_COLUMN(dc, cFoFHitTotal, row);
    total.SetNumber(row, total.GetValue(row) * LUMO_COLUMN(dc, cBorrBKRHit, row).GetValue(row) *
                             LUMO_COLUMN(dc, cSustitutionHit, row).GetValue(row) *
                             LUMO_COLUMN(dc, cSecurityTypeHit, row).GetValue(row) * other1.GetValue(row) *
                             other2.GetValue(row));
}

void AlgoBEL::CalcServicerCredit(int row) { benelux_steps::CalcServicerCredit(Bel(), Belgian(), row); }
