// The house-price index at valuation and at the run date, the indexation,
// the indexed value, loan-to-value and the debt-to-income steps.

#include <algorithm>

#include "core/dates.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/run_date_check.h"
#include "models/zaf/algo_zaf.h"

// What the index step reads by a loan's value (engine/loan_reads.h): the
// province's row of the index, by quarter.
namespace zaf_property_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsZAF::List;
const SlotRead kIndexTable{kOwn, "aIndexTable", {ByCode("province"), ByBand("propValueDateLatest")}};
// The index region is the province.
const Through kRegionIndex{kOwn, "cRegionIndex", "province"};
}  // namespace zaf_property_reads

namespace {

// The quarter of a day number counted from the index start: the start's
// quarter is 1.
int QuarterPosition(int day, int startYear, int startQuarter) {
    return (YearOfDayNumber(day) - startYear) * 4 - startQuarter + QuarterOfDayNumber(day) + 1;
}

}  // namespace

void AlgoZAF::CheckRequiredAssumptions() {
    const AssumptionsZAF& a = SouthAfrica();
    RefuseRunDateBeforeIndex(a.aDateRun, a.aIndexStartDate,
                             QuarterPosition(a.aDateRun.GetDayNumber(), a.aIndexStartDate.GetYear(),
                                             a.aIndexStartDate.GetQuarter()),
                             "quarter");
}

void AlgoZAF::CalcPropIndex(int row) {
    DataContainerZAF& dc = Zaf();
    const AssumptionsZAF& a = SouthAfrica();
    const loan_read::Index province = loan_read::Code(LUMO_COLUMN(dc, cRegionIndex, row), row);
    const int runDay = a.aDateRun.GetDayNumber();
    const int startDay = a.aIndexStartDate.GetDayNumber();
    const int endDay = a.aIndexEndDate.GetDayNumber();
    const int valuationDay = LUMO_COLUMN(dc, propValueDateLatest, row).GetInt(row);
    DataFieldDecimal& indexOrig = LUMO_COLUMN(dc, cIndexOrig, row);
    DataFieldDecimal& indexClose = LUMO_COLUMN(dc, cIndexClose, row);

    const int startYear = a.aIndexStartDate.GetYear();
    const int startQuarter = a.aIndexStartDate.GetQuarter();
    const int last = QuarterPosition(endDay, startYear, startQuarter);
    const int valued = std::max(std::min(std::min(runDay, valuationDay), endDay), startDay);
    Guarded("aIndexTable", row, [&] {
        const auto& index = zaf_property_reads::kIndexTable;
        const int orig = std::min(QuarterPosition(valued, startYear, startQuarter), last);
        const int close = std::min(QuarterPosition(runDay, startYear, startQuarter), last);
        indexOrig.SetNumber(row, index(a.aIndexTable, province, loan_read::Band(orig), row));
        indexClose.SetNumber(row, index(a.aIndexTable, province, loan_read::Band(close), row));
    });
}

void AlgoZAF::CalcIndexation(int row) {
    DataContainerZAF& dc = Zaf();
    const double close = LUMO_COLUMN(dc, cIndexClose, row).GetValue(row);
    const double orig = LUMO_COLUMN(dc, cIndexOrig, row).GetValue(row);
    // Half of a rise counts, the whole of a fall.
    double change = close / orig - 1;
    if (close > orig) change = change * 0.5;
    LUMO_COLUMN(dc, cIndexation, row).SetNumber(row, 1 + change);
}

void AlgoZAF::CalcIndexedPropValue(int row) {
    DataContainerZAF& dc = Zaf();
    LUMO_COLUMN(dc, cIndexedPropValue, row)
        .SetNumber(row, LUMO_COLUMN(dc, propValueLatest, row).GetNumber(row) *
                            LUMO_COLUMN(dc, cIndexation, row).GetValue(row));
}

void AlgoZAF::CalcLTV(int row) {
    DataContainerZAF& dc = Zaf();
    DataFieldDecimal& oltv = LUMO_COLUMN(dc, cOLTV, row);
    oltv.SetNumber(row, LUMO_COLUMN(dc, cExposureForDefaultProb, row).GetValue(row) /
                            LUMO_COLUMN(dc, propValueAtLoanAdv, row).GetNumber(row));
    // The base "lstOLTVClass".
    LUMO_COLUMN(dc, cOLTVClass, row)
        .SetNumber(row, TruncatedBand(assumptions_->lstOLTVClass, "lstOLTVClass", oltv.GetValue(row), row));
}

void AlgoZAF::CalcDTIBorr(int row) {
    DataContainerZAF& dc = Zaf();
    const DataFieldBase& borrDti = LUMO_COLUMN(dc, borrDTI, row);
    DataFieldDecimal& dti = LUMO_COLUMN(dc, cDTIBorr, row);
    // "cMDIOrig" is written by no step: 0 unless an override file fills it.
    if (!borrDti.IsNull(row) && borrDti.GetNumber(row) > 0)
        dti.SetNumber(row, LUMO_COLUMN(dc, cMDI, row).GetValue(row) * borrDti.GetNumber(row) /
                               LUMO_COLUMN(dc, cMDIOrig, row).GetValue(row));
    else
        dti.SetNumber(row, SouthAfrica().aBorrDTIReplaceValue);
}

void AlgoZAF::CalcDTIClass(int row) {
    DataContainerZAF& dc = Zaf();
    // The class of the stressed DTI in the base "lstDTIClass".
    LUMO_COLUMN(dc, cDTIClass, row)
        .SetNumber(row, TruncatedBand(assumptions_->lstDTIClass, "lstDTIClass",
                                      LUMO_COLUMN(dc, cStressDTI, row).GetValue(row), row));
}
