#include "models/esp/assumptions_esp.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/matrix.h"
#include "core/spectrum.h"

AssumptionsESP::AssumptionsESP() = default;

std::string AssumptionsESP::GetMissingAssumptions() { return std::string(); }

// Nothing is derived: the Spanish steps read every member as loaded.
void AssumptionsESP::SetDerivedAssumptions() {}

#define LUMO_ESP_FIND(member) \
    if (name == #member) return &member;

std::vector<double>* AssumptionsESP::VectorMember(const std::string& name) {
    LUMO_ESP_VECTORS(LUMO_ESP_FIND)
    LUMO_ESP_FIND(aSustitutionHit)
    LUMO_ESP_FIND(aRestructuringLoanHit)
    return nullptr;
}

int* AssumptionsESP::ListValueMember(const std::string& name) {
    LUMO_ESP_LIST_VALUES(LUMO_ESP_FIND)
    return nullptr;
}

void AssumptionsESP::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& listCode) {
    RecordAssumptionDatatype(name, code);
    if (code == 0) {
#define LUMO_ESP_STORE_SCALAR(member)   \
    if (name == #member) {              \
        member = AtofLike(value);       \
        return;                         \
    }
        LUMO_ESP_SCALARS(LUMO_ESP_STORE_SCALAR)
#undef LUMO_ESP_STORE_SCALAR
    } else if (code == 4) {
        int* member = ListValueMember(name);
        if (member == nullptr) return;
        // The list of the code given, else the one recorded for the name
        // earlier; an unknown code takes the first list of the run.
        LookupList* list = ChooseAssumptionList(name, listCode);
        if (list == nullptr) throw std::runtime_error(LoadingErrorText(name));
        // An item name the list lacks is entered as its first item.
        *member = list->GetValue(value);
    }
}

void AssumptionsESP::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == 6) {
        std::vector<double>* vector = VectorMember(name);
        if (vector == nullptr) return;
        vector->assign(static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1))), 0.0);
        if (vector == &aGeoConcentrationHit) configuredGeoConcentrationHit_ = aGeoConcentrationHit;
    } else if (code == 7 && name == "aIndexTableVPO") {
        aIndexTableVPO = MakeMatrix2D(GetSizeDimMatrix(element, 1), GetSizeDimMatrix(element, 2));
    }
    // Three-dimensional and spectrum tables: the Spanish set keeps none.
}

void AssumptionsESP::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int /*idx3*/) {
    if (code == 6) {
        std::vector<double>* vector = VectorMember(name);
        if (vector == nullptr) return;
        if (idx1 < 0 || idx1 >= static_cast<int>(vector->size()))
            throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        (*vector)[static_cast<std::size_t>(idx1)] = AtofLike(value);
        if (vector == &aGeoConcentrationHit)
            configuredGeoConcentrationHit_[static_cast<std::size_t>(idx1)] = AtofLike(value);
    } else if (code == 7 && name == "aIndexTableVPO") {
        if (idx1 < 0 || idx1 >= static_cast<int>(aIndexTableVPO.size()) || idx2 < 0 ||
            idx2 >= static_cast<int>(aIndexTableVPO[static_cast<std::size_t>(idx1)].size()))
            throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        aIndexTableVPO[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = AtofLike(value);
    }
}

void AssumptionsESP::SetCountrySpectrum(const xercesc::DOMElement* spectrum) {
    // Every spectrum gets a copy of its own, which its code then names.
    SpectrumClass* copy = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
    if (copy->GetCode() == "lstRestructuredLoanThresholds") lstRestructuredLoanThresholds = copy;
}

AssumptionMember AssumptionsESP::FindAssumption(const std::string& name) const {
    auto* self = const_cast<AssumptionsESP*>(this);
#define LUMO_ESP_FIND_CONST(member) \
    if (name == #member) return static_cast<const decltype(member)*>(&member);
    LUMO_ESP_SCALARS(LUMO_ESP_FIND_CONST)
    LUMO_ESP_LIST_VALUES(LUMO_ESP_FIND_CONST)
#undef LUMO_ESP_FIND_CONST
    if (const std::vector<double>* vector = self->VectorMember(name)) return vector;
    if (name == "aIndexTableVPO") return static_cast<const Matrix2D*>(&aIndexTableVPO);
    if (name == "lstRestructuredLoanThresholds")
        return static_cast<const SpectrumClass*>(lstRestructuredLoanThresholds);
    return Assumptions::FindAssumption(name);
}
#undef LUMO_ESP_FIND
