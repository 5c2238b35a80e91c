#include "models/por/algo_por.h"

#include <stdexcept>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"

AlgoPOR::AlgoPOR(AssumptionsPOR* assumptions) : AlgoCountryBase(assumptions), portuguese_(assumptions) {}

void AlgoPOR::SetCountryDataContainer(DataContainer* table) {
    porTable_ = dynamic_cast<DataContainerPOR*>(table);
    if (table != nullptr && porTable_ == nullptr)
        throw std::runtime_error("The Portuguese model needs the Portuguese loan table");
}

namespace {

std::string BorrowerPropertyKey(DataContainer& dc, int row) {
    std::string key = LUMO_COLUMN(dc, borrowerID, row).GetText(row);
    key += '.';
    LUMO_COLUMN(dc, propertyID, row).AppendText(row, key);
    return key;
}

}  // namespace

std::string AlgoPOR::GetBorrowerGroupKey(int row) { return BorrowerPropertyKey(Table(), row); }

std::string AlgoPOR::GetPropertyGroupKey(int row) { return BorrowerPropertyKey(Table(), row); }

int AlgoPOR::Band(const SpectrumClass* spectrum, std::string_view name, double value, int row) {
    return TruncatedIndex(BoundSpectrum(spectrum, name, row).GetBandID(value));
}

bool AlgoPOR::CellTextIs(const DataFieldBase& column, int row, std::string_view text) {
    // One buffer per thread: the steps run on many loans in parallel loops.
    thread_local std::string cell;
    cell.clear();
    column.AppendText(row, cell);
    return cell == text;
}

void AlgoPOR::CalcLoanRRAndLS(int /*row*/) {}
