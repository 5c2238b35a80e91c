#pragma once
// What the assumption sets of the EDW and UKP families share: the names both
// bind (each listed once below, with its kind), the area list, the interest
// exposure matrix kept as configured, and the working members both
// algorithms keep between their steps. A family's set derives from
// AssumptionsFamilyCountry<Set> and joins its own names to the shared ones
// (FamilyBinder).
//
// Several shared names are base names of another shape (aUnderwriterHit,
// aOther1Hit to aOther3Hit, aForeclosureCostFixed and aForeclosureCostVariable
// are numbers here, aLoanPurposeHit and aMortgageRepaymentType vectors,
// aCertificationTypeHit a two-dimensional table): the members below hide the
// base ones, and the steps and the report bindings (FindAssumption) read
// these. aDateRun, the index dates, aIndexTable, aDefaultTable,
// aDefaultTableArrears, aAggressiveLendingHit, aSustitutionHit and
// lstCurrentArrearsClass are the base members themselves.

#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "families/common/family_assumption_binding.h"

// Decimals (code 0).
#define LUMO_FAMILY_COUNTRY_DECIMALS(X, K, T) \
    X(K, T, aIOMaturityConcTreshold) X(K, T, aAverageCDR) X(K, T, aCPR) X(K, T, aInterestRate) X(K, T, aIOPerc) \
    X(K, T, aAssumedRefRate) X(K, T, aAssumedLoanMargin) X(K, T, aGeoConcThresholdFactor) X(K, T, aUnderwriterHit) \
    X(K, T, aFractionedSubrogateLoanHit) X(K, T, aStressedSmallPropValueAdj) X(K, T, aStressedJumboPropValueAdj) \
    X(K, T, aTotalOrigBalanceSFApp) X(K, T, aPortfolioAdjFactorAssPortfolio1) X(K, T, aPortfolioAdjFactorHit1) \
    X(K, T, aPortfolioAdjFactorAssPortfolio2) X(K, T, aPortfolioAdjFactorHit2) \
    X(K, T, aPortfolioAdjFactorAssPortfolio3) X(K, T, aPortfolioAdjFactorHit3) \
    X(K, T, aPortfolioAdjFactorAssPortfolio4) X(K, T, aPortfolioAdjFactorHit4) \
    X(K, T, aPortfolioAdjFactorAssPortfolio5) X(K, T, aPortfolioAdjFactorHit5) X(K, T, aPerformanceRatioThreshold) \
    X(K, T, aConstructionHit) X(K, T, aLien) X(K, T, aForeclosureCostFixed) X(K, T, aForeclosureCostVariable) \
    X(K, T, aOther1Hit) X(K, T, aOther2Hit) X(K, T, aOther3Hit) X(K, T, aOther4Adj) X(K, T, aOther5Adj) \
    X(K, T, aInsuranceInvestementMortgageHit) X(K, T, aTimingDelayedRecOutDefault) X(K, T, aStartRate) \
    X(K, T, aAssumedMonthsArrearRestructuring) X(K, T, aPortfolioLossFloorAAA) X(K, T, aDTI_DSCR_Class)

// Dates (code 2) besides the base dates aDateRun, aIndexStartDate,
// aIndexEndDate and aIndexEndDateLimit.
#define LUMO_FAMILY_COUNTRY_DATES(X, K, T) X(K, T, aRevolvingEndDate) X(K, T, aClosingDate) X(K, T, aMVDIndexDate)

// Booleans (code 5).
#define LUMO_FAMILY_COUNTRY_FLAGS(X, K, T) X(K, T, aDTICalculate) X(K, T, aSurveillance)

// Vectors (code 6) besides the base vectors aAggressiveLendingHit and
// aSustitutionHit and aIOExposureFFMatrix, which is sized apart.
#define LUMO_FAMILY_COUNTRY_VECTORS(X, K, T) \
    X(K, T, aAVMHaircut) X(K, T, aValuationAdj) X(K, T, aLossFloorScalingFactor) \
    X(K, T, aBankruptcyVoluntaryArrangementHit) X(K, T, aOccupancyTypeHit) X(K, T, aLoanPurposeHit) \
    X(K, T, aOriginationChannelHit) X(K, T, aIRTypeHit) X(K, T, aSharedOwnershipHit) X(K, T, aSmallJumboValues) \
    X(K, T, aLargeJumboValues) X(K, T, aCommercialMVDAdjustment) X(K, T, aGeoRegionToGeoArea) \
    X(K, T, aPostcodeToGeoRegion) X(K, T, aMortgageRepaymentType) X(K, T, aMandateCredit) X(K, T, aCCJHit) \
    X(K, T, aMidDefaultDistr) X(K, T, aPopulationDistrib) X(K, T, aRRCap) X(K, T, aPaymentTypeHit) \
    X(K, T, aRestructuringArrangmentHit) X(K, T, aPAFCap) X(K, T, aPAFFloor) X(K, T, aOriginalTerm)

// Tables (code 7) besides the base tables aDefaultTable, aIndexTable and
// aDefaultTableArrears.
#define LUMO_FAMILY_COUNTRY_TABLES(X, K, T) \
    X(K, T, aSubsidisedIndexTable) X(K, T, aCertificationTypeHit) X(K, T, aHPDTable) X(K, T, aInterestOnlyHit) \
    X(K, T, aPaymentRatio) X(K, T, aMortgageConversionFactor)

// Spectra, bound by their code, besides the base lstCurrentArrearsClass.
#define LUMO_FAMILY_COUNTRY_SPECTRA(X, K, T) \
    X(K, T, lstOLTVBuckets) X(K, T, lstDTIBuckets) X(K, T, lstICRBuckets) X(K, T, lstAVMClass) \
    X(K, T, lstIOCLTVClass) X(K, T, lstIORTMClass) X(K, T, lstRestructuringArrears) X(K, T, lstPAFYears)

// Every shared name of the set's own as X(binder kind, member type, name).
#define LUMO_FAMILY_COUNTRY_NAMES(X)                            \
    LUMO_FAMILY_COUNTRY_DECIMALS(X, Decimal, double)            \
    LUMO_FAMILY_COUNTRY_DATES(X, DateValue, Date)               \
    X(Integer, int, aInterestPayFreq)                           \
    X(List, int, aLoanType)                                     \
    LUMO_FAMILY_COUNTRY_FLAGS(X, Boolean, bool)                 \
    LUMO_FAMILY_COUNTRY_VECTORS(X, Vector, std::vector<double>) \
    LUMO_FAMILY_COUNTRY_TABLES(X, Table, Matrix2D)              \
    LUMO_FAMILY_COUNTRY_SPECTRA(X, Spectrum, SpectrumClass*)

template <class Set>
class AssumptionsFamilyCountry : public FamilyBoundAssumptions<Set> {
public:
    // The scenario values the per-scenario members hold (0 to 7).
    static constexpr int kScenarioValues = 8;

    // The per-scenario members hold every scenario value from the start, so
    // the steps never write past them, whatever the configuration gives.
    AssumptionsFamilyCountry()
        : aIOExposureFFMatrix(kScenarioValues, 0.0),
          ScenarioLossFloor_(kScenarioValues, 0.0),
          ScenarioMultiplierAdj_(kScenarioValues, 0.0),
          configuredIOExposureFFMatrix_(kScenarioValues, 0.0) {}

    // Keeps "lstQuarnGeoArea"; every other list is the base's.
    void SetLookupList(LookupList* list) override {
        if (list != nullptr && list->GetCode() == "lstQuarnGeoArea") lstQuarnGeoArea = list;
    }

    // aIOExposureFFMatrix as the configuration gave it (the final pool steps
    // write WAFF values into the member itself).
    const std::vector<double>& ConfiguredIOExposureFFMatrix() const { return configuredIOExposureFFMatrix_; }

    // Spectra and lists are owned by the base's registers; null until given.
#define LUMO_FAMILY_COUNTRY_DECLARE(kind, type, name) type name{};
    LUMO_FAMILY_COUNTRY_NAMES(LUMO_FAMILY_COUNTRY_DECLARE)
#undef LUMO_FAMILY_COUNTRY_DECLARE
    // One entry per scenario value.
    std::vector<double> aIOExposureFFMatrix;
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
    // By scenario value 0 to 7: the scenario multiplier after the geographic
    // concentration adjustment.
    std::vector<double> ScenarioMultiplierAdj_;

protected:
    using SetBinder = AssumptionBinder<Set>;

    // The binder of the shared names joined to the family's `own` entries;
    // `namedHooks` give shared or own names hooks of the family's.
    template <std::size_t N>
    static SetBinder FamilyBinder(const std::array<typename SetBinder::Entry, N>& own,
                                  std::initializer_list<typename SetBinder::NamedHooks> namedHooks = {}) {
        return JoinedBinder<Set>(namedHooks, SharedEntries(), own);
    }

    // Whatever the name: sizing a vector starts the loss floors again from zero.
    void AfterSizing(int code) override {
        if (code == assumption_code::kMatrix1D) ScenarioLossFloor_.assign(kScenarioValues, 0.0);
    }

private:
    static auto SharedEntries() {
        // One entry per scenario value, whatever the configuration gives.
        constexpr typename SetBinder::Hooks kIOExposure{
            .afterCell = [](Set& set, int) { set.configuredIOExposureFFMatrix_ = set.aIOExposureFFMatrix; },
            .size =
                [](Set& set, const TableRead&) {
                    set.aIOExposureFFMatrix.assign(kScenarioValues, 0.0);
                    set.configuredIOExposureFFMatrix_ = set.aIOExposureFFMatrix;
                },
        };
#define LUMO_FAMILY_COUNTRY_BIND(kind, type, name) LUMO_BIND(Set, kind, name),
        return std::array{
            LUMO_FAMILY_COUNTRY_NAMES(LUMO_FAMILY_COUNTRY_BIND)
            // The base members of shared names.
            LUMO_FAMILY_COUNTRY_BIND(DateValue, Date, aDateRun)
            LUMO_FAMILY_COUNTRY_BIND(DateValue, Date, aIndexStartDate)
            LUMO_FAMILY_COUNTRY_BIND(DateValue, Date, aIndexEndDate)
            LUMO_FAMILY_COUNTRY_BIND(DateValue, Date, aIndexEndDateLimit)
            LUMO_FAMILY_COUNTRY_BIND(Vector, std::vector<double>, aAggressiveLendingHit)
            LUMO_FAMILY_COUNTRY_BIND(Vector, std::vector<double>, aSustitutionHit)
            LUMO_FAMILY_COUNTRY_BIND(Table, Matrix2D, aDefaultTable)
            LUMO_FAMILY_COUNTRY_BIND(Table, Matrix2D, aIndexTable)
            LUMO_FAMILY_COUNTRY_BIND(Table, Matrix2D, aDefaultTableArrears)
            LUMO_FAMILY_COUNTRY_BIND(Spectrum, SpectrumClass*, lstCurrentArrearsClass)
            LUMO_BIND(Set, Vector, aIOExposureFFMatrix, kIOExposure),
        };
#undef LUMO_FAMILY_COUNTRY_BIND
    }

    std::vector<double> configuredIOExposureFFMatrix_;
};
