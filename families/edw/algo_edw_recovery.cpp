// Market value decline, recovery and the pool sums of the EDW family.

#include "families/edw/algo_country_base_edw.h"

void AlgoCountryBaseEDW::CalcJumboFactor_BP(int) {}
void AlgoCountryBaseEDW::CalcMVD_BP(int) {}
void AlgoCountryBaseEDW::CalcNetProceeds_BP(int) {}
void AlgoCountryBaseEDW::CalcPariPassuNetProceeds_BP(const LoanGroup&, bool) {}
void AlgoCountryBaseEDW::CalcCLTVIndexed_B(const LoanGroup&) {}
void AlgoCountryBaseEDW::CalcFinalRR_B(int, bool) {}
void AlgoCountryBaseEDW::AddFloatingBalance(int) {}
void AlgoCountryBaseEDW::AccumulatePoolResults(bool, int) {}
