#include "models/ita/algo_ita.h"

#include <stdexcept>

#include "engine/algo_step_checks.h"

AlgoITA::AlgoITA(AssumptionsITA* assumptions) : AlgoCountryBase(assumptions), italian_(assumptions) {}

void AlgoITA::SetCountryDataContainer(DataContainer* table) {
    itaTable_ = dynamic_cast<DataContainerITA*>(table);
    if (table != nullptr && itaTable_ == nullptr)
        throw std::runtime_error("The Italian model needs the Italian loan table");
}

bool AlgoITA::IsResidential(int row) const {
    return ItemTextIs(LUMO_COLUMN(Ita(), propPropertyType, row), row, "Residential");
}
