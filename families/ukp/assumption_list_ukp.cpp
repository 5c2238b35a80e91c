// What the UKP family reads of its configuration's assumptions, in the order
// of its steps: terms and rates, the property's area, value and index, the
// borrower's loan-to-value and debt classes, the foreclosure frequency, the
// market value decline and recovery, and the pool results of the rating
// scale. The shared names that only the EDW family's steps read are listed
// as bound and not read.

#include "families/common/family_step_reads.h"
#include "families/ukp/assumptions_ukp.h"

// Builds one table that tells, name by name, what the run does with a configuration assumption,
// and hands that same table to each caller. An entry pairs a name with the meaning of its indexes,
// the outcome when the configuration leaves the name out and, in many cases, a note on when or how
// the value counts. Entries common to the families are spliced in from family_step_reads, one with
// a note added and one narrowed to a single name. The table holds no values: those sit in the
// members the binder fills, so a step that changes what it reads needs its entry changed here too.
const AssumptionList& AssumptionsUKP::List() {
    // A function-local static is built once, on the first call, and C++ makes that safe across
    // threads. An entry reads from left to right: aHPDTable has area as IDX1 and scenario value as
    // IDX2, ends the run when absent, and is wanted for a residential property. With kHeld the run
    // goes on with the value the member holds, and the note tells what that means; kNotRead marks
    // a name whose absence changes no step. Index texts carry the coding rules: under
    // aOriginalTerm a term of 366 months is band 1, 367 and 426 are band 2, and 427 is band 3.
    static const AssumptionList list({
        // ---- Dates, terms and rates ----
        family_step_reads::LoanTerms(),
        family_step_reads::PortfolioAdjFactor(),
        {"aAssumedRefRate", "", WhenAbsent::kHeld,
         "a floating rate is the loan's margin alone (on rate index 11 with the index values)"},
        {"aInterestRateIndexValuesMatrix", "IDX1 1 the reference rate's own part, 2 the rate of index 11 over it",
         WhenAbsent::kEndsRun, "the deal must override it: the run stops with UPDATE THESE ASSUMPTIONS"},
        {"aAssumedSVRMarginIncreasing", "", WhenAbsent::kHeld,
         "the margin of a loan on rate index 11 in the monthly profile"},
        {"aAssumedSVRMarginStableDecreasing", "", WhenAbsent::kHeld,
         "the margin of a loan on rate index 11 in the monthly profile"},
        {"aAssumedIOMaturityExtension", "", WhenAbsent::kHeld,
         "an interest-only loan's balance runs to its maturity, no longer"},
        {"aAssumedForeclosurePeriod", "", WhenAbsent::kNotRead},
        // ---- Property: area, value and index ----
        {"aGeoRegionToGeoArea", "IDX1 region (iGeo_region)", WhenAbsent::kEndsRun, "read for a loan with a region"},
        {"aPostcodeToGeoRegion", "IDX1 postcode value (lstPostcode)", WhenAbsent::kEndsRun,
         "read for a loan whose area comes from its postcode"},
        {"aValuationAdj", "IDX1 valuation type (iCurr_val_type or iOrig_val_type)", WhenAbsent::kEndsRun},
        {"aOther4Adj", "", WhenAbsent::kHeld, "the value adjustment of a loan flagged iLoan_other_4"},
        {"aOther5Adj", "", WhenAbsent::kHeld, "the value adjustment of a loan flagged iLoan_other_5"},
        ReadOtherwise{
            {"aIndexStartDate", "", WhenAbsent::kHeld,
             "the quarters count from day 0: every date reads the index's last row, and no value is indexed"}},
        {"aMVDIndexDate", "", WhenAbsent::kHeld, "the index closes at its first row, the quarter of aIndexStartDate"},
        ReadOtherwise{
            {"aIndexTable", "IDX1 quarter (1 is the quarter of aIndexStartDate), IDX2 area", WhenAbsent::kEndsRun}},
        {"aSustainableHPD", "IDX1 area", WhenAbsent::kEndsRun},
        {"aIndexEndDate", "", WhenAbsent::kNotRead},
        {"aIndexEndDateLimit", "", WhenAbsent::kNotRead},
        // ---- Borrower: loan-to-value and debt ----
        AssumptionSplice(family_step_reads::DTIClass()).Note("aDTI_DSCR_Class", "or without rent in a buy-to-let deal"),
        family_step_reads::RestructuredArrears(),
        // ---- Foreclosure frequency ----
        {"aScenarioMultiplier", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aGeoScenarioMultiplier", "IDX1 scenario value", WhenAbsent::kEndsRun},
        family_step_reads::GeoConcentration(),
        ReadOtherwise{{"aDefaultTable",
                       "IDX1 SLTV class (lstSLTVBuckets), IDX2 DTI class (lstDTIBuckets) or ICR class (lstICRBuckets)",
                       WhenAbsent::kEndsRun}},
        family_step_reads::LoanFF(),
        ReadOtherwise{{"aUnderwriterHit", "", WhenAbsent::kHeld,
                       "every loan's frequency is 0, but the arrears rate of a borrower in arrears"}},
        ReadOtherwise{{"aCertificationTypeHit",
                       "IDX1 employment status (iBorr_empl_status), IDX2 income verification (iPrimary_Inc_Verif)",
                       WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aFTBHit", "IDX1 first-time buyer code (iFirst_time_buyer)", WhenAbsent::kEndsRun}},
        {"aCCJHit", "IDX1 judgement value band (lstCCJBuckets)", WhenAbsent::kEndsRun},
        {"aBankruptcyVoluntaryArrangementHit", "IDX1 1 bankrupt, 3 the third code, 2 neither", WhenAbsent::kEndsRun},
        {"aOccupancyTypeHit", "IDX1 occupancy type (iOccupancy_type)", WhenAbsent::kEndsRun},
        ReadOtherwise{{"aLoanPurposeHit", "IDX1 purpose (iPurpose)", WhenAbsent::kEndsRun}},
        {"aOriginationChannelHit", "IDX1 origination channel (iOrigination_Channel)", WhenAbsent::kEndsRun},
        {"aIRTypeHit", "IDX1 rate type (iInt_rate_type)", WhenAbsent::kEndsRun},
        {"aInterestOnlyHit",
         "IDX1 interest-only CLTV class (lstIOCLTVClass), IDX2 remaining term class (lstIORTMClass)",
         WhenAbsent::kEndsRun, "read for an interest-only loan"},
        {"aPaymentTypeHit", "IDX1 payment type (iPmt_type)", WhenAbsent::kEndsRun,
         "read for a loan that is not interest-only"},
        {"aOriginalTerm", "IDX1 original term band: 1 to 366 months, 2 to 426, 3 longer", WhenAbsent::kEndsRun},
        family_step_reads::RestructuringArrangmentHit(),
        ReadOtherwise{{"aOther1Hit", "", WhenAbsent::kHeld, "the hit of a loan flagged iLoan_other_1"}},
        ReadOtherwise{{"aOther2Hit", "", WhenAbsent::kHeld, "the hit of a loan flagged iLoan_other_2"}},
        ReadOtherwise{{"aOther3Hit", "", WhenAbsent::kHeld, "the hit of a loan flagged iLoan_other_3"}},
        // ---- Market value decline and recovery ----
        {"aLargeJumboValues", "IDX1 area", WhenAbsent::kEndsRun},
        {"aStressedJumboPropValueAdj", "", WhenAbsent::kHeld, "the factor on a property above its area's jumbo value"},
        {"aHPDTable", "IDX1 area, IDX2 scenario value", WhenAbsent::kEndsRun, "read for a residential property"},
        {"aCommercialMVDAdjustment", "IDX1 scenario value", WhenAbsent::kEndsRun, "read for a commercial property"},
        {"aFSAAdj", "IDX1 property type (iProp_type)", WhenAbsent::kEndsRun},
        {"aForeclosureTiming", "IDX1 scenario value (entry 6 also bounds a defaulted loan's remaining recovery time)",
         WhenAbsent::kEndsRun},
        {"aForeclosureCostFixed", "", WhenAbsent::kHeld, "no fixed cost of a sale"},
        {"aForeclosureCostVariable", "", WhenAbsent::kHeld, "no cost of a sale by its value"},
        {"aRRCap", "IDX1 scenario value", WhenAbsent::kEndsRun},
        // ---- Pool results of the rating scale ----
        family_step_reads::ScenarioFloor(),
        AssumptionSplice(family_step_reads::FinalScenarioResults()).Only({"aMidDefaultDistr"}),
        family_step_reads::IOMaturityConcentration(),
        family_step_reads::ScenarioWAFF(),
        // ---- Shared with EDW, bound, read by no UKP step ----
        {"aAssumedLoanMargin", "", WhenAbsent::kNotRead},
        {"aFractionedSubrogateLoanHit", "", WhenAbsent::kNotRead},
        {"aStressedSmallPropValueAdj", "", WhenAbsent::kNotRead},
        {"aTotalOrigBalanceSFApp", "", WhenAbsent::kNotRead},
        {"aPerformanceRatioThreshold", "", WhenAbsent::kNotRead},
        {"aConstructionHit", "", WhenAbsent::kNotRead},
        {"aLien", "", WhenAbsent::kNotRead},
        {"aInsuranceInvestementMortgageHit", "", WhenAbsent::kNotRead},
        {"aTimingDelayedRecOutDefault", "", WhenAbsent::kNotRead},
        {"aStartRate", "", WhenAbsent::kNotRead},
        {"aRevolvingEndDate", "", WhenAbsent::kNotRead},
        {"aInterestPayFreq", "", WhenAbsent::kNotRead},
        {"aLoanType", "", WhenAbsent::kNotRead},
        {"aDTICalculate", "", WhenAbsent::kNotRead},
        {"aSurveillance", "", WhenAbsent::kNotRead},
        {"aAVMHaircut", "IDX1 AVM class", WhenAbsent::kNotRead},
        {"aSharedOwnershipHit", "IDX1 shared-ownership code", WhenAbsent::kNotRead},
        {"aSmallJumboValues", "IDX1 area", WhenAbsent::kNotRead},
        {"aMortgageRepaymentType", "IDX1 payment type", WhenAbsent::kNotRead},
        {"aMandateCredit", "IDX1 mandate", WhenAbsent::kNotRead},
        {"aAggressiveLendingHit", "IDX1 scenario value", WhenAbsent::kNotRead},
        {"aSustitutionHit", "IDX1 scenario value", WhenAbsent::kNotRead},
        {"aSubsidisedIndexTable", "IDX1 quarter, IDX2 area", WhenAbsent::kNotRead},
        {"aPaymentRatio", "IDX1 class, IDX2 scenario value", WhenAbsent::kNotRead},
        {"aMortgageConversionFactor", "IDX1 class, IDX2 scenario value", WhenAbsent::kNotRead},
        {"aMVDTable", "IDX1 area, IDX2 scenario value", WhenAbsent::kNotRead},
    });
    // The reference stays valid until the program's static objects are destroyed, so a caller may
    // keep it or a pointer to an entry. It is const and shared by the whole class: nothing about
    // one deal, such as which names its configuration gave, can be recorded in it. What a deal
    // holds has to be asked of the assumption set itself, for example through DescribeAssumption,
    // which gives aAssumedIOMaturityExtension as 0 before loading and as 30 after 30.9 is loaded,
    // while its entry here says kHeld both times.
    return list;
}
