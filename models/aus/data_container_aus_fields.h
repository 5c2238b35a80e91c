#pragma once
// The Australian column names as X-macro lists; each name is also the name
// of the Australian loan table's member for it.

// Tape columns the Australian table binds by name (types come from the
// configuration). The last eight are bound for the configurations that name
// them; no Australian step reads them.
#define LUMO_AUS_INPUT_FIELDS(X)                                                                          \
    X(loanCertificationType) X(borrSelfEmployed) X(loanArrsMonthsList) X(loanPrincGracePeriodEndDate)     \
    X(borrBOIVAMonthDischarged) X(borrCraaMonthSinceLast) X(borrCraaDefaultJudgement) X(propPostCodeInt)  \
    X(loanFTBType) X(loanTextOther1) X(loanTextOther2) X(loanTextOther3) X(loanConforming) X(loanStaff)   \
    X(loanValuationDate) X(loanLMIIssuer) X(loanMVDAdj) X(borrSalary) X(borrDTIClass) X(borrSelfEmplMths) \
    X(loanFlagClear12MorPrevDel) X(borrBankstmts) X(borrDeposit) X(borrAccountant)                        \
    X(borrPoorEmploymentRecord) X(loanFixedRateEndDate)

// Calculated columns in creation order, with their defaults: D decimal, I
// integer, B Boolean, T text, A date.
#define LUMO_AUS_CALC_FIELDS(D, I, B, T, A)                                                               \
    I(cCLTVBand, "0") D(cFofDtiHit, "1.0") D(cLoanRedDocMort, "1.0") D(cPropPropertyTypeHit, "1.0")       \
    D(cSelfEmployedHit, "1.0") I(cStateClass, "0") I(cRegionClass, "0") D(cRptSeasoningYear, "0.0")       \
    D(cRptRemainingLife, "0.0") D(cCraaTimingHit, "1.0") D(cborrCraaMonthSinceLast, "0.0")                \
    D(cCraaDefaultHit, "1.0") D(cGeographicConcentrationHit, "1.0") D(cRegionConcentrationHit, "1.0")     \
    D(cPostcodeConcentrationHit, "1.0") D(cLoanBalance, "0.0") D(cPerformingUnemployedHit, "1.0")         \
    I(cCapitalCityClass, "0") I(cHighRiskZoneClass, "0") I(cMVDAreaClass, "0") I(cIlliqAreaClass, "0")    \
    I(cCriteriaRegionIndex, "0") D(cMVDHighRiskPostcodeHit, "1.0") D(cPropRatio, "1.0")                   \
    D(cCarryTimeHorizonRR, "1.0") D(cLoanCarryCostRR, "1.0") D(cRemainingTermAfterIOExpired, "-1.0")      \
    D(cTotalDefaultGlobalMultiplier, "1.0") D(cLoanGrossLoss, "1.0") D(cLoanLmiRecovery, "1.0")           \
    D(cMortgageInsurerRating, "1.0") D(cLoanLmiRecoveryNotch1, "0.0") D(cLoanLmiRecoveryNotch2, "0.0")    \
    D(cLoanLmiRecoveryNotch3, "0.0") D(cLoanLmiRecoveryNotch4, "0.0") D(cLoanLmiRecoveryNoLmi, "0.0")     \
    D(cLoanLSExclCarryCost, "0.0") D(cLoanRRPostLMI, "0.0") D(cTotalLoanLossBorr, "0.0")                  \
    D(cTotalLoanLossBorr_ECC, "0.0") D(cLoanLSWithoutCC, "1.0") D(cLoanRRWithoutCC, "1.0")                \
    D(cLoanGrossLossWithoutCC, "1.0") D(cLoanGrossLossPercent, "1.0") D(cStaffLoanHit, "0.0")             \
    B(cQuarnStaff, "FALSE") D(cLoanLSNum, "1.0") T(cLoanTextOther2, "") T(cLoanTextOther3, "")            \
    D(cOther1HitOperator, "0.0") D(cOther2HitOperator, "0.0") D(cOther3HitOperator, "0.0")                \
    T(cValidationMessage, "") I(cValidationCount, "0") I(cBorrCraaDefaultJudgement, "0")                  \
    D(cOLTVIndexed, "1.0") D(cSelfManagedSuperFund, "1.0") D(cTotalMaxBal, "0.0") D(cBaseMVDAdj, "0.0")   \
    D(cBScenarioBaseMVD, "0.0") D(cBScenarioMaxBaseMVD, "0.0") D(cBScenPropValLatPostMVDAdj, "0.0")       \
    D(cIssuerLmiQa, "0.0") A(cLoanDateOrigBorr, "0.0") D(cBorrSalary_B, "0.0") D(cLoanIREffective, "0.0") \
    D(cQuarnRepayment, "0.0") D(cQuarnRepayment_B, "0.0") D(cMthsAhead, "0.0")                           \
    D(cTotalBalCurrLoan_B, "0.0") D(cTotalBalOrigLoan_B, "0.0")
