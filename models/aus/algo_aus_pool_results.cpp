// Scheduled amortisation of the pool and the pool results of each scenario.

#include "models/aus/algo_aus.h"

void AlgoAUS::CalcLoanAmortisation(int /*row*/, bool /*isFirstScenario*/) {}
void AlgoAUS::CalcDealResults() {}
double AlgoAUS::GetDealResult(int /*index*/, int /*resultId*/) { return 0.0; }
double AlgoAUS::GetDealResultComplete(int /*position*/, int /*resultId*/) { return 0.0; }
std::string AlgoAUS::GetDealResultText(int /*resultId*/) { return {}; }
