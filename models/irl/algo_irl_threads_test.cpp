// The Irish steps write only their own loan's row: a chunk run on several
// threads gives the same figures, bit for bit, as the same chunk on one.

#include <exception>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "config/testing/config_fragment.h"
#include "core/matrix.h"
#include "models/irl/testing/irl_test_support.h"

namespace {

using irltest::Chunk;

// Large enough for the remainder patterns in SetUpLoans, the longest of which repeats after 31
// rows, and an even 60 rows for each of the four threads.
constexpr int kRows = 240;

// Fills one chunk with the assumptions of the whole chain. Both chunks get them from here, so a
// difference in the results can only come from the way the rows are run. Codes and class IDs start
// at 1, hence the filler in slot 0 of the tables.
void SetUpAssumptions(Chunk& c) {
    AssumptionsIRL& a = c.set;
    a.aScenario = 1;
    a.aDateRun = Date("2024-06-30");
    a.aIndexStartDate = Date("2015-01-01");
    a.aIndexEndDate = Date("2024-03-31");
    a.aEURIBOR = 0.0385;
    a.aLoanIRMarginDef = 0.025;
    a.aFirstChargeStablisedMargin = 0.03;
    a.aOrigTermDef = 300;
    a.aLoanTermOrigDef = 300;
    a.aBorrTotalNetIncomeMinLimit = 12000;
    a.aBorrDTIMaxLimit = 1.5;
    a.aBorrDTIReplaceValue = 0.6;
    a.aMaxOLTV = 1.5;
    a.aMaxCLTV = 1.5;
    a.aIndexCreditAppreciation = 0.5;
    a.aIndexCreditDepreciation = 1.0;
    a.aConstructionHit = 1.2;
    a.aRegionsToJRegions = {0, 1, 2, 3};
    // Row 1 is 2015 Q1 and the index ends in 2024 Q1, row 4 x 9 - 1 + 1 + 1 = 37, which with the
    // filler row makes 38. The run date falls one quarter later and reads row 37 too.
    a.aIndexTable = MakeMatrix2D(38, 4);
    for (int q = 1; q < 38; ++q)
        for (int r = 1; r < 4; ++r) a.aIndexTable[q][r] = 100 + q * r;
    // The loans below always pair originator 1 with type 1 and 2 with 2, so only the two diagonal
    // entries are read.
    a.aPropertyHaircutOLTV = {{0, 0, 0}, {0, 0.05, 0.1}, {0, 0.02, 0.08}};
    a.aPropertyHaircutCLTV = {{0, 0, 0}, {0, 0.03, 0.06}, {0, 0.01, 0.05}};
    // Filler aside, the size matches the five OLTV and four DTI classes set up below; another
    // class there needs another row or column here.
    a.aDefaultTable = MakeMatrix2D(6, 5);
    for (int o = 1; o < 6; ++o)
        for (int d = 1; d < 5; ++d) a.aDefaultTable[o][d] = 0.01 * o * d;
    a.aDefaultScen = {0, 1.5};
    a.aDefaultTableArrears = {{0, 0}, {0, 0.3}, {0, 0.6}};
    // Restructure types run up to 14, so 15 slots are needed. Type 13, named "none" in the lookup
    // list below, gets the neutral factor 1.0.
    a.aRestructureHit = std::vector<double>(15, 1.4);
    a.aRestructureHit[13] = 1.0;
    a.aVolSurrender = {0, 0.25};
    a.aForeclosureFixedLegal = {0, 12000};
    a.aForeclosureFixedSurrender = {0, 5000};
    a.aForeclosureVarLegal = {0, 0.08};
    a.aForeclosureVarSurrender = {0, 0.04};
    a.aForeclosureTimingLegal = {0, 36};
    a.aForeclosureTimingSurrender = {0, 15};
    a.aTaxTableLevy = {0, 0.005, 0.02, 0.045};
    a.aTaxTableCumulLevy = {0, 0, 9600, 42000};
    a.aTaxTable = {0, 0.2, 0.4};
    // The second class carries on where the first ends, at the bound of 42000: 0.2 x 42000 - 3750
    // = 4650.
    a.aTaxTableCumulSingle = {0, -3750, 4650};
    a.aTaxTableCumulSelfEmp = {0, -3750, 4650};
    a.aNIEmplTable = {0, 0, 0.04};
    a.aNIEmplTableCumul = {0, 0, 0};
    a.aNISelfEmplTable = {0, 0, 0.04};
    a.aNISelfEmplTableCumul = {0, 0, 0};
    c.Spectrum("lstIncomeTaxClassLevy", {{0, 1}, {12012, 2}, {70044, 3}});
    c.Spectrum("lstIncomeTaxClassSingle", {{0, 1}, {42000, 2}});
    c.Spectrum("lstIncomeNIEmplClass", {{0, 1}, {18304, 2}});
    c.Spectrum("lstIncomeNISelfEmplClass", {{0, 1}, {5000, 2}});
    c.Spectrum("lstOLTVClass", {{0, 1}, {0.6, 2}, {0.8, 3}, {0.9, 4}, {1.0, 5}});
    c.Spectrum("lstDTIClass", {{0, 1}, {0.25, 2}, {0.35, 3}, {0.45, 4}});
    c.Spectrum("lstICRClass", {{0, 1}, {1.25, 2}});
    c.Spectrum("lstCurrentArrearsClass", {{0, 1}, {3, 2}});
    c.set.AddLookupList(config_test::Fragment(c.parser.ParseMemory("<?xml version=\"1.0\"?><List><Code>lstRestructureType</Code><Items>"
                                             "<Item><Name>none</Name><ID>13</ID></Item>"
                                             "<Item><Name>greater then 2 years</Name><ID>14</ID></Item>"
                                             "</Items></List>",
                                             "list")
                            ->getDocumentElement()));
}

// Derives each cell from the row number alone, so two chunks hold equal loans without any random
// input. The different remainders mix missing, zero and ordinary values, which sends neighbouring
// rows down different branches.
void SetUpLoans(Chunk& c) {
    DataContainerIRL& t = c.table;
    for (int row = 0; row < kRows; ++row) {
        const std::string n = std::to_string(row);
        auto cell = [&](DataFieldBase* column, const std::string& text) { c.Cell(column, text, row); };
        cell(t.loanID, "L" + n);
        cell(t.borrowerID, "B" + n);
        cell(t.propertyID, "P" + n);
        cell(t.loanDateOrig, std::to_string(2005 + row % 18) + "-" + std::to_string(1 + row % 12) + "-15");
        // Every seventh loan has no term and takes the default one.
        cell(t.loanTermOrig, row % 7 == 0 ? "" : std::to_string(240 + 12 * (row % 11)));
        cell(t.loanBalOrig, std::to_string(90000 + 1375 * row));
        cell(t.loanBalOrigAdj, "");
        cell(t.loanBalCurr, row % 29 == 0 ? "0" : std::to_string(70000 + 1111 * row));
        cell(t.loanBalCurrAdj, "");
        cell(t.loanPriorChargeAmt, row % 9 == 0 ? "25000" : "");
        cell(t.loanIRMargin, row % 5 == 0 ? "" : "0.0" + std::to_string(1 + row % 3));
        cell(t.loanCurrCoupon, "0.04");
        cell(t.loanOriginator, std::to_string(1 + row % 2));
        cell(t.propValuationTypeLatest, std::to_string(1 + row % 2));
        cell(t.propValueLatest, std::to_string(150000 + 2100 * row));
        // The years 2010 to 2024 reach beyond both ends of the index, so valuations are moved at
        // the start as well as at the end.
        cell(t.propValueDateLatest, std::to_string(2010 + row % 15) + "-6-1");
        cell(t.propRegion2, std::to_string(1 + row % 3));
        // Row 31 has neither income and gets the income floor. Row 93 also has no primary income,
        // but its secondary income keeps the floor away.
        cell(t.borrPrimaryGrossIncome, row % 31 == 0 ? "0" : std::to_string(20000 + 457 * row));
        cell(t.borrSecondaryGrossIncome, row % 3 == 0 ? std::to_string(15000 + 211 * row) : "0");
        cell(t.borrEmplType, row % 6 == 0 ? "SELFEMPLOYED" : (row % 10 == 0 ? "" : "EMPLOYEE"));
        cell(t.guarGrossIncome, "0");
        cell(t.loanFlagBTL, row % 8 == 0 ? "Y" : "N");
        cell(t.loanICR, "1.4");
        cell(t.loanArrsMonths, std::to_string(row % 13 == 0 ? 4 : 0));
        cell(t.worstArrearsSinceRestructureEnded, std::to_string(row % 5));
        cell(t.propRestructuredLoan, row % 4 == 0 ? std::to_string(1 + row % 12) : "13");
        cell(t.dateRestructureEnded, row % 4 == 0 ? std::to_string(2020 + row % 5) + "-3-1" : "");
        cell(t.propConstructionLoan, row % 17 == 0 ? "2501" : "0");
        for (DataFieldBase* flag : {t.loanOther1, t.loanOther2, t.loanOther3, t.loanOther4, t.loanOther5})
            cell(flag, "N");
        // These calculated columns are starting values for the steps in RunRow and are written
        // directly. The payment total differs from row to row, so a mix-up of rows would show.
        t.cTotalMDIBorr->SetNumber(row, 800 + 3 * row);
        t.cBaseMVD->SetNumber(row, 0.3);
        t.cMVDHitTotal->SetNumber(row, 1.0);
        t.cJumboAdj->SetNumber(row, 1.0);
        t.cFoFHitTotal->SetNumber(row, 1.0);
    }
}

// Runs the steps for one loan in the order their columns depend on each other: regions before the
// index, haircut and indexation before the indexed value, that before loan-to-value, and the
// foreclosure frequency and recovery before the loss. Moving a call up would make it read a column
// not yet filled.
void RunRow(AlgoIRL& algo, int row) {
    algo.CalcLoanPre(row);
    algo.CalcLoanTerm(row);
    algo.CalcNetIncome(row);
    algo.CalcDTIClass(row);
    algo.CalcPropValueLatestAdj(row);
    algo.CalcPropIndex(row);
    algo.CalcIndexation(row);
    algo.CalcIndexedPropValue(row);
    algo.CalcLTVBand(row);
    algo.CalcBaseFoF(row);
    algo.CalcFoFHitTotal(row);
    algo.CalcFoFAdjperLoan(row);
    algo.CalcMVDAdj(row);
    algo.CalcPropValuePostMVDAdj(row);
    algo.CalcLoanRecovery(row, true);
    algo.CalcLoanRRAndLS(row);
}

// Every calculated cell of the chunk, as the result rows print it.
std::vector<std::string> Cells(const DataContainerIRL& table) {
    // Texts are compared instead of numbers because a negated zero prints as "-0" and would equal
    // zero as a number. Cells run column by column, so the position of a difference is column x
    // kRows + row.
    std::vector<std::string> cells;
    for (int column = 0; column < table.CalculatedFieldCount(); ++column)
        for (int row = 0; row < kRows; ++row) cells.push_back(table.GetCalculatedField(column)->GetText(row));
    return cells;
}

TEST(AlgoIRLThreads, OneAndManyThreadsGiveIdenticalFigures) {
    Chunk one(kRows);
    SetUpAssumptions(one);
    SetUpLoans(one);
    for (int row = 0; row < kRows; ++row) RunRow(one.algo, row);

    Chunk many(kRows);
    SetUpAssumptions(many);
    SetUpLoans(many);
    constexpr int kThreads = 4;
    // Sized before the threads start: each thread writes only its own slot, so no lock is needed
    // and the vector never moves.
    std::vector<std::exception_ptr> failures(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop changes it while the threads are
        // already running.
        threads.emplace_back([&, t] {
            try {
                // Thread 0 takes rows 0, 4, 8 and so on. Each row belongs to one thread, and
                // neighbouring rows to different ones, so the threads write side by side in the
                // same columns.
                for (int row = t; row < kRows; row += kThreads) RunRow(many.algo, row);
            } catch (...) {
                // An exception that left the thread function would end the whole program, so it is
                // kept and thrown again on the test's own thread.
                failures[t] = std::current_exception();
            }
        });
    }
    // All threads are joined before a failure is rethrown: destroying a thread still joinable
    // would terminate the program, and the table may only be read once the writing is over.
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);

    EXPECT_EQ(Cells(one.table), Cells(many.table));
    // The chunk exercised the branches that matter.
    EXPECT_GT(one.table.cArrMonths->GetValue(13), 0);
    // Row 29 is one of the loans with a current balance of zero.
    EXPECT_EQ(one.table.cFoFAdjperLoan->GetValue(29), 0.0);
    // Row 17 carries the construction code 2501 and takes the hit from the assumptions.
    EXPECT_EQ(one.table.cConstructionLoanHit->GetValue(17), 1.2);
    // Row 3 has a secondary income of 15000 + 211 x 3 = 15633.
    EXPECT_GT(one.table.cSecBorrTax->GetValue(3), 0);
}

}  // namespace
