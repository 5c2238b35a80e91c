#pragma once
// What the steps that several models share here read of the assumptions,
// one fragment per step beside it (*_reads.cpp): each model that runs a
// step splices its fragment into the model's list (config/assumption_list.h),
// so an assumption a shared step reads is described once. Slots, in braces,
// name the column whose content the step leaves to the model.

class AssumptionFragment;
class AssumptionSplice;

namespace common_step_reads {

// PerformedWell and SetGoodPerformanceAdj (good_performance.h).
const AssumptionFragment& GoodPerformance();
// DeriveIndexEndDate (index_end_date.h).
const AssumptionFragment& IndexEndDate();
// SetBalanceExclPrior (balance_excl_prior.h).
const AssumptionFragment& BalanceExclPrior();

// The Dutch and Belgian steps (benelux_steps.h).
const AssumptionFragment& BeneluxConstructionDepositHit();
const AssumptionFragment& BeneluxServicerCredit();
// Slot {cRegionIndex}: what the model's index region is.
const AssumptionFragment& BeneluxPropIndex();
// The loans' age as the Dutch and Belgian models take it: without a run date
// their index reads stop the run before any loan is aged.
AssumptionSplice BeneluxLoanAge();

}  // namespace common_step_reads
