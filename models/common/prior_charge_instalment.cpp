/*
 * Works out a loan's weighted rate, its adjusted term and, from these two, its monthly instalment.
 * Each column is looked up when it is needed, so a missing one ends the step with the earlier
 * results already written. An instalment above 0 that is already there ends the step only after
 * the rate and the term are stored.
 */
#include "models/common/prior_charge_instalment.h"

#include <cmath>

#include "core/data_container.h"
#include "engine/algo_step_checks.h"

void CalcPriorChargeMDI(DataContainer& dc, const PriorChargeColumns& columns, double origTermDefault,
                        AnnuityForm form, int row) {
    const double priorCharge = LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row);
    const double balanceOrig = LUMO_COLUMN(dc, cTotalBalOrigLoan, row).GetValue(row);
    const double priorChargeRate = BoundColumn(columns.priorChargeRate, "cPriorChargeIR", row).GetValue(row);
    const double loanRate = LUMO_COLUMN(dc, cEffectiveLoanIR, row).GetValue(row);
    const double wair = (priorCharge * priorChargeRate + loanRate * balanceOrig) / (priorCharge + balanceOrig);
    BoundColumn(columns.weightedRate, "cWAIR", row).SetNumber(row, wair);

    // A loan behind a prior charge is assumed to run five years longer.
    const double otm = LUMO_COLUMN(dc, cOTM, row).GetValue(row);
    // Written as a negated comparison so that a term that is not a number takes the default too.
    // Behind a prior charge, 300 months become 360.
    const double months = !(otm > 0) ? origTermDefault : priorCharge > 0 ? otm + 60 : otm;
    BoundColumn(columns.adjustedTerm, "cOTMAdj", row).SetNumber(row, months);

    DataFieldDecimal& mdi = LUMO_COLUMN(dc, cMDI, row);
    if (mdi.GetValue(row) > 0) return;
    const double principal = priorCharge + balanceOrig;
    const double rate = wair / 12;
    double instalment = 0.0;
    // The term can still be 0 or less here when the default is; the instalment then stays 0.
    if (months > 0) {
        // A rate of 0 must not reach the annuity, where 1 - (1 + 0)^-n is 0 and the division would
        // be 0 by 0.
        if (rate > 0)
            instalment = form == AnnuityForm::kPrincipalTimesRate
                             ? principal * rate / (1 - std::pow(1 + rate, -months))
                             : rate / (1 - std::pow(1 + rate, -months)) * principal;
        else if (rate <= 0 || form == AnnuityForm::kPrincipalTimesRate)
            instalment = principal / months;
    }
    mdi.SetNumber(row, instalment);
}
