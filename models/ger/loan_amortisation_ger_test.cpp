// Loans added to the amortisation profiles month by month: a hand-worked
// pool, the loan curve's months after maturity, and many loans on 1, 2 and
// 8 threads giving the sums of adding them one after the other.

#include "models/ger/loan_amortisation_ger.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/parallel_groups.h"

namespace {

using Kind = ScheduleTerms::Kind;

// The long-term curve 0, 0.1, 0.2, 0.3 over months 0 to 3.
LoanCurve Curve(int term, int seasoning) {
    LoanCurve curve;
    curve.term = term;
    curve.seasoning = seasoning;
    curve.first = 0;
    curve.lastMonth = 3;
    curve.length = 4;
    curve.reached = 0.1 * seasoning;
    curve.survived = 1 - curve.reached;
    return curve;
}

LoanAmortisation Loan(Kind kind, int months, double rate, double balance, int seasoning, int horizon = 600) {
    LoanAmortisation loan;
    loan.terms = {kind, months, rate, balance};
    loan.horizon = horizon;
    loan.last = LastScheduledMonth(loan.terms, horizon);
    if (loan.terms.IsAnnuity())
        loan.payment = AnnuityPayment(loan.terms);
    else if (months != 0)
        loan.perMonth = balance / months;
    loan.curve = Curve(months, seasoning);
    return loan;
}

std::vector<double> LongTerm() { return {0.0, 0.1, 0.2, 0.3}; }

TEST(LoanAmortisation, AHandWorkedPool) {
    AlgoStateGER state;
    state.ltAvgFFCurve_ = LongTerm();
    const std::vector<LoanAmortisation> loans = {
        Loan(Kind::Linear, 3, 0.01, 1200, 0),        // 400 a month for 3 months
        Loan(Kind::InterestOnly, 2, 0.01, 500, 1),   // 500 in month 2
        Loan(Kind::Annuity, 2, 0.01, 1000, 2),       // payment 507.51..., principal 497.51 then 502.49
    };
    EXPECT_TRUE(AddLoanAmortisations(loans, state));

    ASSERT_EQ(state.installment_.size(), 600u);
    EXPECT_EQ(state.installment_[0], 0.0);
    EXPECT_NEAR(state.installment_[1], 400 + 497.5124378109453, 1e-9);
    EXPECT_NEAR(state.installment_[2], 400 + 500 + 502.4875621890547, 1e-9);
    EXPECT_EQ(state.installment_[3], 400.0);
    EXPECT_EQ(state.installment_[4], 0.0);

    ASSERT_EQ(state.cutOffBalance_.size(), 600u);
    EXPECT_EQ(state.cutOffBalance_[0], 2700.0);
    EXPECT_EQ(state.cutOffBalance_[1], 2700.0);
    EXPECT_EQ(state.cutOffBalance_[2], 1200.0);
    EXPECT_EQ(state.cutOffBalance_[3], 0.0);

    // Curves: new loan 0, 0.1, 0.2, 0.3; seasoned 1 (maturity 2): 0, 0.09,
    // 0.18, 0.18; seasoned 2 (maturity 2): 0, 0.08, 0.08, 0.08.
    ASSERT_EQ(state.portfolioFFCurve_.size(), 4u);
    const double weighted[] = {0.0, 120 + 45 + 80, 240 + 90 + 80, 360 + 90 + 80};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(state.portfolioFFCurve_[k], weighted[k], 1e-9) << k;
    // The curve of the loan added last.
    ASSERT_EQ(state.ffCurveLoan_.size(), 4u);
    const double last[] = {0.0, 0.08, 0.08, 0.08};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(state.ffCurveLoan_[k], last[k], 1e-15) << k;
}

TEST(LoanAmortisation, LoansWithoutHorizonOrTermAddNothingButTheirCurve) {
    AlgoStateGER state;
    state.ltAvgFFCurve_ = LongTerm();
    const std::vector<LoanAmortisation> none = {Loan(Kind::Linear, 3, 0.01, 1200, 1, 0)};
    EXPECT_FALSE(AddLoanAmortisations(none, state));
    EXPECT_TRUE(state.installment_.empty());
    EXPECT_TRUE(state.cutOffBalance_.empty());
    EXPECT_TRUE(state.portfolioFFCurve_.empty());
    ASSERT_EQ(state.ffCurveLoan_.size(), 4u);
    EXPECT_NEAR(state.ffCurveLoan_[3], 0.18, 1e-15);

    // Nothing left to run: no balance, but its curve (flat from month 0).
    const std::vector<LoanAmortisation> due = {Loan(Kind::Linear, 0, 0.01, 1200, 1)};
    EXPECT_TRUE(AddLoanAmortisations(due, state));
    EXPECT_EQ(state.installment_, std::vector<double>(600, 0.0));
    EXPECT_TRUE(state.cutOffBalance_.empty());
    EXPECT_EQ(state.portfolioFFCurve_, std::vector<double>(4, 0.0));
}

TEST(LoanAmortisation, TheCurveAfterMaturityIsThatOfTheMaturityMonth) {
    const std::vector<double> longTerm = LongTerm();
    const struct {
        int term, first;
        double values[4];
    } cases[] = {
        {3, 0, {0.0, 0.09, 0.18, 0.18}},   // flat from the curve's end only
        {1, 0, {0.0, 0.09, 0.09, 0.09}},
        {-2, 0, {0.0, 0.0, 0.0, 0.0}},     // due: month 0 throughout
        {2, 1, {0.0, 0.09, 0.18, 0.18}},   // the months before `first` are 0
        {0, 1, {0.0, 0.0, 0.0, 0.0}},      // due before `first`
    };
    for (const auto& c : cases) {
        LoanCurve curve = Curve(c.term, 1);
        curve.first = c.first;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(curve.At(longTerm, k), c.values[k], 1e-15) << c.term << " " << k;
    }
}

// Many loans of every kind, some beyond the horizon, added together on 1, 2
// and 8 threads: bit for bit the profiles of adding them one at a time.
TEST(LoanAmortisation, ManyLoansOnAnyNumberOfThreadsAreAddedAsOneAfterTheOther) {
    std::vector<double> longTerm(301);
    for (std::size_t k = 0; k < longTerm.size(); ++k) longTerm[k] = 0.0004 * static_cast<double>(k);
    std::vector<LoanAmortisation> loans;
    for (int i = 0; i < 6000; ++i) {
        const Kind kind = i % 7 == 0 ? Kind::Linear : i % 11 == 0 ? Kind::InterestOnly : Kind::Annuity;
        const double rate = i % 13 == 0 ? 0.0 : 0.001 + 0.0001 * (i % 40);
        LoanAmortisation loan = Loan(kind, (i * 7919) % 700 - 20, rate, 10000 + 37.25 * i, 0);
        loan.curve.lastMonth = 300;
        loan.curve.length = 301;
        loan.curve.seasoning = i % 300;
        loan.curve.reached = longTerm[static_cast<std::size_t>(loan.curve.seasoning)];
        loan.curve.survived = 1 - loan.curve.reached;
        loans.push_back(loan);
    }
    AlgoStateGER serial;
    serial.ltAvgFFCurve_ = longTerm;
    for (const LoanAmortisation& loan : loans) AddLoanAmortisations({&loan, 1}, serial);

    auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
    };
    for (int threads : {1, 2, 8}) {
        AlgoStateGER state;
        state.ltAvgFFCurve_ = longTerm;
        parallel_groups::SetThreadCount(threads);
        AddLoanAmortisations(loans, state);
        parallel_groups::SetThreadCount(0);
        EXPECT_TRUE(same(state.installment_, serial.installment_)) << threads;
        EXPECT_TRUE(same(state.cutOffBalance_, serial.cutOffBalance_)) << threads;
        EXPECT_TRUE(same(state.portfolioFFCurve_, serial.portfolioFFCurve_)) << threads;
        EXPECT_TRUE(same(state.ffCurveLoan_, serial.ffCurveLoan_)) << threads;
    }
}

}  // namespace
