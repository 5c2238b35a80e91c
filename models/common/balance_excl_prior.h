#pragma once
// The current balance of a loan without its prior charges, as the models with
// drawable credit lines count it.

class Assumptions;
class DataContainer;

// Sets "cLoanBalCurrExclPrior" of the row and returns it: the current balance
// `balance`, or with "aDrawnToMaxDrawAmt" at least 0.0001 and, for a flexible
// loan ("loanIsFlexible"), at least its "loanMaxDrawableAmt".
double SetBalanceExclPrior(DataContainer& table, const Assumptions& assumptions, double balance, int row);
