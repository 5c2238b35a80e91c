#pragma once
// The monthly instalment of a loan together with the prior charge ahead of
// it, as the Irish and the Norwegian models work it out: the rate weighted
// over both, the original term lengthened behind a prior charge, and the
// annuity of both balances over that term. The model's own columns the step
// needs are handed in by the caller, which reaches them in its own loan table.

class DataContainer;
class DataFieldDecimal;

// How the annuity of a principal P at a monthly rate i over n months is
// written. The forms agree but for the last bit, and each model keeps the
// one its figures have always come from.
enum class AnnuityForm {
    // P x i / (1 - (1 + i)^-n); P / n for a rate not above 0, a rate that is
    // not a number included.
    kPrincipalTimesRate,
    // i / (1 - (1 + i)^-n) x P; P / n for a rate at or below 0, and 0 for a
    // rate that is not a number.
    kRateFactorTimesPrincipal,
};

// The model's columns of the step.
struct PriorChargeColumns {
    const DataFieldDecimal* priorChargeRate;  // "cPriorChargeIR", read
    DataFieldDecimal* weightedRate;           // "cWAIR", written
    DataFieldDecimal* adjustedTerm;           // "cOTMAdj", written
};

// For the row:
// - "cWAIR": "cEffectiveLoanIR" and the prior charge's rate weighted by
//   "cTotalBalOrigLoan" and "loanPriorChargeAmt" (nan when both are 0);
// - "cOTMAdj": "cOTM", 60 months longer behind a prior charge above 0, or
//   `origTermDefault` (never lengthened) when "cOTM" is not above 0;
// - "cMDI", unless it holds an instalment above 0 already: the annuity of
//   both balances at a twelfth of "cWAIR" over "cOTMAdj" months in `form`,
//   0 when that term is not above 0.
void CalcPriorChargeMDI(DataContainer& table, const PriorChargeColumns& columns, double origTermDefault,
                        AnnuityForm form, int row);
