/*
 * Both conversions run through one template, which calls the number reader on the cell and, when
 * that throws, throws the same type of exception again with a text naming the column, the row and
 * the cell.
 */
#include "engine/tape_cell_numbers.h"

#include <stdexcept>
#include <string>

#include "core/checked_read.h"
#include "engine/algo_step_checks.h"

namespace {

std::string Failure(std::string_view column, std::string_view breaks, int row, std::string_view cell,
                    const char* library) {
    std::string condition(column);
    condition.append(breaks);
    std::string text = CalcFailureText(condition, row);
    text.append(": its cell reads \"").append(cell).append("\" (").append(library).append(")");
    return text;
}

template <class Read>
auto Checked(std::string_view cell, std::string_view column, int row, Read read) {
    try {
        return read(cell);
    } catch (const std::invalid_argument& error) {
        // The type thrown stays the type caught, so a caller can still tell a cell without a
        // number from one out of range; the library's own words go in the brackets at the end.
        throw std::invalid_argument(Failure(column, " is no whole number", row, cell, error.what()));
    } catch (const std::out_of_range& error) {
        throw std::out_of_range(Failure(column, " is beyond the 32-bit whole numbers", row, cell, error.what()));
    }
}

}  // namespace

int TapeCellStoi(std::string_view cell, std::string_view column, int row) {
    return Checked(cell, column, row, [](std::string_view text) { return Stoi(text); });
}

long TapeCellStol(std::string_view cell, std::string_view column, int row) {
    return Checked(cell, column, row, [](std::string_view text) { return Stol(text); });
}
