/*
 * Connects configuration names to the members of the South African assumption set, then works out
 * the values that depend on loaded ones. Binder expands the header's name lists into one table
 * that every set shares, while the scenario map arrives cell by cell through SetCountryMapCell.
 * SetDerivedAssumptions reads loaded members and writes base ones, so it has to run after the
 * load.
 */
#include "models/zaf/assumptions_zaf.h"

#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/matrix.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "models/common/index_end_date.h"

AssumptionsZAF::AssumptionsZAF() = default;

std::string AssumptionsZAF::GetMissingAssumptions() { return std::string(); }

const AssumptionBinder<AssumptionsZAF>& AssumptionsZAF::Binder() {
// The trailing comma lets the expanded name lists follow each other as initializer entries;
// __VA_OPT__ adds the inner comma only when a kind has further arguments.
#define LUMO_ZAF_BIND(kind, member, ...) LUMO_BIND(AssumptionsZAF, kind, member __VA_OPT__(, ) __VA_ARGS__),
#define LUMO_ZAF_DECIMAL(member) LUMO_ZAF_BIND(Decimal, member)
#define LUMO_ZAF_LIST(member) LUMO_ZAF_BIND(List, member)
#define LUMO_ZAF_VECTOR(member) LUMO_ZAF_BIND(Vector, member)
#define LUMO_ZAF_TABLE(member) LUMO_ZAF_BIND(Table, member)
#define LUMO_ZAF_SPECTRUM(member) LUMO_ZAF_BIND(Spectrum, member)
    // Built once, on the first call; the helper macros are undefined again right after.
    static const AssumptionBinder<AssumptionsZAF> binder({
        LUMO_ZAF_SCALARS(LUMO_ZAF_DECIMAL)
        LUMO_ZAF_LISTS(LUMO_ZAF_LIST)
        LUMO_ZAF_BIND(Boolean, aTestAVM)
        LUMO_ZAF_VECTORS(LUMO_ZAF_VECTOR)
        LUMO_ZAF_TABLES(LUMO_ZAF_TABLE)
        LUMO_ZAF_SPECTRA(LUMO_ZAF_SPECTRUM)
        // The map that the hook of the set takes.
        AssumptionBinder<AssumptionsZAF>::Hooked("aMapFOFScenario"),
    });
#undef LUMO_ZAF_SPECTRUM
#undef LUMO_ZAF_TABLE
#undef LUMO_ZAF_VECTOR
#undef LUMO_ZAF_LIST
#undef LUMO_ZAF_DECIMAL
#undef LUMO_ZAF_BIND
    return binder;
}

void AssumptionsZAF::SetCountryMapCell(const std::string& name, int code, int /*cellCode*/, const std::string& value,
                                       const std::string& key1, const std::string& /*key2*/) {
    // Cells of other maps or codes leave the set unchanged. A repeated key overwrites its earlier
    // entry.
    if (code != 10 || name != "aMapFOFScenario") return;
    // The value is truncated to a whole number; one no int holds is -1.
    aMapFOFScenario[AtofLike(key1)] = TruncatedIndex(AtofLike(value));
}

void AssumptionsZAF::SetDerivedAssumptions() {
    // Converted to int before subtracting, so an empty table gives -1 rather than a huge unsigned
    // number.
    indexTableLast_ = static_cast<int>(aIndexTable.size()) - 1;
    DeriveIndexEndDate(*this);
    aToday = aDateRun;
    FillVector(aOther1HitZAF, aOther1Hit);
    FillVector(aOther2HitZAF, aOther2Hit);
    FillVector(aOther3HitZAF, aOther3Hit);
    FillVector(aOther4HitZAF, aOther4Hit);
    FillVector(aFTBHitZAF, aFTBHit);
    FillVector(aAdverseInfoMissingHitZAF, aAdverseInfoMissingHit);
    FillVector(aArrsMonthsforDefaultZAF, aArrsMonthsforDefault);
}

