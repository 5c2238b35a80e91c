#include "models/bra/assumptions_bra.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/matrix.h"
#include "core/spectrum.h"

namespace {

std::size_t Size(int dimension) { return static_cast<std::size_t>(std::max(0, dimension)); }

}  // namespace

AssumptionsBRA::AssumptionsBRA() = default;

std::string AssumptionsBRA::GetMissingAssumptions() { return std::string(); }

void AssumptionsBRA::SetDerivedAssumptions() {}

#define LUMO_BRA_FIND(member) \
    if (name == #member) return &member;

double* AssumptionsBRA::ScalarMember(const std::string& name) {
    LUMO_BRA_SCALARS(LUMO_BRA_FIND)
    return nullptr;
}

std::vector<double>* AssumptionsBRA::VectorMember(const std::string& name) {
    LUMO_BRA_MAPS(LUMO_BRA_FIND)
    LUMO_BRA_VECTORS(LUMO_BRA_FIND)
    return nullptr;
}

Matrix2D* AssumptionsBRA::TableMember(const std::string& name) {
    LUMO_BRA_TABLES(LUMO_BRA_FIND)
    return nullptr;
}
#undef LUMO_BRA_FIND

bool AssumptionsBRA::IsMap(const std::string& name) const {
#define LUMO_BRA_IS(member) \
    if (name == #member) return true;
    LUMO_BRA_MAPS(LUMO_BRA_IS)
#undef LUMO_BRA_IS
    return false;
}

void AssumptionsBRA::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& /*listCode*/) {
    RecordAssumptionDatatype(name, code);
    if (code != 0) return;
    if (double* member = ScalarMember(name)) *member = AtofLike(value);
}

void AssumptionsBRA::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == 6) {
        if (name == "aState2Region")
            aState2Region.assign(Size(GetSizeDimMatrix(element, 1)), 0);
        else if (std::vector<double>* vector = VectorMember(name))
            vector->assign(Size(GetSizeDimMatrix(element, 1)), 0.0);
    } else if (code == 7) {
        if (Matrix2D* table = TableMember(name))
            *table = MakeMatrix2D(GetSizeDimMatrix(element, 1), GetSizeDimMatrix(element, 2));
    }
}

void AssumptionsBRA::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int /*idx3*/) {
    const auto outside = [&](std::size_t size, int index) { return index < 0 || static_cast<std::size_t>(index) >= size; };
    if (code == 6) {
        if (name == "aState2Region") {
            if (outside(aState2Region.size(), idx1)) throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
            aState2Region[static_cast<std::size_t>(idx1)] = AtoiLike(value);
            return;
        }
        std::vector<double>* vector = VectorMember(name);
        if (vector == nullptr) return;
        if (outside(vector->size(), idx1)) throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        // The two maps keep the whole number of the cell, as a C integer
        // conversion reads it.
        (*vector)[static_cast<std::size_t>(idx1)] = IsMap(name) ? AtoiLike(value) : AtofLike(value);
    } else if (code == 7) {
        Matrix2D* table = TableMember(name);
        if (table == nullptr) return;
        if (outside(table->size(), idx1) || outside((*table)[static_cast<std::size_t>(idx1)].size(), idx2))
            throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        (*table)[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = AtofLike(value);
    }
}

void AssumptionsBRA::SetCountrySpectrum(const xercesc::DOMElement* spectrum) {
    // The base has registered the spectrum already; a Brazilian band set is
    // registered once more as the set's own copy and takes its code over.
    auto copy = std::make_unique<SpectrumClass>(spectrum);
    const std::string code = copy->GetCode();
#define LUMO_BRA_BIND_SPECTRUM(member)                \
    if (code == #member) {                            \
        member = RegisterSpectrum(std::move(copy));   \
        return;                                       \
    }
    LUMO_BRA_SPECTRA(LUMO_BRA_BIND_SPECTRUM)
#undef LUMO_BRA_BIND_SPECTRUM
}

AssumptionMember AssumptionsBRA::FindAssumption(const std::string& name) const {
    auto* self = const_cast<AssumptionsBRA*>(this);
    if (const double* scalar = self->ScalarMember(name)) return scalar;
    if (name == "aState2Region") return &aState2Region;
    if (const std::vector<double>* vector = self->VectorMember(name)) return vector;
    if (const Matrix2D* table = self->TableMember(name)) return table;
#define LUMO_BRA_FIND_SPECTRUM(member) \
    if (name == #member) return static_cast<const SpectrumClass*>(member);
    LUMO_BRA_SPECTRA(LUMO_BRA_FIND_SPECTRUM)
#undef LUMO_BRA_FIND_SPECTRUM
    return Assumptions::FindAssumption(name);
}
