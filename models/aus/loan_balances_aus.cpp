#include "models/aus/loan_balances_aus.h"

#include <algorithm>
#include <atomic>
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
    if (loans_.capacity() != rows) {
        // Room without fill: each loan writes its own cells on the thread
        // that takes it.
        loans_ = CellArray<LoanBalanceTerms>::Allocate(rows);
        carried_ = CellArray<double>::Allocate(rows);
    }
    rows_ = rows;
    lastMonth_ = std::max(lastMonth, 0);
}

void PendingLoanBalances::Keep(int row, const LoanBalanceTerms& terms) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_)
        throw std::logic_error("The amortisation step ran on a row of no prepared chunk: " + std::to_string(row));
    if (terms.months > lastMonth_)
        throw std::logic_error("The amortisation step kept a loan beyond the profile: " + std::to_string(terms.months));
    loans_.data()[row] = terms;
}

namespace {

// Pending loans a task takes before it lets the next task follow.
constexpr std::size_t kLoansPerStretch = 2048;

// Waits until `done` reaches `least`.
void WaitUntil(const std::atomic<std::size_t>& done, std::size_t least) {
    for (std::size_t seen = done.load(std::memory_order_acquire); seen < least;
         seen = done.load(std::memory_order_acquire))
        done.wait(seen, std::memory_order_acquire);
}

}  // namespace

void PendingLoanBalances::AddPending(std::vector<double>& profile) {
    if (pending_.empty()) return;
    if (profile.size() <= static_cast<std::size_t>(lastMonth_))
        throw std::logic_error("The amortisation profile is shorter than the months of its loans");
    const LoanBalanceTerms* const loans = loans_.data();
    double* const carried = carried_.data();
    double* const sums = profile.data();
    const std::span<const int> order(pending_);
    const int tasks = lastMonth_ / kMonthsPerTask + 1;
    const std::size_t stretches = (order.size() + kLoansPerStretch - 1) / kLoansPerStretch;
    // Stretches of the pending loans each task has finished. A task takes
    // a stretch once the task before it has finished it: the balance that
    // task carried to the task's first month is there, and the task carries
    // the balance of the first month after its own for the next. Each task
    // owns its months (no two threads write one entry, and every entry takes
    // the loans in their order), and each month is worked out once, as in
    // the loan's schedule. The tasks start in order, so the one waited for
    // has always started.
    std::vector<std::atomic<std::size_t>> done(static_cast<std::size_t>(tasks));
    for (auto& count : done) count.store(0, std::memory_order_relaxed);
    parallel_groups::ForEachGroupInBlocks(tasks, 1, static_cast<long long>(order.size()), [&](int task) {
        const int from = task * kMonthsPerTask;
        const int next = from + kMonthsPerTask;
        std::atomic<std::size_t>& finished = done[static_cast<std::size_t>(task)];
        for (std::size_t stretch = 0; stretch < stretches; ++stretch) {
            if (task > 0) WaitUntil(done[static_cast<std::size_t>(task - 1)], stretch + 1);
            const std::size_t end = std::min(order.size(), (stretch + 1) * kLoansPerStretch);
            for (std::size_t at = stretch * kLoansPerStretch; at < end; ++at) {
                const int row = order[at];
                const LoanBalanceTerms& loan = loans[row];
                if (loan.months < from) continue;
                double balance = task == 0 ? loan.balance : carried[row];
                sums[from] += balance;
                const int last = std::min(loan.months, next - 1);
                for (int month = from + 1; month <= last; ++month) {
                    balance = loan.After(balance, month);
                    sums[month] += balance;
                }
                if (loan.months >= next) carried[row] = loan.After(balance, next);
            }
            finished.store(stretch + 1, std::memory_order_release);
            finished.notify_all();
        }
    });
    pending_.clear();
}
