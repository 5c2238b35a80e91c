// Market value decline: the base decline (residential, multi-property and
// commercial), the Italian decline hits and the jumbo adjustment of the
// loan, the capped total, and the values after the decline.

#include <algorithm>
#include <iterator>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/ita/algo_ita.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ita_property_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsITA::List;
// The scenario's worst decline over the table's regions (and property
// types), taken for a loan on several properties: named as the table it is
// taken from.
const SlotRead kWorstMVD{kOwn, "aMVDTable", {ByScenario()}};
const SlotRead kWorstCMBSRVDNew{kOwn, "aCMBSRVDTableNew", {ByScenario()}};
const SlotRead kWorstCMBSRVDOld{kOwn, "aCMBSRVDTableOld", {ByScenario()}};
// Residential declines by region and scenario. The region comes from the calculated cRegionMVD,
// which CalcLoanPreCountry copies from propRegion2; the entry below ties the two columns together.
const SlotRead kMVDTable{kOwn, "aMVDTable", {ByCode("cRegionMVD"), ByScenario()}};
const Through kRegionMVD{kOwn, "cRegionMVD", "propRegion2"};
const SlotRead kPropertyTypeGroups{kOwn, "aPropertyTypeGroups", {ByCode("propPropertyType")}};
// IDX2, the group aPropertyTypeGroups gives the property type.
const SlotRead kCMBSRVDTableNew{
    kOwn, "aCMBSRVDTableNew", {ByCode("propRegion2"), ByCode("propPropertyType"), ByScenario()}};
const SlotRead kIndexJRegion{kOwn, "aRegionsToJRegions", {ByCode("cRegionIndex")}};
// IDX2, the jumbo region aRegionsToJRegions gives the index region.
const SlotRead kCMBSRVDTableOld{
    kOwn, "aCMBSRVDTableOld", {ByCode("propPropertyType"), ByCode("cRegionIndex"), ByScenario()}};
const SlotRead kRegionConcentrationMVDHit{kOwn, "aRegionConcentrationMVDHit", {ByCode("propRegion2"), ByScenario()}};
const SlotRead kProvinceConcentrationMVDHit{
    kOwn, "aProvinceConcentrationMVDHit", {ByCode("propRegion1"), ByScenario()}};
const SlotRead kPropValuerMVDHitITA{kOwn, "aPropValuerMVDHitITA", {ByCode("propValuationTypeOrig")}};
// The jumbo region is the one aRegionsToJRegions gives the property's region.
const SlotRead kJRegions{kOwn, "aJRegions", {ByCode("cRegionJumbo")}};
const Through kRegionJumbo{kOwn, "cRegionJumbo", "propRegion2"};
// The row is the band that CalcMVDHits finds for the indexed value in the spectrum of the loan's
// jumbo region, so the same value can fall in different rows for different regions.
const SlotRead kJumboAdj{kOwn, "aJumboAdj", {ByBand("cIndexedPropValue"), ByScenario()}};
// In the order of kValueConditions.
const SlotRead kValueConditions[] = {
    {kOwn, "aPropertyValueAdjRRCond1", {ByScenario()}},
    {kOwn, "aPropertyValueAdjRRCond2", {ByScenario()}},
    {kOwn, "aPropertyValueAdjRRCond3", {ByScenario()}},
    {kOwn, "aPropertyValueAdjRRCond4", {ByScenario()}},
};
}  // namespace ita_property_reads

// Takes cBaseMVD from a single source, the first that applies: the worst decline for a loan on
// several properties, the residential table, then the new or the old commercial table.
// CalcLoanPreCountry must have set cRegionMVD and cRegionIndex, and SetDerivedAssumptions the
// worst declines. CalcMVDAdj later scales the result by the loan's hits.
void AlgoITA::CalcBaseMVD(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    const int s = Scenario();
    const bool residential = IsResidential(row);
    DataFieldDecimal& baseMvd = LUMO_COLUMN(dc, cBaseMVD, row);

    // A loan on several properties takes the scenario's worst decline.
    if (IsTrue(LUMO_COLUMN(dc, loanFlagMultiProperty, row), row) && a.aUseMaxMVDforMultiProp) {
        // This choice only settles under which table the read is named; the number comes from the
        // vector passed below. One vector serves both commercial tables, so it has to be derived
        // again whenever the switch between them or their contents change.
        const loan_read::SlotRead& worst = residential                   ? ita_property_reads::kWorstMVD
                                           : a.aUseCMBSRVDTableForMVDNew ? ita_property_reads::kWorstCMBSRVDNew
                                                                         : ita_property_reads::kWorstCMBSRVDOld;
        baseMvd.SetNumber(
            row, worst(residential ? a.maxMVDByScenario_ : a.maxCMBSRVDByScenario_, loan_read::Scenario(s), row));
        return;
    }
    if (residential) {
        baseMvd.SetNumber(
            row, ita_property_reads::kMVDTable(a.aMVDTable, loan_read::Code(LUMO_COLUMN(dc, cRegionMVD, row), row),
                                               loan_read::Scenario(s), row));
        return;
    }
    const DataFieldBase& propertyType = LUMO_COLUMN(dc, propPropertyType, row);
    if (a.aUseCMBSRVDTableForMVDNew) {
        // The new table knows groups, not property types, so the type is first turned into its
        // group. An office in group 2 and region 3 then reads aCMBSRVDTableNew[3][2] at the
        // scenario. A group outside that table fails in the second read, under the name of the
        // second table.
        const int group = TruncatedIndex(
            ita_property_reads::kPropertyTypeGroups(a.aPropertyTypeGroups, loan_read::Code(propertyType, row), row));
        baseMvd.SetNumber(row, ita_property_reads::kCMBSRVDTableNew(
                                   a.aCMBSRVDTableNew, loan_read::Code(LUMO_COLUMN(dc, propRegion2, row), row),
                                   loan_read::Derived(group, propertyType), loan_read::Scenario(s), row));
    } else {
        // The old table is ordered by property type and then jumbo region, whereas the new one
        // starts with the region. Swapped indices could still lie inside the table and give a
        // wrong decline without an error. The jumbo region is read here from cRegionIndex and is
        // not the rounded cRegionJumbo.
        const DataFieldBase& indexRegion = LUMO_COLUMN(dc, cRegionIndex, row);
        const int jumboRegion = TruncatedIndex(
            ita_property_reads::kIndexJRegion(a.aRegionsToJRegions, loan_read::Code(indexRegion, row), row));
        baseMvd.SetNumber(row, ita_property_reads::kCMBSRVDTableOld(
                                   a.aCMBSRVDTableOld, loan_read::Code(propertyType, row),
                                   loan_read::Derived(jumboRegion, indexRegion), loan_read::Scenario(s), row));
    }
}

// The jumbo adjustment is the loan's own (CalcMVDHits); cWAJumboAdj keeps
// its default of 1.
void AlgoITA::CalcJumboAdj(const LoanGroup& /*group*/) {}

// Looks up the loan's own factors, which two later steps use in different ways: the region and
// province hits scale the decline in CalcMVDHitTotal, while the valuer's hit scales the property
// value in CalcPropValuePostMVDAdj. CalcIndexedPropValue must have run before, since the jumbo
// class depends on the indexed value.
void AlgoITA::CalcMVDHits(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    const int s = Scenario();
    const loan_read::Index scenario = loan_read::Scenario(s);
    LUMO_COLUMN(dc, cMVDRegionHit, row)
        .SetNumber(row, ita_property_reads::kRegionConcentrationMVDHit(
                            a.aRegionConcentrationMVDHit, loan_read::Code(LUMO_COLUMN(dc, propRegion2, row), row),
                            scenario, row));
    // The Italian column of the name, not the base's.
    LUMO_COLUMN(dc, cMVDProvinceHit, row)
        .SetNumber(row, ita_property_reads::kProvinceConcentrationMVDHit(
                            a.aProvinceConcentrationMVDHit, loan_read::Code(LUMO_COLUMN(dc, propRegion1, row), row),
                            scenario, row));
    // Depends on the valuation type alone and is the same in every scenario, unlike the region and
    // province hits.
    LUMO_COLUMN(dc, cMVDPropValuerHit, row)
        .SetNumber(row,
                   ita_property_reads::kPropValuerMVDHitITA(
                       a.aPropValuerMVDHitITA, loan_read::Code(LUMO_COLUMN(dc, propValuationTypeOrig, row), row), row));
    LUMO_COLUMN(dc, cIndexedPropValueAdj, row)
        .SetNumber(row, LUMO_COLUMN(dc, cIndexedPropValueForJH, row).GetValue(row));

    // A jumbo region of 0 comes from aRegionsToJRegions, whose read said it.
    const DataFieldBase& jumboRegion = LUMO_COLUMN(dc, cRegionJumbo, row);
    const SpectrumClass& bands =
        ita_property_reads::kJRegions(a.aJRegions, loan_read::Derived(jumboRegion.GetInt(row), jumboRegion), row);
    const DataFieldDecimal& indexed = LUMO_COLUMN(dc, cIndexedPropValue, row);
    DataFieldDecimal& jumboClass = LUMO_COLUMN(dc, cJumboAdjClass, row);
    // The class has to be stored before the next statement, which reads its row from this column.
    // With bands from 0 and from 300000, a value of 320000 gets class 2 and so reads aJumboAdj[2]
    // at the scenario.
    jumboClass.SetNumber(row, bands.GetBandID(indexed.GetValue(row)));
    LUMO_COLUMN(dc, cJumboAdj, row)
        .SetNumber(row, ita_property_reads::kJumboAdj(a.aJumboAdj, loan_read::Band(jumboClass.GetValue(row), &indexed),
                                                      scenario, row));
}

// Multiplies the second-home, region and province hits into one factor for CalcMVDAdj, which must
// run afterwards. The valuer's hit is left out because it acts on the value, not on the decline.
void AlgoITA::CalcMVDHitTotal(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    // A report figure: no Italian formula multiplies it in.
    if (LUMO_COLUMN(dc, propValueOrigAPV, row).GetNumber(row) < a.aSmallPropertyMVDThreshold && IsResidential(row))
        LUMO_COLUMN(dc, cSmallPropertyMVDHit, row).SetNumber(row, a.aSmallPropertyMVDHit);
    const double hits = LUMO_COLUMN(dc, cMVDSecondHomeHit, row).GetValue(row) *
                        LUMO_COLUMN(dc, cMVDRegionHit, row).GetValue(row) *
                        LUMO_COLUMN(dc, cMVDProvinceHit, row).GetValue(row);
    // The cap applies to the product, not to the single hits: 1.1 x 1.2 = 1.32 becomes 1.25 under
    // a cap of 1.25. A cap of 0 makes the total 0 and with it the whole decline.
    LUMO_COLUMN(dc, cMVDHitTotal, row).SetNumber(row, std::min(hits, a.aMaxMVDAdjRatio));
}

// Holds the decline at 1 at most, for instance 2.25 x 0.6 = 1.35 becomes 1. Later steps multiply
// by one minus this figure, which would turn property values negative above 1. There is no lower
// limit here.
void AlgoITA::CalcMVDAdj(int row) {
    DataContainerITA& dc = Ita();
    LUMO_COLUMN(dc, cMVDAdj, row)
        .SetNumber(row, std::min(LUMO_COLUMN(dc, cMVDHitTotal, row).GetValue(row) *
                                     LUMO_COLUMN(dc, cBaseMVD, row).GetValue(row),
                                 1.0));
}

namespace {

// A property value condition of the tape and the factor it brings.
struct ValueCondition {
    // Pointers to members let one loop handle the four conditions, each with its own flag, factor
    // column and values by scenario. The two names are passed on to BoundColumn with the columns.
    DataFieldBase* DataContainerITA::*flag;
    DataFieldDecimal* DataContainerITA::*factor;
    const std::vector<double> AssumptionsITA::*values;
    const char* flagName;
    const char* factorName;
};
// Pastes the number into the member names and the texts alike, so that a flag, its factor and its
// values cannot be mixed up: 2 gives loanPropertyValueAdjRRCond2, cPropertyValueAdjRRCond2 and
// aPropertyValueAdjRRCond2.
#define LUMO_ITA_CONDITION(k)                                                                                          \
    ValueCondition {                                                                                                   \
        &DataContainerITA::loanPropertyValueAdjRRCond##k, &DataContainerITA::cPropertyValueAdjRRCond##k,               \
            &AssumptionsITA::aPropertyValueAdjRRCond##k, "loanPropertyValueAdjRRCond" #k, "cPropertyValueAdjRRCond" #k \
    }
const ValueCondition kValueConditions[] = {LUMO_ITA_CONDITION(1), LUMO_ITA_CONDITION(2), LUMO_ITA_CONDITION(3),
                                           LUMO_ITA_CONDITION(4)};
#undef LUMO_ITA_CONDITION

}  // namespace

// Builds the value adjustment P first and then applies it with the decline to the indexed value,
// the latest value and the loan-to-value. It needs cMVDAdj, cMVDPropValuerHit, cIndexedPropValue
// and cIndexation from earlier steps, and the current balance that CalcLoanPreCountry completes.
void AlgoITA::CalcPropValuePostMVDAdj(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    const int s = Scenario();

    // P: the four conditions and the valuer's hit.
    double adjustment = 1.0;
    // Only the lengths are compared. The order of the two arrays must be kept by hand, since the
    // loop pairs them by position.
    static_assert(std::size(kValueConditions) == std::size(ita_property_reads::kValueConditions));
    for (std::size_t k = 0; k < std::size(kValueConditions); ++k) {
        const ValueCondition& condition = kValueConditions[k];
        DataFieldDecimal& factor = BoundColumn(dc.*condition.factor, condition.factorName, row);
        if (IsTrue(BoundColumn(dc.*condition.flag, condition.flagName, row), row))
            factor.SetNumber(row,
                             ita_property_reads::kValueConditions[k](a.*condition.values, loan_read::Scenario(s), row));
        // Read back from the column whether or not the flag is set; without the flag the factor
        // counts with what the column already holds, which is 1 by default.
        adjustment *= factor.GetValue(row);
    }
    adjustment *= LUMO_COLUMN(dc, cMVDPropValuerHit, row).GetValue(row);
    LUMO_COLUMN(dc, cPropertyValueAdjTotal, row).SetNumber(row, adjustment);

    const double decline = LUMO_COLUMN(dc, cMVDAdj, row).GetValue(row);
    const double waJumbo = LUMO_COLUMN(dc, cWAJumboAdj, row).GetValue(row);
    const double indexed = LUMO_COLUMN(dc, cIndexedPropValue, row).GetValue(row);
    DataFieldDecimal& postMvd = LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdj, row);
    postMvd.SetNumber(row, indexed * adjustment * (1 - decline) * waJumbo);
    // The amount lost, as opposed to the value left. With 209523.81 indexed, P = 0.95 and a
    // decline of 0.33, it is 65685.71 against 133361.90 left; at a jumbo factor of 1 the two add
    // up to the indexed value times P.
    LUMO_COLUMN(dc, cIndexedPropValueMVDAdj, row).SetNumber(row, indexed * decline * adjustment);

    // The latest value holds the original one (see CalcLoanPreCountry).
    const DataFieldBase& latest = LUMO_COLUMN(dc, propValueLatest, row);
    const double latestValue = latest.GetNumber(row);
    // The fallback reads the column written above, so postMvd must be stored before this line.
    const double base = latest.IsNull(row) || latestValue == 0 ? postMvd.GetValue(row) : latestValue;
    LUMO_COLUMN(dc, cPropValueLatestPostMVDAdj, row).SetNumber(row, base * (1 - decline) * waJumbo * adjustment);

    const DataFieldBase& tapeCltv = LUMO_COLUMN(dc, loanCLTV, row);
    DataFieldDecimal& cltv = LUMO_COLUMN(dc, cCLTV, row);
    // A ratio on the tape is taken as it is, without P. Otherwise the balances and the prior
    // charge are set against the adjusted value: 140000 / (200000 x 0.95) = 0.7368.
    if (!tapeCltv.IsNull(row) && tapeCltv.GetNumber(row) > 0)
        cltv.SetNumber(row, tapeCltv.GetNumber(row));
    else
        cltv.SetNumber(row, (LUMO_COLUMN(dc, loanAssoLoanBalCurr, row).GetNumber(row) +
                             LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row) +
                             LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row)) /
                                (latestValue * adjustment));
    // Follows whichever ratio was chosen above. A risen index lowers it: 0.7368 / 1.0476 = 0.7033.
    LUMO_COLUMN(dc, cCLTVIndexed, row)
        .SetNumber(row, cltv.GetValue(row) / LUMO_COLUMN(dc, cIndexation, row).GetValue(row));
}
