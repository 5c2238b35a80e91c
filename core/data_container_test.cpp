/*
 * Pins down how a loan table builds, fills, resets and clears its columns, with one small table
 * per case and no tape files. Definitions create input columns and bind them by name to members,
 * calculated columns come from the base lists and then from a country hook, and text lines fill
 * the rows. Between scenarios the calculated columns go back to their defaults, while overridden
 * ones must be locked to keep their values. The pool of cell arrays and the thread count outlive a
 * table, so the tests that touch them put them back at the end.
 */
#include "core/data_container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/column_cells_pool.h"
#include "core/parallel_groups.h"

#include "core/testing/loan_table_test_support.h"

namespace {

using loantabletest::Define;
using loantabletest::MakeList;
using loantabletest::TestAssumptions;

// Data type numbers of the field definitions, not the codes that TypeCode() returns: kDecimalType
// is 0, while a Decimal column answers 3.
constexpr int kDecimalType = 0, kIntegerType = 1, kDateType = 2, kTextType = 3, kListType = 4, kBooleanType = 5;

// A column set in the manner of the country sets: it records the names its
// hook is given and adds calculated columns of its own, one of them under a
// base column's name.
class CountryTable : public DataContainer {
public:
    using DataContainer::DataContainer;
    // Keeps each name with its position, so that a test can see which definitions reached the hook
    // and that table types did not.
    void BindCountryInputField(const std::string& name, int position) override {
        countryBindings.emplace_back(name, position);
    }
    // Runs after the base columns exist. The name cOTM is already taken by then, so adding it
    // again moves the name to this column, whose default of 5 sets it apart from the base one.
    void CreateCountryCalculatedFields(int runMode) override {
        seenRunMode = runMode;
        ownOTM = AddCalculatedFieldDecimal(true, true, "cOTM", "5");
        ownClass = AddCalculatedFieldList(false, "cOwnClass", "");
    }
    // Defining a column does not trigger this check. It has to be called once the definitions are
    // complete, since a column defined later would otherwise be reported as lacking.
    void InputFieldsBound() override {
        if (GetInputField("loanBalCurr") == nullptr)
            throw std::runtime_error("The tape lacks the field loanBalCurr");
    }
    std::vector<std::pair<std::string, int>> countryBindings;
    int seenRunMode = -1;
    DataFieldDecimal* ownOTM = nullptr;
    DataFieldList* ownClass = nullptr;
};

TEST(DataContainer, InputColumnsFollowTheDefinitions) {
    TestAssumptions assumptions;
    LookupList* regions = assumptions.AddList(MakeList("lstRegion", {{"North", 1, ""}, {"South", 2, ""}}));
    CountryTable table(&assumptions, 2);
    EXPECT_EQ(Define(table, kIntegerType, "rowNumber"), 0);
    EXPECT_EQ(Define(table, kTextType, "loanID"), 1);
    // A Text definition that names a list becomes a List column. The name is not among the base
    // input fields, so no base member is bound to it.
    EXPECT_EQ(Define(table, kTextType, "propRegionNorth", "", "lstRegion"), 2);
    EXPECT_EQ(table.InputFieldCount(), 3);
    EXPECT_EQ(table.inputFieldCount_, 3);
    EXPECT_NE(table.GetInputFieldAs<DataFieldInteger>(0), nullptr);
    EXPECT_NE(table.GetInputFieldAs<DataFieldText>(1), nullptr);
    auto* list = table.GetInputFieldAs<DataFieldList>(2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetLookupList(), regions);
    // Asking for a position as the wrong type gives null, so callers can test the type through the
    // result.
    EXPECT_EQ(table.GetInputFieldAs<DataFieldDecimal>(0), nullptr);
    EXPECT_EQ(table.rowNumber, table.GetInputField(0));
    EXPECT_EQ(table.loanID, table.GetInputField(1));
    // Every name reaches the country hook, known to the base or not.
    ASSERT_EQ(table.countryBindings.size(), 3u);
    EXPECT_EQ(table.countryBindings[2], std::make_pair(std::string("propRegionNorth"), 2));
}

TEST(DataContainer, EachDataTypeMakesItsColumn) {
    TestAssumptions assumptions;
    assumptions.AddList(MakeList("lstA", {{"X", 1, ""}}));
    DataContainer table(&assumptions, 1);
    // Each case pairs a definition with the type code of the column it must create. The list code
    // decides for Text: without one it gives code 8, with "lstA" code 7, the same as a List
    // definition.
    const struct {
        int datatype;
        const char* listCode;
        std::int32_t typeCode;
    } cases[] = {{kDecimalType, "", 3}, {kIntegerType, "", 5}, {kDateType, "", 2}, {kTextType, "", 8},
                 {kTextType, "lstA", 7}, {kListType, "lstA", 7}, {kBooleanType, "", 1}};
    int position = 0;
    for (const auto& c : cases) {
        ASSERT_EQ(table.AddInputField(c.datatype, "f" + std::to_string(position), "", c.listCode), position);
        EXPECT_EQ(table.GetInputField(position)->TypeCode(), c.typeCode) << position;
        ++position;
    }
    // Table types make no column.
    for (int datatype = 6; datatype <= 11; ++datatype)
        EXPECT_EQ(table.AddInputField(datatype, "matrix", "", ""), -1);
    EXPECT_EQ(table.InputFieldCount(), position);
    EXPECT_EQ(table.GetInputField("matrix"), nullptr);
}

TEST(DataContainer, TableTypeDefinitionsBindNothing) {
    CountryTable table(nullptr, 1);
    Define(table, kDecimalType, "loanBalCurr");
    // The definition repeats a name that is already bound. It must neither clear the member nor
    // reach the hook a second time.
    EXPECT_EQ(Define(table, 7, "loanBalCurr"), -1);
    EXPECT_EQ(table.loanBalCurr, table.GetInputField(0));
    ASSERT_EQ(table.countryBindings.size(), 1u);
    EXPECT_EQ(table.InputFieldCount(), 1);
}

TEST(DataContainer, InputColumnsTakeTheValueByOmission) {
    TestAssumptions assumptions;
    assumptions.AddList(MakeList("lstType", {{"IO", 1, ""}, {"AM", 2, ""}}));
    DataContainer table(&assumptions, 1);
    Define(table, kListType, "loanMortgageType", "AM", "lstType");
    Define(table, kDecimalType, "loanBalCurr", "100");
    auto* type = table.GetInputFieldAs<DataFieldList>(0);
    // The default text is turned into its code when the column is made: "AM" has code 2 in
    // lstType.
    EXPECT_EQ(type->default_, 2);
    EXPECT_TRUE(type->HasValueByOmissionFlag());
    // One comma makes two empty cells, one for each column, and both fall back on their defaults.
    table.ParseDataRow(",\n", 0);
    EXPECT_EQ(type->GetInt(0), 2);
    EXPECT_TRUE(type->IsValueByOmission(0));
    EXPECT_EQ(table.loanBalCurr->GetNumber(0), 100.0);
    EXPECT_EQ(table.loanMortgageType, type);
}

TEST(DataContainer, UnknownListCodeLeavesTheColumnReadingCodes) {
    TestAssumptions assumptions;
    DataContainer table(&assumptions, 1);
    Define(table, kListType, "cls", "", "lstMissing");
    auto* column = table.GetInputFieldAs<DataFieldList>(0);
    EXPECT_EQ(column->GetLookupList(), nullptr);
    // Without a list there is no text to look up, so the cell text "3" is read as the code 3 and
    // is shown as that number again.
    table.ParseDataRow("3\n", 0);
    EXPECT_EQ(column->GetInt(0), 3);
    EXPECT_EQ(column->GetText(0), "3");
}

TEST(DataContainer, TheLaterOfTwoDefinitionsTakesNameAndMember) {
    DataContainer table(nullptr, 1);
    Define(table, kDecimalType, "loanBalCurr");
    Define(table, kDecimalType, "loanBalCurr");
    // The first column is not removed. It keeps position 0 and its cell in the tape line, while
    // the name and the member move on to position 1.
    EXPECT_EQ(table.InputFieldCount(), 2);
    EXPECT_EQ(table.inputIndex_.at("loanBalCurr"), 1);
    EXPECT_EQ(table.loanBalCurr, table.GetInputField(1));
}

TEST(DataContainer, BaseCalculatedColumnsStartAndResetAsDefined) {
    DataContainer table(nullptr, 3);
    table.CreateCalculatedFields(0);
    // The base lists give 178 decimals (86 without default, 66 and 3 with default 1.0, 23 with
    // default 0.0), 6 integers, one date, one text and one Boolean; cLoanCount makes 188. A name
    // added to a list changes this number and the 190 of the country test.
    EXPECT_EQ(table.CalculatedFieldCount(), 188);
    EXPECT_EQ(table.calculatedIndex_.size(), 188u);
    for (int row = 0; row < 3; ++row) {
        // Before the first reset only filled columns show their default: cFoFHitTotal reads 1.0,
        // while cJumboAdjClass, with the same default, still reads 0.0.
        EXPECT_EQ(table.cFoFHitTotal->GetNumber(row), 1.0);
        EXPECT_EQ(table.cJumboAdjClass->GetNumber(row), 0.0);
        EXPECT_EQ(table.cRTM->GetNumber(row), 0.0);
        // The default of cLoanCount is 1, but the column is neither filled nor reset, so a row
        // reads 0 until something sets it.
        EXPECT_EQ(table.cLoanCount->GetInt(row), 0);
        EXPECT_FALSE(table.cIsNHGTotal->GetBool(row));
    }
    table.cLoanCount->SetInt(1, 1);
    table.cFoFHitTotal->SetNumber(0, 3.0);
    table.cOLTV->SetNumber(0, 0.8);
    table.cServicerRating->SetString(0, "AA");
    table.cRegionMVD->SetInt(0, 4);
    table.ResetCalculatedFields();
    // The first reset is what brings the default into the columns that were not filled.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(table.cJumboAdjClass->GetNumber(row), 1.0);
    // Row 1 keeps the 1 that was set and row 0 its 0, so the reset has not touched cLoanCount in
    // either direction.
    EXPECT_EQ(table.cLoanCount->GetInt(1), 1);
    EXPECT_EQ(table.cLoanCount->GetInt(0), 0);
    EXPECT_EQ(table.cFoFHitTotal->GetNumber(0), 1.0);
    EXPECT_EQ(table.cOLTV->GetNumber(0), 0.0);
    EXPECT_EQ(table.cServicerRating->GetText(0), "");
    EXPECT_EQ(table.cRegionMVD->GetInt(0), 0);
    // Every base column but cLoanCount is reset between scenarios.
    for (const auto& column : table.calculatedFields_)
        EXPECT_EQ(column->ResetFlag(), column->GetName() != "cLoanCount") << column->GetName();
}

TEST(DataContainer, OnlyTapeColumnsAndWrittenCalculatedColumnsTakeStorage) {
    TestAssumptions assumptions;
    CountryTable table(&assumptions, 4);
    Define(table, kDecimalType, "loanBalCurr");
    Define(table, kTextType, "loanID");
    table.CreateCalculatedFields(0);
    // Gives the input columns their arrays before any row is parsed; calculated columns still wait
    // for a write that changes something.
    table.AllocateColumnStorage();
    for (int position = 0; position < table.InputFieldCount(); ++position)
        EXPECT_TRUE(table.GetInputField(position)->HasCellStorage()) << position;
    table.cOLTV->SetNumber(2, 0.75);
    // The cell already reads 1.0, so the write changes nothing and must not cost an array.
    table.cFoFHitTotal->SetNumber(1, 1.0);  // its value already
    table.ResetCalculatedFields();
    int withStorage = 0;
    for (const auto& column : table.calculatedFields_)
        if (column->HasCellStorage()) {
            ++withStorage;
            // Storage once taken survives the reset: cOLTV still has its array although its cells
            // are back at 0.0.
            EXPECT_EQ(column.get(), table.cOLTV);
        }
    EXPECT_EQ(withStorage, 1);
    // The columns without storage read what a full column would hold.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(table.cOLTV->GetNumber(row), 0.0);
        EXPECT_EQ(table.cFoFHitTotal->GetNumber(row), 1.0);
        // This column reads 1.0 after the reset without having an array, so the reset must also
        // change what a column without storage reads.
        EXPECT_EQ(table.cJumboAdjClass->GetNumber(row), 1.0);
        EXPECT_EQ(table.ownOTM->GetNumber(row), 5.0);
    }
}

TEST(DataContainer, CountryColumnsComeAfterTheBaseAndTakeOverDuplicateNames) {
    CountryTable table(nullptr, 2);
    table.CreateCalculatedFields(3);
    EXPECT_EQ(table.seenRunMode, 3);
    // The 188 base columns and the two of the country hook.
    EXPECT_EQ(table.CalculatedFieldCount(), 190);
    // The name now points at the country's column; the base member keeps its own.
    EXPECT_EQ(table.GetField("cOTM"), table.ownOTM);
    // Code that goes through the member and code that looks up the name work on different columns
    // from here on.
    EXPECT_NE(table.cOTM, static_cast<DataFieldDecimal*>(table.ownOTM));
    // Both columns stay in the list.
    int holders = 0;
    for (const auto& column : table.calculatedFields_)
        if (column.get() == table.cOTM || column.get() == table.ownOTM) ++holders;
    EXPECT_EQ(holders, 2);
    table.cOTM->SetNumber(0, 7.0);
    table.ownOTM->SetNumber(0, 9.0);
    table.ResetCalculatedFields();
    // Only the column the name points at is reset.
    EXPECT_EQ(table.cOTM->GetNumber(0), 7.0);
    EXPECT_EQ(table.ownOTM->GetNumber(0), 5.0);
    table.AddOutputField("cOTM");
    ASSERT_EQ(table.outputFields_.size(), 1u);
    EXPECT_EQ(table.outputFields_[0], table.ownOTM);
}

TEST(DataContainer, OverriddenColumnsKeepTheirValuesThroughScenarios) {
    DataContainer table(nullptr, 2);
    table.CreateCalculatedFields(0);
    Define(table, kDecimalType, "loanBalCurr");
    // Overrides are announced before their lines are parsed, because the list of announced columns
    // says where the cells of an override line go.
    table.AddOverriddenCalculatedField("cFoFHitTotal");
    table.AddOverriddenInputField("loanBalCurr");
    EXPECT_EQ(table.overriddenCalculatedCount_, 1);
    EXPECT_EQ(table.overriddenInputCount_, 1);
    table.ParseDataRow("1000\n", 0);
    // The first cell of an override line is the loan's key; the values follow it, here one for the
    // single overridden column.
    table.ParseCalculatedOverrideRow("key,2.5\n", 0);
    table.ParseInputOverrideRow("key,750\n", 0);
    // Plays three scenarios in the order of a run: reset, lock, calculate. No reset comes before
    // the first lock, so the 2.5 read from the override line is already protected when the first
    // one runs.
    for (int scenario = 0; scenario < 3; ++scenario) {
        if (scenario > 0) table.ResetCalculatedFields();
        table.LockOverriddenFields();
        table.cFoFHitTotal->SetNumber(0, 9.0);
        // The lock also has to hold against StoreNumber, not just against the setter used on the
        // calculated column.
        table.loanBalCurr->StoreNumber(0, 1.0);
        EXPECT_EQ(table.cFoFHitTotal->GetNumber(0), 2.5);
        EXPECT_EQ(table.loanBalCurr->GetNumber(0), 750.0);
        EXPECT_TRUE(table.cFoFHitTotal->IsReadOnly());
    }
    EXPECT_FALSE(table.cOLTV->IsReadOnly());
}

// Every cell of every column of a table as its text and marks, row by row.
std::vector<std::string> EveryCell(const DataContainer& table) {
    // Turns a table into strings that can be compared in one step, with a readable difference on
    // failure. A missing cell in row 1 gives "loanBalCurr[1]=0 missing", for example, so a wrong
    // mark shows up even where the value is right.
    std::vector<std::string> cells;
    auto add = [&cells, &table](const DataFieldBase& column) {
        for (int row = 0; row < table.RowCount(); ++row)
            cells.push_back(column.Name() + "[" + std::to_string(row) + "]=" + column.GetText(row) +
                            (column.IsNull(row) ? " missing" : "") +
                            (column.IsValueByOmission(row) ? " by omission" : "") +
                            (column.IsReadOnly() ? " locked" : ""));
    };
    for (const auto& column : table.inputFields_) add(*column);
    for (const auto& column : table.calculatedFields_) add(*column);
    return cells;
}

// A chunk of `rows` loans read as the run reads it (tape lines, one
// calculated override, locked overrides); returns what it holds. With
// `scribble` every cell and mark is then overwritten, so that the arrays the
// table leaves behind hold nothing a fresh table would.
std::vector<std::string> ReadChunkCells(int rows, bool scribble) {
    // Definitions, calculated columns and the override come before the storage, and the storage
    // before the tape lines. The lock follows the override line, which could not write its 2.5
    // into a locked column.
    DataContainer table(nullptr, rows);
    Define(table, kDecimalType, "loanBalCurr");
    Define(table, kTextType, "loanID");
    Define(table, kIntegerType, "loanTermOrig", "12");
    Define(table, kBooleanType, "loanIsFlexible", "TRUE");
    table.CreateCalculatedFields(0);
    table.AddOverriddenCalculatedField("cFoFHitTotal");
    table.AllocateColumnStorage();
    for (int row = 0; row < rows; ++row)
        table.ParseDataRow(row % 2 == 0 ? "1000,L1,,\n" : ",L2,24,Y\n", row);
    // The override goes to the last row, so for three rows cFoFHitTotal reads 2.5 in row 2 and its
    // default of 1 in the others.
    table.ParseCalculatedOverrideRow("key,2.5\n", rows - 1);
    table.LockOverriddenFields();
    table.cOLTV->SetNumber(0, 0.75);
    // Taken before the scribbling, so the result is the same for both values of the flag and can
    // be compared with a fresh table.
    std::vector<std::string> cells = EveryCell(table);
    if (scribble) {
        // The empty text disturbs the marks and the 99 the values. When the table is destroyed at
        // the end of the function, its arrays go to the pool in that state.
        for (const auto& column : table.inputFields_)
            for (int row = 0; row < rows; ++row) {
                column->SetText("", row);
                column->StoreNumber(row, 99.0);
            }
        for (const auto& column : table.calculatedFields_)
            for (int row = 0; row < rows; ++row) {
                column->SetText("", row);
                column->StoreNumber(row, 99.0);
            }
    }
    return cells;
}

TEST(DataContainer, CalculatedColumnsWrittenInOneChunkTakeStorageAtOnceInTheNext) {
    TestAssumptions assumptions;
    std::vector<int> written;
    {
        // The block destroys this table before the next is built, as with successive chunks; only
        // the list of positions passes from one to the other.
        CountryTable earlier(&assumptions, 4);
        Define(earlier, kDecimalType, "loanBalCurr");
        earlier.CreateCalculatedFields(0);
        earlier.cOLTV->SetNumber(2, 0.75);
        earlier.ownOTM->SetNumber(0, 6.0);
        earlier.cFoFHitTotal->SetNumber(1, 1.0);  // its value already: no storage
        written = earlier.CalculatedColumnsWithStorage();
        // Two positions for three writes, because writing 1.0 over 1.0 took no storage. They come
        // in creation order, so the base column cOLTV stands before the country column.
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(earlier.GetCalculatedField(written[0]), earlier.cOLTV);
        EXPECT_EQ(earlier.GetCalculatedField(written[1]), earlier.ownOTM);
    }
    // One thread and eight must give the same table.
    for (int threads : {1, 8}) {
        parallel_groups::SetThreadCount(threads);
        CountryTable table(&assumptions, 40000);
        Define(table, kDecimalType, "loanBalCurr");
        table.CreateCalculatedFields(0);
        // A position past the last column (a table of another model) is passed over.
        std::vector<int> positions = written;
        positions.push_back(table.CalculatedFieldCount() + 5);
        table.TakeCalculatedStorage(positions);
        // Exactly the listed columns have storage: the position past the end added none, and no
        // other column was drawn in.
        EXPECT_EQ(table.CalculatedColumnsWithStorage(), written) << threads;
        // Taken ahead of any write, the cells read the defaults.
        for (int row : {0, 16384, 39999}) {
            EXPECT_EQ(table.cOLTV->GetNumber(row), 0.0) << threads;
            EXPECT_EQ(table.ownOTM->GetNumber(row), 5.0) << threads;
            EXPECT_EQ(table.cFoFHitTotal->GetNumber(row), 1.0) << threads;
        }
        table.ownOTM->SetNumber(7, 2.5);
        table.ResetCalculatedFields();
        EXPECT_EQ(table.ownOTM->GetNumber(7), 5.0) << threads;
    }
    // The thread count and the kept arrays belong to the whole process, so both are put back for
    // the tests that follow.
    parallel_groups::SetThreadCount(0);
    ReleaseKeptColumnCells();
}

TEST(DataContainer, ATableOnTheArraysOfEarlierChunksReadsAsAFreshOne) {
    // Empties the pool before each reference table, so that its arrays are new and cannot carry
    // values of an earlier one.
    ReleaseKeptColumnCells();
    const std::vector<std::string> fresh3 = ReadChunkCells(3, false);
    ReleaseKeptColumnCells();
    const std::vector<std::string> fresh6 = ReadChunkCells(6, false);
    ReleaseKeptColumnCells();
    // Hand-checked corners of the fresh tables.
    ASSERT_EQ(fresh3.size(), fresh6.size() / 2);
    EXPECT_NE(std::find(fresh3.begin(), fresh3.end(), "loanTermOrig[0]=12 by omission"), fresh3.end());
    EXPECT_NE(std::find(fresh3.begin(), fresh3.end(), "loanBalCurr[1]=0 missing"), fresh3.end());
    EXPECT_NE(std::find(fresh3.begin(), fresh3.end(), "cFoFHitTotal[2]=2.5 locked"), fresh3.end());
    // The lock covers the whole column: row 0 was given no override, but its default is locked as
    // well.
    EXPECT_NE(std::find(fresh3.begin(), fresh3.end(), "cFoFHitTotal[0]=1 locked"), fresh3.end());
    EXPECT_NE(std::find(fresh3.begin(), fresh3.end(), "cOLTV[0]=0.75"), fresh3.end());
    // A larger chunk, then a smaller one on its arrays, then a larger one.
    ReadChunkCells(6, true);
    // Makes sure that arrays were really kept; with an empty pool the comparisons below would pass
    // without any reuse.
    EXPECT_GT(ColumnCellsPool<double>::KeptCount(), 0u);
    EXPECT_EQ(ReadChunkCells(3, true), fresh3);
    EXPECT_EQ(ReadChunkCells(6, true), fresh6);
    // A larger chunk after a smaller one, whose arrays are too small.
    ReleaseKeptColumnCells();
    // The arrays left by two rows cannot hold six, so the next table must get larger ones and
    // still read as fresh.
    ReadChunkCells(2, true);
    EXPECT_EQ(ReadChunkCells(6, true), fresh6);
    EXPECT_EQ(ReadChunkCells(3, false), fresh3);
    ReleaseKeptColumnCells();
}

TEST(DataContainer, OverrideOfAnUnknownNameListsPositionZero) {
    DataContainer table(nullptr, 1);
    Define(table, kDecimalType, "a");
    Define(table, kDecimalType, "b");
    // Looking up the unknown name enters it in the index with position 0, the value a map gives a
    // new int entry, so the override list then names column "a".
    table.AddOverriddenInputField("nope");
    ASSERT_EQ(table.overriddenInput_.size(), 1u);
    EXPECT_EQ(table.overriddenInput_[0], 0);
    EXPECT_EQ(table.inputIndex_.at("nope"), 0);
}

TEST(DataContainer, LookUpsPreferInputColumnsAndOutputsPreferCalculated) {
    DataContainer table(nullptr, 1);
    table.CreateCalculatedFields(0);
    Define(table, kDecimalType, "cOLTV");
    // The name exists in both groups. A look-up gives the input column, while the output list
    // below takes the calculated one.
    EXPECT_EQ(table.GetField("cOLTV"), table.GetInputField(0));
    table.AddOutputField("cOLTV");
    table.AddOutputField("cOLTV");
    table.AddOutputField("noSuchColumn");
    // A repeated name is listed twice and an unknown one is left out without an error, so three
    // calls give two outputs.
    ASSERT_EQ(table.outputFields_.size(), 2u);
    EXPECT_EQ(table.outputFields_[0], table.cOLTV);
    EXPECT_EQ(table.outputFields_[1], table.cOLTV);
    EXPECT_EQ(table.GetField("noSuchColumn"), nullptr);
    // An input column is an output only when no calculated one has the name.
    Define(table, kTextType, "loanID");
    table.AddOutputField("loanID");
    EXPECT_EQ(table.outputFields_.back(), table.loanID);
}

TEST(DataContainer, RIVisibilityIsSetOnCalculatedColumnsOnly) {
    DataContainer table(nullptr, 1);
    table.CreateCalculatedFields(0);
    Define(table, kDecimalType, "loanBalCurr");
    table.SetFieldRIVisible("cLoanLS", true);
    // Neither an input column nor an unknown name raises an error; both calls simply have no
    // effect.
    table.SetFieldRIVisible("loanBalCurr", true);
    table.SetFieldRIVisible("noSuchColumn", true);
    EXPECT_TRUE(table.cLoanLS->IsRIVisible(0));
    EXPECT_FALSE(table.loanBalCurr->IsRIVisible(0));
}

TEST(DataContainer, ClearEmptiesEverythingButTheCounts) {
    DataContainer table(nullptr, 2);
    table.CreateCalculatedFields(0);
    Define(table, kIntegerType, "rowNumber");
    table.AddOverriddenInputField("rowNumber");
    table.AddOutputField("cOLTV");
    table.visibleFieldCount_ = 1;
    // Clear destroys the columns, so the members bound to them must become null as well, or they
    // would point at freed memory.
    table.Clear();
    EXPECT_EQ(table.InputFieldCount(), 0);
    EXPECT_EQ(table.CalculatedFieldCount(), 0);
    EXPECT_TRUE(table.inputIndex_.empty());
    EXPECT_TRUE(table.calculatedIndex_.empty());
    EXPECT_TRUE(table.outputFields_.empty());
    EXPECT_TRUE(table.overriddenInput_.empty());
    EXPECT_EQ(table.rowNumber, nullptr);
    EXPECT_EQ(table.cOLTV, nullptr);
    EXPECT_EQ(table.cLoanCount, nullptr);
    // The member inputFieldCount_ and the method InputFieldCount() part here: the member still
    // tells how many columns there were, the method counts those that exist.
    EXPECT_EQ(table.inputFieldCount_, 1);
    EXPECT_EQ(table.overriddenInputCount_, 1);
    EXPECT_EQ(table.visibleFieldCount_, 1);
}

TEST(DataContainer, ModelsCanRefuseATapeAfterBinding) {
    CountryTable table(nullptr, 1);
    Define(table, kTextType, "loanID");
    EXPECT_THROW(table.InputFieldsBound(), std::runtime_error);
    // The check reads the table as it stands, so the same table passes once the lacking column is
    // defined.
    Define(table, kDecimalType, "loanBalCurr");
    EXPECT_NO_THROW(table.InputFieldsBound());
}

TEST(DataContainer, CalculatedListColumnsHaveNoList) {
    CountryTable table(nullptr, 1);
    table.CreateCalculatedFields(0);
    EXPECT_EQ(table.ownClass->GetLookupList(), nullptr);
    // With no list to translate it, the code 12 comes back as the text "12".
    table.ownClass->SetInt(0, 12);
    EXPECT_EQ(table.ownClass->GetText(0), "12");
}

}  // namespace
