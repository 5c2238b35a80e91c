#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/parallel_groups.h"
#include "models/aus/aus_test_support.h"

namespace {

using austest::ChangedLine;
using austest::Chunk;

// The pool tape of the fixture, copied under new loan, borrower and
// property keys (the last two lines stay one loan in two parts).
std::vector<std::string> CopiedPool(int copies) {
    const std::vector<std::string> pool = austest::TapeLines("tape_pool.csv");
    std::vector<std::string> lines;
    for (int copy = 0; copy < copies; ++copy)
        for (const std::string& line : pool) {
            const std::string loan = line.substr(line.find(',') + 1, line.find(',', line.find(',') + 1) - line.find(',') - 1);
            const std::string suffix = "_" + std::to_string(copy);
            lines.push_back(ChangedLine({{"loanID", loan + suffix}, {"borrowerID", "B" + loan + suffix},
                                         {"propertyID", "P" + loan + suffix}},
                                        line));
        }
    return lines;
}

// Every cell of every column after each scenario, and the run state's lists
// and sums.
std::vector<std::string> RunAndRecord(int threads) {
    Chunk c(CopiedPool(40));
    parallel_groups::SetThreadCount(threads);
    std::vector<std::string> record;
    const auto number = [](double v) { return std::to_string(v) + "|"; };
    for (int slot = 1; slot <= 6; ++slot) {
        c.Run(slot);
        const DataContainerAUS& t = *c.table;
        for (int k = 0; k < t.CalculatedFieldCount(); ++k) {
            std::string column = t.GetCalculatedField(k)->Name() + ":";
            for (int row = 0; row < t.RowCount(); ++row) column += t.GetCalculatedField(k)->GetText(row) + "|";
            record.push_back(column);
        }
        std::string pool;
        for (double v : c.state.maxBalances_) pool += number(v);
        pool += number(c.state.poolBalance_) + number(c.state.groupCount_);
        record.push_back(pool);
    }
    const AssumptionsAUS& a = c.set;
    std::string lists;
    for (const auto* v : {&a.acGeographicHit, &a.regionHit_, &a.acTopRegionConcent, &a.acTopRegionConcentRatio,
                          &a.acTopRegionHit, &a.acTopPostcodeLimit, &a.acTopPostcodeActual, &a.acTopPostcodeHit})
        for (double x : *v) lists += number(x);
    for (const auto* v : {&a.acTopRegionString, &a.acTopPostcodeString})
        for (const std::string& x : *v) lists += x + "|";
    for (const std::string& text : a.poolTexts_) lists += text + "|";
    record.push_back(lists);
    parallel_groups::SetThreadCount(1);
    return record;
}

TEST(AlgoAUSThreads, OneAndEightThreadsGiveTheSameColumnsListsAndSums) {
    const std::vector<std::string> one = RunAndRecord(1);
    const std::vector<std::string> eight = RunAndRecord(8);
    ASSERT_EQ(one.size(), eight.size());
    for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], eight[i]) << i;
}

}  // namespace
