// The probability of default of an LTM loan: the base PD of its asset
// type's table, the scenario multiplier moved by the pool's regional
// concentration, seven hits, and the floors of the arrears and modification
// PDs.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "families/ltm/algo_country_base_ltm.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ltm_pd_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsLTM::List;
// The axes in braces stand in the order in which the steps pass their indexes, so a change here
// must be matched at the call. The order differs between tables: the multipliers take the scenario
// before the asset type, the arrears table the arrears code before the scenario.
const SlotRead kDefaultTableAsset1{kOwn, "aDefaultTableAsset1", {ByBand("cOltvBucket"), ByBand("cPtiClass")}};
const SlotRead kDefaultTableAsset2{kOwn, "aDefaultTableAsset2", {ByBand("cOltvBucket"), ByBand("cPtiClass")}};
const SlotRead kScenarioMultiplierWithoutRegConc{
    kOwn, "aScenarioMultiplierWithoutRegConc", {ByScenario(), ByCode("iAssetType")}};
const SlotRead kScenarioMultiplierWithRegConc{
    kOwn, "aScenarioMultiplierWithRegConc", {ByScenario(), ByCode("iAssetType")}};
const SlotRead kOriginatorAdj{kOwn, "aOriginatorAdj", {ByCode("iOriginator")}};
const SlotRead kOriginalTermAdj{kOwn, "aOriginalTermAdj", {ByBand("iOrigTerm"), ByCode("iAssetType")}};
// The band for this table and the minimum wage table is found from pOrigYear; iOrigDate is only
// the column that the index names.
const SlotRead kOriginationYearAdj{kOwn, "aOriginationYearAdj", {ByBand("iOrigDate")}};
const SlotRead kMinimumWageTable{kOwn, "aMinimumWageTable", {ByBand("iOrigDate")}};
// The band is that of the appraisal value after its division by the minimum wage, not of the
// appraisal value itself.
const SlotRead kPropertySegmentAdj{kOwn, "aPropertySegmentAdj", {ByBand("iPropAppraisalVal"), ByCode("iAssetType")}};
const SlotRead kSubsidyAdj{kOwn, "aSubsidyAdj", {ByCode("iSubsidy"), ByCode("iAssetType")}};
const SlotRead kPaymentFormAdj{kOwn, "aPaymentFormAdj", {ByCode("iCollectionForm")}};
const SlotRead kDefaultTableArrears{kOwn, "aDefaultTableArrears", {ByCode("iDaysInArrears"), ByScenario()}};
const SlotRead kDefaultTableModified{kOwn, "aDefaultTableModified", {ByScenario()}};
// The asset type the steps read is the tape's.
const Through kAssetType{kOwn, "pAssetType", "iAssetType"};
}  // namespace ltm_pd_reads

// Expands against locals named t and row, so a step that uses it must have both.
#define IN(member) LUMO_COLUMN(t, member, row)

// Needs the loan's LTV bucket and payment-to-income class, and the pool's exposure, to be in
// place. It leaves the table PD in cBasePd and the scenario's PD, still without hits, in
// cBasePdSS.
void AlgoCountryBaseLTM::CalcBasePd(int row) {
    DataContainerLTM& t = Table();
    const AssumptionsLTM& a = *ltmAssumptions_;
    const loan_read::Index asset = loan_read::Code(*t.pAssetType, row);
    // Only code 1 selects the first table; any other code reads the second. The code itself still
    // picks the slot in both multiplier tables.
    const bool first = asset.value == 1;
    const loan_read::Index ltv = loan_read::Band(t.cOltvBucket->GetValue(row), t.cOltvBucket);
    const loan_read::Index pti = loan_read::Band(t.cPtiClass->GetValue(row), t.cPtiClass);
    t.cBasePd->SetNumber(row, first ? ltm_pd_reads::kDefaultTableAsset1(a.aDefaultTableAsset1, ltv, pti, row)
                                    : ltm_pd_reads::kDefaultTableAsset2(a.aDefaultTableAsset2, ltv, pti, row));
    // The pool's exposure moves the multiplier from the table without to the
    // table with regional concentration.
    const double exposure = State().GeoConcentrationExposure_;
    const loan_read::Index s = loan_read::Scenario(a.aScenario);
    // Both multiplier tables are read even when the exposure is 0 or 1 and one of them has no
    // weight, so both need a value for the scenario and asset type.
    const double without =
        ltm_pd_reads::kScenarioMultiplierWithoutRegConc(a.aScenarioMultiplierWithoutRegConc, s, asset, row);
    const double with = ltm_pd_reads::kScenarioMultiplierWithRegConc(a.aScenarioMultiplierWithRegConc, s, asset, row);
    // A linear blend: exposure 0 gives the multiplier without concentration, 1 the one with it.
    // With a base PD of .03, an exposure of .4 and multipliers 1.0 and 1.2, the blend is .6 x 1.0
    // + .4 x 1.2 = 1.08 and the result .0324.
    t.cBasePdSS->SetNumber(row, t.cBasePd->GetValue(row) * ((1 - exposure) * without + exposure * with));
}

void AlgoCountryBaseLTM::CalcOriginatorHit(int row) {
    DataContainerLTM& t = Table();
    const loan_read::Index originator = loan_read::Code(IN(iOriginator), row);
    // Keeps the code on the row; the hit below is read with the index taken from the tape, not
    // from this column.
    t.pOriginator->SetInt(row, originator.value);
    t.cOriginatorHit->SetNumber(row, ltm_pd_reads::kOriginatorAdj(ltmAssumptions_->aOriginatorAdj, originator, row));
}

// Each bucket column is written, then read back: an overridden bucket keeps
// its value and its hit follows it.
void AlgoCountryBaseLTM::CalcSegmentHits(int row) {
    DataContainerLTM& t = Table();
    const AssumptionsLTM& a = *ltmAssumptions_;
    // Second axis of the term, segment and subsidy tables; the year, wage and collection form
    // tables do not depend on the asset type.
    const loan_read::Index asset = loan_read::Code(*t.pAssetType, row);
    // One year serves two separate band lists, that of the year hit and that of the minimum wage.
    const int originationYear = t.pOrigYear->GetInt(row);

    // The same factor for every loan, with no bucket or code behind it.
    t.cPerformanceHit->SetNumber(row, a.aPerformanceAdjFactor);

    const SpectrumClass& terms = BoundSpectrum(a.lstOriginalTermBuckets, "lstOriginalTermBuckets", row);
    t.cOriginalTermBucket->SetInt(row, TruncatedIndex(terms.GetBandID(IN(iOrigTerm).GetInt(row))));
    t.cOriginalTermHit->SetNumber(
        row, ltm_pd_reads::kOriginalTermAdj(
                 a.aOriginalTermAdj, loan_read::Band(t.cOriginalTermBucket->GetInt(row), &IN(iOrigTerm)), asset, row));

    const SpectrumClass& years = BoundSpectrum(a.lstOriginationYearBuckets, "lstOriginationYearBuckets", row);
    t.cOriginationYearBucket->SetInt(row, TruncatedIndex(years.GetBandID(originationYear)));
    t.cOrigYearHit->SetNumber(
        row, ltm_pd_reads::kOriginationYearAdj(
                 a.aOriginationYearAdj, loan_read::Band(t.cOriginationYearBucket->GetInt(row), &IN(iOrigDate)), row));

    // The minimum wage of the origination year scales the value; it is no hit.
    const SpectrumClass& wages = BoundSpectrum(a.lstMinWageBuckets, "lstMinWageBuckets", row);
    t.cMinWageBucket->SetInt(row, TruncatedIndex(wages.GetBandID(originationYear)));
    t.cMinWageAdj->SetNumber(
        row, ltm_pd_reads::kMinimumWageTable(a.aMinimumWageTable,
                                             loan_read::Band(t.cMinWageBucket->GetInt(row), &IN(iOrigDate)), row));
    // The order matters: the wage must be stored before this division, and the quotient before its
    // segment is looked up. An appraisal value of 1000000 with a wage figure of 4 is banded as
    // 250000.
    t.cPropValAfterMinWage->SetNumber(row, IN(iPropAppraisalVal).GetNumber(row) / t.cMinWageAdj->GetValue(row));
    const SpectrumClass& segments = BoundSpectrum(a.lstPropertySegmentBuckets, "lstPropertySegmentBuckets", row);
    // Stored as the band list gives it, without the truncation applied to the other buckets, and
    // so read back with GetValue.
    t.cPropValAfterMinWageBucket->SetNumber(row, segments.GetBandID(t.cPropValAfterMinWage->GetValue(row)));
    t.cPropSegmentHit->SetNumber(
        row, ltm_pd_reads::kPropertySegmentAdj(
                 a.aPropertySegmentAdj,
                 loan_read::Band(t.cPropValAfterMinWageBucket->GetValue(row), &IN(iPropAppraisalVal)), asset, row));

    // Code 0 means no subsidy and no collection form: no table is read.
    const loan_read::Index subsidy = loan_read::Code(IN(iSubsidy), row);
    // 1.0 is the neutral factor: the loan's hit product stays as it is.
    t.cSubsidyHit->SetNumber(row,
                             subsidy.value == 0 ? 1.0 : ltm_pd_reads::kSubsidyAdj(a.aSubsidyAdj, subsidy, asset, row));
    const loan_read::Index form = loan_read::Code(IN(iCollectionForm), row);
    t.cPmtFormHit->SetNumber(row, form.value == 0 ? 1.0 : ltm_pd_reads::kPaymentFormAdj(a.aPaymentFormAdj, form, row));
}

// Runs after CalcBasePd, CalcOriginatorHit and CalcSegmentHits, whose columns it multiplies.
void AlgoCountryBaseLTM::CalcBasePdSSAdj(int row) {
    DataContainerLTM& t = Table();
    // cMinWageAdj is left out on purpose: it has already acted through the segment hit.
    t.cFoFHitTotal->SetNumber(row, t.cPerformanceHit->GetValue(row) * t.cOriginatorHit->GetValue(row) *
                                       t.cOriginalTermHit->GetValue(row) * t.cOrigYearHit->GetValue(row) *
                                       t.cPropSegmentHit->GetValue(row) * t.cSubsidyHit->GetValue(row) *
                                       t.cPmtFormHit->GetValue(row));
    // Hits above 1 can push the product past a probability, hence the cap: hits of 4 on a PD of .3
    // give 1.2, stored as 1. Below it, .0324 x 1.206975 = .03910599 stays.
    t.cBasePdSSAdj->SetNumber(row, std::min(t.cFoFHitTotal->GetValue(row) * t.cBasePdSS->GetValue(row), 1.0));
}

// Last of the PD steps: AccumulateLoanLoss weights the loan's balance by the cFinalPd stored here.
void AlgoCountryBaseLTM::CalcFinalPd(int row) {
    DataContainerLTM& t = Table();
    const AssumptionsLTM& a = *ltmAssumptions_;
    const loan_read::Index s = loan_read::Scenario(a.aScenario);
    // Read for loans without arrears too: code 0 has its own PD per scenario, which may be above 0
    // and then acts as a floor.
    t.cDqPd->SetNumber(row, ltm_pd_reads::kDefaultTableArrears(a.aDefaultTableArrears,
                                                               loan_read::Code(IN(iDaysInArrears), row), s, row));
    // Read for every loan, restructured or not, so the table needs a value for each scenario that
    // is run.
    t.cModifiedLoanPd->SetNumber(row, ltm_pd_reads::kDefaultTableModified(a.aDefaultTableModified, s, row));
    const double arrears = t.cDqPd->GetValue(row);
    // Only a restructured loan is floored by the modification PD as well.
    t.cPdFloor->SetNumber(row, IN(iRestructure).GetInt(row) == 1
                                   ? std::max(arrears, t.cModifiedLoanPd->GetValue(row))
                                   : arrears);
    // The larger of floor and adjusted PD: .03620925 stays over an arrears PD of .017, but gives
    // way to .5. The adjusted PD is already at most 1, so the cap here acts on a floor above 1.
    t.cFinalPd->SetNumber(row, std::min(std::max(t.cPdFloor->GetValue(row), t.cBasePdSSAdj->GetValue(row)), 1.0));
}

#undef IN
