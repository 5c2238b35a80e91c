#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "models/us/testing/us_test_support.h"

namespace {

using ustest::Chunk;
using Cells = std::vector<std::pair<std::string, std::string>>;

// L1 is seasoned 59 months: 12 x (2020 - 2015) - 3 + 1 + 1 (first payment
// in March 2015, run in January 2020). The fixture's hit of a shock of k
// tenths of a percent is 1 + k / 1000.
Chunk Projected(const Cells& cells) {
    Chunk c;
    for (const auto& [name, text] : cells) c.Cell(name, text);
    c.Prepare();
    c.algo().ProjectPaymentShock(0);
    return c;
}

TEST(UsPaymentShock, AFixedRateLoanIsNotProjected) {
    Chunk c = Projected({{"loanCurrCoupon", "0.0412345678"}, {"loanIREffectiveOrig", "0.0412345678"}});
    EXPECT_EQ(c.Number("cRptSeasoning"), 59);
    EXPECT_EQ(c.Number("cRemainingTermToMaturity"), 301);
    EXPECT_EQ(c.Number("cRemainingAmortizationTerm"), 301);
    // 2457033 + 360 x 30.4375 = 2467990.5, truncated.
    EXPECT_EQ(c.Number("cLoanMaturityDate"), 2467990);
    EXPECT_EQ(c.Number("cARMHit"), 1.0);
    EXPECT_EQ(c.Number("cARMCurrCoupon"), 0.04123);
    for (int month = 0; month <= 120; month += 10) {
        EXPECT_EQ(c.Number("cMonthly_payment_" + std::to_string(month)), 0.0) << month;
        EXPECT_EQ(c.Number("cPayment_shock_" + std::to_string(month)), 0.0) << month;
    }
}

TEST(UsPaymentShock, TermsNeverBelowTheirFloors) {
    for (const auto& [term, remaining] : {std::pair{"60", 1}, std::pair{"30", 1}, std::pair{"62", 3}}) {
        Chunk c = Projected({{"loanTermOrig", term}, {"loanTermAmortOrig", "40"}});
        EXPECT_EQ(c.Number("cRemainingTermToMaturity"), remaining) << term;
        EXPECT_EQ(c.Number("cRemainingAmortizationTerm"), 0) << term;  // max(40 - 59, 0)
    }
}

// An interest-only loan whose payment stays the qualifying payment: every
// shock is 0, the hit of no shock is 1.0, and the weights add up to 1, so
// the hit is the floor 1.1 and the coupon the loan's own.
TEST(UsPaymentShock, NoShockGivesTheFloorHit) {
    // Qualifying payment round2(200000 x 0.08333 x 0.04) = 666.64.
    Chunk c = Projected({{"loanOrigIntOnlyTerm", "240"}, {"loanPayInstallmentCurr", "666.64"}});
    EXPECT_EQ(c.Number("cARMHit"), 1.1);
    EXPECT_EQ(c.Number("cARMCurrCoupon"), 0.04);
    EXPECT_EQ(c.Number("cMonthly_payment_0"), 666.64);
    EXPECT_EQ(c.Number("cMonthly_payment_120"), 666.64);
    EXPECT_EQ(c.Number("cPayment_shock_60"), 0);
}

// A qualifying payment of 500 and a payment of 900: a shock of 80 %, 800
// tenths of a percent, beyond the table: the hit of 750, 1.75, for every
// month but month 0, which has no weight.
TEST(UsPaymentShock, AShockBeyondTheTableReadsItsLastHit) {
    Chunk c = Projected({{"loanOrigIntOnlyTerm", "240"}, {"loanPayInstallmentCurr", "900"},
                         {"loanQualificationPayment", "500"}});
    EXPECT_EQ(c.Number("cPayment_shock_0"), 0);
    EXPECT_EQ(c.Number("cPayment_shock_10"), 800);
    EXPECT_EQ(c.Number("cMonthly_payment_0"), 500);
    EXPECT_EQ(c.Number("cMonthly_payment_10"), 900);
    EXPECT_EQ(c.Number("cARMHit"), 1.75);
}

// Three months to maturity (term 62): months 0 to 3 only, and month 3 takes
// all the survival left, so the shocked weights still add up to 1.
TEST(UsPaymentShock, TheLastMonthTakesTheSurvivalLeft) {
    Chunk c = Projected({{"loanTermOrig", "62"}, {"loanOrigIntOnlyTerm", "240"}, {"loanPayInstallmentCurr", "900"},
                         {"loanQualificationPayment", "500"}});
    EXPECT_EQ(c.Number("cRemainingTermToMaturity"), 3);
    EXPECT_EQ(c.Number("cARMHit"), 1.75);
    EXPECT_EQ(c.Number("cMonthly_payment_10"), 0);
    EXPECT_EQ(c.Number("cPayment_shock_10"), 0);
}

// An adjustable interest-only loan fixed for five more months (fixed period
// 64, seasoning 59): its balance stays 180000, so each payment after the
// fixed period is round2(180000 x 0.08333 x R) = round2(14999.4 x R).
// Margin 0.025 and index rate 2 % + 0.01 % a month: fully indexed rates of
// 0.0456 (month 6), 0.0468 (month 18), 0.048 (month 30), 0.0492 (month 42).
// Both caps 0.0012345678, so the capped rate wins at every reset:
//   month 6 (first reset, unrounded): 0.04 + 0.0012345678 = 0.0412345678;
//   month 18: round5(0.0424691356) = 0.04247; month 30: round5(0.0437045678)
//   = 0.0437; month 42: round5(0.0449345678) = 0.04493.
// Payments: months 10 and 20 round2(618.49374...) = 618.49 and
// round2(637.0245) = 637.02; months 30 and 40 655.47; month 50 673.92.
// The qualifying payment is round2(200000 x 0.08333 x 0.04) = 666.64; the
// shock of month 50: round0((673.92 - 666.64) / 666.64 x 1000) = 11.
const Cells kArmCells = {{"loanAmortisationMethod", "2"},  {"loanOrigIntOnlyTerm", "240"},
                         {"loanIniFixedRatePer", "64"},     {"loanSubseqIRResetPer", "12"},
                         {"loanIniIRCapUp", "0.0012345678"}, {"loanSubseqIRUp", "0.0012345678"},
                         {"loanLifetimeMaxIRCap", "0.1"},    {"loanLifetimeMaxIRFloor", "0.02"},
                         {"loanPayInstallmentCurr", "600"},  {"loanIRIndex", "1"}};

TEST(UsPaymentShock, AdjustableRateResets) {
    Chunk c = Projected(kArmCells);
    EXPECT_EQ(c.Number("cMonthly_payment_0"), 666.64);
    EXPECT_EQ(c.Number("cMonthly_payment_10"), 618.49);
    EXPECT_EQ(c.Number("cMonthly_payment_20"), 637.02);
    EXPECT_EQ(c.Number("cMonthly_payment_30"), 655.47);
    EXPECT_EQ(c.Number("cMonthly_payment_40"), 655.47);
    EXPECT_EQ(c.Number("cMonthly_payment_50"), 673.92);
    EXPECT_EQ(c.Number("cPayment_shock_10"), 0);
    EXPECT_EQ(c.Number("cPayment_shock_50"), 11);
    // Every later reset adds 0.00123 (the cap below the indexed rate), so the
    // payment rises by about 18.45 a year: months 60 to 120 (resets in months
    // 54, 66, 78, 90, 102 and 114 to 0.04616, 0.04739, 0.04862, 0.04985,
    // 0.05108 and 0.05231) pay 692.37, 710.82, 729.27, 747.72, 747.72, 766.17
    // and 784.62, shocks round0((P - 666.64) / 666.64 x 1000) of 39, 66, 94,
    // 122, 122, 149 and 177.
    const double payments[] = {692.37, 710.82, 729.27, 747.72, 747.72, 766.17, 784.62};
    const double shocks[] = {39, 66, 94, 122, 122, 149, 177};
    for (int k = 0; k < 7; ++k) {
        const std::string month = std::to_string(60 + 10 * k);
        EXPECT_EQ(c.Number("cMonthly_payment_" + month), payments[k]) << month;
        EXPECT_EQ(c.Number("cPayment_shock_" + month), shocks[k]) << month;
    }
    // Weights: a constant yearly prepayment of 10 % leaves a monthly share
    // 1 - 0.9^0.08333 = 0.0087415 of the survivors, so month i weighs about
    // 0.0087 x 0.9913^(i - 1) and month 120 takes the rest (about 0.35).
    // Summed over the 121 months the hits 1 + SH / 1000 give 1.0890809 (the
    // months before the shocks start carry half the weight), below the floor:
    // the hit is 1.1. The coupon weights the same way 0.04 (months 0 to 5),
    // the first reset's unrounded 0.0412345678 (months 6 to 17) and the later
    // resets: sum 0.0476763553, round5 0.04768.
    EXPECT_EQ(c.Number("cARMHit"), 1.1);
    EXPECT_EQ(c.Number("cARMCurrCoupon"), 0.04768);
}

// A reset period of 0 keeps the first reset's coupon for the rest of the
// projection.
TEST(UsPaymentShock, AResetPeriodOfZeroKeepsTheFirstReset) {
    Cells cells = kArmCells;
    cells.push_back({"loanSubseqIRResetPer", "0"});
    Chunk c = Projected(cells);
    for (int month = 10; month <= 120; month += 10)
        EXPECT_EQ(c.Number("cMonthly_payment_" + std::to_string(month)), 618.49) << month;
}

// Every figure a projection gives a row.
std::vector<double> Figures(const Chunk& c, int row) {
    std::vector<double> figures = {c.Number("cARMHit", row), c.Number("cARMCurrCoupon", row)};
    for (int month = 0; month <= 120; month += 10) {
        figures.push_back(c.Number("cMonthly_payment_" + std::to_string(month), row));
        figures.push_back(c.Number("cPayment_shock_" + std::to_string(month), row));
    }
    return figures;
}

// Two adjustable loans of different fixed periods (rows 0 and 1), before
// any change.
Chunk TwoLoans() {
    Chunk c(2);
    for (int row = 0; row < 2; ++row)
        for (const auto& [name, text] : kArmCells) c.Cell(name, text, row);
    c.Cell("loanIniFixedRatePer", "70", 1);
    return c;
}

void Project(Chunk& c, int scenario, bool first) {
    c.Prepare(scenario, first);
    for (int row = 0; row < c.Rows(); ++row) c.algo().ProjectPaymentShock(row);
}

// Every scenario run projects the loans again. A later run gives what a
// first run with the same terms and tables gives: a changed term of a loan
// or a changed table reaches the loans it concerns, whatever an earlier run
// projected.
TEST(UsPaymentShock, ALaterRunProjectsAsAFirstRunWithTheSameTermsAndTables) {
    struct Change {
        const char* name;
        const char* cell;  // of row 0; null for a table
        void (*table)(AssumptionsUS&);
    };
    const Change changes[] = {
        {"nothing", nullptr, nullptr},
        {"margin", "loanIRMargin", nullptr},
        {"balance", "loanBalCurr", nullptr},
        {"reset period", "loanSubseqIRResetPer", nullptr},
        {"qualifying payment", "loanQualificationPayment", nullptr},
        // Index rate 0 in month 30: the reset takes the margin, 0.025.
        {"index rate", nullptr, [](AssumptionsUS& a) { a.aARMInfoBRate[30] = 0; }},
        // A hit of 2 for every shock lifts the hit above its floor of 1.1.
        {"shock hits", nullptr, [](AssumptionsUS& a) { std::fill(a.aARMInfoShock.begin(), a.aARMInfoShock.end(), 2.0); }},
        // Half the survivors prepay in month 50: the coupon's weights move.
        {"prepayment", nullptr, [](AssumptionsUS& a) { a.aARMInfoCPR[50] = 0.5; }},
        // The qualifying payment amortises instead of paying interest only.
        {"qualifying rule", nullptr, [](AssumptionsUS& a) { a.aQualifyPaymentBool = true; }},
    };
    const std::map<std::string, std::string> newCells = {{"loanIRMargin", "0.01"},
                                                         {"loanBalCurr", "170000"},
                                                         {"loanSubseqIRResetPer", "6"},
                                                         {"loanQualificationPayment", "500"}};
    Chunk original = TwoLoans();
    Project(original, 1, true);
    for (const Change& change : changes) {
        Chunk later = TwoLoans();
        Project(later, 1, true);
        Chunk fresh = TwoLoans();
        for (Chunk* c : {&later, &fresh}) {
            if (change.cell != nullptr) c->Cell(change.cell, newCells.at(change.cell));
            if (change.table != nullptr) change.table(c->set());
        }
        Project(later, 2, false);
        Project(fresh, 2, true);
        EXPECT_EQ(Figures(later, 0), Figures(fresh, 0)) << change.name;
        // A table reaches row 1 too; a cell of row 0 leaves it as it was.
        EXPECT_EQ(Figures(later, 1), Figures(fresh, 1)) << change.name;
        if (change.cell != nullptr) {
            EXPECT_EQ(Figures(later, 1), Figures(original, 1)) << change.name;
        }
        // Each change moves some figure of row 0.
        if (change.cell != nullptr || change.table != nullptr) {
            EXPECT_NE(Figures(fresh, 0), Figures(original, 0)) << change.name;
        } else {
            EXPECT_EQ(Figures(later, 0), Figures(original, 0));
        }
    }
}

}  // namespace
