#pragma once
// The UK column names as X-macro lists; each name is also the name of the UK
// loan table's member for it.

// Tape columns the UK table binds by name (types come from the configuration).
#define LUMO_UK_INPUT_FIELDS(X)                                                                   \
    X(propAVMValuationConfidLatest) X(propAVMProviderLatest) X(currentValuation) X(PropertyNew)   \
    X(borrFlagBOIVAList) X(borrFlagStaticBOIVAList) X(borr2FlagStaticBOIVAList) X(loanFlagFTBList) \
    X(loanFlagRTBList) X(occupancyType) X(currentInterestRateMargin) X(interestIndexRevised)      \
    X(borr2CCJNo_satisfied) X(borr2CCJNo_unsatisfied) X(borrCCJNo_satisfiedUK)                    \
    X(borrCCJNo_unsatisfiedUK) X(borr2FlagBOIVAList) X(loanFlagBTLUK) X(loanPayHolidayMths)       \
    X(interestRevisionDate) X(geoRegion) X(borrRentalIncome) X(loanArrearsLastTime)               \
    X(dateLastArrears) X(poolCutOffDate) X(secBorrPriorMortArr_upto6MUK)                          \
    X(secBorrPriorMortArr_above6MUK) X(borrPriorMortgageArr_upto6MUK)                             \
    X(borrPriorMortgageArr_above6MUK)

// Calculated columns before the recovery vectors, in creation order:
// D decimal (fill flag on), T date, I integer, L list, B boolean; with the
// default text.
#define LUMO_UK_CALC_FIELDS_HEAD(D, T, I, L, B)                                                   \
    D(cPriorChargeIR, "0.0") D(cWAIR, "0.0") D(cBorrCCJNo_total, "0.0") T(cMaturityDate, "0.0")   \
    D(cOLTVClass, "0.0") D(cCLTVClass, "0.0") T(cPropValueDateLatest, "0.0")                      \
    D(cAdverseCredit, "0.0") D(cLIBOR, "0.0") D(cLoanIRMargin, "0.0") D(cBTLHit, "1.0")           \
    D(cIOHitTotal, "1.0") D(cDebtConsolidationHit, "1.0") D(cPriBorrNI, "0.0")                    \
    D(cSecBorrNI, "0.0") D(cWaIR, "0.0") D(cCLTVLoanProportion, "1.0")                            \
    D(cMaxLoanBalCurrPlusCharAndMaxDraw, "0.0") D(cAggregOLTV, "1.0") D(cAggregOLTVBand, "1.0")   \
    D(cLoanLossSeverity, "0.0") L(cPropRegion2, "0.0") D(cBorrCombinedGrossIncome, "0.0")         \
    I(cOriginationYear, "1.0") I(cArrearsClass, "1.0") L(cSumPropValuationTypeLatest, "1.0")      \
    D(cSustainablePropertyValue, "0.0") D(cSLTV, "0.0") D(cSLTVBand, "0.0")                       \
    D(cIlliquidPropHit, "0.0") D(cQSAHit, "0.0") D(cPriorMortgArrHitWithNoHitHaircut, "1.0")      \
    D(cBankrupcyOrderHitWithNoHitHaircut, "1.0") D(cLegalCaseHitWithNoHitHaircut, "1.0")          \
    D(cCertificationHitWithNoHitHaircut, "1.0")

// Calculated columns after the recovery vectors; N is a decimal column with
// the fill flag off.
#define LUMO_UK_CALC_FIELDS_TAIL(D, N, L, B)                                                          \
    D(cIOCLTVClass, "0.0") D(cIORTMClass, "0.0") N(cPriorArrears1To6Hit, "1.0")                   \
    N(cPriorArrears7To12Hit, "1.0") D(cLoanMaxDrawableAmt, "0.0") B(cLoanNewBuild, "FALSE")       \
    D(cCLTVOrig, "0.0") D(cValuationTypeRpt, "0.0") D(cLoanICR, "0.0") D(cRecentArrearsHit, "1.0") \
    D(cPropValueLatest, "0.0") D(cSeasonedHitHaircut, "0.0") D(cLoanAge, "0.0")                   \
    D(cLoanCarryCostPriorCharge, "0.0") D(cCurrentMthlyIntPmt, "0.0") D(cSumMthlyIntPmt, "0.0")   \
    D(cMinCertificationHit, "0.0") B(cCertifiedSeasonedHitHaircutApplyFlag, "FALSE")              \
    D(cLoanRRCap, "0.0") D(cTotalBalCurrLoanExclPrior, "0.0") D(cInterestRateIndex, "0.0")        \
    D(cLoanArrearsLast, "0.0") D(cTotalAVMAdj, "0.0") D(cOneRecordProp, "0.0")                    \
    D(cPropValueLatestOLTV, "0.0") B(cLoanFlagFTB, "FALSE") B(cLoanFlagBTL, "FALSE")              \
    B(cLoanFlagDebtConsolidation, "FALSE") L(cPropPurposeType, "0.0")                             \
    D(cInterestRevisionYear, "0.0") B(cUpdatedAVMFlag, "FALSE")
