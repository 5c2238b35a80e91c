// Market value decline, jumbo adjustment, recovery and loss severity.

#include <algorithm>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "engine/algo_country_base.h"
#include "engine/algo_country_base_reads.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace mvd_reads {
using namespace loan_read;
namespace r = algo_country_base_reads;
// Each read ties a table to the fragment that describes it and fixes the order of its indices:
// here the region code first, then the scenario.
const SlotRead kMVDTable{r::BaseMVD, "aMVDTable", {ByCode("cRegionMVD"), ByScenario()}};
const SlotRead kJRegions{r::JumboAdj, "aJRegions", {ByCode("cRegionJumbo")}};
const SlotRead kJumboAdj{r::JumboAdj, "aJumboAdj", {ByBand("cIndexedPropValueForJH"), ByScenario()}};
}  // namespace mvd_reads

// Looks the decline up by the row's region and the run's scenario. CalcMVDAdj and CalcJumboAdj
// read the result, so this has to run before them.
void AlgoCountryBase::CalcBaseMVD(int row) {
    DataContainer& dc = Table();
    const loan_read::Index region = loan_read::Code(LUMO_COLUMN(dc, cRegionMVD, row), row);
    LUMO_COLUMN(dc, cBaseMVD, row)
        .SetNumber(row, mvd_reads::kMVDTable(assumptions_->aMVDTable, region, loan_read::Scenario(Scenario()), row));
}

// Needs the whole group at once: the first pass fills class and adjustment row by row and gathers
// the sums, the second writes the group's maximum decline and weighted adjustment to each row.
void AlgoCountryBase::CalcJumboAdj(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainer& dc = Table();
    const int first = group.front();
    const DataFieldInteger& region = LUMO_COLUMN(dc, cRegionJumbo, first);
    const DataFieldDecimal& valueForJH = LUMO_COLUMN(dc, cIndexedPropValueForJH, first);
    const DataFieldDecimal& baseMvd = LUMO_COLUMN(dc, cBaseMVD, first);
    const DataFieldDecimal& propWeight = LUMO_COLUMN(dc, cPropCharWT, first);
    DataFieldDecimal& jumboClass = LUMO_COLUMN(dc, cJumboAdjClass, first);
    DataFieldDecimal& jumboAdj = LUMO_COLUMN(dc, cJumboAdj, first);

    // The maximum starts at 0, so a group with only negative declines would get 0.
    double maxBaseMvd = 0, weightedAdj = 0, weight = 0;
    for (int row : group) {
        const SpectrumClass& bands = mvd_reads::kJRegions(assumptions_->aJRegions, loan_read::Code(region, row), row);
        // The class goes into its column and is read back from there for the next look-up, so a
        // read-only column's own value also decides the adjustment.
        jumboClass.SetNumber(row, bands.GetBandID(valueForJH.GetValue(row)));
        jumboAdj.SetNumber(
            row, mvd_reads::kJumboAdj(assumptions_->aJumboAdj, loan_read::Band(jumboClass.GetValue(row), &valueForJH),
                                      loan_read::Scenario(Scenario()), row));
        maxBaseMvd = std::max(maxBaseMvd, baseMvd.GetValue(row));
        // Weights of 100 and 300 with adjustments of 1.0 and 1.2 sum to 460; divided by 400 this
        // gives 1.15.
        weightedAdj += propWeight.GetValue(row) * jumboAdj.GetValue(row);
        weight += propWeight.GetValue(row);
    }

    DataFieldDecimal& maxColumn = LUMO_COLUMN(dc, cMaxBaseMVD, first);
    DataFieldDecimal& waJumboAdj = LUMO_COLUMN(dc, cWAJumboAdj, first);
    for (int row : group) {
        maxColumn.SetNumber(row, maxBaseMvd);
        // A group without property weight keeps its values.
        if (weight != 0) waJumboAdj.SetNumber(row, weightedAdj / weight);
    }
}

// The hits multiply, so a neutral hit is 1 and a hit of 0 removes the decline altogether.
void AlgoCountryBase::CalcMVDHitTotal(int row) {
    DataContainer& dc = Table();
    LUMO_COLUMN(dc, cMVDHitTotal, row)
        .SetNumber(row, LUMO_COLUMN(dc, cMVDSecondHomeHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cMVDPropTypeHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cMVDProvinceHit, row).GetValue(row));
}

// Scales the region's decline by the loan's hits, so CalcMVDHitTotal and CalcBaseMVD come first. A
// base of 0.25 and hits of 1.32 give 0.33.
void AlgoCountryBase::CalcMVDAdj(int row) {
    DataContainer& dc = Table();
    LUMO_COLUMN(dc, cMVDAdj, row)
        .SetNumber(row, LUMO_COLUMN(dc, cMVDHitTotal, row).GetValue(row) * LUMO_COLUMN(dc, cBaseMVD, row).GetValue(row));
}

// Uses the group's weighted adjustment, so CalcJumboAdj must have run for the loan's group.
void AlgoCountryBase::CalcPropValuePostMVDAdj(int row) {
    CalcPropValuePostMVDAdjOf(row, LUMO_COLUMN(Table(), cWAJumboAdj, row));
}

// The jumbo adjustment comes in as a column, so the same calculation can be run with another
// column than the weighted one.
void AlgoCountryBase::CalcPropValuePostMVDAdjOf(int row, const DataFieldDecimal& jumboAdj) {
    DataContainer& dc = Table();
    const double mvdAdj = LUMO_COLUMN(dc, cMVDAdj, row).GetValue(row);
    const double jumbo = jumboAdj.GetValue(row);
    const double indexed = LUMO_COLUMN(dc, cIndexedPropValue, row).GetValue(row);

    DataFieldDecimal& postMvd = LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdj, row);
    // An indexed value of 1000 with a decline of 0.33 and a jumbo adjustment of 0.9 becomes 1000 *
    // 0.67 * 0.9 = 603.
    postMvd.SetNumber(row, indexed * (1 - mvdAdj) * jumbo);
    LUMO_COLUMN(dc, cIndexedPropValueMVDAdj, row).SetNumber(row, mvdAdj * indexed);

    // A null cell and a stored 0 both count as no latest value.
    const DataFieldBase& latest = LUMO_COLUMN(dc, propValueLatest, row);
    const bool hasLatest = !latest.IsNull(row) && latest.GetNumber(row) != 0;
    // Without a latest value the adjustments are applied to the already
    // adjusted value once more.
    LUMO_COLUMN(dc, cPropValueLatestPostMVDAdj, row)
        .SetNumber(row, hasLatest ? latest.GetNumber(row) * (1 - mvdAdj) : postMvd.GetValue(row) * (1 - mvdAdj) * jumbo);
}

// Splits the exposure into a recovered and a lost part, both stated as shares of
// cLoanBalCurrForRR.
void AlgoCountryBase::CalcLoanRRAndLS(int row) {
    DataContainer& dc = Table();
    // Foreclosure costs above the property value leave 0, not a negative recovery, so the loss is
    // then the full exposure and no more.
    const double net = std::max(LUMO_COLUMN(dc, cAdjPropValueforRR, row).GetValue(row) -
                                    LUMO_COLUMN(dc, cLoanForeclosureCost, row).GetValue(row),
                                0.0);
    const double exposure =
        LUMO_COLUMN(dc, cLoanCarryCost, row).GetValue(row) + LUMO_COLUMN(dc, cLoanBalCurrForEAD, row).GetValue(row);
    const double balance = LUMO_COLUMN(dc, cLoanBalCurrForRR, row).GetValue(row);
    // Recovery stops at the exposure: proceeds beyond what is owed do not raise the rate.
    LUMO_COLUMN(dc, cLoanRR, row).SetNumber(row, std::min(net, exposure) / balance);
    DataFieldDecimal& ls = LUMO_COLUMN(dc, cLoanLS, row);
    // Proceeds above the exposure would make the loss negative, hence the floor at 0.
    ls.SetNumber(row, std::max(exposure - net, 0.0) / balance);
    LUMO_COLUMN(dc, cLoanLSWithServCredit, row)
        .SetNumber(row, ls.GetValue(row) * LUMO_COLUMN(dc, cServicerCreditLS, row).GetValue(row));
}
