/*
 * Sets one row's balance column, raised to a drawable limit when the assumptions ask for it, and
 * returns the same figure.
 */
#include "models/common/balance_excl_prior.h"

#include <algorithm>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "engine/algo_step_checks.h"

double SetBalanceExclPrior(DataContainer& dc, const Assumptions& a, double balance, int row) {
    double exclPrior = balance;
    if (a.aDrawnToMaxDrawAmt) {
        // With the switch on, a flexible loan at 300 with a limit of 500 counts 500; at 600 it
        // stays 600.
        exclPrior = std::max(balance, 0.0001);
        if (LUMO_COLUMN(dc, loanIsFlexible, row).GetNumber(row) != 0.0)
            exclPrior = std::max(exclPrior, LUMO_COLUMN(dc, loanMaxDrawableAmt, row).GetNumber(row));
    }
    LUMO_COLUMN(dc, cLoanBalCurrExclPrior, row).SetNumber(row, exclPrior);
    return exclPrior;
}
