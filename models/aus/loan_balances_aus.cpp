#include "models/aus/loan_balances_aus.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/parallel_groups.h"

LoanBalanceTerms LoanBalanceTerms::Of(double balance, double rate, int term, int lastMonth) {
    LoanBalanceTerms terms;
    terms.balance = balance;
    terms.rate = rate;
    terms.term = term;
    terms.months = std::max(std::min(term, lastMonth), 0);
    if (terms.months >= 1) terms.payment = rate == 0 ? balance / term : rate / (1 - std::pow(1 + rate, -term)) * balance;
    return terms;
}

void PendingLoanBalances::Prepare(std::size_t rows, int lastMonth) {
    pending_.clear();
    const int tasks = std::max(lastMonth, 0) / kMonthsPerTask + 1;
    if (loans_.capacity() != rows || tasks != tasks_) {
        // Room without fill: each loan writes its own cells on the thread
        // that takes it.
        loans_ = CellArray<LoanBalanceTerms>::Allocate(rows);
        starts_ = CellArray<double>::Allocate(rows * static_cast<std::size_t>(tasks - 1));
    }
    rows_ = rows;
    lastMonth_ = std::max(lastMonth, 0);
    tasks_ = tasks;
}

void PendingLoanBalances::Keep(int row, const LoanBalanceTerms& terms) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_)
        throw std::logic_error("The amortisation step ran on a row of no prepared chunk: " + std::to_string(row));
    if (terms.months > lastMonth_)
        throw std::logic_error("The amortisation step kept a loan beyond the profile: " + std::to_string(terms.months));
    loans_.data()[row] = terms;
    // The month-by-month schedule up to the start of the loan's last task.
    const int lastStart = terms.months / kMonthsPerTask * kMonthsPerTask;
    double balance = terms.balance;
    double* const starts = starts_.data() + row;
    for (int month = 1; month <= lastStart; ++month) {
        balance = terms.After(balance, month);
        if (month % kMonthsPerTask == 0) starts[static_cast<std::size_t>(month / kMonthsPerTask - 1) * rows_] = balance;
    }
}

void PendingLoanBalances::AddPending(std::vector<double>& profile) {
    if (pending_.empty()) return;
    if (profile.size() <= static_cast<std::size_t>(lastMonth_))
        throw std::logic_error("The amortisation profile is shorter than the months of its loans");
    const LoanBalanceTerms* const loans = loans_.data();
    const double* const starts = starts_.data();
    double* const sums = profile.data();
    const std::span<const int> order(pending_);
    // Each task owns its months: no two threads write one entry, and every
    // entry takes the loans in their order.
    parallel_groups::ForEachGroupInBlocks(tasks_, 1, static_cast<long long>(order.size()), [&](int task) {
        const int from = task * kMonthsPerTask;
        const int to = from + kMonthsPerTask;
        const double* const taskStarts = task == 0 ? nullptr : starts + static_cast<std::size_t>(task - 1) * rows_;
        for (const int row : order) {
            const LoanBalanceTerms& loan = loans[row];
            if (loan.months < from) continue;
            const int last = std::min(loan.months, to - 1);
            double balance = task == 0 ? loan.balance : taskStarts[row];
            sums[from] += balance;
            for (int month = from + 1; month <= last; ++month) {
                balance = loan.After(balance, month);
                sums[month] += balance;
            }
        }
    });
    pending_.clear();
}
