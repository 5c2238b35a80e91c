/*
 * Ties the names in the configuration to the members of the Portuguese assumption set. Binder
 * expands the member lists of the header into one static table, so a scalar, vector or spectrum
 * added to those lists is declared and bound together. The other hooks add nothing: no assumption
 * is reported missing and none is derived.
 */
#include "models/por/assumptions_por.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/spectrum.h"

AssumptionsPOR::AssumptionsPOR() = default;

std::string AssumptionsPOR::GetMissingAssumptions() { return std::string(); }

const AssumptionBinder<AssumptionsPOR>& AssumptionsPOR::Binder() {
// The trailing comma belongs to the macro, so the expanded lists follow one another as elements of
// the initialiser; __VA_OPT__ adds the inner comma only when options are given.
#define LUMO_POR_BIND(kind, member, ...) LUMO_BIND(AssumptionsPOR, kind, member __VA_OPT__(, ) __VA_ARGS__),
#define LUMO_POR_DECIMAL(member) LUMO_POR_BIND(Decimal, member)
#define LUMO_POR_VECTOR(member) LUMO_POR_BIND(Vector, member)
#define LUMO_POR_SPECTRUM(member) LUMO_POR_BIND(Spectrum, member)
    static const AssumptionBinder<AssumptionsPOR> binder({
        LUMO_POR_SCALARS(LUMO_POR_DECIMAL)
        // Unlike the base flags, "True" and "true" leave it false.
        LUMO_POR_BIND(Boolean, aDTIIncludesGuarantorIncome, {.upperCaseTrueOnly = true})
        LUMO_POR_VECTOR(aForeclosureCostVariableTable)
        LUMO_POR_VECTORS(LUMO_POR_VECTOR)
        LUMO_POR_VECTOR(aSustitutionHit)
        LUMO_POR_SPECTRA(LUMO_POR_SPECTRUM)
    });
#undef LUMO_POR_SPECTRUM
#undef LUMO_POR_VECTOR
#undef LUMO_POR_DECIMAL
#undef LUMO_POR_BIND
    return binder;
}

// Nothing is derived: the Portuguese steps read the members as loaded.
void AssumptionsPOR::SetDerivedAssumptions() {}

