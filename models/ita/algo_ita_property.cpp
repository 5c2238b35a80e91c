// Market value decline: the base decline (residential, multi-property and
// commercial), the Italian decline hits and the jumbo adjustment of the
// loan, the capped total, and the values after the decline.

#include <algorithm>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "models/ita/algo_ita.h"

void AlgoITA::CalcBaseMVD(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    const int s = Scenario();
    const bool residential = IsResidential(row);
    DataFieldDecimal& baseMvd = LUMO_COLUMN(dc, cBaseMVD, row);

    // A loan on several properties takes the scenario's worst decline.
    if (IsTrue(LUMO_COLUMN(dc, loanFlagMultiProperty, row), row) && a.aUseMaxMVDforMultiProp) {
        baseMvd.SetNumber(row, residential ? TableEntry(a.maxMVDByScenario_, s, "aMVDTable", row)
                                           : TableEntry(a.maxCMBSRVDByScenario_, s,
                                                        a.aUseCMBSRVDTableForMVDNew ? "aCMBSRVDTableNew"
                                                                                    : "aCMBSRVDTableOld",
                                                        row));
        return;
    }
    if (residential) {
        baseMvd.SetNumber(
            row, TableEntry(a.aMVDTable, LUMO_COLUMN(dc, cRegionMVD, row).GetInt(row), s, "aMVDTable", row));
        return;
    }
    const int propertyType = LUMO_COLUMN(dc, propPropertyType, row).GetInt(row);
    if (a.aUseCMBSRVDTableForMVDNew) {
        const int group = TruncatedIndex(TableEntry(a.aPropertyTypeGroups, propertyType, "aPropertyTypeGroups", row));
        baseMvd.SetNumber(row, TableEntry(a.aCMBSRVDTableNew, LUMO_COLUMN(dc, propRegion2, row).GetInt(row), group, s,
                                          "aCMBSRVDTableNew", row));
    } else {
        const int jumboRegion = TruncatedIndex(TableEntry(
            a.aRegionsToJRegions, LUMO_COLUMN(dc, cRegionIndex, row).GetInt(row), "aRegionsToJRegions", row));
        baseMvd.SetNumber(row, TableEntry(a.aCMBSRVDTableOld, propertyType, jumboRegion, s, "aCMBSRVDTableOld", row));
    }
}

// The jumbo adjustment is the loan's own (CalcMVDHits); cWAJumboAdj keeps
// its default of 1.
void AlgoITA::CalcJumboAdj(const LoanGroup& /*group*/) {}

void AlgoITA::CalcMVDHits(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    const int s = Scenario();
    LUMO_COLUMN(dc, cMVDRegionHit, row)
        .SetNumber(row, TableEntry(a.aRegionConcentrationMVDHit, LUMO_COLUMN(dc, propRegion2, row).GetInt(row), s,
                                   "aRegionConcentrationMVDHit", row));
    // The Italian column of the name, not the base's.
    LUMO_COLUMN(dc, cMVDProvinceHit, row)
        .SetNumber(row, TableEntry(a.aProvinceConcentrationMVDHit, LUMO_COLUMN(dc, propRegion1, row).GetInt(row), s,
                                   "aProvinceConcentrationMVDHit", row));
    LUMO_COLUMN(dc, cMVDPropValuerHit, row)
        .SetNumber(row, TableEntry(a.aPropValuerMVDHitITA, LUMO_COLUMN(dc, propValuationTypeOrig, row).GetInt(row),
                                   "aPropValuerMVDHitITA", row));
    LUMO_COLUMN(dc, cIndexedPropValueAdj, row)
        .SetNumber(row, LUMO_COLUMN(dc, cIndexedPropValueForJH, row).GetValue(row));

    const SpectrumClass& bands =
        TableEntry(a.aJRegions, LUMO_COLUMN(dc, cRegionJumbo, row).GetInt(row), "aJRegions", row);
    DataFieldDecimal& jumboClass = LUMO_COLUMN(dc, cJumboAdjClass, row);
    jumboClass.SetNumber(row, bands.GetBandID(LUMO_COLUMN(dc, cIndexedPropValue, row).GetValue(row)));
    LUMO_COLUMN(dc, cJumboAdj, row)
        .SetNumber(row, TableEntry(a.aJumboAdj, TruncatedIndex(jumboClass.GetValue(row)), s, "aJumboAdj", row));
}

void AlgoITA::CalcMVDHitTotal(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    // A report figure: no Italian formula multiplies it in.
    if (LUMO_COLUMN(dc, propValueOrigAPV, row).GetNumber(row) < a.aSmallPropertyMVDThreshold && IsResidential(row))
        LUMO_COLUMN(dc, cSmallPropertyMVDHit, row).SetNumber(row, a.aSmallPropertyMVDHit);
    const double hits = LUMO_COLUMN(dc, cMVDSecondHomeHit, row).GetValue(row) *
                        LUMO_COLUMN(dc, cMVDRegionHit, row).GetValue(row) *
                        LUMO_COLUMN(dc, cMVDProvinceHit, row).GetValue(row);
    LUMO_COLUMN(dc, cMVDHitTotal, row).SetNumber(row, std::min(hits, a.aMaxMVDAdjRatio));
}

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
    DataFieldBase* DataContainerITA::*flag;
    DataFieldDecimal* DataContainerITA::*factor;
    const std::vector<double> AssumptionsITA::*values;
    const char* flagName;
    const char* factorName;
    const char* valuesName;
};
#define LUMO_ITA_CONDITION(k)                                                                           \
    ValueCondition{&DataContainerITA::loanPropertyValueAdjRRCond##k, &DataContainerITA::cPropertyValueAdjRRCond##k, \
                   &AssumptionsITA::aPropertyValueAdjRRCond##k, "loanPropertyValueAdjRRCond" #k,                  \
                   "cPropertyValueAdjRRCond" #k, "aPropertyValueAdjRRCond" #k}
const ValueCondition kValueConditions[] = {LUMO_ITA_CONDITION(1), LUMO_ITA_CONDITION(2), LUMO_ITA_CONDITION(3),
                                           LUMO_ITA_CONDITION(4)};
#undef LUMO_ITA_CONDITION

}  // namespace

void AlgoITA::CalcPropValuePostMVDAdj(int row) {
    DataContainerITA& dc = Ita();
    const AssumptionsITA& a = Italian();
    const int s = Scenario();

    // P: the four conditions and the valuer's hit.
    double adjustment = 1.0;
    for (const ValueCondition& condition : kValueConditions) {
        DataFieldDecimal& factor = BoundColumn(dc.*condition.factor, condition.factorName, row);
        if (IsTrue(BoundColumn(dc.*condition.flag, condition.flagName, row), row))
            factor.SetNumber(row, TableEntry(a.*condition.values, s, condition.valuesName, row));
        adjustment *= factor.GetValue(row);
    }
    adjustment *= LUMO_COLUMN(dc, cMVDPropValuerHit, row).GetValue(row);
    LUMO_COLUMN(dc, cPropertyValueAdjTotal, row).SetNumber(row, adjustment);

    const double decline = LUMO_COLUMN(dc, cMVDAdj, row).GetValue(row);
    const double waJumbo = LUMO_COLUMN(dc, cWAJumboAdj, row).GetValue(row);
    const double indexed = LUMO_COLUMN(dc, cIndexedPropValue, row).GetValue(row);
    DataFieldDecimal& postMvd = LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdj, row);
    postMvd.SetNumber(row, indexed * adjustment * (1 - decline) * waJumbo);
    LUMO_COLUMN(dc, cIndexedPropValueMVDAdj, row).SetNumber(row, indexed * decline * adjustment);

    // The latest value holds the original one (see CalcLoanPreCountry).
    const DataFieldBase& latest = LUMO_COLUMN(dc, propValueLatest, row);
    const double latestValue = latest.GetNumber(row);
    const double base = latest.IsNull(row) || latestValue == 0 ? postMvd.GetValue(row) : latestValue;
    LUMO_COLUMN(dc, cPropValueLatestPostMVDAdj, row).SetNumber(row, base * (1 - decline) * waJumbo * adjustment);

    const DataFieldBase& tapeCltv = LUMO_COLUMN(dc, loanCLTV, row);
    DataFieldDecimal& cltv = LUMO_COLUMN(dc, cCLTV, row);
    if (!tapeCltv.IsNull(row) && tapeCltv.GetNumber(row) > 0)
        cltv.SetNumber(row, tapeCltv.GetNumber(row));
    else
        cltv.SetNumber(row, (LUMO_COLUMN(dc, loanAssoLoanBalCurr, row).GetNumber(row) +
                             LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row) +
                             LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row)) /
                                (latestValue * adjustment));
    LUMO_COLUMN(dc, cCLTVIndexed, row)
        .SetNumber(row, cltv.GetValue(row) / LUMO_COLUMN(dc, cIndexation, row).GetValue(row));
}
