/*
 * Ties the Belgian configuration names to members of the set and derives the index end date. The
 * binder expands the header's name lists, so a name added there is declared and bound together;
 * two base vectors and the spectrum table are added by hand.
 */
#include "models/bel/assumptions_bel.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/int_text.h"
#include "models/common/index_end_date.h"

AssumptionsBEL::AssumptionsBEL() = default;

AssumptionsBEL::~AssumptionsBEL() = default;

std::string AssumptionsBEL::GetMissingAssumptions() { return std::string(); }

// Runs after loading, because it works on the dates loaded.
void AssumptionsBEL::SetDerivedAssumptions() { DeriveIndexEndDate(*this); }

const AssumptionBinder<AssumptionsBEL>& AssumptionsBEL::Binder() {
// The trailing comma lets expansions follow one another inside one initializer list.
#define LUMO_BEL_BIND(kind, member) LUMO_BIND(AssumptionsBEL, kind, member),
#define LUMO_BEL_DECIMAL(member) LUMO_BEL_BIND(Decimal, member)
#define LUMO_BEL_DATE(member) LUMO_BEL_BIND(DateValue, member)
#define LUMO_BEL_BOOLEAN(member) LUMO_BEL_BIND(Boolean, member)
#define LUMO_BEL_VECTOR(member) LUMO_BEL_BIND(Vector, member)
    static const AssumptionBinder<AssumptionsBEL> binder({
        LUMO_BEL_DECIMALS(LUMO_BEL_DECIMAL)
        LUMO_BEL_DATES(LUMO_BEL_DATE)
        LUMO_BEL_BOOLEANS(LUMO_BEL_BOOLEAN)
        LUMO_BEL_VECTORS(LUMO_BEL_VECTOR)
        LUMO_BEL_VECTOR(aSustitutionHit) LUMO_BEL_VECTOR(aPayoutRatio)
        LUMO_BEL_BIND(SpectrumTable, aAVMAdjNewBuild)
    });
#undef LUMO_BEL_VECTOR
#undef LUMO_BEL_BOOLEAN
#undef LUMO_BEL_DATE
#undef LUMO_BEL_DECIMAL
#undef LUMO_BEL_BIND
    return binder;
}

