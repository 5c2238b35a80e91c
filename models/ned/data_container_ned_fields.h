#pragma once
// The Dutch column names as X-macro lists; each name is also the name of the
// Dutch loan table's member for it.

// Tape columns the Dutch table binds by name (types come from the
// configuration), in the order the binder compares them.
#define LUMO_NED_INPUT_FIELDS(X)                                                                 \
    X(loanConstructionDeposit) X(loanNHGguarantee) X(loanSaving) X(loanUpfrontPaymentInvFund)    \
    X(borrBKRCode) X(loanFlagBKW) X(loanCapBuildInsCompany) X(loanCapBuildInsParentCompany)      \
    X(loanCapBuildIInsAmount) X(borrSavingDepositWithOrigAmt) X(loanOtherClaimsAmt)              \
    X(propAVMValuationConfidLatest) X(propAVMProviderLatest)

// Calculated columns before the year series, in creation order: D decimal
// (fill and reset flags set), N decimal without fill and without default,
// T text, B boolean; with the default text.
#define LUMO_NED_CALC_FIELDS_HEAD(D, N, T, B)                                                         \
    D(cTotalConstructionDepositBorr, "0.0") D(cLoanEAD, "1.0") D(cLoanEADOnNHG, "1.0")                \
    N(cSeasoning, "") D(cPayoutRatio, "0.0") D(cFoFAmtperBorrower, "0.0")                             \
    D(cFoFAmtperBorrowerWithServCredit, "0.0") D(cFoFAdjperBorrowerWithServCredit, "0.0")             \
    D(cBalEADperBorrower, "0.0") D(cBalRRperBorrower, "0.0") D(cCarryCostperBorrower, "0.0")          \
    D(cBorrowerRRBeforeNHG, "0.0") D(cBorrowerRRBeforeNHGPostOC, "0.0") D(cEADperBorrower, "0.0")     \
    D(cEADOnNHGperBorrower, "0.0") D(cFoFAdjperBorrower, "0.0") D(cBorrowerRR, "0.0")                 \
    D(cBorrowerLS, "0.0") D(cBorrowerLSWithServCredit, "0.0") D(cBorrowerNHGCover, "0.0")             \
    D(cBorrBKRHit, "1.0") D(cSustitutionHit, "1.0") D(cOTMNotCapped, "0.0") D(cOLTFV, "0.0")          \
    D(cCLTFV, "0.0") D(cCLTFVIndexed, "0.0") D(cMVDHaircutNewBuild, "1.0") D(cWAIR, "0.0")            \
    D(cIndexedPropValueFV, "0.0") D(cLoanNHGOrigIO, "0.0") D(cLoanNHGCurrIO, "0.0")                   \
    D(cNHGOrigIOPerBorrower, "0.0") D(cNHGCurrIOPerBorrower, "0.0") D(cLoanNHGOrigInvest, "0.0")      \
    D(cLoanNHGCurrInvest, "0.0") D(cNHGOrigInvestPerBorrower, "0.0") D(cNHGCurrInvestPerBorrower, "0.0") \
    D(cLoanSeasoning, "0.0") D(cLoanSeasoningYear, "0.0") D(cLoanRTMYear, "0.0")                      \
    D(cOTMWithPerpetual, "0.0") D(cRTMWithPerpetual, "0.0") T(cAmortProfile, "")                      \
    D(cTotalDepositsBorr, "0.0") D(cRatioDepositsBorr, "0.0") D(cRptEndPeriodIRReset, "0.0")          \
    D(cRptNetPriBorrPartIncome, "0.0") D(cTotalOtherClaimsAmt, "0.0") D(cMortgageDebtRatioPostNHG, "0.0") \
    D(cMortgageOCRatioPostNHG, "0.0") D(cRptPropMthValuationAndOrig, "0.0")                           \
    D(cRptIndexedPropValueBorr, "0.0") D(cRptTotalConstructionDepositBorr, "0.0")                     \
    D(cRptTotalBalCurrBorr, "0.0") D(cRptBalEADperBorrower, "0.0") D(cRptTotalOtherClaimsAmt, "0.0")  \
    D(cRptLoanIREffective, "0.0") D(cRptLoanTerm, "0.0") D(cMaxArrsMonthsBorr, "0.0")                 \
    B(cNHGCapAccum_isNHGMarker, "FALSE") B(cNHGCapAccum_isMortgageType, "FALSE")                      \
    B(cNHGCapAccum_isApplied, "FALSE") B(cTenPercentReductionNeeded, "FALSE")

// Calculated columns after the year series; A is a date column.
#define LUMO_NED_CALC_FIELDS_TAIL(D, A, B)                                                        \
    D(cIOCLTVClass, "1.0") D(cIORTMClass, "1.0") D(cIOCLTVIndexed, "0.0") D(cIOloanBalCurrBorr, "0.0") \
    A(cPropValueDateAdjBorr, "0.0") B(cIsNHGTotalWARR, "FALSE")

// The eleven year series, in the order they are created within each year.
#define LUMO_NED_YEAR_SERIES(X)                                                                   \
    X(cNHGCapitalAccumulation) X(cNHGCapitalAccumulationTotal) X(cNHGOutstandingBalance)          \
    X(cNHGOutstandingBalanceTotal) X(cNHGGuaranteedBalanceSce) X(cNHGGuaranteedBalanceSceTotal)   \
    X(cNHGAmortisationMismatchSceTotal) X(cNHGPayoutSceTotal) X(cNHGWeightSceTotal)               \
    X(cNHGRRVectorTotal) X(cNHGLSVectorTotal)
