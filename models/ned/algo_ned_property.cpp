// Property values, the monthly house-price index and loan-to-value.

#include <algorithm>

#include "core/checked_read.h"
#include "engine/algo_step_checks.h"
#include "models/common/benelux_steps.h"
#include "models/ned/algo_ned.h"

// Works loan by loan and fills what the borrower step below picks from, so it has to run for every
// loan of a group before CalcGroupPropValueLatestAdj.
void AlgoNED::CalcPropValueLatestAdj(int row) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    const DataFieldBase& valuationDate = LUMO_COLUMN(dc, propValueDateLatest, row);
    // A known date before the index start is raised to it: 2012-01-01 becomes 2018-01-01 when the
    // index starts then. The default for a missing date is taken as it stands, without that floor.
    const int date = valuationDate.IsNull(row)
                         ? a.aPropValueDateLatestDef.GetDayNumber()
                         : std::max(valuationDate.GetInt(row), a.aIndexStartDate.GetDayNumber());
    LUMO_COLUMN(dc, cPropValueDateAdj, row).SetDate(row, date);
    const double latest = LUMO_COLUMN(dc, propValueLatest, row).GetNumber(row);
    LUMO_COLUMN(dc, cPropValueLatestAdj, row).SetNumber(row, latest);
    // This copy keeps the loan's own valuation; the borrower step overwrites cPropValueLatestAdj
    // but not this column.
    LUMO_COLUMN(dc, cPropValueLatestOLTVAdj, row).SetNumber(row, latest);
    LUMO_COLUMN(dc, cPropAVMValueCurrAdj, row).SetNumber(row, 0.0);
    LUMO_COLUMN(dc, cPropAVMValueOrigAdj, row).SetNumber(row, 0.0);
}

void AlgoNED::CalcGroupPropValueLatestAdj(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerNED& dc = Ned();
    const int first = group.front();
    const DataFieldDate& date = LUMO_COLUMN(dc, cPropValueDateAdj, first);
    DataFieldDecimal& value = LUMO_COLUMN(dc, cPropValueLatestAdj, first);
    DataFieldDate& borrowerDate = LUMO_COLUMN(dc, cPropValueDateAdjBorr, first);
    // The latest valuation of the borrower; of equal dates the first loan's.
    int bestDate = 0;
    double bestValue = 0;
    // The scan must finish before the write loop below, because both use the same value column.
    // The strict comparison keeps the first loan among equal dates.
    for (int row : group) {
        if (date.GetDate(row) > bestDate) {
            bestDate = date.GetDate(row);
            bestValue = value.GetValue(row);
        }
    }
    for (int row : group) {
        borrowerDate.SetDate(row, bestDate);
        value.SetNumber(row, bestValue);
    }
}

// The borrower's adjusted valuation date (the Belgian step reads the tape's).
void AlgoNED::CalcPropIndex(int row) {
    DataContainerNED& dc = Ned();
    // Reads the date the borrower step spreads over the group, so that step comes first.
    benelux_steps::CalcPropIndex(dc, Dutch(), LUMO_COLUMN(dc, cPropValueDateAdjBorr, row).GetDate(row), row);
}

void AlgoNED::CalcIndexedPropValue(int row) {
    DataContainerNED& dc = Ned();
    const double value = LUMO_COLUMN(dc, cPropValueLatestAdj, row).GetValue(row);
    const double indexation = LUMO_COLUMN(dc, cIndexation, row).GetValue(row);
    DataFieldDecimal& indexed = LUMO_COLUMN(dc, cIndexedPropValue, row);
    indexed.SetNumber(row, indexation * value);
    LUMO_COLUMN(dc, cIndexedPropValueForJH, row)
        .SetNumber(row, LUMO_COLUMN(dc, cIndexationForJH, row).GetValue(row) * value);
    // The foreclosure value is the loan's own, while the other products use the borrower's value.
    // With indexation 0.9, a value of 240000 gives 216000 and a foreclosure value of 200000 gives
    // 180000.
    LUMO_COLUMN(dc, cIndexedPropValueFV, row)
        .SetNumber(row, indexation * LUMO_COLUMN(dc, propForeclosureValue, row).GetNumber(row));
    LUMO_COLUMN(dc, cRptIndexedPropValueBorr, row).SetNumber(row, indexed.GetValue(row));
}

void AlgoNED::CalcLTV(int row) {
    DataContainerNED& dc = Ned();
    const double value = LUMO_COLUMN(dc, cPropValueLatestAdj, row).GetValue(row);
    const double foreclosureValue = LUMO_COLUMN(dc, propForeclosureValue, row).GetNumber(row);
    const double indexation = LUMO_COLUMN(dc, cIndexation, row).GetValue(row);
    const double balanceOrig = LUMO_COLUMN(dc, cTotalBalOrigBorr, row).GetValue(row);
    // Needs the borrower sums on each loan, so it must come before the recovery step sets them to
    // 0 on all but the last loan. Prior charges count here but not in the original balance.
    const double balanceCurr = LUMO_COLUMN(dc, cTotalPriorChargeAmtBorr, row).GetValue(row) +
                               LUMO_COLUMN(dc, cTotalBalCurrBorr, row).GetValue(row);
    LUMO_COLUMN(dc, cOLTV, row).SetNumber(row, balanceOrig / value + Dutch().aFAdvOfOLTMV);
    LUMO_COLUMN(dc, cOLTFV, row).SetNumber(row, balanceOrig / foreclosureValue);
    DataFieldDecimal& cltv = LUMO_COLUMN(dc, cCLTV, row);
    cltv.SetNumber(row, balanceCurr / value);
    // Dividing the ratio by the indexation is the same as dividing the balance by the indexed
    // value: 170000 / 240000 / 0.9 equals 170000 / 216000, about 0.787.
    LUMO_COLUMN(dc, cCLTVIndexed, row).SetNumber(row, cltv.GetValue(row) / indexation);
    DataFieldDecimal& cltfv = LUMO_COLUMN(dc, cCLTFV, row);
    cltfv.SetNumber(row, balanceCurr / foreclosureValue);
    LUMO_COLUMN(dc, cCLTFVIndexed, row).SetNumber(row, cltfv.GetValue(row) / indexation);
}
