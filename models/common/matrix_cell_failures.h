#pragma once
// How a country set reports a cell of a configured table that it cannot
// store, whatever the binding below it threw.

#include <stdexcept>
#include <string>

#include "config/assumption_text.h"

// Runs `store`, the store of cell [idx1][idx2] of the table `name`: an index
// outside the table ends with "ASSUMPTION MatrixIndex,Assumption: <name>
// [idx1][idx2]", any other failure with the loading failure text of `name`.
template <class Store>
void StoreMatrixCell(const std::string& name, int idx1, int idx2, Store&& store) {
    try {
        store();
    } catch (const std::out_of_range&) {
        throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
    } catch (...) {
        throw std::runtime_error(LoadingErrorText(name));
    }
}
