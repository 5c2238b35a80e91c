/*
 * Ties the Italian configuration names to the members that hold their values, and derives from the
 * loaded tables the largest market value decline of each scenario column. The binder is generated
 * from the name lists in the header, the same lists that declare the members, so a name added
 * there is declared and bound together. The derivation copies numbers out of the tables: it has to
 * run after they and the flag are loaded, and again whenever either changes.
 */
#include "models/ita/assumptions_ita.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/matrix.h"

AssumptionsITA::AssumptionsITA() = default;

// Returns empty text whatever was loaded; List() is where the effect of an absent name is
// described.
std::string AssumptionsITA::GetMissingAssumptions() { return std::string(); }

const AssumptionBinder<AssumptionsITA>& AssumptionsITA::Binder() {
// The expansion ends in a comma, so the lists below can follow one another inside a single
// initialiser, which may end in a comma too. __VA_OPT__ adds the inner comma only when extra
// arguments are passed.
#define LUMO_ITA_BIND(kind, member, ...) LUMO_BIND(AssumptionsITA, kind, member __VA_OPT__(, ) __VA_ARGS__),
#define LUMO_ITA_DECIMAL(member) LUMO_ITA_BIND(Decimal, member)
#define LUMO_ITA_INTEGER(member) LUMO_ITA_BIND(Integer, member)
#define LUMO_ITA_BOOLEAN(member) LUMO_ITA_BIND(Boolean, member)
#define LUMO_ITA_VECTOR(member) LUMO_ITA_BIND(Vector, member)
#define LUMO_ITA_TABLE(member) LUMO_ITA_BIND(Table, member)
#define LUMO_ITA_CUBE(member) LUMO_ITA_BIND(Cube, member)
    // aForeclosureCostVariableTable is bound on its own line because the header's vector list also
    // declares members: listed there, it would become a second member that hides the base's.
    static const AssumptionBinder<AssumptionsITA> binder({
        LUMO_ITA_DECIMALS(LUMO_ITA_DECIMAL)
        LUMO_ITA_INTEGERS(LUMO_ITA_INTEGER)
        LUMO_ITA_FLAGS(LUMO_ITA_BOOLEAN)
        LUMO_ITA_VECTORS(LUMO_ITA_VECTOR)
        LUMO_ITA_VECTOR(aForeclosureCostVariableTable)
        LUMO_ITA_TABLES(LUMO_ITA_TABLE)
        LUMO_ITA_TABLES3D(LUMO_ITA_CUBE)
    });
#undef LUMO_ITA_CUBE
#undef LUMO_ITA_TABLE
#undef LUMO_ITA_VECTOR
#undef LUMO_ITA_BOOLEAN
#undef LUMO_ITA_INTEGER
#undef LUMO_ITA_DECIMAL
#undef LUMO_ITA_BIND
    return binder;
}

void AssumptionsITA::SetDerivedAssumptions() {
    // Every read is checked: a table without the cells the maxima need ends
    // the run with the subscript text instead of reading past it.
    CheckedAt(aMVDTable, 0);
    // Both commercial tables must have an entry 0 whichever one the flag picks, and the plain
    // commercial[0] further down relies on these two checks.
    CheckedAt(aCMBSRVDTableNew, 0);
    CheckedAt(aCMBSRVDTableOld, 0);

    // The width counts the unused column 0, so 17 scenarios give 18 entries and a scenario number
    // indexes the maxima directly. Assigning afresh drops the results of an earlier derivation.
    const std::size_t columns = aMVDTable[0].size();
    maxMVDByScenario_.assign(columns, 0.0);
    maxCMBSRVDByScenario_.assign(columns, 0.0);

    const Matrix3D& commercial = aUseCMBSRVDTableForMVDNew ? aCMBSRVDTableNew : aCMBSRVDTableOld;
    for (std::size_t i = 1; i < columns; ++i) {
        // The search starts from row 1 and not from 0.0, so row 0 has no influence and a table
        // with scenario columns but no row 1 fails. Declines of 0.03, 0.001 and 0.2 in rows 1 to 3
        // give 0.2.
        double residential = CheckedAt(CheckedAt(aMVDTable, 1), i);
        for (std::size_t r = 2; r < aMVDTable.size(); ++r)
            residential = std::max(residential, CheckedAt(aMVDTable[r], i));
        maxMVDByScenario_[i] = residential;

        // The second index runs over the range of the first index's entry 0:
        // the tables are rectangular.
        const std::size_t seconds = commercial[0].size();
        // The column number comes from aMVDTable, so the commercial table in use needs at least as
        // many scenario columns; further ones are ignored.
        double maximum = CheckedAt(CheckedAt(CheckedAt(commercial, 1), 1), i);
        for (std::size_t j = 1; j < commercial.size(); ++j)
            for (std::size_t k = 1; k < seconds; ++k)
                maximum = std::max(maximum, CheckedAt(CheckedAt(commercial[j], k), i));
        maxCMBSRVDByScenario_[i] = maximum;
    }
}
