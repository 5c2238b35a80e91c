/*
 * Checks the texts that the catalogue writes for whole report values, for cells, for sorted cells
 * and for cells with two indices. The tests read small definitions into the fixture's catalogue,
 * mostly constants whose figure needs no rows, and compare the formatted text in full, including
 * decimals and the newline after an integer. Error texts are compared as well, since they tell
 * which formatter failed and at which cell. The last test looks past the text at the calls that
 * reach the algorithm.
 */
#include "results/testing/catalog_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using namespace catalogtest;

// A one-scenario report whose value is the constant `value`.
std::string Constant(const std::string& code, const std::string& value) {
    // The calculation has no trigger and no column, so its value can be formatted without
    // notifying a row.
    return Report(code, "FirstScenario", Calc("c", "", "+", Arg("Val", value) + Arg("Val", "0")));
}

// googletest builds a new fixture for each TEST_F, so each test starts with an empty catalogue and
// may reuse report codes.
class Formatting : public testing::Test {
protected:
    void Read(const std::string& definition) { cat.Read(definition); }
    Catalog cat;
};

// The type chooses the form and the value is the same: rInt holds 7.9 and gives 7 and a newline as
// INTEGER, but 7.9000000000 under a type that is not known. LIST takes the decimal form too. rNeg
// shows that -3.2 is cut towards zero.
TEST_F(Formatting, ReportValuesByDataType) {
    Read(Constant("rDec", "1234.5"));
    Read(Constant("rNone", "-1e19"));
    Read(Constant("rInt", "7.9"));
    Read(Constant("rNeg", "-3.2"));
    Read(Constant("rHuge", "-2e18"));
    // This day number comes out as 2020-1-5, with month and day not padded to two digits.
    Read(Constant("rDate", "2458854"));
    Read(Constant("rHalf", "0.5"));
    // The text "a" belongs to a cell of the matrix. Read as a whole value, the report has an empty
    // text.
    Read(Report("rText", "FirstScenario",
                Calc("c", "", "SCALARTOMATRIX1D", Arg("ValText", "a"))));
    const struct {
        const char* code;
        const char* type;
        const char* text;
    } cases[] = {
        {"rDec", "DECIMAL", "1234.5000000000"}, {"rNone", "DECIMAL", ""},     {"rInt", "INTEGER", "7\n"},
        {"rNeg", "INTEGER", "-3\n"},           {"rHuge", "INTEGER", ""},      {"rDate", "DATE", "2020-1-5"},
        {"rHalf", "LIST", "0.5000000000"},     {"rInt", "anything", "7.9000000000"},
        {"rText", "TEXT", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cat.catalog.FormatResult(c.code, c.type), c.text) << c.code << c.type;
}

TEST_F(Formatting, DateAndTextValues) {
    Read(Report("rT", "FirstScenario", Calc("c", "", "GETASSUMPTION", Arg("Assumption", "x"))));
    EXPECT_EQ(cat.catalog.FormatResult("rT", "DECIMAL"), "0.5000000000");
    // Cells count from 1 in the order of the arguments: three texts, then the number 2.25 in cell
    // 4. That cell has no text, and therefore gives an empty one under TEXT.
    Read(Report("rV", "FirstScenario",
                Calc("c", "", "SCALARTOMATRIX1D", Arg("ValText", "first") + Arg("ValText", "SORT12") +
                                                      Arg("ValText", "DELETE") + Arg("Val", "2.25"))));
    EXPECT_EQ(cat.catalog.FormatResultCell(1, "rV", "TEXT"), "first");
    EXPECT_EQ(cat.catalog.FormatResultCell(2, "rV", "DECIMAL"), "SORT12");
    EXPECT_EQ(cat.catalog.FormatResultCell(3, "rV", "DECIMAL"), "DELETE");
    EXPECT_EQ(cat.catalog.FormatResultCell(3, "rV", "TEXT"), "DELETE");
    EXPECT_EQ(cat.catalog.FormatResultCell(4, "rV", "DECIMAL"), "2.2500000000");
    EXPECT_EQ(cat.catalog.FormatResultCell(4, "rV", "TEXT"), "");
    // The sorted cell has no marker handling.
    EXPECT_EQ(cat.catalog.FormatSortedResultCell(2, "rV", "DECIMAL"), "0.0000000000");
    EXPECT_EQ(cat.catalog.FormatSortedResultCell(2, "rV", "TEXT"), "SORT12");
    EXPECT_EQ(cat.catalog.FormatResultCell2D(1, 1, "rV"), "");
}

TEST_F(Formatting, CellsOfAReportForAllScenarios) {
    cat.context->scenarios = 5;
    Read(Report("rS", "AllScenarios", Calc("c", "EndDatarow", "SUM", Arg("Var", "bal"))));
    auto* report = cat.catalog.GetReport(0);
    // Scenario 2 comes last on purpose: it stays the current one, and the whole value read at the
    // end depends on that.
    for (int s : {4, 2}) {
        report->SetScenario(s);
        for (int row = 0; row <= s - 2; ++row) cat.catalog.NotifyEndDatarow(row);
    }
    // Scenario 4 added rows 0..2 (6), scenario 2 row 0 (1).
    EXPECT_EQ(cat.catalog.FormatResultCell(4, "rS", "TEXT"), "6.0000000000");
    EXPECT_EQ(cat.catalog.FormatResultCell(2, "rS", ""), "1.0000000000");
    EXPECT_EQ(cat.catalog.FormatSortedResultCell(4, "rS", "TEXT"), "6.0000000000");
    // The second index, 4, selects the scenario. The first has no effect on a plain sum, so 7
    // gives the same figure.
    EXPECT_EQ(cat.catalog.FormatResultCell2D(7, 4, "rS"), "6.0000000000");
    // The whole value is the current scenario's.
    EXPECT_EQ(cat.catalog.FormatResult("rS", "DECIMAL"), "1.0000000000");
}

TEST_F(Formatting, AnUnknownCodeIsAnErrorNeverAnotherReportsFigure) {
    Read(Constant("rFirst", "3"));
    Read(Constant("rSecond", "4"));
    const std::string error =
        "REPORTCALC,rMissing,no Result of the run has this Code with calculations that run: no figure can be written "
        "for it";
    // All four formatters must give the same text, without a cell index, because they pass this
    // exception on unchanged. With two other reports present, a fallback to one of them would show
    // up as a missing error.
    for (const std::function<std::string()>& read : std::vector<std::function<std::string()>>{
             [&] { return cat.catalog.FormatResult("rMissing", "DECIMAL"); },
             [&] { return cat.catalog.FormatResultCell(1, "rMissing", "DECIMAL"); },
             [&] { return cat.catalog.FormatSortedResultCell(1, "rMissing", "DECIMAL"); },
             [&] { return cat.catalog.FormatResultCell2D(1, 1, "rMissing"); }}) {
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), error);
        }
    }
    EXPECT_EQ(cat.catalog.FindReport("rMissing"), -1);
}

// The run has 2 scenarios, so 3, 9 and 5 lie outside it. The number in brackets after REPORTCALC
// tells the plain cell from the sorted one, and the two-index form has none but names both
// indices.
TEST_F(Formatting, FailuresNameTheReportAndTheCell) {
    cat.context->scenarios = 2;
    Read(Report("rX", "AllScenarios", Calc("c", "EndDatarow", "SUM", Arg("Var", "bal"))));
    Read(Report("rTop", "FirstScenario",
                Calc("c", "EndDatarow", "TOP", Arg("Val", "2") + Arg("Var", "bal"))));
    const struct {
        std::function<std::string()> read;
        const char* text;
    } cases[] = {
        {[&] { return cat.catalog.FormatResultCell(3, "rX", ""); }, "REPORTCALC(1),rX[3]"},
        {[&] { return cat.catalog.FormatSortedResultCell(9, "rX", ""); }, "REPORTCALC(2),rX[9]"},
        {[&] { return cat.catalog.FormatResultCell2D(1, 5, "rX"); }, "REPORTCALC,rX[1][5]"},
        // TOP read by index without a count list.
        {[&] { return cat.catalog.FormatResultCell(1, "rTop", ""); }, "REPORTCALC(1),rTop[1]"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    Catalog empty;
    EXPECT_THROW(empty.catalog.FormatResult("rAny", "DECIMAL"), std::runtime_error);
}

TEST_F(Formatting, AmortisationCellsReachTheAlgorithmOnceEachInDocumentOrder) {
    const std::string algo = Arg("AlgoMethod", "getAmortisationProfile");
    Read(Report("rCommon", "FirstScenario", Calc("c", "", "AMORTSETCOMMON", algo + Arg("Val", "0.25"))));
    Read(Report("rCells", "FirstScenario",
                Calc("c", "", "AMORTSET",
                     algo + Arg("Val", "1") + Arg("Val", "2") + Arg("Val", "3") + Arg("Val", "4") +
                         Arg("Val", "5"))));
    // Each of the two calculations gets an algorithm object of its own, in the order in which the
    // reports were read.
    ASSERT_EQ(cat.context->algos.size(), 2u);
    // The calculation is there for its effect on the algorithm; the figure it returns is 0.
    EXPECT_EQ(cat.catalog.FormatResult("rCommon", "DECIMAL"), "0.0000000000");
    for (int cell = 1; cell <= 3; ++cell)
        EXPECT_EQ(cat.catalog.FormatResultCell(cell, "rCells", "DECIMAL"), "0.0000000000");
    EXPECT_EQ(cat.context->algos[0]->commons, (std::vector<double>{0.25}));
    // The first value handed over is the cell number, the other four are the arguments 2 to 5:
    // cell 2 gives 2, 2, 3, 4, 5. FormatResultCell asks for a text and then a number, and the size
    // of 3 proves that only one of these two reads reaches the algorithm.
    const auto& sets = cat.context->algos[1]->sets;
    ASSERT_EQ(sets.size(), 3u);
    for (int cell = 1; cell <= 3; ++cell)
        EXPECT_EQ(sets[static_cast<std::size_t>(cell) - 1], (std::vector<double>{double(cell), 2, 3, 4, 5}));
}

}  // namespace
