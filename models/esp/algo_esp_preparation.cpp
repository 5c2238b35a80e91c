// Rates, restructured values, provinces and regions, prior charges and second
// draws, the loan's balances, the instalment and the per-loan totals.

#include <algorithm>
#include <cmath>

#include "core/lookup_list.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/esp/algo_esp.h"

// What the province step reads by a loan's value (engine/loan_reads.h): a
// postcode the list lacks is read as province 1, as the model defines it;
// the province leads to the regions the later steps read by.
namespace esp_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsESP::List;
const ItemRead kPostcode{kOwn, "lstPostcode", "propPostCode", Miss::kFallBack, "its province is read as province 1"};
const SlotRead kProvinceToJRegions{kOwn, "aProvinceToJRegions", {ByCode("propRegion1")}};
const SlotRead kRegionsToJRegions{kOwn, "aRegionsToJRegions", {ByCode("propRegion1")}};
const Through kRegionIndex{kOwn, "cRegionIndex", "propRegion1"};
const Through kRegionMVD{kOwn, "cRegionMVD", "propRegion1"};
const Through kRegionJumbo{kOwn, "cRegionJumbo", "propRegion1"};
}  // namespace esp_preparation_reads

void AlgoESP::CalcLoanPreCountry(int row) {
    DataContainerESP& dc = Esp();
    const AssumptionsESP& a = Spanish();

    const double euribor = a.aEURIBORFLOOR > a.aEURIBOR ? a.aEURIBORFLOOR : a.aEURIBOR;
    LUMO_COLUMN(dc, cEURIBOR, row).SetNumber(row, euribor);
    LUMO_COLUMN(dc, cEffectiveLoanIR, row)
        .SetNumber(row, std::max(euribor + LUMO_COLUMN(dc, loanIRMargin, row).GetNumber(row),
                                 LUMO_COLUMN(dc, loanIREffective, row).GetNumber(row)));

    // A restructured loan is valued as of its restructuring. The input
    // columns take whatever type the configuration gave them.
    DataFieldDecimal& valueOrig = LUMO_COLUMN(dc, cPropValueOrig, row);
    DataFieldBase& valuationDate = LUMO_COLUMN(dc, propValueDateLatest, row);
    if (IsRestructured(row)) {
        valueOrig.SetNumber(row, LUMO_COLUMN(dc, updatedPropValRestruct, row).GetNumber(row));
        valuationDate.StoreNumber(row, LUMO_COLUMN(dc, updatedValuationDateRestruct, row).GetNumber(row));
    } else {
        valueOrig.SetNumber(row, LUMO_COLUMN(dc, propValueOrig, row).GetNumber(row));
        valuationDate.StoreNumber(row, LUMO_COLUMN(dc, propValueDateOrig, row).GetNumber(row));
    }

    DataFieldBase& province = LUMO_COLUMN(dc, propRegion1, row);
    if (province.IsNull(row)) {
        const DataFieldBase& postcode = LUMO_COLUMN(dc, propPostCode, row);
        if (postcode.IsNull(row)) {
            province.StoreNumber(row, a.aPropRegionDef);
        } else {
            // Without the postcode list the province cannot be found.
            if (postcodes_ == nullptr) ThrowAssumptionFailure("lstPostcode", row);
            province.StoreNumber(row, esp_preparation_reads::kPostcode.ValueOf(*postcodes_, PrintedText(postcode, row),
                                                                               postcode, row, 1));
        }
    }

    const loan_read::Index provinceCode = loan_read::Code(ValueCode(province, row), province);
    const int region =
        TruncatedIndex(esp_preparation_reads::kProvinceToJRegions(a.aProvinceToJRegions, provinceCode, row));
    LUMO_COLUMN(dc, cRegionIndex, row).SetInt(row, region);
    LUMO_COLUMN(dc, cRegionMVD, row).SetInt(row, region);
    LUMO_COLUMN(dc, propRegion2, row).StoreNumber(row, region);
    LUMO_COLUMN(dc, cRegionJumbo, row)
        .SetInt(row,
                TruncatedIndex(esp_preparation_reads::kRegionsToJRegions(a.aRegionsToJRegions, provinceCode, row)));

    LUMO_COLUMN(dc, cRptPropMthValuationAndOrig, row)
        .SetNumber(row, (LUMO_COLUMN(dc, propValueDateOrig, row).GetNumber(row) -
                         LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row)) /
                            kDaysPerMonth);

    // The tape's DTI is not used: it is computed from the incomes.
    LUMO_COLUMN(dc, borrDTI, row).StoreNumber(row, 0.0);
}

void AlgoESP::CalcLoanPreCountryEnd(int row) {
    DataContainerESP& dc = Esp();

    DataFieldBase& priorOrig = LUMO_COLUMN(dc, loanPriorChargeAmtOrig, row);
    DataFieldBase& priorCurr = LUMO_COLUMN(dc, loanPriorChargeAmtCurr, row);
    if (!priorCurr.IsNull(row) && priorOrig.IsNull(row)) priorOrig.StoreNumber(row, priorCurr.GetNumber(row));
    if (!priorOrig.IsNull(row) && priorCurr.IsNull(row)) priorCurr.StoreNumber(row, priorOrig.GetNumber(row));

    for (DataFieldBase* draw : {&LUMO_COLUMN(dc, loan2ndDrawBalOrig, row), &LUMO_COLUMN(dc, loan2ndDrawBalCurr, row)})
        if (draw->IsNull(row)) draw->StoreNumber(row, 0.0);

    // The original balance is the whole credit line when more is drawable.
    const double drawable = LUMO_COLUMN(dc, loanMaxDrawableAmt, row).GetNumber(row);
    const double original = IsRestructured(row) ? LUMO_COLUMN(dc, loanBalRestruct, row).GetNumber(row)
                                                : LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row);
    LUMO_COLUMN(dc, cTotalBalOrigLoan, row).SetNumber(row, std::max(std::max(drawable, original), kMinTotalBalance));

    const DataFieldBase& balCurrAdj = LUMO_COLUMN(dc, loanBalCurrAdj, row);
    const double current = balCurrAdj.GetNumber(row) + LUMO_COLUMN(dc, loanAssoLoanBalCurr, row).GetNumber(row);
    LUMO_COLUMN(dc, cTotalBalCurrLoan, row).SetNumber(row, std::max(current, kMinTotalBalance));

    const bool firstLien = ValueCode(LUMO_COLUMN(dc, loanSecurityType, row), row) == 1;
    LUMO_COLUMN(dc, cLoan1stLienBalOrig, row)
        .SetNumber(row, firstLien ? LUMO_COLUMN(dc, loanBalOrigAdj, row).GetNumber(row) : 0.0);
    LUMO_COLUMN(dc, cLoan1stLienBalCurr, row).SetNumber(row, firstLien ? balCurrAdj.GetNumber(row) : 0.0);
}

namespace {

// The level instalment of a balance over n months at the monthly rate r.
double Annuity(double r, double n, double balance) {
    if (r > 0) return n > 0 ? r / (1 - std::pow(1 + r, -n)) * balance : 0.0;
    return n > 0 ? balance / n : 0.0;
}

}  // namespace

void AlgoESP::CalcMDI(int row) {
    DataContainerESP& dc = Esp();
    // The larger of the instalments at the loan's rate and at the reference
    // rate plus its margin, over the remaining term; the tape's is replaced.
    const double months = LUMO_COLUMN(dc, cRTM, row).GetValue(row);
    const double balance = LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row);
    const double atLoanRate = Annuity(LUMO_COLUMN(dc, loanIREffective, row).GetNumber(row) / 12, months, balance);
    const double atReference = Annuity(
        (LUMO_COLUMN(dc, loanIRMargin, row).GetNumber(row) + Spanish().aEURIBOR) / 12, months, balance);
    LUMO_COLUMN(dc, cMDI, row).SetNumber(row, std::max(atLoanRate, atReference));
}
