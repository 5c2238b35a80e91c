/*
 * Computes per-loan adjustments from loan columns and scenario assumptions, one row a call, and
 * writes the results back to the loan table. The slots declared at the top tie an assumption table
 * to the columns, bands or scenario that index it, and the steps read their tables through them.
 * No step keeps state between calls: they meet only in the table, so borrower totals, incomes and
 * region codes must be in place before the steps that read them.
 */
#include "models/common/benelux_steps.h"

#include <algorithm>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/dates.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/common_step_reads.h"
#include "models/common/good_performance.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace benelux_reads {
using namespace loan_read;
namespace r = common_step_reads;
const SlotRead kConstructionDepositHit{r::BeneluxConstructionDepositHit, "aConstructionDepositHit", {ByScenario()}};
// Index order follows the table's dimensions and the arguments at the call: month first, then
// region.
const SlotRead kIndexTable{r::BeneluxPropIndex, "aIndexTable", {ByBand(), ByCode("cRegionIndex")}};
const SlotRead kPrimaryServicerRating{
    r::BeneluxServicerCredit, "aPrimaryServicerRating", {ByCode("loanPrimaryServicer")}};
const SlotRead kSpecialServicerRating{
    r::BeneluxServicerCredit, "aSpecialServicerRating", {ByCode("loanSpecialServicer")}};
// The row index is a rating, not the servicer's own code, hence the ratings list beside the column
// that led to it.
const SlotRead kPrimaryServicerCredit{r::BeneluxServicerCredit,
                                      "aPrimaryServicerCredit",
                                      {ByCode("loanPrimaryServicer", "lstServicerRatingsList"), ByScenario()}};
const SlotRead kSpecialServicerCredit{r::BeneluxServicerCredit,
                                      "aSpecialServicerCredit",
                                      {ByCode("loanSpecialServicer", "lstServicerRatingsList"), ByScenario()}};
}  // namespace benelux_reads

namespace benelux_steps {

// The order must match MortgageText, because matches are compared by position: kInterestOnly is 5,
// the sixth text here. A text inserted in only one of the two places shifts the later matches.
ColumnTextMatch MortgageTypeTexts() {
    return ColumnTextMatch({"Annuity", "Savings", "Banks Savings", "Bank Savings", "Linear", "Interest Only",
                            "Traditional Life", "Unit Linked", "Universal Life", "Hybrid", "Investment", "Life"});
}

void CalcDTIBorr(DataContainer& dc, int row) {
    DataFieldDecimal& netPri = LUMO_COLUMN(dc, cNetPriBorrIncome, row);
    DataFieldDecimal& netSec = LUMO_COLUMN(dc, cNetSecBorrIncome, row);
    // The cleaned incomes are written back, so later readers of these columns see the 0 too. The
    // negated comparison also turns a NaN into 0.
    for (DataFieldDecimal* income : {&netPri, &netSec})
        if (income->IsNull(row) || !(income->GetValue(row) > 0)) income->SetNumber(row, 0.0);
    const double income = netPri.GetValue(row) + netSec.GetValue(row);
    DataFieldDecimal& dti = LUMO_COLUMN(dc, cDTIBorr, row);
    // Income is divided by 12 to face the instalments: 1000 against 30000 + 18000 gives 1000 /
    // 4000 = 0.25. Without income the result is 0, which avoids a division by zero.
    dti.SetNumber(row, income > 0 ? LUMO_COLUMN(dc, cTotalMDIBorr, row).GetValue(row) / (income / 12) : 0.0);
    if (dti.GetValue(row) < 0) dti.SetNumber(row, 0.0);
}

void CalcConstructionDepositHit(DataContainer& dc, const Assumptions& a,
                                const DataFieldDecimal* totalConstructionDeposit, int row) {
    const double deposit =
        BoundColumn(totalConstructionDeposit, "cTotalConstructionDepositBorr", row).GetValue(row);
    // A deposit equal to the threshold takes no hit, and the column then keeps the value it had.
    if (!(deposit > a.aConstructionDepositAssumption)) return;
    LUMO_COLUMN(dc, cConstructionDepositHit, row)
        .SetNumber(row, benelux_reads::kConstructionDepositHit(a.aConstructionDepositHit,
                                                               loan_read::Scenario(a.aScenario), row));
}

void CalcGoodPerformanceAdj(DataContainer& dc, const Assumptions& a, const ColumnTextMatch& mortgageTypes,
                            int row) {
    if (!PerformedWell(dc, a, row)) return;
    // A matcher resolved on a null column matches nothing, so its answer alone would let a loan
    // pass as not interest-only; the table's own column is therefore named before that test.
    LUMO_COLUMN(dc, loanMortgageType, row);
    if (mortgageTypes.Is(row, kInterestOnly)) return;
    if (LUMO_COLUMN(dc, loanIsFlexible, row).GetNumber(row) != 0) return;
    // The comparison is strict: a reset on the run date itself does not count as past.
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
    // With a start in March 2010, a day in that month gives 0 - 3 + 3 + 1 = 1 and one in January
    // 2012 gives 24 - 3 + 1 + 1 = 23. The day within the month has no effect.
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
    // With the end on or after the start, the inner clamp already suffices. With the end before
    // the start it yields the start, and the outer min then still holds the month at the end
    // month.
    const int origMonth = std::min(month(std::max(start, std::min(end, valued))), lastMonth);
    // Only the upper side is held: a run date in a month before the start gives 0 or less, while
    // the table's months count from 1.
    const int closeMonth = std::min(month(a.aDateRun.GetDayNumber()), lastMonth);
    const loan_read::Index region = loan_read::Code(LUMO_COLUMN(dc, cRegionIndex, row), row);
    DataFieldDecimal& indexOrig = LUMO_COLUMN(dc, cIndexOrig, row);
    DataFieldDecimal& indexClose = LUMO_COLUMN(dc, cIndexClose, row);
    Guarded("aIndexTable", row, [&] {
        indexOrig.SetNumber(row, benelux_reads::kIndexTable(a.aIndexTable, loan_read::Band(origMonth), region, row));
        indexClose.SetNumber(row, benelux_reads::kIndexTable(a.aIndexTable, loan_read::Band(closeMonth), region, row));
    });
}

// Each servicer takes two look-ups, code to rating and then rating and scenario to credit: a
// servicer rated 2 reads row 2 of its credit table. A missing servicer skips the first and takes
// the fallback rating.
void CalcServicerCredit(DataContainer& dc, const Assumptions& a, int row) {
    const DataFieldBase& primary = LUMO_COLUMN(dc, loanPrimaryServicer, row);
    const DataFieldBase& special = LUMO_COLUMN(dc, loanSpecialServicer, row);
    DataFieldDecimal& credit = LUMO_COLUMN(dc, cServicerCredit, row);
    const int s = a.aScenario;
    // A servicer code outside its rating table names that table; the two
    // credit tables share one text.
    const int p = primary.IsNull(row) ? a.aPrimServicerRatingIfMissing
                                      : benelux_reads::kPrimaryServicerRating(a.aPrimaryServicerRating,
                                                                              loan_read::Code(primary, row), row);
    const int q = special.IsNull(row) ? a.aSpecServicerRatingIfMissing
                                      : benelux_reads::kSpecialServicerRating(a.aSpecialServicerRating,
                                                                              loan_read::Code(special, row), row);
    // A rating the servicer's code led to names the servicer's cell.
    const auto rating = [row](int value, const DataFieldBase& servicer) {
        // Without a servicer the rating came from an assumption, so there is no cell to name and
        // the bare code is passed.
        return servicer.IsNull(row) ? loan_read::Code(value) : loan_read::Derived(value, servicer);
    };
    Guarded("aServicerRating or aPrimaryServicerCredit or aSpecialServicerCredit", row, [&] {
        credit.SetNumber(row, (benelux_reads::kSpecialServicerCredit(a.aSpecialServicerCredit, rating(q, special),
                                                                     loan_read::Scenario(s), row) +
                               benelux_reads::kPrimaryServicerCredit(a.aPrimaryServicerCredit, rating(p, primary),
                                                                     loan_read::Scenario(s), row)) *
                                  0.5);
    });
}

}  // namespace benelux_steps
