// Market value decline and recovery, on the fixture loan of
// ger_test_support.h (scenario AAA).
//
// The fixture loan: value 300000 x 1.14 = 342000; decline 0.45 (house, MVD
// region 2): 188100. Foreclosure cost max(5000, 0.05 x 342000) = 17100;
// time 1.5 (foreclosure class 1, originated after 2000). Carry on the loan
// at its own 3 % (the scenario gives 0, capped at 5 %): 150000 x 0.03 x 1.5
// = 6750; on the internal prior charge at 4 % capped at 3.5 %: 30000 x 0.035
// x 1.5 = 1575; none on the external prior lien (switched off). Net
// proceeds 188100 - 17100 - 1575 - 0 - 30000 - 20000 = 119425. Loss
// 150000 + 6750 - 119425 = 37325, 0.24883333333333 of the balance; recovery
// (119425 - 6750) / 150000 = 0.75116666666667, without the carry on the
// loan 119425 / 150000 = 0.79616666666667; loss without that carry
// max(150000 - 119425, 6750) / 150000 = 0.20383333333333.

#include <gtest/gtest.h>

#include "models/ger/testing/ger_test_support.h"

namespace {

using gertest::Chunk;

class Recovery : public ::testing::Test {
protected:
    Recovery() { gertest::SetUpFixtureLoan(c); }
    void Run() { gertest::RunToRecovery(c); }
    double Value(DataFieldDecimal* column) { return column->GetValue(0); }
    Chunk c;
    DataContainerGER& t = c.table;
};

TEST_F(Recovery, TheFixtureLoansRecoveryAndLoss) {
    Run();
    EXPECT_EQ(Value(t.cBaseMVD), 0.45);
    EXPECT_NEAR(Value(t.cIndexedPropValue), 342000, 1e-9);
    EXPECT_NEAR(Value(t.cDisPropValue), 188100, 1e-9);
    EXPECT_EQ(Value(t.cIndexedPropValuePostMVDAdj), Value(t.cDisPropValue));
    EXPECT_NEAR(Value(t.cLoanForeclosureCost), 17100, 1e-9);
    EXPECT_EQ(Value(t.cForecloseTime), 1.5);
    EXPECT_NEAR(Value(t.cCarrySecurePart), 6750, 1e-9);
    EXPECT_NEAR(Value(t.cCarryInternal), 1575, 1e-9);
    EXPECT_EQ(Value(t.cCarryExternal), 0.0);
    EXPECT_NEAR(Value(t.cBorrowerLoss), 37325, 1e-9);
    EXPECT_NEAR(Value(t.cLoanLoss), 0.24883333333333, 1e-14);
    EXPECT_NEAR(Value(t.cLoanRR), 0.75116666666667, 1e-14);
    EXPECT_NEAR(Value(t.cLoanRRExclCarryCost), 0.79616666666667, 1e-14);
    EXPECT_NEAR(Value(t.cBorrowerLossExclCarryCosts), 0.20383333333333, 1e-14);
    EXPECT_EQ(Value(t.cLoanLS), 0.0);
}

TEST_F(Recovery, CarryForeclosureAndClassCases) {
    const struct {
        const char* what;
        std::function<void(Chunk&)> change;
        double cost, time, carryLoan, carryInternal, carryExternal, net;
    } cases[] = {
        {"all carry switched off",
         [](Chunk& k) { k.set.aCarryIRSecureBool = k.set.aCarryIRPriorChargeBool = false; }, 17100, 1.5, 0, 0, 0,
         188100 - 17100 - 50000},
        {"the loan's own rate above the cap",
         [](Chunk& k) { k.Cell(k.table.loanIREffective, "0.06"); }, 17100, 1.5, 150000 * 0.05 * 1.5, 1575, 0,
         188100 - 17100 - 1575 - 50000},
        {"the external lien at 6 %",
         [](Chunk& k) { k.set.aCarryIRPriorLienBool = true; }, 17100, 1.5, 6750, 1575, 20000 * 0.06 * 1.5,
         188100 - 17100 - 1575 - 1800 - 50000},
        {"fixed cost only", [](Chunk& k) { k.set.aForeclosureCostBool = false; }, 5000, 1.5, 6750, 1575, 0,
         188100 - 5000 - 1575 - 50000},
        {"class 1.7 counts as 1", [](Chunk& k) { k.set.aPropTypeForclosetoMap = {0, 1.7}; }, 17100, 1.5, 6750, 1575,
         0, 119425},
        {"class 2: the other timing table",
         [](Chunk& k) { k.set.aPropTypeForclosetoMap = {0, 2}; }, 17100, 2.0, 150000 * 0.03 * 2.0,
         30000 * 0.035 * 2.0, 0, 188100 - 17100 - 2100 - 50000},
        {"originated before 2000", [](Chunk& k) { k.Cell(k.table.loanDateOrig, "1999-07-01"); }, 17100, 2.0,
         150000 * 0.03 * 2.0, 30000 * 0.035 * 2.0, 0, 188100 - 17100 - 2100 - 50000},
    };
    for (const auto& k : cases) {
        Chunk d;
        gertest::SetUpFixtureLoan(d);
        k.change(d);
        gertest::RunToRecovery(d);
        const DataContainerGER& u = d.table;
        EXPECT_NEAR(u.cLoanForeclosureCost->GetValue(0), k.cost, 1e-9) << k.what;
        EXPECT_EQ(u.cForecloseTime->GetValue(0), k.time) << k.what;
        EXPECT_NEAR(u.cCarrySecurePart->GetValue(0), k.carryLoan, 1e-9) << k.what;
        EXPECT_NEAR(u.cCarryInternal->GetValue(0), k.carryInternal, 1e-9) << k.what;
        EXPECT_NEAR(u.cCarryExternal->GetValue(0), k.carryExternal, 1e-9) << k.what;
        EXPECT_NEAR(u.cBorrowerLoss->GetValue(0), 150000 + k.carryLoan - k.net, 1e-9) << k.what;
        EXPECT_NEAR(u.cLoanRR->GetValue(0), (k.net - k.carryLoan) / 150000, 1e-14) << k.what;
        EXPECT_NEAR(u.cLoanRRExclCarryCost->GetValue(0), k.net / 150000, 1e-14) << k.what;
        EXPECT_NEAR(u.cBorrowerLossExclCarryCosts->GetValue(0), (150000 - k.net) / 150000, 1e-14) << k.what;
    }
}

TEST_F(Recovery, PriorChargesAboveTheStressedValueLeaveNothingForTheLoan) {
    c.Cell(t.loanInternalPriorCharge, "200000");
    Run();
    // Carry on the internal charge 200000 x 0.035 x 1.5 = 10500; the net
    // proceeds are 0: the loss is the balance plus its carry.
    EXPECT_NEAR(Value(t.cCarryInternal), 10500, 1e-9);
    EXPECT_EQ(Value(t.cBorrowerLoss), 156750);
    EXPECT_NEAR(Value(t.cLoanLoss), 1.045, 1e-15);
    EXPECT_NEAR(Value(t.cLoanRR), -0.045, 1e-15);  // no lower bound
    EXPECT_EQ(Value(t.cLoanRRExclCarryCost), 0.0);
    EXPECT_EQ(Value(t.cBorrowerLossExclCarryCosts), 1.0);
}

TEST_F(Recovery, NetProceedsAboveTheBalanceCapTheRecoveryRates) {
    c.Cell(t.loanBalCurr, "50000");
    Run();
    // Carry 50000 x 0.03 x 1.5 = 2250; net 119425 as before.
    EXPECT_EQ(Value(t.cBorrowerLoss), 0.0);
    EXPECT_EQ(Value(t.cLoanRR), 1.0);
    EXPECT_NEAR(Value(t.cLoanRRExclCarryCost), 52250.0 / 50000, 1e-15);
    EXPECT_NEAR(Value(t.cBorrowerLossExclCarryCosts), 2250.0 / 50000, 1e-15);  // never below the carry's share
}

TEST_F(Recovery, AFlatTakesTheFlatDeclineTable) {
    c.set.aPropTypetoMap = {0, 1};
    Run();
    EXPECT_EQ(Value(t.cPropertyIndex), 1.0);
    EXPECT_EQ(Value(t.cBaseMVD), 0.35);
    // The flat index table too: 300000 x 1.02.
    EXPECT_NEAR(Value(t.cIndexedPropValue), 306000, 1e-9);
}

}  // namespace
