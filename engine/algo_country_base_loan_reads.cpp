// What the loan preparation steps of algo_country_base_loan.cpp read.

#include "config/assumption_list.h"
#include "engine/algo_country_base_reads.h"

namespace algo_country_base_reads {

// The function-local static is built on the first call and the same object is returned afterwards,
// so the reference stays valid for a model that splices it into its list.
const AssumptionFragment& LoanAge() {
    static const AssumptionFragment fragment("AlgoCountryBase::CalcLoanPre, AlgoCountryBase::CalcLoanTerm",
                                             {
                                                 {"aDateRun", "", WhenAbsent::kHeld, "every loan is aged from day 0"},
                                             });
    return fragment;
}

}  // namespace algo_country_base_reads
