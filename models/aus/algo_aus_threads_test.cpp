#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/parallel_groups.h"
#include "models/aus/testing/aus_test_support.h"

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
        for (double v : c.state.amortisationProfile_) pool += number(v);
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

// Each block of a loop seems to take 100 us, so that the team takes every
// loop however small the chunk.
long long handClock = 0;
long long SlowClock() { return handClock += 100000; }

// The fixture's loan under (loanID, borrowerID), with `current` owed.
std::string LoanLine(const std::string& loan, const std::string& borrower, const std::string& current = "350000") {
    return ChangedLine({{"loanID", loan}, {"borrowerID", borrower}, {"propertyID", "P" + loan},
                        {"loanBalCurr", current}});
}

// Every loan is the fixture's: balance B = 400000 and loss severity
// 0.347174546875 (see algo_aus_recovery_test.cpp), so each loan but L5
// adds 138869.81875 to its borrower's first loan. Borrowers B1 (rows 0, 3, 5,
// 11), B2 (1, 2, 8), B3 (4, 10), B4 (6, 7) and B5 (9) interleave, each group a
// block of its own. Eleven "loanID" texts: L3 holds rows 3 and 7 (of two
// borrowers), L5 owes nothing and is not counted: 10 groups.
std::vector<std::string> InterleavedBorrowers() {
    return {LoanLine("L0", "B1"), LoanLine("L1", "B2"),  LoanLine("L2", "B2"),      LoanLine("L3", "B1"),
            LoanLine("L4", "B3"), LoanLine("L5", "B1", "0"), LoanLine("L6", "B4"), LoanLine("L3", "B4"),
            LoanLine("L8", "B2"), LoanLine("L9", "B5"),  LoanLine("L10", "B3"), LoanLine("L11", "B1")};
}

constexpr double kLoanLoss = 138869.81875;

TEST(AlgoAUSThreads, ABorrowersLossesGoToItsFirstLoanAndEachLoanGroupCountsOnceAtOneAndEightThreads) {
    for (int threads : {1, 8}) {
        Chunk c(InterleavedBorrowers());
        parallel_groups::SetThreadCount(threads);
        parallel_groups::SetCostClock(SlowClock);
        for (int slot : {1, 2}) {
            c.Run(slot);
            // Another scenario, another severity, the same for every loan
            // but L5, whose property is worth nothing (CLTV of a balance of
            // 0): in AAA its severity is (400000 + 36000 carry) / 400000.
            const double loss = slot == 1 ? kLoanLoss : 400000 * c.Value(c.table->cLoanLS, 0);
            const double l5 = slot == 1 ? 436000 : 400000 * c.Value(c.table->cLoanLS, 5);
            const std::vector<double> expected = {3 * loss + l5, 3 * loss, 0, 0, 2 * loss, 0, 2 * loss, 0, 0, loss, 0, 0};
            for (int row = 0; row < 12; ++row)
                EXPECT_NEAR(c.Value(c.table->cTotalLoanLossBorr, row), expected[static_cast<std::size_t>(row)], 1e-6)
                    << threads << " threads, slot " << slot << ", row " << row;
            // Counted in the first scenario only.
            EXPECT_EQ(c.state.groupCount_, 10) << threads << " threads, slot " << slot;
        }
        parallel_groups::SetCostClock(nullptr);
        parallel_groups::SetThreadCount(1);
    }
}

// A second chunk of the run, on the same algorithm and run state.
struct NextChunk {
    NextChunk(Chunk& c, const std::vector<std::string>& lines) : chunk(c) {
        manager = std::make_unique<AlgoManager>(&c.set, &c.algo, static_cast<int>(lines.size()), austest::kAustralia);
        xercesc::DOMDocument* document = c.parser.Parse(c.config.Path());
        const xercesc::DOMElement* country = xmldom::FirstChild(document->getDocumentElement(), "Country");
        manager->ReadFieldDefinitions(
            ReadFieldSection(ConfigElement::Fragment(
                xmldom::FirstChild(xmldom::FirstChild(country, "RezaDedi"), "FieldsAndBaseValidation"),
                "Country/RezaDedi/FieldsAndBaseValidation")),
            false);
        table = dynamic_cast<DataContainerAUS*>(manager->GetDataContainer());
        c.algo.SetDataContainer(table);
        for (const std::string& line : lines) manager->AddDataRow(line + "\n");
    }
    Chunk& chunk;
    std::unique_ptr<AlgoManager> manager;
    DataContainerAUS* table = nullptr;
};

TEST(AlgoAUSThreads, AChunkCountsOnlyLoanGroupsNoChunkBeforeItCountedAndKeepsItsBorrowersLosses) {
    for (int threads : {1, 8}) {
        Chunk c(InterleavedBorrowers());
        parallel_groups::SetThreadCount(threads);
        parallel_groups::SetCostClock(SlowClock);
        c.Run(1);
        ASSERT_EQ(c.state.groupCount_, 10);
        // L3 and L9 were counted by the first chunk, L5 was not (it owed
        // nothing): L5, L20 and L21 are new, 13 groups. B1's loans of this
        // chunk add into its first loan here, row 1.
        NextChunk next(c, {LoanLine("L20", "B7"), LoanLine("L3", "B1"), LoanLine("L5", "B8"), LoanLine("L21", "B1"),
                           LoanLine("L9", "B7")});
        c.set.aScenario = 1;
        next.manager->Run(true, 0);
        EXPECT_EQ(c.state.groupCount_, 13) << threads;
        const std::vector<double> expected = {2 * kLoanLoss, 2 * kLoanLoss, kLoanLoss, 0, 0};
        for (int row = 0; row < 5; ++row)
            EXPECT_NEAR(next.table->cTotalLoanLossBorr->GetNumber(row), expected[static_cast<std::size_t>(row)], 1e-6)
                << threads << " threads, row " << row;
        parallel_groups::SetCostClock(nullptr);
        parallel_groups::SetThreadCount(1);
    }
}

TEST(AlgoAUSThreads, OneAndEightThreadsGiveTheSameColumnsListsAndSums) {
    const std::vector<std::string> one = RunAndRecord(1);
    const std::vector<std::string> eight = RunAndRecord(8);
    ASSERT_EQ(one.size(), eight.size());
    for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], eight[i]) << i;
}

}  // namespace
