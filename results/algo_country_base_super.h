#pragma once
// The interface of every credit algorithm. The run driver and the chunk
// manager call these operations phase by phase; the report engine reaches the
// pool-result getters by name. The declaration order is the slot order that
// the template families extend with their own operations, so new operations
// go behind the destructor's slot in a derived class, never in between.
//
// Every operation but SetCountryDataContainer has a default that does nothing
// or answers 0.0, the empty text or false, so a model overrides only the
// steps it needs.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class Assumptions;
class AlgoState;
class DataContainer;

namespace lumo::files {
class RunFiles;
}  // namespace lumo::files

namespace rmbs::global {
class OutputSerialisedStream;
class InputSerialisedStream;
}  // namespace rmbs::global

// The row indexes filed under one key of a grouping map, in filing order.
using LoanGroup = std::vector<int>;

// Slot numbers of the operations, for the managers of the families and tests.
enum class AlgoSlot : int {
    ResetState = 0,
    ExcludeLoan,
    IncludeLoan,
    serialiseInputFields,
    deserialiseInputFields,
    SetDataContainer,
    SetCountryDataContainer,
    PrepareBorrowerGroup,
    PreparePropertyGroup,
    PrepareLoan,
    PrepareScenario,
    CalcLoanAmortisation,
    AmortSet,
    AmortSetCommon,
    ReservedHook1,
    GetDTIGroupKey,
    GetBorrowerGroupKey,
    GetPropertyGroupKey,
    GetLogicalGroupKey,
    ReservedHook2,
    ClearExcludedLoanBal,
    CalcPropertyGroups,
    CalcPoolConcentration,
    CheckPoolEligibility,
    CheckLoanEligibility,
    CalcGroupMeanPropValue,
    CalcGroupMeanPropValueCountry,
    CalcLoanPre,
    CalcLoanPreCountry,
    CalcLoanPreCountryEnd,
    CalcLoanTerm,
    CalcMDI,
    CalcGroupTotalBalBorr,
    CalcGroupTotalBalBorrCountry,
    CalcGroupTotalPropValueBorr,
    CalcGroupTotalPropValueBorrCountry,
    CalcGroupTotalMDIBorr,
    CalcGroupTotalMDIBorrCountry,
    CalcPropValueLatestAdj,
    CalcNetIncome,
    CalcIncomeTax,
    CalcGroupPropValueLatestAdj,
    CalcGroupSumMthlyIntPmt,
    CalcPropIndex,
    CalcIndexation,
    CalcIndexedPropValue,
    CalcLTVBand,
    CalcLTV,
    CalcGroupAggregOLTV,
    CalcDTIBorr,
    CalcDTIClass,
    CalcBaseFoF,
    CalcUnderwriterHit,
    CalcBankrupcyOrderHit,
    CalcEmploymentHit,
    CalcFXHit,
    CalcLoanPurposeHit,
    CalcMortgageTypeHit,
    CalcPayFreqHit,
    CalcArrearHit,
    CalcPropPropertyTypeHit,
    CalcIRHit,
    CalcPropPurposeTypeHit,
    CalcPriorMortgArrHit,
    CalcFTBHit,
    ReservedFFStep1,
    CalcConstructionDepositHit,
    CalcPaymethodHit,
    CalcSecurityTypeHit,
    CalcGracePeriodLoanHit,
    CalcSeasoningHit,
    CalcAggressiveLendingHit,
    CalcBorrowerFromMultiFamilyHit,
    CalcForeignBorrowerHit,
    ReservedFFStep2,
    CalcDiffVintageHit,
    CalcGoodPerformanceAdj,
    CalcFoFHitTotal,
    CalcCountryFoFHits,
    CalcFoFAdjperLoan,
    AdjustFoFAdjperLoan,
    CalcServicerCredit,
    CalcBaseMVD,
    CalcMVDHits,
    CalcJumboAdj,
    CalcMVDAdj,
    CalcMVDHitTotal,
    CalcPropertyGroupCLTV,
    CalcPropValuePostMVDAdj,
    ReservedLoanStep,
    CalcLoanRecovery,
    CalcPerBorrowerTotals,
    CalcBorrowerRRAndLS,
    CalcLoanRRAndLS,
    CalcDealResults,
    getEDW_GeoConcentrationExposure,
    getUKP_GeoConcentrationExposure,
    getLTM_GeoConcentrationExposure,
    getEDW_MaxIOMaturityExposure3YPerc,
    getEDW_MaxIOMaturityExposurePeriod3Y,
    getEDW_finalPortfolioAdjFactor,
    getUKP_finalPortfolioAdjFactor,
    getEDW_MaxIOMaturityExposureYear,
    getUKP_MaxIOMaturityExposureYear,
    getEDW_MaxIOMaturityExposureYearPerc,
    getUKP_MaxIOMaturityExposureYearPerc,
    getEDW_TestMaturityConcentration,
    getUKP_MaxIOMaturityExposure3YPerc,
    getUKP_MaxIOMaturityExposurePeriod3Y,
    getUKP_TestMaturityConcentration,
    getEDW_PortfolioAdjFactor,
    getEDW_appliedPaf,
    getEDW_calculatedPaf,
    getWAGL_AM,
    getWAGLInclCC_AM,
    getWAFF_AM,
    getWARR_AM,
    getWARRInclCC_AM,
    getLossTotal,
    getUKP_appliedPaf,
    getUKP_calculatedPaf,
    getUS_rFOFLoanConc,
    getUS_rFOFLoanConcAt,
    getUS_rFOFAdjustedTop,
    getUS_rELLoanConc,
    getUS_rFOFLoanGeoConc,
    getUS_rELLoanGeoConc,
    getUS_rBLossMultiple,
    getUS_rWAN,
    getUS_rGeoMultiple,
    getUS_rFOFLoanConcBase,
    get_UW_FILTER_RESULT,
    getUS_rTopOrigAggrBalance,
    getUS_rTopOrigAggrHit,
    getUS_rTopOrigAggrNames,
    getUS_rRptStressScenario,
    getUS_rTopOrigAggrLoanCnt,
    getUS_FOFAdjusted,
    WriteScenarioResults,
    CalcGeoConcentration,
    CheckRequiredAssumptions,
    GetDealResult,
    GetDealResultComplete,
    GetDealResultTextAt,
    GetDealResultText,
    getCummCutOffBal_AM,
    getPtflEADPrfl_AM,
    GetReservedResult1,
    GetReservedResult2,
    Destructor,
    // The first slot that a template family may add behind the interface.
    FirstFamilySlot
};

class AlgoCountryBaseSuper {
public:
    explicit AlgoCountryBaseSuper(Assumptions* assumptions) : assumptions_(assumptions) {}
    AlgoCountryBaseSuper(Assumptions* assumptions, AlgoState* algoState)
        : assumptions_(assumptions), algoState_(algoState) {}
    AlgoCountryBaseSuper(const AlgoCountryBaseSuper&) = delete;
    AlgoCountryBaseSuper& operator=(const AlgoCountryBaseSuper&) = delete;

    // Filing, binary loan cache and chunk hooks. The run driver calls
    // ResetState before each logical-group run (not before the whole-pool
    // run), so that run state a model never clears holds one group's loans.
    virtual void ResetState() {}
    virtual void ExcludeLoan(int /*row*/) {}
    virtual void IncludeLoan(int /*row*/) {}
    virtual void serialiseInputFields(rmbs::global::OutputSerialisedStream& /*stream*/) {}
    virtual void deserialiseInputFields(rmbs::global::InputSerialisedStream& /*stream*/) {}
    virtual void SetDataContainer(DataContainer* table) {
        dataContainer_ = table;
        SetCountryDataContainer(table);
    }
    virtual void SetCountryDataContainer(DataContainer* table) = 0;

    // Preparation pass and scenario start.
    virtual void PrepareBorrowerGroup(const LoanGroup& /*group*/) {}
    virtual void PreparePropertyGroup(const LoanGroup& /*group*/) {}
    virtual void PrepareLoan(int /*row*/) {}
    virtual void PrepareScenario(bool /*isFirstScenario*/) {}

    // Amortisation and the report operators that feed it.
    virtual void CalcLoanAmortisation(int /*row*/, bool /*isFirstScenario*/) {}
    virtual void AmortSet(double /*index*/, double /*v1*/, double /*v2*/, double /*v3*/,
                          double /*v4*/) {}
    virtual void AmortSetCommon(double /*value*/) {}
    virtual void ReservedHook1(int /*a*/, int /*b*/, int /*c*/) {}

    // Keys of the grouping maps and of the logical groups.
    virtual std::string GetDTIGroupKey(int /*row*/) { return {}; }
    virtual std::string GetBorrowerGroupKey(int /*row*/) { return {}; }
    virtual std::string GetPropertyGroupKey(int /*row*/) { return {}; }
    virtual std::string GetLogicalGroupKey(int /*row*/) { return {}; }
    virtual void ReservedHook2(int /*a*/) {}
    virtual void ClearExcludedLoanBal(int /*row*/) {}

    // Pool-level steps and property groups (phase "LOAN_CALCS").
    virtual void CalcPropertyGroups(int /*rowCount*/) {}
    virtual void CalcPoolConcentration(int /*rowCount*/, bool /*isFirstScenario*/) {}
    virtual void CheckPoolEligibility(int /*rowCount*/) {}
    virtual void CheckLoanEligibility(int /*row*/, bool /*isFirstScenario*/) {}
    virtual void CalcGroupMeanPropValue(const LoanGroup& /*group*/) {}
    virtual void CalcGroupMeanPropValueCountry(const LoanGroup& /*group*/) {}

    // Loan preparation, terms and borrower totals (phases "LOAN_CALCS_PRE",
    // "LOAN_CALCS_POST", "LOAN_CALCS_DTI").
    virtual void CalcLoanPre(int /*row*/) {}
    virtual void CalcLoanPreCountry(int /*row*/) {}
    virtual void CalcLoanPreCountryEnd(int /*row*/) {}
    virtual void CalcLoanTerm(int /*row*/) {}
    virtual void CalcMDI(int /*row*/) {}
    virtual void CalcGroupTotalBalBorr(const LoanGroup& /*group*/) {}
    virtual void CalcGroupTotalBalBorrCountry(const LoanGroup& /*group*/) {}
    virtual void CalcGroupTotalPropValueBorr(const LoanGroup& /*group*/) {}
    virtual void CalcGroupTotalPropValueBorrCountry(const LoanGroup& /*group*/) {}
    virtual void CalcGroupTotalMDIBorr(const LoanGroup& /*group*/) {}
    virtual void CalcGroupTotalMDIBorrCountry(const LoanGroup& /*group*/) {}
    virtual void CalcPropValueLatestAdj(int /*row*/) {}
    virtual void CalcNetIncome(int /*row*/) {}
    virtual void CalcIncomeTax(int /*row*/) {}
    virtual void CalcGroupPropValueLatestAdj(const LoanGroup& /*group*/) {}
    virtual void CalcGroupSumMthlyIntPmt(const LoanGroup& /*group*/) {}

    // Indexation, loan-to-value and debt-to-income (phases "LOAN_CALCS_FF",
    // "LOAN_CALCS_DTI").
    virtual void CalcPropIndex(int /*row*/) {}
    virtual void CalcIndexation(int /*row*/) {}
    virtual void CalcIndexedPropValue(int /*row*/) {}
    virtual void CalcLTVBand(int /*row*/) {}
    virtual void CalcLTV(int /*row*/) {}
    virtual void CalcGroupAggregOLTV(const LoanGroup& /*group*/) {}
    virtual void CalcDTIBorr(int /*row*/) {}
    virtual void CalcDTIClass(int /*row*/) {}

    // Base foreclosure frequency and the hit steps, called per loan in this
    // order (phase "LOAN_CALCS_FF").
    virtual void CalcBaseFoF(int /*row*/) {}
    virtual void CalcUnderwriterHit(int /*row*/) {}
    virtual void CalcBankrupcyOrderHit(int /*row*/) {}
    virtual void CalcEmploymentHit(int /*row*/) {}
    virtual void CalcFXHit(int /*row*/) {}
    virtual void CalcLoanPurposeHit(int /*row*/) {}
    virtual void CalcMortgageTypeHit(int /*row*/) {}
    virtual void CalcPayFreqHit(int /*row*/) {}
    virtual void CalcArrearHit(int /*row*/) {}
    virtual void CalcPropPropertyTypeHit(int /*row*/) {}
    virtual void CalcIRHit(int /*row*/) {}
    virtual void CalcPropPurposeTypeHit(int /*row*/) {}
    virtual void CalcPriorMortgArrHit(int /*row*/) {}
    virtual void CalcFTBHit(int /*row*/) {}
    virtual void ReservedFFStep1(int /*row*/) {}
    virtual void CalcConstructionDepositHit(int /*row*/) {}
    virtual void CalcPaymethodHit(int /*row*/) {}
    virtual void CalcSecurityTypeHit(int /*row*/) {}
    virtual void CalcGracePeriodLoanHit(int /*row*/) {}
    virtual void CalcSeasoningHit(int /*row*/) {}
    virtual void CalcAggressiveLendingHit(int /*row*/) {}
    virtual void CalcBorrowerFromMultiFamilyHit(int /*row*/) {}
    virtual void CalcForeignBorrowerHit(int /*row*/) {}
    virtual void ReservedFFStep2(int /*row*/) {}
    virtual void CalcDiffVintageHit(int /*row*/) {}
    virtual void CalcGoodPerformanceAdj(int /*row*/) {}
    virtual void CalcFoFHitTotal(int /*row*/) {}
    virtual void CalcCountryFoFHits(int /*row*/) {}
    virtual void CalcFoFAdjperLoan(int /*row*/) {}
    virtual void AdjustFoFAdjperLoan(int /*row*/) {}
    virtual void CalcServicerCredit(int /*row*/) {}

    // Market value decline (phase "LOAN_CALCS_RR", parallel part).
    virtual void CalcBaseMVD(int /*row*/) {}
    virtual void CalcMVDHits(int /*row*/) {}
    virtual void CalcJumboAdj(const LoanGroup& /*group*/) {}
    virtual void CalcMVDAdj(int /*row*/) {}
    virtual void CalcMVDHitTotal(int /*row*/) {}
    virtual void CalcPropertyGroupCLTV(const LoanGroup& /*group*/) {}
    virtual void CalcPropValuePostMVDAdj(int /*row*/) {}
    virtual void ReservedLoanStep(int /*row*/) {}

    // Recovery and loss severity (phase "LOAN_CALCS_RR", sequential pass) and
    // the end of a scenario.
    virtual void CalcLoanRecovery(int /*row*/, bool /*isFirstScenario*/) {}
    virtual void CalcPerBorrowerTotals(const LoanGroup& /*group*/) {}
    virtual void CalcBorrowerRRAndLS(const LoanGroup& /*group*/) {}
    virtual void CalcLoanRRAndLS(int /*row*/) {}
    virtual void CalcDealResults() {}

    // Pool-result getters that report definitions reach by name. An int
    // argument is a scenario, year or list position as the report asks.
    virtual double getEDW_GeoConcentrationExposure() { return 0.0; }
    virtual double getUKP_GeoConcentrationExposure() { return 0.0; }
    virtual double getLTM_GeoConcentrationExposure() { return 0.0; }
    virtual double getEDW_MaxIOMaturityExposure3YPerc() { return 0.0; }
    virtual std::string getEDW_MaxIOMaturityExposurePeriod3Y() { return {}; }
    virtual double getEDW_finalPortfolioAdjFactor() { return 0.0; }
    virtual double getUKP_finalPortfolioAdjFactor() { return 0.0; }
    virtual std::string getEDW_MaxIOMaturityExposureYear(int /*index*/) { return {}; }
    virtual std::string getUKP_MaxIOMaturityExposureYear(int /*index*/) { return {}; }
    virtual std::string getEDW_MaxIOMaturityExposureYearPerc(int /*index*/) { return {}; }
    virtual std::string getUKP_MaxIOMaturityExposureYearPerc(int /*index*/) { return {}; }
    virtual std::string getEDW_TestMaturityConcentration() { return {}; }
    virtual double getUKP_MaxIOMaturityExposure3YPerc() { return 0.0; }
    virtual std::string getUKP_MaxIOMaturityExposurePeriod3Y() { return {}; }
    virtual std::string getUKP_TestMaturityConcentration() { return {}; }
    virtual double getEDW_PortfolioAdjFactor() { return 0.0; }
    virtual double getEDW_appliedPaf() { return 0.0; }
    virtual double getEDW_calculatedPaf() { return 0.0; }
    virtual double getWAGL_AM(int /*index*/) { return 0.0; }
    virtual double getWAGLInclCC_AM(int /*index*/) { return 0.0; }
    virtual double getWAFF_AM(int /*index*/) { return 0.0; }
    virtual double getWARR_AM(int /*index*/) { return 0.0; }
    virtual double getWARRInclCC_AM(int /*index*/) { return 0.0; }
    virtual double getLossTotal() { return 0.0; }
    virtual double getUKP_appliedPaf() { return 0.0; }
    virtual double getUKP_calculatedPaf() { return 0.0; }
    virtual double getUS_rFOFLoanConc() { return 0.0; }
    virtual double getUS_rFOFLoanConcAt(int /*index*/) { return 0.0; }
    virtual double getUS_rFOFAdjustedTop(int /*index*/) { return 0.0; }
    virtual double getUS_rELLoanConc(int /*index*/) { return 0.0; }
    virtual double getUS_rFOFLoanGeoConc(int /*index*/) { return 0.0; }
    virtual double getUS_rELLoanGeoConc(int /*index*/) { return 0.0; }
    virtual double getUS_rBLossMultiple(int /*index*/) { return 0.0; }
    virtual double getUS_rWAN() { return 0.0; }
    virtual double getUS_rGeoMultiple() { return 0.0; }
    virtual double getUS_rFOFLoanConcBase() { return 0.0; }
    virtual bool get_UW_FILTER_RESULT(int /*row*/) { return false; }
    virtual double getUS_rTopOrigAggrBalance(int /*index*/) { return 0.0; }
    virtual double getUS_rTopOrigAggrHit(int /*index*/) { return 0.0; }
    virtual std::string getUS_rTopOrigAggrNames(int /*index*/) { return {}; }
    virtual std::string getUS_rRptStressScenario() { return {}; }
    virtual double getUS_rTopOrigAggrLoanCnt(int /*index*/) { return 0.0; }
    virtual double getUS_FOFAdjusted(double /*value*/) { return 0.0; }

    // Run-driver hooks around scenarios and the preparation pass.
    virtual void WriteScenarioResults(const std::vector<int>& /*scenarios*/) {}
    virtual void CalcGeoConcentration() {}
    virtual void CheckRequiredAssumptions() {}

    // Generic pool results of the report definitions.
    virtual double GetDealResult(int /*index*/, int /*resultId*/) { return 0.0; }
    virtual double GetDealResultComplete(int /*index*/, int /*resultId*/) { return 0.0; }
    virtual std::string GetDealResultTextAt(int /*index*/, int /*resultId*/) { return {}; }
    virtual std::string GetDealResultText(int /*resultId*/) { return {}; }
    virtual double getCummCutOffBal_AM(int /*index*/) { return 0.0; }
    virtual double getPtflEADPrfl_AM(int /*index*/) { return 0.0; }
    virtual double GetReservedResult1(int /*a*/, int /*b*/) { return 0.0; }
    virtual double GetReservedResult2(int /*a*/, int /*b*/) { return 0.0; }

    // Releases nothing of the interface's own: the loan table, the
    // assumptions and the run state belong to their creators.
    virtual ~AlgoCountryBaseSuper() = default;

    DataContainer* GetDataContainer() const { return dataContainer_; }
    Assumptions* GetAssumptions() const { return assumptions_; }
    AlgoState* GetAlgoState() const { return algoState_; }
    // The run's output files, which a model's own files join, so that they
    // take their names with the run's other files or not at all. The run
    // driver sets them; OutputFiles() throws std::logic_error before.
    void SetOutputFiles(lumo::files::RunFiles* files) { outputFiles_ = files; }
    lumo::files::RunFiles& OutputFiles() const {
        if (!outputFiles_) throw std::logic_error("The run's output files are not set");
        return *outputFiles_;
    }

protected:
    DataContainer* dataContainer_ = nullptr;  // the current chunk's table, not owned
    Assumptions* assumptions_ = nullptr;      // not owned
    AlgoState* algoState_ = nullptr;          // not owned; unset for most countries
    lumo::files::RunFiles* outputFiles_ = nullptr;  // not owned

public:
    // The logical group being run, as the run driver names it; empty in the
    // whole-pool run. Models that write files of their own name them by it.
    std::string logicalGroupName_;
    // The getters the model answers, as its registration gives them
    // (engine/country_registry.h): names, or beginnings of names followed by
    // "*". Set by the run driver; unset (an algorithm a test builds), every
    // getter is read.
    std::optional<std::vector<std::string>> ownGetters_;
};
