#pragma once
// The LTM column names as X-macro lists; each name is also the name of the
// LTM loan table's member for it.

// The tape columns the LTM table binds by name, after "rowNumber" (held in
// the base table's own member), in the order the binder compares them. The
// configuration gives the types: decimals for the amounts, values and
// incomes, integers or lists for the codes and counts, a date for
// "iOrigDate" and a text for "iLoanId"; the last eleven no step reads.
#define LUMO_LTM_INPUT_FIELDS(X) \
    X(iLoanId) X(iAssetType) X(iRestructure) X(iUdiUvrValAtOrigination) X(iUdiUvrCurrentVal) X(icurLoanAmt) \
    X(iInitLoanAmt) X(iAmortType) X(iPropAppraisalVal) X(iOrigIntRate) X(iFloorIntRate) X(iDebtorCurIntRate) \
    X(iTotalCurIntRate) X(iMortgageMonthlyPmt) X(iFeePmt) X(iMonthsOfCapitalization) X(iOrigTerm) X(iRemTerm) \
    X(iMiCoverage) X(iMiFee) X(iOrigDate) X(iRegion) X(iOriginator) X(iServicer) X(iTotalMonthlyIncome) \
    X(iSubsidy) X(iCollectionForm) X(iDaysInArrears)

// The 48 calculated columns in creation order, with their default texts:
// D decimal (filled and reset), I integer (reset), C the inclusion mark
// "cLoanCount" (integer, never reset, held in the base table's member).
// Unlike the EDW and UKP sets, the hit columns default to 0; only
// "cFoFHitTotal" starts at 1.
#define LUMO_LTM_CALC_FIELDS(D, I, C) \
    I(pAssetType, "0.0") I(pOrigYear, "0.0") D(pOrigPropVal, "0.0") D(pCurPropVal, "0.0") \
    D(pPropValAtMinWage, "0.0") D(cOltv, "0.0") D(cCltv, "0.0") D(cOltvBucket, "0.0") D(cCltvBucket, "0.0") \
    D(cPti, "0.0") D(cPtiClass, "0.0") D(cBasePd, "0.0") D(cBasePdSS, "0.0") D(cBasePdSSAdj, "0.0") \
    D(cOriginatorHit, "0.0") D(cPerformanceHit, "0.0") I(cOriginalTermBucket, "0.0") D(cOriginalTermHit, "0.0") \
    I(cOriginationYearBucket, "0.0") D(cOrigYearHit, "0.0") I(cMinWageBucket, "0.0") D(cMinWageAdj, "0.0") \
    D(cPropValAfterMinWage, "0.0") D(cPropValAfterMinWageBucket, "0.0") D(cPropSegmentHit, "0.0") \
    D(cSubsidyHit, "0.0") D(cPmtFormHit, "0.0") D(cDqPd, "0.0") D(cModifiedLoanPd, "0.0") D(cPdFloor, "0.0") \
    D(cFinalPd, "0.0") D(pOrigHPI, "0.0") D(pLatestHPI, "0.0") I(pRegionNumber, "0.0") \
    D(pGeoRegionCount, "0.0") D(pQuarnIndexation, "0.0") D(cPropValueIndexed, "0.0") D(cHpd, "0.0") \
    D(cHpdAdjPropVal, "0.0") D(cDistressedPropValue, "0.0") D(cForeclosureCost, "0.0") \
    D(cNetProceedst, "0.0") D(cLossAmount, "0.0") D(cLgd, "0.0") I(pDefaultFlag, "0.0") I(pOriginator, "0.0") \
    C(cLoanCount, "1") D(cFoFHitTotal, "1.0")
