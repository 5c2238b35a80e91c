// Scenario-run preparation of the EDW family.

#include "families/edw/algo_country_base_edw.h"

void AlgoCountryBaseEDW::PrepareLoanData(int) {}
void AlgoCountryBaseEDW::CalcApplLoanInterestRate(int) {}
void AlgoCountryBaseEDW::CalcPropertyFields_BP(const LoanGroup&, bool) {}
void AlgoCountryBaseEDW::CalcPropValueIndexed_BP(int) {}
void AlgoCountryBaseEDW::CalcBorrowerFields_B(const LoanGroup&, bool) {}
void AlgoCountryBaseEDW::CalcCLTVIndexedIO(int) {}
void AlgoCountryBaseEDW::CalcOLTVAndDTI_B(int) {}
