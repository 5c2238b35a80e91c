#pragma once
// The pool's scheduled balance profile, month by month, from its loans. A
// loan is kept as the few figures its balances follow from, never as its
// whole schedule: copying up to 601 months per loan so that they could be
// added in the loans' order later cost more than working them out. The
// loans are added month by month instead, each run of months on one thread
// taking the loans in their order, so that each month's sum is exactly that
// of adding the loans one after the other, whatever the number of threads.

#include <cstddef>
#include <span>
#include <vector>

#include "core/cell_array.h"

// What one loan's balances follow from. Month 0 is the current balance;
// each month after it is one annuity step on the balance before with the
// instalments left (a level payment), the last instalment repays the rest
// (0), and at a rate of 0 the balance falls by an equal part every month.
struct LoanBalanceTerms {
    double balance = 0.0;
    // The monthly rate, and the level payment the rate gives.
    double rate = 0.0;
    double payment = 0.0;
    // The instalments left, and the last month of the profile the loan
    // reaches (the instalments left, within the profile; 0 for none).
    int term = 0;
    int months = 0;

    // The terms of a loan of `balance` with `term` instalments left at the
    // monthly `rate`, over a profile of months 0 to `lastMonth`.
    static LoanBalanceTerms Of(double balance, double rate, int term, int lastMonth);

    // The balance of month `month` (1 <= month <= term) after `before`, the
    // balance of the month before: exactly the serial schedule's step.
    double After(double before, int month) const {
        if (month == term) return 0.0;
        if (rate == 0) return balance * (term - month) / term;
        return before * (1 + rate) - payment;
    }
};

// The loans of a chunk by row, and those not yet added to the profile.
class PendingLoanBalances {
public:
    // Months of a task of the adding.
    static constexpr int kMonthsPerTask = 32;

    // Room for the loans of a chunk of `rows` rows, over a profile of months
    // 0 to `lastMonth` (keeps the room when it already fits); pending loans
    // are forgotten.
    void Prepare(std::size_t rows, int lastMonth);
    // Keeps the terms of the loan of `row`. Safe from several threads for
    // different rows. std::logic_error for a row the room does not hold or
    // terms beyond Prepare's last month.
    void Keep(int row, const LoanBalanceTerms& terms);
    // The loan of `row` (kept) joins the pending loans, after those before.
    void Join(int row) { pending_.push_back(row); }
    bool HasPending() const { return !pending_.empty(); }
    // Adds each pending loan's balances to profile[0..months], in the
    // loans' order, on all threads when they are many; forgets them.
    // std::logic_error when the profile holds fewer months than Prepare's.
    void AddPending(std::vector<double>& profile);
    void Forget() { pending_.clear(); }

private:
    std::size_t rows_ = 0;
    int lastMonth_ = 0;
    CellArray<LoanBalanceTerms> loans_;
    // Per row, the loan's balance in the first month of the task that takes
    // it next, carried there by the task before.
    CellArray<double> carried_;
    std::vector<int> pending_;
};
