/*
 * Ties the Italian algorithm to its assumptions and loan table, and answers whether a loan's
 * property is residential.
 */
#include "models/ita/algo_ita.h"

#include <stdexcept>

#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ita_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsITA::List;
const WordRead kPropertyType{kOwn, "propPropertyType", "Residential|"};
}  // namespace ita_reads

AlgoITA::AlgoITA(AssumptionsITA* assumptions) : AlgoCountryBase(assumptions), italian_(assumptions) {}

void AlgoITA::SetCountryDataContainer(DataContainer* table) {
    itaTable_ = dynamic_cast<DataContainerITA*>(table);
    // A null table is accepted and clears the pointer. Ita() dereferences it unchecked, so a table
    // must be set before a step runs.
    if (table != nullptr && itaTable_ == nullptr)
        throw std::runtime_error("The Italian model needs the Italian loan table");
}

bool AlgoITA::IsResidential(int row) const {
    return ita_reads::kPropertyType.Is(ItemText(LUMO_COLUMN(Ita(), propPropertyType, row), row), "Residential");
}
