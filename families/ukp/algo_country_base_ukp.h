#pragma once
// The algorithm of the UKP family: one class for the model codes 24 ("UKP"),
// 25 ("UKB") and 27 ("UKN"). The first pass prepares borrower groups,
// property groups and loans and the pool's geographic concentration; every
// scenario run then walks the family pipeline (slots 150 to 182) under
// AlgoManagerUKP: loan preparation and foreclosure frequency, market value
// decline and recovery, and the pool results of the complete rating scale,
// which the report engine reads through the result getters.
//
// The run state is the model's AlgoStateUKP; the loan table is the chunk's
// DataContainerUKP. The frame, the grouping keys and the steps the family
// shares with EDW are AlgoFamilyCountry's (the loan and group steps among
// them in families/common/family_loan_steps.h).

#include <string>
#include <vector>

#include "engine/algo_state.h"
#include "families/common/algo_family_country.h"
#include "families/common/algo_family_pipeline.h"
#include "families/ukp/assumptions_ukp.h"
#include "families/ukp/data_container_ukp.h"
#include "families/ukp/ukp_bound_orders.h"

class AlgoCountryBaseUKP
    : public AlgoFamilyCountry<AlgoFamilyUKP, AssumptionsUKP, DataContainerUKP, UkpBoundOrders> {
public:
    AlgoCountryBaseUKP(AssumptionsUKP* assumptions, AlgoState* state);

    // ---- First pass and scenario start ----
    void PreparePropertyGroup(const LoanGroup& group) override;
    void PrepareLoan(int row) override;
    void PrepareScenario(bool isFirstScenario) override;
    void CheckRequiredAssumptions() override;
    // Throws "Final Step Date field must be filled when interest rate type
    // is 5 or when interest rate index is 12!" for a step-rate loan without
    // its final step date.
    void CheckInterestRateStep(int row);

    // ---- Result getters ----
    double getUKP_GeoConcentrationExposure() override;
    double getUKP_finalPortfolioAdjFactor() override;
    std::string getUKP_MaxIOMaturityExposureYear(int index) override;
    std::string getUKP_MaxIOMaturityExposureYearPerc(int index) override;
    double getUKP_MaxIOMaturityExposure3YPerc() override;
    std::string getUKP_MaxIOMaturityExposurePeriod3Y() override;
    std::string getUKP_TestMaturityConcentration() override;
    double getUKP_appliedPaf() override;
    double getUKP_calculatedPaf() override;
    double GetDealResult(int index, int resultId) override;

    // ---- 150 to 156: loan, property and borrower preparation ----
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
    // The family has no floating balance of its own: nothing to do.
    void AddFloatingBalance(int row) override;
    // ---- 176 to 182: scenario and pool results ----
    void CalcFinalScenarioResults(int scenarioValue, bool isLast) override;
    void CalcAmortisationProfile(bool isFirstScenario) override;

    AssumptionsUKP& UKPAssumptions() const { return *ukpAssumptions_; }

private:
    // "pGeoRegion" and "pRegionNumber" of a row, from its region or else its
    // postcode (with "rOtherRegion" and "rOtherPostcode").
    void SetRegionNumber(int row);
    // The value of a postcode's outward code in "lstPostcode", or of the item
    // "Other" (with "rOtherPostcode") when the list lacks it.
    int PostcodeValue(int row);
    // "rApplIRIndex", "cApplIRIndex", "pFloatingIntRate" and
    // "cApplLoanInterestRate"; the adjusted reference rate is the scenario
    // start's, or worked out afresh in the first pass.
    void SetApplicableRate(int row, bool firstPass);
    // The month balance profile of a loan added to the run state.
    void AddMonthProfile(int row);
    // The scale position the scenario steps work at.
    std::size_t CurrentPosition() const;

    AssumptionsUKP* ukpAssumptions_;
};
