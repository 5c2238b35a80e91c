#pragma once
// Foreclosure-frequency steps that the Dutch and the Belgian algorithms share:
// one implementation each, over the base loan-table columns and base
// assumptions both models have. The country column a step needs besides them
// is handed in by the caller, which reaches it in its own loan table.

#include <array>

#include "core/data_field_columns.h"
#include "engine/algo_step_checks.h"
#include "models/common/column_text_match.h"
#include "models/common/group_sums.h"

class Assumptions;
class DataContainer;
class Date;

namespace benelux_steps {

// The texts of "loanMortgageType" that the Dutch and Belgian steps compare
// with, by their position in MortgageTypeTexts().
enum MortgageText : int {
    kAnnuity,
    kSavings,
    kBanksSavings,
    kBankSavings,
    kLinear,
    kInterestOnly,
    kTraditionalLife,
    kUnitLinked,
    kUniversalLife,
    kHybrid,
    kInvestment,
    kLife,
};
// A matcher of those texts; resolve it on "loanMortgageType" once per
// scenario run.
ColumnTextMatch MortgageTypeTexts();

// "cDTIBorr" from the borrower's instalments and net incomes (missing or
// negative incomes count as 0).
void CalcDTIBorr(DataContainer& table, int row);

// "cConstructionDepositHit" of the scenario when the borrower's construction
// deposit `totalConstructionDeposit` ("cTotalConstructionDepositBorr" of the
// caller's table) exceeds "aConstructionDepositAssumption".
void CalcConstructionDepositHit(DataContainer& table, const Assumptions& assumptions,
                                const DataFieldDecimal* totalConstructionDeposit, int row);

// "cGoodPerformanceAdj" by seasoning band for a loan without recent arrears,
// not interest-only, not flexible and past its interest reset, when
// "aGoodPerformanceAdjUse" is set. `mortgageTypes` is resolved on the table's
// "loanMortgageType".
void CalcGoodPerformanceAdj(DataContainer& table, const Assumptions& assumptions,
                            const ColumnTextMatch& mortgageTypes, int row);

// "cServicerCredit": the mean of the special and primary servicer credits of
// the servicers' ratings in the scenario.
void CalcServicerCredit(DataContainer& table, const Assumptions& assumptions, int row);

// "cIndexOrig" and "cIndexClose": the monthly house-price index
// "aIndexTable" of the loan's "cRegionIndex" in the month of the valuation
// day `valued` (held between "aIndexStartDate" and "aIndexEndDate") and in
// the month of the run, neither past the end month. Month 1 is the month of
// "aIndexStartDate"; the caller reads the valuation day from its own column.
void CalcPropIndex(DataContainer& table, const Assumptions& assumptions, int valued, int row);

// The position of a day's month in a monthly table whose row 1 is the month
// of `start`.
int MonthFrom(int dayNumber, const Date& start);

// The borrower sums of the exposure and the guarantee (NHG) columns that the
// Dutch and Belgian borrower totals share: each loan column and the column
// that takes its sum over the borrower's loans on every one of them. `Table`
// is the model's loan table, which holds the guarantee columns itself.
template <class Table>
std::array<GroupSum, 11> GuaranteeBorrowerSums(Table& dc, int first) {
    return {{
        {&LUMO_COLUMN(dc, cFoFAmtperLoan, first), &LUMO_COLUMN(dc, cFoFAmtperBorrower, first)},
        {&LUMO_COLUMN(dc, cFoFAmtperLoanWithServCredit, first), &LUMO_COLUMN(dc, cFoFAmtperBorrowerWithServCredit, first)},
        {&LUMO_COLUMN(dc, cLoanBalCurrForEAD, first), &LUMO_COLUMN(dc, cBalEADperBorrower, first)},
        {&LUMO_COLUMN(dc, cLoanBalCurrForRR, first), &LUMO_COLUMN(dc, cBalRRperBorrower, first)},
        {&LUMO_COLUMN(dc, cLoanCarryCost, first), &LUMO_COLUMN(dc, cCarryCostperBorrower, first)},
        {&LUMO_COLUMN(dc, cLoanEAD, first), &LUMO_COLUMN(dc, cEADperBorrower, first)},
        {&LUMO_COLUMN(dc, cLoanEADOnNHG, first), &LUMO_COLUMN(dc, cEADOnNHGperBorrower, first)},
        {&LUMO_COLUMN(dc, cLoanNHGOrigIO, first), &LUMO_COLUMN(dc, cNHGOrigIOPerBorrower, first)},
        {&LUMO_COLUMN(dc, cLoanNHGCurrIO, first), &LUMO_COLUMN(dc, cNHGCurrIOPerBorrower, first)},
        {&LUMO_COLUMN(dc, cLoanNHGOrigInvest, first), &LUMO_COLUMN(dc, cNHGOrigInvestPerBorrower, first)},
        {&LUMO_COLUMN(dc, cLoanNHGCurrInvest, first), &LUMO_COLUMN(dc, cNHGCurrInvestPerBorrower, first)},
    }};
}

// Turns the borrower's interest-only and investment sums on a loan into
// shares: the original ones of "cTotalBalOrigBorr", the current ones of
// "cTotalBalCurrBorr". The columns are resolved once, on the group's first
// loan.
template <class Table>
class GuaranteeShares {
public:
    GuaranteeShares(Table& dc, int first)
        : origIO_(LUMO_COLUMN(dc, cNHGOrigIOPerBorrower, first)),
          currIO_(LUMO_COLUMN(dc, cNHGCurrIOPerBorrower, first)),
          origInvest_(LUMO_COLUMN(dc, cNHGOrigInvestPerBorrower, first)),
          currInvest_(LUMO_COLUMN(dc, cNHGCurrInvestPerBorrower, first)),
          totalOrig_(LUMO_COLUMN(dc, cTotalBalOrigBorr, first)),
          totalCurr_(LUMO_COLUMN(dc, cTotalBalCurrBorr, first)) {}

    void ApplyTo(int row) const {
        origIO_.SetNumber(row, origIO_.GetValue(row) / totalOrig_.GetValue(row));
        origInvest_.SetNumber(row, origInvest_.GetValue(row) / totalOrig_.GetValue(row));
        currIO_.SetNumber(row, currIO_.GetValue(row) / totalCurr_.GetValue(row));
        currInvest_.SetNumber(row, currInvest_.GetValue(row) / totalCurr_.GetValue(row));
    }

private:
    DataFieldDecimal& origIO_;
    DataFieldDecimal& currIO_;
    DataFieldDecimal& origInvest_;
    DataFieldDecimal& currInvest_;
    const DataFieldDecimal& totalOrig_;
    const DataFieldDecimal& totalCurr_;
};

}  // namespace benelux_steps
