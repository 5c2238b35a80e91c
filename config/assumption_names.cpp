#include "config/assumption_names.h"

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>

namespace assumption_names {
namespace {

template <class T>
using Table = std::unordered_map<std::string_view, T Assumptions::*>;

template <class T>
T Assumptions::*Lookup(const Table<T>& table, std::string_view name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

#define M(member) \
    { #member, &Assumptions::member }

const Table<double>& Decimals() {
    static const Table<double> table{
        M(aAVMHaircut1), M(aMaxAVMHaircut), M(aBuilderDepositAdjFactor), M(aPropValueLatestDef),
        M(aTaxPersonalAllowance), M(aTaxBasicRateThreshold), M(aTaxStartingRate), M(aTaxHigherRateThreshold),
        M(aTaxBasicRate), M(aTaxHigherRate), M(aNIPrimaryThreshold), M(aNIAdditionalThreshold),
        M(aNIRateBelowUpEarningLimit), M(aUpEarningLimit), M(aNIRateAboveUpEarningLimit), M(aCCJMaxHit),
        M(aServicerCreditRatioFoF), M(aServicerCreditRatioLS), M(aLoanPriorChargeAmtDef), M(aStabilisedMarginDef),
        M(aFadvMaxLTV), M(aDebtConsHitUK), M(aPayHolidayHitUK), M(aMIGAttachmentCapPercentage),
        M(aMIGMaxClaimAmtCoveredPercentage), M(aIndexCreditAppreciation), M(aIndexCreditDepreciation),
        M(aIndexCreditAppreciationJHTest), M(aLoanIRMarginDef), M(aDebtConsForRemPerc), M(aBOHit),
        M(aBorrDTIMinLimit), M(aBorrDTIMaxLimit), M(aBorrTotalNetIncomeMinLimit), M(aBorrDTIReplaceValue),
        M(aMaxCLTV), M(aMaxOLTV), M(aMinCEAAA), M(aAdjFactorForBalCurr), M(aForeclosureVsMarketValRatio),
        M(aIRForNonFixed), M(aFAdvOfOLTMV), M(aUnspPropTypeAdj), M(aUnspAndShopDTIClass), M(aDefaultDTI),
        M(aConstructionDepositAssumption), M(aMaxDTI), M(aEURIBOR), M(aDiffVintageMinThreshold),
        M(aDiffVintageMaxThreshold), M(aDiffVintageBeforeThresHit), M(aDiffVintageDuringThreshHit),
        M(aDiffVintageAfterThreshHit), M(aEURIBORFLOOR), M(aOriginalPoolSize), M(aMinFloorPercOfInitPool),
        M(aCarryCostRateLS)};
    return table;
}

const Table<int>& Integers() {
    static const Table<int> table{M(aConstructYearDiffThreshold), M(aLoanTermOrigDef), M(aPurchaseIDX),
                                  M(aRemortgageIDX)};
    return table;
}

const Table<Date>& Dates() {
    static const Table<Date> table{M(aToday),
                                   M(aDateRun),
                                   M(aIndexStartDate),
                                   M(aIndexEndDate),
                                   M(aIndexEndDateLimit),
                                   M(aLastDayfor3YrDiscount),
                                   M(aPropValueDateLatestDef),
                                   M(aPropAVMValuationDateDef),
                                   M(aLoanDateOrigDef)};
    return table;
}

const Table<int>& Lists() {
    static const Table<int> table{
        M(aAuditMode), M(aPropAVMProviderForWholeDeal), M(aTypeOfCollateral), M(aTypeOfCollateral_PRIME),
        M(aTypeOfCollateral_NCPRIME), M(aTypeOfCollateral_MIXED), M(aTypeOfCollateral_NCSUBPRIME),
        M(aTypeOfCollateralBTL), M(aTypeOfCollateralUK), M(acTitleInsurProviderRating),
        M(acInsurerFinancStrengthRating), M(aPropRegionDef), M(aLoanMortgageTypeDef),
        M(aPrimServicerRatingIfMissing), M(aSpecServicerRatingIfMissing), M(aServicerRatingIfMissing)};
    return table;
}

const Table<bool>& Booleans() {
    static const Table<bool> table{M(aIndexCredit50), M(aDrawnToMaxDrawAmt), M(aLoanDebtConsDef),
                                   M(aDebtConsForRemHit), M(aTest),  M(aDiffVintageHitUse),
                                   M(aGoodPerformanceAdjUse), M(aRptLogicalGroup)};
    return table;
}

const Table<std::vector<double>>& Matrices1D() {
    static const Table<std::vector<double>> table{
        M(aDefaultScen), M(aDefaultScenBTL), M(aDefaultScenSub), M(aFTBHit), M(aPayHolidayHit),
        M(aCLTVAbove90Hit), M(aCLTVAbove80Hit), M(aCLTVAbove100Hit), M(aSecondChargeLoanHit),
        M(aAdverseRemortgageHit), M(aAdverseInfoMissingHit), M(aArrsMonthsforDefault), M(aRegionsToJRegions),
        M(aRTB3YrDiscountVector66), M(aRTB3YrDiscountVector33), M(aRTB3YrDiscountVector0),
        M(aRTB5YrDiscountVector80), M(aRTB5YrDiscountVector60), M(aRTB5YrDiscountVector40),
        M(aRTB5YrDiscountVector20), M(aRTB5YrDiscountVector0), M(aRTBHCut3yUK), M(aRTBHCut5yUK),
        M(aMIProviderRating), M(aRTBHit), M(aDebtConsHit), M(aOther1Hit), M(aOther2Hit), M(aOther3Hit),
        M(aOther4Hit), M(aOther5Hit), M(aPriorMtgArrs1to6HitUK), M(aPriorMtgArrs7to12HitUK), M(aBOTimingHitUK),
        M(aMonthsCarry), M(aMonthsCarryBTL), M(aAggressiveLendingHit), M(aGoodPerformanceAdj), M(aMinCEAdj),
        M(aConstructionDepositHit), M(aPaymethodHit), M(aFractionalLoanHit), M(aPropValuerHit),
        M(aCarryTimeHorizon), M(aForeclosureCostVariable), M(aForeclosureCostFixed), M(aPPIHit)};
    return table;
}

const Table<std::vector<int>>& ServicerRatings() {
    static const Table<std::vector<int>> table{M(aPrimaryServicerRating), M(aSpecialServicerRating),
                                               M(aServicerRating)};
    return table;
}

const Table<Matrix2D>& Matrices2D() {
    static const Table<Matrix2D> table{
        M(aIndexTable), M(aDefaultTable), M(aDefaultTableBTL), M(aDefaultTableSub), M(aBOTimingHit),
        M(aCCJAmountHit), M(aCCJTimingHit), M(aBalloonRiskHit), M(aFXHit), M(aMortgageRepaymentType),
        M(aPayFreqHit), M(aArrearHit), M(aIRHit), M(aPropertyPurposeHit), M(aPriorMtgArrs1to6Hit),
        M(aPriorMtgArrs7to12Hit), M(aSeasoningHit), M(aPrimaryServicerCredit), M(aSpecialServicerCredit),
        M(aMIIFSRPercent), M(aMIORQPercent), M(aMVDTable), M(aUnderwriterHit), M(aEmploymentTypeHit),
        M(aBTLHit), M(aLoanPurposeHit), M(aFloorForWARR), M(aJumboAdj), M(aDefaultTableArrears)};
    return table;
}

const Table<std::vector<SpectrumClass>>& SpectrumTables() {
    static const Table<std::vector<SpectrumClass>> table{M(aAVMAdj3), M(aAVMAdjOrig), M(aJRegions)};
    return table;
}

const Table<SpectrumClass*>& SpectrumBindings() {
    static const Table<SpectrumClass*> table{
        M(lstOLTVClass), M(lstDTIClass), M(lstICRClass), M(lstBOTimingClass), M(lstCCJAmtClass),
        M(lstCCJTimingClass), M(lstIOHitClass), M(lstCurrentArrearsClass), M(lstSeasoning),
        M(lstPriorArrsClass1to6Class), M(lstPriorArrsClass7to12Class), M(lstPeriodOptionsClass),
        M(lstSeasoningGoodPerf)};
    return table;
}

// Members that only the country hooks bind, and run values, read by name.
const Table<double>& ExtraDecimals() {
    static const Table<double> table{M(aLIBOR), M(aRTBDefaultCurve1to6), M(aRTBDefaultCurve7to18),
                                     M(aRTBDefaultCurve19to30), M(aRTBDefaultCurve31to42)};
    return table;
}
const Table<std::vector<double>>& ExtraVectors() {
    static const Table<std::vector<double>> table{M(aForeclosureCostVariableTable), M(aForeclosureCostFixedTable),
                                                  M(aSustitutionHit), M(aPayoutRatio), M(aRestructuringLoanHit)};
    return table;
}
const Table<int>& ExtraIntegers() {
    static const Table<int> table{M(aRptStressScenario), M(aScenario), M(minDateDay_), M(indexTableLast_)};
    return table;
}
const Table<bool>& ExtraBooleans() {
    static const Table<bool> table{M(aRptGeographicConcentration), M(aRptLoanConcentration),
                                   M(aRptMVDSensitivity), M(aDTIIncludesGuarantorIncome),
                                   M(filterPreLoanEnable_)};
    return table;
}
#undef M

// The texts the configuration reader keeps, under the names the reports use.
const Table<std::string>& Texts() {
    static const Table<std::string> table{{"countryName", &Assumptions::countryName_},
                                          {"sector", &Assumptions::sector_},
                                          {"countryVersionName", &Assumptions::countryVersionName_},
                                          {"modelVersionName", &Assumptions::modelVersionName_},
                                          {"dealName", &Assumptions::dealName_}};
    return table;
}

template <class T>
bool FindIn(const Table<T>& table, const Assumptions& set, std::string_view name, AssumptionMember& out) {
    auto member = Lookup(table, name);
    if (!member) return false;
    out = &(set.*member);
    return true;
}

}  // namespace

double Assumptions::*Decimal(std::string_view name) { return Lookup(Decimals(), name); }
int Assumptions::*Integer(std::string_view name) { return Lookup(Integers(), name); }
Date Assumptions::*DateMember(std::string_view name) { return Lookup(Dates(), name); }
int Assumptions::*List(std::string_view name) { return Lookup(Lists(), name); }
bool Assumptions::*Boolean(std::string_view name) { return Lookup(Booleans(), name); }
std::vector<double> Assumptions::*Matrix1D(std::string_view name) { return Lookup(Matrices1D(), name); }
std::vector<int> Assumptions::*ServicerRating(std::string_view name) { return Lookup(ServicerRatings(), name); }
Matrix2D Assumptions::*Matrix2DMember(std::string_view name) { return Lookup(Matrices2D(), name); }
std::vector<SpectrumClass> Assumptions::*SpectrumTable(std::string_view name) {
    return Lookup(SpectrumTables(), name);
}
SpectrumClass* Assumptions::*SpectrumBinding(std::string_view name) { return Lookup(SpectrumBindings(), name); }

AssumptionMember Find(const Assumptions& set, std::string_view name) {
    AssumptionMember out;
    if (FindIn(Decimals(), set, name, out) || FindIn(Integers(), set, name, out) || FindIn(Dates(), set, name, out) ||
        FindIn(Lists(), set, name, out) || FindIn(Booleans(), set, name, out) ||
        FindIn(Matrices1D(), set, name, out) || FindIn(ServicerRatings(), set, name, out) ||
        FindIn(Matrices2D(), set, name, out) || FindIn(SpectrumTables(), set, name, out) ||
        FindIn(ExtraDecimals(), set, name, out) || FindIn(ExtraVectors(), set, name, out) ||
        FindIn(ExtraIntegers(), set, name, out) || FindIn(ExtraBooleans(), set, name, out) ||
        FindIn(Texts(), set, name, out)) {
        return out;
    }
    if (name == "aCertificationTypeHit") return &set.aCertificationTypeHit;
    if (auto binding = Lookup(SpectrumBindings(), name)) {
        const SpectrumClass* spectrum = set.*binding;
        if (spectrum) return spectrum;
    }
    return std::monostate{};
}

}  // namespace assumption_names
