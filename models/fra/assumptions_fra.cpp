#include "models/fra/assumptions_fra.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "config/assumption_text.h"
#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/spectrum.h"

namespace {

// The size of a table dimension: the distinct configured indexes plus one.
std::size_t Size(int dimension) { return static_cast<std::size_t>(std::max(0, dimension)); }

// A cell whose data type is not its table's: the set cannot store it.
[[noreturn]] void ThrowShape() { throw std::runtime_error("cell of another shape"); }

}  // namespace

AssumptionsFRA::AssumptionsFRA() = default;

std::string AssumptionsFRA::GetMissingAssumptions() { return std::string(); }

void AssumptionsFRA::SetDerivedAssumptions() { aToday = aDateRun; }

void AssumptionsFRA::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& /*listCode*/) {
    RecordAssumptionDatatype(name, code);
    // "aEURIBOR" and "aDateRun" are base members the base setter has stored;
    // a LIST value's list is recorded by the base setter as well.
#define LUMO_FRA_STORE(member, convert) \
    if (name == #member) {              \
        member = convert;               \
        return;                         \
    }
    switch (code) {
        case 0:
#define LUMO_FRA_STORE_SCALAR(member) LUMO_FRA_STORE(member, AtofLike(value))
            LUMO_FRA_SCALARS(LUMO_FRA_STORE_SCALAR)
#undef LUMO_FRA_STORE_SCALAR
            break;
        case 2:
#define LUMO_FRA_STORE_DATE(member) LUMO_FRA_STORE(member, Date(value))
            LUMO_FRA_DATES(LUMO_FRA_STORE_DATE)
#undef LUMO_FRA_STORE_DATE
            break;
        case 5:
#define LUMO_FRA_STORE_FLAG(member) LUMO_FRA_STORE(member, IsTrueText(value))
            LUMO_FRA_FLAGS(LUMO_FRA_STORE_FLAG)
#undef LUMO_FRA_STORE_FLAG
            break;
        default:
            break;
    }
#undef LUMO_FRA_STORE
}

void AssumptionsFRA::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
#define LUMO_FRA_SIZE(member, own, sizing) \
    if (name == #member) {                 \
        if (code == own) sizing;           \
        return;                            \
    }
#define LUMO_FRA_SIZE_VECTOR(member) LUMO_FRA_SIZE(member, 6, member.assign(Size(GetSizeDimMatrix(element, 1)), {}))
    LUMO_FRA_VECTORS(LUMO_FRA_SIZE_VECTOR)
    LUMO_FRA_INT_VECTORS(LUMO_FRA_SIZE_VECTOR)
    LUMO_FRA_SIZE_VECTOR(aMVDTableRegion)
#undef LUMO_FRA_SIZE_VECTOR
#define LUMO_FRA_SIZE_TABLE(member)                                                                    \
    LUMO_FRA_SIZE(member, 7,                                                                           \
                  member.assign(Size(GetSizeDimMatrix(element, 1)),                                    \
                                std::vector<double>(Size(GetSizeDimMatrix(element, 2)), 0.0)))
    LUMO_FRA_TABLES(LUMO_FRA_SIZE_TABLE)
#undef LUMO_FRA_SIZE_TABLE
#undef LUMO_FRA_SIZE
    if (name == "aJumboHits3DFRA" && code == 8) {
        // Room for the whole rebuild whatever cells the element gives: a
        // single cell fills every band, column and scenario.
        const std::size_t bands = std::max<std::size_t>(Size(GetSizeDimMatrix(element, 1)), kJumboBands + 1);
        const std::size_t columns = std::max<std::size_t>(Size(GetSizeDimMatrix(element, 2)), kJumboColumns + 1);
        const std::size_t scenarios =
            std::max<std::size_t>(Size(GetSizeDimMatrix(element, 3)), kJumboScenarios + 1);
        aJumboHits3DFRA.assign(bands, Matrix2D(columns, std::vector<double>(scenarios, 0.0)));
    }
}

void AssumptionsFRA::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int /*idx3*/) {
    const auto at = [](auto& table, int index) -> auto& {
        if (index < 0) ThrowVectorSubscriptError();
        return CheckedAt(table, static_cast<std::size_t>(index));
    };
    try {
#define LUMO_FRA_CELL(member, own, store) \
    if (name == #member) {                \
        if (code != own) ThrowShape();    \
        store;                            \
        return;                           \
    }
#define LUMO_FRA_CELL_VECTOR(member) LUMO_FRA_CELL(member, 6, at(member, idx1) = AtofLike(value))
        LUMO_FRA_VECTORS(LUMO_FRA_CELL_VECTOR)
#undef LUMO_FRA_CELL_VECTOR
#define LUMO_FRA_CELL_INT_VECTOR(member) LUMO_FRA_CELL(member, 6, at(member, idx1) = AtoiLike(value))
        LUMO_FRA_INT_VECTORS(LUMO_FRA_CELL_INT_VECTOR)
#undef LUMO_FRA_CELL_INT_VECTOR
        // The region names are kept as written ("Ile de France" whole).
        LUMO_FRA_CELL(aMVDTableRegion, 6, at(aMVDTableRegion, idx1) = value)
#define LUMO_FRA_CELL_TABLE(member) LUMO_FRA_CELL(member, 7, at(at(member, idx1), idx2) = AtofLike(value))
        LUMO_FRA_TABLES(LUMO_FRA_CELL_TABLE)
#undef LUMO_FRA_CELL_TABLE
        // The cell's own value is not stored.
        LUMO_FRA_CELL(aJumboHits3DFRA, 8, RebuildJumboHits())
#undef LUMO_FRA_CELL
    } catch (const std::out_of_range&) {
        throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
    } catch (...) {
        throw std::runtime_error(LoadingErrorText(name));
    }
}

void AssumptionsFRA::RebuildJumboHits() {
    Matrix3D& hits = aJumboHits3DFRA;
    const Matrix2D& percentiles = aRatingScenarioPercentile;
    const auto cell = [&hits](int band, int column, int scenario) -> double& {
        return CheckedAt(CheckedAt(CheckedAt(hits, band), column), scenario);
    };
    const auto percentile = [&percentiles](int scenario, int rank) {
        return CheckedAt(CheckedAt(percentiles, scenario), rank);
    };
    for (int band = 1; band <= kJumboBands; ++band)
        for (int column = 1; column <= kJumboColumns; ++column)
            for (int scenario = 1; scenario <= kJumboScenarios; ++scenario) cell(band, column, scenario) = 1.0;
    // Column c: the first percentile in bands 1 to 4 - c, the second in band
    // 14 - 3c, the third in band 3 (5 - c) and the fourth from the band after
    // it to band 13.
    for (int column = 1; column <= kJumboColumns; ++column) {
        const int third = 3 * (5 - column);
        for (int scenario = 1; scenario <= kJumboScenarios; ++scenario) {
            for (int band = 1; band <= 4 - column; ++band) cell(band, column, scenario) = percentile(scenario, 1);
            for (int band = kJumboBands; band >= third + 1; --band)
                cell(band, column, scenario) = percentile(scenario, 4);
            cell(third, column, scenario) = percentile(scenario, 3);
            cell(14 - 3 * column, column, scenario) = percentile(scenario, 2);
        }
    }
}

TextDoubleMap* AssumptionsFRA::IndexMap(const std::string& name) {
#define LUMO_FRA_FIND_MAP(member) \
    if (name == #member) return &member;
    LUMO_FRA_INDEX_MAPS(LUMO_FRA_FIND_MAP)
#undef LUMO_FRA_FIND_MAP
    return nullptr;
}

void AssumptionsFRA::SetCountryMapCell(const std::string& name, int code, int /*cellCode*/,
                                       const std::string& value, const std::string& key1,
                                       const std::string& key2) {
    if (code != 11) return;
    // The keys are kept as written: "03" and "3" are different columns.
    if (TextDoubleMap* map = IndexMap(name)) (*map)[key1 + "." + key2] = AtofLike(value);
}

void AssumptionsFRA::SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& /*cellCode*/,
                                                  const LargeAssumptionValue& value, const std::string& key1,
                                                  const std::string& key2) {
    if (code != 11) return;
    TextDoubleMap* map = IndexMap(name);
    if (map == nullptr) return;
    // A row typed as text is read as the number it starts with.
    const double number = std::visit(
        [](const auto& v) -> double {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return AtofLike(v);
            else
                return static_cast<double>(v);
        },
        value);
    (*map)[key1 + "." + key2] = number;
}

void AssumptionsFRA::RegisterLargeAssumptions() {
#define LUMO_FRA_REGISTER_MAP(member) largeAssumptions_[#member] = &member;
    LUMO_FRA_INDEX_MAPS(LUMO_FRA_REGISTER_MAP)
#undef LUMO_FRA_REGISTER_MAP
}

void AssumptionsFRA::SetCountrySpectrum(const xercesc::DOMElement* spectrum) {
    // Only the French spectra get a copy of their own; the base keeps its
    // binding of "lstOLTVClass" to the first.
    auto copy = std::make_unique<SpectrumClass>(spectrum);
    SpectrumClass** member = nullptr;
#define LUMO_FRA_BIND_SPECTRUM(name) \
    if (member == nullptr && copy->GetCode() == #name) member = &name;
    LUMO_FRA_SPECTRA(LUMO_FRA_BIND_SPECTRUM)
#undef LUMO_FRA_BIND_SPECTRUM
    if (member != nullptr) *member = RegisterSpectrum(std::move(copy));
}

AssumptionMember AssumptionsFRA::FindAssumption(const std::string& name) const {
#define LUMO_FRA_FIND(member) \
    if (name == #member) return &member;
    LUMO_FRA_SCALARS(LUMO_FRA_FIND)
    LUMO_FRA_DATES(LUMO_FRA_FIND)
    LUMO_FRA_FLAGS(LUMO_FRA_FIND)
    LUMO_FRA_VECTORS(LUMO_FRA_FIND)
    LUMO_FRA_INT_VECTORS(LUMO_FRA_FIND)
    LUMO_FRA_TABLES(LUMO_FRA_FIND)
    LUMO_FRA_FIND(aMVDTableRegion)
    LUMO_FRA_FIND(aJumboHits3DFRA)
#undef LUMO_FRA_FIND
#define LUMO_FRA_FIND_SPECTRUM(member) \
    if (name == #member) return static_cast<const SpectrumClass*>(member);
    LUMO_FRA_SPECTRA(LUMO_FRA_FIND_SPECTRUM)
#undef LUMO_FRA_FIND_SPECTRUM
    return Assumptions::FindAssumption(name);
}
