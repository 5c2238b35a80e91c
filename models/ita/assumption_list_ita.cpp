// What the Italian steps read of the configuration's assumptions, in the
// order the steps run: the preparation, the index and the DTI class, the
// base frequency and the hits of the shared steps, the good-performance
// figure, the Italian hits, the servicer credit, the market value decline
// and the two recovery routes.

#include "models/ita/assumptions_ita.h"

namespace {

constexpr WhenAbsent kHeld = WhenAbsent::kHeld;
constexpr WhenAbsent kEndsRun = WhenAbsent::kEndsRun;
constexpr WhenAbsent kNotRead = WhenAbsent::kNotRead;

constexpr std::string_view kByScenario = "IDX1 scenario value";

}  // namespace

const AssumptionList& AssumptionsITA::List() {
    static const AssumptionList list{
        // Preparation.
        {"aDateRun", {}, kHeld, "every age, the months to the rate switch and the years of good performance count "
                                "from day 0"},
        {"aEURIBOR", {}, kHeld, "the reference rate of the carry and the penalty"},
        {"aEURIBORFLOOR", {}, kHeld},
        {"aRegionsToJRegions", "IDX1 region (propRegion2, borrRegion2)", kEndsRun,
         "read for every loan with a property region (a loan without one takes jumbo region 4) and for a commercial "
         "property on aCMBSRVDTableOld"},
        // House-price index and DTI class.
        {"aIndexStartDate", {}, kHeld, "column 1 of aIndexTable is the year of this date"},
        {"aIndexEndDate", {}, kHeld, "the last column of aIndexTable is the year of this date"},
        {"aIndexTable", "IDX1 index region (propRegion2), IDX2 year (1 = the year of aIndexStartDate)", kEndsRun},
        {"aIndexCreditAppreciation", {}, kHeld, "a rise of the index raises no value"},
        {"aIndexCreditDepreciation", {}, kHeld, "a fall of the index lowers no value"},
        {"aIndexCreditAppreciationJHTest", {}, kHeld, "the value of the jumbo test takes no rise"},
        {"aRegCodeDTIClITA", "IDX1 borrower's region (borrRegion2)", kEndsRun},
        // Base frequency and the hits of the shared steps.
        {"aDefaultTable", "IDX1 OLTV band (lstOLTVClass), IDX2 DTI class (aRegCodeDTIClITA)", kEndsRun},
        {"aDefaultScen", kByScenario, kEndsRun},
        {"aDefaultTableArrears", "IDX1 arrears band (lstCurrentArrearsClass), IDX2 scenario value", kEndsRun,
         "read only for a loan in arrears"},
        {"aUnderwriterHit", "IDX1 loanOriginator, IDX2 scenario value", kEndsRun},
        {"aEmploymentTypeHit", "IDX1 borrEmplType, IDX2 scenario value", kEndsRun},
        {"aCertificationTypeHit", "IDX1 borrCertificationType, IDX2 borrEmplType, IDX3 scenario value", kEndsRun},
        {"aFXHit", "IDX1 loanDenominationCurrency, IDX2 scenario value", kEndsRun},
        {"aLoanPurposeHit", "IDX1 loanPurposeType, IDX2 scenario value", kEndsRun},
        {"aMortgageRepaymentType", "IDX1 loanMortgageType, IDX2 scenario value", kEndsRun},
        {"aPayFreqHit", "IDX1 loanPayFreq, IDX2 scenario value", kEndsRun},
        {"aArrearHit", "IDX1 arrears band (lstCurrentArrearsClass), IDX2 scenario value", kEndsRun},
        {"aIRHit", "IDX1 loanIRType, IDX2 scenario value", kEndsRun},
        {"aPropertyPurposeHit", "IDX1 propPurposeType, IDX2 scenario value", kEndsRun},
        {"aFTBHit", kByScenario, kEndsRun, "read only for a first-time buyer (loanFlagFTB)"},
        {"aPayHolidayHit", kByScenario, kEndsRun, "read only for a loan with a payment holiday (loanPayHoliday)"},
        {"aFractionalLoanHit", kByScenario, kEndsRun, "read only for a fractionated loan (loanFractionated)"},
        {"aPaymethodHit", "IDX1 loanPayMethod", kEndsRun},
        {"aAggressiveLendingHit", "IDX1 loanUWSource", kEndsRun},
        {"aForeignBorrowerHit", kByScenario, kEndsRun, "read only for a borrower whose nationality is not ITA"},
        // Good performance, a report figure.
        {"aGoodPerformanceAdjUse", {}, kHeld, "no loan takes the good-performance figure"},
        {"aSeasoningTotalYears", {}, kHeld, "a qualifying loan reads row 0 of aSeasoningHit"},
        {"aSeasoningHit",
         "IDX1 aSeasoningTotalYears less the full years of performance, IDX2 DTI class (aRegCodeDTIClITA)", kEndsRun,
         "read only with aGoodPerformanceAdjUse TRUE, for an amortising loan without arrears in five years"},
        // The Italian hits.
        {"aAmortisationMethodHit", "IDX1 loanAmortisationMethod, IDX2 scenario value", kEndsRun},
        {"aProductTypeHit", "IDX1 loanProductType, IDX2 scenario value", kEndsRun},
        {"aRegionConcentrationPDHit", "IDX1 borrower's region (borrRegion2), IDX2 scenario value", kEndsRun},
        {"aProvinceConcentrationPDHit", "IDX1 borrower's province (borrRegion1), IDX2 scenario value", kEndsRun},
        {"aEmployeeLoanHit", kByScenario, kEndsRun, "read only for a staff loan (loanEmployeeLoan)"},
        {"aDefaultableBorrowerHit", kByScenario, kEndsRun, "read only for a loan flagged borrFlagDefaultable"},
        {"aPublicEntityHit", kByScenario, kEndsRun, "read only for a loan flagged loanFlagPublicEntity"},
        {"aOriginationPriorGroupHit", kByScenario, kEndsRun,
         "read only for a loan flagged loanFlagOriginationPriorGroup"},
        {"aPreAmortisationHit", kByScenario, kEndsRun, "read only for a loan with a loanPreAmortizingEndDate"},
        {"aOther1Hit", kByScenario, kEndsRun, "read only for a loan flagged loanOther1"},
        {"aOther2Hit", kByScenario, kEndsRun, "read only for a loan flagged loanOther2"},
        {"aOther3Hit", kByScenario, kEndsRun, "read only for a loan flagged loanOther3"},
        {"aOther4Hit", kByScenario, kEndsRun, "read only for a loan flagged loanOther4"},
        {"aOther5Hit", kByScenario, kEndsRun, "read only for a loan flagged loanOther5"},
        {"aOTMHitMinPeriod", {}, kHeld, "every loan with an original term takes aOTMHit"},
        {"aOTMHit", kByScenario, kEndsRun, "read only for an original term above aOTMHitMinPeriod years"},
        {"aCreditScoreFromLenderHit", "IDX1 credit score (not read), IDX2 scenario value", kNotRead},
        {"aCreditScoreBasedCRIFHit", "IDX1 credit score (not read), IDX2 scenario value", kNotRead},
        // Servicer credit.
        {"aServicerRatingIfMissing", {}, kHeld, "a loan without a servicer reads row 0 of aPrimaryServicerCredit"},
        {"aServicerRating", "IDX1 loanServicer (an item of lstServicerRatingsList)", kEndsRun,
         "read only for a loan with a servicer"},
        {"aPrimaryServicerCredit", "IDX1 servicer rating (lstServicerRatingsList), IDX2 scenario value", kEndsRun},
        {"aServicerCreditRatioFoF", {}, kHeld, "the frequency takes the whole servicer credit"},
        {"aServicerCreditRatioLS", {}, kHeld, "the loss severity takes the whole servicer credit"},
        // Market value decline.
        {"aMVDTable", "IDX1 region (propRegion2), IDX2 scenario value", kEndsRun},
        {"aUseMaxMVDforMultiProp", {}, kHeld, "a multi-property loan takes its own region's decline"},
        {"aUseCMBSRVDTableForMVDNew", {}, kHeld, "commercial declines come from aCMBSRVDTableOld"},
        {"aCMBSRVDTableOld",
         "IDX1 property type (propPropertyType), IDX2 jumbo region (aRegionsToJRegions of the region), IDX3 scenario "
         "value",
         kEndsRun, "read before the first loan, with or without commercial loans"},
        {"aCMBSRVDTableNew",
         "IDX1 region (propRegion2), IDX2 property type group (aPropertyTypeGroups), IDX3 scenario value", kEndsRun,
         "read before the first loan, with or without commercial loans"},
        {"aPropertyTypeGroups", "IDX1 property type (propPropertyType)", kEndsRun,
         "read only for a commercial property with aUseCMBSRVDTableForMVDNew TRUE"},
        {"aPropertyTypeITARev", "IDX1 property type (not read)", kNotRead},
        {"aRegionConcentrationMVDHit", "IDX1 region (propRegion2), IDX2 scenario value", kEndsRun},
        {"aProvinceConcentrationMVDHit", "IDX1 province (propRegion1), IDX2 scenario value", kEndsRun},
        {"aPropValuerMVDHitITA", "IDX1 propValuationTypeOrig", kEndsRun},
        {"aJRegions", "IDX1 jumbo region (cRegionJumbo), bands of cIndexedPropValue", kEndsRun},
        {"aJumboAdj", "IDX1 jumbo class (the band of aJRegions), IDX2 scenario value", kEndsRun},
        {"aSmallPropertyMVDThreshold", {}, kHeld, "no home counts as small"},
        {"aSmallPropertyMVDHit", {}, kHeld, "a report figure of small homes"},
        {"aMaxMVDAdjRatio", {}, kHeld, "the decline hits are capped at 0: no property loses value"},
        {"aPropertyValueAdjRRCond1", kByScenario, kEndsRun, "read only for a loan flagged loanPropertyValueAdjRRCond1"},
        {"aPropertyValueAdjRRCond2", kByScenario, kEndsRun, "read only for a loan flagged loanPropertyValueAdjRRCond2"},
        {"aPropertyValueAdjRRCond3", kByScenario, kEndsRun, "read only for a loan flagged loanPropertyValueAdjRRCond3"},
        {"aPropertyValueAdjRRCond4", kByScenario, kEndsRun, "read only for a loan flagged loanPropertyValueAdjRRCond4"},
        // Recovery through the court and out of court.
        {"aTribunalTimingTable", "IDX1 region (propRegion2)", kEndsRun},
        {"aForeclosureCostVariableTable", kByScenario, kEndsRun},
        {"aDPOtiming", {}, kHeld, "the out-of-court route takes no time"},
        {"aLegalRate", {}, kHeld, "no carry accrues at the legal rate"},
        {"aPenaltyRate", {}, kHeld, "no penalty"},
        {"aCapRR", kByScenario, kEndsRun},
        {"aAdjustmentRR", {}, kNotRead},
    };
    return list;
}
