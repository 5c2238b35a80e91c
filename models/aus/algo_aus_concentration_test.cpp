#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/parallel_groups.h"
#include "models/aus/testing/aus_test_support.h"

namespace {

using austest::ChangedLine;
using austest::Chunk;

// The pre-loan loop of the first scenario, by hand: every row, one group
// per row.
void PrepareRows(Chunk& c) {
    c.set.aScenario = 1;
    c.algo.PrepareScenario(true);
    for (int row = 0; row < c.table->RowCount(); ++row) {
        c.algo.CalcLoanPre(row);
        c.algo.CalcLoanTerm(row);
        c.algo.CalcGroupTotalBalBorr({row});
    }
}

// The fixture's single loan of 350000 in Perth 6000 (state WA, region PER):
//   state share RoundDecimals(13, 1) = 1 > 0: excess RoundDecimals(15, (1 -
//   0.5) / 1) = 0.5, hit max(1, 0.5 x (1.2 - 1) + 1) = 1.1; NSW has no
//   balance: 1;
//   region: share 1, hit (1 - 0.6) / 1 x (1.5 - 1) + 1 = 1.2;
//   postcode: share 1, hit (1 - 0.7) / 1 x (2 - 1) + 1 = 1.3, labelled with
//   the display name of region class 2 "PER" and the postcode.
TEST(AlgoAUSConcentration, TheFixtureLoanCarriesAllThreeHits) {
    Chunk c;
    c.Run(1);
    const AssumptionsAUS& a = c.set;
    const AlgoStateAUS& s = c.state;
    EXPECT_EQ(a.acGeographicHit, (std::vector<double>{0, 1, 1.1}));
    EXPECT_EQ(a.acTopRegionString, (std::vector<std::string>{"", "PER"}));
    EXPECT_EQ(a.acTopRegionConcent, (std::vector<double>{350000, 350000}));
    EXPECT_EQ(a.acTopRegionConcentRatio, (std::vector<double>{1, 1}));
    EXPECT_EQ(a.acTopRegionHit, (std::vector<double>{0, 1.2}));
    EXPECT_EQ(a.regionHit_, (std::vector<double>{1, 1, 1.2, 1}));
    // Fewer postcodes than aPostcodeTopNumber (3): only the one met.
    EXPECT_EQ(a.acTopPostcodeString, (std::vector<std::string>{"", "PER (6000)"}));
    EXPECT_EQ(a.acTopPostcodeLimit, (std::vector<double>{350000, 350000}));
    EXPECT_EQ(a.acTopPostcodeActual, (std::vector<double>{1, 1}));
    EXPECT_EQ(a.acTopPostcodeHit, (std::vector<double>{0, 1.3}));
    const DataContainerAUS& t = *c.table;
    EXPECT_DOUBLE_EQ(c.Value(t.cGeographicConcentrationHit), 1.1);
    EXPECT_DOUBLE_EQ(c.Value(t.cRegionConcentrationHit), 1.2);
    EXPECT_DOUBLE_EQ(c.Value(t.cPostcodeConcentrationHit), 1.3);
    EXPECT_EQ(s.poolBalance_, 350000);
    EXPECT_EQ(s.maxBalances_, (std::vector<double>{400000}));

    // Later scenarios keep the lists and hand out the same hits.
    c.Run(2);
    EXPECT_EQ(a.acTopPostcodeString.size(), 2u);
    EXPECT_DOUBLE_EQ(c.Value(t.cPostcodeConcentrationHit), 1.3);
    EXPECT_EQ(s.maxBalances_.size(), 1u);
    EXPECT_EQ(s.poolBalance_, 350000);
}

TEST(AlgoAUSConcentration, ARegionNamedACTIsListedWithHitOne) {
    // Canberra 2600 (region ACT) 350000, share 0.875, would take (0.875 -
    // 0.6) / 0.875 x 0.5 + 1 = 1.157; Perth 50000, share 0.125: 1.
    Chunk c({ChangedLine({{"propPostCodeInt", "2600"}}),
             ChangedLine({{"loanID", "L2"}, {"borrowerID", "B2"}, {"propertyID", "P2"}, {"loanBalCurr", "50000"}})});
    c.Run(1);
    const AssumptionsAUS& a = c.set;
    EXPECT_EQ(a.acTopRegionString, (std::vector<std::string>{"", "ACT", "PER"}));
    EXPECT_EQ(a.acTopRegionConcent, (std::vector<double>{400000, 350000, 50000}));
    EXPECT_EQ(a.acTopRegionConcentRatio, (std::vector<double>{1, 0.875, 0.125}));
    EXPECT_EQ(a.acTopRegionHit, (std::vector<double>{0, 1, 1}));
    EXPECT_EQ(c.Value(c.table->cRegionConcentrationHit, 0), 1.0);
    // The postcodes as well, largest first; Canberra's postcode is over its
    // limit: (0.875 - 0.7) / 0.875 + 1 = 1.2.
    EXPECT_EQ(a.acTopPostcodeString, (std::vector<std::string>{"", "ACT (2600)", "PER (6000)"}));
    EXPECT_DOUBLE_EQ(a.acTopPostcodeHit[1], 1.2);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cPostcodeConcentrationHit, 0), 1.2);
    // State NSW: share 0.875 over 0.6: excess (0.875 - 0.6) / 0.875 =
    // 0.314285714285714, hit 1 + 0.3 x excess.
    EXPECT_NEAR(a.acGeographicHit[1], 1 + 0.3 * 0.275 / 0.875, 1e-14);
    EXPECT_EQ(a.acGeographicHit[2], 1.0);
}

TEST(AlgoAUSConcentration, OnlyTheLargestPostcodesUpToTheTopNumberGetAHit) {
    // Four postcodes of 100000, 400000, 300000 and 200000 (pool 1000000).
    const char* postcodes[4] = {"2100", "2000", "6000", "6100"};
    const char* balances[4] = {"100000", "400000", "300000", "200000"};
    std::vector<std::string> lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back(ChangedLine({{"loanID", "L" + std::to_string(i)}, {"propPostCodeInt", postcodes[i]},
                                     {"loanBalCurr", balances[i]}}));
    Chunk c(lines);
    c.set.aPostcodeLimit = 0.1;
    c.Run(1);
    const AssumptionsAUS& a = c.set;
    EXPECT_EQ(a.acTopPostcodeString,
              (std::vector<std::string>{"", "SYD (2000)", "PER (6000)", "PER (6100)"}));
    EXPECT_EQ(a.acTopPostcodeLimit, (std::vector<double>{900000, 400000, 300000, 200000}));
    EXPECT_DOUBLE_EQ(a.acTopPostcodeActual[0], 0.9);
    // (0.4 - 0.1) / 0.4 + 1 = 1.75; (0.3 - 0.1) / 0.3 + 1; (0.2 - 0.1) / 0.2 + 1.
    EXPECT_DOUBLE_EQ(a.acTopPostcodeHit[1], 1.75);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cPostcodeConcentrationHit, 1), 1.75);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cPostcodeConcentrationHit, 3), 1.5);
    // The smallest postcode keeps the column's default.
    EXPECT_EQ(a.postcodeHit_.count(2100), 0u);
    EXPECT_EQ(c.Value(c.table->cPostcodeConcentrationHit, 0), 1.0);
    // Regions: SYD 500000 and PER 500000 tie; the lower class comes first.
    EXPECT_EQ(a.acTopRegionString, (std::vector<std::string>{"", "SYD", "PER"}));
    EXPECT_EQ(c.state.maxBalances_, (std::vector<double>{400000, 400000, 400000, 400000}));
}

TEST(AlgoAUSConcentration, ExcludedLoansCountInTheListsAndLoseTheirBalanceLast) {
    Chunk c({ChangedLine({}), ChangedLine({{"loanID", "L2"}, {"propPostCodeInt", "2000"}, {"loanBalCurr", "150000"}})});
    c.algo.ExcludeLoan(1);
    PrepareRows(c);
    c.algo.CalcPoolConcentration(2, true);
    const AssumptionsAUS& a = c.set;
    // Shares of the whole pool of 500000: WA 0.7, NSW 0.3.
    EXPECT_NEAR(a.acGeographicHit[2], 1 + 0.2 * (0.7 - 0.5) / 0.7, 1e-14);
    EXPECT_EQ(a.acTopPostcodeLimit, (std::vector<double>{500000, 350000, 150000}));
    EXPECT_EQ(c.state.maxBalances_, (std::vector<double>{400000, 400000}));
    // The excluded row has its hits, then its balance cleared; T holds the
    // included loan only.
    EXPECT_EQ(c.Value(c.table->cGeographicConcentrationHit, 1), 1.0);
    EXPECT_EQ(c.Value(c.table->loanBalCurr, 1), 0.0);
    EXPECT_EQ(c.Value(c.table->loanBalCurr, 0), 350000);
    EXPECT_EQ(c.state.poolBalance_, 350000);
}

TEST(AlgoAUSConcentration, TheStateShareIsRoundedBeforeItsExcessIsTaken) {
    // WA holds 0.50000000000001 of the pool: rounded to 13 decimals it is
    // the limit 0.5, so the hit is exactly 1.
    Chunk c({ChangedLine({{"loanBalCurr", "500000.00000001"}}),
             ChangedLine({{"loanID", "L2"}, {"propPostCodeInt", "2000"}, {"loanBalCurr", "499999.99999999"}})});
    c.Run(1);
    EXPECT_EQ(c.set.acGeographicHit[2], 1.0);
    EXPECT_EQ(c.Value(c.table->cGeographicConcentrationHit, 0), 1.0);
}

// Enough rows for the per-scenario hits to run in several blocks on the
// team: five postcodes in three states, every seventh loan excluded, and
// balances whose sum depends on the order of addition.
TEST(AlgoAUSConcentration, ManyRowsTakeTheirHitsAndTheLeftToRightPoolBalanceOnAnyNumberOfThreads) {
    constexpr int kRows = 4500;
    const char* postcodes[] = {"6000", "2000", "2600", "6100", "2100"};
    std::vector<std::string> lines;
    for (int k = 0; k < kRows; ++k) {
        const double balance = 50000.0 + (k * 7919 % 100000) + 0.01 * (k % 100) + 0.001 * (k % 7);
        const std::string id = std::to_string(k);
        lines.push_back(ChangedLine({{"loanID", "L" + id},
                                     {"borrowerID", "B" + id},
                                     {"propertyID", "P" + id},
                                     {"propPostCodeInt", postcodes[k % 5]},
                                     {"loanBalCurr", std::to_string(balance)}}));
    }
    std::vector<std::vector<double>> hitsByThreads;
    for (int threads : {1, 2, 8}) {
        Chunk c(lines);
        c.set.aPostcodeLimit = 0.1;
        for (int row = 0; row < kRows; row += 7) c.algo.ExcludeLoan(row);
        parallel_groups::SetThreadCount(threads);
        std::vector<double> hits;
        for (int slot : {1, 2}) {
            c.Run(slot);
            const DataContainerAUS& t = *c.table;
            const AssumptionsAUS& a = c.set;
            double leftToRight = 0.0, rightToLeft = 0.0;
            for (int row = 0; row < kRows; ++row) leftToRight += c.Value(t.loanBalCurr, row);
            for (int row = kRows - 1; row >= 0; --row) rightToLeft += c.Value(t.loanBalCurr, row);
            ASSERT_NE(leftToRight, rightToLeft);  // the order of addition shows
            EXPECT_EQ(std::memcmp(&c.state.poolBalance_, &leftToRight, sizeof(double)), 0) << threads;

            int postcodeHits = 0;
            for (int row = 0; row < kRows; ++row) {
                ASSERT_EQ(c.Value(t.loanBalCurr, row) == 0.0, row % 7 == 0) << row;
                EXPECT_EQ(c.Value(t.cGeographicConcentrationHit, row),
                          a.acGeographicHit[static_cast<std::size_t>(t.cStateClass->GetInt(row))])
                    << row;
                EXPECT_EQ(c.Value(t.cRegionConcentrationHit, row),
                          a.regionHit_[static_cast<std::size_t>(t.cRegionClass->GetInt(row))])
                    << row;
                const auto listed = a.postcodeHit_.find(std::stoi(postcodes[row % 5]));
                const double postcodeHit = listed == a.postcodeHit_.end() ? 1.0 : listed->second;
                EXPECT_EQ(c.Value(t.cPostcodeConcentrationHit, row), postcodeHit) << row;
                postcodeHits += postcodeHit > 1.0;
                for (const DataFieldBase* column :
                     {t.cGeographicConcentrationHit, t.cRegionConcentrationHit, t.cPostcodeConcentrationHit})
                    hits.push_back(c.Value(column, row));
            }
            // The three largest postcodes (of 900 rows each) are over the
            // limit of 0.1; the other two keep the column's 1.
            EXPECT_EQ(postcodeHits, 3 * kRows / 5);
        }
        parallel_groups::SetThreadCount(1);
        hitsByThreads.push_back(std::move(hits));
    }
    EXPECT_EQ(hitsByThreads[1], hitsByThreads[0]);
    EXPECT_EQ(hitsByThreads[2], hitsByThreads[0]);
}

TEST(AlgoAUSConcentration, AClassOutsideItsListEndsTheRun) {
    Chunk c;
    PrepareRows(c);
    c.table->cRegionClass->SetInt(0, 4);
    try {
        c.algo.CalcPoolConcentration(1, true);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "invalid vector<T> subscript,assumption lstCountryRegion,Loan: 0");
    }
    c.table->cRegionClass->SetInt(0, 2);
    c.table->cStateClass->SetInt(0, 3);
    try {
        c.algo.CalcPoolConcentration(1, false);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "ASSUMPTION,lstCountryState,Loan: 0");
    }
}

}  // namespace
