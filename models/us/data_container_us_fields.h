/*
 * Holds the column names once, as macros that apply a caller's macro to each name, so that
 * declarations built from them cannot drift apart in spelling or order. The US table expands the
 * tape list into its column pointers and the text list into the text views beside them; both start
 * out empty and are bound later by name. The text and optional lists repeat names of the tape
 * list, so a name renamed there has to be renamed in them too. The lists declare nothing by
 * themselves, and the table states their sizes separately as 93 and 215, which an added or removed
 * name has to follow.
 */
#pragma once
// The US column names as X-macro lists; each name is also the name of the US
// loan table's member for it.

// Tape columns the US table binds by name, in the order the binder compares
// them (their types come from the configuration).
#define LUMO_US_INPUT_FIELDS(X)                                                                          \
    X(loanPrimaryServicerID) X(loanOriginatorID) X(loanGroup) X(loanLienPosition) X(loanHELOCFlag)       \
    X(loanPurposeType) X(paymentBeforeMod) X(loanCashOutAmt) X(borrAllTotalMthIncome) X(loanDateOrigT)   \
    X(loanBalOrig) X(loanIREffectiveOrig) X(loanTermAmortOrig) X(loanTermOrig) X(loanFirstPayDateT)      \
    X(rw_Counterparty_Rtg) X(rw_Tier) X(priorCreditEvent) X(feesAndPoints) X(borrYrsHome)                \
    X(loanOrigIntOnlyTerm) X(loanArrsNumPayments) X(loanBalCurr) X(loanCurrCoupon)                       \
    X(loanPayInstallmentCurr) X(loanIRMargin) X(loanIniFixedRatePer) X(loanIRIndex) X(loanIniIRCapUp)    \
    X(loanIniIRCapDown) X(loanSubseqIRResetPer) X(loanLifetimeMaxIRCap) X(loanLifetimeMaxIRFloor)        \
    X(loanNegAmortLim) X(borrCurrOtherMthPmt) X(borrCoWageMthIncome) X(borrCoOtherMthIncome)             \
    X(borrLenEmpl) X(borrLenEmplCo) X(borrPrimMostRecentFICO) X(borrMostRecent12MthPayHist)              \
    X(borrMthsBankruptcy) X(loanMthsForeclosure) X(borrCertificationType) X(borrPrimEmploymentVerif)     \
    X(borrPrimAssetVerif) X(borrCoEmploymentVerif) X(borrCoAssetVerif) X(borrLiquidCashReserves)         \
    X(borrDTI) X(propRegion1) X(qmType) X(propPostCode) X(propPropertyType) X(propValueOrig)             \
    X(loanOCLTV) X(loanOLTV) X(borrDTIBe) X(propValueDateLatestT) X(borrMostRecentFICODtT)               \
    X(borrPrimOrigFICOEquifax) X(borrPrimOrigFICOExperian) X(borrPrimOrigFICOTransUnion)                 \
    X(borrFICOModelUsed) X(borrCoMostRecentFICO) X(borrSecOrigFICOEquifax) X(borrSecOrigFICOExperian)    \
    X(borrSecOrigFICOTransUnion) X(loanQualificationPayment) X(loanSixMonthAdvance) X(loanAdvanceTotal)  \
    X(loanTimelineToDate) X(loanPrepmtPenaltyTotTerm) X(loanPrepmtPenaltyType) X(loanSubseqIRUp)         \
    X(propValuationTypeLatest) X(propValuationTypeOrig) X(loanMIProvider) X(loanMIPaidFlag)              \
    X(borrCoCertificationType) X(loanModifiEffectivePmtDtT) X(borrQualifMethod)                          \
    X(loanAmortisationMethod) X(propSalesPrice) X(loanNumberModif) X(loanJuniorMortBal)                  \
    X(loanAggregatorRefills) X(borrNumber) X(dueDilgenceResults) X(monthsClean) X(fofCreditOverride)     \
    X(loanMIPerc) X(applicationDate)

// The tape columns whose text the US steps read (dates among them, parsed by
// the steps); four of them the steps also write.
#define LUMO_US_TEXT_INPUTS(X)                                                                   \
    X(loanDateOrigT) X(loanFirstPayDateT) X(rw_Counterparty_Rtg) X(rw_Tier) X(priorCreditEvent)  \
    X(borrMostRecent12MthPayHist) X(propPostCode) X(propValueDateLatestT) X(borrMostRecentFICODtT) \
    X(loanModifiEffectivePmtDtT) X(loanAggregatorRefills) X(dueDilgenceResults) X(applicationDate)

// Tape columns no US step reads: a tape may leave them out. "loanGroup" is
// read only to file rows into logical groups; a tape without it has one
// group with the empty name.
#define LUMO_US_OPTIONAL_INPUTS(X)                                                              \
    X(borrYrsHome) X(loanIniIRCapDown) X(borrCoWageMthIncome) X(borrCoOtherMthIncome)           \
    X(borrLenEmplCo) X(borrCoEmploymentVerif) X(borrCoAssetVerif) X(borrFICOModelUsed)          \
    X(borrCoCertificationType) X(borrQualifMethod) X(monthsClean) X(loanGroup)

// Base tape columns the US steps read or write through the base members.
#define LUMO_US_BASE_INPUTS(X) X(rowNumber) X(borrowerID) X(loanUWSource) X(loanPriorChargeAmt) \
    X(propValueLatest) X(propPurposeType)

// The calculated columns, in creation order, by how they are created:
//   B  Boolean, fill set
//   D  Decimal, fill set, reset set
//   R  Decimal, fill clear, reset clear (kept between scenarios)
//   E  Decimal without a default, fill clear, reset set
//   I  Integer, reset set
//   K  Integer, reset clear
//   A  Date
//   T  Text, reset set
//   U  Text, reset clear
//   L  the inclusion mark, kept in the base member
#define LUMO_US_PAYMENT_COLUMNS(R, stem)                                                        \
    R(stem##0, "0.0") R(stem##10, "0.0") R(stem##20, "0.0") R(stem##30, "0.0") R(stem##40, "0.0") \
    R(stem##50, "0.0") R(stem##60, "0.0") R(stem##70, "0.0") R(stem##80, "0.0") R(stem##90, "0.0") \
    R(stem##100, "0.0") R(stem##110, "0.0") R(stem##120, "0.0")

// The caller passes ten macros by position, one for each kind, and may give two kinds the same
// one: the table declares D and R alike, since they differ only in filling and resetting. E, A and
// L take the name alone, the others a default text too. L must declare no member, or it would hide
// the base's inclusion mark. Place in the list is the column's index: the nested payment list
// takes 105 to 117 for cMonthly_payment_ and 118 to 130 for cPayment_shock_, so an insertion
// shifts all later columns. After a reset cPriorCreditAdjustment (D) is 1.0 again, while cFof_aaa
// (R) keeps its 0.3.
#define LUMO_US_CALC_FIELDS(B, D, R, E, I, K, A, T, U, L)                                                   \
    B(cIsNpl, "FALSE") D(cReservesHaircut, "0.0") I(cRegionIndex, "") D(cFof_base_case_wo_dq, "0.0")        \
    B(cLoanTypeFRMFlag, "FALSE") D(cRTM, "0.0") D(cOTM, "0.0") D(cSeasoning, "0.0") D(cCswIndex, "0.0")     \
    D(cRttIndex, "0.0") D(cBorrPrimMostRecentFICO_F0, "0.0") D(cDocHit, "0.0") D(cDocScore, "0.0")          \
    D(cQuarnReserves, "0.0") D(cReservesx, "0.0") D(rWa_Quarn_Reserves_ratio, "0.0")                        \
    D(rReserves_over_30, "0.0") D(cCswRawIndexO, "0.0") D(cCswRawIndexC, "0.0") D(cCswRawAdj, "0.0")        \
    D(cCswRawHpiToPeak, "0.0") D(cCswRawHpiFromPeak, "0.0") D(cARMHit, "1.0") D(cARMCurrCoupon, "0.0")      \
    D(cRTTStCLTV, "0.0") D(cRTTAdjustment, "0.0") D(cBaseZ, "0.0") D(cRegressionZ, "0.0")                   \
    D(cLTVRegressionZ, "0.0") D(cTimelineAdjustment, "0.0") D(cMVDRegressionZ, "0.0") D(cNRI, "0.0")        \
    D(cDefaultMultiplier, "0.0") D(cUfaComposite, "0.0") D(cPropPropertyTypeCoeff, "0.0")                   \
    D(cLoanPurposeTypeCoeff, "0.0") D(cPropPurposeTypeCoeff, "0.0") D(cOrigTermCoeff, "0.0")                \
    D(cBackEndRatio, "0.0") T(cOrigination, "") D(cPropRatio, "0.0") D(cBaseMVD, "0.0") D(cMVD, "0.0")     \
    D(cBaseFoF, "0.0") D(cFoF, "0.0") D(cOneMonthInterest, "0.0") D(cBaseForeclosureTimeline, "0.0")       \
    D(cForeclosureTimelineSS, "0.0") D(cTaxesAndInsurance, "0.0") D(cBalanceLS, "0.0")                      \
    D(cCurrentSeniorLiensAmount, "0.0") D(cLS_no_adv, "0.0") D(cLS_no_advSS, "0.0")                         \
    D(cBaseLS_no_adv, "0.0") D(cRWAdjustment, "0.0") D(cCRTMaturityAdjustment, "0.0")                       \
    D(cSalePriceSS, "0.0") D(cSalePriceBase, "0.0") D(cBaseLS, "0.0") D(cLSSS, "0.0") D(cLS, "0.0")         \
    D(cSalePrice, "0.0") D(cPropertyValuePostCSW, "0.0") A(cRunDate) A(cLoanDateOrig)                       \
    A(cLoanDateOrigForCSW) A(cLoanFirstPayDate) B(cCurrentDelinquencyStatusFlag, "FALSE")                   \
    A(cPropValueDateLatest) D(cPropValueLatest, "0.0") D(cLoanOLTV, "0.0") D(cLoanOCLTV, "0.0")             \
    D(cLoanMTM_LTV, "0.0") T(cCurrentDelinquencyStatus, "0") D(cDQScore, "0.0") A(cLoanMaturityDate)       \
    I(cLoanLienPosition, "") A(cBorrMostRecentFICODt) D(cAmortizationCredit, "0.0")                         \
    D(cRptAmortization, "0.0") D(cRptLoanPurpose, "0.0") D(cRptPropProperty, "0.0")                         \
    D(cRptLoanPurposeTypeMain, "0.0") D(cRptUWSource, "0.0") D(cRptHELOC, "0.0")                            \
    D(cRptPoolMemoAmortizationCredit, "0.0") R(cRptMVD, "0.0") R(cRptFoF, "0.0") R(cRptLS, "0.0")           \
    R(cRptUfaComposite, "0.0") R(cRptSLTV, "0.0") R(cRptReserveRatio, "0.0") I(cRptMSA, "")                 \
    I(cRptCurrPaymentStatus, "") I(cRptLoanProduct, "") I(cRptLoanProductTot, "") R(cRptSeasoning, "0.0")   \
    R(cRptStateName, "0.0") R(cRptpropValuationTypeOrig, "0.0") R(cRptAmortType, "0.0")                     \
    R(cRptLoanPurposeType, "0.0") R(cRptPropPropertyType, "0.0") R(cRptloanPrepmtPenaltyType, "0.0")        \
    R(cLoanLifetimeMaxIRCap, "0.0") R(cDSA, "0.0") LUMO_US_PAYMENT_COLUMNS(R, cMonthly_payment_)            \
    LUMO_US_PAYMENT_COLUMNS(R, cPayment_shock_) R(cRptBorrPrimMostRecFICO_F11, "0.0")                       \
    I(cRptLoanLienPosition, "") R(cFof_aaa, "0.0") R(cLs_aaa, "0.0") R(cFof_b, "0.0") R(cLs_b, "0.0")       \
    R(cRptPMArmProduct, "0.0") R(cRptPMArmDetailProduct, "0.0") R(cUnpaidInterest, "0.0")                   \
    R(cMICoverage, "0.0") R(cOtherCosts, "0.0") R(cCommissions, "0.0") R(cLegalCost, "0.0")                 \
    R(cLoanExposure, "0.0") R(cRptPMFixedProduct, "0.0") R(cRptPMFixedDetailProduct, "0.0")                 \
    R(cRptRTTStCLTVBase, "0.0") R(cRptLSFloor, "0.0") R(cPool_wan, "0.0") R(cMiHaircut, "0.0")              \
    A(cLoanModifiEffectivePmtDt) E(cBaloon) E(cUfaCompositeBase) I(cRptStateAndMSA, "")                     \
    I(cStateAndMSAGeo, "") L(cLoanCount) I(cRptpropPropertyType, "") I(cRptpropPurposeType, "")             \
    I(cRptLoanOriginator, "") I(cRptLoanPrimaryServicer, "") E(cRTTStCLTVBase) E(cFico_age)                 \
    R(cForeclosureTimelineBase, "0.0") R(cRptLSFloorBase, "0.0") R(cRptFICOScore, "0.0")                    \
    R(cRptFICOCurrBal, "0.0") R(cRptFICOUpdateCurrBal, "0.0") R(cFoFCompFloor, "0.0")                       \
    R(cFoFCompFloorBase, "0.0") R(cTotalBalCurrBorr, "0.0") R(cPropValueOrig, "0.0")                        \
    R(cPropRatioPropValue, "0.0") I(cRemainingTimeline, "0") R(cTimelineExtension, "0.0")                   \
    R(cQmAdjustment, "0.0") R(cRemainingTermToMaturity, "0.0") R(cRemainingAmortizationTerm, "0.0")         \
    T(cErrorMessage, "") T(cValidationMessage, "") B(cPropHasUfaZip, "FALSE") R(cLS_adv_rate, "0.0")        \
    R(cLS_adv_rateSS, "0.0") R(cBaseLS_adv_rate, "0.0") R(cLiquidationLoss, "0.0") R(cMvdInflation, "0.0")  \
    R(cCurrentSubordinate, "0.0") R(cRptPoolMemoUpdatedFICO, "0.0") R(cRptPoolMemoCurrPaymentStatus, "0.0") \
    R(cUnreviewedRetail, "0.0") R(cReserves_ratio, "0.0") R(cBorrowerCoeff, "0.0")                          \
    R(cReserves_credit, "0.0") R(cBorrPrimOrigFICOEquifax_F1, "0.0") R(cBorrPrimOrigFICOExperian_F2, "0.0") \
    R(cBorrPrimOrigFICOTransUn_F3, "0.0") R(cBorrPrimMostRecentFICO_F4, "0.0")                              \
    R(cDueDilgenceQualityAdj, "0.0") R(cOriginatorQualityAdj, "0.0") R(cOriginatorVintageAdj, "0.0")        \
    I(cBorrNumber, "0") R(cSingleBorrower, "0.0") R(cSingleBorrowerMissing, "0.0")                          \
    R(cSingleBorrowerCredit, "0.0") I(cBorrSecOrigFICOExperian_F13, "0") I(cBorrSecOrigFICOEquifax_F12, "0") \
    I(cBorrSecOrigFICOTransUnion, "0") I(cBorrowerCountUnique, "0") I(cBorrSecMostRecentFICO_F15, "0")      \
    U(cAggregatorQualityAdj, "") K(cMonthsClean, "0.0") K(cMonthsNotClean, "0.0") R(cUWSourceCoeff, "0.0")  \
    R(cDueDilgenceAdjustement, "0.0") D(cPriorCreditAdjustment, "1.0")
