#pragma once
// The assumption set of the Italian model: the base set plus the Italian
// names of the configuration (the Italian hit vectors and tables, the court
// and out-of-court recovery inputs, the commercial market value declines),
// and the per-scenario maxima of the market value declines that loans on
// several properties take.

#include <string>
#include <vector>

#include "config/assumption_binding.h"
#include "config/assumption_list.h"

// Decimal scalars ("DECIMAL" only).
#define LUMO_ITA_DECIMALS(X) \
    X(aMaxMVDAdjRatio) \
    X(aDPOtiming) \
    X(aLegalRate) \
    X(aPenaltyRate) \
    X(aOTMHitMinPeriod) \
    X(aSmallPropertyMVDThreshold) \
    X(aSmallPropertyMVDHit) \
    X(aAdjustmentRR)

// Integer scalars ("INTEGER" only).
#define LUMO_ITA_INTEGERS(X) X(aSeasoningTotalYears)

// Flags ("BOOLEAN" only).
#define LUMO_ITA_FLAGS(X) \
    X(aUseMaxMVDforMultiProp) \
    X(aUseCMBSRVDTableForMVDNew)

// Vectors ("MATRIX1D"). "aForeclosureCostVariableTable" is declared by the
// base and bound here.
#define LUMO_ITA_VECTORS(X) \
    X(aRegCodeDTIClITA) \
    X(aForeignBorrowerHit) \
    X(aPropertyTypeITARev) \
    X(aPropValuerMVDHitITA) \
    X(aTribunalTimingTable) \
    X(aDefaultableBorrowerHit) \
    X(aPublicEntityHit) \
    X(aOTMHit) \
    X(aOriginationPriorGroupHit) \
    X(aPreAmortisationHit) \
    X(aPropertyValueAdjRRCond1) \
    X(aPropertyValueAdjRRCond2) \
    X(aPropertyValueAdjRRCond3) \
    X(aPropertyValueAdjRRCond4) \
    X(aEmployeeLoanHit) \
    X(aPropertyTypeGroups) \
    X(aCapRR)

// Tables ("MATRIX2D"), read at [value of a list column][scenario].
#define LUMO_ITA_TABLES(X) \
    X(aAmortisationMethodHit) \
    X(aProductTypeHit) \
    X(aRegionConcentrationPDHit) \
    X(aProvinceConcentrationPDHit) \
    X(aRegionConcentrationMVDHit) \
    X(aProvinceConcentrationMVDHit) \
    X(aCreditScoreFromLenderHit) \
    X(aCreditScoreBasedCRIFHit)

// Three-dimensional tables ("MATRIX3D"): commercial market value declines.
#define LUMO_ITA_TABLES3D(X) \
    X(aCMBSRVDTableOld) \
    X(aCMBSRVDTableNew)

class AssumptionsITA : public BoundAssumptions<AssumptionsITA> {
public:
    AssumptionsITA();

    std::string GetMissingAssumptions() override;
    // The Italian names, and the base's variable foreclosure costs, which the
    // Italian hooks bind. The tables are sized by the count of distinct
    // indexes, so a gap in the indexes (1, 2, 5) leaves the highest outside.
    static const AssumptionBinder<AssumptionsITA>& Binder();
    // Every assumption an Italian step reads, the base's names among them,
    // with what a run takes when the configuration leaves one out.
    static const AssumptionList& List();
    // Builds the per-scenario maxima; an empty "aMVDTable", "aCMBSRVDTableNew"
    // or "aCMBSRVDTableOld", or a table without the cells the maxima read,
    // fails with std::out_of_range "invalid vector<T> subscript".
    void SetDerivedAssumptions() override;

    // No Italian scalar has a default of its own: every number starts at 0
    // and every flag at false.
#define LUMO_ITA_DECLARE_DECIMAL(name) double name = 0.0;
    LUMO_ITA_DECIMALS(LUMO_ITA_DECLARE_DECIMAL)
#undef LUMO_ITA_DECLARE_DECIMAL
#define LUMO_ITA_DECLARE_INTEGER(name) int name = 0;
    LUMO_ITA_INTEGERS(LUMO_ITA_DECLARE_INTEGER)
#undef LUMO_ITA_DECLARE_INTEGER
#define LUMO_ITA_DECLARE_FLAG(name) bool name = false;
    LUMO_ITA_FLAGS(LUMO_ITA_DECLARE_FLAG)
#undef LUMO_ITA_DECLARE_FLAG
#define LUMO_ITA_DECLARE_VECTOR(name) std::vector<double> name;
    LUMO_ITA_VECTORS(LUMO_ITA_DECLARE_VECTOR)
#undef LUMO_ITA_DECLARE_VECTOR
#define LUMO_ITA_DECLARE_TABLE(name) Matrix2D name;
    LUMO_ITA_TABLES(LUMO_ITA_DECLARE_TABLE)
#undef LUMO_ITA_DECLARE_TABLE
#define LUMO_ITA_DECLARE_TABLE3D(name) Matrix3D name;
    LUMO_ITA_TABLES3D(LUMO_ITA_DECLARE_TABLE3D)
#undef LUMO_ITA_DECLARE_TABLE3D

    // Derived per scenario column: the largest residential decline of
    // "aMVDTable" over its regions, and the largest commercial decline of the
    // commercial table in use over its first two indexes (entry 0 is 0.0).
    std::vector<double> maxMVDByScenario_;
    std::vector<double> maxCMBSRVDByScenario_;
};
