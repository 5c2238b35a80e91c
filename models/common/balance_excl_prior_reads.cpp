// What SetBalanceExclPrior (balance_excl_prior.cpp) reads.

#include "config/assumption_list.h"
#include "models/common/common_step_reads.h"

namespace common_step_reads {

// The static is built on the first call and shared by later ones, so the returned reference stays
// valid for the rest of the run.
const AssumptionFragment& BalanceExclPrior() {
    static const AssumptionFragment fragment("SetBalanceExclPrior", {
                                                                        {"aDrawnToMaxDrawAmt", "", WhenAbsent::kHeld,
                                                                         "a loan counts at its current balance"},
                                                                    });
    return fragment;
}

}  // namespace common_step_reads
