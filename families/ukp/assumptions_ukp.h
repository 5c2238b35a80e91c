#pragma once
// The assumption set of the UKP family: every value, vector, table, spectrum
// and list the UKP algorithm reads, bound by its assumption name, and the
// working members the algorithm keeps between its steps. It replaces the
// base set's binding altogether, so the base names are not bound here.
//
// Several UKP names are base names of another shape (aUnderwriterHit,
// aOther1Hit to aOther3Hit, aForeclosureCostFixed and aForeclosureCostVariable
// are numbers here, aLoanPurposeHit and aMortgageRepaymentType vectors,
// aCertificationTypeHit a two-dimensional table): the members below hide the
// base ones, and the steps and the report bindings (FindAssumption) read
// these. aDateRun, the index dates, aFTBHit, aIndexTable, aDefaultTable,
// aDefaultTableArrears, aMVDTable, aAggressiveLendingHit, aSustitutionHit and
// lstCurrentArrearsClass are the base members themselves.

#include <map>
#include <string>
#include <vector>

#include "families/common/assumptions_family.h"

class AssumptionsUKP : public AssumptionsFamily {
public:
    // The scenario values the per-scenario members hold (0 to 7).
    static constexpr int kScenarioValues = 8;

    AssumptionsUKP();

    void SetLookupList(LookupList* list) override;
    void SetValueAssumption(const std::string& name, int code, const std::string& value,
                            const std::string& listCode) override;
    // Cell stores are checked: "ASSUMPTION MatrixIndex,Assumption: <name>
    // [i][j]" outside the sized table.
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
    double aAverageCDR = 0, aCPR = 0, aInterestRate = 0, aIOPerc = 0, aIOMaturityConcTreshold = 0,
           aDTI_DSCR_Class = 0, aAssumedSVRMarginIncreasing = 0, aAssumedSVRMarginStableDecreasing = 0,
           aAssumedRefRate = 0, aGeoConcThresholdFactor = 0, aUnderwriterHit = 0, aStressedJumboPropValueAdj = 0,
           aPortfolioAdjFactorAssPortfolio1 = 0, aPortfolioAdjFactorAssPortfolio2 = 0,
           aPortfolioAdjFactorAssPortfolio3 = 0, aPortfolioAdjFactorAssPortfolio4 = 0,
           aPortfolioAdjFactorAssPortfolio5 = 0, aPortfolioAdjFactorHit1 = 0, aPortfolioAdjFactorHit2 = 0,
           aPortfolioAdjFactorHit3 = 0, aPortfolioAdjFactorHit4 = 0, aPortfolioAdjFactorHit5 = 0,
           aForeclosureCostFixed = 0, aForeclosureCostVariable = 0, aOther1Hit = 0, aOther2Hit = 0,
           aOther3Hit = 0, aOther4Adj = 0, aOther5Adj = 0, aAssumedMonthsArrearRestructuring = 0,
           aPortfolioLossFloorAAA = 0;
    // Stored for no step.
    double aAssumedLoanMargin = 0, aFractionedSubrogateLoanHit = 0, aStressedSmallPropValueAdj = 0,
           aTotalOrigBalanceSFApp = 0, aPerformanceRatioThreshold = 0, aConstructionHit = 0, aLien = 0,
           aInsuranceInvestementMortgageHit = 0, aTimingDelayedRecOutDefault = 0, aAssumedForeclosurePeriod = 0,
           aStartRate = 0;
    // Months, given as a decimal and kept whole (30.9 is 30).
    int aAssumedIOMaturityExtension = 0;
    // ---- Integer, dates (besides the base dates), list value, flags ----
    int aInterestPayFreq = 0;
    Date aClosingDate, aMVDIndexDate, aRevolvingEndDate;
    int aLoanType = 0;
    bool aDTICalculate = false, aSurveillance = false;
    // ---- Vectors ----
    std::vector<double> aValuationAdj, aLossFloorScalingFactor, aSustainableHPD, aBankruptcyVoluntaryArrangementHit,
        aOccupancyTypeHit, aLoanPurposeHit, aOriginationChannelHit, aIRTypeHit, aLargeJumboValues,
        aCommercialMVDAdjustment, aGeoRegionToGeoArea, aPostcodeToGeoRegion, aCCJHit, aMidDefaultDistr,
        aPopulationDistrib, aFSAAdj, aInterestRateIndexValuesMatrix, aRRCap, aPaymentTypeHit,
        aRestructuringArrangmentHit, aPAFCap, aPAFFloor, aIOExposureFFMatrix, aOriginalTerm, aScenarioMultiplier,
        aGeoScenarioMultiplier, aForeclosureTiming;
    // Stored for no step.
    std::vector<double> aAVMHaircut, aSharedOwnershipHit, aSmallJumboValues, aMortgageRepaymentType, aMandateCredit;
    // ---- Tables ----
    Matrix2D aCertificationTypeHit, aHPDTable, aInterestOnlyHit;
    // Stored for no step.
    Matrix2D aSubsidisedIndexTable, aPaymentRatio, aMortgageConversionFactor;
    // ---- Spectra (owned by the base's spectrum register) and the area list ----
    SpectrumClass *lstSLTVBuckets = nullptr, *lstDTIBuckets = nullptr, *lstICRBuckets = nullptr,
                  *lstCCJBuckets = nullptr, *lstIOCLTVClass = nullptr, *lstIORTMClass = nullptr,
                  *lstRestructuringArrears = nullptr, *lstPAFYears = nullptr, *lstOLTVBuckets = nullptr,
                  *lstAVMClass = nullptr;
    LookupList* lstQuarnGeoArea = nullptr;

    // ---- Derived after loading ----
    // Rows of aIndexTable minus 1: the last quarter the indexation reads.
    int LastIndexQuarter_ = 0;

    // ---- Working members of the algorithm ----
    // Positions on the complete rating scale: the current scenario, the
    // value below it, "EXP"; the scenario value of "B".
    int CurrentScalePos_ = 0;
    int PreviousScalePos_ = 0;
    int ExpScalePos_ = 0;
    int ScenarioValueB_ = 0;
    // Scale position of every scenario value run so far.
    std::map<int, int> ScalePosOfScenario_;
    // aAssumedRefRate less entry 1 of aInterestRateIndexValuesMatrix.
    double AdjustedRefRate_ = 0;
    // By scenario value 0 to 7.
    std::vector<double> ScenarioLossFloor_;
    // The area of a postcode the list does not know: the last entry of
    // aPostcodeToGeoRegion (reports read it by this name).
    int aMissingPostcodeRegion = 0;
    bool RestructuringHitActive_ = true;
    // By scenario value 0 to 7.
    std::vector<double> ScenarioMultiplierAdj_;

protected:
    void SizeFamilyMatrix(const std::string& name, int code, const xercesc::DOMElement* element) override;
    bool IsFamilyTable(const std::string& name) const override;

private:
    std::vector<double> configuredIOExposureFFMatrix_;
};
