#pragma once
// The assumption set of the EDW family: every value, vector, table, spectrum
// and list the EDW algorithm reads, bound by its assumption name, and the
// working members the algorithm keeps between its steps. It replaces the
// base set's binding altogether, so the base names are not bound here.
//
// Several EDW names are base names of another shape (aFTBHit, aOther1Hit to
// aOther3Hit, aUnderwriterHit, aForeclosureCostFixed and
// aForeclosureCostVariable are numbers here, aPayFreqHit, aLoanPurposeHit and
// aMortgageRepaymentType vectors, aCertificationTypeHit a two-dimensional
// table): the members below hide the base ones, and the steps and the report
// bindings (FindAssumption) read these. aDateRun, the index dates, aIndexTable,
// aDefaultTable, aDefaultTableArrears, aAggressiveLendingHit, aSustitutionHit
// and lstCurrentArrearsClass are the base members themselves.

#include <map>
#include <string>
#include <vector>

#include "families/common/assumptions_family.h"

class AssumptionsEDW : public AssumptionsFamily {
public:
    // The scenario values the per-scenario members hold (0 to 7).
    static constexpr int kScenarioValues = 8;

    AssumptionsEDW();

    void SetLookupList(LookupList* list) override;
    void SetValueAssumption(const std::string& name, int code, const std::string& value,
                            const std::string& listCode) override;
    // Cell stores are checked: outside the five tables the Part tests
    // ("invalid vector<T> subscript"), "ASSUMPTION MatrixIndex,Assumption:
    // <name> [i][j]".
    void SetMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                       int idx3) override;
    void SetSpectrum(const xercesc::DOMElement* spectrum) override;
    std::string GetMissingAssumptions() override;
    void SetDerivedAssumptions() override;
    AssumptionMember FindAssumption(const std::string& name) const override;

    // aIOExposureFFMatrix as the configuration gave it (the final pool steps
    // write WAFF values into the member itself).
    const std::vector<double>& ConfiguredIOExposureFFMatrix() const { return configuredIOExposureFFMatrix_; }

    // ---- Decimals ----
    double aIOMaturityConcTreshold = 0, aAverageCDR = 0, aCPR = 0, aInterestRate = 0, aIOPerc = 0,
           aAssumedRefRate = 0, aAssumedLoanMargin = 0, aGeoConcThresholdFactor = 0, aUnderwriterHit = 0,
           aFTBHit = 0, aFractionedSubrogateLoanHit = 0, aStressedSmallPropValueAdj = 0,
           aStressedJumboPropValueAdj = 0, aTotalOrigBalanceSFApp = 0, aPortfolioAdjFactorAssPortfolio1 = 0,
           aPortfolioAdjFactorHit1 = 0, aPortfolioAdjFactorAssPortfolio2 = 0, aPortfolioAdjFactorHit2 = 0,
           aPortfolioAdjFactorAssPortfolio3 = 0, aPortfolioAdjFactorHit3 = 0, aPortfolioAdjFactorAssPortfolio4 = 0,
           aPortfolioAdjFactorHit4 = 0, aPortfolioAdjFactorAssPortfolio5 = 0, aPortfolioAdjFactorHit5 = 0,
           aPerformanceRatioThreshold = 0, aConstructionHit = 0, aLien = 0, aForeclosureCostFixed = 0,
           aForeclosureCostVariable = 0, aFSAAdj = 0, aOther1Hit = 0, aOther2Hit = 0, aOther3Hit = 0,
           aOther4Adj = 0, aOther5Adj = 0, aInsuranceInvestementMortgageHit = 0, aTimingDelayedRecOutDefault = 0,
           aStartRate = 0, aAssumedMonthsArrearRestructuring = 0, aPortfolioLossFloorAAA = 0,
           aDTI_DSCR_Class = 0;
    // ---- Integer, dates (besides the base dates), list value, flags ----
    int aInterestPayFreq = 0;
    Date aRevolvingEndDate, aClosingDate, aMVDIndexDate;
    int aLoanType = 0;
    bool aDTICalculate = false, aSurveillance = false;
    // ---- Vectors ----
    std::vector<double> aAVMHaircut, aValuationAdj, aLossFloorScalingFactor, aForeignBorrowerHit,
        aBankruptcyVoluntaryArrangementHit, aOccupancyTypeHit, aPayFreqHit, aLoanPurposeHit, aOriginationChannelHit,
        aIRTypeHit, aSharedOwnershipHit, aGeoAreaToJumboGroup, aSmallJumboValues, aLargeJumboValues,
        aCommercialMVDAdjustment, aGeoRegionToGeoArea, aPostcodeToGeoRegion, aMortgageRepaymentType, aMandateCredit,
        aBKRHit, aCCJHit, aMidDefaultDistr, aFrontDefaultDistr, aBackDefaultDistr, aPopulationDistrib, aRRCap,
        aPaymentTypeHit, aGuaranteeProviderHit, aRestructuringArrangmentHit, aPAFCap, aPAFFloor,
        aIOExposureFFMatrix, aOriginalTerm;
    // ---- Tables ----
    Matrix2D aSubsidisedIndexTable, aCertificationTypeHit, aHPDTable, aForeclosureTiming, aInterestOnlyHit,
        aScenarioMultiplier, aGeoScenarioMultiplier, aPaymentRatio, aMortgageConversionFactor;
    // ---- Spectra (owned by the base's spectrum register) and the area list ----
    SpectrumClass *lstOLTVBuckets = nullptr, *lstDTIBuckets = nullptr, *lstICRBuckets = nullptr,
                  *lstAVMClass = nullptr, *lstIOCLTVClass = nullptr, *lstIORTMClass = nullptr,
                  *lstRestructuringArrears = nullptr, *lstPAFYears = nullptr;
    LookupList* lstQuarnGeoArea = nullptr;

    // ---- Working members of the algorithm ----
    // Positions on the complete rating scale: the current scenario, the
    // value below it, "EXP"; the scenario value of "B".
    int CurrentScalePos_ = 0;
    int PreviousScalePos_ = 0;
    int ExpScalePos_ = 0;
    int ScenarioValueB_ = 0;
    // Scale position of every scenario value run so far.
    std::map<int, int> ScalePosOfScenario_;
    // By scenario value 0 to 7.
    std::vector<double> ScenarioLossFloor_;
    bool RestructuringHitActive_ = true;
    std::vector<double> ScenarioMultiplierAdj_;
    // Rows of aIndexTable minus 1.
    double UsableIndexQuarters_ = 0;

protected:
    void SizeFamilyMatrix(const std::string& name, int code, const xercesc::DOMElement* element) override;
    bool IsFamilyTable(const std::string& name) const override;

private:
    std::vector<double> configuredIOExposureFFMatrix_;
};
