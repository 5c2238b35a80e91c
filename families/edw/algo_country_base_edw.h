#pragma once
// The algorithm of the EDW family: one class for the twelve EDW model codes.
// The first pass prepares borrower groups, property groups and loans and the
// pool's geographic concentration; every scenario run then walks the family
// pipeline (slots 150 to 182) under AlgoManagerEDW: scenario-run preparation,
// foreclosure frequency, market value decline and recovery, and the pool
// results of the complete rating scale, which the report engine reads
// through the result getters.
//
// Everything runs on the run's single thread. The run state is a plain
// AlgoState owned by the model; the loan table is the chunk's
// DataContainerEDW.

#include <string>
#include <vector>

#include "engine/algo_state.h"
#include "families/common/algo_family_pipeline.h"
#include "families/edw/assumptions_edw.h"
#include "families/edw/data_container_edw.h"

class AlgoCountryBaseEDW : public AlgoFamilyEDW {
public:
    AlgoCountryBaseEDW(AssumptionsEDW* assumptions, AlgoState* state);

    // A logical group's run starts from the run state as built.
    void ResetState() override;
    // Keeps the chunk's EDW table (and the lists the steps read).
    void SetDataContainer(DataContainer* table) override;

    // ---- First pass and scenario start ----
    void PrepareBorrowerGroup(const LoanGroup& group) override;
    void PreparePropertyGroup(const LoanGroup& group) override;
    void PrepareLoan(int row) override;
    void PrepareScenario(bool isFirstScenario) override;
    // "iBorr_id"; the property key is "iBorr_id" followed by "iProperty_id".
    std::string GetDTIGroupKey(int row) override;
    std::string GetBorrowerGroupKey(int row) override;
    std::string GetPropertyGroupKey(int row) override;
    void CheckRequiredAssumptions() override;
    void CalcGeoConcentration() override;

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
    void CalcRestructuringArrangmentHit(int row) override;
    void CalcOtherHits(int row) override;
    void CalcFoFAdjperLoan_B(int row) override;
    void CalcLoanFF_B(int row) override;
    // ---- 166 to 175: market value decline, recovery, pool sums ----
    void CalcJumboFactor_BP(int row) override;
    void CalcMVD_BP(int row) override;
    void CalcNetProceeds_BP(int row) override;
    void CalcCLTVIndexed_B(const LoanGroup& group) override;
    void FillYearlyResults(const LoanGroup& group) override;
    void CalcPariPassuNetProceeds_BP(const LoanGroup& group, bool isFirstScenario) override;
    void CalcFinalRR_B(int row, bool isFirstScenario) override;
    void AddFloatingBalance(int row) override;
    void AccumulatePoolResults(bool isFirstScenario, int row) override;
    // ---- 176 to 182: scenario and pool results ----
    void CalcFinalScenarioResults(int scenarioValue, bool isLast) override;
    void CalcIOMaturityConcentration(int scenarioValue, bool isLast) override;
    void CalcScenarioWAFF(bool isFirstScenario) override;
    void CalcAmortisationProfile(bool isFirstScenario) override;
    void CalcPortfolioAdjFactor(int scenarioValue, bool isLast) override;
    void InterpolateScenarioScale(std::vector<double>& scale) override;
    void CopyScenarioScale(std::vector<double>& scale) override;

    AssumptionsEDW& EDWAssumptions() const { return *edwAssumptions_; }
    AlgoState& State() const { return *algoState_; }
    DataContainerEDW& Table() const;

private:
    // "pGeoRegion" and "pRegionNumber" of a row, from its region or else its
    // postcode; with `flagOther` the postcode path also sets "rOtherPostcode"
    // and "rOtherRegion".
    void SetRegionNumber(int row, bool flagOther);
    // "pCurrentValuationDate" and "pValuationDate".
    void SetValuationDates(int row);
    // "pOrigFixedRatePeriodYear", "pApplLoanMargin", "cApplLoanInterestRate".
    void SetApplicableRate(int row);
    // The yearly outstanding balances "pOutstandingBalance0" to "...30" of a
    // row (the years past the remaining term keep their column values).
    void SetYearlyBalances(int row);
    // Whether a loan takes the interest cover route of the base frequency
    // (an interest cover band other than "Class -1" and buy-to-let).
    bool TakesInterestCover(int row);
    // Adds a row's scheduled balance by month 0 to 600 to the run state.
    void AddScheduledBalances(int row);
    // The text of a tape column at a row, in a buffer the steps share.
    const std::string& InputText(const DataFieldBase& column, int row);

    AssumptionsEDW* edwAssumptions_;
    DataContainerEDW* edw_ = nullptr;
    // Lists of the configuration, resolved with each chunk's table; null
    // when the configuration has no such list.
    LookupList* propRegionList_ = nullptr;
    LookupList* postcodeList_ = nullptr;
    std::string textBuffer_;
};
