#pragma once
// Totals of a borrower or property group that every loan of the group
// carries: one pass over the group adds up each loan column, a second writes
// each total on every loan.

#include <span>

#include "results/algo_country_base_super.h"

class DataFieldBase;
class DataFieldDecimal;

// A loan column and the column that takes its total over the group.
struct GroupSum {
    const DataFieldBase* from;
    DataFieldDecimal* to;
};

// The most sums one call takes.
inline constexpr std::size_t kMostGroupSums = 32;

// Adds up each `from` column over the group's loans in group order (as
// GetNumber reads them, from 0) and sets the total in its `to` column on
// every loan of the group. More than kMostGroupSums sums throw
// std::length_error.
void SpreadGroupSums(const LoanGroup& group, std::span<const GroupSum> sums);
