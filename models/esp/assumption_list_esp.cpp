// What the Spanish steps read of the configuration's assumptions, in the
// order the steps run: the preparation and the concentration, the DTI class,
// the index, the base frequency and the hits of the shared steps, the
// Spanish hits and floors, the market value decline, the insurance cover and
// the recovery.

#include "engine/algo_country_base_reads.h"
#include "models/common/common_step_reads.h"
#include "models/esp/assumptions_esp.h"

// Each entry gives a name, what its indexes mean, what happens when the configuration omits it,
// and often a note on the effect. In the entries written out here, scalars are held and tables end
// the run: a Spanish scalar stays at 0 and a step can still compute with it, while a table without
// cells has no row to read. A held 0 is not neutral in a product. The market value hits multiply,
// so with aMVDSecondHomeHit missing a second home gets 0 x 1.2 x 0.9 = 0 and its value does not
// fall.
const AssumptionList& AssumptionsESP::List() {
    // Keep the order of the steps when adding an entry, and add a new Spanish member to the
    // header's macro lists as well: the entries here are plain strings and bind nothing. In the
    // shared groups, Slot names the Spanish source of an index and Note adds Spanish wording.
    // Several tables are chained through the province. propRegion1 picks an entry of
    // aProvinceToJRegions, and that index region picks the entry of aGeoConcentrationHit, so if
    // provinces 1 and 3 both map to region 1 they share one hit. The jumbo region comes from
    // aRegionsToJRegions instead.
    static const AssumptionList list{
        // Preparation and the concentration of the chunk.
        algo_country_base_reads::LoanAge(),
        {"aEURIBOR", "", WhenAbsent::kHeld, "the reference rate of the effective rate and of the instalment"},
        {"aEURIBORFLOOR", "", WhenAbsent::kHeld},
        {"aPropRegionDef", "", WhenAbsent::kHeld, "a loan without province and postcode is in province 0"},
        {"aProvinceToJRegions", "IDX1 province (propRegion1)", WhenAbsent::kEndsRun},
        {"aRegionsToJRegions", "IDX1 province (propRegion1)", WhenAbsent::kEndsRun},
        {"aGeoConcHitThreshold", "", WhenAbsent::kHeld, "every region with a balance is concentrated"},
        {"aGeoConcHit", "", WhenAbsent::kHeld,
         "a concentrated region's loans take hit 0, which ends the run (CALC,cFoFHitTotal<=0)"},
        {"aGeoConcentrationHit", "IDX1 index region (aProvinceToJRegions of the province)", WhenAbsent::kEndsRun},
        // Debt-to-income.
        {"aBorrTotalNetIncomeMinLimit", "", WhenAbsent::kHeld, "only a loan without income takes aDefaultDTI"},
        {"aDefaultDTI", "", WhenAbsent::kHeld, "the DTI of a loan without income"},
        // House-price index.
        ReadOtherwise{
            {"aIndexStartDate", "", WhenAbsent::kHeld, "row 1 of the index tables is the quarter of this date"}},
        ReadOtherwise{{"aIndexEndDate", "", WhenAbsent::kHeld,
                       "the last row of the index tables read is the quarter of this date"}},
        ReadOtherwise{{"aIndexTable", "IDX1 quarter (1 = the quarter of aIndexStartDate), IDX2 index region",
                       WhenAbsent::kEndsRun}},
        {"aIndexTableVPO", "IDX1 quarter (1 = the quarter of aIndexStartDate), IDX2 index region", WhenAbsent::kEndsRun,
         "read only for protected housing (propFlagVPO)"},
        algo_country_base_reads::Indexation(),
        // Base frequency and the hits of the shared steps.
        AssumptionSplice(algo_country_base_reads::BaseFoF())
            .Slot("cDTIClass", "lstDTIClass")
            .Note("aDefaultTableArrears",
                  "or restructured less than the first band of lstRestructuredLoanThresholds ago"),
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
        algo_country_base_reads::PaymethodHit(),
        {"aGracePeriodLoanHit", "", WhenAbsent::kHeld,
         "a loan with a principal grace period takes hit 0, which ends the run (CALC,cFoFHitTotal<=0)"},
        {"aJokerPayOptionHit", "", WhenAbsent::kHeld,
         "a loan with payment holiday months takes hit 0, which ends the run (CALC,cFoFHitTotal<=0)"},
        algo_country_base_reads::SeasoningHit(),
        ReadOtherwise{{"aAggressiveLendingHit", "IDX1 loanUWSource", WhenAbsent::kEndsRun}},
        {"aBorrowerFromMultiFamilyHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a borrower of more than two family units"},
        {"aForeignBorrowerHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a borrower whose nationality is not ESP"},
        {"aNonResidentHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a borrower not flagged borrFlagResident"},
        common_step_reads::GoodPerformance(),
        // The Spanish hits and floors.
        {"aMortgageTenorHit", "", WhenAbsent::kHeld,
         "a loan of an original term above 360 months takes hit 0, which ends the run (CALC,cFoFHitTotal<=0)"},
        {"aSustitutionHit", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aVPONonInfoSubsidy", "", WhenAbsent::kHeld,
         "protected housing without propUpFrontSubsidy takes hit 0, which ends the run (CALC,cFoFHitTotal<=0)"},
        {"aNegotiableMaturityHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan whose loanNegotiableMaturity is not FALSE"},
        {"aRestructuringLoanHit", "IDX1 restructured class (lstRestructuredLoanThresholds)", WhenAbsent::kEndsRun,
         "read only for a restructured loan above the first class"},
        algo_country_base_reads::FlaggedOtherHits(),
        {"aAssumedRestructuringMonthArrear", "", WhenAbsent::kHeld,
         "a recent restructuring counts as 0 months in arrears (the first arrears band)"},
        AssumptionSplice(algo_country_base_reads::FoFAdjperLoan())
            .Note("aServicerCreditRatioFoF", "which is 0")
            .Note("aServicerCreditRatioLS", "which is 0"),
        {"aTeaserRateHit", "IDX1 scenario value (not read)", WhenAbsent::kNotRead},
        {"aIRResetFreqHit", "IDX1 scenario value (not read)", WhenAbsent::kNotRead},
        {"aIRResetFreqHitThresholdMths", "", WhenAbsent::kNotRead},
        {"aCreditHistoryCutOff", "", WhenAbsent::kNotRead},
        {"aOLTVAdjFor2ndLien", "", WhenAbsent::kNotRead},
        {"aDTIAdjForBridgeLoan", "", WhenAbsent::kNotRead},
        // Market value decline.
        AssumptionSplice(algo_country_base_reads::BaseMVD()).Slot("cRegionMVD", "aProvinceToJRegions of the province"),
        AssumptionSplice(algo_country_base_reads::JumboAdj())
            .Slot("cRegionJumbo", "aRegionsToJRegions of the province"),
        {"aMVDSecondHomeHit", "", WhenAbsent::kHeld, "a second home loses no value"},
        {"aProvinceMVDHitESP", "IDX1 province (propRegion1)", WhenAbsent::kEndsRun},
        {"aMVDMultiAssetHit", "", WhenAbsent::kHeld, "a loan on several properties loses no value"},
        {"aCommercialMVDAdjustment", "", WhenAbsent::kHeld, "a property that is not Housing loses no value"},
        // Insurance cover and recovery.
        {"aMIORQ", "", WhenAbsent::kHeld, "the cover reads row 0 of aMIORQPercent"},
        {"aMIIFSR", "", WhenAbsent::kHeld, "the cover reads row 0 of aMIIFSRPercent"},
        {"aMIORQPercent", "IDX1 insurer rating (aMIORQ), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aMIIFSRPercent", "IDX1 insurer rating (aMIIFSR), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aCarryTimeHorizon", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aCarryCostRate", "", WhenAbsent::kHeld, "the carry runs at the loan's own rate"},
        {"aForeclosureCostVariable", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureCostFixed", "IDX1 scenario value", WhenAbsent::kEndsRun},
    };
    // The list is built on the first call and lives to the end of the program, so callers may keep
    // the reference. It depends on no loaded set: it says what a run reads, not what a
    // configuration gave. The insurer ratings pick rows: with 0.8 in the row of aMIORQ and 0.9 in
    // the row of aMIIFSR, a cover of 10000 counts as 10000 x 0.8 x 0.9 = 7200. Left out, both stay
    // 0 and pick row 0, which no cell fills when ratings are numbered from 1. The kNotRead names
    // are still bound, so their values load without a Spanish step using them.
    return list;
}
