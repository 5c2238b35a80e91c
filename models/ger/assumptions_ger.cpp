#include "models/ger/assumptions_ger.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <variant>

#include "config/assumption_text.h"
#include "core/checked_read.h"
#include "core/spectrum.h"

AssumptionsGER::AssumptionsGER() = default;

std::string AssumptionsGER::GetMissingAssumptions() { return std::string(); }

void AssumptionsGER::SetDerivedAssumptions() {
    // Also refuses a threshold that was never configured (0) or is not a
    // number.
    if (!(aPriorChargeThres > 0)) throw std::runtime_error(LoadingErrorText("aPriorChargeThres"));
}

#define LUMO_GER_FIND(member) \
    if (name == #member) return &member;

double* AssumptionsGER::ScalarMember(const std::string& name) {
    LUMO_GER_SCALARS(LUMO_GER_FIND)
    return nullptr;
}

double* AssumptionsGER::AnyTypeScalarMember(const std::string& name) {
    LUMO_GER_ANY_TYPE_SCALARS(LUMO_GER_FIND)
    return nullptr;
}

bool* AssumptionsGER::FlagMember(const std::string& name) {
    LUMO_GER_FLAGS(LUMO_GER_FIND)
    return nullptr;
}

std::vector<double>* AssumptionsGER::VectorMember(const std::string& name) {
    LUMO_GER_VECTORS(LUMO_GER_FIND)
    return nullptr;
}

Matrix2D* AssumptionsGER::TableMember(const std::string& name) {
    LUMO_GER_TABLES(LUMO_GER_FIND)
    return nullptr;
}

IntIntMap* AssumptionsGER::MapMember(const std::string& name) {
    LUMO_GER_MAPS(LUMO_GER_FIND)
    return nullptr;
}
#undef LUMO_GER_FIND

void AssumptionsGER::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& /*listCode*/) {
    RecordAssumptionDatatype(name, code);
    if (double* member = AnyTypeScalarMember(name)) {
        *member = AtofLike(value);
        return;
    }
    switch (code) {
        case 0:
            if (double* member = ScalarMember(name)) *member = AtofLike(value);
            break;
        case 2:
            if (name == "aMinValuationDate") aMinValuationDate = Date(value);
            break;
        case 4:
            if (name == "aRptStressScenario") {
                // The base setter has recorded the list of this value (the
                // list code given, else the one recorded before).
                const LookupList* list = LookupListOfAssumption(name);
                if (list == nullptr) throw std::runtime_error(LoadingErrorText(name));
                aRptStressScenario = list->GetValueOrDefault(value, list->GetFirstValue());
            }
            break;
        case 5:
            if (bool* member = FlagMember(name)) *member = IsTrueText(value);
            break;
        default:
            break;
    }
}

void AssumptionsGER::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == 6) {
        const auto size = static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1)));
        if (std::vector<double>* vector = VectorMember(name))
            vector->assign(size, 0.0);
        else if (name == "aAmmortiser")
            aAmmortiser.assign(size, std::string());
    } else if (code == 7) {
        if (Matrix2D* table = TableMember(name)) {
            const auto rows = static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1)));
            const auto columns = static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 2)));
            table->assign(rows, std::vector<double>(columns, 0.0));
        }
    }
}

namespace {

template <class T>
T& CellOf(std::vector<T>& vector, const std::string& name, int idx1, int idx2) {
    if (idx1 < 0 || idx1 >= static_cast<int>(vector.size()))
        throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
    return vector[static_cast<std::size_t>(idx1)];
}

}  // namespace

void AssumptionsGER::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int /*idx3*/) {
    if (code == 6) {
        if (std::vector<double>* vector = VectorMember(name))
            CellOf(*vector, name, idx1, idx2) = AtofLike(value);
        else if (name == "aAmmortiser")
            CellOf(aAmmortiser, name, idx1, idx2) = value;
    } else if (code == 7) {
        if (Matrix2D* table = TableMember(name)) {
            std::vector<double>& row = CellOf(*table, name, idx1, idx2);
            if (idx2 < 0 || idx2 >= static_cast<int>(row.size()))
                throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
            row[static_cast<std::size_t>(idx2)] = AtofLike(value);
        }
    }
}

void AssumptionsGER::SetCountrySpectrum(const xercesc::DOMElement* spectrum) {
    SpectrumClass* copy = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
    const std::string& code = copy->GetCode();
#define LUMO_GER_BIND_SPECTRUM(member) \
    if (code == #member) member = copy;
    LUMO_GER_SPECTRA(LUMO_GER_BIND_SPECTRUM)
#undef LUMO_GER_BIND_SPECTRUM
}

int AssumptionsGER::RegionIndexRow(const std::string& regionName) const {
    return GetLookupList("lstRegionIndex").GetIndex(regionName, 0) + 1;
}

int AssumptionsGER::MapValue(const std::string& name, const std::string& value) const {
    return name == "aMapZipToHPI" ? RegionIndexRow(value) : Stoi(value);
}

void AssumptionsGER::SetCountryMapCell(const std::string& name, int code, int /*cellCode*/, const std::string& value,
                                       const std::string& key1, const std::string& /*key2*/) {
    if (code != 10) return;
    IntIntMap* map = MapMember(name);
    if (map == nullptr) return;
    const int key = Stoi(key1);
    (*map)[key] = MapValue(name, value);
}

namespace {

// The integer of an external table line's value, whatever type the table's
// cell data type gave it.
int IntegerOf(const LargeAssumptionValue& value) {
    if (const int* number = std::get_if<int>(&value)) return *number;
    if (const std::string* text = std::get_if<std::string>(&value)) return Stoi(*text);
    const double number = std::get<double>(value);
    if (!(number > -2147483649.0 && number < 2147483648.0)) throw std::out_of_range("stoi argument out of range");
    return static_cast<int>(number);
}

}  // namespace

void AssumptionsGER::SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& /*cellCode*/,
                                                  const LargeAssumptionValue& value, const std::string& key1,
                                                  const std::string& /*key2*/) {
    // The borrowers' map is read from configuration cells only.
    if (code != 10 || name == "aMapZipToPPIBorr") return;
    IntIntMap* map = MapMember(name);
    if (map == nullptr) return;
    const int key = Stoi(key1);
    if (name == "aMapZipToHPI") {
        const std::string* region = std::get_if<std::string>(&value);
        (*map)[key] = RegionIndexRow(region != nullptr ? *region : std::string());
    } else {
        (*map)[key] = IntegerOf(value);
    }
}

void AssumptionsGER::RegisterLargeAssumptions() {
    largeAssumptions_["aMapZipToHPI"] = &aMapZipToHPI;
    largeAssumptions_["aMapZipToPPI"] = &aMapZipToPPI;
    largeAssumptions_["aMapZipToState"] = &aMapZipToState;
}

AssumptionMember AssumptionsGER::FindAssumption(const std::string& name) const {
    auto* self = const_cast<AssumptionsGER*>(this);
    if (const double* scalar = self->ScalarMember(name)) return scalar;
    if (const double* scalar = self->AnyTypeScalarMember(name)) return scalar;
    if (const bool* flag = self->FlagMember(name)) return flag;
    if (const std::vector<double>* vector = self->VectorMember(name)) return vector;
    if (const Matrix2D* table = self->TableMember(name)) return table;
    if (name == "aMinValuationDate") return &aMinValuationDate;
    if (name == "aAmmortiser") return &aAmmortiser;
    if (name == "aRptStressScenario") return &aRptStressScenario;
#define LUMO_GER_FIND_SPECTRUM(member) \
    if (name == #member) return static_cast<const SpectrumClass*>(member);
    LUMO_GER_SPECTRA(LUMO_GER_FIND_SPECTRUM)
#undef LUMO_GER_FIND_SPECTRUM
    return Assumptions::FindAssumption(name);
}
