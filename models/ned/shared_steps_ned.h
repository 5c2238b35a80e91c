#pragma once
// Foreclosure-frequency steps that the Dutch and the Belgian algorithms share:
// one implementation each, over the base loan-table columns and base
// assumptions both models have. The country column a step needs besides them
// is handed in by the caller, which reaches it in its own loan table.

#include "models/ned/column_text_match.h"

class Assumptions;
class DataContainer;
class DataFieldDecimal;

namespace ned_steps {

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

}  // namespace ned_steps
