/*
 * Binds the Spanish configuration names to the members of the set that hold them. The header's
 * macro lists supply the names for both the declarations and the bindings, so a name added there
 * gets both. The concentration table is also written to a second copy, from which the set can
 * restore it.
 */
#include "models/esp/assumptions_esp.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/matrix.h"
#include "core/spectrum.h"

AssumptionsESP::AssumptionsESP() = default;

std::string AssumptionsESP::GetMissingAssumptions() { return std::string(); }

const AssumptionBinder<AssumptionsESP>& AssumptionsESP::Binder() {
#define LUMO_ESP_BIND(kind, member, ...) LUMO_BIND(AssumptionsESP, kind, member __VA_OPT__(, ) __VA_ARGS__),
#define LUMO_ESP_DECIMAL(member) LUMO_ESP_BIND(Decimal, member)
#define LUMO_ESP_LIST(member) LUMO_ESP_BIND(List, member)
#define LUMO_ESP_VECTOR(member) LUMO_ESP_BIND(Vector, member)
    // The configured copy of "aGeoConcentrationHit" is sized and filled with it.
    static constexpr AssumptionBinder<AssumptionsESP>::Hooks kKeepsConfiguredCopy{
        .afterCell =
            [](AssumptionsESP& set, int idx1) {
                // The sizing hook must have run before, since this write needs the copy at the
                // table's full size. A cell with IDX1 2 sets entry 2 of both vectors.
                const auto i = static_cast<std::size_t>(idx1);
                set.configuredGeoConcentrationHit_[i] = set.aGeoConcentrationHit[i];
            },
        .afterSize = [](AssumptionsESP& set) { set.configuredGeoConcentrationHit_ = set.aGeoConcentrationHit; }};
    // The two base vectors are named by hand: in LUMO_ESP_VECTORS they would also be declared
    // again and hide the base members.
    static const AssumptionBinder<AssumptionsESP> binder({
        LUMO_ESP_SCALARS(LUMO_ESP_DECIMAL)
        LUMO_ESP_LIST_VALUES(LUMO_ESP_LIST)
        LUMO_ESP_VECTORS(LUMO_ESP_VECTOR)
        LUMO_ESP_VECTOR(aSustitutionHit) LUMO_ESP_VECTOR(aRestructuringLoanHit)
        LUMO_ESP_BIND(Vector, aGeoConcentrationHit, kKeepsConfiguredCopy)
        LUMO_ESP_BIND(Table, aIndexTableVPO)
        LUMO_ESP_BIND(Spectrum, lstRestructuredLoanThresholds)
    });
#undef LUMO_ESP_VECTOR
#undef LUMO_ESP_LIST
#undef LUMO_ESP_DECIMAL
#undef LUMO_ESP_BIND
    return binder;
}

// Nothing is derived: the Spanish steps read every member as loaded.
void AssumptionsESP::SetDerivedAssumptions() {}

