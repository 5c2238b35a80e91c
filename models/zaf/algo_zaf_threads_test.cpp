// The South African steps write only their own loan's row and take the
// program lock one step at a time: a chunk run on eight threads gives the
// same figures, bit for bit, as on one.

#include <string>

#include <gtest/gtest.h>

#include "core/parallel_groups.h"
#include "models/zaf/testing/zaf_test_support.h"

namespace {

using zaftest::Chunk;

class ThreadCount {
public:
    explicit ThreadCount(int threads) { parallel_groups::SetThreadCount(threads); }
    ~ThreadCount() { parallel_groups::SetThreadCount(0); }
};

std::string RunOn(int threads) {
    constexpr int kLoans = 240;
    Chunk c(kLoans);
    zaftest::WorkedExampleAssumptions(c);
    c.set.aIndexTable.resize(4, c.set.aIndexTable[1]);
    c.set.aJRegions.resize(4, c.set.aJRegions[1]);
    for (int row = 0; row < kLoans; ++row) {
        zaftest::WorkedExampleLoan(c, row);
        c.Cell(c.table.loanID, "L" + std::to_string(row), row);
        c.Cell(c.table.loanBalCurr, std::to_string(500000 + 2000 * row), row);
        c.Cell(c.table.province, std::to_string(1 + row % 3), row);
        c.Cell(c.table.borrEmplType, std::to_string(1 + row % 4), row);
        c.Cell(c.table.loanArrsAmt, std::to_string(2500 * (row % 7)), row);
        c.Cell(c.table.largestArrsAmtInLastThreeMonths, std::to_string(6000 * (row % 9)), row);
        c.Cell(c.table.propAVMProviderLatest, std::to_string(row % 3), row);
        c.Cell(c.table.loanFlagDebtReview, row % 5 == 0 ? "Y" : "N", row);
    }
    ThreadCount count(threads);
    AlgoCountryBaseSuper& a = c.algo;
    // The first pass adds the loans to the pool's sums in loan order.
    parallel_groups::ForEachGroup(kLoans, [&](int row) { a.PrepareLoan(row); });
    a.PrepareScenario(true);
    parallel_groups::ForEachGroup(kLoans, [&](int row) {
        a.CalcLoanPre(row);
        a.CalcLoanTerm(row);
    });
    a.CalcPropertyGroups(kLoans);
    a.CalcPoolConcentration(kLoans, true);
    parallel_groups::ForEachGroup(kLoans, [&](int row) {
        a.CalcDTIBorr(row);
        a.CalcDTIClass(row);
    });
    parallel_groups::ForEachGroup(kLoans, [&](int row) { c.RunFrequency(row); });
    parallel_groups::ForEachGroup(kLoans, [&](int row) { a.CalcMVDHits(row); });
    for (int row = 0; row < kLoans; ++row) a.CalcLoanRecovery(row, true);
    std::string text;
    for (int row = 0; row < kLoans; ++row)
        for (int column = 0; column < c.table.CalculatedFieldCount(); ++column)
            text += c.table.GetCalculatedField(column)->GetText(row) + (column ? "," : "\n");
    return text;
}

TEST(AlgoZAFThreads, OneAndEightThreadsWriteTheSameRows) { EXPECT_EQ(RunOn(1), RunOn(8)); }

}  // namespace
