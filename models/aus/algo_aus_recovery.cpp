// Market value decline, recovery, loss severity and mortgage insurance.

#include "models/aus/algo_aus.h"

void AlgoAUS::CalcBaseMVD(int /*row*/) {}
void AlgoAUS::CalcMVDHits(int /*row*/) {}
void AlgoAUS::CalcMVDHitTotal(int /*row*/) {}
void AlgoAUS::CalcMVDAdj(int /*row*/) {}
void AlgoAUS::CalcPropValuePostMVDAdj(int /*row*/) {}
void AlgoAUS::CalcLoanRecovery(int /*row*/, bool /*isFirstScenario*/) {}
void AlgoAUS::CalcLoanRRAndLS(int /*row*/) {}
