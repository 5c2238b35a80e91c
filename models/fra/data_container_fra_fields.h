#pragma once
// The column lists of the French loan table, as X-macro lists whose names are
// also the names of the table's members.

// The French tape columns, in the order the binder compares them. Several are
// only carried through (kept in the binary loan cache and the result rows):
// no French step reads the capitalised-interest account, the zero-rate loan
// ("PTZ") figures, the guaranteed amount, the second origination date or the
// three report buckets. "borrResident" and "loanIRMargin" are base input
// columns as well: both members refer to the one column.
#define LUMO_FRA_INPUT_FIELDS(X) \
    X(loanIRFixed) \
    X(loanGuarantorID) \
    X(loanCapIRAccount) \
    X(loanRTM) \
    X(borrResident) \
    X(loanPTZ) \
    X(loanGuaranteedAmt) \
    X(loanBalOrigPTZ) \
    X(loanBalCurrPTZ) \
    X(loanIRMargin) \
    X(loanIsCapped) \
    X(loanDateOrigT) \
    X(loanNonAmortising) \
    X(borrProfile) \
    X(specificFFIncrease) \
    X(specificRecHaircut) \
    X(loanPariPassu) \
    X(lienPriorAmounts) \
    X(lstRptDTIClass) \
    X(lstRptBucketsOLTV) \
    X(lstSpectrumPostCodeClass)

// The French calculated columns in creation order: member, column type
// (Decimal, Date, Text, Integer or List) and default text. Every Decimal
// column is filled with its default; every column returns to its default
// before each rating scenario but the first.
#define LUMO_FRA_CALC_FIELDS(X) \
    X(cIsIncluded, Decimal, "1.0") \
    X(cBorrUnderwritingAndServicingQualityHit, Decimal, "1.0") \
    X(cBorrEmployeeHit, Decimal, "1.0") \
    X(cBorrSelfEmployedHit, Decimal, "1.0") \
    X(cBorrCivilServantHit, Decimal, "1.0") \
    X(cBorrNonResidentsHit, Decimal, "1.0") \
    X(cBorrUnemployedHit, Decimal, "1.0") \
    X(cLoanNonCappedFloatersHit, Decimal, "1.0") \
    X(cLoanInterestOnlyHit, Decimal, "1.0") \
    X(cLoanFreeInterestRatesLoansHit, Decimal, "1.0") \
    X(cSpecificFFIncreaseHit, Decimal, "1.0") \
    X(cLoanFirstLienMortgageHit, Decimal, "1.0") \
    X(cLoanSecondLienMortgageHit, Decimal, "1.0") \
    X(cLoanMutualInsuranceGuaranteeHit, Decimal, "1.0") \
    X(cPropFirstHomeHit, Decimal, "1.0") \
    X(cPropSecondHomeHit, Decimal, "1.0") \
    X(cPropInvestmentPropertiesHit, Decimal, "1.0") \
    X(cLoanDebtToIncome, Decimal, "0.0") \
    X(cPropPropertyValue, Decimal, "0.0") \
    X(cLoanOriginalBalance, Decimal, "0.0") \
    X(cOLTV, Decimal, "0.0") \
    X(cLoanCurrentBalance, Decimal, "0.0") \
    X(cCLTV, Decimal, "0.0") \
    X(cCLTVIndexed, Decimal, "0.0") \
    X(cBaseFoF, Decimal, "0.0") \
    X(cLoanArrearsStatus, Decimal, "0.0") \
    X(cLoanArrearsSpecificFoF, Decimal, "0.0") \
    X(cLoanOLTVless, Decimal, "0.0") \
    X(cloanValuationDate, Date, "0.0") \
    X(cloanValuationDatePlus90, Date, "0.0") \
    X(cLoanValuationDateT, Text, "0.0") \
    X(cLoanValuationDateTT, Text, "0.0") \
    X(cPropRegionIndexKey, Integer, "0.0") \
    X(cPropRegion, Text, "0.0") \
    X(cPropRegionIndex, List, "0") \
    X(cPropCurrentIndex, Decimal, "0.0") \
    X(cPropIndexAtValuation, Decimal, "0.0") \
    X(cLoanRevaluationfactor, Decimal, "0.0") \
    X(cPropRevaluatedPropValue, Decimal, "0.0") \
    X(cLoanBaseMVD, Decimal, "0.0") \
    X(cLoanJumboMiniHit, Decimal, "0.0") \
    X(cPropAdjpropValue, Decimal, "0.0") \
    X(cPropPropValueAfterIndexationMVD, Decimal, "0.0") \
    X(cBorrRecoveriesPerBorrower, Decimal, "0.0") \
    X(cBorrRecoveriesPerBorrowerWeighted, Decimal, "0.0") \
    X(cBorrTotalForRecDenominator, Decimal, "0.0") \
    X(cLoanAdjustedFoF, Decimal, "0.0")
