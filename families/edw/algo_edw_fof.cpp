// Foreclosure frequency of the EDW family.

#include "families/edw/algo_country_base_edw.h"

void AlgoCountryBaseEDW::CalcGeoConcentrationAdj(bool) {}
void AlgoCountryBaseEDW::CalcBaseFoF_B(int) {}
void AlgoCountryBaseEDW::CalcBaseFofLenderAdj_B(int) {}
void AlgoCountryBaseEDW::CalcBorrowerHits(int) {}
void AlgoCountryBaseEDW::CalcLoanHits(int) {}
void AlgoCountryBaseEDW::CalcRestructuringArrangmentHit(int) {}
void AlgoCountryBaseEDW::CalcOtherHits(int) {}
void AlgoCountryBaseEDW::CalcFoFAdjperLoan_B(int) {}
void AlgoCountryBaseEDW::CalcLoanFF_B(int) {}
