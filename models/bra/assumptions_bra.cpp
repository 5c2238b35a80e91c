/*
 * Ties the names in the assumption configuration to the members of the Brazilian set. The member
 * lists of the header are expanded here with one macro per kind, so a name added to a list is both
 * declared and bound. Only aState2Region stands outside the lists and is bound by hand, as its
 * cells are ints.
 */
#include "models/bra/assumptions_bra.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/matrix.h"
#include "core/spectrum.h"

AssumptionsBRA::AssumptionsBRA() = default;

std::string AssumptionsBRA::GetMissingAssumptions() { return std::string(); }

const AssumptionBinder<AssumptionsBRA>& AssumptionsBRA::Binder() {
// __VA_OPT__ puts in the comma only when options follow. The comma at the end separates the
// entries, since the member lists expand without any.
#define LUMO_BRA_BIND(kind, member, ...) LUMO_BIND(AssumptionsBRA, kind, member __VA_OPT__(, ) __VA_ARGS__),
// Cells are cut toward zero but stored as doubles: "2.9" becomes 2 and "-1.5" becomes -1.
#define LUMO_BRA_MAP(member) LUMO_BRA_BIND(Vector, member, {.wholeNumbers = true})
#define LUMO_BRA_DECIMAL(member) LUMO_BRA_BIND(Decimal, member)
#define LUMO_BRA_VECTOR(member) LUMO_BRA_BIND(Vector, member)
#define LUMO_BRA_TABLE(member) LUMO_BRA_BIND(Table, member)
#define LUMO_BRA_SPECTRUM(member) LUMO_BRA_BIND(Spectrum, member)
    static const AssumptionBinder<AssumptionsBRA> binder({
        LUMO_BRA_SCALARS(LUMO_BRA_DECIMAL)
        LUMO_BRA_BIND(IntVector, aState2Region)
        // The two maps keep the whole number of the cell, as a C integer
        // conversion reads it.
        LUMO_BRA_MAPS(LUMO_BRA_MAP)
        LUMO_BRA_VECTORS(LUMO_BRA_VECTOR)
        LUMO_BRA_TABLES(LUMO_BRA_TABLE)
        LUMO_BRA_SPECTRA(LUMO_BRA_SPECTRUM)
    });
#undef LUMO_BRA_SPECTRUM
#undef LUMO_BRA_TABLE
#undef LUMO_BRA_VECTOR
#undef LUMO_BRA_DECIMAL
#undef LUMO_BRA_MAP
#undef LUMO_BRA_BIND
    return binder;
}

void AssumptionsBRA::SetDerivedAssumptions() {}

