#include "models/ger/loan_schedules_ger.h"

#include <algorithm>

#include "core/annuity.h"
#include "core/parallel_groups.h"

void AnnuityPrincipals(const ScheduleTerms& terms, int last, double* out) {
    // The same operations as PrincipalPayment, with the power of the whole
    // term taken once.
    const PrincipalSchedule schedule(0, terms.months, terms.rate, 0.0);
    const double payment = schedule.Payment(terms.balance);
    for (int k = 1; k <= last; ++k)
        out[k - 1] = -schedule.Principal(terms.balance, payment, schedule.Growth(k), k);
}

int LastScheduledMonth(const ScheduleTerms& terms, int horizonMonths) {
    return std::max(0, std::min(terms.months, horizonMonths - 1));
}

void ScheduleWindow::Build(int first, int count, int horizonMonths,
                           const std::function<ScheduleTerms(int)>& termsOf) {
    first_ = first;
    count_ = std::max(0, count);
    horizonMonths_ = horizonMonths;
    terms_.resize(static_cast<std::size_t>(count_));
    offsets_.assign(static_cast<std::size_t>(count_) + 1, 0);
    for (int i = 0; i < count_; ++i) {
        const ScheduleTerms terms = termsOf(first + i);
        terms_[static_cast<std::size_t>(i)] = terms;
        const int months = terms.IsAnnuity() ? LastScheduledMonth(terms, horizonMonths) : 0;
        offsets_[static_cast<std::size_t>(i) + 1] = offsets_[static_cast<std::size_t>(i)] + static_cast<std::size_t>(months);
    }
    principals_.resize(offsets_.back());
    parallel_groups::ForEachGroup(count_, [this](int i) {
        const auto at = static_cast<std::size_t>(i);
        const std::size_t months = offsets_[at + 1] - offsets_[at];
        if (months != 0) AnnuityPrincipals(terms_[at], static_cast<int>(months), principals_.data() + offsets_[at]);
    });
}

const double* ScheduleWindow::Find(int row, const ScheduleTerms& terms, int horizonMonths) const {
    if (!Covers(row) || horizonMonths != horizonMonths_) return nullptr;
    const auto at = static_cast<std::size_t>(row - first_);
    if (!(terms_[at] == terms) || !terms.IsAnnuity()) return nullptr;
    return principals_.data() + offsets_[at];
}

void ScheduleWindow::Clear() {
    first_ = 0;
    count_ = 0;
}
