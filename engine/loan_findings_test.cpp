#include "engine/loan_findings.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "config/name_findings.h"
#include "core/data_container.h"

namespace {

// A table without a row number: its loans are named by their rows from 1.
constexpr int kLoans = 400;

// Each thread notes every loan of its own stride, in falling order, three
// times over (a step read in every scenario and both passes): what is told
// must be what one thread noting them in order would tell.
void NoteFromThreads(LoanFindings& findings, const DataContainer& loans) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&findings, &loans, t] {
            for (int pass = 0; pass < 3; ++pass)
                for (int row = kLoans - 1 - t; row >= 0; row -= 8) {
                    findings.NoteOnce("lstMersID lacks the originator", loans, row);
                    if ((row + 1) % 7 == 0) findings.NoteOnce("aMapStateToStateSF lacks the state", loans, row);
                    if (pass == 0 && row >= 100 && row < 110) findings.Note("aIndex has no key", loans, row);
                }
        });
    for (std::thread& thread : threads) thread.join();
}

}  // namespace

// Loans noted from many threads at once, each many times: every finding
// counts its loans once, and the count of loans takes a loan two findings
// noted once as one loan.
TEST(LoanFindingsTest, LoansNotedFromManyThreadsAreCountedOnceEach) {
    const DataContainer loans(nullptr, kLoans);
    LoanFindings findings;
    EXPECT_TRUE(findings.Empty());
    NoteFromThreads(findings, loans);
    EXPECT_FALSE(findings.Empty());
    // Rows 7, 14, ..., 399 for the states: 400 / 7 = 57 loans; the
    // originators every one of the 400; the index key rows 101 to 110.
    EXPECT_EQ(findings.Noted(), (std::vector<std::pair<std::string, long long>>{
                                    {"aIndex has no key", 10},
                                    {"aMapStateToStateSF lacks the state", 57},
                                    {"lstMersID lacks the originator", 400},
                                }));
    name_findings::Clear();
    findings.Tell("Test", "", "loans noted", [](std::size_t found, long long loanCount) {
        return std::to_string(found) + " findings, " + std::to_string(loanCount) + " loans";
    });
    // 400 loans noted once (the states' 57 among them) and the 10 the index
    // finding noted as often as they were read.
    EXPECT_EQ(name_findings::OtherSummaryLines(), std::vector<std::string>{"3 findings, 410 loans"});
    // Told once: a second call says nothing again, and a cleared set is empty.
    name_findings::Clear();
    findings.Tell("Test", "", "loans noted", [](std::size_t, long long) { return std::string("again"); });
    EXPECT_TRUE(name_findings::OtherSummaryLines().empty());
    findings.Clear();
    EXPECT_TRUE(findings.Empty());
    EXPECT_TRUE(findings.Noted().empty());
    name_findings::Clear();
}
