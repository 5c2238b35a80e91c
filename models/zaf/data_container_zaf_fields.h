#pragma once
// The column names the South African loan table adds to the base ones, as
// X-macro lists; each name is also the name of the table's member for it.

// The South African tape columns, in the order the binder compares them.
// "loanIRIndex" and "propValueLatest" are South African names too, but the
// base table already binds them to its members of those names, which the
// South African steps read.
#define LUMO_ZAF_INPUT_FIELDS(X)                 \
    X(propValueAtLoanAdv)                        \
    X(referenceIndexMargin)                      \
    X(loanAdvDate)                               \
    X(loanDateMaturity)                          \
    X(loanCouponAtLoanAdv)                       \
    X(propertyOwnerOccupied)                     \
    X(loanArrsAmt)                               \
    X(scheduledAmt)                              \
    X(largestArrsAmtInLastThreeMonths)           \
    X(largestArrsAmtInLastTwelveMonths)          \
    X(largestArrsAmtInLastTwentyFourMonths)      \
    X(loanDateRestructuring)                     \
    X(loanDateLegalStatus)                       \
    X(loanDateDebtReview)                        \
    X(loanFlagDebtReview)                        \
    X(province)                                  \
    X(propAVMProviderLatest)                     \
    X(mortgageDeedValue)                         \
    X(propAVMValuationConfidLatest)

// The South African calculated columns, all Decimal, in creation order, with
// their default texts.
#define LUMO_ZAF_CALC_FIELDS(X)                              \
    X(cLoanMaxBalOrig, "0.0")                                \
    X(cLoanMaxBalCurr, "0.0")                                \
    X(cExposureForDefaultProb, "0.0")                        \
    X(cExposureForRecoveryRate, "0.0")                       \
    X(cStressRateForDTI, "0.0")                              \
    X(cCurrDebtInstalment, "0.0")                            \
    X(cOrigDebtInstalment, "0.0")                            \
    X(cStressDebtInstalment, "0.0")                          \
    X(cAdjustedIncome, "0.0")                                \
    X(cCurrDTI, "0.0")                                       \
    X(cOrigDTI, "0.0")                                       \
    X(cStressDTI, "0.0")                                     \
    X(cPropertyPurposeHit, "0.0")                            \
    X(cSelfEmplFollowingRevolving, "1.0")                    \
    X(cNonOwnerOccupiedFollowingRevolving, "1.0")            \
    X(cRemortgageFollowingRevolving, "1.0")                  \
    X(cCurrArrearsMonths, "0.0")                             \
    X(cLargestMonthsInArrsIn3Months, "0.0")                  \
    X(cLargestMonthsInArrsIn12Months, "0.0")                 \
    X(cLargestMonthsInArrsIn24Months, "0.0")                 \
    X(cBSceDefaultProbabilityBeforeRollRate, "0.0")          \
    X(cDefaultProbabilityBeforeRollRate, "0.0")              \
    X(cRatingSceRollRate, "0.0")                             \
    X(cRatingSceFinalDefProb, "0.0")                         \
    X(cAVMHaircut, "0.0")                                    \
    X(cAVMReliabilityHaircut, "0.0")                         \
    X(cAVMLiquidityCategoryAdj, "0.0")                       \
    X(cOverallAVMAdj, "0.0")                                 \
    X(cAccruedInterest, "0.0")                               \
    X(cAccruedInterestPerc, "0.0")                           \
    X(cForeClosureProceeds, "0.0")                           \
    X(cLoanRRBeforeCap, "0.0")                               \
    X(cLoanRRAfterCap, "0.0")                                \
    X(cInterestRecoveryRate, "0.0")                          \
    X(cLoanLossPerc, "0.0")                                  \
    X(cVintageHit, "1.0")                                    \
    X(cMDIOrig, "0.0")                                       \
    X(cOLTVClass, "0.0")                                     \
    X(cOLTVGT90PercHit, "1.0")                               \
    X(cMVD, "0.0")                                           \
    X(cOTM, "0.0")                                           \
    X(cRTM, "0.0")                                           \
    X(cSeasoning, "0.0")                                     \
    X(cCurrRateDebtInstalment, "0.0")                        \
    X(cCurrRateDTI, "0.0")                                   \
    X(cReliabilityClass, "0.0")                              \
    X(cPDAdj1, "1.0")                                        \
    X(cPDAdj2, "1.0")                                        \
    X(cPDAdj3, "1.0")
