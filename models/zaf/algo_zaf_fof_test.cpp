/*
 * Checks how a loan's default frequency is built: the table lookup by class, the product of the
 * hits, and the roll rate that can floor the result. The tests start from the worked one-loan
 * example, change a few cells or assumptions, and run either the whole scenario or one step.
 * Columns that a full run works out itself are forced by hand only just before a single step is
 * called, so the forced values survive.
 */
#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "models/common/program_lock.h"
#include "models/zaf/testing/zaf_test_support.h"

namespace {

using zaftest::Chunk;

// Whether another thread can take the program lock now.
bool LockIsFree() {
    // The attempt needs a thread of its own: a thread that already owns a standard mutex must not
    // try it again, so asking from the caller would prove nothing.
    return std::async(std::launch::async, [] {
               if (!ProgramLock::Mutex().try_lock()) return false;
               // Released on the thread that took it; otherwise the probe itself would leave the
               // lock held.
               ProgramLock::Mutex().unlock();
               return true;
           }).get();
}

TEST(AlgoZAFFrequency, AClassOutsideTheDefaultTableFailsAndReleasesTheLock) {
    const struct {
        double oltvClass, dtiClass;
    } cases[] = {{5, 1}, {1, 4}, {-1, 1}, {1, std::nan("")}};
    for (const auto& k : cases) {
        Chunk c;
        zaftest::WorkedExample(c);
        // Written straight into the class columns, because a scenario run would overwrite them
        // with the classes of the loan's own ratios.
        c.table.cOLTVClass->SetNumber(0, k.oltvClass);
        c.table.cDTIClass->SetNumber(0, k.dtiClass);
        try {
            c.algo.CalcBaseFoF(0);
            ADD_FAILURE() << k.oltvClass << " " << k.dtiClass;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), "invalid vector<T> subscript,assumption aDefaultTable,Loan: 0");
        }
        // The chunk is still alive here, so its destructor cannot be what released the lock.
        EXPECT_TRUE(LockIsFree());
    }
    // A later run in the same process completes.
    Chunk c;
    zaftest::WorkedExample(c);
    auto later = std::async(std::launch::async, [&] { c.RunScenario(); });
    // Waits for the run and rethrows here whatever it threw.
    later.get();
    EXPECT_EQ(c.table.cRatingSceFinalDefProb->GetValue(0), 0.25);
}

TEST(AlgoZAFFrequency, TheVintageHitAndThePriorArrearsFloor) {
    // Prior arrears above three months switch the vintage hit off and floor
    // the probability at 30 %; debt review with the vintage disapplied counts
    // three months of arrears (band 3: 50 %).
    const struct {
        const char* what;
        // 30000 / 10000 is exactly three months and keeps the vintage hit; 30001 is just above and
        // loses it.
        const char* largest12;  // of 10000 scheduled
        const char* arrears;
        const char* debtReview;
        int disapply;
        int vintageAdj;
        double vintage, rollRate;
    } cases[] = {
        {"the example", "0", "10000", "N", 2, 1, 1.05, 0.2},
        {"three months at most", "30000", "10000", "N", 2, 1, 1.05, 0.2},
        {"more than three months", "30001", "10000", "N", 2, 1, 1.0, 0.3},
        {"vintage adjustment off", "0", "10000", "N", 2, 2, 1.0, 0.2},
        {"debt review, vintage kept", "0", "0", "Y", 2, 1, 1.05, 0.0},
        {"debt review, vintage disapplied", "0", "0", "Y", 1, 1, 1.0, 0.5},
        {"disapplied without debt review", "0", "0", "N", 1, 1, 1.05, 0.0},
        {"debt review below its own arrears", "0", "40000", "Y", 1, 1, 1.0, 0.5},
    };
    for (const auto& k : cases) {
        Chunk c;
        zaftest::WorkedExample(c);
        c.Cell(c.table.largestArrsAmtInLastTwelveMonths, k.largest12);
        c.Cell(c.table.loanArrsAmt, k.arrears);
        c.Cell(c.table.loanFlagDebtReview, k.debtReview);
        c.set.aDisapplyVintageAdj = k.disapply;
        c.set.aVintageAdj = k.vintageAdj;
        c.RunScenario();
        EXPECT_DOUBLE_EQ(c.table.cVintageHit->GetValue(0), k.vintage) << k.what;
        EXPECT_DOUBLE_EQ(c.table.cRatingSceRollRate->GetValue(0), k.rollRate) << k.what;
        // Without the 1.05 vintage the probability before banding falls from about 0.0278 to
        // 0.0265, still the 25 % band, so only a roll rate above 0.25 changes the final figure.
        EXPECT_DOUBLE_EQ(c.table.cRatingSceFinalDefProb->GetValue(0), std::max(0.25, k.rollRate)) << k.what;
    }
}

TEST(AlgoZAFFrequency, TheProductHasTwelveFactorsAndNoneOfTheBaseHits) {
    Chunk c;
    zaftest::WorkedExample(c);
    c.RunScenario();
    const double product = c.table.cFoFHitTotal->GetValue(0);
    // The other six factors are 1 in the example.
    EXPECT_NEAR(product, 1.1 * 1.06 * 1.06 * 1.02 * 1.05 * 1.05, 1e-15);
    // Base hits are not factors; "cOLTVGT90PercHit" and the "cPDAdj" are.
    c.table.cFTBHit->SetNumber(0, 3.0);
    c.table.cPayHolidayHit->SetNumber(0, 3.0);
    c.table.cOLTVGT90PercHit->SetNumber(0, 1.5);
    c.set.aPDAdj3 = 2.0;
    // Only the product is worked out again; a base hit wrongly included would triple it.
    c.algo.CalcFoFHitTotal(0);
    EXPECT_EQ(c.table.cPDAdj3->GetValue(0), 2.0);
    EXPECT_NEAR(c.table.cFoFHitTotal->GetValue(0), product * 1.5 * 2.0, 1e-14);
}

TEST(AlgoZAFFrequency, TheHitsOfTheLoansOwnCodes) {
    Chunk c;
    zaftest::WorkedExample(c);
    c.Cell(c.table.borrEmplType, "3");
    c.Cell(c.table.propertyOwnerOccupied, "2");
    c.Cell(c.table.loanPurposeType, "2");
    c.RunScenario();
    // The one loan is the whole pool: shares 1, no room left to any limit.
    EXPECT_EQ(c.table.cEmploymentHit->GetValue(0), 1.2);
    EXPECT_EQ(c.table.cPropertyPurposeHit->GetValue(0), 1.2);
    EXPECT_EQ(c.table.cLoanPurposeHit->GetValue(0), 1.1);
    // Employment code 3 has its own hit but does not count as self-employed in the pool, so the
    // share is 0 and the whole room is charged: 0.3 x 0.2 + 1.
    EXPECT_EQ(c.table.cSelfEmplFollowingRevolving->GetValue(0), 1.06);
    EXPECT_EQ(c.table.cNonOwnerOccupiedFollowingRevolving->GetValue(0), 1.0);
    EXPECT_EQ(c.table.cRemortgageFollowingRevolving->GetValue(0), 1.0);
    EXPECT_EQ(c.table.cUnderwriterHit->GetValue(0), 1.1);
    // The arguments are hit, limit and share. A share above the limit leaves no room, and a hit
    // below 1 lowers the result: (0.9 - 1) x 0.2 + 1 = 0.98.
    EXPECT_EQ(AlgoZAF::CompositionHit(1.3, 0.2, 0.5), 1.0);
    EXPECT_DOUBLE_EQ(AlgoZAF::CompositionHit(1.3, 0.2, 0.1), 1.03);
    EXPECT_DOUBLE_EQ(AlgoZAF::CompositionHit(0.9, 0.2, 0.0), 0.98);
}

}  // namespace
