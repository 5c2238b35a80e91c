/*
 * Binds the Irish algorithm to its typed assumption set and loan table, and turns a band number
 * back into its bound.
 */
#include "models/irl/algo_irl.h"

#include <stdexcept>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"

AlgoIRL::AlgoIRL(AssumptionsIRL* assumptions) : AlgoCountryBase(assumptions), irish_(assumptions) {}

void AlgoIRL::SetCountryDataContainer(DataContainer* table) {
    irlTable_ = dynamic_cast<DataContainerIRL*>(table);
    // A null table passes and clears the typed pointer, which Irl() then must not dereference.
    if (table != nullptr && irlTable_ == nullptr)
        throw std::runtime_error("The Irish model needs the Irish loan table");
}

int AlgoIRL::LowerBoundOfBand(const SpectrumClass* spectrum, std::string_view name, int band, int row) {
    const SpectrumClass& bands = BoundSpectrum(spectrum, name, row);
    // Bands count from 1 and bounds from 0: with four bounds, band 4 reads position 3 and band 5
    // throws.
    const int position = band - 1;
    if (position < 0 || position >= bands.GetNumberOfBounds())
        throw std::out_of_range(AssumptionFailureText(name, row));
    return TruncatedIndex(bands.GetLowerBound(position));
}

// The Irish product of hits has no vintage factor.
void AlgoIRL::CalcDiffVintageHit(int /*row*/) {}
