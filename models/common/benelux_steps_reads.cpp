// What the Dutch and Belgian steps of benelux_steps.cpp read.

#include "config/assumption_list.h"
#include "engine/algo_country_base_reads.h"
#include "models/common/common_step_reads.h"

namespace common_step_reads {

// The hit value ends the run only when it is really needed, because the step returns before
// reading it for a deposit at or below the threshold. The read slot in the step takes this
// function as its source, and the assumption name stands in both places.
const AssumptionFragment& BeneluxConstructionDepositHit() {
    static const AssumptionFragment fragment(
        "benelux_steps::CalcConstructionDepositHit",
        {
            {"aConstructionDepositAssumption", "", WhenAbsent::kHeld,
             "every borrower with construction deposits takes aConstructionDepositHit"},
            {"aConstructionDepositHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
             "read only for a borrower whose construction deposits (cTotalConstructionDepositBorr) exceed "
             "aConstructionDepositAssumption"},
        });
    return fragment;
}

// The fallback and rating entries depend on whether the loan has the servicer code. The two credit
// tables carry no such note, since the step reads both for a loan with or without servicers.
const AssumptionFragment& BeneluxServicerCredit() {
    static const AssumptionFragment fragment(
        "benelux_steps::CalcServicerCredit",
        {
            {"aPrimServicerRatingIfMissing", "", WhenAbsent::kHeld,
             "read only for a loan without loanPrimaryServicer, which takes row 0 of aPrimaryServicerCredit"},
            {"aSpecServicerRatingIfMissing", "", WhenAbsent::kHeld,
             "read only for a loan without loanSpecialServicer, which takes row 0 of aSpecialServicerCredit"},
            {"aPrimaryServicerRating", "IDX1 servicer code (loanPrimaryServicer)", WhenAbsent::kEndsRun,
             "read only for a loan with loanPrimaryServicer"},
            {"aSpecialServicerRating", "IDX1 servicer code (loanSpecialServicer)", WhenAbsent::kEndsRun,
             "read only for a loan with loanSpecialServicer"},
            {"aPrimaryServicerCredit", "IDX1 servicer rating (lstServicerRatingsList ID), IDX2 scenario value",
             WhenAbsent::kEndsRun},
            {"aSpecialServicerCredit", "IDX1 servicer rating (lstServicerRatingsList ID), IDX2 scenario value",
             WhenAbsent::kEndsRun},
        });
    return fragment;
}

// The end dates stand in a list of their own because their absence does not end the run. With the
// end equal to the start the last month is 1, so for a run from the start month on both indices
// read row 1 and come out equal.
const AssumptionFragment& BeneluxPropIndex() {
    static const AssumptionFragment fragment(
        "benelux_steps::CalcPropIndex",
        {
            {"aIndexStartDate", "", WhenAbsent::kHeld,
             "the index months fall past aIndexTable: the run ends at the first loan, naming aIndexTable"},
            {"aIndexTable", "IDX1 month from aIndexStartDate (month 1), IDX2 region ({cRegionIndex})",
             WhenAbsent::kEndsRun},
        },
        {
            {"aIndexEndDate", "the run takes aIndexStartDate as the last index month: no indexation"},
            {"aIndexEndDateLimit", "the run takes aIndexStartDate as the last index month: no indexation"},
        });
    return fragment;
}

// Takes over the shared loan-age entries and replaces only the text for the run date, since here
// that date also selects a row of the index table.
AssumptionSplice BeneluxLoanAge() {
    return AssumptionSplice(algo_country_base_reads::LoanAge())
        .Instead("aDateRun", "the run month falls before aIndexTable: the run ends at the first loan, naming aIndexTable");
}

}  // namespace common_step_reads
