// What the indexation step of algo_country_base_value.cpp reads.

#include "config/assumption_list.h"
#include "engine/algo_country_base_reads.h"

namespace algo_country_base_reads {

// Pairs each index credit that CalcIndexation takes from the assumptions with the effect of its
// absence, all three marked kHeld.
const AssumptionFragment& Indexation() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcIndexation",
        {
            {"aIndexCreditAppreciation", "", WhenAbsent::kHeld, "a rise of the index is not credited"},
            {"aIndexCreditDepreciation", "", WhenAbsent::kHeld, "a fall of the index is not credited"},
            {"aIndexCreditAppreciationJHTest", "", WhenAbsent::kHeld,
             "a rise of the index is not credited in the value the jumbo class bands"},
        });
    return fragment;
}

}  // namespace algo_country_base_reads
