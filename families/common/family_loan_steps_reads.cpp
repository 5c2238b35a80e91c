// What the loan steps of family_loan_steps.h read.

#include "config/assumption_list.h"
#include "families/common/family_step_reads.h"

namespace family_step_reads {

// Built on the first call and kept until the program ends, so the reference stays valid and the
// header's inline constants can use such functions in any initialisation order. SetLoanTerms
// writes this value, hence kModelSets.
const AssumptionFragment& LoanTerms() {
    static const AssumptionFragment fragment("family_steps::SetLoanTerms",
                                             {
                                                 {"aDateRun", "", WhenAbsent::kModelSets,
                                                  "every loan sets it to its iPool_Cut_Off_Date, the last one's stays"},
                                             });
    return fragment;
}

// The value counts only while RestructuringHitActive_ is set and the months since the last arrears
// fall in band 1.
const AssumptionFragment& RestructuredArrears() {
    static const AssumptionFragment fragment(
        "family_steps::RestructuredArrears",
        {
            {"aAssumedMonthsArrearRestructuring", "", WhenAbsent::kHeld,
             "the payments in arrears of a restructured loan with recent arrears, unless all entries of "
             "aRestructuringArrangmentHit but one are 1.0"},
        });
    return fragment;
}

// Needed only where pMnthIncome_B is exactly 0; any other income takes its class from
// lstDTIBuckets.
const AssumptionFragment& DTIClass() {
    static const AssumptionFragment fragment(
        "family_steps::SetDTIClass",
        {
            {"aDTI_DSCR_Class", "", WhenAbsent::kHeld, "the debt class of a borrower without income"},
        });
    return fragment;
}

// Handed to kRestructuringArrangmentHit, which names the same slot; loans whose
// iRestructure_arrangement is not 1 skip that read.
const AssumptionFragment& RestructuringArrangmentHit() {
    static const AssumptionFragment fragment(
        "family_steps::CalcRestructuringArrangmentHit",
        {
            {"aRestructuringArrangmentHit", "IDX1 restructuring arrears band (lstRestructuringArrears)",
             WhenAbsent::kEndsRun, "read for a restructured loan"},
        });
    return fragment;
}

// The table is read only above kPerformingArrears: a borrower at exactly 0.1 payments skips it,
// one at 0.2 looks up a band.
const AssumptionFragment& LoanFF() {
    static const AssumptionFragment fragment(
        "family_steps::CalcLoanFF_B",
        {
            {"aDefaultTableArrears",
             "IDX1 arrears band of pPaymentsInArrears_B (lstCurrentArrearsClass), IDX2 scenario value",
             WhenAbsent::kEndsRun, "read for a borrower in arrears"},
        });
    return fragment;
}

}  // namespace family_step_reads
