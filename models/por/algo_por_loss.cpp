// Market value decline hit total, foreclosure cost and carry of a loan, and
// recovery rate and loss per borrower and property, carried by the group's
// last loan.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/por/algo_por.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace por_loss_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsPOR::List;
// Names the column that CalcLoanRecovery passes along with the band. If the cost is ever banded on
// another value, both places have to change.
const SlotRead kForeclosureCostVariableTable{
    kOwn, "aForeclosureCostVariableTable", {ByBand("cIndexedPropValuePostMVDAdj")}};
const SlotRead kCarryTimeHorizon{kOwn, "aCarryTimeHorizon", {ByScenario()}};
}  // namespace por_loss_reads

void AlgoPOR::CalcMVDHitTotal(int row) {
    DataContainerPOR& dc = Por();
    // No Portuguese step writes the three factors: 1.0 unless an override
    // file sets them.
    LUMO_COLUMN(dc, cMVDHitTotal, row)
        .SetNumber(row, LUMO_COLUMN(dc, cMVDHaircutNewBuild, row).GetValue(row) *
                            LUMO_COLUMN(dc, cMVDSecondHomeHit, row).GetValue(row) *
                            LUMO_COLUMN(dc, cMVDProvinceHit, row).GetValue(row));
}

// Prepares the loan's own inputs to the borrower figures: foreclosure cost, carry cost, balances
// and property value. It has to run for every loan of a group before CalcPerBorrowerTotals adds
// them up. A band or scenario outside its table throws; the cost is written before the carry
// horizon is read, so a failing scenario leaves the cost columns already set.
void AlgoPOR::CalcLoanRecovery(int row, bool /*isFirstScenario*/) {
    DataContainerPOR& dc = Por();
    const AssumptionsPOR& a = Portuguese();
    const DataFieldDecimal& stressed = LUMO_COLUMN(dc, cIndexedPropValuePostMVDAdj, row);
    const double stressedValue = stressed.GetValue(row);

    // A variable cost by value band; there is no fixed cost.
    DataFieldDecimal& costRate = LUMO_COLUMN(dc, cForeclosureCostVariable, row);
    // With band 2 starting at 150000 and rates {0, 0.06, 0.05}, a value of 149999 reads 0.06 and
    // 150000 reads 0.05.
    costRate.SetNumber(
        row, por_loss_reads::kForeclosureCostVariableTable(
                 a.aForeclosureCostVariableTable,
                 loan_read::Band(Band(a.lstForeclosureCostVarClass, "lstForeclosureCostVarClass", stressedValue, row),
                                 &stressed),
                 row));
    // The rate is read back from its column, so that an overridden column passes its own value on.
    // The carry figures below do the same.
    LUMO_COLUMN(dc, cForeclosureCost, row).SetNumber(row, stressedValue * costRate.GetValue(row));

    // The table gives months, the column years.
    DataFieldDecimal& carryYears = LUMO_COLUMN(dc, cCarryTimeHorizon, row);
    // 18 months become 1.5 years, to match the annual carry rate.
    carryYears.SetNumber(
        row, por_loss_reads::kCarryTimeHorizon(a.aCarryTimeHorizon, loan_read::Scenario(Scenario()), row) / 12);

    const double balance = LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row);
    DataFieldDecimal& balanceForEAD = LUMO_COLUMN(dc, cLoanBalCurrForEAD, row);
    // The same balance goes to two columns with separate uses: this one enters the exposure, the
    // next is the divisor of the recovery rate.
    balanceForEAD.SetNumber(row, balance);
    LUMO_COLUMN(dc, cLoanBalCurrForRR, row).SetNumber(row, balance);

    // The loan's effective rate or the reference rate plus margin, whichever
    // is higher.
    DataFieldDecimal& carryRate = LUMO_COLUMN(dc, cCarryCostRate, row);
    // An effective rate of 3 % loses to 1 % + 2.5 % and wins against 1 % + 1.5 %.
    carryRate.SetNumber(row, std::max(LUMO_COLUMN(dc, loanIREffective, row).GetNumber(row),
                                      LUMO_COLUMN(dc, cEURIBOR, row).GetValue(row) +
                                          LUMO_COLUMN(dc, loanIRMargin, row).GetNumber(row)));
    // Simple interest without compounding: 100000 x 0.035 x 1.5 = 5250.
    LUMO_COLUMN(dc, cLoanCarryCost, row)
        .SetNumber(row, balanceForEAD.GetValue(row) * carryRate.GetValue(row) * carryYears.GetValue(row));
    // Passed on before costs; CalcBorrowerRRAndLS deducts the foreclosure cost itself, so
    // deducting it here would count it twice.
    LUMO_COLUMN(dc, cAdjPropValueforRR, row).SetNumber(row, stressedValue);
}

// Adds five loan columns over the group and writes each total to every loan, which puts it on the
// last one, where CalcBorrowerRRAndLS reads it. The empty check has to precede front().
void AlgoPOR::CalcPerBorrowerTotals(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerPOR& dc = Por();
    const int first = group.front();
    struct Sum {
        const DataFieldDecimal& loan;
        DataFieldDecimal& borrower;
        double total;
    } sums[] = {
        {LUMO_COLUMN(dc, cFoFAmtperLoan, first), LUMO_COLUMN(dc, cFoFAmtperBorrower, first), 0.0},
        {LUMO_COLUMN(dc, cFoFAmtperLoanWithServCredit, first), LUMO_COLUMN(dc, cFoFAmtperBorrowerWithServCredit, first),
         0.0},
        {LUMO_COLUMN(dc, cLoanBalCurrForEAD, first), LUMO_COLUMN(dc, cBalEADperBorrower, first), 0.0},
        {LUMO_COLUMN(dc, cLoanBalCurrForRR, first), LUMO_COLUMN(dc, cBalRRperBorrower, first), 0.0},
        {LUMO_COLUMN(dc, cLoanCarryCost, first), LUMO_COLUMN(dc, cCarryCostperBorrower, first), 0.0},
    };
    // A total is complete only after the last loan, hence a separate pass for writing.
    for (Sum& sum : sums)
        for (int row : group) sum.total += sum.loan.GetValue(row);
    for (const Sum& sum : sums)
        for (int row : group) sum.borrower.SetNumber(row, sum.total);
}

// Works on the last loan's row, so CalcPerBorrowerTotals must have run for the same group.
// Balances, carry and default amounts are group totals, while property value and foreclosure cost
// are the last loan's alone: the group shares one property, and adding them up would count it once
// per loan.
void AlgoPOR::CalcBorrowerRRAndLS(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerPOR& dc = Por();
    const int last = group.back();
    DataFieldDecimal& balanceForRR = LUMO_COLUMN(dc, cBalRRperBorrower, last);
    DataFieldDecimal& totalBalance = LUMO_COLUMN(dc, cTotalBalCurrBorr, last);
    DataFieldDecimal& fof = LUMO_COLUMN(dc, cFoFAdjperBorrower, last);
    DataFieldDecimal& fofWithCredit = LUMO_COLUMN(dc, cFoFAdjperBorrowerWithServCredit, last);
    DataFieldDecimal& recoveryBeforeNHG = LUMO_COLUMN(dc, cBorrowerRRBeforeNHG, last);
    DataFieldDecimal& recovery = LUMO_COLUMN(dc, cBorrowerRR, last);
    DataFieldDecimal& lossSeverity = LUMO_COLUMN(dc, cBorrowerLS, last);
    DataFieldDecimal& lossSeverityWithCredit = LUMO_COLUMN(dc, cBorrowerLSWithServCredit, last);

    // Only the last loan carries the borrower's figures.
    for (int row : group) {
        // With zeros on the other loans, adding one of these columns over the group counts the
        // borrower once. The last loan's cBorrowerRRBeforeNHG, cBorrowerLS and
        // cBorrowerLSWithServCredit are neither cleared nor computed here.
        if (row == last) continue;
        for (DataFieldDecimal* column : {&balanceForRR, &totalBalance, &fof, &fofWithCredit, &recoveryBeforeNHG,
                                         &recovery, &lossSeverity, &lossSeverityWithCredit})
            column->SetNumber(row, 0.0);
    }

    LUMO_COLUMN(dc, cOneRecordBorrProp, last).SetNumber(last, 1.0);
    // Amounts of 5000, 3000 and 2000 on a total balance of 100000 give 0.1.
    fof.SetNumber(last, LUMO_COLUMN(dc, cFoFAmtperBorrower, last).GetValue(last) / totalBalance.GetValue(last));
    fofWithCredit.SetNumber(
        last, LUMO_COLUMN(dc, cFoFAmtperBorrowerWithServCredit, last).GetValue(last) / totalBalance.GetValue(last));

    // Carry raises the exposure but not the divisor of the recovery rate. A balance of 100000 with
    // 3000 of carry could thus recover 1.03, which is why the rate is cut to 1.
    const double exposure = LUMO_COLUMN(dc, cBalEADperBorrower, last).GetValue(last) +
                            LUMO_COLUMN(dc, cCarryCostperBorrower, last).GetValue(last);
    // 90000 less 5400 of costs leaves 84600, a recovery rate of 0.846 on 100000.
    const double proceeds = LUMO_COLUMN(dc, cAdjPropValueforRR, last).GetValue(last) -
                            LUMO_COLUMN(dc, cForeclosureCost, last).GetValue(last);
    // No lower bound: net proceeds below zero give a negative recovery rate.
    recovery.SetNumber(last, std::min(std::min(proceeds, exposure) / balanceForRR.GetValue(last), 1.0));
    DataFieldDecimal& loss = LUMO_COLUMN(dc, cBorrowerLoss, last);
    // 0.1 x (103000 - 84600) = 1840. Proceeds above the exposure give a loss of 0, not a gain. The
    // figure with servicer credit reads this column, so the loss is written first.
    loss.SetNumber(last, fof.GetValue(last) * std::max(exposure - proceeds, 0.0));
    // The servicer credit step does nothing here: the credit keeps its value.
    LUMO_COLUMN(dc, cBorrowerLossWithServCredit, last)
        .SetNumber(last, std::max(LUMO_COLUMN(dc, cServicerCredit, last).GetValue(last) * loss.GetValue(last), 0.0));
}
