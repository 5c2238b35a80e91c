#include "engine/list_item_reads.h"

#include <stdexcept>
#include <string>

#include "engine/algo_step_checks.h"

void ThrowNoListItem(std::string_view list, int row, std::string_view item, std::string_view why) {
    std::string text = AssumptionFailureText(list, row);
    text.append(": ").append(list).append(" has no item ").append(item).append(why);
    throw std::out_of_range(text);
}
