// Haircut property values, house-price index, indexed value and loan-to-value.

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/dates.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/balance_excl_prior.h"
#include "models/irl/algo_irl.h"

// What the valuation and index steps read by a loan's value (engine/
// loan_reads.h).
namespace irl_property_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsIRL::List;
// Both haircut tables are addressed by originator first and valuation type second, the order in
// which CalcPropValueLatestAdj passes the codes.
const SlotRead kPropertyHaircutOLTV{
    kOwn, "aPropertyHaircutOLTV", {ByCode("loanOriginator"), ByCode("propValuationTypeLatest")}};
const SlotRead kPropertyHaircutCLTV{
    kOwn, "aPropertyHaircutCLTV", {ByCode("loanOriginator"), ByCode("propValuationTypeLatest")}};
// By quarter and the index region, which aRegionsToJRegions gives the
// loan's region (or an override file).
const SlotRead kIndexTable{kOwn, "aIndexTable", {ByBand(), ByCode("cRegionIndex")}};
// The OLTV band (CalcLTV): the original balances and prior charge over the
// latest value less its haircut (whose read names the originator and the
// valuation type it is taken by).
const Through kOLTVOfBalance{kOwn, "cOLTVBand", "loanAssoLoanBalOrig"};
// Together with the entries around it this names the terms of the ratio in CalcLTV, so the list
// and that formula have to be kept in step.
const Through kOLTVOfAdjustedBalance{kOwn, "cOLTVBand", "loanBalOrigAdj"};
const Through kOLTVOfPriorCharge{kOwn, "cOLTVBand", "loanPriorChargeAmt"};
const Through kOLTVOfValue{kOwn, "cOLTVBand", "propValueLatest"};
}  // namespace irl_property_reads

// Takes two separate haircuts off the same latest value. The OLTV one serves only the original
// ratio in CalcLTV; the other feeds the indexed value and the reported ratio. Haircuts are
// fractions: 0.1 on 200000 leaves 180000. A code outside the table throws.
void AlgoIRL::CalcPropValueLatestAdj(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const loan_read::Index originator = loan_read::Code(LUMO_COLUMN(dc, loanOriginator, row), row);
    const loan_read::Index valuation = loan_read::Code(LUMO_COLUMN(dc, propValuationTypeLatest, row), row);
    const double value = LUMO_COLUMN(dc, propValueLatest, row).GetNumber(row);
    LUMO_COLUMN(dc, cPropValueLatestOLTVAdj, row)
        .SetNumber(row, value * (1 - irl_property_reads::kPropertyHaircutOLTV(a.aPropertyHaircutOLTV, originator,
                                                                              valuation, row)));
    LUMO_COLUMN(dc, cPropValueLatestAdj, row)
        .SetNumber(row, value * (1 - irl_property_reads::kPropertyHaircutCLTV(a.aPropertyHaircutCLTV, originator,
                                                                              valuation, row)));
}

// Finds the index at valuation and at the run date by turning each day into a quarter row of the
// table. With a start in 2020 Q1, a day in 2021 Q3 gives 4 x 1 - 1 + 3 + 1 = row 7. The region
// must already be in cRegionIndex.
void AlgoIRL::CalcPropIndex(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    const int startDay = a.aIndexStartDate.GetDayNumber();
    const int endDay = a.aIndexEndDate.GetDayNumber();
    const int startYear = YearOfDayNumber(startDay);
    const int startQuarter = QuarterOfDayNumber(startDay);
    // Row 1 of the index table is the quarter of the index start date.
    auto quarterRow = [&](int day) {
        return 4 * (YearOfDayNumber(day) - startYear) - startQuarter + QuarterOfDayNumber(day) + 1;
    };

    int valuationDay = LUMO_COLUMN(dc, propValueDateLatest, row).GetInt(row);
    // Moves the valuation into the index period: an older one reads the first quarter and a later
    // one the last, so the row stays within the table's quarters.
    if (valuationDay > endDay) valuationDay = endDay;
    if (valuationDay < startDay) valuationDay = startDay;
    // The run date is not moved itself; its row is cut off here. With an index ending in 2022 Q4,
    // a run in 2024 Q1 would be row 17 and reads row 12.
    const int lastRow = quarterRow(endDay);
    const DataFieldBase& regionColumn = LUMO_COLUMN(dc, cRegionIndex, row);
    const loan_read::Index region = loan_read::Derived(regionColumn.GetInt(row), regionColumn);
    // A failed lookup is reported with the table's name and the loan's row. Both lookups come
    // before either write, so a failure leaves both columns as they were.
    Guarded("aIndexTable", row, [&] {
        const double indexOrig = irl_property_reads::kIndexTable(
            a.aIndexTable, loan_read::Band(std::min(quarterRow(valuationDay), lastRow)), region, row);
        const double indexClose = irl_property_reads::kIndexTable(
            a.aIndexTable, loan_read::Band(std::min(quarterRow(a.aDateRun.GetDayNumber()), lastRow)), region, row);
        LUMO_COLUMN(dc, cIndexOrig, row).SetNumber(row, indexOrig);
        LUMO_COLUMN(dc, cIndexClose, row).SetNumber(row, indexClose);
    });
}

// Applies the two indexations to the value after the CLTV haircut, so the haircut and indexation
// steps must have run. With 190000 and 1.1 the result is 209000.
void AlgoIRL::CalcIndexedPropValue(int row) {
    DataContainerIRL& dc = Irl();
    const double haircutValue = LUMO_COLUMN(dc, cPropValueLatestAdj, row).GetValue(row);
    LUMO_COLUMN(dc, cIndexedPropValue, row)
        .SetNumber(row, LUMO_COLUMN(dc, cIndexation, row).GetValue(row) * haircutValue);
    LUMO_COLUMN(dc, cIndexedPropValueForJH, row)
        .SetNumber(row, haircutValue * LUMO_COLUMN(dc, cIndexationForJH, row).GetValue(row));
}

// Works out the original, current, fully drawn and reported ratios, each limited to its cap. The
// cap test must stay in the form ratio < cap: an undefined ratio fails it and yields the cap,
// whereas std::min with the ratio first would let it through.
void AlgoIRL::CalcLTV(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();
    // A zero value makes the ratio infinite or undefined; both end at the cap.
    auto capped = [](double ratio, double cap) { return ratio < cap ? ratio : cap; };

    const DataFieldBase& priorChargeColumn = LUMO_COLUMN(dc, loanPriorChargeAmt, row);
    const double priorCharge = priorChargeColumn.GetNumber(row);
    const double oltv = capped((LUMO_COLUMN(dc, loanAssoLoanBalOrig, row).GetNumber(row) +
                                LUMO_COLUMN(dc, loanBalOrigAdj, row).GetNumber(row) + priorCharge) /
                                   LUMO_COLUMN(dc, cPropValueLatestOLTVAdj, row).GetValue(row),
                               a.aMaxOLTV);
    LUMO_COLUMN(dc, cOLTV, row).SetNumber(row, oltv);
    // The band is looked up from the capped ratio, the same figure that is stored.
    LUMO_COLUMN(dc, cOLTVBand, row).SetNumber(row, BoundSpectrum(a.lstOLTVClass, "lstOLTVClass", row).GetBandID(oltv));

    const double balance = LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row);
    // Stores the balance without prior charge and returns it; a flexible loan may count here at
    // its maximum drawable amount.
    const double exclPrior = SetBalanceExclPrior(dc, a, balance, row);

    double plusPrior = 0.0;
    if (balance >= 0) {
        // A default of exactly 1 is a switch, not an amount: the prior charge is then added as it
        // stands, even if negative. With a balance of 80000 and a charge of -500, default 1 gives
        // 79500 and default 250 gives 80250. A negative balance skips all this and leaves zero.
        const bool priorMissing = priorChargeColumn.IsNull(row) || priorCharge < 0;
        plusPrior = priorMissing && a.aLoanPriorChargeAmtDef != 1 ? balance + a.aLoanPriorChargeAmtDef
                                                                  : priorCharge + balance;
    }
    LUMO_COLUMN(dc, cLoanBalCurrPlusPrior, row).SetNumber(row, plusPrior);

    const double indexedValue = LUMO_COLUMN(dc, cIndexedPropValue, row).GetValue(row);
    const double cltv = capped(plusPrior / indexedValue, a.aMaxCLTV);
    LUMO_COLUMN(dc, cCLTV, row).SetNumber(row, cltv);
    LUMO_COLUMN(dc, cCLTVIndexed, row).SetNumber(row, cltv);
    // Swaps the current balance for the drawn one and keeps the prior charge: (90000 - 80000 +
    // 100000) / 200000 = 0.55.
    LUMO_COLUMN(dc, cCLTVIndexedMaxDraw, row)
        .SetNumber(row, capped((plusPrior - balance + exclPrior) / indexedValue, a.aMaxCLTV));
    // The reported ratio divides by the haircut value before indexation.
    LUMO_COLUMN(dc, cCLTVRpt, row)
        .SetNumber(row, capped(plusPrior / LUMO_COLUMN(dc, cPropValueLatestAdj, row).GetValue(row), a.aMaxCLTV));
}
