/*
 * Ranks rows or list items by size and reads sums, values or names from the front of the ranking.
 * TOP gathers a pair for each row, cuts the buffer back when it grows too long, and settles the
 * result only when read, after chunks have been merged. The actions see no rows: their first read
 * sorts the list's items once, and later reads use that order.
 */
#include "results/top_operators.h"

#include "results/bucket_operators.h"
#include "results/result_functor_leaves.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Compares keys only, so which of several rows with equal keys survives a cut is not defined, and
// their values may differ.
bool LargerKey(const std::pair<double, double>& a, const std::pair<double, double>& b) { return a.first > b.first; }

}  // namespace

void ResultFunctorExprTop::AddArg(ResultFunctorBase* node) {
    args_.push_back(node);
    // The first two arguments are enough to run, so binding happens here and sets the key as
    // value; a third argument then replaces that value.
    if (args_.size() == 2) BindArgs();
    if (args_.size() == 3) value_ = args_[2];
    if (args_.size() == 4) counts_ = RequireList(args_[3], "TOP");
}

void ResultFunctorExprTop::BindArgs() {
    n_ = ToInt(args_[0]->GetResult());
    // N may not exceed the buffer limit, as a cut at the limit must still keep N pairs.
    if (n_ < 0 || n_ > static_cast<int>(kTopBufferLimit)) throw std::out_of_range("TOP count out of range");
    key_ = args_[1];
    value_ = args_[1];
    buffer_.clear();
}

void ResultFunctorExprTop::Prune() {
    if (buffer_.size() <= static_cast<std::size_t>(n_)) return;
    // Moves the N largest keys to the front without ordering them, which is cheaper than a sort
    // and enough for a sum.
    std::nth_element(buffer_.begin(), buffer_.begin() + n_, buffer_.end(), LargerKey);
    buffer_.resize(static_cast<std::size_t>(n_));
}

double ResultFunctorExprTop::CalcDatarow(int row) {
    const double key = key_->CalcDatarow(row);
    // Without a value argument the key is the value and is read once per row.
    const double value = value_ == key_ ? key : value_->CalcDatarow(row);
    buffer_.emplace_back(key, value);
    if (buffer_.size() >= kTopBufferLimit) Prune();
    return 0.0;
}

double ResultFunctorExprTop::GetResult() {
    Prune();
    double total = 0.0;
    for (const auto& pair : buffer_) total += pair.second;
    return total;
}

double ResultFunctorExprTop::GetResultAt(int index) {
    if (counts_ == nullptr) throw std::runtime_error("TOP read by index needs a count list");
    // The index is a value code of the list; its display name carries the count, so "2 loans" sums
    // two rows.
    const int m = ToInt(LeadingNumber(counts_->GetDisplayNameOfValue(index)));
    Prune();
    if (m <= 0) return 0.0;
    const std::size_t take = std::min(static_cast<std::size_t>(m), buffer_.size());
    // Only reorders the buffer, so reads may come in any order and GetResult still finds its
    // pairs.
    std::partial_sort(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(take), buffer_.end(),
                      LargerKey);
    double total = 0.0;
    for (std::size_t i = 0; i < take; ++i) total += buffer_[i].second;
    return total;
}

void ResultFunctorExprTop::MergeResult(ResultFunctorBase* other) {
    auto* theirs = dynamic_cast<ResultFunctorExprTop*>(other);
    if (theirs == nullptr) return;
    // Pairs a chunk has already cut cannot matter: with the same N, that chunk holds N keys at
    // least as large.
    buffer_.insert(buffer_.end(), theirs->buffer_.begin(), theirs->buffer_.end());
    if (buffer_.size() >= kTopBufferLimit) Prune();
}

void ResultFunctorRanking::BindArgs() {
    list_ = RequireList(actionArgs_[0], actionArity_ == 4 ? "ACTIONSORT" : "ACTIONTOPLIST");
    values_ = actionArgs_[1];
    count_ = actionArgs_.back();
}

void ResultFunctorRanking::Sort() {
    const int n = list_->GetItemCount();
    ranked_.clear();
    // Code 0 goes in first, and the stable sort keeps it ahead of other items with value 0;
    // negative values rank below it.
    ranked_.emplace_back(0, 0.0);
    for (int code = 1; code < n; ++code) ranked_.emplace_back(code, values_->GetResultAt(code));
    std::stable_sort(ranked_.begin(), ranked_.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const int keep = ToInt(count_->GetResult());
    if (keep < 0)
        ranked_.clear();
    else if (static_cast<std::size_t>(keep) < ranked_.size())
        ranked_.resize(static_cast<std::size_t>(keep));
    sorted_ = true;
}

int ResultFunctorRanking::RankedCode(int i, double* value) {
    if (!sorted_) Sort();
    // The count is read again at index i, so it can stop a read earlier than the cut did. On -1
    // the caller's value is left untouched.
    if (ToInt(count_->GetResultAt(i)) < i || i < 1 || static_cast<std::size_t>(i) > ranked_.size()) return -1;
    *value = ranked_[static_cast<std::size_t>(i) - 1].second;
    return ranked_[static_cast<std::size_t>(i) - 1].first;
}

void ResultFunctorActionSort::BindArgs() {
    ResultFunctorRanking::BindArgs();
    results_ = actionArgs_[2];
}

double ResultFunctorActionSort::GetResultAt(int index) {
    double value = 0.0;
    const int code = RankedCode(index, &value);
    return code < 0 ? 0.0 : results_->GetResultAt(code);
}

std::string ResultFunctorActionTopList::GetTextResultAt(int index) {
    double value = 0.0;
    const int code = RankedCode(index, &value);
    // A value of 0 gives no name, which also hides code 0, whose value is fixed at 0.
    if (code < 0 || value == 0.0) return {};
    return list_->GetNameOfValue(code);
}
