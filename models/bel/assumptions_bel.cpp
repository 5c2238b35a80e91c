#include "models/bel/assumptions_bel.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/int_text.h"
#include "models/ned/assumptions_ned.h"

namespace {

constexpr int kDecimal = 0;
constexpr int kDate = 2;
constexpr int kBoolean = 5;
constexpr int kMatrix1D = 6;
constexpr int kMatrix1DSpectrum = 9;

}  // namespace

AssumptionsBEL::AssumptionsBEL() = default;

AssumptionsBEL::~AssumptionsBEL() = default;

std::string AssumptionsBEL::GetMissingAssumptions() { return std::string(); }

void AssumptionsBEL::SetDerivedAssumptions() { AssumptionsNED::DeriveIndexEndDate(*this); }

std::vector<double>* AssumptionsBEL::VectorMember(const std::string& name) {
#define LUMO_BEL_FIND(member) \
    if (name == #member) return &member;
    LUMO_BEL_VECTORS(LUMO_BEL_FIND)
    LUMO_BEL_FIND(aSustitutionHit)
    LUMO_BEL_FIND(aPayoutRatio)
#undef LUMO_BEL_FIND
    return nullptr;
}

void AssumptionsBEL::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& /*listCode*/) {
#define LUMO_BEL_SET(member, conversion) \
    if (name == #member) {               \
        member = conversion;             \
        return;                          \
    }
#define LUMO_BEL_SET_DECIMAL(member) LUMO_BEL_SET(member, AtofLike(value))
#define LUMO_BEL_SET_DATE(member) LUMO_BEL_SET(member, Date(value))
#define LUMO_BEL_SET_BOOLEAN(member) LUMO_BEL_SET(member, IsTrueText(value))
    switch (code) {
        case kDecimal:
            LUMO_BEL_DECIMALS(LUMO_BEL_SET_DECIMAL)
            break;
        case kDate:
            LUMO_BEL_DATES(LUMO_BEL_SET_DATE)
            break;
        case kBoolean:
            LUMO_BEL_BOOLEANS(LUMO_BEL_SET_BOOLEAN)
            break;
        default:
            break;
    }
#undef LUMO_BEL_SET_DECIMAL
#undef LUMO_BEL_SET_DATE
#undef LUMO_BEL_SET_BOOLEAN
#undef LUMO_BEL_SET
}

void AssumptionsBEL::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == kMatrix1D) {
        if (std::vector<double>* vector = VectorMember(name))
            vector->assign(static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1))), 0.0);
    } else if (code == kMatrix1DSpectrum && name == "aAVMAdjNewBuild") {
        std::map<int, int> cellsPerIndex;
        CountCellsPerIndex(element, cellsPerIndex);
        const int distinct = static_cast<int>(cellsPerIndex.size());
        for (int i = 0; i <= distinct; ++i) {
            const auto count = cellsPerIndex.find(i);
            aAVMAdjNewBuild.emplace_back(count == cellsPerIndex.end() ? 0 : count->second);
        }
    }
}

void AssumptionsBEL::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int /*idx3*/) {
    if (code != kMatrix1D) return;
    std::vector<double>* vector = VectorMember(name);
    if (vector == nullptr) return;
    if (idx1 < 0 || idx1 >= static_cast<int>(vector->size()))
        throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
    (*vector)[static_cast<std::size_t>(idx1)] = AtofLike(value);
}

void AssumptionsBEL::SetCountrySpectrumCell(const std::string& name, int code, const std::string& value,
                                            int spectrumIndex, const std::string& lowerBound) {
    if (code != kMatrix1DSpectrum || name != "aAVMAdjNewBuild") return;
    if (spectrumIndex < 0 || spectrumIndex >= static_cast<int>(aAVMAdjNewBuild.size()))
        throw std::out_of_range(MatrixIndexErrorText(name, spectrumIndex, 0));
    SpectrumClass& spectrum = aAVMAdjNewBuild[static_cast<std::size_t>(spectrumIndex)];
    // A spectrum takes only the bands its sizing reserved.
    if (spectrum.BandCount() >= spectrum.GetNumberOfBounds())
        throw std::out_of_range(MatrixIndexErrorText(name, spectrumIndex, spectrum.BandCount()));
    spectrum.AddBand(lowerBound, value);
}

AssumptionMember AssumptionsBEL::FindAssumption(const std::string& name) const {
#define LUMO_BEL_FIND_CONST(member) \
    if (name == #member) return &member;
    LUMO_BEL_DECIMALS(LUMO_BEL_FIND_CONST)
    LUMO_BEL_DATES(LUMO_BEL_FIND_CONST)
    LUMO_BEL_BOOLEANS(LUMO_BEL_FIND_CONST)
    LUMO_BEL_VECTORS(LUMO_BEL_FIND_CONST)
    LUMO_BEL_FIND_CONST(aAVMAdjNewBuild)
#undef LUMO_BEL_FIND_CONST
    return Assumptions::FindAssumption(name);
}
