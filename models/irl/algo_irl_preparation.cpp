// Rates, regions, the income floor, the remaining term and the instalment.

#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/prior_charge_instalment.h"
#include "models/irl/algo_irl.h"

// What the preparation reads by a loan's value (engine/loan_reads.h).
namespace irl_preparation_reads {
using namespace loan_read;
const SlotRead kRegionsToJRegions{&AssumptionsIRL::List, "aRegionsToJRegions", {ByCode("propRegion2")}};
// The jumbo region is derived by the read above, which says the region's
// slot 0: the shared jumbo step's read of aJRegions by it does not say it
// again.
const Through kRegionJumbo{&AssumptionsIRL::List, "cRegionJumbo", "aRegionsToJRegions"};
// So are the index and decline regions, which the shared steps read.
const Through kRegionIndex{&AssumptionsIRL::List, "cRegionIndex", "aRegionsToJRegions"};
const Through kRegionMVD{&AssumptionsIRL::List, "cRegionMVD", "aRegionsToJRegions"};
// The remaining term: the original term (or the configuration's) less the
// months since origination.
const Through kRemainingTermOfTerm{&AssumptionsIRL::List, "cRTM", "loanTermOrig"};
const Through kRemainingTermOfOrigination{&AssumptionsIRL::List, "cRTM", "loanDateOrig"};
}  // namespace irl_preparation_reads

void AlgoIRL::CalcLoanPreCountry(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();

    // The reference rate is floored; rates are fractions as they stand.
    const double euribor = a.aEURIBORFLOOR > a.aEURIBOR ? a.aEURIBORFLOOR : a.aEURIBOR;
    LUMO_COLUMN(dc, cEURIBOR, row).SetNumber(row, euribor);

    const DataFieldBase& margin = LUMO_COLUMN(dc, loanIRMargin, row);
    LUMO_COLUMN(dc, cEffectiveLoanIR, row)
        .SetNumber(row, margin.IsNull(row) ? euribor + a.aLoanIRMarginDef : margin.GetNumber(row) + euribor);
    LUMO_COLUMN(dc, cPriorChargeIR, row).SetNumber(row, euribor + a.aFirstChargeStablisedMargin);

    const int region = TruncatedIndex(irl_preparation_reads::kRegionsToJRegions(
        a.aRegionsToJRegions, loan_read::Code(LUMO_COLUMN(dc, propRegion2, row), row), row));
    // SetInt leaves a read-only (overridden) column alone.
    LUMO_COLUMN(dc, cRegionMVD, row).SetInt(row, region);
    LUMO_COLUMN(dc, cRegionIndex, row).SetInt(row, region);
    LUMO_COLUMN(dc, cRegionJumbo, row).SetInt(row, region);

    DataFieldBase& primaryIncome = LUMO_COLUMN(dc, borrPrimaryGrossIncome, row);
    if (primaryIncome.GetNumber(row) <= 0 && LUMO_COLUMN(dc, borrSecondaryGrossIncome, row).GetNumber(row) <= 0)
        primaryIncome.StoreNumber(row, a.aBorrTotalNetIncomeMinLimit);
}

void AlgoIRL::CalcMDI(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    CalcPriorChargeMDI(dc, {dc.cPriorChargeIR, dc.cWAIR, dc.cOTMAdj}, a.aOrigTermDef, AnnuityForm::kPrincipalTimesRate,
                       row);

    // The remaining term counts months of 30.42 days from origination.
    const DataFieldBase& termOrig = LUMO_COLUMN(dc, loanTermOrig, row);
    const int term = !termOrig.IsNull(row) && termOrig.GetInt(row) >= 1 ? termOrig.GetInt(row) : a.aLoanTermOrigDef;
    const double elapsedDays =
        a.aDateRun.GetDayNumber() - LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row);
    LUMO_COLUMN(dc, cRTM, row).SetNumber(row, RoundToInt(term - elapsedDays / kDaysPerMonthIRL));
}
