// What the market value decline steps of algo_country_base_mvd.cpp read.

#include "config/assumption_list.h"
#include "engine/algo_country_base_reads.h"

namespace algo_country_base_reads {

// The region slot stays open because each model defines its own regions; the index order given
// here matches the read in CalcBaseMVD.
const AssumptionFragment& BaseMVD() {
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcBaseMVD",
        {
            {"aMVDTable", "IDX1 region ({cRegionMVD}), IDX2 scenario value", WhenAbsent::kEndsRun},
        });
    return fragment;
}

// The two tables are chained: the band found in aJRegions is the first index of aJumboAdj, so
// their classes have to agree.
const AssumptionFragment& JumboAdj() {
    static const AssumptionFragment fragment(
        "AlgoCountryBase::CalcJumboAdj",
        {
            {"aJRegions", "IDX1 jumbo region ({cRegionJumbo}), a band of the indexed value each", WhenAbsent::kEndsRun},
            {"aJumboAdj", "IDX1 jumbo class (the band of aJRegions), IDX2 scenario value", WhenAbsent::kEndsRun},
        });
    return fragment;
}

}  // namespace algo_country_base_reads
