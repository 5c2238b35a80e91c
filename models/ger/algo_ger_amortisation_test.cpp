// The long-term average curve, the loans' conditional curves and their
// schedules of principal added to the German run state.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/annuity.h"
#include "core/parallel_groups.h"
#include "models/ger/testing/ger_test_support.h"

namespace {

using gertest::Chunk;

class Amortisation : public ::testing::Test {
protected:
    explicit Amortisation(int rows = 1) : c(rows) {
        gertest::SetUpFixtureAssumptions(c);
        for (int row = 0; row < rows; ++row) gertest::SetUpFixtureRow(c, row);
        c.algo.PrepareScenario(true);
    }
    // Runs the steps up to the frequency, which set cRTM, then amortises.
    void Amortise(int row = 0) {
        gertest::RunToFoF(c, row);
        c.algo.CalcLoanAmortisation(row, true);
    }
    Chunk c;
    DataContainerGER& t = c.table;
    AlgoStateGER& state = c.state;
};

TEST_F(Amortisation, TheCurvePointsAreJoinedMonthByMonth) {
    // Points (0, 0), (12, 0.012) and (24, 0.03): 25 months.
    ASSERT_EQ(state.ltAvgFFCurve_.size(), 25u);
    for (int m = 0; m <= 24; ++m) {
        const double expected = m <= 12 ? 0.001 * m : 0.012 + 0.0015 * (m - 12);
        EXPECT_NEAR(state.ltAvgFFCurve_[static_cast<std::size_t>(m)], expected, 1e-17) << m;
    }
    EXPECT_EQ(c.algo.CurveMonths(), 25);
    EXPECT_EQ(c.set.amortisationHorizon_, 600.0);
    EXPECT_EQ(state.installment_.size(), 600u);
    EXPECT_EQ(state.scheduledBalanceChange_.size(), 600u);

    // Built once: a later chunk keeps it; two points of one month add no
    // months between them.
    c.set.aLTAvgFFCurveMths = {0, 0, 12, 12, 24};
    c.set.aLTAvgFFCurveVal = {0, 0, 0.012, 0.02, 0.03};
    c.algo.PrepareScenario(true);
    EXPECT_EQ(state.ltAvgFFCurve_.size(), 25u);
    state.ltAvgFFCurve_.clear();
    c.algo.BuildLongTermFFCurve();
    ASSERT_EQ(state.ltAvgFFCurve_.size(), 26u);
    EXPECT_EQ(state.ltAvgFFCurve_[12], 0.012);
    EXPECT_EQ(state.ltAvgFFCurve_[13], 0.02);
    EXPECT_NEAR(state.ltAvgFFCurve_[14], 0.02 + 0.01 / 12, 1e-17);
}

TEST_F(Amortisation, ACurveThatCannotBeReadAtTheProfilesMonthsIsRefused) {
    const struct {
        std::vector<double> months, values;
        const char* text;
    } cases[] = {
        {{}, {}, "ASSUMPTION Loading,Assumption:: aLTAvgFFCurveMths"},
        {{0, 3, 12}, {0, 0, 0.01}, "ASSUMPTION Loading,Assumption:: aLTAvgFFCurveMths"},    // not from month 0
        {{0, 0, 12, 6}, {0, 0, 0.01, 0.02}, "ASSUMPTION Loading,Assumption:: aLTAvgFFCurveMths"},  // back
        {{0, 0, 600}, {0, 0, 0.1}, "ASSUMPTION Loading,Assumption:: aLTAvgFFCurveMths"},   // past the horizon
        {{0, 0, 12}, {0, 0}, "ASSUMPTION Loading,Assumption:: aLTAvgFFCurveVal"},
    };
    for (const auto& k : cases) {
        state.ltAvgFFCurve_.clear();
        c.set.aLTAvgFFCurveMths = k.months;
        c.set.aLTAvgFFCurveVal = k.values;
        try {
            c.algo.PrepareScenario(true);
            ADD_FAILURE() << k.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), k.text);
        }
    }
    c.set.aLTAvgFFCurveMths = {0, 0, 599};
    c.set.aLTAvgFFCurveVal = {0, 0, 0.1};
    EXPECT_NO_THROW(c.algo.PrepareScenario(true));
    EXPECT_EQ(c.algo.CurveMonths(), 600);
}

TEST_F(Amortisation, TheLoansCurveIsConditionalOnItsSeasoningAndFlatAfterItsMaturity) {
    // The fixture loan: 6 months seasoned (F = 0.006), 18 to run.
    Amortise();
    const std::vector<double>& lt = state.ltAvgFFCurve_;
    const double f6 = lt[6], f5 = lt[5];
    ASSERT_EQ(state.ffCurveLoan_.size(), 25u);
    for (std::size_t k = 0; k <= 24; ++k) {
        const std::size_t reached = std::min<std::size_t>(std::min<std::size_t>(k, 18) + 6, 24);
        EXPECT_EQ(state.ffCurveLoan_[k], (lt[reached] - f6) * (1 - f6)) << k;
    }

    // 5 months seasoned (153 days), 10 to run (304 days): flat from month 11.
    c.Cell(t.loanDateOrig, "2019-08-01");
    t.cRTM->SetNumber(0, 10);
    c.algo.CalcLoanFFCurve(0);
    for (std::size_t k = 0; k <= 10; ++k)
        EXPECT_EQ(state.ffCurveLoan_[k], (lt[k + 5] - f5) * (1 - f5)) << k;
    for (std::size_t k = 11; k <= 24; ++k) EXPECT_EQ(state.ffCurveLoan_[k], state.ffCurveLoan_[10]) << k;

    // Originated after the run date: counts as not seasoned.
    c.Cell(t.loanDateOrig, "2020-06-01");
    t.cRTM->SetNumber(0, 30);
    c.algo.CalcLoanFFCurve(0);
    for (std::size_t k = 0; k <= 24; ++k) EXPECT_EQ(state.ffCurveLoan_[k], lt[k]) << k;
    // Seasoned beyond the curve: the curve's last month.
    c.Cell(t.loanDateOrig, "2010-01-01");
    c.algo.CalcLoanFFCurve(0);
    for (std::size_t k = 0; k <= 24; ++k) EXPECT_EQ(state.ffCurveLoan_[k], 0.0) << k;
}

// The scheduled principal of month k of each profile.
TEST_F(Amortisation, LinearInterestOnlyAndAnnuitySchedules) {
    const struct {
        int type;
        const char* rate;
        int term;
        std::vector<std::pair<int, double>> principal;  // month, amount; every other month 0
    } cases[] = {
        {2, "0.03", 4, {{1, 250}, {2, 250}, {3, 250}, {4, 250}}},   // Linear
        {3, "0.03", 12, {{12, 1000}}},                              // Interest Only
        {1, "0", 4, {{1, 250}, {2, 250}, {3, 250}, {4, 250}}},      // Annuity at 0 %: linear
        {2, "0.03", 0, {}},                                         // nothing left to run
    };
    for (const auto& k : cases) {
        AlgoStateGER fresh;
        Chunk d;
        gertest::SetUpFixtureLoan(d);
        d.Cell(d.table.loanMortgageType, std::to_string(k.type));
        d.Cell(d.table.loanIREffective, k.rate);
        d.Cell(d.table.loanBalCurr, "1000");
        d.algo.PrepareScenario(true);
        gertest::RunToFoF(d);
        d.table.cRTM->SetNumber(0, k.term);
        d.algo.CalcLoanAmortisation(0, true);
        std::vector<double> expected(600, 0.0);
        for (const auto& [month, amount] : k.principal) expected[static_cast<std::size_t>(month)] = amount;
        EXPECT_EQ(d.state.installment_, expected) << k.type << " " << k.term;
        // The balance counts before maturity.
        if (k.term > 0) {
            ASSERT_EQ(d.state.cutOffBalance_.size(), 600u);
            for (int m = 0; m < 600; ++m)
                EXPECT_EQ(d.state.cutOffBalance_[static_cast<std::size_t>(m)], m < k.term ? 1000.0 : 0.0) << m;
        } else {
            EXPECT_TRUE(d.state.cutOffBalance_.empty());
        }
    }

    // The fixture annuity: 150000 over 18 months at 0.25 % a month.
    Amortise();
    for (int k = 1; k <= 18; ++k)
        EXPECT_EQ(state.installment_[static_cast<std::size_t>(k)],
                  -PrincipalPayment(0, 150000, 0, k, 18, 0.0025))
            << k;
    EXPECT_EQ(state.installment_[1], 8157.650112969681);
    EXPECT_EQ(state.installment_[0], 0.0);
    EXPECT_EQ(state.installment_[19], 0.0);
    // Weighted by the balance, for the curve's months only.
    ASSERT_EQ(state.portfolioFFCurve_.size(), 25u);
    for (std::size_t k = 0; k < 25; ++k) EXPECT_EQ(state.portfolioFFCurve_[k], state.ffCurveLoan_[k] * 150000);
}

TEST_F(Amortisation, LoansAreAddedInTheFirstScenarioOnlyAndAccumulate) {
    Amortise();
    const std::vector<double> once = state.installment_;
    c.algo.CalcLoanAmortisation(0, false);
    EXPECT_EQ(state.installment_, once);
    // A later chunk's first scenario keeps what the profiles hold.
    c.algo.PrepareScenario(true);
    c.algo.CalcLoanAmortisation(0, true);
    for (std::size_t k = 0; k < 600; ++k) EXPECT_EQ(state.installment_[k], once[k] + once[k]) << k;
    EXPECT_EQ(state.cutOffBalance_[17], 300000.0);
    EXPECT_EQ(state.cutOffBalance_[18], 0.0);
}

TEST_F(Amortisation, AnUnknownProfileFailsBeforeAnythingIsAdded) {
    gertest::RunToFoF(c);
    const struct {
        const char* type;
        bool outOfRange;
        const char* text;
    } cases[] = {{"4", false,
                  "Invalid mortgage type for loan: 0: assumption aAmmortiser, Cell [4]: <Value>Bullet</Value> is none "
                  "of Annuity, Interest Only and Linear: mortgage type 4 has no repayment profile"},
                 {"0", false,
                  "Invalid mortgage type for loan: 0: assumption aAmmortiser, Cell [0]: <Value></Value> is none of "
                  "Annuity, Interest Only and Linear: mortgage type 0 has no repayment profile"},
                 {"9", true, "ASSUMPTION,aAmmortiser,Loan: 0"}};
    for (const auto& k : cases) {
        c.Cell(t.loanMortgageType, k.type);
        try {
            c.algo.CalcLoanAmortisation(0, true);
            ADD_FAILURE() << k.type;
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(k.outOfRange);
            EXPECT_STREQ(e.what(), k.text);
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(k.outOfRange);
            EXPECT_STREQ(e.what(), k.text);
        }
        EXPECT_EQ(state.installment_, std::vector<double>(600, 0.0));
        EXPECT_TRUE(state.cutOffBalance_.empty());
        EXPECT_TRUE(state.portfolioFFCurve_.empty());
    }
}

// Many annuities at 70 rates, their powers prepared ahead on all threads,
// give exactly the sums of PrincipalPayment loan by loan, in whatever order
// the run walks the rows.
class ManyLoans : public Amortisation {
protected:
    static constexpr int kRows = 5000;
    ManyLoans() : Amortisation(kRows) {
        c.algo.CalcPoolConcentration(kRows, true);
        for (int row = 0; row < kRows; ++row) {
            c.Cell(t.loanBalCurr, std::to_string(50000 + 37 * row) + ".25", row);
            c.Cell(t.loanIREffective, "0.0" + std::to_string(1 + row % 7) + std::to_string(row % 10), row);
            c.Cell(t.loanMortgageType, row % 11 == 0 ? "2" : row % 13 == 0 ? "3" : "1", row);
            gertest::RunToFoF(c, row, false);
            t.cRTM->SetNumber(row, 1 + (row * 7919) % 700);  // some beyond the horizon
            if (row % 17 == 0) t.cLoanCount->SetInt(row, 0);  // not included: never asked for
        }
    }
    // The profile of adding the rows one by one with PrincipalPayment.
    std::vector<double> Expected(const std::vector<int>& order) {
        std::vector<double> sums(600, 0.0);
        for (int row : order) {
            const int n = static_cast<int>(t.cRTM->GetValue(row));
            const double balance = t.loanBalCurr->GetNumber(row);
            const double rate = t.loanIREffective->GetNumber(row) / 12;
            const int type = t.loanMortgageType->GetInt(row);
            for (int k = 1; k < 600; ++k) {
                double principal = 0.0;
                if (type == 3)
                    principal = k == n ? balance : 0.0;
                else if (k <= n)
                    principal = type == 1 ? -PrincipalPayment(0, balance, 0, k, n, rate) : balance / n;
                sums[static_cast<std::size_t>(k)] += principal;
            }
        }
        return sums;
    }
    void ExpectSameBits(const std::vector<double>& actual, const std::vector<double>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        EXPECT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(double)), 0);
    }
};

TEST_F(ManyLoans, TheSumsAreThoseOfPrincipalPaymentLoanByLoan) {
    // Forward, with rows of one borrower far apart and a step back.
    std::vector<int> order;
    for (int row = 0; row < kRows; ++row)
        if (row % 17 != 0 && row != 100) order.push_back(row);
    order.insert(order.begin() + 3000, 100);
    for (int row : order) c.algo.CalcLoanAmortisation(row, true);
    ExpectSameBits(state.installment_, Expected(order));

    // The balance change is the running sum of the principal, when read.
    c.algo.AmortSetCommon(1e9);
    double running = 0.0;
    for (std::size_t k = 0; k < 600; ++k) {
        running = (k == 0 ? 0.0 : running) - state.installment_[k];
        EXPECT_EQ(state.scheduledBalanceChange_[k], running) << k;
    }
}

// Each block of a loop seems to take 100 us, so that the team takes it.
long long handClock = 0;
long long SlowClock() { return handClock += 100000; }

TEST_F(ManyLoans, OneTwoAndEightThreadsSizeTheProfilesOnceAndAddTheLoansInOrder) {
    std::vector<int> order;
    for (int row = 0; row < kRows; ++row)
        if (row % 17 != 0) order.push_back(row);
    const std::vector<double> expected = Expected(order);
    // The balances and weighted curves of the loans added one by one.
    std::vector<double> balances(600, 0.0), weighted(25, 0.0);
    for (int row : order) {
        c.algo.CalcLoanFFCurve(row);
        const double balance = t.loanBalCurr->GetNumber(row);
        const int n = static_cast<int>(t.cRTM->GetValue(row));
        for (int k = 0; k < std::min(n, 600); ++k) balances[static_cast<std::size_t>(k)] += balance;
        for (std::size_t k = 0; k < 25; ++k) weighted[k] += state.ffCurveLoan_[k] * balance;
    }
    const std::vector<double> lastCurve = state.ffCurveLoan_;
    for (int threads : {1, 2, 8}) {
        std::fill(state.installment_.begin(), state.installment_.end(), 0.0);
        state.cutOffBalance_.clear();
        state.portfolioFFCurve_.clear();
        state.ffCurveLoan_.clear();
        parallel_groups::SetThreadCount(threads);
        parallel_groups::SetCostClock(SlowClock);
        parallel_groups::ForEachGroup(static_cast<int>(order.size()), [&](int i) {
            c.algo.CalcLoanAmortisation(order[static_cast<std::size_t>(i)], true);
        });
        parallel_groups::SetCostClock(nullptr);
        // The loop's loans wait until the profiles are read: added then on
        // the same threads.
        EXPECT_EQ(state.cutOffBalance_.size(), 0u) << threads;
        c.algo.AddPendingLoans();
        parallel_groups::SetThreadCount(0);
        ExpectSameBits(state.installment_, expected);
        ExpectSameBits(state.cutOffBalance_, balances);
        ExpectSameBits(state.portfolioFFCurve_, weighted);
        ExpectSameBits(state.ffCurveLoan_, lastCurve);
        // Sized by the first loan to the horizon and the curve's 25 months,
        // which the loans' balances and curves then fill.
        EXPECT_EQ(state.cutOffBalance_.size(), 600u) << threads;
        EXPECT_EQ(state.portfolioFFCurve_.size(), 25u) << threads;
        EXPECT_EQ(state.ffCurveLoan_.size(), 25u) << threads;
    }
}

}  // namespace
