// What the South African steps read of the assumptions, in the order of the
// model's configuration page: the values, the vectors by scenario value and
// by code, the tables, the base tables; then the names the set binds that no
// step reads. A table read past its end ends the run with its name, through
// its own text ("ASSUMPTION,<table>,Loan: <row>") or through the read that
// names the vector ("invalid vector<T> subscript,assumption aDefaultTable").

#include "config/assumption_list.h"
#include "models/zaf/assumptions_zaf.h"

namespace {

constexpr std::string_view kScenario = "IDX1 scenario value";
constexpr std::string_view kGiven = "IDX1 as the configuration gives it";
constexpr std::string_view kGivenTable = "IDX1, IDX2 as the configuration gives them";
constexpr std::string_view kCompositionLimit = "the composition hit is 1";
constexpr std::string_view kProduct = "every product of hits is 0";

}  // namespace

const AssumptionList& AssumptionsZAF::List() {
    using enum WhenAbsent;
    static const AssumptionList list{
        // ---- Values ----
        {.name = "aDateRun"},
        {.name = "aIndexStartDate"},
        {.name = "aIndexEndDate",
         .note = "held between aIndexStartDate and aIndexEndDateLimit: the index ends at aIndexStartDate"},
        {.name = "aIndexEndDateLimit",
         .note = "aIndexEndDate is held at most at it: the index ends at aIndexStartDate"},
        {.name = "aMaxOLTV", .note = "the default exposure is the larger balance"},
        {.name = "aInflationPDExposure"},
        {.name = "aBorrIncomeEvolution"},
        {.name = "aMaxPTI", .note = "the adjusted income is the income"},
        {.name = "aCreditForAmortizationToDate"},
        {.name = "aSelfEmplBorrowers", .note = kCompositionLimit},
        {.name = "aNonOwnerOccupiedProperties", .note = kCompositionLimit},
        {.name = "aRemortgageLoans", .note = kCompositionLimit},
        {.name = "aUnderwriterHit", .note = kProduct},
        {.name = "aPDAdj1", .note = kProduct},
        {.name = "aPDAdj2", .note = kProduct},
        {.name = "aPDAdj3", .note = kProduct},
        {.name = "aRateOfAccrualOnDefaultLoans"},
        {.name = "aAdjustmentForRegionalConc", .note = "every province factor is 1"},
        {.name = "aBorrDTIReplaceValue", .note = "read only for cDTIBorr of a loan without borrDTI"},
        {.name = "aRecoveryAllocation", .note = "principal first (1 is interest first)"},
        {.name = "aVintageAdj", .note = "the vintage hit applies (2 switches it off)"},
        {.name = "aDisapplyVintageAdj", .note = "debt review changes nothing (1 disapplies the vintage)"},
        {.name = "aFTBHitZAF", .note = "every entry of aFTBHit takes it (for cFTBHit, which no figure takes)"},
        // ---- Vectors by scenario value ----
        {.name = "aMVDTable", .indexes = kScenario, .absent = kEndsRun},
        {.name = "aForeclosureSellingCost", .indexes = kScenario, .absent = kEndsRun},
        {.name = "aForeClosureCostFloor", .indexes = kScenario, .absent = kEndsRun},
        {.name = "aPropertySaleTiming", .indexes = kScenario, .absent = kEndsRun},
        {.name = "aDefaultTablePriorArrears", .indexes = kScenario, .absent = kEndsRun,
         .note = "read only for a loan more than 3 months in arrears in the last 24 months"},
        {.name = "aFTBHit", .indexes = kScenario, .absent = kEndsRun,
         .note = "read only for a first-time buyer (loanFlagFTB), for cFTBHit, which no figure takes"},
        {.name = "aPayHolidayHit", .indexes = kScenario, .absent = kEndsRun,
         .note = "read only for a loan on a payment holiday (loanPayHoliday), for cPayHolidayHit, which no figure "
                 "takes"},
        // ---- Vectors by code ----
        {.name = "aEquilibriumValueForRateIndex", .indexes = "IDX1 value code of loanIRIndex", .absent = kEndsRun},
        {.name = "aEmploymentTypeHit",
         .indexes = "IDX1 value code of borrEmplType (4 self-employed for the composition hit)",
         .absent = kEndsRun},
        {.name = "aPropertyPurposeHit",
         .indexes = "IDX1 value code of propertyOwnerOccupied (2 non-owner-occupied for the composition hit)",
         .absent = kEndsRun},
        {.name = "aLoanPurposeHit",
         .indexes = "IDX1 value code of loanPurposeType (2 remortgage for the composition hit)", .absent = kEndsRun},
        {.name = "aVintagePDAdj", .indexes = "IDX1 band of loanAdvDate in lstVintageClass", .absent = kEndsRun,
         .note = "read only where the vintage hit applies"},
        {.name = "aAVMHaircut", .indexes = "IDX1 propAVMProviderLatest", .absent = kEndsRun,
         .note = "read only for a loan valued by a provider (not 0)"},
        {.name = "aAVMReliabilityAdj", .indexes = "IDX1 band of propAVMValuationConfidLatest in lstAVMReliabilityClass",
         .absent = kEndsRun, .note = "read only for provider 1"},
        {.name = "aAVMLiquidityCategoryAdj", .indexes = "IDX1 jumbo class (cJumboAdjClass)", .absent = kEndsRun,
         .note = "read only for provider 1"},
        {.name = "aBorrowerConcMax", .indexes = "IDX1 value code of province", .absent = kEndsRun},
        // ---- Tables ----
        {.name = "aRatingStressCorrespondanceTable",
         .indexes = "IDX1 scenario value, IDX2 band of the B-scenario probability in lstBDefaultProbClass",
         .absent = kEndsRun},
        {.name = "aDefaultTableCurrArrears",
         .indexes = "IDX1 band of the months in arrears in lstCurrentArrearsClass, IDX2 scenario value",
         .absent = kEndsRun,
         .note = "read only for a loan in arrears, or under debt review with aDisapplyVintageAdj 1"},
        {.name = "aRecoveryRateCap",
         .indexes = "IDX1 band of cCLTVIndexed in lstIndexedCLTVClass, IDX2 scenario value", .absent = kEndsRun},
        // ---- Base tables ----
        {.name = "aDefaultTable", .indexes = "IDX1 OLTV class (cOLTVClass), IDX2 DTI class (cDTIClass)",
         .absent = kEndsRun},
        {.name = "aIndexTable",
         .indexes = "IDX1 value code of province, IDX2 quarter from aIndexStartDate's (1) to aIndexEndDate's",
         .absent = kEndsRun},
        {.name = "aJRegions", .indexes = "IDX1 value code of province; bands of cIndexedPropValue",
         .absent = kEndsRun},
        {.name = "aJumboAdj", .indexes = "IDX1 jumbo class (cJumboAdjClass), IDX2 scenario value",
         .absent = kEndsRun},
        // ---- Bound, read by no step ----
        {.name = "aOther1HitZAF", .absent = kNotRead},
        {.name = "aOther2HitZAF", .absent = kNotRead},
        {.name = "aOther3HitZAF", .absent = kNotRead},
        {.name = "aOther4HitZAF", .absent = kNotRead},
        {.name = "aAdverseInfoMissingHitZAF", .absent = kNotRead},
        {.name = "aArrsMonthsforDefaultZAF", .absent = kNotRead},
        {.name = "aCarryCostRate", .absent = kNotRead},
        {.name = "aDebtReviewTreated", .absent = kNotRead},
        {.name = "aTestAVM", .absent = kNotRead},
        {.name = "aUnderwriterHitZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aLoanPurposeHitZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aMortgageRepaymentTypeZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aBalloonRiskHitZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aCCJAmountHitZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aCCJTimingHitZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aBOTimingHitZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aPriorMtgArrs1to6HitZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aPriorMtgArrs7to12HitZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aArrearHitZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aMortgageTypeZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aMortgageTypeBTLZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aAVMAdj2", .indexes = kGiven, .absent = kNotRead},
        {.name = "aCCJTotalNumberHitZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aMortgageTypeBTLZAFNonPrime", .indexes = kGiven, .absent = kNotRead},
        {.name = "aInterestIndexRate", .indexes = kGiven, .absent = kNotRead},
        {.name = "aPropertyPurposeHitZAF", .indexes = kGiven, .absent = kNotRead},
        {.name = "aVintageHit", .indexes = kGiven, .absent = kNotRead},
        {.name = "aPropertyHaircutOLTV", .indexes = kGivenTable, .absent = kNotRead},
        {.name = "aPropertyHaircutCLTV", .indexes = kGivenTable, .absent = kNotRead},
        {.name = "aPropertyHaircutOLTVZAF", .indexes = kGivenTable, .absent = kNotRead},
        {.name = "aPropertyHaircutCLTVZAF", .indexes = kGivenTable, .absent = kNotRead},
        {.name = "aEmplCertifHitZAF", .indexes = kGivenTable, .absent = kNotRead},
        {.name = "aDefaultTableArrearsSub", .indexes = kGivenTable, .absent = kNotRead},
        {.name = "aFOFScenario", .indexes = kGivenTable, .absent = kNotRead},
        {.name = "aRRCap", .indexes = kGivenTable, .absent = kNotRead},
        {.name = "aMapFOFScenario", .indexes = "Key1 scenario value", .absent = kNotRead, .datatype = "MAP1D"},
    };
    return list;
}
