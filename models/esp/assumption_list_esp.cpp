// What the Spanish steps read of the configuration's assumptions, in the
// order the steps run: the preparation and the concentration, the DTI class,
// the index, the base frequency and the hits of the shared steps, the
// Spanish hits and floors, the market value decline, the insurance cover and
// the recovery.

#include "models/esp/assumptions_esp.h"

namespace {

constexpr WhenAbsent kHeld = WhenAbsent::kHeld;
constexpr WhenAbsent kEndsRun = WhenAbsent::kEndsRun;
constexpr WhenAbsent kNotRead = WhenAbsent::kNotRead;

constexpr std::string_view kByScenario = "IDX1 scenario value";

}  // namespace

const AssumptionList& AssumptionsESP::List() {
    static const AssumptionList list{
        // Preparation and the concentration of the chunk.
        {"aDateRun", {}, kHeld, "every age and remaining term counts from day 0"},
        {"aEURIBOR", {}, kHeld, "the reference rate of the effective rate and of the instalment"},
        {"aEURIBORFLOOR", {}, kHeld},
        {"aPropRegionDef", {}, kHeld, "a loan without province and postcode is in province 0"},
        {"aProvinceToJRegions", "IDX1 province (propRegion1)", kEndsRun},
        {"aRegionsToJRegions", "IDX1 province (propRegion1)", kEndsRun},
        {"aGeoConcHitThreshold", {}, kHeld, "every region with a balance is concentrated"},
        {"aGeoConcHit", {}, kHeld, "a concentrated region's loans take hit 0, which ends the run (CALC,cFoFHitTotal<=0)"},
        {"aGeoConcentrationHit", "IDX1 index region (aProvinceToJRegions of the province)", kEndsRun},
        // Debt-to-income.
        {"aBorrTotalNetIncomeMinLimit", {}, kHeld, "only a loan without income takes aDefaultDTI"},
        {"aDefaultDTI", {}, kHeld, "the DTI of a loan without income"},
        // House-price index.
        {"aIndexStartDate", {}, kHeld, "row 1 of the index tables is the quarter of this date"},
        {"aIndexEndDate", {}, kHeld, "the last row of the index tables read is the quarter of this date"},
        {"aIndexTable", "IDX1 quarter (1 = the quarter of aIndexStartDate), IDX2 index region", kEndsRun},
        {"aIndexTableVPO", "IDX1 quarter (1 = the quarter of aIndexStartDate), IDX2 index region", kEndsRun,
         "read only for protected housing (propFlagVPO)"},
        {"aIndexCreditAppreciation", {}, kHeld, "a rise of the index raises no value"},
        {"aIndexCreditDepreciation", {}, kHeld, "a fall of the index lowers no value"},
        {"aIndexCreditAppreciationJHTest", {}, kHeld, "the value the jumbo class bands takes no rise"},
        // Base frequency and the hits of the shared steps.
        {"aDefaultTable", "IDX1 OLTV band (lstOLTVClass), IDX2 DTI class (lstDTIClass)", kEndsRun},
        {"aDefaultScen", kByScenario, kEndsRun},
        {"aDefaultTableArrears", "IDX1 arrears band (lstCurrentArrearsClass), IDX2 scenario value", kEndsRun,
         "read only for a loan in arrears or restructured less than the first band of "
         "lstRestructuredLoanThresholds ago"},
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
        {"aPaymethodHit", kByScenario, kEndsRun},
        {"aPropValuerHit", kByScenario, kEndsRun},
        {"aGracePeriodLoanHit", {}, kHeld,
         "a loan with a principal grace period takes hit 0, which ends the run (CALC,cFoFHitTotal<=0)"},
        {"aJokerPayOptionHit", {}, kHeld,
         "a loan with payment holiday months takes hit 0, which ends the run (CALC,cFoFHitTotal<=0)"},
        {"aSeasoningHit", "IDX1 seasoning band (lstSeasoning), IDX2 scenario value", kEndsRun},
        {"aAggressiveLendingHit", "IDX1 loanUWSource", kEndsRun},
        {"aBorrowerFromMultiFamilyHit", kByScenario, kEndsRun,
         "read only for a borrower of more than two family units"},
        {"aForeignBorrowerHit", kByScenario, kEndsRun, "read only for a borrower whose nationality is not ESP"},
        {"aNonResidentHit", kByScenario, kEndsRun, "read only for a borrower not flagged borrFlagResident"},
        {"aGoodPerformanceAdjUse", {}, kHeld, "no loan takes the good-performance figure"},
        {"aGoodPerformanceAdj", "IDX1 seasoning band (lstSeasoningGoodPerf)", kEndsRun,
         "read only with aGoodPerformanceAdjUse TRUE, for a loan without arrears in five years"},
        // The Spanish hits and floors.
        {"aMortgageTenorHit", {}, kHeld,
         "a loan of an original term above 360 months takes hit 0, which ends the run (CALC,cFoFHitTotal<=0)"},
        {"aSustitutionHit", kByScenario, kEndsRun},
        {"aVPONonInfoSubsidy", {}, kHeld,
         "protected housing without propUpFrontSubsidy takes hit 0, which ends the run (CALC,cFoFHitTotal<=0)"},
        {"aNegotiableMaturityHit", kByScenario, kEndsRun,
         "read only for a loan whose loanNegotiableMaturity is not FALSE"},
        {"aRestructuringLoanHit", "IDX1 restructured class (lstRestructuredLoanThresholds)", kEndsRun,
         "read only for a restructured loan above the first class"},
        {"aOther1Hit", kByScenario, kEndsRun, "read only for a loan flagged loanOther1"},
        {"aOther2Hit", kByScenario, kEndsRun, "read only for a loan flagged loanOther2"},
        {"aOther3Hit", kByScenario, kEndsRun, "read only for a loan flagged loanOther3"},
        {"aOther4Hit", kByScenario, kEndsRun, "read only for a loan flagged loanOther4"},
        {"aOther5Hit", kByScenario, kEndsRun, "read only for a loan flagged loanOther5"},
        {"aAssumedRestructuringMonthArrear", {}, kHeld,
         "a recent restructuring counts as 0 months in arrears (the first arrears band)"},
        {"aServicerCreditRatioFoF", {}, kHeld, "the frequency takes the whole servicer credit, which is 0"},
        {"aServicerCreditRatioLS", {}, kHeld, "the loss takes the whole servicer credit, which is 0"},
        {"aTeaserRateHit", "IDX1 scenario value (not read)", kNotRead},
        {"aIRResetFreqHit", "IDX1 scenario value (not read)", kNotRead},
        {"aIRResetFreqHitThresholdMths", {}, kNotRead},
        {"aCreditHistoryCutOff", {}, kNotRead},
        {"aOLTVAdjFor2ndLien", {}, kNotRead},
        {"aDTIAdjForBridgeLoan", {}, kNotRead},
        // Market value decline.
        {"aMVDTable", "IDX1 index region (aProvinceToJRegions of the province), IDX2 scenario value", kEndsRun},
        {"aJRegions", "IDX1 jumbo region (aRegionsToJRegions of the province), bands of cIndexedPropValueForJH",
         kEndsRun},
        {"aJumboAdj", "IDX1 jumbo class (the band of aJRegions), IDX2 scenario value", kEndsRun},
        {"aMVDSecondHomeHit", {}, kHeld, "a second home loses no value"},
        {"aProvinceMVDHitESP", "IDX1 province (propRegion1)", kEndsRun},
        {"aMVDMultiAssetHit", {}, kHeld, "a loan on several properties loses no value"},
        {"aCommercialMVDAdjustment", {}, kHeld, "a property that is not Housing loses no value"},
        // Insurance cover and recovery.
        {"aMIORQ", {}, kHeld, "the cover reads row 0 of aMIORQPercent"},
        {"aMIIFSR", {}, kHeld, "the cover reads row 0 of aMIIFSRPercent"},
        {"aMIORQPercent", "IDX1 insurer rating (aMIORQ), IDX2 scenario value", kEndsRun},
        {"aMIIFSRPercent", "IDX1 insurer rating (aMIIFSR), IDX2 scenario value", kEndsRun},
        {"aCarryTimeHorizon", kByScenario, kEndsRun},
        {"aCarryCostRate", {}, kHeld, "the carry runs at the loan's own rate"},
        {"aForeclosureCostVariable", kByScenario, kEndsRun},
        {"aForeclosureCostFixed", kByScenario, kEndsRun},
    };
    return list;
}
