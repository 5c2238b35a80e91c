// Every assumption the EDW family binds, in the order of the example's
// configuration page: what its steps read, and last the names it binds (the
// names it shares with UKP among them) that no EDW step reads.

#include "families/edw/assumptions_edw.h"

namespace {

// Marks a name whose member keeps the value it holds when the configuration leaves it out, so a
// step reads that value. The fourth field can tell what follows: without aUnderwriterHit every
// loan's hit product is 0. The rows of aAverageCDR and aClosingDate carry this mark too, but their
// notes say that the run ends unless the deal overrides them.
constexpr WhenAbsent kHeld = WhenAbsent::kHeld;
// Marks vectors and tables whose absence ends the run once a step needs an entry. A condition in
// the fourth field narrows this: a pool without guaranteed properties does not read aPaymentRatio,
// so it can do without it. aIOExposureFFMatrix is held instead, since it keeps its eight entries,
// 0 to 7, even without cells.
constexpr WhenAbsent kEndsRun = WhenAbsent::kEndsRun;
// Used for aDateRun alone: the loans' cut-off dates overwrite a configured value, and where they
// differ the last loan decides.
constexpr WhenAbsent kModelSets = WhenAbsent::kModelSets;
// Marks names that are bound but change no EDW result. When a step starts to read one, its row
// needs another mark and a place in the sections above.
constexpr WhenAbsent kNotRead = WhenAbsent::kNotRead;

// For vectors read directly by scenario value, with no band or list between. aIOExposureFFMatrix
// spells out its own range because its size is fixed.
constexpr const char* kByScenario = "IDX1 scenario value";
// The index is the area's code in lstQuarnGeoArea. It can lead on to a second lookup: if
// aGeoAreaToJumboGroup holds 2 for area 3, a property there reads aLargeJumboValues[2]. Tables by
// area write the same words out, since their text also has to describe IDX2.
constexpr const char* kByArea = "IDX1 area (lstQuarnGeoArea)";
// Years count from 1, so a full distribution of 30 cells makes a vector of 31 entries whose entry
// 0 is not a year.
constexpr const char* kByYear = "IDX1 year of default 1 to 30";
// Serves as the fourth field for held values and for vectors that end the run alike; a run without
// value 7 needs none of them. The row of aInterestRate repeats the words within a longer note, so
// a change here has to be made there as well.
constexpr const char* kOnlyFinal = "read at scenario value 7 only";

}  // namespace

// Describes the names for a reader of the configuration; the link from a name to its member is
// made in Binder(). A name bound there and left out here would work but go undescribed.
const AssumptionList& AssumptionsEDW::List() {
    // Built on the first call and kept for the whole program. The fields go by position: name,
    // index, what absence does, note. A row without an index therefore still fills the second
    // place to reach the third, and a row with the name alone takes the defaults for the rest.
    // Index texts can hold a rule: for aOriginalTerm, 367 months reads entry 1 and 366 months
    // entry 2.
    static const AssumptionList list({
        // ---- Values ----
        {"aAssumedRefRate"},
        {"aAssumedLoanMargin"},
        {"aGeoConcThresholdFactor"},
        {"aUnderwriterHit", "", kHeld, "every loan's hit product is 0"},
        {"aStressedJumboPropValueAdj", "", kHeld, "read for a property above its jumbo value"},
        {"aFSAAdj"},
        {"aForeclosureCostFixed"},
        {"aForeclosureCostVariable"},
        {"aTimingDelayedRecOutDefault", "", kHeld, "read for a loan in default whose foreclosure time has passed"},
        {"aAssumedMonthsArrearRestructuring", "", kHeld, "read for a restructured loan with recent arrears"},
        {"aPortfolioLossFloorAAA"},
        {"aDTI_DSCR_Class", "", kHeld, "the debt class of a borrower without income"},
        {"aIOMaturityConcTreshold", "", kHeld, kOnlyFinal},
        {"aCPR", "", kHeld, kOnlyFinal},
        {"aInterestRate", "", kHeld, "read at scenario value 7 only, where 0 counts as 1e-13"},
        {"aIOPerc", "", kHeld, kOnlyFinal},
        {"aAverageCDR", "", kHeld, "the deal must override it: the run ends with UPDATE THESE ASSUMPTIONS"},
        {"aOther1Hit", "", kHeld, "read for a loan flagged iLoan_other_1"},
        {"aOther2Hit", "", kHeld, "read for a loan flagged iLoan_other_2"},
        {"aOther3Hit", "", kHeld, "read for a loan flagged iLoan_other_3"},
        {"aOther4Adj", "", kHeld, "read for a loan flagged iLoan_other_4"},
        {"aOther5Adj", "", kHeld, "read for a loan flagged iLoan_other_5"},
        {"aPortfolioAdjFactorHit1", "", kHeld, kOnlyFinal},
        {"aPortfolioAdjFactorAssPortfolio1", "", kHeld, kOnlyFinal},
        {"aPortfolioAdjFactorHit2", "", kHeld, kOnlyFinal},
        {"aPortfolioAdjFactorAssPortfolio2", "", kHeld, kOnlyFinal},
        {"aPortfolioAdjFactorHit3", "", kHeld, kOnlyFinal},
        {"aPortfolioAdjFactorAssPortfolio3", "", kHeld, kOnlyFinal},
        {"aPortfolioAdjFactorHit4", "", kHeld, kOnlyFinal},
        {"aPortfolioAdjFactorAssPortfolio4", "", kHeld, kOnlyFinal},
        {"aPortfolioAdjFactorHit5", "", kHeld, kOnlyFinal},
        {"aPortfolioAdjFactorAssPortfolio5", "", kHeld, kOnlyFinal},
        {"aIndexStartDate"},
        {"aMVDIndexDate"},
        {"aClosingDate", "", kHeld, "the deal must override it: the run ends with UPDATE THESE ASSUMPTIONS"},
        {"aDateRun", "", kModelSets, "each loan's iPool_Cut_Off_Date sets it, the last one's stays"},
        {"aLoanType", "", kHeld, "column 0 of aScenarioMultiplier and aGeoScenarioMultiplier"},
        // ---- Vectors by scenario ----
        {"aCommercialMVDAdjustment", kByScenario, kEndsRun, "read for a commercial property"},
        {"aMandateCredit", kByScenario, kEndsRun},
        {"aRRCap", kByScenario, kEndsRun},
        {"aLossFloorScalingFactor", kByScenario, kEndsRun},
        {"aIOExposureFFMatrix", "IDX1 scenario value 0 to 7", kHeld, "every entry is 0"},
        // ---- Vectors by code ----
        {"aGeoRegionToGeoArea", "IDX1 iGeo_region", kEndsRun, "read for a loan with a region"},
        {"aPostcodeToGeoRegion", "IDX1 place of the postcode's number in lstPostcode (its item count for one it lacks)",
         kEndsRun, "read for a loan without a region, or of the region list's last code"},
        {"aPopulationDistrib", kByArea, kEndsRun},
        {"aGeoAreaToJumboGroup", kByArea, kEndsRun},
        {"aLargeJumboValues", "IDX1 jumbo group (aGeoAreaToJumboGroup)", kEndsRun},
        {"aValuationAdj", "IDX1 valuation type of the latest valuation", kEndsRun},
        {"aOccupancyTypeHit", "IDX1 iOccupancy_type", kEndsRun},
        {"aPayFreqHit", "IDX1 iPmt_freq", kEndsRun},
        {"aLoanPurposeHit", "IDX1 iPurpose", kEndsRun},
        {"aOriginationChannelHit", "IDX1 iOrigination_Channel", kEndsRun},
        {"aIRTypeHit", "IDX1 iInt_rate_type", kEndsRun},
        {"aPaymentTypeHit", "IDX1 iPmt_type", kEndsRun, "read for a loan that is not interest-only"},
        {"aForeignBorrowerHit", "IDX1 iForeign_national", kEndsRun},
        {"aBankruptcyVoluntaryArrangementHit", "IDX1 iBankruptcy_arrangment_flag 1 or 3", kEndsRun,
         "read for a loan flagged 1 or 3"},
        {"aCCJHit", "IDX1 1 with iLast_county_court_judgements_year, 2 without", kEndsRun},
        {"aBKRHit", "IDX1 1 with iBKR1To10_reg_date, 2 without", kEndsRun},
        {"aGuaranteeProviderHit", "IDX1 guarantee type (iType_of_gurantee_provider)", kEndsRun,
         "read for a loan with a guarantee type"},
        {"aRestructuringArrangmentHit", "IDX1 band of lstRestructuringArrears", kEndsRun,
         "read for a restructured loan"},
        {"aOriginalTerm", "IDX1 1 for an original term above 366 months, 2 otherwise", kEndsRun},
        {"aMidDefaultDistr", kByYear, kEndsRun, kOnlyFinal},
        {"aFrontDefaultDistr", kByYear, kEndsRun, kOnlyFinal},
        {"aBackDefaultDistr", kByYear, kEndsRun, kOnlyFinal},
        {"aPAFCap", "IDX1 band of lstPAFYears", kEndsRun, kOnlyFinal},
        {"aPAFFloor", "IDX1 band of lstPAFYears", kEndsRun, kOnlyFinal},
        // ---- Tables ----
        {"aCertificationTypeHit", "IDX1 employment status (1 for buy-to-let by interest cover), IDX2 iPrimary_Inc_Verif",
         kEndsRun},
        {"aInterestOnlyHit", "IDX1 band of lstIOCLTVClass, IDX2 band of lstIORTMClass", kEndsRun,
         "read for an interest-only loan that is not buy-to-let"},
        {"aDefaultTable", "IDX1 band of lstOLTVBuckets, IDX2 debt class (lstDTIBuckets, or lstICRBuckets)", kEndsRun},
        {"aScenarioMultiplier", "IDX1 scenario value, IDX2 loan type (aLoanType)", kEndsRun},
        {"aGeoScenarioMultiplier", "IDX1 scenario value, IDX2 loan type (aLoanType)", kEndsRun},
        {"aDefaultTableArrears", "IDX1 band of lstCurrentArrearsClass, IDX2 scenario value", kEndsRun,
         "read for a borrower in arrears"},
        {"aIndexTable", "IDX1 quarter from aIndexStartDate (its quarter 1), IDX2 area (lstQuarnGeoArea)", kEndsRun},
        {"aSubsidisedIndexTable", "IDX1 quarter from aIndexStartDate (its quarter 1), IDX2 area (lstQuarnGeoArea)",
         kEndsRun, "read for a subsidised loan"},
        {"aHPDTable", "IDX1 area (lstQuarnGeoArea), IDX2 scenario value", kEndsRun,
         "read for a property that is not commercial"},
        {"aForeclosureTiming", "IDX1 area (lstQuarnGeoArea), IDX2 scenario value", kEndsRun},
        {"aPaymentRatio", "IDX1 scenario value, IDX2 guarantee position 1 to 3", kEndsRun,
         "read for a guaranteed property"},
        {"aMortgageConversionFactor", "IDX1 scenario value, IDX2 guarantee position 1 to 3", kEndsRun,
         "read for a guaranteed property"},
        // ---- Bound, read by no EDW step ----
        {"aIndexEndDate", "", kNotRead},
        {"aIndexEndDateLimit", "", kNotRead},
        {"aRevolvingEndDate", "", kNotRead},
        {"aInterestPayFreq", "", kNotRead},
        {"aDTICalculate", "", kNotRead},
        {"aSurveillance", "", kNotRead},
        {"aFTBHit", "", kNotRead},
        {"aFractionedSubrogateLoanHit", "", kNotRead},
        {"aStressedSmallPropValueAdj", "", kNotRead},
        {"aTotalOrigBalanceSFApp", "", kNotRead},
        {"aPerformanceRatioThreshold", "", kNotRead},
        {"aConstructionHit", "", kNotRead},
        {"aLien", "", kNotRead},
        {"aInsuranceInvestementMortgageHit", "", kNotRead},
        {"aStartRate", "", kNotRead},
        {"aAVMHaircut", "IDX1 valuation type", kNotRead},
        {"aSharedOwnershipHit", "IDX1 code", kNotRead},
        {"aSmallJumboValues", "IDX1 jumbo group", kNotRead},
        {"aMortgageRepaymentType", "IDX1 code", kNotRead},
        {"aAggressiveLendingHit", "IDX1 code", kNotRead},
        {"aSustitutionHit", "IDX1 code", kNotRead},
    });
    // The reference stays valid after the call, since the list is static.
    return list;
}
