#include "models/fra/assumptions_fra.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "config/model_vocabulary.h"
#include "config/value_reading.h"
#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/spectrum.h"
#include "engine/loan_reads.h"
#include "models/common/key_pair_tables.h"
#include "models/common/matrix_cell_failures.h"

// The percentiles the jumbo table is rebuilt from, by each scenario value
// and percentile 1 to 4 in turn while the configuration loads, never by a
// loan's value: declared so that the checks before the first loan know how
// each dimension is read (engine/loan_reads.h).
namespace fra_assumption_reads {
using namespace loan_read;
const SlotRead kRatingScenarioPercentile{&AssumptionsFRA::List, "aRatingScenarioPercentile", {ByScenario(), ByFixed()}};
}  // namespace fra_assumption_reads

namespace {

// The size of a table dimension: the distinct configured indexes plus one.
std::size_t Size(int dimension) { return static_cast<std::size_t>(std::max(0, dimension)); }

}  // namespace

AssumptionsFRA::AssumptionsFRA() = default;

std::string AssumptionsFRA::GetMissingAssumptions() { return std::string(); }

const AssumptionBinder<AssumptionsFRA>& AssumptionsFRA::Binder() {
#define LUMO_FRA_BIND(kind, member, ...) LUMO_BIND(AssumptionsFRA, kind, member __VA_OPT__(, ) __VA_ARGS__),
#define LUMO_FRA_DECIMAL(member) LUMO_FRA_BIND(Decimal, member)
#define LUMO_FRA_DATE(member) LUMO_FRA_BIND(DateValue, member)
#define LUMO_FRA_BOOLEAN(member) LUMO_FRA_BIND(Boolean, member)
#define LUMO_FRA_VECTOR(member) LUMO_FRA_BIND(Vector, member)
#define LUMO_FRA_INT_VECTOR(member) LUMO_FRA_BIND(IntVector, member)
#define LUMO_FRA_TABLE(member) LUMO_FRA_BIND(Table, member)
#define LUMO_FRA_SPECTRUM(member) LUMO_FRA_BIND(Spectrum, member)
    // Room for the whole rebuild whatever cells the element gives: a single
    // cell fills every band, column and scenario. The cell's own value is
    // not stored.
    static constexpr AssumptionBinder<AssumptionsFRA>::Hooks kJumboHits{
        .size =
            [](AssumptionsFRA& set, const TableRead& element) {
                const std::size_t bands = std::max<std::size_t>(Size(set.GetSizeDimMatrix(element, 1)), kJumboBands + 1);
                const std::size_t columns =
                    std::max<std::size_t>(Size(set.GetSizeDimMatrix(element, 2)), kJumboColumns + 1);
                const std::size_t scenarios =
                    std::max<std::size_t>(Size(set.GetSizeDimMatrix(element, 3)), kJumboScenarios + 1);
                set.aJumboHits3DFRA.assign(bands, Matrix2D(columns, std::vector<double>(scenarios, 0.0)));
            },
        .takeCell = [](AssumptionsFRA& set) { set.RebuildJumboHits(); }};
#define LUMO_FRA_HOOKED(member) AssumptionBinder<AssumptionsFRA>::Hooked(#member),
    static const AssumptionBinder<AssumptionsFRA> binder({
        LUMO_FRA_SCALARS(LUMO_FRA_DECIMAL)
        LUMO_FRA_DATES(LUMO_FRA_DATE)
        LUMO_FRA_FLAGS(LUMO_FRA_BOOLEAN)
        LUMO_FRA_VECTORS(LUMO_FRA_VECTOR)
        LUMO_FRA_INT_VECTORS(LUMO_FRA_INT_VECTOR)
        // The region names are kept as written ("Ile de France" whole).
        LUMO_FRA_BIND(TextVector, aMVDTableRegion)
        LUMO_FRA_TABLES(LUMO_FRA_TABLE)
        LUMO_FRA_BIND(Cube, aJumboHits3DFRA, kJumboHits)
        LUMO_FRA_SPECTRA(LUMO_FRA_SPECTRUM)
        // The index maps, which the hooks of the set take.
        LUMO_FRA_INDEX_MAPS(LUMO_FRA_HOOKED)
    }, {.refuseOtherShapes = true});
#undef LUMO_FRA_HOOKED
#undef LUMO_FRA_SPECTRUM
#undef LUMO_FRA_TABLE
#undef LUMO_FRA_INT_VECTOR
#undef LUMO_FRA_VECTOR
#undef LUMO_FRA_BOOLEAN
#undef LUMO_FRA_DATE
#undef LUMO_FRA_DECIMAL
#undef LUMO_FRA_BIND
    return binder;
}

void AssumptionsFRA::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int idx3) {
    try {
        StoreMatrixCell(name, idx1, idx2,
                        [&] { BoundAssumptions::SetCountryMatrixCell(name, code, value, idx1, idx2, idx3); });
    } catch (const std::out_of_range& failure) {
        // A jumbo cell fails for want of the percentiles it is built from,
        // which loading has not reached or the configuration left out: the
        // record names them after the cell.
        if (name == "aJumboHits3DFRA" && !PercentilesBuildJumboHits())
            throw std::out_of_range(std::string(failure.what()) + ",assumption aRatingScenarioPercentile");
        throw;
    }
}

bool AssumptionsFRA::PercentilesBuildJumboHits() const {
    if (aRatingScenarioPercentile.size() <= static_cast<std::size_t>(kJumboScenarios)) return false;
    for (int scenario = 1; scenario <= kJumboScenarios; ++scenario)
        if (aRatingScenarioPercentile[static_cast<std::size_t>(scenario)].size() <= 4) return false;
    return true;
}

void AssumptionsFRA::SetDerivedAssumptions() {
    aToday = aDateRun;
    CheckRegionNames();
}

void AssumptionsFRA::CheckRegionNames() const {
    const LookupList* regions = FindLookupList("lstRegionIndex");
    // Without the list the first loan stops naming it.
    if (regions == nullptr || regions->ItemCount() == 0) return;
    const std::vector<std::string> parisGroup(kParisGroup.begin(), kParisGroup.end());
    const auto indexOf = [&](const std::string& region) -> std::string {
        if (!aIndexingPropertyValueSystem) return {};
        const bool paris = std::find(kParisGroup.begin(), kParisGroup.end(), region) != kParisGroup.end();
        return paris ? "the house-price index of Paris, Ile de France, Corse and DOM-TOM "
                       "(aIndexTableParisCorseDomTom)"
                     : "the house-price index of the other regions (aIndexTable)";
    };
    // Position 0 is no band; a band no Cell gives is named with the
    // table's shape.
    for (std::size_t band = 1; band < aMVDTableRegion.size(); ++band) {
        const std::string& region = aMVDTableRegion[band];
        if (region.empty()) continue;
        const std::string place = model_vocabulary::CellPlace(*this, "aMVDTableRegion", static_cast<int>(band));
        const std::string index = indexOf(region);
        if (!NamesItem(*regions, region)) {
            model_vocabulary::Name("AssumptionsFRA::CheckRegionNames", __LINE__, place,
                                   model_vocabulary::UnknownItem(
                                       "Value", region, *regions,
                                       "its loans take the ID of its first item, " +
                                           value_reading::Shown(regions->Names().front()) + " (" +
                                           IntToString(regions->GetFirstValue()) + ")" +
                                           (index.empty() ? std::string() : ", and " + index)));
        } else if (!index.empty() && model_vocabulary::SameButCase(region, parisGroup)) {
            model_vocabulary::Name("AssumptionsFRA::CheckRegionNames", __LINE__, place,
                                   model_vocabulary::UnknownText("Value", region, parisGroup,
                                                                 "its loans take " + index));
        }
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
    StoreKeyPairCell(IndexMap(name), key1, key2, AtofLike(value));
}

void AssumptionsFRA::SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& /*cellCode*/,
                                                  const LargeAssumptionValue& value, const std::string& key1,
                                                  const std::string& key2) {
    if (code != 11) return;
    StoreKeyPairCell(IndexMap(name), key1, key2, LargeValueNumber(value));
}

void AssumptionsFRA::RegisterLargeAssumptions() {
#define LUMO_FRA_REGISTER_MAP(member) largeAssumptions_[#member] = &member;
    LUMO_FRA_INDEX_MAPS(LUMO_FRA_REGISTER_MAP)
#undef LUMO_FRA_REGISTER_MAP
}

