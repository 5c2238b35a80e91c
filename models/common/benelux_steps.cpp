#include "models/common/benelux_steps.h"

#include <algorithm>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/dates.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "models/common/good_performance.h"

namespace benelux_steps {

ColumnTextMatch MortgageTypeTexts() {
    return ColumnTextMatch({"Annuity", "Savings", "Banks Savings", "Bank Savings", "Linear", "Interest Only",
                            "Traditional Life", "Unit Linked", "Universal Life", "Hybrid", "Investment", "Life"});
}

void CalcDTIBorr(DataContainer& dc, int row) {
    DataFieldDecimal& netPri = LUMO_COLUMN(dc, cNetPriBorrIncome, row);
    DataFieldDecimal& netSec = LUMO_COLUMN(dc, cNetSecBorrIncome, row);
    for (DataFieldDecimal* income : {&netPri, &netSec})
        if (income->IsNull(row) || !(income->GetValue(row) > 0)) income->SetNumber(row, 0.0);
    const double income = netPri.GetValue(row) + netSec.GetValue(row);
    DataFieldDecimal& dti = LUMO_COLUMN(dc, cDTIBorr, row);
    dti.SetNumber(row, income > 0 ? LUMO_COLUMN(dc, cTotalMDIBorr, row).GetValue(row) / (income / 12) : 0.0);
    if (dti.GetValue(row) < 0) dti.SetNumber(row, 0.0);
}

void CalcConstructionDepositHit(DataContainer& dc, const Assumptions& a,
                                const DataFieldDecimal* totalConstructionDeposit, int row) {
    const double deposit =
        BoundColumn(totalConstructionDeposit, "cTotalConstructionDepositBorr", row).GetValue(row);
    if (!(deposit > a.aConstructionDepositAssumption)) return;
    LUMO_COLUMN(dc, cConstructionDepositHit, row)
        .SetNumber(row, TableEntry(a.aConstructionDepositHit, a.aScenario, "aConstructionDepositHit", row));
}

void CalcGoodPerformanceAdj(DataContainer& dc, const Assumptions& a, const ColumnTextMatch& mortgageTypes,
                            int row) {
    if (!PerformedWell(dc, a, row)) return;
    LUMO_COLUMN(dc, loanMortgageType, row);
    if (mortgageTypes.Is(row, kInterestOnly)) return;
    if (LUMO_COLUMN(dc, loanIsFlexible, row).GetNumber(row) != 0) return;
    if (!(LUMO_COLUMN(dc, loanInterestResetDate, row).GetNumber(row) < a.aDateRun.GetDayNumber())) return;
    SetGoodPerformanceAdj(dc, a, row);
}

namespace {

// The year and month of a table's first row, taken apart once for a step
// that counts several months from it.
struct MonthOrigin {
    int year = 0;
    int month = 0;
};

MonthOrigin OriginOf(const Date& start) {
    MonthOrigin origin;
    int day = 0;
    DayNumberToYMD(start.GetDayNumber(), origin.year, origin.month, day);
    return origin;
}

int MonthFrom(int dayNumber, MonthOrigin origin) {
    // One calendar conversion for the year and the month together.
    int year = 0, month = 0, day = 0;
    DayNumberToYMD(dayNumber, year, month, day);
    return (year - origin.year) * 12 - origin.month + month + 1;
}

}  // namespace

int MonthFrom(int dayNumber, const Date& start) { return MonthFrom(dayNumber, OriginOf(start)); }

void CalcPropIndex(DataContainer& dc, const Assumptions& a, int valued, int row) {
    const int start = a.aIndexStartDate.GetDayNumber();
    const int end = a.aIndexEndDate.GetDayNumber();
    const MonthOrigin origin = OriginOf(a.aIndexStartDate);
    const auto month = [&](int dayNumber) { return MonthFrom(dayNumber, origin); };
    const int lastMonth = month(end);
    const int origMonth = std::min(month(std::max(start, std::min(end, valued))), lastMonth);
    const int closeMonth = std::min(month(a.aDateRun.GetDayNumber()), lastMonth);
    const int region = LUMO_COLUMN(dc, cRegionIndex, row).GetInt(row);
    DataFieldDecimal& indexOrig = LUMO_COLUMN(dc, cIndexOrig, row);
    DataFieldDecimal& indexClose = LUMO_COLUMN(dc, cIndexClose, row);
    Guarded("aIndexTable", row, [&] {
        indexOrig.SetNumber(row, TableEntry(a.aIndexTable, origMonth, region, "aIndexTable", row));
        indexClose.SetNumber(row, TableEntry(a.aIndexTable, closeMonth, region, "aIndexTable", row));
    });
}

void CalcServicerCredit(DataContainer& dc, const Assumptions& a, int row) {
    const DataFieldBase& primary = LUMO_COLUMN(dc, loanPrimaryServicer, row);
    const DataFieldBase& special = LUMO_COLUMN(dc, loanSpecialServicer, row);
    DataFieldDecimal& credit = LUMO_COLUMN(dc, cServicerCredit, row);
    const int s = a.aScenario;
    // A servicer code outside its rating table names that table; the two
    // credit tables share one text.
    const int p = primary.IsNull(row) ? a.aPrimServicerRatingIfMissing
                                      : TableEntry(a.aPrimaryServicerRating, primary.GetInt(row),
                                                   "aPrimaryServicerRating", row);
    const int q = special.IsNull(row) ? a.aSpecServicerRatingIfMissing
                                      : TableEntry(a.aSpecialServicerRating, special.GetInt(row),
                                                   "aSpecialServicerRating", row);
    Guarded("aServicerRating or aPrimaryServicerCredit or aSpecialServicerCredit", row, [&] {
        credit.SetNumber(row, (TableEntry(a.aSpecialServicerCredit, q, s, "aSpecialServicerCredit", row) +
                               TableEntry(a.aPrimaryServicerCredit, p, s, "aPrimaryServicerCredit", row)) *
                                  0.5);
    });
}

}  // namespace benelux_steps
