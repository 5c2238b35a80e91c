/*
 * Builds the Portuguese algorithm, keeps a typed pointer to the chunk's table and forms the key
 * that groups its loans.
 */
#include "models/por/algo_por.h"

#include <stdexcept>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"

AlgoPOR::AlgoPOR(AssumptionsPOR* assumptions) : AlgoCountryBase(assumptions), portuguese_(assumptions) {}

void AlgoPOR::SetCountryDataContainer(DataContainer* table) {
    porTable_ = dynamic_cast<DataContainerPOR*>(table);
    // A null table passes and leaves porTable_ null, so Por() must not be used then.
    if (table != nullptr && porTable_ == nullptr)
        throw std::runtime_error("The Portuguese model needs the Portuguese loan table");
}

namespace {

std::string BorrowerPropertyKey(DataContainer& dc, int row) {
    std::string key = LUMO_COLUMN(dc, borrowerID, row).GetText(row);
    // Without the dot, 1 with 23 and 12 with 3 would share key 123.
    key += '.';
    LUMO_COLUMN(dc, propertyID, row).AppendText(row, key);
    return key;
}

}  // namespace

std::string AlgoPOR::GetBorrowerGroupKey(int row) { return BorrowerPropertyKey(Table(), row); }

std::string AlgoPOR::GetPropertyGroupKey(int row) { return BorrowerPropertyKey(Table(), row); }

void AlgoPOR::CalcLoanRRAndLS(int /*row*/) {}
