#pragma once
// The scheduled principal of German loans month by month, and a window of
// annuity schedules built ahead on all threads. An annuity's principal takes
// a power of its rate every month, which makes the amortisation pass, whose
// additions must follow the loans' order, the slow part of a German run; the
// window computes the schedules of the next rows in parallel, and the pass
// then only adds them up.

#include <cstddef>
#include <functional>
#include <vector>

// What a loan's schedule depends on.
struct ScheduleTerms {
    enum class Kind : unsigned char { Unknown, Annuity, InterestOnly, Linear };
    Kind kind = Kind::Unknown;
    // Whole months to maturity.
    int months = 0;
    // Monthly rate.
    double rate = 0.0;
    double balance = 0.0;

    bool operator==(const ScheduleTerms&) const = default;
    // Whether the schedule takes powers of the rate: an annuity at a rate
    // other than 0 (at 0 it repays like a linear loan).
    bool IsAnnuity() const { return kind == Kind::Annuity && rate != 0.0; }
};

// The principal of months 1 to `last` of an annuity (the spreadsheet PPMT of
// payments at period end, present value the balance, future value 0, made
// positive) into out[0] to out[last - 1].
void AnnuityPrincipals(const ScheduleTerms& terms, int last, double* out);

// The last month, below `horizonMonths`, in which a loan repays principal:
// its term, cut to the horizon.
int LastScheduledMonth(const ScheduleTerms& terms, int horizonMonths);

class ScheduleWindow {
public:
    // Rows per window: the schedules of at most this many loans are held.
    static constexpr int kRows = 2048;

    // Builds the annuity schedules of rows [first, first + count), with the
    // terms `termsOf` gives for each row, on all threads.
    void Build(int first, int count, int horizonMonths, const std::function<ScheduleTerms(int)>& termsOf);
    // The principals of months 1 to LastScheduledMonth of the row, when the
    // window holds the row's schedule for exactly these terms; else null.
    const double* Find(int row, const ScheduleTerms& terms, int horizonMonths) const;
    bool Covers(int row) const { return row >= first_ && row < first_ + count_; }
    bool IsEmpty() const { return count_ == 0; }
    int End() const { return first_ + count_; }
    void Clear();

private:
    int first_ = 0;
    int count_ = 0;
    int horizonMonths_ = 0;
    std::vector<ScheduleTerms> terms_;
    std::vector<std::size_t> offsets_;
    std::vector<double> principals_;
};
