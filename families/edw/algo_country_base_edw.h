#pragma once
// The algorithm of the EDW family: one class for the twelve EDW model codes.
// The first pass prepares borrower groups, property groups and loans and the
// pool's geographic concentration; every scenario run then walks the family
// pipeline (slots 150 to 182) under AlgoManagerEDW: scenario-run preparation,
// foreclosure frequency, market value decline and recovery, and the pool
// results of the complete rating scale, which the report engine reads
// through the result getters.
//
// The run state is a plain AlgoState owned by the model; the loan table is
// the chunk's DataContainerEDW. The frame, the grouping keys and the steps
// the family shares with UKP are AlgoFamilyCountry's (the loan and group
// steps among them in families/common/family_loan_steps.h).

#include <string>
#include <vector>

#include "engine/algo_state.h"
#include "families/common/algo_family_country.h"
#include "families/common/algo_family_pipeline.h"
#include "families/edw/assumptions_edw.h"
#include "families/edw/data_container_edw.h"
#include "families/edw/edw_bound_orders.h"

class AlgoCountryBaseEDW
    : public AlgoFamilyCountry<AlgoFamilyEDW, AssumptionsEDW, DataContainerEDW, EdwBoundOrders> {
public:
    AlgoCountryBaseEDW(AssumptionsEDW* assumptions, AlgoState* state);

    // ---- First pass and scenario start ----
    void PreparePropertyGroup(const LoanGroup& group) override;
    void PrepareLoan(int row) override;
    void PrepareScenario(bool isFirstScenario) override;
    void CheckRequiredAssumptions() override;

    // ---- Result getters ----
    double getEDW_GeoConcentrationExposure() override;
    double getEDW_MaxIOMaturityExposure3YPerc() override;
    std::string getEDW_MaxIOMaturityExposurePeriod3Y() override;
    double getEDW_finalPortfolioAdjFactor() override;
    std::string getEDW_MaxIOMaturityExposureYear(int index) override;
    std::string getEDW_MaxIOMaturityExposureYearPerc(int index) override;
    std::string getEDW_TestMaturityConcentration() override;
    double getEDW_appliedPaf() override;
    double getEDW_calculatedPaf() override;
    double GetDealResult(int index, int resultId) override;
    std::string GetDealResultTextAt(int index, int resultId) override;

    // ---- 150 to 156: scenario-run preparation ----
    void PrepareLoanData(int row) override;
    void CalcApplLoanInterestRate(int row) override;
    void CalcBorrowerFields_B(const LoanGroup& group, bool isFirstScenario) override;
    void CalcPropertyFields_BP(const LoanGroup& group, bool isFirstScenario) override;
    void CalcOLTVAndDTI_B(int row) override;
    void CalcPropValueIndexed_BP(int row) override;
    void CalcCLTVIndexedIO(int row) override;
    // ---- 157 to 165: foreclosure frequency ----
    void CalcGeoConcentrationAdj(bool isFirstScenario) override;
    void CalcBaseFoF_B(int row) override;
    void CalcBaseFofLenderAdj_B(int row) override;
    void CalcBorrowerHits(int row) override;
    void CalcLoanHits(int row) override;
    void CalcOtherHits(int row) override;
    void CalcFoFAdjperLoan_B(int row) override;
    // ---- 166 to 175: market value decline, recovery, pool sums ----
    void CalcJumboFactor_BP(int row) override;
    void CalcMVD_BP(int row) override;
    void CalcNetProceeds_BP(int row) override;
    void CalcCLTVIndexed_B(const LoanGroup& group) override;
    void CalcPariPassuNetProceeds_BP(const LoanGroup& group, bool isFirstScenario) override;
    void CalcFinalRR_B(int row, bool isFirstScenario) override;
    void AddFloatingBalance(int row) override;
    // ---- 176 to 182: scenario and pool results ----
    void CalcFinalScenarioResults(int scenarioValue, bool isLast) override;
    void CalcAmortisationProfile(bool isFirstScenario) override;

    AssumptionsEDW& EDWAssumptions() const { return *edwAssumptions_; }

private:
    // "pGeoRegion" and "pRegionNumber" of a row, from its region or else its
    // postcode; with `flagOther` the postcode path also sets "rOtherPostcode"
    // and "rOtherRegion".
    void SetRegionNumber(int row, bool flagOther);
    // "pOrigFixedRatePeriodYear", "pApplLoanMargin", "cApplLoanInterestRate".
    void SetApplicableRate(int row);
    // Whether a loan takes the interest cover route of the base frequency
    // (an interest cover band other than "Class -1" and buy-to-let).
    bool TakesInterestCover(int row);
    // Adds a row's scheduled balance by month 0 to 600 to the run state.
    void AddScheduledBalances(int row);

    AssumptionsEDW* edwAssumptions_;
};
