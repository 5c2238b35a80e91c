// What the South African steps read of the assumptions, in the order of the
// model's configuration page: the values, the vectors by scenario value and
// by code, the tables, the base tables; then the names the set binds that no
// step reads. A table read past its end ends the run with its name, through
// its own text ("ASSUMPTION,<table>,Loan: <row>") or through the read that
// names the vector ("invalid vector<T> subscript,assumption aDefaultTable").

#include "config/assumption_list.h"
#include "engine/algo_country_base_reads.h"
#include "models/common/common_step_reads.h"
#include "models/zaf/assumptions_zaf.h"

// Builds one table that describes the assumptions by name: how each is indexed, what its absence
// means and under which condition a step reads it. The recovery steps take this function's address
// as the scope of their slot reads and repeat the table names as strings, with their keys in the
// same order as the IDX text here. A renamed table or a swapped index therefore has to change in
// both places. Rows come in three kinds: plain ones, ones wrapped in ReadOtherwise, and groups
// spliced from the base's lists with some notes replaced or added for this model.
const AssumptionList& AssumptionsZAF::List() {
    // A function-local static is built on the first call, and the language makes that safe when
    // several threads arrive together. IDX1 is the outer subscript and IDX2 the inner:
    // aRecoveryRateCap[1][1] is loan-to-value band 1 in scenario 1. The quarters of aIndexTable
    // count from 1, so with a start in 2015 Q1, 2020 Q2 is 5 * 4 + 2 = 22. The notes on
    // conditional reads follow branches in the steps: provider 0 reads no haircut, provider 2
    // reads aAVMHaircut alone, and provider 1 reads the reliability and liquidity tables too. Such
    // a note must change with its branch.
    static const AssumptionList list{
        // ---- Values ----
        AssumptionSplice(algo_country_base_reads::LoanAge())
            .Instead("aDateRun",
                     "the run date's quarter lies before aIndexTable: the run stops before its first loan, naming "
                     "aDateRun, and no loan is aged"),
        ReadOtherwise{{"aIndexStartDate", "", WhenAbsent::kHeld}},
        common_step_reads::IndexEndDate(),
        {"aMaxOLTV", "", WhenAbsent::kHeld, "the default exposure is the larger balance"},
        {"aInflationPDExposure", "", WhenAbsent::kHeld},
        {"aBorrIncomeEvolution", "", WhenAbsent::kHeld},
        {"aMaxPTI", "", WhenAbsent::kHeld, "the adjusted income is the income"},
        {"aCreditForAmortizationToDate", "", WhenAbsent::kHeld},
        {"aSelfEmplBorrowers", "", WhenAbsent::kHeld, "the composition hit is 1"},
        {"aNonOwnerOccupiedProperties", "", WhenAbsent::kHeld, "the composition hit is 1"},
        {"aRemortgageLoans", "", WhenAbsent::kHeld, "the composition hit is 1"},
        ReadOtherwise{{"aUnderwriterHit", "", WhenAbsent::kHeld, "every product of hits is 0"}},
        {"aPDAdj1", "", WhenAbsent::kHeld, "every product of hits is 0"},
        {"aPDAdj2", "", WhenAbsent::kHeld, "every product of hits is 0"},
        {"aPDAdj3", "", WhenAbsent::kHeld, "every product of hits is 0"},
        {"aRateOfAccrualOnDefaultLoans", "", WhenAbsent::kHeld},
        {"aAdjustmentForRegionalConc", "", WhenAbsent::kHeld, "every province factor is 1"},
        {"aBorrDTIReplaceValue", "", WhenAbsent::kHeld, "read only for cDTIBorr of a loan without borrDTI"},
        {"aRecoveryAllocation", "", WhenAbsent::kHeld, "principal first (1 is interest first)"},
        {"aVintageAdj", "", WhenAbsent::kHeld, "the vintage hit applies (2 switches it off)"},
        {"aDisapplyVintageAdj", "", WhenAbsent::kHeld, "debt review changes nothing (1 disapplies the vintage)"},
        {"aFTBHitZAF", "", WhenAbsent::kHeld, "every entry of aFTBHit takes it (for cFTBHit, which no figure takes)"},
        // ---- Vectors by scenario value ----
        ReadOtherwise{{"aMVDTable", "IDX1 scenario value", WhenAbsent::kEndsRun}},
        {"aForeclosureSellingCost", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeClosureCostFloor", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aPropertySaleTiming", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aDefaultTablePriorArrears", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan more than 3 months in arrears in the last 24 months"},
        AssumptionSplice(algo_country_base_reads::FTBHit())
            .Note("aFTBHit", "for cFTBHit, which no figure takes")
            .Note("aPayHolidayHit", "for cPayHolidayHit, which no figure takes"),
        // ---- Vectors by code ----
        {"aEquilibriumValueForRateIndex", "IDX1 value code of loanIRIndex", WhenAbsent::kEndsRun},
        ReadOtherwise{{"aEmploymentTypeHit",
                       "IDX1 value code of borrEmplType (4 self-employed for the composition hit)",
                       WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aPropertyPurposeHit",
                       "IDX1 value code of propertyOwnerOccupied (2 non-owner-occupied for the composition hit)",
                       WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aLoanPurposeHit", "IDX1 value code of loanPurposeType (2 remortgage for the composition hit)",
                       WhenAbsent::kEndsRun}},
        {"aVintagePDAdj", "IDX1 band of loanAdvDate in lstVintageClass", WhenAbsent::kEndsRun,
         "read only where the vintage hit applies"},
        {"aAVMHaircut", "IDX1 propAVMProviderLatest", WhenAbsent::kEndsRun,
         "read only for a loan valued by a provider (not 0)"},
        {"aAVMReliabilityAdj", "IDX1 band of propAVMValuationConfidLatest in lstAVMReliabilityClass",
         WhenAbsent::kEndsRun, "read only for provider 1"},
        {"aAVMLiquidityCategoryAdj", "IDX1 jumbo class (cJumboAdjClass)", WhenAbsent::kEndsRun,
         "read only for provider 1"},
        {"aBorrowerConcMax", "IDX1 value code of province", WhenAbsent::kEndsRun},
        // ---- Tables ----
        {"aRatingStressCorrespondanceTable",
         "IDX1 scenario value, IDX2 band of the B-scenario probability in lstBDefaultProbClass", WhenAbsent::kEndsRun},
        {"aDefaultTableCurrArrears",
         "IDX1 band of the months in arrears in lstCurrentArrearsClass, IDX2 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan in arrears, or under debt review with aDisapplyVintageAdj 1"},
        {"aRecoveryRateCap", "IDX1 band of cCLTVIndexed in lstIndexedCLTVClass, IDX2 scenario value",
         WhenAbsent::kEndsRun},
        // ---- Base tables ----
        ReadOtherwise{
            {"aDefaultTable", "IDX1 OLTV class (cOLTVClass), IDX2 DTI class (cDTIClass)", WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aIndexTable",
                       "IDX1 value code of province, IDX2 quarter from aIndexStartDate's (1) to aIndexEndDate's",
                       WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aJRegions", "IDX1 value code of province; bands of cIndexedPropValue", WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aJumboAdj", "IDX1 jumbo class (cJumboAdjClass), IDX2 scenario value", WhenAbsent::kEndsRun}},
        // ---- Bound, read by no step ----
        {"aOther1HitZAF", "", WhenAbsent::kNotRead},
        {"aOther2HitZAF", "", WhenAbsent::kNotRead},
        {"aOther3HitZAF", "", WhenAbsent::kNotRead},
        {"aOther4HitZAF", "", WhenAbsent::kNotRead},
        {"aAdverseInfoMissingHitZAF", "", WhenAbsent::kNotRead},
        {"aArrsMonthsforDefaultZAF", "", WhenAbsent::kNotRead},
        {"aCarryCostRate", "", WhenAbsent::kNotRead},
        {"aDebtReviewTreated", "", WhenAbsent::kNotRead},
        {"aTestAVM", "", WhenAbsent::kNotRead},
        {"aUnderwriterHitZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aLoanPurposeHitZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aMortgageRepaymentTypeZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aBalloonRiskHitZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aCCJAmountHitZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aCCJTimingHitZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aBOTimingHitZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aPriorMtgArrs1to6HitZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aPriorMtgArrs7to12HitZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aArrearHitZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aMortgageTypeZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aMortgageTypeBTLZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aAVMAdj2", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aCCJTotalNumberHitZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aMortgageTypeBTLZAFNonPrime", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aInterestIndexRate", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aPropertyPurposeHitZAF", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aVintageHit", "IDX1 as the configuration gives it", WhenAbsent::kNotRead},
        {"aPropertyHaircutOLTV", "IDX1, IDX2 as the configuration gives them", WhenAbsent::kNotRead},
        {"aPropertyHaircutCLTV", "IDX1, IDX2 as the configuration gives them", WhenAbsent::kNotRead},
        {"aPropertyHaircutOLTVZAF", "IDX1, IDX2 as the configuration gives them", WhenAbsent::kNotRead},
        {"aPropertyHaircutCLTVZAF", "IDX1, IDX2 as the configuration gives them", WhenAbsent::kNotRead},
        {"aEmplCertifHitZAF", "IDX1, IDX2 as the configuration gives them", WhenAbsent::kNotRead},
        {"aDefaultTableArrearsSub", "IDX1, IDX2 as the configuration gives them", WhenAbsent::kNotRead},
        {"aFOFScenario", "IDX1, IDX2 as the configuration gives them", WhenAbsent::kNotRead},
        {"aRRCap", "IDX1, IDX2 as the configuration gives them", WhenAbsent::kNotRead},
        {"aMapFOFScenario", "Key1 scenario value", WhenAbsent::kNotRead, "", "MAP1D"},
    };
    // Callers share this one const object by reference, and it lives until the program's static
    // objects are destroyed, so a reference to it can be kept during the run. It holds
    // descriptions and no deal's values: those sit in the AssumptionsZAF object a step reads, so
    // changing a deal's tables leaves this list as it is.
    return list;
}
