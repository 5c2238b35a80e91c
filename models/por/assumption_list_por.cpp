// Every assumption a step of the Portuguese model reads, in the order of the
// steps (preparation, income tax and debt-to-income, indexation, the
// foreclosure frequency, the market value decline and the recovery), then the
// names the Portuguese set binds that no step reads.

#include "models/por/assumptions_por.h"

const AssumptionList& AssumptionsPOR::List() {
    static const AssumptionList list({
        // Dates
        {"aDateRun", "", WhenAbsent::kHeld,
         "the run quarter falls before aIndexTable: the run ends at the first loan, naming aIndexTable"},
        {"aIndexStartDate", "", WhenAbsent::kHeld,
         "the index quarters fall past aIndexTable: the run ends at the first loan, naming aIndexTable"},
        {"aIndexEndDate", "", WhenAbsent::kHeld,
         "the last index quarter falls before aIndexTable: the run ends at the first loan, naming aIndexTable"},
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
        {"aIndexTable",
         "IDX1 quarter from aIndexStartDate (quarter 1), IDX2 region (aRegionsToJRegions of propRegion2)",
         WhenAbsent::kEndsRun},
        {"aIndexCreditAppreciation", "", WhenAbsent::kHeld, "a rise of the index is not credited"},
        {"aIndexCreditDepreciation", "", WhenAbsent::kHeld, "a fall of the index is not credited"},
        {"aIndexCreditAppreciationJHTest", "", WhenAbsent::kHeld,
         "a rise of the index is not credited in the jumbo test"},
        {"aFAdvOfOLTMV"},
        // Foreclosure frequency
        {"aDefaultTable", "IDX1 OLTV band (lstOLTVClass), IDX2 DTI class (lstDTIClass)", WhenAbsent::kEndsRun},
        {"aDefaultScen", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aDefaultTableArrears", "IDX1 arrears band (lstCurrentArrearsClass), IDX2 scenario value",
         WhenAbsent::kEndsRun, "read only for a loan in arrears"},
        {"aUnderwriterHit", "IDX1 originator (loanOriginator), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aCertificationTypeHit",
         "IDX1 certification type (borrCertificationType), IDX2 employment type (borrEmplType), IDX3 scenario value",
         WhenAbsent::kEndsRun},
        {"aEmploymentTypeHit", "IDX1 employment type (borrEmplType), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aFXHit", "IDX1 currency (loanDenominationCurrency), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aLoanPurposeHit", "IDX1 loan purpose (loanPurposeType), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aMortgageRepaymentType", "IDX1 mortgage type (loanMortgageType), IDX2 scenario value",
         WhenAbsent::kEndsRun},
        {"aPayFreqHit", "IDX1 payment frequency (loanPayFreq), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aIRHit", "IDX1 rate type (loanIRType), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aPropertyPurposeHit", "IDX1 property purpose (propPurposeType), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aFTBHit", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a loan flagged loanFlagFTB"},
        {"aPayHolidayHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan flagged loanPayHoliday or with loanLengthOfPaymentHoliday"},
        {"aPaymethodHit", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aPropValuerHit", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aSeasoningHit", "IDX1 seasoning band (lstSeasoning of loanTermOrig - loanTermMaturity), IDX2 scenario value",
         WhenAbsent::kEndsRun},
        {"aAggressiveLendingHit", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeignBorrowerHit", "", WhenAbsent::kHeld,
         "read only for a loan flagged flagForeignBorr, whose hit total becomes 0: the run ends with "
         "CALC,cFoFHitTotal<=0"},
        {"aGoodPerformanceAdjUse", "", WhenAbsent::kHeld,
         "the adjustment, which no frequency takes, is not worked out"},
        {"aGoodPerformanceAdj", "IDX1 band of months since origination (lstSeasoningGoodPerf)", WhenAbsent::kEndsRun,
         "read only when aGoodPerformanceAdjUse is TRUE, for a loan without arrears in five years"},
        {"aGuarantorHit", "", WhenAbsent::kHeld,
         "read only for a loan with guarNumber above 0, whose hit total becomes 0: the run ends with "
         "CALC,cFoFHitTotal<=0"},
        {"aResidualValueOptionHit", "", WhenAbsent::kHeld,
         "read only for a loan with loanResidualOptionAmount, whose hit total becomes 0: the run ends with "
         "CALC,cFoFHitTotal<=0"},
        {"aOther1Hit", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a loan flagged loanOther1"},
        {"aOther2Hit", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a loan flagged loanOther2"},
        {"aSustitutionHit", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aServicerCreditRatioFoF", "", WhenAbsent::kHeld,
         "the servicer credit stays 0, so this changes nothing unless it is 1"},
        {"aServicerCreditRatioLS", "", WhenAbsent::kHeld, "no result takes cServicerCreditLS"},
        // Market value decline and recovery
        {"aMVDTable", "IDX1 region (aRegionsToJRegions of propRegion2), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aJRegions", "IDX1 region (aRegionsToJRegions of propRegion2), a band of the indexed value each",
         WhenAbsent::kEndsRun},
        {"aJumboAdj", "IDX1 jumbo class (the band of aJRegions), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureCostVariableTable", "IDX1 band of the stressed value (lstForeclosureCostVarClass)",
         WhenAbsent::kEndsRun},
        {"aCarryTimeHorizon", "IDX1 scenario value", WhenAbsent::kEndsRun},
        // Bound, read by no step
        {"aBorrIncomeMinLimit", "", WhenAbsent::kNotRead},
        {"aBTLHitPOR", "", WhenAbsent::kNotRead},
        {"aDTIIncludesGuarantorIncome", "", WhenAbsent::kNotRead},
        {"aIsEuroArea", "IDX1 any", WhenAbsent::kNotRead},
    });
    return list;
}
