// The quarterly house-price index (protected housing has its own), the
// indexed value and the loan-to-value ratios.

#include <algorithm>

#include "core/dates.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/esp/algo_esp.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace esp_property_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsESP::List;
const SlotRead kIndexTable{kOwn, "aIndexTable", {ByBand("propValueDateLatest"), ByCode("cRegionIndex")}};
const SlotRead kIndexTableVPO{kOwn, "aIndexTableVPO", {ByBand("propValueDateLatest"), ByCode("cRegionIndex")}};
// The OLTV band (CalcLTV): the loan's original balance (the restructured
// one of a restructured loan, the drawable amount when more) with the
// original prior charge and half a protected home's up-front subsidy, over
// the original value (the one of the restructuring of a restructured loan).
const Through kOLTVOfRestructured{kOwn, "cOLTVBand", "loanFlagRestructured"};
const Through kOLTVOfDrawable{kOwn, "cOLTVBand", "loanMaxDrawableAmt"};
const Through kOLTVOfRestructuredBalance{kOwn, "cOLTVBand", "loanBalRestruct"};
const Through kOLTVOfBalance{kOwn, "cOLTVBand", "loanBalOrig"};
const Through kOLTVOfPriorCharge{kOwn, "cOLTVBand", "loanPriorChargeAmtOrig"};
const Through kOLTVOfProtected{kOwn, "cOLTVBand", "propFlagVPO"};
const Through kOLTVOfSubsidy{kOwn, "cOLTVBand", "propUpFrontSubsidy"};
const Through kOLTVOfRestructuredValue{kOwn, "cOLTVBand", "updatedPropValRestruct"};
const Through kOLTVOfValue{kOwn, "cOLTVBand", "propValueOrig"};
}  // namespace esp_property_reads

void AlgoESP::CalcPropIndex(int row) {
    DataContainerESP& dc = Esp();
    const AssumptionsESP& a = Spanish();
    // Row 1 of an index table is the quarter of the index start date; the
    // valuation date is held within the index dates.
    const int valuationDay = std::max(
        a.aIndexStartDate.GetDayNumber(),
        std::min(ValueCode(LUMO_COLUMN(dc, propValueDateLatest, row), row), a.aIndexEndDate.GetDayNumber()));
    const int valuationRow =
        4 * (YearOfDayNumber(valuationDay) - indexStartYear_) - indexStartQuarter_ + QuarterOfDayNumber(valuationDay);
    const loan_read::Index region = loan_read::Code(LUMO_COLUMN(dc, cRegionIndex, row), row);

    const bool protectedHousing = IsTrue(LUMO_COLUMN(dc, propFlagVPO, row), row);
    const Matrix2D& index = protectedHousing ? a.aIndexTableVPO : a.aIndexTable;
    const loan_read::SlotRead& read =
        protectedHousing ? esp_property_reads::kIndexTableVPO : esp_property_reads::kIndexTable;
    LUMO_COLUMN(dc, cIndexOrig, row)
        .SetNumber(row, read(index, loan_read::Band(std::min(valuationRow, indexEndRow_)), region, row));
    LUMO_COLUMN(dc, cIndexClose, row).SetNumber(row, read(index, loan_read::Band(indexEndRow_), region, row));
}

void AlgoESP::CalcIndexedPropValue(int row) {
    DataContainerESP& dc = Esp();
    const double value = LUMO_COLUMN(dc, cPropValueOrig, row).GetValue(row);
    LUMO_COLUMN(dc, cIndexedPropValue, row).SetNumber(row, value * LUMO_COLUMN(dc, cIndexation, row).GetValue(row));
    LUMO_COLUMN(dc, cIndexedPropValueForJH, row)
        .SetNumber(row, value * LUMO_COLUMN(dc, cIndexationForJH, row).GetValue(row));
}

void AlgoESP::CalcLTV(int row) {
    DataContainerESP& dc = Esp();
    const double value = LUMO_COLUMN(dc, cPropValueOrig, row).GetValue(row);
    const double balOrig = LUMO_COLUMN(dc, cTotalBalOrigLoan, row).GetValue(row);
    const double priorOrig = LUMO_COLUMN(dc, loanPriorChargeAmtOrig, row).GetNumber(row);
    // Half the up-front subsidy of protected housing counts as debt.
    const double subsidy = IsTrue(LUMO_COLUMN(dc, propFlagVPO, row), row)
                               ? 0.5 * LUMO_COLUMN(dc, propUpFrontSubsidy, row).GetNumber(row)
                               : 0.0;
    LUMO_COLUMN(dc, cOLTV, row).SetNumber(row, (balOrig + priorOrig + subsidy) / value);

    DataFieldDecimal& cltv = LUMO_COLUMN(dc, cCLTV, row);
    cltv.SetNumber(row, (LUMO_COLUMN(dc, cTotalBalCurrLoan, row).GetValue(row) +
                         LUMO_COLUMN(dc, loanPriorChargeAmtCurr, row).GetNumber(row)) /
                            value);
    LUMO_COLUMN(dc, cRptUnadjustedCOLTVWA, row).SetNumber(row, (balOrig + priorOrig) / value);
    LUMO_COLUMN(dc, cCLTVIndexed, row).SetNumber(row, cltv.GetValue(row) / LUMO_COLUMN(dc, cIndexation, row).GetValue(row));
}
