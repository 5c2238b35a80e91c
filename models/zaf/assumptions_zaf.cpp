#include "models/zaf/assumptions_zaf.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/matrix.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"

namespace {

std::size_t Size(int dimension) { return static_cast<std::size_t>(std::max(0, dimension)); }

bool Outside(std::size_t size, int index) { return index < 0 || static_cast<std::size_t>(index) >= size; }

}  // namespace

AssumptionsZAF::AssumptionsZAF() = default;

std::string AssumptionsZAF::GetMissingAssumptions() { return std::string(); }

#define LUMO_ZAF_FIND(member) \
    if (name == #member) return &member;

double* AssumptionsZAF::ScalarMember(const std::string& name) {
    LUMO_ZAF_SCALARS(LUMO_ZAF_FIND)
    return nullptr;
}

int* AssumptionsZAF::ListMember(const std::string& name) {
    LUMO_ZAF_LISTS(LUMO_ZAF_FIND)
    return nullptr;
}

std::vector<double>* AssumptionsZAF::VectorMember(const std::string& name) {
    LUMO_ZAF_VECTORS(LUMO_ZAF_FIND)
    return nullptr;
}

Matrix2D* AssumptionsZAF::TableMember(const std::string& name) {
    LUMO_ZAF_TABLES(LUMO_ZAF_FIND)
    return nullptr;
}
#undef LUMO_ZAF_FIND

void AssumptionsZAF::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& listCode) {
    RecordAssumptionDatatype(name, code);
    switch (code) {
        case 0:
            if (double* member = ScalarMember(name)) *member = AtofLike(value);
            break;
        case 4:
            if (int* member = ListMember(name)) {
                // The list the base setter chose and recorded for the name; a
                // text the list lacks is entered into it as its first item.
                LookupList* list = ChooseAssumptionList(name, listCode);
                if (list == nullptr) throw std::runtime_error(LoadingErrorText(name));
                *member = list->GetValue(value);
            }
            break;
        case 5:
            if (name == "aTestAVM") aTestAVM = IsTrueText(value);
            break;
        default:
            break;
    }
}

void AssumptionsZAF::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == 6) {
        if (std::vector<double>* vector = VectorMember(name)) vector->assign(Size(GetSizeDimMatrix(element, 1)), 0.0);
    } else if (code == 7) {
        if (Matrix2D* table = TableMember(name))
            *table = MakeMatrix2D(GetSizeDimMatrix(element, 1), GetSizeDimMatrix(element, 2));
    }
    // A three-dimensional element changes no South African member.
}

void AssumptionsZAF::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int /*idx3*/) {
    if (code == 6) {
        std::vector<double>* vector = VectorMember(name);
        if (vector == nullptr) return;
        if (Outside(vector->size(), idx1)) throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        (*vector)[static_cast<std::size_t>(idx1)] = AtofLike(value);
    } else if (code == 7) {
        Matrix2D* table = TableMember(name);
        if (table == nullptr) return;
        if (Outside(table->size(), idx1) || Outside((*table)[static_cast<std::size_t>(idx1)].size(), idx2))
            throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        (*table)[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = AtofLike(value);
    }
}

void AssumptionsZAF::SetCountryMapCell(const std::string& name, int code, int /*cellCode*/, const std::string& value,
                                       const std::string& key1, const std::string& /*key2*/) {
    if (code != 10 || name != "aMapFOFScenario") return;
    // The value is truncated to a whole number; one no int holds is -1.
    aMapFOFScenario[AtofLike(key1)] = TruncatedIndex(AtofLike(value));
}

void AssumptionsZAF::SetCountrySpectrum(const xercesc::DOMElement* spectrum) {
    // The base has registered the spectrum already; a South African band set
    // is registered once more as the set's own copy and takes its code over.
    auto copy = std::make_unique<SpectrumClass>(spectrum);
    const std::string code = copy->GetCode();
#define LUMO_ZAF_BIND_SPECTRUM(member)              \
    if (code == #member) {                          \
        member = RegisterSpectrum(std::move(copy)); \
        return;                                     \
    }
    LUMO_ZAF_SPECTRA(LUMO_ZAF_BIND_SPECTRUM)
#undef LUMO_ZAF_BIND_SPECTRUM
}

void AssumptionsZAF::SetDerivedAssumptions() {
    indexTableLast_ = static_cast<int>(aIndexTable.size()) - 1;
    const int end = std::max(aIndexStartDate.GetDayNumber(),
                             std::min(aIndexEndDate.GetDayNumber(), aIndexEndDateLimit.GetDayNumber()));
    aIndexEndDate.SetDayNumber(end);
    aToday = aDateRun;
    FillVector(aOther1HitZAF, aOther1Hit);
    FillVector(aOther2HitZAF, aOther2Hit);
    FillVector(aOther3HitZAF, aOther3Hit);
    FillVector(aOther4HitZAF, aOther4Hit);
    FillVector(aFTBHitZAF, aFTBHit);
    FillVector(aAdverseInfoMissingHitZAF, aAdverseInfoMissingHit);
    FillVector(aArrsMonthsforDefaultZAF, aArrsMonthsforDefault);
}

AssumptionMember AssumptionsZAF::FindAssumption(const std::string& name) const {
    auto* self = const_cast<AssumptionsZAF*>(this);
    if (const double* scalar = self->ScalarMember(name)) return scalar;
    if (const int* list = self->ListMember(name)) return list;
    if (name == "aTestAVM") return &aTestAVM;
    if (const std::vector<double>* vector = self->VectorMember(name)) return vector;
    if (const Matrix2D* table = self->TableMember(name)) return table;
#define LUMO_ZAF_FIND_SPECTRUM(member) \
    if (name == #member) return static_cast<const SpectrumClass*>(member);
    LUMO_ZAF_SPECTRA(LUMO_ZAF_FIND_SPECTRUM)
#undef LUMO_ZAF_FIND_SPECTRUM
    return Assumptions::FindAssumption(name);
}
