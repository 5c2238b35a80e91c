#pragma once
// The pipeline operations of the EDW and UKP families: the 33 operations the
// two families add behind the algorithm interface, in their slot order (150
// to 182; the numbers and names are the same in both families). A family's
// algorithm base implements them; the family's run driver calls them.
//
// Each of the two families derives its own class from it (in its folder),
// only to tell the families apart, so that the run driver of each finds the
// algorithms of its own family.

#include <vector>

#include "families/common/algo_family_base.h"

class AlgoFamilyPipeline : public AlgoFamilyBase {
public:
    using AlgoFamilyBase::AlgoFamilyBase;

    // 150 to 156: scenario-run preparation.
    virtual void PrepareLoanData(int row) = 0;
    virtual void CalcApplLoanInterestRate(int row) = 0;
    virtual void CalcBorrowerFields_B(const LoanGroup& borrowerGroup, bool isFirstScenario) = 0;
    virtual void CalcPropertyFields_BP(const LoanGroup& propertyGroup, bool isFirstScenario) = 0;
    virtual void CalcOLTVAndDTI_B(int row) = 0;
    virtual void CalcPropValueIndexed_BP(int row) = 0;
    virtual void CalcCLTVIndexedIO(int row) = 0;
    // 157 to 165: foreclosure frequency.
    virtual void CalcGeoConcentrationAdj(bool isFirstScenario) = 0;
    virtual void CalcBaseFoF_B(int row) = 0;
    virtual void CalcBaseFofLenderAdj_B(int row) = 0;
    virtual void CalcBorrowerHits(int row) = 0;
    virtual void CalcLoanHits(int row) = 0;
    virtual void CalcRestructuringArrangmentHit(int row) = 0;
    virtual void CalcOtherHits(int row) = 0;
    virtual void CalcFoFAdjperLoan_B(int row) = 0;
    virtual void CalcLoanFF_B(int row) = 0;
    // 166 to 175: market value decline, recovery and the pool sums (170 is
    // a pool result).
    virtual void CalcJumboFactor_BP(int row) = 0;
    virtual void CalcMVD_BP(int row) = 0;
    virtual void CalcNetProceeds_BP(int row) = 0;
    virtual void CalcCLTVIndexed_B(const LoanGroup& borrowerGroup) = 0;
    // The pool's yearly results from its yearly sums: once the loop over
    // the borrower groups has added them (and only when it had a group).
    virtual void FillYearlyResults() = 0;
    virtual void CalcPariPassuNetProceeds_BP(const LoanGroup& propertyGroup, bool isFirstScenario) = 0;
    // Never called.
    virtual void ReservedPipelineStep() {}
    virtual void CalcFinalRR_B(int row, bool isFirstScenario) = 0;
    // Around the loop that adds the loans' yearly recoveries to the pool:
    // the algorithm may gather the sums it adds to in between (the loop adds
    // them in group order either way).
    virtual void OpenYearlyRecoverySums() {}
    virtual void CloseYearlyRecoverySums() {}
    virtual void AddFloatingBalance(int row) = 0;
    virtual void AccumulatePoolResults(bool isFirstScenario, int row) = 0;
    // 176 to 182: scenario and pool results.
    virtual void CalcFinalScenarioResults(int scenarioValue, bool isLast) = 0;
    virtual void CalcIOMaturityConcentration(int scenarioValue, bool isLast) = 0;
    virtual void CalcScenarioWAFF(bool isFirstScenario) = 0;
    virtual void CalcAmortisationProfile(bool isFirstScenario) = 0;
    virtual void CalcPortfolioAdjFactor(int scenarioValue, bool isLast) = 0;
    virtual void InterpolateScenarioScale(std::vector<double>& scale) = 0;
    virtual void CopyScenarioScale(std::vector<double>& scale) = 0;
};
