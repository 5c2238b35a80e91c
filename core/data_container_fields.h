#pragma once
// The column names that the base loan table knows, as X-macro lists: the
// input columns bound by name from the field definitions, and the base
// calculated columns grouped by type, default and fill flag, in creation
// order. Each name is also the name of the loan table's member for it.

// The input columns bound by name (their types come from the configuration).
#define LUMO_BASE_INPUT_FIELDS(X) \
    X(rowNumber) \
    X(loanID) \
    X(loanPartID) \
    X(loanDateOrig) \
    X(loanMaturityDate) \
    X(loanTermOrig) \
    X(loanTermMaturity) \
    X(loanBalOrig) \
    X(loanBalOrigAdj) \
    X(loanBalCurr) \
    X(loanBalCurrAdj) \
    X(loanPriorChargeAmt) \
    X(loanDenominationCurrency) \
    X(loanIsFlexible) \
    X(loanMaxDrawableAmt) \
    X(loanAssociatedLoanType) \
    X(loanAssoLoanBalOrig) \
    X(loanAssoLoanBalCurr) \
    X(loanPayFreq) \
    X(loanPayMethod) \
    X(loanPayHoliday) \
    X(loanPayInstallment) \
    X(loanMortgageType) \
    X(loanPurposeType) \
    X(loanFlagBTL) \
    X(loanFlagFTB) \
    X(loanFlagSubsidised) \
    X(loanFlagBridgeLoan) \
    X(loanIRType) \
    X(loanIRIndex) \
    X(loanInterestResetDate) \
    X(loanIRMargin) \
    X(loanIREffective) \
    X(loanAssoLoanIRType) \
    X(loanAssoLoanIRIndex) \
    X(loanAssoLoanIREffective) \
    X(loanAssocLoanIRMargin) \
    X(loanOriginator) \
    X(loanUWSource) \
    X(loanOLTV) \
    X(loanCLTV) \
    X(loanICR) \
    X(loanArrsMonths) \
    X(loanAssoLoanArrsMonths) \
    X(loanArrsBalance) \
    X(loanSecurityType) \
    X(loanMIProvider) \
    X(loanMIAttachmentFloor) \
    X(loanMILoanMaxCoverAmt) \
    X(loanEmployeeLoan) \
    X(propertyID) \
    X(propPropertyType) \
    X(propPurposeType) \
    X(propValueOrig) \
    X(propValueDateOrig) \
    X(propValueLatest) \
    X(propValueDateLatest) \
    X(propValuationTypeOrig) \
    X(propValuationTypeLatest) \
    X(propAVMValuationConfidence) \
    X(propForeclosureValue) \
    X(propRegion1) \
    X(propRegion2) \
    X(propPostCode) \
    X(propFlagInsurance) \
    X(propNewOld) \
    X(borrowerID) \
    X(borrPrimaryGrossIncome) \
    X(borrSecondaryGrossIncome) \
    X(borrEmplType) \
    X(borrCertificationType) \
    X(borrCreditScoreFromLender) \
    X(borrFlagLifeInsurance) \
    X(borrDTI) \
    X(borrRegion1) \
    X(borrRegion2) \
    X(borrPostCode) \
    X(borrAge) \
    X(borrResident) \
    X(borrNationality) \
    X(guarGrossIncome) \
    X(borrFlagBOIVA) \
    X(borrCCJValue_satisfied) \
    X(borrCCJValue_unsatisfied) \
    X(borrPriorMortgageArr_upto6M) \
    X(borrPriorMortgageArr_above6M) \
    X(loanProductType) \
    X(loanCurrCoupon) \
    X(loanFlagDebtConsolidation) \
    X(loanFlagRTB) \
    X(loanRTBPurchPrice) \
    X(loanRTBDiscountProtect) \
    X(loanRTBPurchDate) \
    X(propAVMValue) \
    X(propAVMValuationDate) \
    X(loanAdverseCreditType) \
    X(loanOther1) \
    X(loanOther2) \
    X(loanOther3) \
    X(loanOther4) \
    X(loanOther5) \
    X(propAVMProvider) \
    X(propFlagBuilderDeposit) \
    X(borrBOIVAYearDischarged) \
    X(borrCCJNo_satisfied) \
    X(borrCCJNo_unsatisfied) \
    X(borrCCJYears) \
    X(borrCCJSatisfiedYears) \
    X(propConstructionYear) \
    X(loanServicer) \
    X(loanPrimaryServicer) \
    X(loanSpecialServicer) \
    X(loanTeaserPeriodEndDate) \
    X(loanDiscountDuringTeaserPeriod) \
    X(loanWorstArrearsLast5yAmt)

// Date, no default.
#define LUMO_BASE_CALC_DATE(X) \
    X(cPropValueDateAdj)

// Integer, no default ("cLoanCount", default "1" and never reset, is
// created on its own after these).
#define LUMO_BASE_CALC_INTEGER(X) \
    X(cRegionMVD) \
    X(cRegionIndex) \
    X(cRegionJumbo) \
    X(cpropValueDateLatest) \
    X(cpropAVMValuationDate) \
    X(cLoanRTBDiscountSeasoning)

// Text, no default.
#define LUMO_BASE_CALC_TEXT(X) \
    X(cServicerRating)

// Boolean, default "FALSE", filled.
#define LUMO_BASE_CALC_BOOLEAN(X) \
    X(cIsNHGTotal)

// Decimal, no default, not filled.
#define LUMO_BASE_CALC_DECIMAL_NO_DEFAULT(X) \
    X(cOLTVBand) \
    X(cOTM) \
    X(cTotalBalOrigLoan) \
    X(cTotalBalCurrLoan) \
    X(cIR_MDI) \
    X(cMeanPropValueOrig) \
    X(cMeanPropValueLatest) \
    X(cTotalPropValueOrigBorr) \
    X(cTotalPropValueLatestBorr) \
    X(cTotalBalOrigBorr) \
    X(cTotalPriorChargeAmtBorr) \
    X(cTotalBalCurrBorr) \
    X(cTotalMDIBorr) \
    X(cTotalAssoLoanBalOrig) \
    X(cTotalAssoLoanBalCurr) \
    X(cLoanCharWT) \
    X(cMaxCreditLine) \
    X(cPropCharWT) \
    X(cAVMHaircut1) \
    X(cAVMHaircut2) \
    X(cAVMHaircut3) \
    X(cPropIndexOfValYear) \
    X(ctemp_BldDepAdjFactor) \
    X(cPropAVMValueCurrAdj) \
    X(cPropAVMValueOrigAdj) \
    X(cPropValueLatestOLTVAdj) \
    X(ctmp_FAdvValuationQrt) \
    X(cFAdvValuationIndex) \
    X(cPropValueLatestAdj) \
    X(cOLTV) \
    X(cCLTV) \
    X(cCLTVIndexed) \
    X(cCLTVIndexedMaxDraw) \
    X(cMDI) \
    X(cDTIClass) \
    X(cIndexOrig) \
    X(cIndexClose) \
    X(cIndexation) \
    X(cBaseMVD) \
    X(cBaseFoF) \
    X(cBaseFoFPriorSS) \
    X(cCarryTimeHorizon) \
    X(cServicingFactor) \
    X(cLoanRTBDiscountLoss) \
    X(cPriBorrTax) \
    X(cSecBorrTax) \
    X(cGuarTax) \
    X(cPriGuarTax) \
    X(cDTIBorr) \
    X(cNetPriBorrIncome) \
    X(cNetSecBorrIncome) \
    X(cNetGuarIncome) \
    X(cFoFAdjperLoan) \
    X(cServicerCredit) \
    X(cServicerCreditFoF) \
    X(cServicerCreditLS) \
    X(cFoFAmtperLoan) \
    X(cPropIndexCredit) \
    X(cIndexationForJH) \
    X(cIndexedPropValue) \
    X(cIndexedPropValueForJH) \
    X(cMaxBaseMVD) \
    X(cMVDHitTotal) \
    X(cMVDAdj) \
    X(cIndexedPropValuePostMVDAdj) \
    X(cIndexedPropValueMVDAdj) \
    X(cPropValueLatestPostMVDAdj) \
    X(cLoanBalCurrPlusPrior) \
    X(cLoanBalCurrExclPrior) \
    X(cLoanBalCurrPlusPriorFAdv) \
    X(cLoanRecoveryPreRTB) \
    X(cLoanBalCurrForEAD) \
    X(cLoanBalCurrForRR) \
    X(cCarryCostRate) \
    X(cLoanCarryCost) \
    X(cLoanForeclosureCost) \
    X(cEffectiveLoanIR) \
    X(cIndexedPropValuePostMVDAdjRTB) \
    X(cLoanFAdvMax) \
    X(cLoanLossExposurePostRTB) \
    X(cAdjPropValueforRR) \
    X(cLoanMILoanMaxCoverAmtAdj) \
    X(cLoanRR) \
    X(cLoanLoss) \
    X(cLoanMICreditPR) \
    X(cLoanRTBDiscLossPrelim)

// Decimal, default "1.0", filled.
#define LUMO_BASE_CALC_DECIMAL_ONE_FILLED(X) \
    X(cUnderwriterHit) \
    X(cMVDPropValuerHit) \
    X(cJumboAdj) \
    X(cBankrupcyOrderHit) \
    X(cFoFHitTotal) \
    X(cLegalCaseHit) \
    X(cBalloonHit) \
    X(cEmploymentHit) \
    X(cCertificationHit) \
    X(cFXHit) \
    X(cLoanPurposeHit) \
    X(cMortgageTypeHit) \
    X(cPayFreqHit) \
    X(cArrearHit) \
    X(cIRHit) \
    X(cPropPurposeTypeHit) \
    X(cPriorMortgArrHit) \
    X(cFTBHit) \
    X(cPayHolidayHit) \
    X(cCLTVAbove80Hit) \
    X(cCLTVAbove90Hit) \
    X(cCLTVAbove100Hit) \
    X(cSecurityTypeHit) \
    X(cAdverseRemortgageHit) \
    X(cSeasoningHit) \
    X(cAdverseInfoMissingHit) \
    X(cWAJumboAdj) \
    X(cMVDPropTypeHit) \
    X(cMVDSecondHomeHit) \
    X(cMVDProvinceHit) \
    X(cOther1Hit) \
    X(cOther2Hit) \
    X(cOther3Hit) \
    X(cOther4Hit) \
    X(cOther5Hit) \
    X(ctmp_PurRemHit) \
    X(ctmp_PurposeHit) \
    X(cConstructionDepositHit) \
    X(cPaymethodHit) \
    X(cFractionalLoanHit) \
    X(cPropValuerHit) \
    X(cPropertyTypeHit) \
    X(cSubsidisedLoanHit) \
    X(cNonAmortHit) \
    X(cInstallmentBuildupHit) \
    X(cInflationProtectionHit) \
    X(cJokerPayOptionHit) \
    X(cValuationPostOriginationHit) \
    X(cGeoConcentrationHit) \
    X(cNonMetroAreaHit) \
    X(cGrowingQuotaAmortHit) \
    X(cEquityReleaseHit) \
    X(cExercisedGuaranteeofWaitHit) \
    X(cPropNeworOldHit) \
    X(cNonCappedFloaterHit) \
    X(cGracePeriodLoanHit) \
    X(cTeaserRateHit) \
    X(cCorrectionHit) \
    X(cIMHit) \
    X(cPriorNonMortgArrMHit) \
    X(cAggressiveLendingHit) \
    X(cBorrowerFromMultiFamilyHit) \
    X(cForeignBorrowerHit) \
    X(cLegalCaseHitClass) \
    X(cDiffVintageHit) \
    X(cGoodPerformanceAdj)

// Decimal, default "1.0", not filled (0.0 until the first reset).
#define LUMO_BASE_CALC_DECIMAL_ONE_NOT_FILLED(X) \
    X(cBOTimingClass) \
    X(cIOHitClass) \
    X(cJumboAdjClass)

// Decimal, default "0.0", filled.
#define LUMO_BASE_CALC_DECIMAL_ZERO_FILLED(X) \
    X(cBaseFoFWithArrears) \
    X(cRTM) \
    X(cForeclosureCost) \
    X(cFoFAdjperLoanWithServCredit) \
    X(cFoFAmtperLoanWithServCredit) \
    X(cLoanLossWithServCredit) \
    X(cLoanLSWithServCredit) \
    X(cLoanLS) \
    X(cborrPriorMortgageArr_upto6M) \
    X(cborrPriorMortgageArr_above6M) \
    X(cPropForeclosureValueTotal) \
    X(cCLTVRpt) \
    X(cBorrAgeAtMaturity) \
    X(cBorrowerLoss) \
    X(cBorrowerLossWithServCredit) \
    X(cAVMHaircut2OLTV) \
    X(cAVMHaircut3OLTV) \
    X(cOneRecordBorr) \
    X(cOneRecordBorrProp) \
    X(cRptSeasoning) \
    X(cFoFAdjperLoanPreYr2010) \
    X(cEURIBOR) \
    X(cGrossHouseholdIncome)
