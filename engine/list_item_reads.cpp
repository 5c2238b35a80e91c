/*
 * Joins the list, the item and the reason into one failure text and lets ThrowNamedReadFailure
 * raise it.
 */
#include "engine/list_item_reads.h"

#include <string>

#include "engine/algo_step_checks.h"

void ThrowNoListItem(std::string_view list, int row, std::string_view item, std::string_view why) {
    std::string detail = ": ";
    detail.append(list).append(" has no item ").append(item).append(why);
    ThrowNamedReadFailure(list, row, detail);
}
