#include "families/edw/assumptions_edw.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/checked_read.h"
#include "config/assumption_text.h"
#include "core/int_text.h"
#include "core/matrix.h"

namespace {

template <class T>
using MemberTable = std::map<std::string, T AssumptionsEDW::*, std::less<>>;

#define LUMO_EDW_MEMBER(name) {#name, &AssumptionsEDW::name},

const MemberTable<double>& DecimalMembers() {
    static const MemberTable<double> table = {
        LUMO_EDW_MEMBER(aIOMaturityConcTreshold) LUMO_EDW_MEMBER(aAverageCDR) LUMO_EDW_MEMBER(aCPR)
        LUMO_EDW_MEMBER(aInterestRate) LUMO_EDW_MEMBER(aIOPerc) LUMO_EDW_MEMBER(aAssumedRefRate)
        LUMO_EDW_MEMBER(aAssumedLoanMargin) LUMO_EDW_MEMBER(aGeoConcThresholdFactor)
        LUMO_EDW_MEMBER(aUnderwriterHit) LUMO_EDW_MEMBER(aFTBHit) LUMO_EDW_MEMBER(aFractionedSubrogateLoanHit)
        LUMO_EDW_MEMBER(aStressedSmallPropValueAdj) LUMO_EDW_MEMBER(aStressedJumboPropValueAdj)
        LUMO_EDW_MEMBER(aTotalOrigBalanceSFApp) LUMO_EDW_MEMBER(aPortfolioAdjFactorAssPortfolio1)
        LUMO_EDW_MEMBER(aPortfolioAdjFactorHit1) LUMO_EDW_MEMBER(aPortfolioAdjFactorAssPortfolio2)
        LUMO_EDW_MEMBER(aPortfolioAdjFactorHit2) LUMO_EDW_MEMBER(aPortfolioAdjFactorAssPortfolio3)
        LUMO_EDW_MEMBER(aPortfolioAdjFactorHit3) LUMO_EDW_MEMBER(aPortfolioAdjFactorAssPortfolio4)
        LUMO_EDW_MEMBER(aPortfolioAdjFactorHit4) LUMO_EDW_MEMBER(aPortfolioAdjFactorAssPortfolio5)
        LUMO_EDW_MEMBER(aPortfolioAdjFactorHit5) LUMO_EDW_MEMBER(aPerformanceRatioThreshold)
        LUMO_EDW_MEMBER(aConstructionHit) LUMO_EDW_MEMBER(aLien) LUMO_EDW_MEMBER(aForeclosureCostFixed)
        LUMO_EDW_MEMBER(aForeclosureCostVariable) LUMO_EDW_MEMBER(aFSAAdj) LUMO_EDW_MEMBER(aOther1Hit)
        LUMO_EDW_MEMBER(aOther2Hit) LUMO_EDW_MEMBER(aOther3Hit) LUMO_EDW_MEMBER(aOther4Adj)
        LUMO_EDW_MEMBER(aOther5Adj) LUMO_EDW_MEMBER(aInsuranceInvestementMortgageHit)
        LUMO_EDW_MEMBER(aTimingDelayedRecOutDefault) LUMO_EDW_MEMBER(aStartRate)
        LUMO_EDW_MEMBER(aAssumedMonthsArrearRestructuring) LUMO_EDW_MEMBER(aPortfolioLossFloorAAA)
        LUMO_EDW_MEMBER(aDTI_DSCR_Class)};
    return table;
}

const MemberTable<Date>& DateMembers() {
    static const MemberTable<Date> table = {
        LUMO_EDW_MEMBER(aRevolvingEndDate) LUMO_EDW_MEMBER(aClosingDate) LUMO_EDW_MEMBER(aMVDIndexDate)
        LUMO_EDW_MEMBER(aDateRun) LUMO_EDW_MEMBER(aIndexStartDate) LUMO_EDW_MEMBER(aIndexEndDate)
        LUMO_EDW_MEMBER(aIndexEndDateLimit)};
    return table;
}

const MemberTable<bool>& BooleanMembers() {
    static const MemberTable<bool> table = {LUMO_EDW_MEMBER(aDTICalculate) LUMO_EDW_MEMBER(aSurveillance)};
    return table;
}

const MemberTable<int>& IntegerMembers() {
    static const MemberTable<int> table = {LUMO_EDW_MEMBER(aInterestPayFreq) LUMO_EDW_MEMBER(aLoanType)};
    return table;
}

// The 35 vectors; aIOExposureFFMatrix is sized apart.
const MemberTable<std::vector<double>>& VectorMembers() {
    static const MemberTable<std::vector<double>> table = {
        LUMO_EDW_MEMBER(aAVMHaircut) LUMO_EDW_MEMBER(aValuationAdj) LUMO_EDW_MEMBER(aLossFloorScalingFactor)
        LUMO_EDW_MEMBER(aAggressiveLendingHit) LUMO_EDW_MEMBER(aSustitutionHit)
        LUMO_EDW_MEMBER(aForeignBorrowerHit) LUMO_EDW_MEMBER(aBankruptcyVoluntaryArrangementHit)
        LUMO_EDW_MEMBER(aOccupancyTypeHit) LUMO_EDW_MEMBER(aPayFreqHit) LUMO_EDW_MEMBER(aLoanPurposeHit)
        LUMO_EDW_MEMBER(aOriginationChannelHit) LUMO_EDW_MEMBER(aIRTypeHit) LUMO_EDW_MEMBER(aSharedOwnershipHit)
        LUMO_EDW_MEMBER(aGeoAreaToJumboGroup) LUMO_EDW_MEMBER(aSmallJumboValues)
        LUMO_EDW_MEMBER(aLargeJumboValues) LUMO_EDW_MEMBER(aCommercialMVDAdjustment)
        LUMO_EDW_MEMBER(aGeoRegionToGeoArea) LUMO_EDW_MEMBER(aPostcodeToGeoRegion)
        LUMO_EDW_MEMBER(aMortgageRepaymentType) LUMO_EDW_MEMBER(aMandateCredit) LUMO_EDW_MEMBER(aBKRHit)
        LUMO_EDW_MEMBER(aCCJHit) LUMO_EDW_MEMBER(aMidDefaultDistr) LUMO_EDW_MEMBER(aFrontDefaultDistr)
        LUMO_EDW_MEMBER(aBackDefaultDistr) LUMO_EDW_MEMBER(aPopulationDistrib) LUMO_EDW_MEMBER(aRRCap)
        LUMO_EDW_MEMBER(aPaymentTypeHit) LUMO_EDW_MEMBER(aGuaranteeProviderHit)
        LUMO_EDW_MEMBER(aRestructuringArrangmentHit) LUMO_EDW_MEMBER(aPAFCap) LUMO_EDW_MEMBER(aPAFFloor)
        LUMO_EDW_MEMBER(aIOExposureFFMatrix) LUMO_EDW_MEMBER(aOriginalTerm)};
    return table;
}

const MemberTable<Matrix2D>& TableMembers() {
    static const MemberTable<Matrix2D> table = {
        LUMO_EDW_MEMBER(aDefaultTable) LUMO_EDW_MEMBER(aIndexTable) LUMO_EDW_MEMBER(aSubsidisedIndexTable)
        LUMO_EDW_MEMBER(aCertificationTypeHit) LUMO_EDW_MEMBER(aHPDTable) LUMO_EDW_MEMBER(aForeclosureTiming)
        LUMO_EDW_MEMBER(aDefaultTableArrears) LUMO_EDW_MEMBER(aInterestOnlyHit)
        LUMO_EDW_MEMBER(aScenarioMultiplier) LUMO_EDW_MEMBER(aGeoScenarioMultiplier)
        LUMO_EDW_MEMBER(aPaymentRatio) LUMO_EDW_MEMBER(aMortgageConversionFactor)};
    return table;
}

const MemberTable<SpectrumClass*>& SpectrumMembers() {
    static const MemberTable<SpectrumClass*> table = {
        LUMO_EDW_MEMBER(lstOLTVBuckets) LUMO_EDW_MEMBER(lstDTIBuckets) LUMO_EDW_MEMBER(lstICRBuckets)
        LUMO_EDW_MEMBER(lstAVMClass) LUMO_EDW_MEMBER(lstCurrentArrearsClass) LUMO_EDW_MEMBER(lstIOCLTVClass)
        LUMO_EDW_MEMBER(lstIORTMClass) LUMO_EDW_MEMBER(lstRestructuringArrears) LUMO_EDW_MEMBER(lstPAFYears)};
    return table;
}

#undef LUMO_EDW_MEMBER

template <class T>
T AssumptionsEDW::* Find(const MemberTable<T>& table, std::string_view name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

// The five tables whose cell stores keep the standard library's own text.
bool KeepsVectorSubscriptText(std::string_view name) {
    return name == "aInterestOnlyHit" || name == "aScenarioMultiplier" || name == "aGeoScenarioMultiplier" ||
           name == "aPaymentRatio" || name == "aMortgageConversionFactor";
}

}  // namespace

// The per-scenario members hold every scenario value from the start, so the
// steps never write past them, whatever the configuration gives.
AssumptionsEDW::AssumptionsEDW()
    : aIOExposureFFMatrix(kScenarioValues, 0.0),
      ScenarioLossFloor_(kScenarioValues, 0.0),
      ScenarioMultiplierAdj_(kScenarioValues, 0.0),
      configuredIOExposureFFMatrix_(kScenarioValues, 0.0) {}

void AssumptionsEDW::SetLookupList(LookupList* list) {
    if (list != nullptr && list->GetCode() == "lstQuarnGeoArea") lstQuarnGeoArea = list;
}

void AssumptionsEDW::SetValueAssumption(const std::string& name, int code, const std::string& value,
                                        const std::string& listCode) {
    RecordAssumptionDatatype(name, code);
    switch (code) {
        case 0:
            if (auto member = Find(DecimalMembers(), name)) this->*member = AtofLike(value);
            break;
        case 1:
            if (name == "aInterestPayFreq") aInterestPayFreq = AtoiLike(value);
            break;
        case 2:
            if (auto member = Find(DateMembers(), name)) this->*member = Date(value);
            break;
        case 4: {
            // The list is chosen (and remembered for the name) for every list value.
            LookupList* list = ChooseAssumptionList(name, listCode);
            if (name == "aLoanType") {
                if (list == nullptr) throw std::runtime_error(LoadingErrorText(name));
                aLoanType = list->GetValue(value);
            }
            break;
        }
        case 5:
            if (auto member = Find(BooleanMembers(), name)) this->*member = IsTrueText(value);
            break;
        default:
            break;
    }
    SetCountryValueAssumption(name, code, value, listCode);
}

void AssumptionsEDW::SizeFamilyMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == 6) {
        if (name == "aIOExposureFFMatrix") {
            aIOExposureFFMatrix.assign(kScenarioValues, 0.0);
            configuredIOExposureFFMatrix_ = aIOExposureFFMatrix;
        } else if (auto member = Find(VectorMembers(), name)) {
            (this->*member).assign(static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1))), 0.0);
        }
        // Whatever the name: the loss floors start again from zero.
        ScenarioLossFloor_.assign(kScenarioValues, 0.0);
    } else if (code == 7) {
        if (auto member = Find(TableMembers(), name))
            this->*member = MakeMatrix2D(GetSizeDimMatrix(element, 1), GetSizeDimMatrix(element, 2));
    }
    SizeCountryMatrix(name, code, element);
}

void AssumptionsEDW::SetMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                                   int idx3) {
    const double number = AtofLike(value);
    if (code == 6) {
        if (auto member = Find(VectorMembers(), name)) {
            std::vector<double>& target = this->*member;
            if (idx1 < 0 || idx1 >= static_cast<int>(target.size()))
                throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
            target[static_cast<std::size_t>(idx1)] = number;
            if (member == &AssumptionsEDW::aIOExposureFFMatrix) configuredIOExposureFFMatrix_ = aIOExposureFFMatrix;
        }
    } else if (code == 7) {
        if (auto member = Find(TableMembers(), name)) {
            Matrix2D& target = this->*member;
            if (idx1 < 0 || idx1 >= static_cast<int>(target.size()) || idx2 < 0 ||
                idx2 >= static_cast<int>(target[static_cast<std::size_t>(idx1)].size())) {
                if (KeepsVectorSubscriptText(name)) ThrowVectorSubscriptError();
                throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
            }
            target[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = number;
        }
    }
    SetCountryMatrixCell(name, code, value, idx1, idx2, idx3);
}

void AssumptionsEDW::SetSpectrum(const xercesc::DOMElement* spectrum) {
    SpectrumClass* registered = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
    if (auto member = Find(SpectrumMembers(), registered->GetCode())) this->*member = registered;
    SetCountrySpectrum(spectrum);
}

std::string AssumptionsEDW::GetMissingAssumptions() { return {}; }

void AssumptionsEDW::SetDerivedAssumptions() {
    UsableIndexQuarters_ = static_cast<double>(aIndexTable.size()) - 1.0;
    ScenarioMultiplierAdj_.resize(kScenarioValues, 0.0);
}

bool AssumptionsEDW::IsFamilyTable(const std::string& name) const {
    return Find(VectorMembers(), name) != nullptr || Find(TableMembers(), name) != nullptr;
}

AssumptionMember AssumptionsEDW::FindAssumption(const std::string& name) const {
    if (auto member = Find(DecimalMembers(), name)) return &(this->*member);
    if (auto member = Find(DateMembers(), name)) return &(this->*member);
    if (auto member = Find(BooleanMembers(), name)) return &(this->*member);
    if (auto member = Find(IntegerMembers(), name)) return &(this->*member);
    if (auto member = Find(VectorMembers(), name)) return &(this->*member);
    if (auto member = Find(TableMembers(), name)) return &(this->*member);
    if (auto member = Find(SpectrumMembers(), name)) {
        if (const SpectrumClass* spectrum = this->*member) return spectrum;
        return std::monostate{};
    }
    return Assumptions::FindAssumption(name);
}
