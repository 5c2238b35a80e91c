/*
 * Checks how cells read as text and flags, and how values turn into band indices. Each test builds
 * its own table or spectrum, so none depends on another having run.
 */
#include "models/common/cell_reads.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/spectrum.h"
#include "core/testing/loan_table_test_support.h"

namespace {

TEST(CellReads, AListCellPrintsItsDisplayTextButNamesItsItem) {
    loantabletest::TestAssumptions set;
    // The second item has no display text, which brings out the fallback to the item name.
    set.AddList(loantabletest::MakeList("lstType", {{"ANN", 1, "Annuity"}, {"IO", 2, ""}}));
    DataContainer table(&set, 3);
    DataFieldBase* list = table.GetInputField(loantabletest::Define(table, 4, "loanMortgageType", "", "lstType"));
    list->SetText("ANN", 0);
    list->SetText("IO", 1);
    list->SetText("", 2);
    EXPECT_EQ(PrintedText(*list, 0), "Annuity");
    EXPECT_EQ(ItemText(*list, 0), "ANN");
    EXPECT_TRUE(PrintedTextIs(*list, 0, "Annuity"));
    EXPECT_TRUE(ItemTextIs(*list, 0, "ANN"));
    // Without a display text the item name is printed.
    EXPECT_EQ(PrintedText(*list, 1), "IO");
    EXPECT_EQ(ItemText(*list, 1), "IO");
    // An empty cell names nothing, though it prints as a list code does.
    EXPECT_EQ(ItemText(*list, 2), "");
}

TEST(CellReads, TextAndNumberCellsReadAsPrinted) {
    loantabletest::TestAssumptions set;
    DataContainer table(&set, 2);
    DataFieldBase* text = table.GetInputField(loantabletest::Define(table, 3, "loanIRType"));
    DataFieldBase* number = table.GetInputField(loantabletest::Define(table, 0, "loanBalCurr"));
    // The trailing blank shows that neither read trims.
    text->SetText("FIXED ", 0);
    number->SetText("2.5", 0);
    // A cell holding 0 is filled yet false as a flag.
    number->SetText("0", 1);
    EXPECT_EQ(PrintedText(*text, 0), "FIXED ");
    EXPECT_EQ(ItemText(*text, 0), "FIXED ");
    EXPECT_EQ(PrintedText(*number, 0), "2.5");
    EXPECT_EQ(ItemText(*number, 0), "2.5");
    EXPECT_TRUE(IsTrue(*number, 0));
    EXPECT_FALSE(IsTrue(*number, 1));
}

TEST(CellReads, ABandIsTheSpectrumsIdTruncatedToATableIndex) {
    SpectrumClass bands(3);
    bands.AddBand("0", "1");
    // 2.7 tells truncation, which gives 2, from rounding, which would give 3.
    bands.AddBand("10", "2.7");
    bands.AddBand("20", "1e12");
    // 15 lies between the bounds 10 and 20, so it takes the second band.
    EXPECT_EQ(BandID(&bands, "lstBands", 15, 4), 2.7);
    EXPECT_EQ(Band(&bands, "lstBands", 15, 4), 2);
    EXPECT_EQ(Band(&bands, "lstBands", 5, 4), 1);
    EXPECT_EQ(Band(&bands, "lstBands", 25, 4), -1);  // an ID no int holds
    // A null spectrum must throw and not return an index; FAIL catches a quiet return, and the
    // message has to carry the spectrum's name and the row.
    try {
        Band(nullptr, "lstBands", 15, 4);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,lstBands,Loan: 4");
    }
}

}  // namespace
