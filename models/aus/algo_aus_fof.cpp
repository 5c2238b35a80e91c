// Debt-to-income, base foreclosure frequency, the hits and the adjusted
// foreclosure frequency.

#include "models/aus/algo_aus.h"

void AlgoAUS::CalcDTIClass(int /*row*/) {}
void AlgoAUS::CalcBaseFoF(int /*row*/) {}
void AlgoAUS::CalcBankrupcyOrderHit(int /*row*/) {}
void AlgoAUS::CalcEmploymentHit(int /*row*/) {}
void AlgoAUS::CalcMortgageTypeHit(int /*row*/) {}
void AlgoAUS::CalcPropPurposeTypeHit(int /*row*/) {}
void AlgoAUS::CalcPriorMortgArrHit(int /*row*/) {}
void AlgoAUS::CalcFTBHit(int /*row*/) {}
void AlgoAUS::CalcSeasoningHit(int /*row*/) {}
void AlgoAUS::CalcForeignBorrowerHit(int /*row*/) {}
void AlgoAUS::CalcFoFHitTotal(int /*row*/) {}
void AlgoAUS::CalcFoFAdjperLoan(int /*row*/) {}
