#include "core/tape_columns_read.h"

std::string_view WithoutText(const TapeColumnRead& column) {
    return column.without.empty() ? std::string_view("the run ends at the first loan a step reads it for")
                                  : column.without;
}
