#include "families/ukp/assumptions_ukp.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/int_text.h"
#include "core/matrix.h"

namespace {

template <class T>
using MemberTable = std::map<std::string, T AssumptionsUKP::*, std::less<>>;

#define LUMO_UKP_MEMBER(name) {#name, &AssumptionsUKP::name},

const MemberTable<double>& DecimalMembers() {
    static const MemberTable<double> table = {
        LUMO_UKP_MEMBER(aAverageCDR) LUMO_UKP_MEMBER(aCPR) LUMO_UKP_MEMBER(aInterestRate) LUMO_UKP_MEMBER(aIOPerc)
        LUMO_UKP_MEMBER(aIOMaturityConcTreshold) LUMO_UKP_MEMBER(aDTI_DSCR_Class)
        LUMO_UKP_MEMBER(aAssumedSVRMarginIncreasing) LUMO_UKP_MEMBER(aAssumedSVRMarginStableDecreasing)
        LUMO_UKP_MEMBER(aAssumedRefRate) LUMO_UKP_MEMBER(aGeoConcThresholdFactor) LUMO_UKP_MEMBER(aUnderwriterHit)
        LUMO_UKP_MEMBER(aStressedJumboPropValueAdj) LUMO_UKP_MEMBER(aPortfolioAdjFactorAssPortfolio1)
        LUMO_UKP_MEMBER(aPortfolioAdjFactorAssPortfolio2) LUMO_UKP_MEMBER(aPortfolioAdjFactorAssPortfolio3)
        LUMO_UKP_MEMBER(aPortfolioAdjFactorAssPortfolio4) LUMO_UKP_MEMBER(aPortfolioAdjFactorAssPortfolio5)
        LUMO_UKP_MEMBER(aPortfolioAdjFactorHit1) LUMO_UKP_MEMBER(aPortfolioAdjFactorHit2)
        LUMO_UKP_MEMBER(aPortfolioAdjFactorHit3) LUMO_UKP_MEMBER(aPortfolioAdjFactorHit4)
        LUMO_UKP_MEMBER(aPortfolioAdjFactorHit5) LUMO_UKP_MEMBER(aForeclosureCostFixed)
        LUMO_UKP_MEMBER(aForeclosureCostVariable) LUMO_UKP_MEMBER(aOther1Hit) LUMO_UKP_MEMBER(aOther2Hit)
        LUMO_UKP_MEMBER(aOther3Hit) LUMO_UKP_MEMBER(aOther4Adj) LUMO_UKP_MEMBER(aOther5Adj)
        LUMO_UKP_MEMBER(aAssumedMonthsArrearRestructuring) LUMO_UKP_MEMBER(aPortfolioLossFloorAAA)
        LUMO_UKP_MEMBER(aAssumedLoanMargin) LUMO_UKP_MEMBER(aFractionedSubrogateLoanHit)
        LUMO_UKP_MEMBER(aStressedSmallPropValueAdj) LUMO_UKP_MEMBER(aTotalOrigBalanceSFApp)
        LUMO_UKP_MEMBER(aPerformanceRatioThreshold) LUMO_UKP_MEMBER(aConstructionHit) LUMO_UKP_MEMBER(aLien)
        LUMO_UKP_MEMBER(aInsuranceInvestementMortgageHit) LUMO_UKP_MEMBER(aTimingDelayedRecOutDefault)
        LUMO_UKP_MEMBER(aAssumedForeclosurePeriod) LUMO_UKP_MEMBER(aStartRate)};
    return table;
}

const MemberTable<Date>& DateMembers() {
    static const MemberTable<Date> table = {
        LUMO_UKP_MEMBER(aClosingDate) LUMO_UKP_MEMBER(aMVDIndexDate) LUMO_UKP_MEMBER(aRevolvingEndDate)
        LUMO_UKP_MEMBER(aDateRun) LUMO_UKP_MEMBER(aIndexStartDate) LUMO_UKP_MEMBER(aIndexEndDate)
        LUMO_UKP_MEMBER(aIndexEndDateLimit)};
    return table;
}

const MemberTable<bool>& BooleanMembers() {
    static const MemberTable<bool> table = {LUMO_UKP_MEMBER(aDTICalculate) LUMO_UKP_MEMBER(aSurveillance)};
    return table;
}

// Read by name only; the setters bind each of them apart.
const MemberTable<int>& IntegerMembers() {
    static const MemberTable<int> table = {
        LUMO_UKP_MEMBER(aInterestPayFreq) LUMO_UKP_MEMBER(aLoanType) LUMO_UKP_MEMBER(aAssumedIOMaturityExtension)
        LUMO_UKP_MEMBER(aMissingPostcodeRegion)};
    return table;
}

// aIOExposureFFMatrix is sized apart.
const MemberTable<std::vector<double>>& VectorMembers() {
    static const MemberTable<std::vector<double>> table = {
        LUMO_UKP_MEMBER(aValuationAdj) LUMO_UKP_MEMBER(aLossFloorScalingFactor) LUMO_UKP_MEMBER(aSustainableHPD)
        LUMO_UKP_MEMBER(aBankruptcyVoluntaryArrangementHit) LUMO_UKP_MEMBER(aOccupancyTypeHit)
        LUMO_UKP_MEMBER(aLoanPurposeHit) LUMO_UKP_MEMBER(aOriginationChannelHit) LUMO_UKP_MEMBER(aIRTypeHit)
        LUMO_UKP_MEMBER(aFTBHit) LUMO_UKP_MEMBER(aLargeJumboValues) LUMO_UKP_MEMBER(aCommercialMVDAdjustment)
        LUMO_UKP_MEMBER(aGeoRegionToGeoArea) LUMO_UKP_MEMBER(aPostcodeToGeoRegion) LUMO_UKP_MEMBER(aCCJHit)
        LUMO_UKP_MEMBER(aMidDefaultDistr) LUMO_UKP_MEMBER(aPopulationDistrib) LUMO_UKP_MEMBER(aFSAAdj)
        LUMO_UKP_MEMBER(aInterestRateIndexValuesMatrix) LUMO_UKP_MEMBER(aRRCap) LUMO_UKP_MEMBER(aPaymentTypeHit)
        LUMO_UKP_MEMBER(aRestructuringArrangmentHit) LUMO_UKP_MEMBER(aPAFCap) LUMO_UKP_MEMBER(aPAFFloor)
        LUMO_UKP_MEMBER(aIOExposureFFMatrix) LUMO_UKP_MEMBER(aOriginalTerm) LUMO_UKP_MEMBER(aScenarioMultiplier)
        LUMO_UKP_MEMBER(aGeoScenarioMultiplier) LUMO_UKP_MEMBER(aForeclosureTiming) LUMO_UKP_MEMBER(aAVMHaircut)
        LUMO_UKP_MEMBER(aAggressiveLendingHit) LUMO_UKP_MEMBER(aSustitutionHit)
        LUMO_UKP_MEMBER(aSharedOwnershipHit) LUMO_UKP_MEMBER(aSmallJumboValues)
        LUMO_UKP_MEMBER(aMortgageRepaymentType) LUMO_UKP_MEMBER(aMandateCredit)};
    return table;
}

const MemberTable<Matrix2D>& TableMembers() {
    static const MemberTable<Matrix2D> table = {
        LUMO_UKP_MEMBER(aDefaultTable) LUMO_UKP_MEMBER(aIndexTable) LUMO_UKP_MEMBER(aCertificationTypeHit)
        LUMO_UKP_MEMBER(aHPDTable) LUMO_UKP_MEMBER(aDefaultTableArrears) LUMO_UKP_MEMBER(aInterestOnlyHit)
        LUMO_UKP_MEMBER(aSubsidisedIndexTable) LUMO_UKP_MEMBER(aPaymentRatio)
        LUMO_UKP_MEMBER(aMortgageConversionFactor) LUMO_UKP_MEMBER(aMVDTable)};
    return table;
}

const MemberTable<SpectrumClass*>& SpectrumMembers() {
    static const MemberTable<SpectrumClass*> table = {
        LUMO_UKP_MEMBER(lstSLTVBuckets) LUMO_UKP_MEMBER(lstDTIBuckets) LUMO_UKP_MEMBER(lstICRBuckets)
        LUMO_UKP_MEMBER(lstCCJBuckets) LUMO_UKP_MEMBER(lstIOCLTVClass) LUMO_UKP_MEMBER(lstIORTMClass)
        LUMO_UKP_MEMBER(lstCurrentArrearsClass) LUMO_UKP_MEMBER(lstRestructuringArrears)
        LUMO_UKP_MEMBER(lstPAFYears) LUMO_UKP_MEMBER(lstOLTVBuckets) LUMO_UKP_MEMBER(lstAVMClass)};
    return table;
}

#undef LUMO_UKP_MEMBER

template <class T>
T AssumptionsUKP::* Find(const MemberTable<T>& table, std::string_view name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace

AssumptionsUKP::AssumptionsUKP()
    : ScenarioLossFloor_(kScenarioValues, 0.0), ScenarioMultiplierAdj_(kScenarioValues, 0.0) {}

void AssumptionsUKP::SetLookupList(LookupList* list) {
    if (list != nullptr && list->GetCode() == "lstQuarnGeoArea") lstQuarnGeoArea = list;
}

void AssumptionsUKP::SetValueAssumption(const std::string& name, int code, const std::string& value,
                                        const std::string& listCode) {
    RecordAssumptionDatatype(name, code);
    switch (code) {
        case 0:
            if (name == "aAssumedIOMaturityExtension")
                aAssumedIOMaturityExtension = AtoiLike(value);
            else if (auto member = Find(DecimalMembers(), name))
                this->*member = AtofLike(value);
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

void AssumptionsUKP::SizeFamilyMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == 6) {
        if (name == "aIOExposureFFMatrix") {
            // One entry per scenario value, whatever the configuration gives.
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

void AssumptionsUKP::SetMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                                   int idx3) {
    const double number = AtofLike(value);
    if (code == 6) {
        if (auto member = Find(VectorMembers(), name)) {
            std::vector<double>& target = this->*member;
            if (idx1 < 0 || idx1 >= static_cast<int>(target.size()))
                throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
            target[static_cast<std::size_t>(idx1)] = number;
            if (member == &AssumptionsUKP::aIOExposureFFMatrix) configuredIOExposureFFMatrix_ = aIOExposureFFMatrix;
        }
    } else if (code == 7) {
        if (auto member = Find(TableMembers(), name)) {
            Matrix2D& target = this->*member;
            if (idx1 < 0 || idx1 >= static_cast<int>(target.size()) || idx2 < 0 ||
                idx2 >= static_cast<int>(target[static_cast<std::size_t>(idx1)].size()))
                throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
            target[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = number;
        }
    }
    SetCountryMatrixCell(name, code, value, idx1, idx2, idx3);
}

void AssumptionsUKP::SetSpectrum(const xercesc::DOMElement* spectrum) {
    SpectrumClass* registered = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
    if (auto member = Find(SpectrumMembers(), registered->GetCode())) this->*member = registered;
    SetCountrySpectrum(spectrum);
}

std::string AssumptionsUKP::GetMissingAssumptions() { return {}; }

void AssumptionsUKP::SetDerivedAssumptions() {
    LastIndexQuarter_ = static_cast<int>(aIndexTable.size()) - 1;
    ScenarioMultiplierAdj_.assign(kScenarioValues, 0.0);
}

bool AssumptionsUKP::IsFamilyTable(const std::string& name) const {
    return Find(VectorMembers(), name) != nullptr || Find(TableMembers(), name) != nullptr;
}

AssumptionMember AssumptionsUKP::FindAssumption(const std::string& name) const {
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
