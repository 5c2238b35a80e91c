/*
 * Keeps one projection for a row and hands it back only while the row's terms stay the same bit
 * for bit. An index for each row leads into a store of entries that are given out in the order
 * rows are first projected, so Find and Keep reach a row's entry without a search. Size has to
 * come first, because until then every row is out of range: Find gives null and Keep does nothing.
 * A loop then asks Find, and on null projects the loan and passes the outcome to Keep.
 */
#include "models/us/payment_shock_memo.h"

#include <cstring>

// Compared as bytes: no padding may hold stray bits.
static_assert(sizeof(PaymentShockTerms) == 15 * sizeof(double) + 6 * sizeof(int));
// Two single values and two arrays of 13 make 28 doubles; a field added to the result has to be
// counted here.
static_assert(sizeof(PaymentShockResult) == (2 + 2 * DataContainerUS::kPaymentColumns) * sizeof(double));

// Makes the row index and the store the same length, which is why the bounds checks in Find and
// Keep need to look at the index alone. Pointers that Find gave out dangle once the store is
// replaced.
void PaymentShockMemo::Size(int rowCount) {
    const auto rows = static_cast<std::size_t>(rowCount > 0 ? rowCount : 0);
    // The same row count keeps every projection, so a caller whose tables changed has to call
    // Forget even when it also calls Size.
    if (rows == entryOfRow_.size()) return;
    entryOfRow_.assign(rows, -1);
    // The entries hold indeterminate values here; the -1 marks set above keep Find from reading
    // one before Keep has written it.
    entries_ = std::make_unique_for_overwrite<Entry[]>(rows);
    taken_.store(0, std::memory_order_relaxed);
}

// Resets the index and the counter together: clearing only the index would let the counter run
// past the end of the store as rows take entries again. The old entries stay in memory but no row
// leads to them.
void PaymentShockMemo::Forget() {
    std::fill(entryOfRow_.begin(), entryOfRow_.end(), -1);
    taken_.store(0, std::memory_order_relaxed);
}

// The pointer leads into the store itself, so it is good only until the row's next Keep or a Size
// that changes the row count.
const PaymentShockResult* PaymentShockMemo::Find(int row, const PaymentShockTerms& terms) const {
    if (row < 0 || static_cast<std::size_t>(row) >= entryOfRow_.size()) return nullptr;
    const int entry = entryOfRow_[static_cast<std::size_t>(row)];
    if (entry < 0) return nullptr;
    const Entry& kept = entries_[static_cast<std::size_t>(entry)];
    // A byte comparison is stricter than comparing numbers: 0.0 and -0.0 count as different, which
    // merely costs a new projection, while a NaN with the same bits matches, where == would never
    // find it equal.
    return std::memcmp(&kept.terms, &terms, sizeof terms) == 0 ? &kept.result : nullptr;
}

// A row takes an entry once and reuses it afterwards, so between two resets no more entries are
// taken than there are rows and the store cannot overflow.
void PaymentShockMemo::Keep(int row, const PaymentShockTerms& terms, const PaymentShockResult& result) {
    if (row < 0 || static_cast<std::size_t>(row) >= entryOfRow_.size()) return;
    // A reference, so that the number taken below is stored as the row's own entry.
    int& entry = entryOfRow_[static_cast<std::size_t>(row)];
    // The loop that ends the scenario run publishes the entry to the next.
    if (entry < 0) entry = taken_.fetch_add(1, std::memory_order_relaxed);
    // Terms and result are replaced together, so the terms that Find compares are those the result
    // was made from.
    entries_[static_cast<std::size_t>(entry)] = {terms, result};
}
