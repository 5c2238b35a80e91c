#pragma once
// The Spanish tape columns, in the order the binder compares them. Many are
// only carried through (kept in the binary loan cache and the result rows):
// no Spanish step reads the revision frequency, the extra valuations, the
// teaser term, the joker and bridge-loan details, the VPO values, the
// borrower profile or the restructuring flags other than those named in the
// algorithm.
#define LUMO_ESP_INPUT_FIELDS(X) \
    X(loanIRRevisionFreq) \
    X(propNumberAsSecurity) \
    X(propValue_1) \
    X(propValue_2) \
    X(propValue_3) \
    X(propValue_4) \
    X(propValue_5) \
    X(propValue_6) \
    X(loanPriorChargeAmtOrig) \
    X(loanPriorChargeAmtCurr) \
    X(loanTeaserRateEffective) \
    X(loanTeaserRateTerm) \
    X(loanFlagTeaserRate) \
    X(loanFlagJokerPayOption) \
    X(loanFlagPrincGracePeriod) \
    X(loanFlagInflationProtect) \
    X(loanInflationProtectLevel) \
    X(propFlagVPO) \
    X(propVPOActualVal) \
    X(propVPOInitialVal) \
    X(propValueLatestVPO) \
    X(loanPrincGracePeriodEndDate) \
    X(updatedValuationDateRestruct) \
    X(loanJokerOptionEndDate) \
    X(restructDate) \
    X(loanBalanceGraceAmt) \
    X(loanValueofPropSold) \
    X(loanLTVon1stHomeSell) \
    X(loanJumboRegion) \
    X(loanFlagInstalmentBuildUp) \
    X(borrProfile) \
    X(borrNumber) \
    X(loanNegotiableMargin) \
    X(loanNegotiableMaturity) \
    X(loanPropNoForBridgeLoan) \
    X(loanPreOLTVForBridgeLoan) \
    X(loanSold1stPropForBridgeLoan) \
    X(borrAdverseCreditHistory) \
    X(borrCreditHistoryYr) \
    X(loanArrsDays) \
    X(borrNumberOfFamilyUnit) \
    X(loan2ndDrawBalOrig) \
    X(loan2ndDrawBalCurr) \
    X(propUpFrontSubsidy) \
    X(loanIRResetFreq) \
    X(loanPriorArrsNo) \
    X(borrFlagResident) \
    X(loanPayHolidayMths) \
    X(loanSubsidisedType) \
    X(borrMthNetIncome) \
    X(loanMDI) \
    X(loanFlagAdverseCredit) \
    X(loanFlagRestructured) \
    X(loanFlagAdditionalDraws) \
    X(lastDateArrearsAfterRestructuring) \
    X(updatedPropValRestruct) \
    X(annualIncomeRestruct) \
    X(loanBalRestruct)

// The Spanish Decimal calculated columns with their defaults, in creation
// order; every one is filled with its default and reset between scenarios.
#define LUMO_ESP_CALC_DECIMAL(X) \
    X(cLoan1stLienBalOrig, "0.0") \
    X(cLoan1stLienBalCurr, "0.0") \
    X(cMVDMultiAssetHit, "1.0") \
    X(cIRResetFreqHit, "1.0") \
    X(cSustitutionHit, "1.0") \
    X(cCommercialMVDAdjustment, "1.0") \
    X(cVPONonInfoSubsidy, "1.0") \
    X(cRptPropMthValuationAndOrig, "0.0") \
    X(cNonResidentHit, "1.0") \
    X(cNegotiableMaturityHit, "1.0") \
    X(cRptGracePeriodMths, "0.0") \
    X(cRptUnadjustedCOLTVWA, "0.0") \
    X(cMortgageTenorHit, "1.0") \
    X(cRestructuredLoanHit, "1.0") \
    X(cPropValueOrig, "0.0")
