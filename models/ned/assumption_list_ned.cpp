// Every assumption a step of the Dutch model reads, in the order of the
// model's configuration page: the dates and values, the tables by scenario,
// the tables by code, the tables by class and scenario, and the names the
// Dutch set binds that no step reads.

#include "engine/algo_country_base_reads.h"
#include "models/common/common_step_reads.h"
#include "models/ned/assumptions_ned.h"

// Pairs each assumption with how it is indexed, what its absence does and, where needed, a note on
// when it counts. The dates and single values written out here are kHeld, but for
// aApplyOtherClaimsCap: the run goes on with the value the set holds, and the note gives the
// effect, so a missing aMaxDTI caps every DTI at 0. The tables written out here are kEndsRun,
// except the aAVM ones that no step reads. Held flags do not share one default: without
// aNHGApply100CapForNonNHG the cap applies, yet without aApplyMVDHaircutNewBuild there is no
// haircut.
const AssumptionList& AssumptionsNED::List() {
    // Built on the first call and reused afterwards; C++ runs this initialisation once even if
    // threads arrive together. Entries from common_step_reads and algo_country_base_reads are
    // defined elsewhere, so an edit there changes this list too. Dutch differences are laid over
    // them here: Slot says where a shared entry's index comes from, such as propRegion2 for
    // cRegionMVD, Note adds a remark to one name, and Only narrows a group to the names given.
    // Index texts carry any offset: aNHGDefaultDistribution is read at year + 1, so year 0 takes
    // entry 1 and year 30 takes entry 31.
    static const AssumptionList list({
        // Dates
        common_step_reads::BeneluxLoanAge(),
        AssumptionSplice(common_step_reads::BeneluxPropIndex()).Slot("cRegionIndex", "propRegion2"),
        common_step_reads::IndexEndDate(),
        {"aIndexInterestStartDate", "", WhenAbsent::kHeld, "every loan that takes aInterestTable takes its last entry"},
        {"aNHGPayoutReductionDate", "", WhenAbsent::kHeld,
         "every guaranteed borrower has 90 % of its shortfall paid out"},
        {"aDefaultDTIOrigThresholdDt", "", WhenAbsent::kHeld,
         "a loan without a DTI of its own takes aDefaultDTI, never aDefaultDTIPrior"},
        {"aPropValueDateLatestDef", "", WhenAbsent::kHeld, "read only for a loan without propValueDateLatest"},
        // Values
        {"aAdjFactorForBalCurr", "", WhenAbsent::kHeld, "every current balance net of savings becomes 0"},
        {"aForeclosureVsMarketValRatio", "", WhenAbsent::kHeld,
         "read only for a loan without propValueOrig, whose value becomes infinite"},
        {"aIRForNonFixed", "", WhenAbsent::kHeld,
         "read only for a loan originated before 2006-12-31 not fixed for more than five years"},
        {"aFAdvOfOLTMV", "", WhenAbsent::kHeld},
        algo_country_base_reads::Indexation(),
        {"aBorrIncomeMinLimit", "", WhenAbsent::kHeld, "every positive ratio of the borrower's own counts"},
        {"aDefaultDTI", "", WhenAbsent::kHeld,
         "a loan from aDefaultDTIOrigThresholdDt without a ratio of its own, or below aBorrIncomeMinLimit, takes a DTI "
         "of 0"},
        {"aDefaultDTIPrior", "", WhenAbsent::kHeld, "the same for a loan originated before aDefaultDTIOrigThresholdDt"},
        {"aMaxDTI", "", WhenAbsent::kHeld, "every DTI is capped at 0"},
        algo_country_base_reads::FoFAdjperLoan(),
        common_step_reads::BeneluxConstructionDepositHit(),
        {"aOtherClaimsRatio", "", WhenAbsent::kHeld,
         "only the borrower's own loanOtherClaimsAmt take a share of the proceeds"},
        {"aNHGAppliedOnCredit_WAFF", "", WhenAbsent::kHeld, "no frequency takes aNHGPDadj"},
        {"aNHGAppliedOnCredit_WARR", "", WhenAbsent::kHeld,
         "no borrower counts as guaranteed in the guarantee figures"},
        {"aNHGApply100CapForNHG", "", WhenAbsent::kHeld, "the recovery rates of the year figures are capped at 100"},
        {"aNHGApply100CapForNonNHG", "", WhenAbsent::kHeld, "cBorrowerRR is capped at 100"},
        {"aNHGApplyCapBuiltUpForNonNHG", "", WhenAbsent::kHeld},
        {"aApplyMVDHaircutNewBuild", "", WhenAbsent::kHeld, "no new-build haircut"},
        AssumptionSplice(common_step_reads::GoodPerformance())
            .Note("aGoodPerformanceAdjUse", "which no frequency of the model takes"),
        {"aApplyOtherClaimsCap", "", WhenAbsent::kNotRead},
        common_step_reads::BeneluxServicerCredit(),
        // Tables by scenario
        ReadOtherwise{{"aDefaultScen", "IDX1 scenario value", WhenAbsent::kEndsRun}},
        {"aNHGPDadj", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a fully guaranteed borrower when aNHGAppliedOnCredit_WAFF is TRUE"},
        {"aSustitutionHit", "IDX1 scenario value", WhenAbsent::kEndsRun},
        AssumptionSplice(algo_country_base_reads::FlaggedOtherHits()).Only({"aOther1Hit", "aOther2Hit"}),
        algo_country_base_reads::PaymethodHit(),
        algo_country_base_reads::AggressiveLendingHit(),
        algo_country_base_reads::FTBHit(),
        {"aCarryTimeHorizon", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureCostVariable", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureCostFixed", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aPayoutRatio", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aNHGComplianceRatio", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a borrower guaranteed in the guarantee figures; rNHGComplianceRatio reports 0"},
        // Tables by code
        {"aInterestTable", "IDX1 month from aIndexInterestStartDate (month 1)", WhenAbsent::kEndsRun,
         "read only for a loan originated from 2006-12-31 not fixed for more than ten years; a table of fewer than two "
         "entries ends the run too"},
        {"aRegionsToJRegions", "IDX1 region (propRegion2)", WhenAbsent::kEndsRun},
        {"aBorrBKRHit", "IDX1 credit-bureau code (borrBKRCode)", WhenAbsent::kEndsRun},
        {"aMVDHaircutNewBuild", "IDX1 jumbo class (the band of aJRegions)", WhenAbsent::kEndsRun,
         "read only for a New or Renovated property when aApplyMVDHaircutNewBuild is TRUE"},
        // Tables by class and scenario
        ReadOtherwise{
            {"aDefaultTable", "IDX1 OLTV band (lstOLTVClass), IDX2 DTI class (lstDTIClass)", WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aDefaultTableArrears", "IDX1 arrears band of loanArrsMonths (lstCurrentArrearsClass), IDX2 scenario value",
                       WhenAbsent::kEndsRun, "read only for a loan in arrears"}},
        algo_country_base_reads::UnderwriterHit(),
        algo_country_base_reads::EmploymentHit(),
        algo_country_base_reads::FXHit(),
        algo_country_base_reads::LoanPurposeHit(),
        ReadOtherwise{{"aMortgageRepaymentType", "IDX1 mortgage type (lstMortgageType ID), IDX2 scenario value",
                       WhenAbsent::kEndsRun, "read only for a loan that is not Interest Only"}},
        {"aInterestOnlyHit", "IDX1 CLTV class (lstIOCLTVClass), IDX2 remaining-term class (lstIORTMClass)",
         WhenAbsent::kEndsRun, "read only for an Interest Only loan"},
        algo_country_base_reads::PayFreqHit(),
        algo_country_base_reads::ArrearHit(),
        algo_country_base_reads::IRHit(),
        algo_country_base_reads::PropPurposeTypeHit(),
        algo_country_base_reads::SeasoningHit(),
        AssumptionSplice(algo_country_base_reads::BaseMVD()).Slot("cRegionMVD", "propRegion2"),
        AssumptionSplice(algo_country_base_reads::JumboAdj()).Slot("cRegionJumbo", "aRegionsToJRegions of propRegion2"),
        {"aNHGDefaultDistribution", "IDX1 year + 1 (1 to 31), IDX2 default timing curve (1 to 3)", WhenAbsent::kEndsRun,
         "refused before the first loan"},
        // Bound, read by no step
        {"aAVMAdj2", "IDX1 any", WhenAbsent::kNotRead},
        {"aAVMAdjNewBuild", "IDX1 any, a band each", WhenAbsent::kNotRead},
        {"aAVMAdjNewBuildOrig", "IDX1 any, a band each", WhenAbsent::kNotRead},
    });
    // Each call returns the same const object, which lives until static objects are destroyed at
    // exit, so a caller can keep the reference but not alter the list through it. The names, index
    // texts and notes are string literals that the compiler does not match against the steps they
    // describe. A change to when a step reads an assumption, such as the 2006-12-31 limit on
    // aInterestTable, therefore needs its entry changed by hand, and a kNotRead name needs a new
    // absence rule once a step starts to read it.
    return list;
}
