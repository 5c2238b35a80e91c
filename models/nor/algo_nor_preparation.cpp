// Regions, the defaults of missing tape values, rates, interest cover and the
// instalment on the loan and its prior charge.

#include "core/lookup_list.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/prior_charge_instalment.h"
#include "models/nor/algo_nor.h"

// What the preparation reads by a loan's value (engine/loan_reads.h).
namespace nor_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsNOR::List;
static_assert(AlgoNOR::kUnknownPostcodeRegion == 14, "the postcode look-up says the region it reads");
const ItemRead kPostcode{kOwn, "lstPostcode", "propPostCode", Miss::kFallBack, "its region is read as region 14"};
const SlotRead kRegionsToJRegions{kOwn, "aRegionsToJRegions", {ByCode("propRegion2")}};
// The decline and index regions are the loan's region (propRegion2, else
// its postcode's).
const Through kRegionMVD{kOwn, "cRegionMVD", "propRegion2"};
const Through kRegionIndex{kOwn, "cRegionIndex", "propRegion2"};
// The jumbo region is derived by the read of aRegionsToJRegions, which says
// the region's slot 0: the shared jumbo step's read of aJRegions by it does
// not say it again.
const Through kRegionJumbo{kOwn, "cRegionJumbo", "aRegionsToJRegions"};
}  // namespace nor_preparation_reads

void AlgoNOR::CalcLoanPreCountry(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();

    // The defaults go into the tape's own columns, marked as given, so that
    // later steps and scenarios find them present.
    DataFieldBase& region = LUMO_COLUMN(dc, propRegion2, row);
    if (region.IsNull(row)) {
        const DataFieldBase& postcode = LUMO_COLUMN(dc, propPostCode, row);
        if (postcode.IsNull(row)) {
            region.StoreNumberPresent(row, a.aPropRegionDef);
        } else {
            if (postcodes_ == nullptr) ThrowAssumptionFailure("lstPostcode", row);
            const std::string_view written = ItemText(postcode, row);
            region.StoreNumberPresent(row, nor_preparation_reads::kPostcode.ValueOf(
                                               *postcodes_, PostcodeKey(written), postcode, row,
                                               kUnknownPostcodeRegion, written));
        }
    }

    DataFieldBase& latest = LUMO_COLUMN(dc, propValueLatest, row);
    if (latest.IsNull(row) || latest.GetNumber(row) <= 0) latest.StoreNumberPresent(row, a.aPropValueLatestDef);

    DataFieldBase& margin = LUMO_COLUMN(dc, loanIRMargin, row);
    if (margin.IsNull(row)) margin.StoreNumberPresent(row, a.aLoanIRMarginDef);
    DataFieldBase& mortgageType = LUMO_COLUMN(dc, loanMortgageType, row);
    if (mortgageType.IsNull(row)) mortgageType.StoreNumberPresent(row, a.aLoanMortgageTypeDef);
    DataFieldBase& debtConsolidation = LUMO_COLUMN(dc, loanFlagDebtConsolidation, row);
    if (debtConsolidation.IsNull(row)) debtConsolidation.StoreNumberPresent(row, a.aLoanDebtConsDef ? 1.0 : 0.0);
    DataFieldBase& termOrig = LUMO_COLUMN(dc, loanTermOrig, row);
    if (termOrig.IsNull(row)) termOrig.StoreNumberPresent(row, a.aLoanTermOrigDef);

    LUMO_COLUMN(dc, cEffectiveLoanIR, row)
        .SetNumber(row, (margin.IsNull(row) ? a.aLoanIRMarginDef : margin.GetNumber(row)) + a.aLIBOR);
    LUMO_COLUMN(dc, cPriorChargeIR, row).SetNumber(row, a.aFirstChargeStablisedMargin + a.aLIBOR);

    const int regionCode = ValueCode(region, row);
    LUMO_COLUMN(dc, cRegionMVD, row).SetInt(row, regionCode);
    LUMO_COLUMN(dc, cRegionIndex, row).SetInt(row, regionCode);
    LUMO_COLUMN(dc, cRegionJumbo, row)
        .SetInt(row, TruncatedIndex(nor_preparation_reads::kRegionsToJRegions(
                         a.aRegionsToJRegions, loan_read::Code(regionCode, region), row)));

    DataFieldBase& icr = LUMO_COLUMN(dc, loanICR, row);
    if (IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row)) {
        if (icr.IsNull(row) || icr.GetNumber(row) > a.aICRCapForBTL) icr.StoreNumberPresent(row, a.aMissingICRForBTL);
    } else {
        icr.StoreNumberPresent(row, a.aMissingICRForNotBTL);
    }
}

void AlgoNOR::CalcMDI(int row) {
    DataContainerNOR& dc = Nor();
    CalcPriorChargeMDI(dc, {dc.cPriorChargeIR, dc.cWAIR, dc.cOTMAdj}, Norwegian().aOrigTermDef,
                       AnnuityForm::kRateFactorTimesPrincipal, row);
}
