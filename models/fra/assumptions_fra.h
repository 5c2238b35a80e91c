#pragma once
// The assumption set of the French model: the base set plus the French hit
// factors and recovery figures, the French default table, the arrears and
// jumbo tables, the region and index-column tables, the two house-price index
// tables keyed by text ("column.date band") and second copies of the French
// spectra.
//
// Several members carry the names of base members: "aDefaultTable",
// "aIndexTable" (a map here, a table in the base), "aIndexStartDate",
// "aIndexEndDate" and the spectrum "lstOLTVClass". The French steps read the
// French member; the default steps the French model keeps read the base one,
// reached as `Assumptions::aDefaultTable`.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/assumption_binding.h"
#include "config/large_assumption.h"

// Decimal scalars, in the order the value hook compares them. Only France
// reads them; reports read them by name.
#define LUMO_FRA_SCALARS(X) \
    X(aForeclCost1) \
    X(aForeclCost2) \
    X(aUnderWritingCautions) \
    X(aUnderWritingServicingQualityHit) \
    X(aEmployeeHit) \
    X(aSelfEmployeeHit) \
    X(aCivilServantHit) \
    X(aUnemployedHit) \
    X(aForeignResidentHit) \
    X(aNocappedFloatersHit) \
    X(aIOHit) \
    X(aPaymentQuarterlyHit) \
    X(aPaymentSemiAnnualHit) \
    X(aPaymentAnnualHit) \
    X(aFreeInterestRatesHit) \
    X(aFirstLienMortgageHit) \
    X(aSecondLienMortgageHit) \
    X(aInsuranceGuaranteeHit) \
    X(aFirstHomeHit) \
    X(aSecondHomeHit) \
    X(aInvestmentPropHit)

// Date scalars (day number 0 until set).
#define LUMO_FRA_DATES(X) \
    X(aIndexStartDate) \
    X(aIndexEndDate) \
    X(aMVDTriggerDate)

// Flags: true only for "TRUE", "True" and "true".
#define LUMO_FRA_FLAGS(X) \
    X(aIndexingPropertyValueSystem) \
    X(aMVDbyDistrictParis)

// Matrix1D of numbers.
#define LUMO_FRA_VECTORS(X) \
    X(aFFHitsAssumptions) \
    X(aCreditGivenToCL) \
    X(aCautionsForeclosurePeriodPercent) \
    X(aUnsecuredPortion) \
    X(aUnsecuredRecovery) \
    X(aCautionsForeclosurePeriod) \
    X(aStressScenarioOffset) \
    X(aRatingScenarioMultiple)

// Matrix1D of integers: each cell holds the integer at the start of its text.
#define LUMO_FRA_INT_VECTORS(X) \
    X(aJumboOffset) \
    X(aDelayForAccruedInterest) \
    X(aNumberIndexTable) \
    X(aNumberIndexTableParis)

// Matrix2D of numbers.
#define LUMO_FRA_TABLES(X) \
    X(aDefaultTable) \
    X(aFFoFLoansInArrears) \
    X(aRatingScenarioPercentile)

// The house-price index tables (Map2D), kept as large tables.
#define LUMO_FRA_INDEX_MAPS(X) \
    X(aIndexTableParisCorseDomTom) \
    X(aIndexTable)

// The spectra the set keeps a copy of, in the order the hook compares them.
#define LUMO_FRA_SPECTRA(X) \
    X(lstCCJTotalNumClass) \
    X(lstRptDTIClass) \
    X(lstRptBucketsOLTV) \
    X(lstJumboClass) \
    X(lstOLTVClass) \
    X(lstRegionIndexKeyClass) \
    X(lstRegionIndexKeyMVDClass) \
    X(lstPostCodeParisCorseDomTomClass) \
    X(lstIndexTableParisDateClass) \
    X(lstIndexTableDateClass) \
    X(lstFrenchJumboAndMiniFactorClass) \
    X(lstPostCodeJumboClass) \
    X(lstDateIndexClass) \
    X(lstDateIndexParisClass)

class AssumptionsFRA : public BoundAssumptions<AssumptionsFRA, SpectrumCopies::kOwnCodes> {
public:
    AssumptionsFRA();

    std::string GetMissingAssumptions() override;
    // The French names but the index maps, which the French hooks bind. Only
    // the French spectra get a copy of their own; the base keeps its binding
    // of "lstOLTVClass" to the first.
    static const AssumptionBinder<AssumptionsFRA>& Binder();
    // What the French steps read of the assumptions (assumption_list_fra.cpp).
    static const AssumptionList& List();
    // The binder's description, with what an index map holds, which the
    // hooks take.
    std::optional<AssumptionDescription> DescribeAssumption(const std::string& name) const override;
    // aToday takes the run date. Names each region of "aMVDTableRegion"
    // that names no item of "lstRegionIndex", or that is read outside the
    // Paris group though it differs from one of its names only in letter
    // case.
    void SetDerivedAssumptions() override;
    // The regions whose house-price index is the table of Paris, Ile de
    // France, Corsica and the overseas regions ("aIndexTableParisCorseDomTom").
    static constexpr std::array<std::string_view, 4> kParisGroup{"Paris", "Ile de France", "Corse", "DOM-TOM"};
    // Every store is checked: an index outside the sized table ends the load
    // with "ASSUMPTION MatrixIndex,Assumption: <name> [IDX1][IDX2]", any other
    // failure (a cell of another shape than the table's) with
    // "ASSUMPTION Loading,Assumption:: <name>". A cell of "aJumboHits3DFRA"
    // rebuilds that whole table from "aRatingScenarioPercentile"; when that
    // table falls short, the MatrixIndex text of the cell is followed by
    // ",assumption aRatingScenarioPercentile".
    void SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                              int idx3) override;
    void SetCountryMapCell(const std::string& name, int code, int cellCode, const std::string& value,
                           const std::string& key1, const std::string& key2) override;
    void SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& cellCode,
                                      const LargeAssumptionValue& value, const std::string& key1,
                                      const std::string& key2) override;
    void RegisterLargeAssumptions() override;

    // The jumbo table's shape: bands 1 to 13, jumbo columns 1 to 3, rating
    // scenarios 1 to 6, each after an unused position 0.
    static constexpr int kJumboBands = 13;
    static constexpr int kJumboColumns = 3;
    static constexpr int kJumboScenarios = 6;

#define LUMO_FRA_DECLARE(type, name) type name{};
#define LUMO_FRA_DECLARE_SCALAR(name) LUMO_FRA_DECLARE(double, name)
#define LUMO_FRA_DECLARE_DATE(name) LUMO_FRA_DECLARE(Date, name)
#define LUMO_FRA_DECLARE_FLAG(name) LUMO_FRA_DECLARE(bool, name)
#define LUMO_FRA_DECLARE_VECTOR(name) LUMO_FRA_DECLARE(std::vector<double>, name)
#define LUMO_FRA_DECLARE_INT_VECTOR(name) LUMO_FRA_DECLARE(std::vector<int>, name)
#define LUMO_FRA_DECLARE_TABLE(name) LUMO_FRA_DECLARE(Matrix2D, name)
#define LUMO_FRA_DECLARE_MAP(name) LUMO_FRA_DECLARE(TextDoubleMap, name)
#define LUMO_FRA_DECLARE_SPECTRUM(name) SpectrumClass* name = nullptr;
    LUMO_FRA_SCALARS(LUMO_FRA_DECLARE_SCALAR)
    LUMO_FRA_DATES(LUMO_FRA_DECLARE_DATE)
    LUMO_FRA_FLAGS(LUMO_FRA_DECLARE_FLAG)
    LUMO_FRA_VECTORS(LUMO_FRA_DECLARE_VECTOR)
    LUMO_FRA_INT_VECTORS(LUMO_FRA_DECLARE_INT_VECTOR)
    LUMO_FRA_TABLES(LUMO_FRA_DECLARE_TABLE)
    LUMO_FRA_INDEX_MAPS(LUMO_FRA_DECLARE_MAP)
    LUMO_FRA_SPECTRA(LUMO_FRA_DECLARE_SPECTRUM)
#undef LUMO_FRA_DECLARE_SPECTRUM
#undef LUMO_FRA_DECLARE_MAP
#undef LUMO_FRA_DECLARE_TABLE
#undef LUMO_FRA_DECLARE_INT_VECTOR
#undef LUMO_FRA_DECLARE_VECTOR
#undef LUMO_FRA_DECLARE_FLAG
#undef LUMO_FRA_DECLARE_DATE
#undef LUMO_FRA_DECLARE_SCALAR
#undef LUMO_FRA_DECLARE
    // Region names by the band of the region key.
    std::vector<std::string> aMVDTableRegion;
    // [jumbo band][jumbo column][rating scenario].
    Matrix3D aJumboHits3DFRA;

private:
    // The findings on the region names of "aMVDTableRegion".
    void CheckRegionNames() const;
    // Rebuilds aJumboHits3DFRA from aRatingScenarioPercentile.
    void RebuildJumboHits();
    // Whether aRatingScenarioPercentile holds the four percentiles of every
    // scenario the rebuild reads.
    bool PercentilesBuildJumboHits() const;
    TextDoubleMap* IndexMap(const std::string& name);
};
