// What the Irish model reads of its configuration's assumptions, in the order
// of its steps: rates and regions, the instalment, taxes and debt-to-income,
// property values, the foreclosure frequency (the Irish vectors first, then
// the base tables they fill), the market value decline and the recovery.

#include "engine/algo_country_base_reads.h"
#include "models/common/common_step_reads.h"
#include "models/irl/assumptions_irl.h"

// Builds the table that tells, for the configuration names it holds, how their slots are indexed,
// what their absence leads to and, where it helps, when they are read. The entries special to
// Ireland are written out; shared reads are spliced in, some with an Irish note. An Irish hit
// vector and its base table both appear because SetDerivedAssumptions takes the values from the
// first and the size from the second: with aUnderwriterHitIRL = {0, 1.1, 1.4}, row 2 of
// aUnderwriterHit becomes 1.4 in every scenario column. The SlotRead constants in
// assumptions_irl.cpp name this function as their scope.
const AssumptionList& AssumptionsIRL::List() {
    // An entry gives the name, the meaning of its indexes, the effect of its absence and an
    // optional note. Single values that are read here use kHeld: the member keeps its initial 0,
    // so the note says what a 0 does, as for aMaxOLTV. Indexed entries that are read use kEndsRun,
    // because an empty vector or table has no slot to give. kNotRead marks a name that no step
    // reads, even one the derivation fills, such as aRTBHit. IDX2 of aEmplCertifHitIRL is a
    // column, not an employment code: codes 1 and 2 take column 1, code 4 takes column 2, and code
    // 3 and codes 5 to 10 take column 3.
    static const AssumptionList list({
        // ---- Dates, rates and regions ----
        AssumptionSplice(algo_country_base_reads::LoanAge()).Instead("aDateRun", "the run ends at the first loan, naming aIndexTable"),
        {"aEURIBOR", "", WhenAbsent::kHeld, "the reference rate is 0 above aEURIBORFLOOR"},
        {"aEURIBORFLOOR", "", WhenAbsent::kHeld},
        {"aLoanIRMarginDef", "", WhenAbsent::kHeld, "read for a loan without loanIRMargin"},
        {"aFirstChargeStablisedMargin", "", WhenAbsent::kHeld, "a prior charge runs at the reference rate"},
        {"aRegionsToJRegions", "IDX1 region (propRegion2)", WhenAbsent::kEndsRun},
        {"aBorrTotalNetIncomeMinLimit", "", WhenAbsent::kHeld,
         "no income floor, and no net income is too low for the debt-to-income ratio"},
        // ---- Term and instalment ----
        {"aLoanTermOrigDef", "", WhenAbsent::kHeld, "read for a loan without loanTermOrig"},
        {"aOrigTermDef", "", WhenAbsent::kHeld, "read for a loan without an original term"},
        // ---- Taxes and debt-to-income ----
        {"aTaxTableLevy", "IDX1 levy band (lstIncomeTaxClassLevy)", WhenAbsent::kEndsRun},
        {"aTaxTableCumulLevy", "IDX1 levy band (lstIncomeTaxClassLevy)", WhenAbsent::kEndsRun},
        {"aTaxTable", "IDX1 income tax band (lstIncomeTaxClassSingle)", WhenAbsent::kEndsRun},
        {"aTaxTableCumulSingle", "IDX1 income tax band (lstIncomeTaxClassSingle)", WhenAbsent::kEndsRun,
         "read for a single employee"},
        {"aTaxTableCumulSelfEmp", "IDX1 income tax band (lstIncomeTaxClassSingle)", WhenAbsent::kEndsRun,
         "read for a single self-employed borrower"},
        {"aTaxTableCumulJoint", "IDX1 income tax band", WhenAbsent::kNotRead},
        {"aNIEmplTable", "IDX1 insurance band (lstIncomeNIEmplClass)", WhenAbsent::kEndsRun,
         "read for an income above the first band"},
        {"aNIEmplTableCumul", "IDX1 insurance band (lstIncomeNIEmplClass)", WhenAbsent::kEndsRun,
         "read for an income above the first band"},
        {"aNISelfEmplTable", "IDX1 insurance band (lstIncomeNISelfEmplClass)", WhenAbsent::kEndsRun,
         "read for a self-employed income above the first band"},
        {"aNISelfEmplTableCumul", "IDX1 insurance band (lstIncomeNISelfEmplClass)", WhenAbsent::kEndsRun,
         "read for a self-employed income above the first band"},
        {"aBorrDTIMinLimit", "", WhenAbsent::kHeld, "no debt-to-income ratio is too low"},
        {"aBorrDTIMaxLimit", "", WhenAbsent::kHeld,
         "every positive debt-to-income ratio is too high and takes aBorrDTIReplaceValue"},
        {"aBorrDTIReplaceValue", "", WhenAbsent::kHeld, "the ratio of a borrower outside the limits"},
        {"aMissingICRForBTL", "", WhenAbsent::kNotRead},
        {"aMissingICRForNotBTL", "", WhenAbsent::kNotRead},
        {"aICRCapForBTL", "", WhenAbsent::kNotRead},
        // ---- Property values and loan-to-value ----
        {"aPropertyHaircutOLTV", "IDX1 originator (loanOriginator), IDX2 valuation type (propValuationTypeLatest)",
         WhenAbsent::kEndsRun},
        {"aPropertyHaircutCLTV", "IDX1 originator (loanOriginator), IDX2 valuation type (propValuationTypeLatest)",
         WhenAbsent::kEndsRun},
        {"aPropertyHaircutOLTVIRL", "IDX1 originator, IDX2 valuation type", WhenAbsent::kNotRead},
        {"aPropertyHaircutCLTVIRL", "IDX1 originator, IDX2 valuation type", WhenAbsent::kNotRead},
        {"aAVMAdj2", "IDX1 AVM provider", WhenAbsent::kNotRead},
        ReadOtherwise{{"aIndexStartDate", "", WhenAbsent::kHeld,
                       "every quarter counts from day 0: the run ends naming aIndexTable"}},
        ReadOtherwise{{"aIndexEndDate", "", WhenAbsent::kHeld,
                       "every valuation and the run date count as day 0: the run ends naming aIndexTable"}},
        ReadOtherwise{{"aIndexTable", "IDX1 quarter (1 is the quarter of aIndexStartDate), IDX2 region (cRegionIndex)",
                       WhenAbsent::kEndsRun}},
        algo_country_base_reads::Indexation(),
        {"aMaxOLTV", "", WhenAbsent::kHeld, "every cOLTV is capped at 0"},
        {"aMaxCLTV", "", WhenAbsent::kHeld, "every cCLTV is capped at 0"},
        {"aLoanPriorChargeAmtDef", "", WhenAbsent::kHeld, "a loan without loanPriorChargeAmt has none"},
        common_step_reads::BalanceExclPrior(),
        {"aFadvMaxLTV", "", WhenAbsent::kHeld, "read only when aDrawnToMaxDrawAmt is TRUE"},
        {"aCLTVAbove90Threshold", "", WhenAbsent::kNotRead},
        {"aMIAttachmentFloorDef", "", WhenAbsent::kNotRead},
        // ---- Foreclosure frequency ----
        ReadOtherwise{{"aDefaultTable", "IDX1 OLTV band (lstOLTVClass), IDX2 DTI class (lstDTIClass or lstICRClass)",
                       WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aDefaultScen", "IDX1 scenario value", WhenAbsent::kEndsRun}},
        ReadOtherwise{{"aDefaultTableArrears", "IDX1 arrears band of cArrMonths (lstCurrentArrearsClass), IDX2 scenario value",
                       WhenAbsent::kEndsRun, "read for a loan in arrears"}},
        {"aUnderwriterHitIRL", "IDX1 originator (loanOriginator)", WhenAbsent::kEndsRun,
         "the model fills aUnderwriterHit from it"},
        {"aMortgageRepaymentTypeIRL", "IDX1 mortgage type ID (lstMortgageType)", WhenAbsent::kEndsRun,
         "the model fills aMortgageRepaymentType from it"},
        {"aBalloonRiskHitIRL", "IDX1 interest-only class (lstIOHitClass)", WhenAbsent::kEndsRun,
         "the model fills aBalloonRiskHit from it"},
        {"aCCJAmountHitIRL", "IDX1 judgement amount class (lstCCJAmtClass)", WhenAbsent::kEndsRun,
         "the model fills aCCJAmountHit from it"},
        {"aCCJTimingHitIRL", "IDX1 judgement years class (lstCCJTimingClass)", WhenAbsent::kEndsRun,
         "the model fills aCCJTimingHit from it"},
        {"aBOTimingHitIRL", "IDX1 bankruptcy years class (lstBOTimingClass)", WhenAbsent::kEndsRun,
         "the model fills aBOTimingHit from it"},
        {"aPriorMtgArrs1to6HitIRL", "IDX1 prior arrears band (lstPriorArrsClass1to6Class)", WhenAbsent::kEndsRun,
         "the model fills aPriorMtgArrs1to6Hit from it"},
        {"aPriorMtgArrs7to12HitIRL", "IDX1 prior arrears band (lstPriorArrsClass7to12Class)", WhenAbsent::kEndsRun,
         "the model fills aPriorMtgArrs7to12Hit from it"},
        {"aMortgageTypeIRL", "IDX1 1 debt consolidation, 2 right to buy, 3 payment holiday", WhenAbsent::kEndsRun,
         "the model fills aDebtConsHit, aRTBHit and aPayHolidayHit from it"},
        {"aEmplCertifHitIRL", "IDX1 certification type (borrCertificationType), IDX2 employment column 1 to 3",
         WhenAbsent::kEndsRun, "the model fills aCertificationTypeHit from it"},
        {"aOther1HitIRL", "", WhenAbsent::kHeld,
         "the model fills aOther1Hit with it: a loan flagged loanOther1 gets 0"},
        {"aOther2HitIRL", "", WhenAbsent::kHeld,
         "the model fills aOther2Hit with it: a loan flagged loanOther2 gets 0"},
        {"aOther3HitIRL", "", WhenAbsent::kHeld,
         "the model fills aOther3Hit with it: a loan flagged loanOther3 gets 0"},
        {"aOther4HitIRL", "", WhenAbsent::kHeld,
         "the model fills aOther4Hit with it: a loan flagged loanOther4 gets 0"},
        {"aFTBHitIRL", "", WhenAbsent::kHeld, "the model fills aFTBHit with it: a first-time buyer gets 0"},
        {"aAdverseInfoMissingHitIRL", "", WhenAbsent::kNotRead},
        AssumptionSplice(algo_country_base_reads::UnderwriterHit())
            .Note("aUnderwriterHit", "the model fills it from aUnderwriterHitIRL; the configuration gives its size"),
        AssumptionSplice(algo_country_base_reads::MortgageTypeHit())
            .Note("aMortgageRepaymentType",
                  "the model fills it from aMortgageRepaymentTypeIRL; the configuration gives its size"),
        {"aBalloonRiskHit", "IDX1 interest-only class (lstIOHitClass), IDX2 scenario value", WhenAbsent::kEndsRun,
         "the model fills it from aBalloonRiskHitIRL; the configuration gives its size"},
        {"aCCJAmountHit", "IDX1 judgement amount class (lstCCJAmtClass), IDX2 scenario value", WhenAbsent::kEndsRun,
         "the model fills it from aCCJAmountHitIRL; the configuration gives its size"},
        {"aCCJTimingHit", "IDX1 judgement years class (lstCCJTimingClass), IDX2 scenario value", WhenAbsent::kEndsRun,
         "the model fills it from aCCJTimingHitIRL; the configuration gives its size, read for a borrower with "
         "judgements"},
        {"aBOTimingHit", "IDX1 bankruptcy years class (lstBOTimingClass), IDX2 scenario value", WhenAbsent::kEndsRun,
         "the model fills it from aBOTimingHitIRL; the configuration gives its size, read for a bankrupt borrower"},
        AssumptionSplice(algo_country_base_reads::PriorMortgArrHitOfArrearsBands())
            .Note("aPriorMtgArrs1to6Hit",
                  "the model fills it from aPriorMtgArrs1to6HitIRL; the configuration gives its size")
            .Note("aPriorMtgArrs7to12Hit",
                  "the model fills it from aPriorMtgArrs7to12HitIRL; the configuration gives its size"),
        AssumptionSplice(algo_country_base_reads::EmploymentHit())
            .Note("aCertificationTypeHit",
                  "the model fills it from aEmplCertifHitIRL; the configuration gives its size"),
        {"aDebtConsHit", "IDX1 scenario value", WhenAbsent::kEndsRun,
         "the model fills it from entry 1 of aMortgageTypeIRL; the configuration gives its size, read for a "
         "debt-consolidation loan"},
        AssumptionSplice(algo_country_base_reads::FTBHit())
            .Note("aFTBHit", "the model fills it from aFTBHitIRL; the configuration gives its size")
            .Note("aPayHolidayHit",
                  "the model fills it from entry 3 of aMortgageTypeIRL; the configuration gives its size"),
        {"aRTBHit", "IDX1 scenario value", WhenAbsent::kNotRead},
        AssumptionSplice(algo_country_base_reads::FlaggedOtherHits())
            .Note("aOther1Hit", "the model fills it from aOther1HitIRL; the configuration gives its size")
            .Note("aOther2Hit", "the model fills it from aOther2HitIRL; the configuration gives its size")
            .Note("aOther3Hit", "the model fills it from aOther3HitIRL; the configuration gives its size")
            .Note("aOther4Hit", "the model fills it from aOther4HitIRL; the configuration gives its size"),
        {"aAdverseInfoMissingHit", "IDX1 scenario value", WhenAbsent::kNotRead},
        ReadOtherwise{
            {"aLoanPurposeHit", "IDX1 loan purpose (loanPurposeType), IDX2 scenario value", WhenAbsent::kEndsRun}},
        {"aLoanPurposeHitIRL", "IDX1 loan purpose", WhenAbsent::kNotRead},
        {"aMortgageTypeBTLIRL", "", WhenAbsent::kHeld, "the hit of a buy-to-let loan"},
        {"aIMHit", "", WhenAbsent::kHeld, "sets cIMHit, which the Irish product leaves out"},
        {"aConstructionHit", "", WhenAbsent::kHeld, "the hit of a construction loan"},
        {"aRestructureHit", "IDX1 restructuring code (propRestructuredLoan, lstRestructureType)", WhenAbsent::kEndsRun,
         "read for a restructured loan"},
        common_step_reads::GoodPerformance(),
        {"aVintageHit", "IDX1 vintage band", WhenAbsent::kNotRead},
        ReadOtherwise{
            {"aServicerCreditRatioFoF", "", WhenAbsent::kHeld, "written to the servicer credit columns only"}},
        ReadOtherwise{{"aServicerCreditRatioLS", "", WhenAbsent::kHeld, "written to the servicer credit columns only"}},
        // The shared hit steps run for Ireland too; its product leaves their
        // hits out, but a loan whose code has no row ends the run.
        AssumptionSplice(algo_country_base_reads::FXHit()).Note("aFXHit", "its hit is left out of the Irish product"),
        AssumptionSplice(algo_country_base_reads::PayFreqHit())
            .Note("aPayFreqHit", "its hit is left out of the Irish product"),
        AssumptionSplice(algo_country_base_reads::ArrearHit())
            .Note("aArrearHit", "its hit is left out of the Irish product"),
        AssumptionSplice(algo_country_base_reads::IRHit()).Note("aIRHit", "its hit is left out of the Irish product"),
        AssumptionSplice(algo_country_base_reads::PropPurposeTypeHit())
            .Note("aPropertyPurposeHit", "its hit is left out of the Irish product"),
        AssumptionSplice(algo_country_base_reads::SeasoningHit())
            .Note("aSeasoningHit", "its hit is left out of the Irish product"),
        AssumptionSplice(algo_country_base_reads::PaymethodHit())
            .Note("aPaymethodHit", "its hit is left out of the Irish product")
            .Note("aPropValuerHit", "its hit is left out of the Irish product"),
        AssumptionSplice(algo_country_base_reads::AggressiveLendingHit())
            .Note("aAggressiveLendingHit", "its hit is left out of the Irish product"),
        {"aRTBDefaultCurve1to6", "", WhenAbsent::kNotRead},
        {"aRTBDefaultCurve7to18", "", WhenAbsent::kNotRead},
        {"aRTBDefaultCurve19to30", "", WhenAbsent::kNotRead},
        {"aRTBDefaultCurve31to42", "", WhenAbsent::kNotRead},
        // ---- Market value decline and recovery ----
        algo_country_base_reads::BaseMVD(),
        algo_country_base_reads::JumboAdj(),
        {"aVolSurrender", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureFixedLegal", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureFixedSurrender", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureVarLegal", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureVarSurrender", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureTimingLegal", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureTimingSurrender", "IDX1 scenario value", WhenAbsent::kEndsRun},
        {"aForeclosureCostFixedTable", "IDX1 scenario value", WhenAbsent::kNotRead},
        {"aForeclosureCostVariableTable", "IDX1 scenario value", WhenAbsent::kNotRead},
    });
    // The caller gets a reference to the one list, which lives until the program's statics are
    // destroyed, so it may be kept without a copy. Because the static sits inside the function, it
    // is built on the first call, and the language makes that happen once even when several
    // threads call together. It also lets kOwn hold the address of List as a constant: no list
    // needs to exist while the statics of other source files are being set up. The list is const,
    // so entries and notes can change only in the initializer above.
    return list;
}
