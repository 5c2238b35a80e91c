#include "models/ita/algo_ita.h"

#include <stdexcept>

#include "engine/algo_step_checks.h"

AlgoITA::AlgoITA(AssumptionsITA* assumptions) : AlgoCountryBase(assumptions), italian_(assumptions) {}

void AlgoITA::SetCountryDataContainer(DataContainer* table) {
    itaTable_ = dynamic_cast<DataContainerITA*>(table);
    if (table != nullptr && itaTable_ == nullptr)
        throw std::runtime_error("The Italian model needs the Italian loan table");
}

bool AlgoITA::TextIs(const DataFieldBase& column, int row, std::string_view name) {
    // A cell the tape left empty has no text.
    if (column.IsNull(row)) return false;
    switch (column.TypeCode()) {
        case DataFieldType::kList: {
            // The item name, not its display text; a list column without a
            // list holds bare codes.
            const auto& list = static_cast<const DataFieldList&>(column);
            return list.list_ != nullptr && list.list_->GetNameOfValue(list.GetInt(row)) == name;
        }
        case DataFieldType::kText:
            return static_cast<const DataFieldText&>(column).GetTextRef(row) == name;
        default:
            return false;
    }
}

bool AlgoITA::IsResidential(int row) const {
    return TextIs(LUMO_COLUMN(Ita(), propPropertyType, row), row, "Residential");
}
