#pragma once
// The assumption set of the Australian model (code 12): the Australian names
// of the configuration bound into typed members, the two house-price index
// tables (large tables, possibly from external files or the binary cache),
// and the pool values the algorithm works out during the run and the reports
// read back by name.
//
// Several Australian names are members of the base set too, in another shape:
// "aOther1Hit" to "aOther3Hit" are decimals here (vectors in the base) and
// "aJumboAdj" is a vector by jumbo class here (a table in the base). The
// Australian steps read the members of this class; the base members of those
// names stay as the base set leaves them.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/assumption_binding.h"
#include "config/fixed_texts.h"

#define LUMO_AUS_DECIMALS(X)                                                                                 \
    X(aUnderwriting) X(aFTBHitNOR) X(aFTBSeasoningLimit) X(aSelfEmployed) X(aNonResident) X(aRedDocMort)      \
    X(aInvestmentProperty) X(aRegionLimit) X(aRegionPenalty) X(aPostcodeLimit) X(aPostcodePenalty)            \
    X(aEmploymentDataSupplieAdj) X(aFTBIdentifiedFinalAdj) X(aFurtherAdvancedAdj) X(aOtherGlobalFactorAdj)    \
    X(aWaffSentitivityTestAdj) X(aCarryCostRateRR) X(aHighRiskPostcodeMVDHit) X(aCashFactor12Months)         \
    X(aCashFactor24Months) X(aDTIClassDefaultHit) X(aSmsfRate) X(aConcentrationNoLoanLS)                      \
    X(aConcentrationNoLoanExpLoss) X(aConcentrationNoLoanAvgExpLoss) X(aMinFloorPercOfInitPoolHighCutOff)     \
    X(aMinFloorPercOfInitPoolLowCutOff) X(aMinFloorPercOfInitPoolDefault) X(aFixedSwapMargin) X(aStaffLoanHit) \
    X(aOther1Hit) X(aOther2Hit) X(aOther3Hit) X(aPercentConforming) X(aPercentNnConforming)                   \
    X(aBankBillSwapRate) X(aEquilibriumRate) X(aAheadScheduleCutOff)

#define LUMO_AUS_INTEGERS(X) X(aRegionTopNumber) X(aPostcodeTopNumber)

// LIST values: the value code of the item.
#define LUMO_AUS_LISTS(X) X(aOther1HitOperator) X(aOther2HitOperator) X(aOther3HitOperator)

#define LUMO_AUS_BOOLEANS(X)                                                                                  \
    X(aEmploymentDataSupplieAdjApplicableIf) X(aFTBIdentifiedFinalAdjApplicableIf)                            \
    X(aFurtherAdvancedAdjApplicableIf) X(aOtherGlobalFactorApplicableIf) X(aWaffSentitivityTestApplicableIf)  \
    X(aEmploymentDataSupplieAdjApplicableState) X(aFTBIdentifiedFinalAdjApplicableState)                      \
    X(aFurtherAdvancedAdjApplicableState) X(aOtherGlobalFactorApplicableState)                                \
    X(aWaffSentitivityTestApplicableState)

// MATRIX1D of doubles; "aConcentrationNoLoan" holds whole numbers.
#define LUMO_AUS_VECTORS(X)                                                                                   \
    X(aDTIClass) X(aBorrArrears) X(aSeasoningAusHit) X(aBankruptcyDischarge) X(aCraaMonthSinceLast)           \
    X(aCraaDefaultJudgement) X(aGeographicLimit) X(aGeographicPenalty) X(aLoanPurpose) X(aRemainingTermAfterIO) \
    X(aMaxDefaultProbability) X(aMaxMVD) X(aStaffLoanApply) X(aMinimumLS) X(aForeclosureCostTable)            \
    X(aMonthsCarryRR) X(aPropTypeMVDHit) X(aPropertyMedianPrices) X(aJumboAdj) X(aConcentrationNoLoan)       \
    X(aIssuerLmiQaAdj) X(aPeriodDefaultOccurs) X(aTPCInterestRate) X(aTPCAverageLiquidationPeriod)            \
    X(aPercentArrears30Days) X(aProvisionPaymentHoliday) X(aTPCStartMonths) X(aMVDGenericAdj)

// MATRIX1D of ints: insurer ratings by provider code (rating names turned
// into their codes in "lstRatingsList") and criteria regions by MVD area.
#define LUMO_AUS_INT_VECTORS(X) X(aMortInsurerRating) X(aMVDRegionToCriteriaRegion)

#define LUMO_AUS_TABLES(X)                                                                                    \
    X(aDefaultTableConforming) X(aDefaultTableHighLTV) X(aDefaultTableConformingHighLTV)                      \
    X(aMinDefaultProbability) X(aLmiTable)

#define LUMO_AUS_SPECTRA(X)                                                                                   \
    X(lstCLTVClass) X(lstBankruptcyDischarge) X(lstCraaMonthSinceLast) X(lstDefaultJudgementClass)            \
    X(lstPostcodeStateIntermClass) X(lstPostcodeRegionIntermClass) X(lstRemainTermAfterIOClass)               \
    X(lstPostcodeCapitalCityIntermClass) X(lstIlliquidityPropertyAdjClass) X(lstSeasoningDistrib)             \
    X(lstPostcodeMVDIntermClass) X(lstOLTVClassHighLTV)

#define LUMO_AUS_INDEX_TABLES(X) X(aIndexTableAustraliaH) X(aIndexTableAustraliaU)

class AssumptionsAUS : public BoundAssumptions<AssumptionsAUS, SpectrumCopies::kEvery> {
public:
    // Insurer ratings run from 1 to this.
    static constexpr int kWorstRating = 19;
    // Notches 0 to 5 of the insurer ratings.
    static constexpr int kNotches = 6;
    // The global adjustments, in the order of their factors.
    static constexpr int kGlobalAdjustments = 5;

    AssumptionsAUS();

    std::string GetMissingAssumptions() override;
    // The Australian names but the index tables, which the Australian hooks
    // bind, and the concentration lists the reports read by name.
    static const AssumptionBinder<AssumptionsAUS>& Binder();
    // What the Australian steps read of the assumptions, the base's names
    // among them (assumption_list_aus.cpp).
    static const AssumptionList& List();
    // Resets the global adjustments and clamps aIndexEndDate into
    // aIndexStartDate .. aIndexEndDateLimit; names the lists' slips
    // (NameListSlips).
    void SetDerivedAssumptions() override;
    // The insurers the reports read ("Genworth", "QBE"), items of
    // "lstLoanMIProvider", and the listed cities that "lstCapitalCity"
    // holds, items of "lstMVDArea".
    std::vector<FixedText> FixedTexts() const override;
    // The capital cities whose illiquidity area "lstMVDArea" gives.
    static constexpr std::string_view kListedCities[] = {"Canberra", "Darwin", "Hobart"};
    void RegisterLargeAssumptions() override;
    // A cell of "aMortInsurerRating" is the name of an item of
    // "lstRatingsList": one that names none is read as rating 1 (named).
    void SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                              int idx3) override;
    // "aHighRiskPostcodeToZone" maps a postcode to a zone, both read as
    // whole numbers (a text that is not one named); a postcode given again
    // in one element takes its later zone (named).
    void SetCountryMapCell(const std::string& name, int code, int cellCode, const std::string& value,
                           const std::string& key1, const std::string& key2) override;
    void SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& cellCode,
                                      const LargeAssumptionValue& value, const std::string& key1,
                                      const std::string& key2) override;
    // The index tables' files (Map2D) are kept, their values read as numbers
    // whatever the cell data type.
    ExternalTableReading ReadsExternalTable(const std::string& name, int code, int cellCode) const override;
    // The Australian members, and the run values under the names the reports
    // read them by.
    AssumptionMember FindAssumption(const std::string& name) const override;

    // Sets back the pool values of the run (concentration lists and hits,
    // pool texts, first-scenario pool balance), so that a logical group's
    // run works from its own loans.
    void ClearRunValues();

    // ---- From the configuration ----

#define LUMO_AUS_DECLARE(type, name) type name{};
#define LUMO_AUS_DECLARE_DOUBLE(name) LUMO_AUS_DECLARE(double, name)
#define LUMO_AUS_DECLARE_INT(name) LUMO_AUS_DECLARE(int, name)
#define LUMO_AUS_DECLARE_BOOL(name) LUMO_AUS_DECLARE(bool, name)
#define LUMO_AUS_DECLARE_VECTOR(name) LUMO_AUS_DECLARE(std::vector<double>, name)
#define LUMO_AUS_DECLARE_INT_VECTOR(name) LUMO_AUS_DECLARE(std::vector<int>, name)
#define LUMO_AUS_DECLARE_TABLE(name) LUMO_AUS_DECLARE(Matrix2D, name)
#define LUMO_AUS_DECLARE_SPECTRUM(name) SpectrumClass* name = nullptr;
#define LUMO_AUS_DECLARE_INDEX(name) LUMO_AUS_DECLARE(TextDoubleMap, name)
    LUMO_AUS_DECIMALS(LUMO_AUS_DECLARE_DOUBLE)
    LUMO_AUS_INTEGERS(LUMO_AUS_DECLARE_INT)
    LUMO_AUS_LISTS(LUMO_AUS_DECLARE_INT)
    LUMO_AUS_BOOLEANS(LUMO_AUS_DECLARE_BOOL)
    LUMO_AUS_VECTORS(LUMO_AUS_DECLARE_VECTOR)
    LUMO_AUS_INT_VECTORS(LUMO_AUS_DECLARE_INT_VECTOR)
    LUMO_AUS_TABLES(LUMO_AUS_DECLARE_TABLE)
    LUMO_AUS_SPECTRA(LUMO_AUS_DECLARE_SPECTRUM)
    LUMO_AUS_INDEX_TABLES(LUMO_AUS_DECLARE_INDEX)
#undef LUMO_AUS_DECLARE_INDEX
#undef LUMO_AUS_DECLARE_SPECTRUM
#undef LUMO_AUS_DECLARE_TABLE
#undef LUMO_AUS_DECLARE_INT_VECTOR
#undef LUMO_AUS_DECLARE_VECTOR
#undef LUMO_AUS_DECLARE_BOOL
#undef LUMO_AUS_DECLARE_INT
#undef LUMO_AUS_DECLARE_DOUBLE
#undef LUMO_AUS_DECLARE
    // Postcode to high-risk zone ("MAP1D").
    IntIntMap aHighRiskPostcodeToZone;

    // ---- Worked out during the run ----

    // Whether the scenario run under way is the chunk's first.
    bool firstScenario_ = false;
    // aLmiTable with every value above 1 taken as 1.
    Matrix2D lmiTableWorking_;
    // Insurer rating of notch n (row) for provider code i (column); column 0
    // (no provider) holds 0. One column per provider of "lstLoanMIProvider"
    // and at least ten.
    std::vector<std::vector<int>> notchTable_;
    // The global adjustments: applied flags, factors (1 + adjustment when
    // applied) and their product, the global default multiplier.
    std::array<bool, kGlobalAdjustments> adjustmentApplied_{};
    std::array<double, kGlobalAdjustments> adjustmentFactor_{1.0, 1.0, 1.0, 1.0, 1.0};
    double globalDefaultMultiplier_ = 1.0;
    // The worst insurer rating and its name in "lstLoanMIRatingLevel".
    int worstInsurerRating_ = 0;
    std::string worstInsurerRatingName_;
    int genworthRating_ = 0;
    int qbeRating_ = 0;
    // The pool texts: the first non-blank loanTextOther1 to 3 of the pool.
    std::array<std::string, 3> poolTexts_;
    // T of the first scenario.
    double firstScenarioPoolBalance_ = 0.0;

    // The concentration lists of the first scenario and the hits by state
    // class, region class and postcode (entry 0 of each list as the reports
    // expect it).
    std::vector<double> acGeographicHit;
    std::vector<double> regionHit_;
    std::unordered_map<int, double> postcodeHit_;
    std::vector<std::string> acTopRegionString;
    std::vector<double> acTopRegionConcent;
    std::vector<double> acTopRegionConcentRatio;
    std::vector<double> acTopRegionHit;
    std::vector<std::string> acTopPostcodeString;
    std::vector<double> acTopPostcodeLimit;
    std::vector<double> acTopPostcodeActual;
    std::vector<double> acTopPostcodeHit;

private:
    TextDoubleMap* IndexTable(const std::string& name);
    // Names a capital city of "lstCapitalCity" that spells a listed city
    // otherwise.
    void NameListSlips() const;
    // Names what a KeyValue of "aHighRiskPostcodeToZone" holds that is not
    // read as written.
    void CheckZoneEntry(const std::string& key, const std::string& zone);

    // The zone texts of the element that gives the map now, by postcode,
    // and that element's number.
    std::map<int, std::string> zoneTexts_;
    int zoneElement_ = 0;
};
