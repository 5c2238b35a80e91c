#pragma once
// The payment-shock projections of a chunk's loans, kept from one scenario
// run to the next. Every scenario run projects each loan again from the same
// terms and tables, and the 121 months of rounded rates, payments, balances
// and survivals cost more than the rest of the loan's frequency. A kept
// projection serves a row only when every term it was made from is the same
// bit for bit; the owner forgets them all when the tables change.
//
// During a loop each row belongs to one thread: a row's entry is read and
// written by that thread only, and an entry is taken from the shared store
// with one atomic step when a row is first projected.

#include <atomic>
#include <memory>
#include <vector>

#include "models/us/data_container_us.h"

// What a projection reads of its loan.
struct PaymentShockTerms {
    double termOrig;
    double termAmort;
    double interestOnly;
    double remainingTerm;
    double coupon;
    double margin;
    double cap;
    double floor;
    double firstCapUp;
    double laterCapUp;
    double installment;
    double originalRate;
    double originalBalance;
    double qualificationPayment;
    double balance;
    int seasoning;
    int method;
    int fixedPeriod;
    int fixedMonthsLeft;
    int resetPeriod;
    int modifications;
};

// What it gives: the hit and the expected coupon, and the payment and the
// shock of every tenth month.
struct PaymentShockResult {
    double hit;
    double coupon;
    double payment[DataContainerUS::kPaymentColumns];
    double shock[DataContainerUS::kPaymentColumns];
};

class PaymentShockMemo {
public:
    // Room for the rows of a chunk; a new row count forgets every
    // projection. Called between loops only.
    void Size(int rowCount);
    // Forgets every projection. Called between loops only.
    void Forget();
    // The projection kept for the row from the same terms; null without one.
    const PaymentShockResult* Find(int row, const PaymentShockTerms& terms) const;
    // Keeps the row's projection in place of the one it had; a row beyond
    // the sized ones keeps nothing.
    void Keep(int row, const PaymentShockTerms& terms, const PaymentShockResult& result);

private:
    struct Entry {
        PaymentShockTerms terms;
        PaymentShockResult result;
    };

    // The entry of each row; -1 for none.
    std::vector<int> entryOfRow_;
    // As many entries as rows, left uninitialised: only the pages of the
    // entries taken are ever written, about one loan in five being projected.
    std::unique_ptr<Entry[]> entries_;
    std::atomic<int> taken_{0};
};
