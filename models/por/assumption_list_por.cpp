// Every assumption a step of the Portuguese model reads, in the order of the
// steps (preparation, income tax and debt-to-income, indexation, the
// foreclosure frequency, the market value decline and the recovery), then the
// names the Portuguese set binds that no step reads.

#include "engine/algo_country_base_reads.h"
#include "models/common/common_step_reads.h"
#include "models/por/assumptions_por.h"

// An entry gives the assumption's name, what its indexes stand for, what happens when it is
// absent, and in some cases a note on the effect. kHeld marks a value the run goes on with, such
// as a hit left at 0.0; kEndsRun a table whose lookup fails; kNotRead a name that is bound but
// unused. Groups shared with other models are spliced in, and Instead, Note, Slot and Only adapt
// them to the Portuguese steps. When a step starts or stops reading an assumption, its entry has
// to change too: the reads in algo_por_property.cpp refer to this list and name aIndexTable by its
// text.
const AssumptionList& AssumptionsPOR::List() {
    static const AssumptionList list({
        // Dates
        AssumptionSplice(algo_country_base_reads::LoanAge())
            .Instead("aDateRun",
                  "the run quarter falls before aIndexTable: the run ends at the first loan, naming aIndexTable"),
        ReadOtherwise{{"aIndexStartDate", "", WhenAbsent::kHeld,
                       "the index quarters fall past aIndexTable: the run ends at the first loan, naming aIndexTable"}},
        ReadOtherwise{
            {"aIndexEndDate", "", WhenAbsent::kHeld,
             "the last index quarter falls before aIndexTable: the run ends at the first loan, naming aIndexTable"}},
        // Preparation
        {"aRegionsToJRegions", "IDX1 region (propRegion2)", WhenAbsent::kEndsRun},
        {"aAdjFactorForBalCurr", "", WhenAbsent::kHeld, "every current balance becomes 0"},
        {"aConstructYearDiffThreshold", "", WhenAbsent::kHeld,
         "read only for a loan with propConstructionYear; it changes only cFlagNewProperty, which no step reads"},
        {"aEURIBOR", "", WhenAbsent::kHeld, "a floating loan pays its margin alone in the instalment and the carry"},
        // Income tax and debt-to-income
        {"aSocialSecurityContribution", "", WhenAbsent::kHeld, "the income tax takes no social security"},
        {"aTaxTable", "IDX1 income band (lstIncomeTaxClass)", WhenAbsent::kEndsRun},
        {"aTaxTableCumul", "IDX1 income band (lstIncomeTaxClass)", WhenAbsent::kEndsRun},
        {"aDefaultDTI", "", WhenAbsent::kHeld, "a borrower without a positive ratio takes a DTI of 0"},
        {"aMaxDTI", "", WhenAbsent::kHeld, "every DTI is capped at 0"},
        // Indexation and loan-to-value
        ReadOtherwise{{"aIndexTable",
                       "IDX1 quarter from aIndexStartDate (quarter 1), IDX2 region (aRegionsToJRegions of propRegion2)",
                       WhenAbsent::kEndsRun}},
        algo_country_base_reads::Indexation(),
        {"aFAdvOfOLTMV", "", WhenAbsent::kHeld},
        // Foreclosure frequency
        AssumptionSplice(algo_country_base_reads::BaseFoF()).Slot("cDTIClass", "lstDTIClass"),
        algo_country_base_reads::UnderwriterHit(),
        algo_country_base_reads::EmploymentHit(),
        algo_country_base_reads::FXHit(),
        algo_country_base_reads::LoanPurposeHit(),
        algo_country_base_reads::MortgageTypeHit(),
        algo_country_base_reads::PayFreqHit(),
        algo_country_base_reads::IRHit(),
        algo_country_base_reads::PropPurposeTypeHit(),
        AssumptionSplice(algo_country_base_reads::FTBHit())
            .Note("aPayHolidayHit", "or with loanLengthOfPaymentHoliday"),
        algo_country_base_reads::PaymethodHit(),
        algo_country_base_reads::SeasoningHit(),
        algo_country_base_reads::AggressiveLendingHit(),
        {"aForeignBorrowerHit", "", WhenAbsent::kHeld,
         "read only for a loan flagged flagForeignBorr, whose hit total becomes 0: the run ends with "
         "CALC,cFoFHitTotal<=0"},
        AssumptionSplice(common_step_reads::GoodPerformance())
            .Note("aGoodPerformanceAdjUse", "which no frequency of the model takes"),
        {"aGuarantorHit", "", WhenAbsent::kHeld,
         "read only for a loan with guarNumber above 0, whose hit total becomes 0: the run ends with "
         "CALC,cFoFHitTotal<=0"},
        {"aResidualValueOptionHit", "", WhenAbsent::kHeld,
         "read only for a loan with loanResidualOptionAmount, whose hit total becomes 0: the run ends with "
         "CALC,cFoFHitTotal<=0"},
        AssumptionSplice(algo_country_base_reads::FlaggedOtherHits()).Only({"aOther1Hit", "aOther2Hit"}),
        {"aSustitutionHit", "IDX1 scenario value", WhenAbsent::kEndsRun},
        AssumptionSplice(algo_country_base_reads::FoFAdjperLoan())
            .Note("aServicerCreditRatioFoF", "the servicer credit stays 0, so this changes nothing unless it is 1")
            .Note("aServicerCreditRatioLS", "no result takes cServicerCreditLS"),
        // Market value decline and recovery
        AssumptionSplice(algo_country_base_reads::BaseMVD()).Slot("cRegionMVD", "aRegionsToJRegions of propRegion2"),
        AssumptionSplice(algo_country_base_reads::JumboAdj()).Slot("cRegionJumbo", "aRegionsToJRegions of propRegion2"),
        {"aForeclosureCostVariableTable", "IDX1 band of the stressed value (lstForeclosureCostVarClass)",
         WhenAbsent::kEndsRun},
        {"aCarryTimeHorizon", "IDX1 scenario value", WhenAbsent::kEndsRun},
        // Bound, read by no step
        {"aBorrIncomeMinLimit", "", WhenAbsent::kNotRead},
        {"aBTLHitPOR", "", WhenAbsent::kNotRead},
        {"aDTIIncludesGuarantorIncome", "", WhenAbsent::kNotRead},
        {"aIsEuroArea", "IDX1 any", WhenAbsent::kNotRead},
    });
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the reference. Since it is a local static, its construction does not depend on the order in
    // which the files' globals are initialised. That matters because constants at namespace scope,
    // such as kOwn in algo_por_property.cpp, hold this function's address.
    return list;
}
