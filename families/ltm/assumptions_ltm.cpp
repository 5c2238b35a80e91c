#include "families/ltm/assumptions_ltm.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/int_text.h"
#include "core/matrix.h"

namespace {

template <class T>
using MemberTable = std::map<std::string, T AssumptionsLTM::*, std::less<>>;

#define LUMO_LTM_MEMBER(name) {#name, &AssumptionsLTM::name},

const MemberTable<double>& DecimalMembers() {
    static const MemberTable<double> table = {
        LUMO_LTM_MEMBER(aPerformanceAdjFactor) LUMO_LTM_MEMBER(aGeoConcThresholdFactor)
        LUMO_LTM_MEMBER(aForeclosureCostVariable) LUMO_LTM_MEMBER(aFSAAdj)};
    return table;
}

// aIndexStartDate is the base member of that name.
const MemberTable<Date>& DateMembers() {
    static const MemberTable<Date> table = {LUMO_LTM_MEMBER(aClosingDate) LUMO_LTM_MEMBER(aMVDIndexDate)
                                                LUMO_LTM_MEMBER(aIndexStartDate)};
    return table;
}

// The vectors whose cells are stored.
const MemberTable<std::vector<double>>& VectorMembers() {
    static const MemberTable<std::vector<double>> table = {
        LUMO_LTM_MEMBER(aOriginatorAdj) LUMO_LTM_MEMBER(aPaymentFormAdj) LUMO_LTM_MEMBER(aOriginationYearAdj)
        LUMO_LTM_MEMBER(aDefaultTableModified) LUMO_LTM_MEMBER(aIndexTable) LUMO_LTM_MEMBER(aHPDTable)
        LUMO_LTM_MEMBER(aPopulationDistrib) LUMO_LTM_MEMBER(aMinimumWageTable)};
    return table;
}

// The tables whose cells are stored.
const MemberTable<Matrix2D>& TableMembers() {
    static const MemberTable<Matrix2D> table = {
        LUMO_LTM_MEMBER(aDefaultTableAsset1) LUMO_LTM_MEMBER(aDefaultTableAsset2)
        LUMO_LTM_MEMBER(aPropertySegmentAdj) LUMO_LTM_MEMBER(aOriginalTermAdj) LUMO_LTM_MEMBER(aSubsidyAdj)
        LUMO_LTM_MEMBER(aDefaultTableArrears) LUMO_LTM_MEMBER(aScenarioMultiplierWithoutRegConc)
        LUMO_LTM_MEMBER(aScenarioMultiplierWithRegConc)};
    return table;
}

const MemberTable<SpectrumClass*>& SpectrumMembers() {
    static const MemberTable<SpectrumClass*> table = {
        LUMO_LTM_MEMBER(lstOLTVBuckets) LUMO_LTM_MEMBER(lstPTIBuckets) LUMO_LTM_MEMBER(lstPropertySegmentBuckets)
        LUMO_LTM_MEMBER(lstOriginalTermBuckets) LUMO_LTM_MEMBER(lstOriginationYearBuckets)
        LUMO_LTM_MEMBER(lstMinWageBuckets)};
    return table;
}

#undef LUMO_LTM_MEMBER

template <class T>
T AssumptionsLTM::* Find(const MemberTable<T>& table, std::string_view name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace

void AssumptionsLTM::SetLookupList(LookupList* list) {
    if (list == nullptr) return;
    if (list->GetCode() == "lstPropRegion") lstPropRegion = list;
    if (list->GetCode() == "lstOriginator") lstOriginator = list;
}

void AssumptionsLTM::SetValueAssumption(const std::string& name, int code, const std::string& value,
                                        const std::string& listCode) {
    RecordAssumptionDatatype(name, code);
    switch (code) {
        case 0:
            if (auto member = Find(DecimalMembers(), name)) this->*member = AtofLike(value);
            break;
        case 1:
            if (name == "aPTI_Class") aPTI_Class = AtoiLike(value);
            break;
        case 2:
            if (auto member = Find(DateMembers(), name)) this->*member = Date(value);
            break;
        case 4:
            // Only the list register learns of a list value here.
            if (!listCode.empty())
                ChooseAssumptionList(name, listCode);
            else
                assumptionListIndex_.try_emplace(name, 0);
            break;
        default:
            break;
    }
    SetCountryValueAssumption(name, code, value, listCode);
}

void AssumptionsLTM::SizeFamilyMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    switch (code) {
        case 6:
            if (auto member = Find(VectorMembers(), name))
                (this->*member).assign(static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1))), 0.0);
            else if (name == "aAssetType")
                aAssetType.assign(static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1))), 0.0);
            break;
        case 7:
            if (auto member = Find(TableMembers(), name))
                this->*member = MakeMatrix2D(GetSizeDimMatrix(element, 1), GetSizeDimMatrix(element, 2));
            else if (name == "aCPR")
                aCPR = MakeMatrix2D(GetSizeDimMatrix(element, 1), GetSizeDimMatrix(element, 2));
            break;
        case 8:
            // Three-dimensional tables are measured and dropped: no LTM member
            // has that shape.
            for (int dimension = 1; dimension <= 3; ++dimension) (void)GetSizeDimMatrix(element, dimension);
            break;
        case 9: {
            std::map<int, int> cellsPerIndex;
            CountCellsPerIndex(element, cellsPerIndex);
            break;
        }
        default:
            break;
    }
    SizeCountryMatrix(name, code, element);
}

void AssumptionsLTM::SetMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                                   int idx3) {
    if (code == 6) {
        if (auto member = Find(VectorMembers(), name)) {
            std::vector<double>& target = this->*member;
            if (idx1 < 0 || idx1 >= static_cast<int>(target.size()))
                throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
            target[static_cast<std::size_t>(idx1)] = AtofLike(value);
        }
    } else if (code == 7) {
        if (auto member = Find(TableMembers(), name)) {
            Matrix2D& target = this->*member;
            if (idx1 < 0 || idx1 >= static_cast<int>(target.size()) || idx2 < 0 ||
                idx2 >= static_cast<int>(target[static_cast<std::size_t>(idx1)].size()))
                throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
            target[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = AtofLike(value);
        }
    }
    SetCountryMatrixCell(name, code, value, idx1, idx2, idx3);
}

void AssumptionsLTM::SetSpectrum(const xercesc::DOMElement* spectrum) {
    SpectrumClass* registered = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
    if (auto member = Find(SpectrumMembers(), registered->GetCode())) this->*member = registered;
    SetCountrySpectrum(spectrum);
}

std::string AssumptionsLTM::GetMissingAssumptions() { return {}; }

void AssumptionsLTM::SetDerivedAssumptions() { indexTableLast_ = static_cast<int>(aIndexTable.size()) - 1; }

bool AssumptionsLTM::IsFamilyTable(const std::string& name) const {
    return Find(VectorMembers(), name) != nullptr || Find(TableMembers(), name) != nullptr || name == "aAssetType" ||
           name == "aCPR";
}

AssumptionMember AssumptionsLTM::FindAssumption(const std::string& name) const {
    if (auto member = Find(DecimalMembers(), name)) return &(this->*member);
    if (auto member = Find(DateMembers(), name)) return &(this->*member);
    if (name == "aPTI_Class") return &aPTI_Class;
    if (auto member = Find(VectorMembers(), name)) return &(this->*member);
    if (name == "aAssetType") return &aAssetType;
    if (auto member = Find(TableMembers(), name)) return &(this->*member);
    if (name == "aCPR") return &aCPR;
    if (auto member = Find(SpectrumMembers(), name)) {
        if (const SpectrumClass* spectrum = this->*member) return spectrum;
        return std::monostate{};
    }
    return Assumptions::FindAssumption(name);
}
