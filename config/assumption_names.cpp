/*
 * Ties each configuration name of the base set to the data member that holds its value, in one
 * table built once and shared by all sets. The table holds pointers to members rather than values,
 * so a caller passes the set to work on with each call. The setters in assumptions.cpp go through
 * it to store values, size tables, fill cells and attach spectra, and then call the country hook
 * for the same name. Lookup by name and the findings on names without effect consult the same
 * table, so what is stored and what is reported as read rest on one list.
 */
#include "config/assumption_names.h"

namespace assumption_names {

// The binder is a function-local static: the first call builds it, with the language guaranteeing
// a single construction even if several threads arrive together, and later calls return the same
// object. It is handed out as const, so the bindings cannot be changed at run time; a new name
// means a new entry in the table below. Building it inside the function also avoids depending on
// the order in which the static objects of other source files are constructed.
const AssumptionBinder<Assumptions>& Binder() {
    using Binder = AssumptionBinder<Assumptions>;
    // Shared by the three UK vectors aPriorMtgArrs1to6HitUK, aPriorMtgArrs7to12HitUK and
    // aBOTimingHitUK. The other Vector entries pass no hooks, so a new vector gets this error text
    // only if its entry names kStandardText. The hooks are static, so they live on after the
    // function returns, as the binder does.
    static constexpr Binder::Hooks kStandardText{.subscriptText = true};
    // Names the list whose value codes the three servicer rating vectors hold. The link is plain
    // text, so the compiler does not notice when it no longer matches the Code of the list in the
    // configuration; a rename has to be made in both places.
    static constexpr Binder::Hooks kServicerRatings{.cellList = "lstServicerRatingsList"};
// Shortens the entries by filling in the class. __VA_OPT__ puts the comma before the hooks only
// where an entry has some: B(Vector, aFTBHit) passes three arguments to LUMO_BIND, and B(Vector,
// aBOTimingHitUK, kStandardText) passes four. A plain comma would leave an empty fourth argument
// in the short form. The macro is undefined right after the table, so that its one-letter name
// cannot replace a B in code further down.
#define B(kind, member, ...) LUMO_BIND(Assumptions, kind, member __VA_OPT__(, ) __VA_ARGS__)
    // The kind in an entry decides under which data type code the name is taken, so moving a
    // member to another kind makes the model ignore elements still given with the old type. Names
    // listed as ReadOnly can be read here, but a value for them is stored only if a country hook
    // binds them. The last five entries are written without the macro because their name differs
    // from the member's, as "sector" does from sector_. The options after the list hold for the
    // binder as a whole, unlike the hooks, which belong to single entries.
    static const Binder binder(
        {
            // DECIMAL
            B(Decimal, aAVMHaircut1), B(Decimal, aMaxAVMHaircut), B(Decimal, aBuilderDepositAdjFactor),
            B(Decimal, aPropValueLatestDef), B(Decimal, aTaxPersonalAllowance), B(Decimal, aTaxBasicRateThreshold),
            B(Decimal, aTaxStartingRate), B(Decimal, aTaxHigherRateThreshold), B(Decimal, aTaxBasicRate),
            B(Decimal, aTaxHigherRate), B(Decimal, aNIPrimaryThreshold), B(Decimal, aNIAdditionalThreshold),
            B(Decimal, aNIRateBelowUpEarningLimit), B(Decimal, aUpEarningLimit), B(Decimal, aNIRateAboveUpEarningLimit),
            B(Decimal, aCCJMaxHit), B(Decimal, aServicerCreditRatioFoF), B(Decimal, aServicerCreditRatioLS),
            B(Decimal, aLoanPriorChargeAmtDef), B(Decimal, aStabilisedMarginDef), B(Decimal, aFadvMaxLTV),
            B(Decimal, aDebtConsHitUK), B(Decimal, aPayHolidayHitUK), B(Decimal, aMIGAttachmentCapPercentage),
            B(Decimal, aMIGMaxClaimAmtCoveredPercentage), B(Decimal, aIndexCreditAppreciation),
            B(Decimal, aIndexCreditDepreciation), B(Decimal, aIndexCreditAppreciationJHTest),
            B(Decimal, aLoanIRMarginDef), B(Decimal, aDebtConsForRemPerc), B(Decimal, aBOHit),
            B(Decimal, aBorrDTIMinLimit), B(Decimal, aBorrDTIMaxLimit), B(Decimal, aBorrTotalNetIncomeMinLimit),
            B(Decimal, aBorrDTIReplaceValue), B(Decimal, aMaxCLTV), B(Decimal, aMaxOLTV), B(Decimal, aMinCEAAA),
            B(Decimal, aAdjFactorForBalCurr), B(Decimal, aForeclosureVsMarketValRatio), B(Decimal, aIRForNonFixed),
            B(Decimal, aFAdvOfOLTMV), B(Decimal, aUnspPropTypeAdj), B(Decimal, aUnspAndShopDTIClass),
            B(Decimal, aDefaultDTI), B(Decimal, aConstructionDepositAssumption), B(Decimal, aMaxDTI),
            B(Decimal, aEURIBOR), B(Decimal, aDiffVintageMinThreshold), B(Decimal, aDiffVintageMaxThreshold),
            B(Decimal, aDiffVintageBeforeThresHit), B(Decimal, aDiffVintageDuringThreshHit),
            B(Decimal, aDiffVintageAfterThreshHit), B(Decimal, aEURIBORFLOOR), B(Decimal, aOriginalPoolSize),
            B(Decimal, aMinFloorPercOfInitPool), B(Decimal, aCarryCostRateLS),
            // INTEGER
            B(Integer, aConstructYearDiffThreshold), B(Integer, aLoanTermOrigDef), B(Integer, aPurchaseIDX),
            B(Integer, aRemortgageIDX),
            // DATE
            B(DateValue, aToday), B(DateValue, aDateRun), B(DateValue, aIndexStartDate), B(DateValue, aIndexEndDate),
            B(DateValue, aIndexEndDateLimit), B(DateValue, aLastDayfor3YrDiscount),
            B(DateValue, aPropValueDateLatestDef), B(DateValue, aPropAVMValuationDateDef),
            B(DateValue, aLoanDateOrigDef),
            // LIST: the value code of the item
            B(List, aAuditMode), B(List, aPropAVMProviderForWholeDeal), B(List, aTypeOfCollateral),
            B(List, aTypeOfCollateral_PRIME), B(List, aTypeOfCollateral_NCPRIME), B(List, aTypeOfCollateral_MIXED),
            B(List, aTypeOfCollateral_NCSUBPRIME), B(List, aTypeOfCollateralBTL), B(List, aTypeOfCollateralUK),
            B(List, acTitleInsurProviderRating), B(List, acInsurerFinancStrengthRating), B(List, aPropRegionDef),
            B(List, aLoanMortgageTypeDef), B(List, aPrimServicerRatingIfMissing), B(List, aSpecServicerRatingIfMissing),
            B(List, aServicerRatingIfMissing),
            // BOOLEAN
            B(Boolean, aIndexCredit50), B(Boolean, aDrawnToMaxDrawAmt), B(Boolean, aLoanDebtConsDef),
            B(Boolean, aDebtConsForRemHit), B(Boolean, aTest), B(Boolean, aDiffVintageHitUse),
            B(Boolean, aGoodPerformanceAdjUse), B(Boolean, aRptLogicalGroup),
            // Matrix1D; the three UK vectors keep the standard library's text for a cell outside them
            B(Vector, aDefaultScen), B(Vector, aDefaultScenBTL), B(Vector, aDefaultScenSub), B(Vector, aFTBHit),
            B(Vector, aPayHolidayHit), B(Vector, aCLTVAbove90Hit), B(Vector, aCLTVAbove80Hit),
            B(Vector, aCLTVAbove100Hit), B(Vector, aSecondChargeLoanHit), B(Vector, aAdverseRemortgageHit),
            B(Vector, aAdverseInfoMissingHit), B(Vector, aArrsMonthsforDefault), B(Vector, aRegionsToJRegions),
            B(Vector, aRTB3YrDiscountVector66), B(Vector, aRTB3YrDiscountVector33), B(Vector, aRTB3YrDiscountVector0),
            B(Vector, aRTB5YrDiscountVector80), B(Vector, aRTB5YrDiscountVector60), B(Vector, aRTB5YrDiscountVector40),
            B(Vector, aRTB5YrDiscountVector20), B(Vector, aRTB5YrDiscountVector0), B(Vector, aRTBHCut3yUK),
            B(Vector, aRTBHCut5yUK), B(Vector, aMIProviderRating), B(Vector, aRTBHit), B(Vector, aDebtConsHit),
            B(Vector, aOther1Hit), B(Vector, aOther2Hit), B(Vector, aOther3Hit), B(Vector, aOther4Hit),
            B(Vector, aOther5Hit), B(Vector, aPriorMtgArrs1to6HitUK, kStandardText),
            B(Vector, aPriorMtgArrs7to12HitUK, kStandardText), B(Vector, aBOTimingHitUK, kStandardText),
            B(Vector, aMonthsCarry), B(Vector, aMonthsCarryBTL), B(Vector, aAggressiveLendingHit),
            B(Vector, aGoodPerformanceAdj), B(Vector, aMinCEAdj), B(Vector, aConstructionDepositHit),
            B(Vector, aPaymethodHit), B(Vector, aFractionalLoanHit), B(Vector, aPropValuerHit),
            B(Vector, aCarryTimeHorizon), B(Vector, aForeclosureCostVariable), B(Vector, aForeclosureCostFixed),
            B(Vector, aPPIHit),
            // Matrix1D of value codes of "lstServicerRatingsList", sized whatever the data type code
            B(RatingVector, aPrimaryServicerRating, kServicerRatings),
            B(RatingVector, aSpecialServicerRating, kServicerRatings),
            B(RatingVector, aServicerRating, kServicerRatings),
            // Matrix2D
            B(Table, aIndexTable), B(Table, aDefaultTable), B(Table, aDefaultTableBTL), B(Table, aDefaultTableSub),
            B(Table, aBOTimingHit), B(Table, aCCJAmountHit), B(Table, aCCJTimingHit), B(Table, aBalloonRiskHit),
            B(Table, aFXHit), B(Table, aMortgageRepaymentType), B(Table, aPayFreqHit), B(Table, aArrearHit),
            B(Table, aIRHit), B(Table, aPropertyPurposeHit), B(Table, aPriorMtgArrs1to6Hit),
            B(Table, aPriorMtgArrs7to12Hit), B(Table, aSeasoningHit), B(Table, aPrimaryServicerCredit),
            B(Table, aSpecialServicerCredit), B(Table, aMIIFSRPercent), B(Table, aMIORQPercent), B(Table, aMVDTable),
            B(Table, aUnderwriterHit), B(Table, aEmploymentTypeHit), B(Table, aBTLHit), B(Table, aLoanPurposeHit),
            B(Table, aFloorForWARR), B(Table, aJumboAdj), B(Table, aDefaultTableArrears),
            // Matrix3D
            B(Cube, aCertificationTypeHit),
            // Matrix1DSpectrum
            B(SpectrumTable, aAVMAdj3), B(SpectrumTable, aAVMAdjOrig), B(SpectrumTable, aJRegions),
            // Spectra bound by code (null until registered)
            B(Spectrum, lstOLTVClass), B(Spectrum, lstDTIClass), B(Spectrum, lstICRClass),
            B(Spectrum, lstBOTimingClass), B(Spectrum, lstCCJAmtClass), B(Spectrum, lstCCJTimingClass),
            B(Spectrum, lstIOHitClass), B(Spectrum, lstCurrentArrearsClass), B(Spectrum, lstSeasoning),
            B(Spectrum, lstPriorArrsClass1to6Class), B(Spectrum, lstPriorArrsClass7to12Class),
            B(Spectrum, lstPeriodOptionsClass), B(Spectrum, lstSeasoningGoodPerf),
            // Members that only the country hooks bind, and run values, read by name
            B(ReadOnly, aLIBOR), B(ReadOnly, aRTBDefaultCurve1to6), B(ReadOnly, aRTBDefaultCurve7to18),
            B(ReadOnly, aRTBDefaultCurve19to30), B(ReadOnly, aRTBDefaultCurve31to42),
            B(ReadOnly, aForeclosureCostVariableTable), B(ReadOnly, aForeclosureCostFixedTable),
            B(ReadOnly, aSustitutionHit), B(ReadOnly, aPayoutRatio), B(ReadOnly, aRestructuringLoanHit),
            B(ReadOnly, aRptStressScenario), B(ReadOnly, aScenario), B(ReadOnly, minDateDay_),
            B(ReadOnly, indexTableLast_), B(ReadOnly, aRptGeographicConcentration), B(ReadOnly, aRptLoanConcentration),
            B(ReadOnly, aRptMVDSensitivity), B(ReadOnly, aDTIIncludesGuarantorIncome),
            B(ReadOnly, filterPreLoanEnable_),
            // The texts the configuration reader keeps, under the names the reports use.
            Binder::ReadOnly("countryName", &Assumptions::countryName_),
            Binder::ReadOnly("sector", &Assumptions::sector_),
            Binder::ReadOnly("countryVersionName", &Assumptions::countryVersionName_),
            Binder::ReadOnly("modelVersionName", &Assumptions::modelVersionName_),
            Binder::ReadOnly("dealName", &Assumptions::dealName_),
        },
        {.keepVectorValues = true, .unboundSpectrumReadsAsNone = true});
#undef B
    // The reference stays valid until the static objects are destroyed at program exit, so callers
    // may use it freely during a run and must not try to release it.
    return binder;
}

}  // namespace assumption_names
