#include "models/ned/assumptions_ned.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/int_text.h"
#include "core/matrix.h"
#include "core/spectrum.h"

AssumptionsNED::AssumptionsNED() = default;

std::string AssumptionsNED::GetMissingAssumptions() { return std::string(); }

#define LUMO_NED_FIND(member) \
    if (name == #member) return &member;

std::vector<double>* AssumptionsNED::VectorMember(const std::string& name) {
    LUMO_NED_VECTORS(LUMO_NED_FIND)
    LUMO_NED_FIND(aSustitutionHit)
    LUMO_NED_FIND(aPayoutRatio)
    return nullptr;
}

Matrix2D* AssumptionsNED::TableMember(const std::string& name) {
    LUMO_NED_TABLES(LUMO_NED_FIND)
    return nullptr;
}

std::vector<SpectrumClass>* AssumptionsNED::SpectrumTableMember(const std::string& name) {
    LUMO_NED_SPECTRUM_TABLES(LUMO_NED_FIND)
    return nullptr;
}

#undef LUMO_NED_FIND

void AssumptionsNED::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& listCode) {
    RecordAssumptionDatatype(name, code);
#define LUMO_NED_SET(member, conversion) \
    if (name == #member) {               \
        member = conversion;             \
        return;                          \
    }
#define LUMO_NED_SET_DECIMAL(member) LUMO_NED_SET(member, AtofLike(value))
#define LUMO_NED_SET_DATE(member) LUMO_NED_SET(member, Date(value))
#define LUMO_NED_SET_BOOLEAN(member) LUMO_NED_SET(member, IsTrueText(value))
    switch (code) {
        case 0:
            LUMO_NED_DECIMALS(LUMO_NED_SET_DECIMAL)
            break;
        case 2:
            LUMO_NED_DATES(LUMO_NED_SET_DATE)
            break;
        case 4:
            // The base entered a named list already; a value without a list
            // code is entered with the first list, whatever the name.
            if (listCode.empty()) assumptionListIndex_[name] = 0;
            break;
        case 5:
            LUMO_NED_BOOLEANS(LUMO_NED_SET_BOOLEAN)
            break;
        default:
            break;
    }
#undef LUMO_NED_SET_DECIMAL
#undef LUMO_NED_SET_DATE
#undef LUMO_NED_SET_BOOLEAN
#undef LUMO_NED_SET
}

void AssumptionsNED::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == 6) {
        if (std::vector<double>* vector = VectorMember(name))
            vector->assign(static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1))), 0.0);
    } else if (code == 7) {
        if (Matrix2D* table = TableMember(name))
            *table = MakeMatrix2D(GetSizeDimMatrix(element, 1), GetSizeDimMatrix(element, 2));
    } else if (code == 9) {
        std::vector<SpectrumClass>* spectra = SpectrumTableMember(name);
        if (spectra == nullptr) return;
        std::map<int, int> cellsPerIndex;
        CountCellsPerIndex(element, cellsPerIndex);
        const int distinct = static_cast<int>(cellsPerIndex.size());
        for (int i = 0; i <= distinct; ++i) {
            auto count = cellsPerIndex.find(i);
            spectra->emplace_back(count == cellsPerIndex.end() ? 0 : count->second);
        }
    }
    // A three-dimensional element is sized by the base alone: the Dutch set
    // keeps none.
}

void AssumptionsNED::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int /*idx3*/) {
    if (code == 6) {
        std::vector<double>* vector = VectorMember(name);
        if (vector == nullptr) return;
        if (idx1 < 0 || idx1 >= static_cast<int>(vector->size()))
            throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        (*vector)[static_cast<std::size_t>(idx1)] = AtofLike(value);
    } else if (code == 7) {
        Matrix2D* table = TableMember(name);
        if (table == nullptr) return;
        if (idx1 < 0 || idx1 >= static_cast<int>(table->size()) || idx2 < 0 ||
            idx2 >= static_cast<int>((*table)[static_cast<std::size_t>(idx1)].size()))
            throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        (*table)[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = AtofLike(value);
    }
}

void AssumptionsNED::SetCountrySpectrumCell(const std::string& name, int code, const std::string& value,
                                            int spectrumIndex, const std::string& lowerBound) {
    if (code != 9) return;
    std::vector<SpectrumClass>* spectra = SpectrumTableMember(name);
    if (spectra == nullptr) return;
    if (spectrumIndex < 0 || spectrumIndex >= static_cast<int>(spectra->size()))
        throw std::out_of_range(MatrixIndexErrorText(name, spectrumIndex, 0));
    SpectrumClass& spectrum = (*spectra)[static_cast<std::size_t>(spectrumIndex)];
    // A spectrum takes only the bands its sizing reserved.
    if (spectrum.BandCount() >= spectrum.GetNumberOfBounds())
        throw std::out_of_range(MatrixIndexErrorText(name, spectrumIndex, spectrum.BandCount()));
    spectrum.AddBand(lowerBound, value);
}

void AssumptionsNED::SetCountrySpectrum(const xercesc::DOMElement* spectrum) {
    SpectrumClass* copy = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
    const std::string& code = copy->GetCode();
#define LUMO_NED_BIND_SPECTRUM(member) \
    if (code == #member) member = copy;
    LUMO_NED_SPECTRA(LUMO_NED_BIND_SPECTRUM)
#undef LUMO_NED_BIND_SPECTRUM
}

AssumptionMember AssumptionsNED::FindAssumption(const std::string& name) const {
#define LUMO_NED_FIND_CONST(member) \
    if (name == #member) return &member;
    LUMO_NED_DECIMALS(LUMO_NED_FIND_CONST)
    LUMO_NED_DATES(LUMO_NED_FIND_CONST)
    LUMO_NED_BOOLEANS(LUMO_NED_FIND_CONST)
    LUMO_NED_VECTORS(LUMO_NED_FIND_CONST)
    LUMO_NED_TABLES(LUMO_NED_FIND_CONST)
    LUMO_NED_SPECTRUM_TABLES(LUMO_NED_FIND_CONST)
#undef LUMO_NED_FIND_CONST
#define LUMO_NED_FIND_SPECTRUM(member) \
    if (name == #member) return static_cast<const SpectrumClass*>(member);
    LUMO_NED_SPECTRA(LUMO_NED_FIND_SPECTRUM)
#undef LUMO_NED_FIND_SPECTRUM
    return Assumptions::FindAssumption(name);
}

void AssumptionsNED::DeriveIndexEndDate(Assumptions& set) {
    const int end = std::max(set.aIndexStartDate.GetDayNumber(),
                             std::min(set.aIndexEndDateLimit.GetDayNumber(), set.aIndexEndDate.GetDayNumber()));
    set.aIndexEndDate.SetDayNumber(end);
}

void AssumptionsNED::SetDerivedAssumptions() {
    DeriveIndexEndDate(*this);
    // The guarantee results read rows 1 to 31 and columns 1 to 3 of the
    // default timing table; a smaller table is refused before the run instead
    // of being read past its end.
    bool fits = static_cast<int>(aNHGDefaultDistribution.size()) > kDistributionRows;
    for (int row = 1; fits && row <= kDistributionRows; ++row)
        fits = static_cast<int>(aNHGDefaultDistribution[static_cast<std::size_t>(row)].size()) > kDistributionColumns;
    if (!fits)
        throw std::out_of_range(
            MatrixIndexErrorText("aNHGDefaultDistribution", kDistributionRows, kDistributionColumns));
}
