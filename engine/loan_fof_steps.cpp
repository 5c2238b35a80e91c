/*
 * Runs the foreclosure-frequency steps of one loan as a fixed sequence of calls on the given
 * model, all for the same row.
 */
#include "engine/loan_fof_steps.h"

#include "results/algo_country_base_super.h"

void RunLoanFoFSteps(AlgoCountryBaseSuper& algo, int row) {
    algo.CalcBaseFoF(row);
    algo.CalcUnderwriterHit(row);
    algo.CalcBankrupcyOrderHit(row);
    algo.CalcEmploymentHit(row);
    algo.CalcFXHit(row);
    algo.CalcLoanPurposeHit(row);
    algo.CalcMortgageTypeHit(row);
    algo.CalcPayFreqHit(row);
    algo.CalcArrearHit(row);
    algo.CalcPropPropertyTypeHit(row);
    algo.CalcIRHit(row);
    algo.CalcPropPurposeTypeHit(row);
    algo.CalcPriorMortgArrHit(row);
    algo.CalcFTBHit(row);
    algo.ReservedFFStep1(row);
    algo.CalcConstructionDepositHit(row);
    algo.CalcPaymethodHit(row);
    algo.CalcSecurityTypeHit(row);
    algo.CalcGracePeriodLoanHit(row);
    algo.CalcSeasoningHit(row);
    algo.CalcAggressiveLendingHit(row);
    algo.CalcBorrowerFromMultiFamilyHit(row);
    algo.CalcForeignBorrowerHit(row);
    algo.ReservedFFStep2(row);
    algo.CalcDiffVintageHit(row);
    algo.CalcGoodPerformanceAdj(row);
    // The total follows every hit step and the adjusted frequency comes last, so a new hit step
    // belongs above this line, at the place the run's frequency phase gives it.
    algo.CalcFoFHitTotal(row);
    algo.CalcFoFAdjperLoan(row);
}
