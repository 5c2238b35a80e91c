#pragma once
// The UKP column names as X-macro lists; each name is also the name of the
// UKP loan table's member for it.

// The tape columns the UKP table binds by name, in the order the binder
// compares them (types come from the configuration); "rowNumber", the 58th,
// is compared first and held in the base table's own member.
#define LUMO_UKP_INPUT_FIELDS(X) \
    X(iOrigination_Channel) X(iLoan_id) X(iProp_type) X(iCurr_int_rate_index) X(iRevised_int_rate_index) \
    X(iPurpose) X(iOrig_bal) X(iCurr_bal) X(iLoan_origination_date) X(iLoan_maturity_date) X(iCurr_val_Amt) \
    X(iCurr_val_date) X(iFinal_step_date) X(iLast_arrears_date) X(iPool_Cut_Off_Date) X(iOrig_val_amt) \
    X(iOrig_val_type) X(iCurr_val_type) X(iProp_postcode) X(iGeo_region) X(iArrearsBalance) X(iPrimary_inc) \
    X(iSecondary_inc) X(iPmt_due) X(iRestructure_arrangement) X(iOccupancy_type) X(iBorr_empl_status) \
    X(iPmt_type) X(iInt_rate_type) X(iCurr_int_rate) X(iFinal_margin) X(iPrior_balances) X(iMax_Bal) \
    X(iPrimary_Inc_Verif) X(iLoan_other_1) X(iLoan_other_2) X(iLoan_other_3) X(iLoan_other_4) \
    X(iLoan_other_5) X(iSubordinated_claims) X(iBorr_id) X(iOrig_val_date) X(iGross_rental_income) \
    X(iAccount_status) X(iDefault_or_foreclosure) X(iSale_date) X(iSale_price) X(iDefault_foreclosure_date) \
    X(iProperty_id) X(iBankruptcy_flag_primary) X(iBankruptcy_flag_secondary) \
    X(iCCJ_value_satisfied_primary) X(iCCJ_value_unsatisfied_primary) X(iCCJ_value_satisfied_secondary) \
    X(iCCJ_value_unsatisfied_secondary) X(iFirst_time_buyer) X(iHelp_to_buy)

// The 152 named calculated columns in creation order, with their default
// texts: D decimal (filled and reset), I integer (reset), A date, B boolean
// (filled), L list, C the inclusion mark "cLoanCount" (integer, never reset),
// E a decimal held in the base table's member of the same name.
#define LUMO_UKP_CALC_FIELDS(D, I, A, B, L, C, E) \
    D(pAssumedOrigBal, "0.0") D(pCurrIntRate, "0.0") D(pFinalMargin, "0.0") D(pAssumedCurrBal, "0.0") \
    D(pAssumedCurrBal_B, "0.0") D(pAssumedCurrBalSLTV_B, "0.0") D(pAssumedCurrBal_BP, "0.0") \
    D(pAssumedCurrBalIO_B, "0.0") D(cOriginalLoanTermHit, "1.0") A(pCurr_val_date, "0.0") \
    A(pValuationDate, "0.0") A(pCurrentValuationDate, "0.0") A(pValuationDate_BP, "0.0") \
    D(pPropertyValue, "0.0") L(pValuationType, "0.0") I(pValuationType_BP, "0.0") D(rValuationAdj_BP, "0.0") \
    D(pAdjOrigPropValue, "0.0") D(pAdjOrigPropValue_BP, "0.0") D(cSLTV_B, "0.0") D(cOLTV_B, "0.0") \
    D(pFloatingIntRate, "0.0") D(cApplLoanInterestRate, "0.0") D(pOTM, "0.0") D(pOTMYears, "0.0") \
    D(pOTMForDTI, "0.0") D(pWAOTM_B, "0.0") D(pWAIR_B, "0.0") D(pMnthIncome, "0.0") \
    D(pPaymentsInArrears_B, "0.0") D(rPaymentsInArrears_B, "0.0") D(pMnthIncome_B, "0.0") D(cDTI_B, "0.0") \
    D(rDTI_B, "0.0") D(pSeasoningMnth, "0.0") D(pSeasoningYrs, "0.0") D(pRTM, "0.0") D(pRTMYears, "0.0") \
    D(pRTMYearsIOExtn, "0.0") D(cIOCLTVClass, "0.0") D(cIORTMClass, "0.0") D(cIOHitTotal, "1.0") \
    D(pOrigHPI_BP, "0.0") D(pLatestHPI_BP, "0.0") D(pHPIMovement_BP, "0.0") D(pQuarnIndexation_BP, "0.0") \
    D(cPropValueIndexed_BP, "0.0") D(cSusPropValue_BP, "0.0") D(cSusPropValue_B, "0.0") \
    D(cPropValueIndexed_B, "0.0") D(cCLTVIndexedIO, "0.0") D(cCLTVIndexed_B, "0.0") D(cBaseFof_B, "0.0") \
    D(cDTIClass_B, "0.0") D(cSLTVClass_B, "0.0") D(rCLTV_B, "0.0") E(cUnderwriterHit, "1.0") E(cFTBHit, "1.0") \
    D(cTotalCCJValue, "0.0") D(cTotalRecoveryAmount_B, "0.0") D(cCCJClass, "0.0") D(cAdverseCreditHit, "1.0") \
    D(cOccupancyTypeHit, "1.0") E(cLoanPurposeHit, "1.0") D(cOriginationChannelHit, "1.0") E(cIRHit, "1.0") \
    D(cRestructuringArrangmentHit, "1.0") E(cOther1Hit, "1.0") E(cOther2Hit, "1.0") E(cOther3Hit, "1.0") \
    E(cOther4Hit, "1.0") E(cOther5Hit, "1.0") E(cFoFHitTotal, "1.0") D(cJumboFactor_BP, "1.0") \
    D(cIndexedPropValueJumbo_BP, "1.0") D(cCurr_int_rate_index, "0.0") D(cMVD_BP, "0.0") \
    D(cDistressedPropValue_BP, "0.0") D(cNetProceeds_BP, "0.0") D(cForeclosureTime_BP, "0.0") \
    D(cWAForeclosureTime_B, "0.0") D(cTotalPriorChargeDue_BP, "0.0") D(cPaymentTypeHit, "1.0") \
    E(cCertificationHit, "1.0") D(cBaseFofSS_B, "1.0") D(cArrearsFF_B, "0.0") \
    D(pTotMnthDebtInclPriorCharge_B, "0.0") D(pMnthIntRate_B, "0.0") A(cPropValueDateAdj_B, "0.0") \
    A(pLatestOriginationDate_BP, "0.0") D(pSubordinatedClaims_B, "0.0") D(pPriorBalances_B, "0.0") \
    D(pPriorBalances_BP, "0.0") D(pSubordinatedClaims_BP, "0.0") D(cICR_B, "0.0") D(rICR_B, "0.0") \
    D(cICRClass_B, "0.0") D(cBaseFFClass_B, "0.0") D(pAssumedOrigBal_B, "0.0") D(pAssumedOrigBal_BP, "0.0") \
    B(pDefaultFlag, "0") D(pGeoRegion_BP, "0.0") D(pGeoRegion, "0.0") D(cFoFAdjperLoan_B, "0.0") \
    I(cApplIRIndex, "0") I(rApplIRIndex, "0") I(cBorrEmplStatus, "0") D(cCCJHit, "1.0") D(cBankruptcyHit, "1.0") \
    L(cCombinedBankruptcy, "0") D(pRegionNumber, "0.0") D(pCurrBal_BP, "0.0") D(pCurrBal_B, "0.0") \
    D(pGrossRentalIncome_B, "0.0") D(pGrossRentalIncome_BP, "0.0") D(pGrossRentalIncomeUnique_BP, "0.0") \
    I(pDefaultFlag_B, "0.0") D(cFinalRR_B, "0.0") D(pDefaultOrForeclosure_BP, "0.0") \
    D(cPrincipalRecoveriesToDate_BP, "0.0") B(pRecoveriesProcessCompletedFlag, "0") \
    B(pRecoveriesProcessCompletedFlag_BP, "0") D(cRemainingRecoveriesOnOutstandingDef_BP, "0.0") \
    D(cRemainingRecoveriesTiming_BP, "0.0") D(pBalForWeighting, "0.0") C(cLoanCount, "1") \
    B(cMinIDUniqueFlag_BP, "0") A(pDateDefaultOrForeclosure_B, "") D(pAdjOrigPropValue_B, "0.0") \
    D(pGeoRegionNumberUnique, "0.0") D(cLoanFF_B, "0.0") D(rIOTypeFlag, "0.0") \
    D(rIOInsuranceInvestTypeFlag, "0.0") D(cPropValueAdj_B, "0.0") D(pApplLoanInterestRate_B, "0.0") \
    D(pBTLProportion_B, "0.0") E(cOneRecordBorr, "0.0") I(cAdvCreditFlagReport, "0.0") \
    B(pCapitalAccumulationFlag, "0") D(cRecoveryAmountForDefaults, "0.0") I(pPropertyType_BP, "0.0") \
    I(pAccount_status_BP, "0.0") D(cNetProceedsNetTotalPriorCharge_BP, "0.0") D(pOrigBalance_BP, "0.0") \
    D(pWAMarginFloating_B, "0.0") D(pPaymentsInArrears, "0.0") D(rMonthsSinceLastArrears, "0.0") \
    D(rSector, "0.0") B(rOtherPostcode, "false") B(rOtherRegion, "false") D(pPeriodsToReversion, "0.0") \
    D(pPeriodsRemaining, "0.0")

// The five series of one column per year 0 to 30, in the order they are
// created within each year.
#define LUMO_UKP_YEAR_SERIES(X) \
    X(pOutstandingBalance) X(pOutstandingBalance_B) X(pOutstandingBalance_BP) X(cFinalRRYears_B) \
    X(cCalculatedRR_B)
