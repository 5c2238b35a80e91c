// Every assumption the LTM family binds, in the order its steps read them:
// the pool's regional concentration, then per loan the property values and
// the index, the ratios, the PD and its hits and floors, the loss; last the
// two tables the family sizes but never reads.

#include "families/ltm/assumptions_ltm.h"

const AssumptionList& AssumptionsLTM::List() {
    static const AssumptionList list({
        // ---- The pool's regional concentration ----
        ReadOtherwise{{"aPopulationDistrib", "IDX1 region ID (lstPropRegion)", WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aGeoConcThresholdFactor", "", WhenAbsent::kHeld, "every region's threshold is 0"}},
        // ---- Property values and the index ----
        ReadOtherwise{{"aIndexStartDate", "", WhenAbsent::kHeld}},
        ReadOtherwise{{"aIndexTable", "IDX1 quarter from aIndexStartDate (its quarter 1)", WhenAbsent::kEndsRun}},
        {"aMVDIndexDate", "", WhenAbsent::kHeld, "the latest quarter of the index is its first"},
        ReadOtherwise{{"aClosingDate", "", WhenAbsent::kHeld,
                       "the deal must override it: the run ends with UPDATE THESE ASSUMPTIONS"}},
        // ---- Ratios ----
        {"aPTI_Class", "", WhenAbsent::kHeld, "the PTI class of a loan without income"},
        // ---- Probability of default ----
        {"aDefaultTableAsset1", "IDX1 band of lstOLTVBuckets (the OLTV), IDX2 PTI class", WhenAbsent::kEndsRun,
         "read for asset type 1"},
        {"aDefaultTableAsset2", "IDX1 band of lstOLTVBuckets (the OLTV), IDX2 PTI class", WhenAbsent::kEndsRun,
         "read for any other asset type"},
        {"aScenarioMultiplierWithoutRegConc", "IDX1 scenario value, IDX2 asset type", WhenAbsent::kEndsRun},
        {"aScenarioMultiplierWithRegConc", "IDX1 scenario value, IDX2 asset type", WhenAbsent::kEndsRun},
        {"aOriginatorAdj", "IDX1 iOriginator", WhenAbsent::kEndsRun},
        {"aPerformanceAdjFactor", "", WhenAbsent::kHeld, "every loan's hit product is 0"},
        {"aOriginalTermAdj", "IDX1 band of lstOriginalTermBuckets, IDX2 asset type", WhenAbsent::kEndsRun},
        {"aOriginationYearAdj", "IDX1 band of lstOriginationYearBuckets", WhenAbsent::kEndsRun},
        {"aMinimumWageTable", "IDX1 band of lstMinWageBuckets", WhenAbsent::kEndsRun},
        {"aPropertySegmentAdj", "IDX1 band of lstPropertySegmentBuckets, IDX2 asset type", WhenAbsent::kEndsRun},
        {"aSubsidyAdj", "IDX1 iSubsidy, IDX2 asset type", WhenAbsent::kEndsRun,
         "read for a loan with a subsidy code above 0"},
        {"aPaymentFormAdj", "IDX1 iCollectionForm", WhenAbsent::kEndsRun,
         "read for a loan with a collection form above 0"},
        ReadOtherwise{{"aDefaultTableArrears", "IDX1 iDaysInArrears, IDX2 scenario value", WhenAbsent::kEndsRun}},
        {"aDefaultTableModified", "IDX1 scenario value", WhenAbsent::kEndsRun},
        // ---- Loss ----
        {"aHPDTable", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aFSAAdj", "", WhenAbsent::kHeld},
        {"aForeclosureCostVariable", "", WhenAbsent::kHeld},
        // ---- Sized, never read ----
        {"aAssetType", "IDX1 asset type", WhenAbsent::kNotRead},
        {"aCPR", "IDX1 and IDX2 as configured", WhenAbsent::kNotRead},
    });
    return list;
}
