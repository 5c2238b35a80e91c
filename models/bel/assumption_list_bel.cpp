// Every assumption a step of the Belgian model reads, in the order of the
// steps (preparation, debt-to-income, indexation, the foreclosure frequency,
// the market value decline and the recovery), then the names the Belgian set
// binds that no step reads.

#include "engine/algo_country_base_reads.h"
#include "models/bel/assumptions_bel.h"
#include "models/common/common_step_reads.h"

// Records, for each assumption, its name, what its index stands for, what a run does when the
// configuration leaves it out, and often a note on the result. In the entries written out here,
// the scalars and flags that steps read are kHeld, because their members exist with a starting
// value: aSecondChargeLoanBELHit starts at 0.0, which as a factor wipes out the hit total instead
// of leaving it unchanged. The indexed ones that steps read are kEndsRun. A step that starts or
// stops reading an assumption needs its entry changed here by hand, since nothing in this list is
// derived from the steps.
const AssumptionList& AssumptionsBEL::List() {
    // Built on the first call and shared by every later one, so the helper functions that supply
    // the common groups run then and not during program start-up. AssumptionSplice adapts a common
    // group before it joins the list: Slot puts the Belgian column into a named place of the
    // group's index text, Note attaches a remark to one name, and Only keeps just the names given,
    // here aOther1Hit and aOther2Hit.
    static const AssumptionList list({
        // Dates
        common_step_reads::BeneluxLoanAge(),
        AssumptionSplice(common_step_reads::BeneluxPropIndex()).Slot("cRegionIndex", "propPostCodeL"),
        common_step_reads::IndexEndDate(),
        // Preparation and debt-to-income
        {"aRegionsToJRegions", "IDX1 postcode region (propPostCodeL)", WhenAbsent::kEndsRun},
        {"aBorrIncomeMinLimit", "", WhenAbsent::kHeld, "every positive ratio of the borrower's own counts"},
        {"aDefaultDTI", "", WhenAbsent::kHeld,
         "a borrower without a ratio of its own, or below aBorrIncomeMinLimit, takes a DTI of 0"},
        {"aMaxDTI", "", WhenAbsent::kHeld, "every DTI is capped at 0"},
        // Indexation
        algo_country_base_reads::Indexation(),
        // Foreclosure frequency
        AssumptionSplice(algo_country_base_reads::BaseFoF()).Slot("cDTIClass", "lstDTIClass"),
        algo_country_base_reads::UnderwriterHit(),
        algo_country_base_reads::EmploymentHit(),
        algo_country_base_reads::LoanPurposeHit(),
        algo_country_base_reads::MortgageTypeHit(),
        algo_country_base_reads::PayFreqHit(),
        algo_country_base_reads::ArrearHit(),
        algo_country_base_reads::IRHit(),
        algo_country_base_reads::PropPurposeTypeHit(),
        algo_country_base_reads::FTBHit(),
        common_step_reads::BeneluxConstructionDepositHit(),
        algo_country_base_reads::PaymethodHit(),
        {"aSecondChargeLoanBELHit", "", WhenAbsent::kHeld,
         "a borrower with prior charges has a hit total of 0: the run ends with CALC,cFoFHitTotal<=0"},
        algo_country_base_reads::SeasoningHit(),
        algo_country_base_reads::AggressiveLendingHit(),
        AssumptionSplice(common_step_reads::GoodPerformance())
            .Note("aGoodPerformanceAdjUse", "which no frequency of the model takes"),
        AssumptionSplice(algo_country_base_reads::FlaggedOtherHits()).Only({"aOther1Hit", "aOther2Hit"}),
        {"aNonAmortBool", "", WhenAbsent::kHeld,
         "a loan flagged loanAmortFlag shows cNonAmortHit 0, which no frequency takes"},
        algo_country_base_reads::FoFAdjperLoan(),
        common_step_reads::BeneluxServicerCredit(),
        // Market value decline
        AssumptionSplice(algo_country_base_reads::BaseMVD()).Slot("cRegionMVD", "propPostCodeL"),
        AssumptionSplice(algo_country_base_reads::JumboAdj())
            .Slot("cRegionJumbo", "aRegionsToJRegions of propPostCodeL"),
        {"aApplyMVDHaircutNewBuild", "", WhenAbsent::kHeld, "no new-build haircut"},
        {"aMVDHaircutNewBuild", "IDX1 jumbo class (the band of aJRegions)", WhenAbsent::kEndsRun,
         "read only for a new property when aApplyMVDHaircutNewBuild is TRUE"},
        // Recovery
        {"aCarryTimeHorizon", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureCostVariable", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureCostFixed", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aPayoutRatio", "IDX1 scenario value", WhenAbsent::kEndsRun},
        // Bound, read by no step
        {"aFirstChargeStablisedIR", "", WhenAbsent::kNotRead},
        {"aIndexInterestStartDate", "", WhenAbsent::kNotRead},
        {"aApplyMVAdjFormula", "", WhenAbsent::kNotRead},
        {"aApplyDerivedMVAdjFormula", "", WhenAbsent::kNotRead},
        {"aSustitutionHit", "IDX1 scenario value", WhenAbsent::kNotRead},
        {"aBorrBKRHit", "IDX1 credit-bureau code", WhenAbsent::kNotRead},
        {"aInterestTable", "IDX1 month", WhenAbsent::kNotRead},
        {"aAVMAdj2", "IDX1 any", WhenAbsent::kNotRead},
        {"aAVMAdjNewBuild", "IDX1 any, a band each", WhenAbsent::kNotRead},
    });
    // The reference stays valid until the program's static objects are destroyed, so a caller can
    // keep it without copying the list.
    return list;
}
