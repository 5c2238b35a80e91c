// The probability of default of an LTM loan: the base PD of its asset
// type's table, the scenario multiplier moved by the pool's regional
// concentration, seven hits, and the floors of the arrears and modification
// PDs.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "families/ltm/algo_country_base_ltm.h"

#define IN(member) LUMO_COLUMN(t, member, row)

void AlgoCountryBaseLTM::CalcBasePd(int row) {
    DataContainerLTM& t = Table();
    const AssumptionsLTM& a = *ltmAssumptions_;
    const int asset = t.pAssetType->GetInt(row);
    const bool first = asset == 1;
    const int ltv = TruncatedIndex(t.cOltvBucket->GetValue(row));
    const int pti = TruncatedIndex(t.cPtiClass->GetValue(row));
    t.cBasePd->SetNumber(row, first ? TableEntry(a.aDefaultTableAsset1, ltv, pti, "aDefaultTableAsset1", row)
                                    : TableEntry(a.aDefaultTableAsset2, ltv, pti, "aDefaultTableAsset2", row));
    // The pool's exposure moves the multiplier from the table without to the
    // table with regional concentration.
    const double exposure = State().GeoConcentrationExposure_;
    const double without =
        TableEntry(a.aScenarioMultiplierWithoutRegConc, a.aScenario, asset, "aScenarioMultiplierWithoutRegConc", row);
    const double with =
        TableEntry(a.aScenarioMultiplierWithRegConc, a.aScenario, asset, "aScenarioMultiplierWithRegConc", row);
    t.cBasePdSS->SetNumber(row, t.cBasePd->GetValue(row) * ((1 - exposure) * without + exposure * with));
}

void AlgoCountryBaseLTM::CalcOriginatorHit(int row) {
    DataContainerLTM& t = Table();
    t.pOriginator->SetInt(row, IN(iOriginator).GetInt(row));
    t.cOriginatorHit->SetNumber(
        row, TableEntry(ltmAssumptions_->aOriginatorAdj, t.pOriginator->GetInt(row), "aOriginatorAdj", row));
}

// Each bucket column is written, then read back: an overridden bucket keeps
// its value and its hit follows it.
void AlgoCountryBaseLTM::CalcSegmentHits(int row) {
    DataContainerLTM& t = Table();
    const AssumptionsLTM& a = *ltmAssumptions_;
    const int asset = t.pAssetType->GetInt(row);
    const int originationYear = t.pOrigYear->GetInt(row);

    t.cPerformanceHit->SetNumber(row, a.aPerformanceAdjFactor);

    const SpectrumClass& terms = BoundSpectrum(a.lstOriginalTermBuckets, "lstOriginalTermBuckets", row);
    t.cOriginalTermBucket->SetInt(row, TruncatedIndex(terms.GetBandID(IN(iOrigTerm).GetInt(row))));
    t.cOriginalTermHit->SetNumber(
        row, TableEntry(a.aOriginalTermAdj, t.cOriginalTermBucket->GetInt(row), asset, "aOriginalTermAdj", row));

    const SpectrumClass& years = BoundSpectrum(a.lstOriginationYearBuckets, "lstOriginationYearBuckets", row);
    t.cOriginationYearBucket->SetInt(row, TruncatedIndex(years.GetBandID(originationYear)));
    t.cOrigYearHit->SetNumber(
        row, TableEntry(a.aOriginationYearAdj, t.cOriginationYearBucket->GetInt(row), "aOriginationYearAdj", row));

    // The minimum wage of the origination year scales the value; it is no hit.
    const SpectrumClass& wages = BoundSpectrum(a.lstMinWageBuckets, "lstMinWageBuckets", row);
    t.cMinWageBucket->SetInt(row, TruncatedIndex(wages.GetBandID(originationYear)));
    t.cMinWageAdj->SetNumber(
        row, TableEntry(a.aMinimumWageTable, t.cMinWageBucket->GetInt(row), "aMinimumWageTable", row));
    t.cPropValAfterMinWage->SetNumber(row, IN(iPropAppraisalVal).GetNumber(row) / t.cMinWageAdj->GetValue(row));
    const SpectrumClass& segments = BoundSpectrum(a.lstPropertySegmentBuckets, "lstPropertySegmentBuckets", row);
    t.cPropValAfterMinWageBucket->SetNumber(row, segments.GetBandID(t.cPropValAfterMinWage->GetValue(row)));
    t.cPropSegmentHit->SetNumber(
        row, TableEntry(a.aPropertySegmentAdj, TruncatedIndex(t.cPropValAfterMinWageBucket->GetValue(row)), asset,
                        "aPropertySegmentAdj", row));

    // Code 0 means no subsidy and no collection form: no table is read.
    const int subsidy = IN(iSubsidy).GetInt(row);
    t.cSubsidyHit->SetNumber(row, subsidy == 0 ? 1.0 : TableEntry(a.aSubsidyAdj, subsidy, asset, "aSubsidyAdj", row));
    const int form = IN(iCollectionForm).GetInt(row);
    t.cPmtFormHit->SetNumber(row, form == 0 ? 1.0 : TableEntry(a.aPaymentFormAdj, form, "aPaymentFormAdj", row));
}

void AlgoCountryBaseLTM::CalcBasePdSSAdj(int row) {
    DataContainerLTM& t = Table();
    t.cFoFHitTotal->SetNumber(row, t.cPerformanceHit->GetValue(row) * t.cOriginatorHit->GetValue(row) *
                                       t.cOriginalTermHit->GetValue(row) * t.cOrigYearHit->GetValue(row) *
                                       t.cPropSegmentHit->GetValue(row) * t.cSubsidyHit->GetValue(row) *
                                       t.cPmtFormHit->GetValue(row));
    t.cBasePdSSAdj->SetNumber(row, std::min(t.cFoFHitTotal->GetValue(row) * t.cBasePdSS->GetValue(row), 1.0));
}

void AlgoCountryBaseLTM::CalcFinalPd(int row) {
    DataContainerLTM& t = Table();
    const AssumptionsLTM& a = *ltmAssumptions_;
    t.cDqPd->SetNumber(row, TableEntry(a.aDefaultTableArrears, IN(iDaysInArrears).GetInt(row), a.aScenario,
                                       "aDefaultTableArrears", row));
    t.cModifiedLoanPd->SetNumber(row, TableEntry(a.aDefaultTableModified, a.aScenario, "aDefaultTableModified", row));
    const double arrears = t.cDqPd->GetValue(row);
    // Only a restructured loan is floored by the modification PD as well.
    t.cPdFloor->SetNumber(row, IN(iRestructure).GetInt(row) == 1
                                   ? std::max(arrears, t.cModifiedLoanPd->GetValue(row))
                                   : arrears);
    t.cFinalPd->SetNumber(row, std::min(std::max(t.cPdFloor->GetValue(row), t.cBasePdSSAdj->GetValue(row)), 1.0));
}

#undef IN
