// Every assumption the LTM family binds, in the order its steps read them:
// the pool's regional concentration, then per loan the property values and
// the index, the ratios, the PD and its hits and floors, the loss; last the
// two tables the family sizes but never reads.

#include "families/ltm/assumptions_ltm.h"

namespace {

constexpr WhenAbsent kHeld = WhenAbsent::kHeld;
constexpr WhenAbsent kEndsRun = WhenAbsent::kEndsRun;
constexpr WhenAbsent kNotRead = WhenAbsent::kNotRead;

constexpr const char* kByScenario = "IDX1 scenario value";

}  // namespace

const AssumptionList& AssumptionsLTM::List() {
    static const AssumptionList list({
        // ---- The pool's regional concentration ----
        {"aPopulationDistrib", "IDX1 region ID (lstPropRegion)", kEndsRun},
        {"aGeoConcThresholdFactor", "", kHeld, "every region's threshold is 0"},
        // ---- Property values and the index ----
        {"aIndexStartDate"},
        {"aIndexTable", "IDX1 quarter from aIndexStartDate (its quarter 1)", kEndsRun},
        {"aMVDIndexDate", "", kHeld, "the latest quarter of the index is its first"},
        {"aClosingDate", "", kHeld, "the deal must override it: the run ends with UPDATE THESE ASSUMPTIONS"},
        // ---- Ratios ----
        {"aPTI_Class", "", kHeld, "the PTI class of a loan without income"},
        // ---- Probability of default ----
        {"aDefaultTableAsset1", "IDX1 band of lstOLTVBuckets (the OLTV), IDX2 PTI class", kEndsRun,
         "read for asset type 1"},
        {"aDefaultTableAsset2", "IDX1 band of lstOLTVBuckets (the OLTV), IDX2 PTI class", kEndsRun,
         "read for any other asset type"},
        {"aScenarioMultiplierWithoutRegConc", "IDX1 scenario value, IDX2 asset type", kEndsRun},
        {"aScenarioMultiplierWithRegConc", "IDX1 scenario value, IDX2 asset type", kEndsRun},
        {"aOriginatorAdj", "IDX1 iOriginator", kEndsRun},
        {"aPerformanceAdjFactor", "", kHeld, "every loan's hit product is 0"},
        {"aOriginalTermAdj", "IDX1 band of lstOriginalTermBuckets, IDX2 asset type", kEndsRun},
        {"aOriginationYearAdj", "IDX1 band of lstOriginationYearBuckets", kEndsRun},
        {"aMinimumWageTable", "IDX1 band of lstMinWageBuckets", kEndsRun},
        {"aPropertySegmentAdj", "IDX1 band of lstPropertySegmentBuckets, IDX2 asset type", kEndsRun},
        {"aSubsidyAdj", "IDX1 iSubsidy, IDX2 asset type", kEndsRun, "read for a loan with a subsidy code above 0"},
        {"aPaymentFormAdj", "IDX1 iCollectionForm", kEndsRun, "read for a loan with a collection form above 0"},
        {"aDefaultTableArrears", "IDX1 iDaysInArrears, IDX2 scenario value", kEndsRun},
        {"aDefaultTableModified", kByScenario, kEndsRun},
        // ---- Loss ----
        {"aHPDTable", kByScenario, kEndsRun},
        {"aFSAAdj"},
        {"aForeclosureCostVariable"},
        // ---- Sized, never read ----
        {"aAssetType", "IDX1 asset type", kNotRead},
        {"aCPR", "IDX1 and IDX2 as configured", kNotRead},
    });
    return list;
}
