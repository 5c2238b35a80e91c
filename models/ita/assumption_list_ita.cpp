// What the Italian steps read of the configuration's assumptions, in the
// order the steps run: the preparation, the index and the DTI class, the
// base frequency and the hits of the shared steps, the good-performance
// figure, the Italian hits, the servicer credit, the market value decline
// and the two recovery routes.

#include "engine/algo_country_base_reads.h"
#include "models/common/common_step_reads.h"
#include "models/ita/assumptions_ita.h"

// Describes reads only: it loads nothing and changes no member. An entry written out in braces
// gives the configuration name, what its indexes stand for, what the run does when the name is
// absent and, where useful, a note on when it is read or what its absence leads to. The names are
// plain strings, so renaming a member bound by Binder() leaves the entry here as it was, and the
// compiler does not report the mismatch. When a step starts or stops reading an assumption, or
// reads it under another condition, its entry has to change with it.
const AssumptionList& AssumptionsITA::List() {
    // Among the entries written out here, kHeld stands with scalars and kEndsRun with indexed
    // vectors and tables: a scalar has a starting value to go on with, an absent table has no cell
    // to read. The notes of the Italian kHeld entries follow from those starting values:
    // aOTMHitMinPeriod at 0 puts any original term above the limit, and aUseCMBSRVDTableForMVDNew
    // at false picks aCMBSRVDTableOld. A different default in the header makes such a note untrue.
    // Both commercial tables carry kEndsRun whatever the flag says, because SetDerivedAssumptions
    // checks the two of them before it chooses one.
    static const AssumptionList list{
        // Preparation.
        AssumptionSplice(algo_country_base_reads::LoanAge())
            .Note("aDateRun", "the months to the rate switch and the years of good performance count from day 0"),
        {"aEURIBOR", "", WhenAbsent::kHeld, "the reference rate of the carry and the penalty"},
        {"aEURIBORFLOOR", "", WhenAbsent::kHeld},
        {"aRegionsToJRegions", "IDX1 region (propRegion2, borrRegion2)", WhenAbsent::kEndsRun,
         "read for every loan with a property region (a loan without one takes jumbo region 4) and for a commercial "
         "property on aCMBSRVDTableOld"},
        // House-price index and DTI class.
        ReadOtherwise{{"aIndexStartDate", "", WhenAbsent::kHeld, "column 1 of aIndexTable is the year of this date"}},
        ReadOtherwise{
            {"aIndexEndDate", "", WhenAbsent::kHeld, "the last column of aIndexTable is the year of this date"}},
        ReadOtherwise{{"aIndexTable", "IDX1 index region (propRegion2), IDX2 year (1 = the year of aIndexStartDate)",
                       WhenAbsent::kEndsRun}},
        algo_country_base_reads::Indexation(),
        {"aRegCodeDTIClITA", "IDX1 borrower's region (borrRegion2)", WhenAbsent::kEndsRun},
        // Base frequency and the hits of the shared steps.
        AssumptionSplice(algo_country_base_reads::BaseFoF()).Slot("cDTIClass", "aRegCodeDTIClITA"),
        algo_country_base_reads::UnderwriterHit(),
        algo_country_base_reads::EmploymentHit(),
        algo_country_base_reads::FXHit(),
        algo_country_base_reads::LoanPurposeHit(),
        algo_country_base_reads::MortgageTypeHit(),
        algo_country_base_reads::PayFreqHit(),
        algo_country_base_reads::ArrearHit(),
        algo_country_base_reads::IRHit(),
        algo_country_base_reads::PropPurposeTypeHit(),
        algo_country_base_reads::FTBHit(),
        {"aFractionalLoanHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a fractionated loan (loanFractionated)"},
        ReadOtherwise{{"aPaymethodHit", "IDX1 loanPayMethod", WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aAggressiveLendingHit", "IDX1 loanUWSource", WhenAbsent::kEndsRun}},
        {"aForeignBorrowerHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a borrower whose nationality is not ITA"},
        // Good performance, a report figure.
        ReadOtherwise{{"aGoodPerformanceAdjUse", "", WhenAbsent::kHeld, "no loan takes the good-performance figure"}},
        {"aSeasoningTotalYears", "", WhenAbsent::kHeld, "a qualifying loan reads row 0 of aSeasoningHit"},
        ReadOtherwise{
            {"aSeasoningHit",
             "IDX1 aSeasoningTotalYears less the full years of performance, IDX2 DTI class (aRegCodeDTIClITA)",
             WhenAbsent::kEndsRun,
             "read only with aGoodPerformanceAdjUse TRUE, for an amortising loan without arrears in five years"}},
        // The Italian hits.
        {"aAmortisationMethodHit", "IDX1 loanAmortisationMethod, IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aProductTypeHit", "IDX1 loanProductType, IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aRegionConcentrationPDHit", "IDX1 borrower's region (borrRegion2), IDX2 scenario value",
         WhenAbsent::kEndsRun},
        {"aProvinceConcentrationPDHit", "IDX1 borrower's province (borrRegion1), IDX2 scenario value",
         WhenAbsent::kEndsRun},
        {"aEmployeeLoanHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a staff loan (loanEmployeeLoan)"},
        {"aDefaultableBorrowerHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan flagged borrFlagDefaultable"},
        {"aPublicEntityHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan flagged loanFlagPublicEntity"},
        {"aOriginationPriorGroupHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan flagged loanFlagOriginationPriorGroup"},
        {"aPreAmortisationHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan with a loanPreAmortizingEndDate"},
        algo_country_base_reads::FlaggedOtherHits(),
        {"aOTMHitMinPeriod", "", WhenAbsent::kHeld, "every loan with an original term takes aOTMHit"},
        {"aOTMHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for an original term above aOTMHitMinPeriod years"},
        {"aCreditScoreFromLenderHit", "IDX1 credit score (not read), IDX2 scenario value", WhenAbsent::kNotRead},
        {"aCreditScoreBasedCRIFHit", "IDX1 credit score (not read), IDX2 scenario value", WhenAbsent::kNotRead},
        // Servicer credit.
        {"aServicerRatingIfMissing", "", WhenAbsent::kHeld,
         "a loan without a servicer reads row 0 of aPrimaryServicerCredit"},
        {"aServicerRating", "IDX1 loanServicer (an item of lstServicerRatingsList)", WhenAbsent::kEndsRun,
         "read only for a loan with a servicer"},
        ReadOtherwise{{"aPrimaryServicerCredit", "IDX1 servicer rating (lstServicerRatingsList), IDX2 scenario value",
                       WhenAbsent::kEndsRun}},
        algo_country_base_reads::FoFAdjperLoan(),
        // Market value decline.
        ReadOtherwise{{"aMVDTable", "IDX1 region (propRegion2), IDX2 scenario value", WhenAbsent::kEndsRun}},
        {"aUseMaxMVDforMultiProp", "", WhenAbsent::kHeld, "a multi-property loan takes its own region's decline"},
        {"aUseCMBSRVDTableForMVDNew", "", WhenAbsent::kHeld, "commercial declines come from aCMBSRVDTableOld"},
        {"aCMBSRVDTableOld",
         "IDX1 property type (propPropertyType), IDX2 jumbo region (aRegionsToJRegions of the region), IDX3 scenario "
         "value",
         WhenAbsent::kEndsRun, "read before the first loan, with or without commercial loans"},
        {"aCMBSRVDTableNew",
         "IDX1 region (propRegion2), IDX2 property type group (aPropertyTypeGroups), IDX3 scenario value",
         WhenAbsent::kEndsRun, "read before the first loan, with or without commercial loans"},
        {"aPropertyTypeGroups", "IDX1 property type (propPropertyType)", WhenAbsent::kEndsRun,
         "read only for a commercial property with aUseCMBSRVDTableForMVDNew TRUE"},
        {"aPropertyTypeITARev", "IDX1 property type (not read)", WhenAbsent::kNotRead},
        {"aRegionConcentrationMVDHit", "IDX1 region (propRegion2), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aProvinceConcentrationMVDHit", "IDX1 province (propRegion1), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aPropValuerMVDHitITA", "IDX1 propValuationTypeOrig", WhenAbsent::kEndsRun},
        ReadOtherwise{
            {"aJRegions", "IDX1 jumbo region (cRegionJumbo), bands of cIndexedPropValue", WhenAbsent::kEndsRun}},
        ReadOtherwise{
            {"aJumboAdj", "IDX1 jumbo class (the band of aJRegions), IDX2 scenario value", WhenAbsent::kEndsRun}},
        {"aSmallPropertyMVDThreshold", "", WhenAbsent::kHeld, "no home counts as small"},
        {"aSmallPropertyMVDHit", "", WhenAbsent::kHeld, "a report figure of small homes"},
        {"aMaxMVDAdjRatio", "", WhenAbsent::kHeld, "the decline hits are capped at 0: no property loses value"},
        {"aPropertyValueAdjRRCond1", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan flagged loanPropertyValueAdjRRCond1"},
        {"aPropertyValueAdjRRCond2", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan flagged loanPropertyValueAdjRRCond2"},
        {"aPropertyValueAdjRRCond3", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan flagged loanPropertyValueAdjRRCond3"},
        {"aPropertyValueAdjRRCond4", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan flagged loanPropertyValueAdjRRCond4"},
        // Recovery through the court and out of court.
        {"aTribunalTimingTable", "IDX1 region (propRegion2)", WhenAbsent::kEndsRun},
        {"aForeclosureCostVariableTable", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aDPOtiming", "", WhenAbsent::kHeld, "the out-of-court route takes no time"},
        {"aLegalRate", "", WhenAbsent::kHeld, "no carry accrues at the legal rate"},
        {"aPenaltyRate", "", WhenAbsent::kHeld, "no penalty"},
        {"aCapRR", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aAdjustmentRR", "", WhenAbsent::kNotRead},
    };
    // The reference is to one list, built by the first call and kept until the program ends, so a
    // caller may hold it without copying. The language runs that first build once even when
    // several threads call together. The content does not depend on a loaded configuration, so a
    // condition such as "read only for a staff loan" is text for the reader and is not tested
    // here. The shared entries come from algo_country_base_reads, and a change there reaches this
    // list without an edit; the local additions are the day-0 note on LoanAge and the cDTIClass
    // slot, which names aRegCodeDTIClITA.
    return list;
}
