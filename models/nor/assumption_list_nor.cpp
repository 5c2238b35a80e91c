// What the Norwegian steps read of the assumptions, in the order the steps
// read them: preparation, instalment, income, property values and index,
// loan-to-value, the frequency and its hits, decline and recovery; then the
// names the set takes and no step reads. A base table that the model fills
// from a Norwegian one gives only its shape: the Norwegian table gives its
// values.

#include <string>

#include "engine/algo_country_base_reads.h"
#include "models/common/common_step_reads.h"
#include "models/nor/assumptions_nor.h"

// Builds, once, the table that says for each assumption name how its indexes are chosen, what its
// absence leads to and when it is read. Entries written out here stand beside splices of shared
// lists, whose notes, absence texts or slots are overridden where the Norwegian model differs. The
// texts lean on SetDerivedAssumptions, which copies the Norwegian tables into the base tables
// before the first loan, so a change to that copying has to be carried over here. The slot reads
// in nor_assumptions_reads take this function as their scope, and their names match entries of
// this list.
const AssumptionList& AssumptionsNOR::List() {
    // An entry gives name, index meaning, absence kind and note. kHeld alone does not promise that
    // a run goes on: an empty aMortgageTypeNOR makes FixedEntry throw at index 1, hence its note
    // that loading stops, while an empty aPropertyHaircutOLTVNOR gives its copy loop no rows, so
    // the base columns keep their values. That copy puts source column k into base column k + 2,
    // so valuation type code 5 reads Norwegian column 3. Names are string literals, which the
    // compiler does not check against the members, so a renamed member must be renamed here too.
    static const AssumptionList list({
        // Preparation: the region, the defaults of missing tape values, rates.
        AssumptionSplice(algo_country_base_reads::LoanAge())
            .Instead("aDateRun",
                     "the run date's index row lies before aIndexTable: the run stops before its first loan, naming "
                     "aDateRun, and no loan is aged"),
        {"aToday", "", WhenAbsent::kModelSets,
         "the model sets it to aDateRun: an origination or a valuation after the run date is not believed"},
        {"aPropRegionDef", "", WhenAbsent::kHeld, "read only for a loan without propRegion2 and propPostCode"},
        {"aPropValueLatestDef", "", WhenAbsent::kHeld, "read only for a loan without a positive propValueLatest"},
        {"aLoanIRMarginDef", "", WhenAbsent::kHeld, "read only for a loan without loanIRMargin"},
        {"aLoanMortgageTypeDef", "", WhenAbsent::kHeld, "read only for a loan without loanMortgageType"},
        {"aLoanDebtConsDef", "", WhenAbsent::kHeld, "read only for a loan without loanFlagDebtConsolidation"},
        {"aLoanTermOrigDef", "", WhenAbsent::kHeld, "read for a loan without loanTermOrig"},
        {"aLIBOR", "", WhenAbsent::kHeld,
         "no reference rate in the loan rate, the prior charge rate and the carry rate"},
        {"aFirstChargeStablisedMargin", "", WhenAbsent::kHeld},
        {"aRegionsToJRegions", "IDX1 region (cRegionIndex)", WhenAbsent::kEndsRun},
        {"aICRCapForBTL", "", WhenAbsent::kHeld, "every buy-to-let loan takes aMissingICRForBTL"},
        {"aMissingICRForBTL", "", WhenAbsent::kHeld},
        {"aMissingICRForNotBTL", "", WhenAbsent::kHeld},
        // Instalment, income and debt-to-income.
        {"aOrigTermDef", "", WhenAbsent::kHeld, "read only for a loan without an original term"},
        {"aTaxPersonalAllowance", "", WhenAbsent::kHeld},
        {"aTaxBasicRateThreshold", "", WhenAbsent::kHeld},
        {"aTaxHigherRateThreshold", "", WhenAbsent::kHeld},
        {"aTaxStartingRate", "", WhenAbsent::kHeld},
        {"aTaxBasicRate", "", WhenAbsent::kHeld},
        {"aTaxHigherRate", "", WhenAbsent::kHeld},
        {"aNIPrimaryThreshold", "", WhenAbsent::kHeld},
        {"aNIAdditionalThreshold", "", WhenAbsent::kHeld},
        {"aUpEarningLimit", "", WhenAbsent::kHeld},
        {"aNIRateBelowUpEarningLimit", "", WhenAbsent::kHeld},
        {"aNIRateAboveUpEarningLimit", "", WhenAbsent::kHeld},
        {"aBorrDTIMinLimit", "", WhenAbsent::kHeld},
        {"aBorrDTIMaxLimit", "", WhenAbsent::kHeld, "every loan's ratio is replaced by aBorrDTIReplaceValue"},
        {"aBorrTotalNetIncomeMinLimit", "", WhenAbsent::kHeld},
        {"aBorrDTIReplaceValue", "", WhenAbsent::kHeld},
        // Property values and the index.
        {"aIndexCredit50", "", WhenAbsent::kHeld, "an index valuation after origination is not credited back"},
        {"aPropAVMValuationDateDef", "", WhenAbsent::kHeld,
         "read only for an automated value without a believable date"},
        {"aPropValueDateLatestDef", "", WhenAbsent::kHeld, "read only for a latest value without a believable date"},
        {"aLoanDateOrigDef", "", WhenAbsent::kHeld, "read only for a loan without a believable origination date"},
        AssumptionSplice(algo_country_base_reads::JumboAdj()).Slot("cRegionJumbo", "aRegionsToJRegions"),
        {"aAVMHaircut1", "", WhenAbsent::kHeld, "read only for an automated latest valuation"},
        {"aAVMAdj2", "IDX1 band of the automated value in the jumbo region's bands of aJRegions", WhenAbsent::kEndsRun,
         "read only for an automated latest valuation"},
        {"aMaxAVMHaircut", "", WhenAbsent::kHeld, "read only for an automated latest valuation"},
        {"aAVMAdjOrig",
         "IDX1 valuation provider code (propAVMProvider, propAVMProviderLatest), bands of the confidence",
         WhenAbsent::kEndsRun, "read only for an automated latest valuation with a provider"},
        ReadOtherwise{{"aIndexTable", "IDX1 quarter (1 the quarter of aIndexStartDate), IDX2 region (cRegionIndex)",
                       WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aIndexStartDate", "", WhenAbsent::kHeld,
                       "the index rows lie past aIndexTable: the run ends with ASSUMPTION,aIndexTable"}},
        common_step_reads::IndexEndDate(),
        {"aPropertyHaircutCLTV", "IDX1 originator code (loanOriginator), IDX2 valuation type code",
         WhenAbsent::kEndsRun,
         "read only for a latest valuation that is not automated; columns 3 to 6 the model fills from "
         "aPropertyHaircutCLTVNOR"},
        {"aPropertyHaircutOLTV", "IDX1 originator code (loanOriginator), IDX2 valuation type code",
         WhenAbsent::kEndsRun,
         "read only for a latest valuation that is not automated; columns 3 to 6 the model fills from "
         "aPropertyHaircutOLTVNOR"},
        {"aPropertyHaircutCLTVNOR", "IDX1 originator code, IDX2 valuation type code less 2 (1 to 4)", WhenAbsent::kHeld,
         "columns 3 to 6 of aPropertyHaircutCLTV keep their configured values"},
        {"aPropertyHaircutOLTVNOR", "IDX1 originator code, IDX2 valuation type code less 2 (1 to 4)", WhenAbsent::kHeld,
         "columns 3 to 6 of aPropertyHaircutOLTV keep their configured values"},
        ReadOtherwise{{"aIndexCreditAppreciation", "", WhenAbsent::kHeld, "a rise of the index counts for nothing"}},
        ReadOtherwise{{"aIndexCreditDepreciation", "", WhenAbsent::kHeld, "a fall of the index counts for nothing"}},
        // Loan-to-value.
        {"aMaxOLTV", "", WhenAbsent::kHeld, "every original LTV is 0"},
        common_step_reads::BalanceExclPrior(),
        {"aLoanPriorChargeAmtDef", "", WhenAbsent::kHeld},
        {"aMaxCLTV", "", WhenAbsent::kHeld, "every current LTV is 0"},
        // Base frequency.
        {"aTypeOfCollateral", "", WhenAbsent::kHeld},
        {"aTypeOfCollateral_PRIME", "", WhenAbsent::kHeld},
        {"aTypeOfCollateral_NCSUBPRIME", "", WhenAbsent::kHeld},
        ReadOtherwise{{"aDefaultTable", "IDX1 OLTV band (lstOLTVClass), IDX2 DTI class (lstDTIClass)",
                       WhenAbsent::kEndsRun, "read only for a prime loan"}},
        ReadOtherwise{{"aDefaultScen", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a prime loan"}},
        {"aDefaultTableBTL", "IDX1 OLTV band (lstOLTVClass), IDX2 interest cover class (lstICRClass)",
         WhenAbsent::kEndsRun, "read only for a buy-to-let loan"},
        {"aDefaultScenBTL", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a buy-to-let loan"},
        {"aDefaultTableSub", "IDX1 OLTV band (lstOLTVClass), IDX2 DTI class (lstDTIClass)", WhenAbsent::kEndsRun,
         "read only for a sub-prime loan"},
        {"aDefaultScenSub", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a sub-prime loan"},
        ReadOtherwise{{"aDefaultTableArrears", "IDX1 arrears class of loanArrsMonths (lstCurrentArrearsClass), IDX2 scenario value",
                       WhenAbsent::kEndsRun, "read only for a prime loan in arrears"}},
        {"aDefaultTableArrearsSub", "IDX1 arrears class of loanArrsMonths (lstCurrentArrearsClass), IDX2 scenario value",
         WhenAbsent::kEndsRun, "read only for a sub-prime or buy-to-let loan in arrears"},
        // Hits.
        AssumptionSplice(algo_country_base_reads::UnderwriterHit())
            .Note("aUnderwriterHit", "the model fills it from aUnderwriterHitNOR; the configuration gives its size"),
        {"aUnderwriterHitNOR", "IDX1 originator code (loanOriginator)", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION MatrixIndex,Assumption: aUnderwriterHit"},
        {"aBOTimingHit", "IDX1 band of the years since discharge (lstBOTimingClass), IDX2 scenario value",
         WhenAbsent::kEndsRun,
         "read only for a bankrupt borrower; its shape only: the model fills it from aBOTimingHitNOR"},
        {"aBOTimingHitNOR", "IDX1 band of the years since discharge (lstBOTimingClass)", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION MatrixIndex,Assumption: aBOTimingHit"},
        {"aCCJTotalNumberHitNOR", "IDX1 band of the number of judgements (lstCCJTotalNumClass)", WhenAbsent::kEndsRun,
         "read only for a borrower with judgements"},
        {"aCCJMaxHit", "", WhenAbsent::kHeld, "read only for unsatisfied judgements without an amount"},
        {"aCCJAmountHit", "IDX1 band of the judgements' amount (lstCCJAmtClass), IDX2 scenario value",
         WhenAbsent::kEndsRun, "its shape only: the model fills it from aCCJAmountHitNOR"},
        {"aCCJAmountHitNOR", "IDX1 band of the judgements' amount (lstCCJAmtClass)", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION MatrixIndex,Assumption: aCCJAmountHit"},
        {"aCCJTimingHit", "IDX1 band of the judgements' age (lstCCJTimingClass), IDX2 scenario value",
         WhenAbsent::kEndsRun, "its shape only: the model fills it from aCCJTimingHitNOR"},
        {"aCCJTimingHitNOR", "IDX1 band of the judgements' age (lstCCJTimingClass)", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION MatrixIndex,Assumption: aCCJTimingHit"},
        {"aBalloonRiskHit", "IDX1 interest-only class (lstIOHitClass), IDX2 scenario value", WhenAbsent::kEndsRun,
         "its shape only: the model fills it from aBalloonRiskHitNOR"},
        {"aBalloonRiskHitNOR", "IDX1 interest-only class (lstIOHitClass)", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION MatrixIndex,Assumption: aBalloonRiskHit"},
        ReadOtherwise{{"aEmploymentTypeHit", "IDX1 employment type code (borrEmplType), IDX2 scenario value",
                       WhenAbsent::kEndsRun,
                       "its shape only, rows 1 to 10: the model fills it from aEmplCertifHitNOR"}},
        ReadOtherwise{
            {"aCertificationTypeHit",
             "IDX1 certification type code (borrCertificationType), IDX2 employment type code, IDX3 scenario value",
             WhenAbsent::kEndsRun, "its shape only, 3 x 10: the model fills it from aEmplCertifHitNOR"}},
        {"aEmplCertifHitNOR", "IDX1 certification type 1 to 3, IDX2 employment group 1 to 3", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION MatrixIndex,Assumption: aEmplCertifHitNOR"},
        {"aPurchaseIDX", "", WhenAbsent::kHeld, "a purchase reads row 0 of aLoanPurposeHit"},
        {"aRemortgageIDX", "", WhenAbsent::kHeld, "a remortgage reads row 0 of aLoanPurposeHit"},
        ReadOtherwise{{"aLoanPurposeHit", "IDX1 purpose row (aPurchaseIDX, aRemortgageIDX), IDX2 scenario value",
                       WhenAbsent::kEndsRun,
                       "its shape only, to scenario 6: the model fills it from aLoanPurposeHitNOR"}},
        {"aLoanPurposeHitNOR", "IDX1 purpose row (aPurchaseIDX, aRemortgageIDX)", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION MatrixIndex,Assumption: aLoanPurposeHit"},
        {"aDebtConsForRemHit", "", WhenAbsent::kHeld, "the remortgage row of aLoanPurposeHit is 1 in scenarios 1 to 6"},
        {"aDebtConsForRemPerc", "", WhenAbsent::kHeld, "read only when aDebtConsForRemHit is TRUE"},
        {"aBTLHit", "IDX1 certification type code (borrCertificationType), IDX2 scenario value", WhenAbsent::kEndsRun,
         "its shape only, rows 1 to 3: the model fills it from aMortgageTypeBTLNOR"},
        {"aMortgageTypeBTLNOR", "IDX1 certification type 1 to 3", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION MatrixIndex,Assumption: aMortgageTypeBTLNOR"},
        {"aMortgageTypeBTLNORNonPrime", "IDX1 certification type 1 to 3", WhenAbsent::kHeld,
         "read only when aTypeOfCollateral is aTypeOfCollateral_NCSUBPRIME: loading stops with ASSUMPTION "
         "MatrixIndex,Assumption: aMortgageTypeBTLNORNonPrime"},
        {"aMortgageTypeNOR", "IDX1 1 debt consolidation, 2 right to buy, 3 payment holiday", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION MatrixIndex,Assumption: aMortgageTypeNOR"},
        {"aDebtConsHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a debt consolidation; its shape only: the model fills it from aMortgageTypeNOR"},
        {"aRTBHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "read only for a right-to-buy loan; its shape only: the model fills it from aMortgageTypeNOR"},
        AssumptionSplice(algo_country_base_reads::FTBHit())
            .Note("aFTBHit", "the model fills it from aFTBHitNOR; the configuration gives its size")
            .Note("aPayHolidayHit",
                  "the model fills it from entry 3 of aMortgageTypeNOR; the configuration gives its size"),
        ReadOtherwise{
            {"aMortgageRepaymentType", "IDX1 mortgage type code (loanMortgageType), IDX2 scenario value",
             WhenAbsent::kEndsRun,
             "its shape only: the model fills it from aMortgageRepaymentTypeNOR; its hit is no factor of the product"}},
        {"aMortgageRepaymentTypeNOR", "IDX1 mortgage type code (loanMortgageType)", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION MatrixIndex,Assumption: aMortgageRepaymentType"},
        AssumptionSplice(algo_country_base_reads::PayFreqHit())
            .Note("aPayFreqHit", "its hit is no factor of the product"),
        AssumptionSplice(algo_country_base_reads::ArrearHit())
            .Note("aArrearHit", "the model fills it from aArrearHitNOR; the configuration gives its size"),
        {"aArrearHitNOR", "IDX1 arrears class of loanArrsMonths (lstCurrentArrearsClass)", WhenAbsent::kHeld,
         "loading stops with ASSUMPTION MatrixIndex,Assumption: aArrearHit"},
        algo_country_base_reads::IRHit(),
        algo_country_base_reads::PropPurposeTypeHit(),
        AssumptionSplice(algo_country_base_reads::PriorMortgArrHitOfArrearsBands())
            .Note("aPriorMtgArrs1to6Hit",
                  "the model fills it from aPriorMtgArrs1to6HitNOR; the configuration gives its size")
            .Note("aPriorMtgArrs7to12Hit",
                  "the model fills it from aPriorMtgArrs7to12HitNOR; the configuration gives its size"),
        {"aPriorMtgArrs1to6HitNOR", "IDX1 band of the arrears up to 6 months (lstPriorArrsClass1to6Class)",
         WhenAbsent::kHeld, "loading stops with ASSUMPTION MatrixIndex,Assumption: aPriorMtgArrs1to6Hit"},
        {"aPriorMtgArrs7to12HitNOR", "IDX1 band of the arrears above 6 months (lstPriorArrsClass7to12Class)",
         WhenAbsent::kHeld, "loading stops with ASSUMPTION MatrixIndex,Assumption: aPriorMtgArrs7to12Hit"},
        {"aFTBHitNOR", "", WhenAbsent::kHeld, "a first-time buyer has a hit product of 0"},
        AssumptionSplice(algo_country_base_reads::PaymethodHit())
            .Note("aPaymethodHit", "its hit is no factor of the product")
            .Note("aPropValuerHit", "its hit is no factor of the product"),
        AssumptionSplice(algo_country_base_reads::SeasoningHit())
            .Note("aSeasoningHit", "its hit is no factor of the product"),
        AssumptionSplice(algo_country_base_reads::AggressiveLendingHit())
            .Note("aAggressiveLendingHit", "its hit is no factor of the product"),
        common_step_reads::GoodPerformance(),
        AssumptionSplice(algo_country_base_reads::FlaggedOtherHits())
            .Note("aOther1Hit", "the model fills it from aOther1HitNOR; the configuration gives its size")
            .Note("aOther2Hit", "the model fills it from aOther2HitNOR; the configuration gives its size")
            .Note("aOther3Hit", "the model fills it from aOther3HitNOR; the configuration gives its size")
            .Note("aOther4Hit", "the model fills it from aOther4HitNOR; the configuration gives its size"),
        {"aOther1HitNOR", "", WhenAbsent::kHeld, "a loan flagged loanOther1 has a hit product of 0"},
        {"aOther2HitNOR", "", WhenAbsent::kHeld, "a loan flagged loanOther2 has a hit product of 0"},
        {"aOther3HitNOR", "", WhenAbsent::kHeld, "a loan flagged loanOther3 has a hit product of 0"},
        {"aOther4HitNOR", "", WhenAbsent::kHeld, "a loan flagged loanOther4 has a hit product of 0"},
        AssumptionSplice(algo_country_base_reads::FoFAdjperLoan())
            .Note("aServicerCreditRatioFoF", "the model's servicer credit is 0, and so is cServicerCreditFoF")
            .Note("aServicerCreditRatioLS",
                  "the model's servicer credit is 0, and so are cServicerCreditLS and cLoanLossWithServCredit"),
        // Market value decline and recovery.
        algo_country_base_reads::BaseMVD(),
        {"acInsurerFinancStrengthRating", "", WhenAbsent::kHeld, "read for every loan without title insurance"},
        {"aMIIFSRPercent", "IDX1 rating (acInsurerFinancStrengthRating, aMIProviderRating), IDX2 scenario value",
         WhenAbsent::kEndsRun, "read for every loan without title insurance and for a loan with mortgage insurance"},
        {"aMonthsCarry", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a loan without loanICR"},
        {"aMonthsCarryBTL", "IDX1 scenario value", WhenAbsent::kEndsRun, "read only for a loan with loanICR"},
        {"aForeclosureCostVariable", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureCostFixed", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aFadvMaxLTV", "", WhenAbsent::kHeld, "read only when aDrawnToMaxDrawAmt is TRUE"},
        {"aMIProviderRating", "IDX1 mortgage insurer code (loanMIProvider)", WhenAbsent::kEndsRun,
         "read only for a loan with mortgage insurance"},
        {"aMIORQPercent", "IDX1 rating (aMIProviderRating), IDX2 scenario value", WhenAbsent::kEndsRun,
         "read only for a loan with mortgage insurance"},
        {"aMIGAttachmentCapPercentage", "", WhenAbsent::kHeld},
        {"aMIGMaxClaimAmtCoveredPercentage", "", WhenAbsent::kHeld, "no mortgage insurance cover"},
        // Taken, read by no step.
        {"aAdverseInfoMissingHitNOR", "", WhenAbsent::kNotRead},
        {"aAdverseInfoMissingHit", "IDX1 scenario value", WhenAbsent::kNotRead},
        {"aArrsMonthsforDefaultNOR", "", WhenAbsent::kNotRead},
        {"aArrsMonthsforDefault", "IDX1 scenario value", WhenAbsent::kNotRead},
        {"aCLTVAbove90Threshold", "", WhenAbsent::kNotRead},
        {"aRTBDefaultCurve1to6", "", WhenAbsent::kNotRead},
        {"aRTBDefaultCurve7to18", "", WhenAbsent::kNotRead},
        {"aRTBDefaultCurve19to30", "", WhenAbsent::kNotRead},
        {"aRTBDefaultCurve31to42", "", WhenAbsent::kNotRead},
        {"aTestAVM", "", WhenAbsent::kNotRead},
        {"aIndexCreditAppreciationJHTest", "", WhenAbsent::kNotRead},
    });
    // The reference stays valid between calls because the list is a function-local static: the
    // first call builds it, later calls return the same object, and C++ makes that first
    // construction happen once even with several threads. The scope constant kOwn holds the
    // address of this function rather than of the list, so it can be a compile-time constant
    // although the list is only built at run time. Returning a local without static here would
    // leave callers with a dangling reference.
    return list;
}
