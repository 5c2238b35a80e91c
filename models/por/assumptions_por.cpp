#include "models/por/assumptions_por.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/spectrum.h"

AssumptionsPOR::AssumptionsPOR() = default;

std::string AssumptionsPOR::GetMissingAssumptions() { return std::string(); }

// Nothing is derived: the Portuguese steps read the members as loaded.
void AssumptionsPOR::SetDerivedAssumptions() {}

double* AssumptionsPOR::ScalarMember(const std::string& name) {
#define LUMO_POR_FIND(member) \
    if (name == #member) return &member;
    LUMO_POR_SCALARS(LUMO_POR_FIND)
    return nullptr;
}

std::vector<double>* AssumptionsPOR::VectorMember(const std::string& name) {
    LUMO_POR_FIND(aForeclosureCostVariableTable)
    LUMO_POR_VECTORS(LUMO_POR_FIND)
    LUMO_POR_FIND(aSustitutionHit)
    return nullptr;
}
#undef LUMO_POR_FIND

void AssumptionsPOR::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& /*listCode*/) {
    RecordAssumptionDatatype(name, code);
    if (code == 0) {
        if (double* member = ScalarMember(name)) *member = AtofLike(value);
    } else if (code == 5 && name == "aDTIIncludesGuarantorIncome") {
        // Unlike the base flags, "True" and "true" leave it false.
        aDTIIncludesGuarantorIncome = value == "TRUE";
    }
}

void AssumptionsPOR::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code != 6) return;
    if (std::vector<double>* vector = VectorMember(name))
        vector->assign(static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1))), 0.0);
}

void AssumptionsPOR::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int /*idx3*/) {
    if (code != 6) return;
    std::vector<double>* vector = VectorMember(name);
    if (vector == nullptr) return;
    if (idx1 < 0 || idx1 >= static_cast<int>(vector->size()))
        throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
    (*vector)[static_cast<std::size_t>(idx1)] = AtofLike(value);
}

void AssumptionsPOR::SetCountrySpectrum(const xercesc::DOMElement* spectrum) {
    SpectrumClass* copy = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
    const std::string& code = copy->GetCode();
#define LUMO_POR_BIND_SPECTRUM(member) \
    if (code == #member) member = copy;
    LUMO_POR_SPECTRA(LUMO_POR_BIND_SPECTRUM)
#undef LUMO_POR_BIND_SPECTRUM
}

AssumptionMember AssumptionsPOR::FindAssumption(const std::string& name) const {
    auto* self = const_cast<AssumptionsPOR*>(this);
    if (const double* scalar = self->ScalarMember(name)) return scalar;
    if (const std::vector<double>* vector = self->VectorMember(name)) return vector;
#define LUMO_POR_FIND_SPECTRUM(member) \
    if (name == #member) return static_cast<const SpectrumClass*>(member);
    LUMO_POR_SPECTRA(LUMO_POR_FIND_SPECTRUM)
#undef LUMO_POR_FIND_SPECTRUM
    return Assumptions::FindAssumption(name);
}
