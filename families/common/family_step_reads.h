#pragma once
// What the steps that the EDW and UKP families share read of the
// assumptions, one fragment per step beside it (*_reads.cpp): each family
// that runs a step splices its fragment into its list
// (config/assumption_list.h), so an assumption a shared step reads is
// described once.

class AssumptionFragment;

namespace family_step_reads {

// The loan steps (family_loan_steps.h).
const AssumptionFragment& LoanTerms();
const AssumptionFragment& RestructuredArrears();
const AssumptionFragment& DTIClass();
const AssumptionFragment& RestructuringArrangmentHit();
const AssumptionFragment& LoanFF();

// The pool steps of the scenarios (family_scale_steps.h). A family whose
// final results weigh the recoveries by the mid default distribution alone
// splices only aMidDefaultDistr of FinalScenarioResults.
const AssumptionFragment& ScenarioWAFF();
const AssumptionFragment& PortfolioAdjFactor();
const AssumptionFragment& FinalScenarioResults();
const AssumptionFragment& IOMaturityConcentration();

// The pool steps of the family frame (algo_family_country.h).
const AssumptionFragment& GeoConcentration();
const AssumptionFragment& ScenarioFloor();

}  // namespace family_step_reads
