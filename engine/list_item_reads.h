#pragma once
// A read of a list by a loan's value (a band's ID, a region code, a
// city's name) that finds no item: the list would answer with its first
// item, a figure the configuration never meant. The run ends naming the
// list, the loan and the item it lacks, as a read outside a table does.

#include <string_view>

// Throws NamedReadFailure (engine/algo_step_checks.h) "ASSUMPTION,<list>,
// Loan: <row>: <list> has no item <item>" followed by `why` (", the band of
// ... for ..."); a step's Guarded keeps what follows the loan after its own
// text.
[[noreturn, gnu::cold]] void ThrowNoListItem(std::string_view list, int row, std::string_view item,
                                             std::string_view why = {});
