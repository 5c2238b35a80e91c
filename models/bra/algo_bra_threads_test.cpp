/*
 * Runs the loan steps over many rows of one table from several threads and checks that the outcome
 * does not depend on how the rows are shared out. Each test fills its rows on the calling thread
 * first, then sets the thread count and hands one row at a time to the chunk. The rows have the
 * year list in common, which a run may extend.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/parallel_groups.h"
#include "models/bra/testing/bra_test_support.h"

namespace {

using bratest::Chunk;

// Holds a thread count for a scope. The destructor sets 0, not the earlier count, so guards must
// not be nested.
class ThreadCount {
public:
    explicit ThreadCount(int threads) { parallel_groups::SetThreadCount(threads); }
    ~ThreadCount() { parallel_groups::SetThreadCount(0); }
};

TEST(AlgoBRAThreads, AYearTheListLacksIsEnteredOnceAndEveryLoanTakesTheFirstCode) {
    constexpr int kLoans = 400;
    Chunk c(kLoans);
    bratest::WorkedExampleAssumptions(c);
    // Every other loan originated in 2005 or 2006, years the list lacks.
    for (int row = 0; row < kLoans; ++row) {
        bratest::WorkedExampleLoan(c, row);
        c.Cell(c.table.loanID, "L" + std::to_string(row), row);
        // Rows 1, 5, 9 take 2005 and rows 3, 7, 11 take 2006: 100 loans compete to enter each
        // year.
        if (row % 2 == 1) c.Cell(c.table.loanDateOrig, row % 4 == 1 ? "2005-07-01" : "2006-01-31", row);
    }
    const LookupList& years = c.set.GetLookupList("lstYearPropValueIndexator");
    const std::size_t namesBefore = years.NameTableCopy().size();

    ThreadCount eight(8);
    parallel_groups::ForEachGroup(kLoans, [&](int row) { c.Run(row); });

    const auto names = years.NameTableCopy();
    EXPECT_EQ(names.size(), namesBefore + 2);
    EXPECT_EQ(names.count("2005"), 1u);
    EXPECT_EQ(names.count("2006"), 1u);
    // The item count (the value codes) is unchanged.
    EXPECT_EQ(years.ItemCount(), 4);
    for (int row = 0; row < kLoans; ++row)
        ASSERT_EQ(c.table.cLoanYearOrig->GetValue(row), row % 2 == 1 ? 1 : 3) << row;
    // The entered years answer the first code from now on, without entering.
    EXPECT_EQ(years.GetValueOrDefault("2005", -1), 1);
}

TEST(AlgoBRAThreads, OneAndEightThreadsWriteTheSameRows) {
    constexpr int kLoans = 300;
    std::string texts[2];
    const int threads[2] = {1, 8};
    for (int k = 0; k < 2; ++k) {
        // A new chunk for each thread count, so the second pass cannot read results left by the
        // first.
        Chunk c(kLoans);
        bratest::WorkedExampleAssumptions(c);
        for (int row = 0; row < kLoans; ++row) {
            bratest::WorkedExampleLoan(c, row);
            c.Cell(c.table.loanID, "L" + std::to_string(row), row);
            c.Cell(c.table.loanBalCurr, std::to_string(100000 + 1000 * row), row);
            c.Cell(c.table.loanTermMaturityDecim, std::to_string(100 + row % 250), row);
            // Arrears run from 0 to 7, so the cap at six is reached too.
            c.Cell(c.table.loanArrsMonthsList, std::to_string(row % 8), row);
            c.Cell(c.table.PropCountryState, row % 3 ? "2" : "1", row);
            if (row % 5 == 0) c.Cell(c.table.loanDateOrig, "2004-02-02", row);
        }
        ThreadCount count(threads[k]);
        parallel_groups::ForEachGroup(kLoans, [&](int row) { c.Run(row); });
        for (int row = 0; row < kLoans; ++row)
            for (int column = 0; column < c.table.CalculatedFieldCount(); ++column)
                texts[k] += c.table.GetCalculatedField(column)->GetText(row) + (column ? "," : "\n");
    }
    EXPECT_EQ(texts[0], texts[1]);
    // Two empty texts would also compare equal.
    EXPECT_FALSE(texts[0].empty());
}

}  // namespace
