// The property values and ratios of an LTM loan: values at origination and
// now from the appraisal (taken out of UDI/UVR units where the tape gives
// the factors), the indexed value from the quarterly house-price index, the
// original and current loan-to-value ratios and the payment-to-income class.

#include <algorithm>

#include "core/dates.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "families/ltm/algo_country_base_ltm.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ltm_property_reads {
const loan_read::SlotRead kIndexTable{&AssumptionsLTM::List, "aIndexTable", {loan_read::ByBand("iOrigDate")}};
}  // namespace ltm_property_reads

#define IN(member) LUMO_COLUMN(t, member, row)

void AlgoCountryBaseLTM::PrepareLoanValues(int row) {
    DataContainerLTM& t = Table();
    t.pAssetType->SetInt(row, IN(iAssetType).GetInt(row));
    t.pOrigYear->SetInt(row, YearOfDayNumber(IN(iOrigDate).GetInt(row)));
    const double appraisal = IN(iPropAppraisalVal).GetNumber(row);
    const double atOrigination = IN(iUdiUvrValAtOrigination).GetNumber(row);
    const double now = IN(iUdiUvrCurrentVal).GetNumber(row);
    t.pOrigPropVal->SetNumber(row, atOrigination != 0 ? appraisal / atOrigination : appraisal);
    t.pCurPropVal->SetNumber(row, now != 0 ? appraisal / now : appraisal);
}

void AlgoCountryBaseLTM::CalcPropValueIndexed(int row) {
    DataContainerLTM& t = Table();
    const AssumptionsLTM& a = *ltmAssumptions_;
    const int last = a.indexTableLast_;
    const int start = a.aIndexStartDate.GetDayNumber();
    const int origination = QuarterPosition(IN(iOrigDate).GetInt(row), start, last);
    const int latest = std::min(QuarterPosition(a.aMVDIndexDate.GetDayNumber(), start, last),
                                QuarterPosition(a.aClosingDate.GetDayNumber(), start, last));
    // An empty index (last position -1) still reads position 1: outside it.
    t.pOrigHPI->SetNumber(
        row, ltm_property_reads::kIndexTable(a.aIndexTable, loan_read::Band(origination, &IN(iOrigDate)), row));
    t.pLatestHPI->SetNumber(row, ltm_property_reads::kIndexTable(a.aIndexTable, loan_read::Band(latest), row));
    t.pQuarnIndexation->SetNumber(row, t.pLatestHPI->GetValue(row) / t.pOrigHPI->GetValue(row));
    t.cPropValueIndexed->SetNumber(row, t.pQuarnIndexation->GetValue(row) * t.pCurPropVal->GetValue(row));
}

void AlgoCountryBaseLTM::CalcLTVAndPTI(int row) {
    DataContainerLTM& t = Table();
    const AssumptionsLTM& a = *ltmAssumptions_;
    // One spectrum for both ratios.
    const SpectrumClass& ltvBuckets = BoundSpectrum(a.lstOLTVBuckets, "lstOLTVBuckets", row);
    t.cCltv->SetNumber(row, IN(icurLoanAmt).GetNumber(row) / t.pCurPropVal->GetValue(row));
    t.cCltvBucket->SetNumber(row, ltvBuckets.GetBandID(t.cCltv->GetValue(row)));
    t.cOltv->SetNumber(row, IN(iInitLoanAmt).GetNumber(row) / t.pOrigPropVal->GetValue(row));
    t.cOltvBucket->SetNumber(row, ltvBuckets.GetBandID(t.cOltv->GetValue(row)));

    const double income = IN(iTotalMonthlyIncome).GetNumber(row);
    if (income == 0) {
        // No income: the class the deal assumes, and no ratio.
        t.cPtiClass->SetNumber(row, a.aPTI_Class);
        return;
    }
    const double payment = IN(iMortgageMonthlyPmt).GetNumber(row);
    const double atOrigination = IN(iUdiUvrValAtOrigination).GetNumber(row);
    t.cPti->SetNumber(row, atOrigination != 0 ? payment * atOrigination / income : payment / income);
    t.cPtiClass->SetNumber(
        row, BoundSpectrum(a.lstPTIBuckets, "lstPTIBuckets", row).GetBandID(t.cPti->GetValue(row)));
}

#undef IN
