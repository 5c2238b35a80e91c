/*
 * Feeds small XML fragments to a RecordingAssumptions set and checks what becomes of them: the
 * typed fields, the hook calls the set records as kind, name, data type number and joined
 * arguments, and the texts collected in name_findings. A model load comes first and records a
 * name's data type and list; an override load, asked for by a flag, then builds on that record.
 * The name_findings texts live outside the set, so tests that compare them clear them around their
 * own loads. The later tests call the table helpers directly and load tables whose rows stand in
 * files of a temporary folder.
 */
#include <gtest/gtest.h>

#include "config/name_findings.h"
#include "config/testing/assumptions_test_support.h"

namespace {

using namespace assumptions_test;

// The body goes in unescaped, so it must be well-formed markup itself.
std::string Assumption(const std::string& body) { return "<Assumption>" + body + "</Assumption>"; }

// GoogleTest builds a new fixture for each test, so no value passes from one test to the next,
// while several Loads within a test work on the same set. The override tests rely on this: they
// load the definition first and the override after it.
class LoadAssumption : public ::testing::Test {
protected:
    // Without the second argument the element is read as the model's own definition; true reads it
    // as a deal's override.
    void Load(const std::string& body, bool overrideMode = false) {
        set.LoadAssumption(xml.Parse(Assumption(body)), overrideMode);
    }
    // Declared before the set and so destroyed after it: the parsed fragments outlive the set that
    // was loaded from them.
    Fragments xml;
    RecordingAssumptions set;
};

TEST_F(LoadAssumption, ValuesInModelMode) {
    Load("<Code>aMaxCLTV</Code><Name>Max CLTV</Name><Datatype>DECIMAL</Datatype><Value>1.25</Value>");
    Load("<Code>aDateRun</Code><Datatype>DATE</Datatype><Value>2020-02-29</Value>");
    Load("<Code>aTest</Code><Datatype>BOOLEAN</Datatype><Value>True</Value>");
    // Only the spelling decides here: had Decimal been taken as DECIMAL, the recorded number would
    // be 0, as it is for aNewOne further down, and not 3.
    Load("<Code>aCountryText</Code><Datatype>Decimal</Datatype><Value>x</Value>");  // mixed case: text
    EXPECT_EQ(set.aMaxCLTV, 1.25);
    EXPECT_EQ(set.aDateRun.GetDayNumber(), 2458909);
    EXPECT_TRUE(set.aTest);
    EXPECT_EQ(set.GetAssumptionDatatype("aCountryText"), 3);
    // Loading in model mode marks no name as overridden.
    EXPECT_TRUE(set.OverriddenAssumptions().empty());
}

// B stands in both lists, as 2 in lstA and as 9 in lstB, so the resulting number tells which list
// was searched.
TEST_F(LoadAssumption, OfTwoValuesTheLastIsReadWithTheElementsListCode) {
    set.AddLookupList(xml.Parse("<List><Code>lstA</Code><Items><Item><Name>A</Name><ID>1</ID></Item>"
                                "<Item><Name>B</Name><ID>2</ID></Item></Items></List>"));
    set.AddLookupList(xml.Parse("<List><Code>lstB</Code><Items><Item><Name>X</Name><ID>7</ID></Item>"
                                "<Item><Name>B</Name><ID>9</ID></Item></Items></List>"));
    Load("<Code>aCountryList</Code><Datatype>LIST</Datatype><ListCode>lstB</ListCode><Value>X</Value>"
         "<Value>B</Value>");
    // The value hook runs once for the element, not once for each Value: X is passed over before
    // the hook is reached.
    ASSERT_EQ(set.CallsOf("value").size(), 1u);
    EXPECT_EQ(set.CallsOf("value")[0].args, "B|lstB");
    // The element is read whole: a ListCode after the Values is its own.
    Load("<Code>aAuditMode</Code><Datatype>LIST</Datatype><Value>X</Value><Value>B</Value><ListCode>lstB</ListCode>");
    // Had the list been settled when the Values were met, before the ListCode, this would not be
    // lstB's 9.
    EXPECT_EQ(set.aAuditMode, 9);
}

// Three distinct indexes give 3 + 1 = 4 entries. Indexes count from 1, so entry 0 exists but no
// cell fills it and it stays 0.0.
TEST_F(LoadAssumption, Matrix1DIsSizedByDistinctIndexesPlusOne) {
    Load("<Code>aDefaultScen</Code><Datatype>MATRIX1D</Datatype><Matrix1D>"
         "<Cell><IDX1>1</IDX1><Value>0.1</Value></Cell><Cell><IDX1>2</IDX1><Value>0.2</Value></Cell>"
         "<Cell><IDX1>3</IDX1><Value>0.3</Value></Cell></Matrix1D>");
    EXPECT_EQ(set.aDefaultScen, (std::vector<double>{0.0, 0.1, 0.2, 0.3}));
    EXPECT_EQ(set.CallsOf("size").size(), 1u);
    // The arguments are the value followed by three indexes; the dimensions a one-dimensional
    // table lacks are passed as 0.
    EXPECT_EQ(set.CallsOf("cell")[2].args, "0.3|3|0|0");
}

// The indexes 1, 2 and 5 are three distinct values, so the table has the entries 0 to 3 and index
// 5 has no place. The size follows from how many indexes there are, not from the highest one.
TEST_F(LoadAssumption, Matrix1DWithAGapInItsIndexesIsTooShortAndThrows) {
    try {
        Load("<Code>aDefaultScen</Code><Datatype>MATRIX1D</Datatype><Matrix1D>"
             "<Cell><IDX1>1</IDX1><Value>0.1</Value></Cell><Cell><IDX1>2</IDX1><Value>0.2</Value></Cell>"
             "<Cell><IDX1>5</IDX1><Value>0.5</Value></Cell></Matrix1D>");
        // FAIL returns from the test body, so the check after the handler is reached only when the
        // exception was thrown.
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        // The Error names the index that is missing, not the one that fell outside.
        EXPECT_STREQ(error.what(), "ASSUMPTION MatrixIndex,Assumption: aDefaultScen: no Cell gives IDX1 3: the table "
                                   "is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it");
    }
    // The load is not rolled back: the sizing and the two cells written before the exception
    // remain, and entry 3 keeps its zero.
    EXPECT_EQ(set.aDefaultScen, (std::vector<double>{0.0, 0.1, 0.2, 0.0}));
}

// The last cell gives IDX1 3 and no IDX2, so it takes the 2 of the cell before it and lands at
// [3][2]. A new IDX1 does not set IDX2 back. The data type is written Matrix2D and is taken as a
// table all the same, unlike the mixed-case Decimal above.
TEST_F(LoadAssumption, Matrix2DCarriesIndexesOverBetweenCells) {
    // IDX1 is given only when it changes.
    Load("<Code>aDefaultTable</Code><Datatype>Matrix2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>11</Value></Cell><Cell><IDX2>2</IDX2><Value>12</Value></Cell>"
         "<Cell><IDX1>2</IDX1><IDX2>1</IDX2><Value>21</Value></Cell><Cell><IDX2>2</IDX2><Value>22</Value></Cell>"
         "<Cell><IDX1>3</IDX1><Value>32</Value></Cell></Matrix2D>");
    // Three distinct IDX1 and two distinct IDX2 give 4 rows of 3. Row 3 has no cell for column 1,
    // which stays 0.
    EXPECT_EQ(set.aDefaultTable, (Matrix2D{{0, 0, 0}, {0, 11, 12}, {0, 21, 22}, {0, 0, 32}}));
}

// Sizing again treats the two kinds differently: a one-dimensional table is resized and keeps the
// entries that still fit, a two-dimensional one is built anew from zeros.
TEST_F(LoadAssumption, Matrix1DSizedTwiceKeepsEntriesMatrix2DIsZeroAgain) {
    const std::string m1 = "<Code>aFTBHit</Code><Datatype>MATRIX1D</Datatype><Matrix1D>"
                           "<Cell><IDX1>1</IDX1><Value>0.5</Value></Cell></Matrix1D>";
    Load(m1);
    Load("<Code>aFTBHit</Code><Datatype>MATRIX1D</Datatype><Matrix1D>"
         "<Cell><IDX1>1</IDX1><Value>0.5</Value></Cell><Cell><IDX1>2</IDX1><Value>0.7</Value></Cell></Matrix1D>");
    // The second load gives two distinct indexes, so the table grows from 2 entries to 3.
    EXPECT_EQ(set.aFTBHit, (std::vector<double>{0, 0.5, 0.7}));
    // Sizing alone (the cells of a deal come later) keeps the entries.
    set.SizeMatrix("aFTBHit", 6, xml.Parse("<Matrix1D><Cell><IDX1>1</IDX1><Value>9</Value></Cell></Matrix1D>"));
    // One distinct index means 2 entries, so 0.7 is cut off while 0.5 stays. The 9 in the cell
    // does not arrive, because sizing looks at the indexes and writes no value.
    EXPECT_EQ(set.aFTBHit, (std::vector<double>{0, 0.5}));

    Load("<Code>aMVDTable</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>0.4</Value></Cell></Matrix2D>");
    set.SizeMatrix("aMVDTable", 7, xml.Parse("<Matrix2D><Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>9</Value></Cell>"
                                             "<Cell><IDX1>2</IDX1><IDX2>1</IDX2><Value>9</Value></Cell></Matrix2D>"));
    // Two distinct IDX1 and one IDX2 give 3 rows of 2. The 0.4 loaded at [1][1] is gone, and the
    // 9s are not written.
    EXPECT_EQ(set.aMVDTable, (Matrix2D{{0, 0}, {0, 0}, {0, 0}}));
}

// Each dimension is sized on its own: IDX1 and IDX2 have two distinct values and get 3 entries,
// IDX3 has three and gets 4. The sizes are asserted before the entries are read, since indexing a
// shorter vector would be undefined behaviour.
TEST_F(LoadAssumption, Matrix3D) {
    Load("<Code>aCertificationTypeHit</Code><Datatype>MATRIX3D</Datatype><Matrix3D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><IDX3>1</IDX3><Value>1.1</Value></Cell>"
         "<Cell><IDX3>2</IDX3><Value>1.2</Value></Cell>"
         "<Cell><IDX1>2</IDX1><IDX2>2</IDX2><IDX3>3</IDX3><Value>2.3</Value></Cell></Matrix3D>");
    // IDX1 and IDX2 of the second cell carry over from the first.
    ASSERT_EQ(set.aCertificationTypeHit.size(), 3u);
    ASSERT_EQ(set.aCertificationTypeHit[2].size(), 3u);
    ASSERT_EQ(set.aCertificationTypeHit[2][2].size(), 4u);
    EXPECT_EQ(set.aCertificationTypeHit[1][1][1], 1.1);
    EXPECT_EQ(set.aCertificationTypeHit[1][1][2], 1.2);
    EXPECT_EQ(set.aCertificationTypeHit[2][2][3], 2.3);
    EXPECT_EQ(set.aCertificationTypeHit[0][0], (std::vector<double>(4, 0.0)));
}

// Two sizes are at work: the distinct IDX1 values plus one give the number of spectrums, 2 + 1 =
// 3, and the cells sharing an index give the number of bounds of that spectrum, 3 for index 1 and
// 2 for index 2.
TEST_F(LoadAssumption, SpectrumTableHasOneSpectrumPerIndexSizedByItsCells) {
    Load("<Code>aAVMAdj3</Code><Datatype>MATRIX1DSPECTRUM</Datatype><Matrix1DSpectrum>"
         "<Cell><IDX1>1</IDX1><Value>1</Value></Cell>"
         "<Cell><IDX1>1</IDX1><MinInclusive>0.6</MinInclusive><Value>2</Value></Cell>"
         "<Cell><IDX1>1</IDX1><Value>3</Value></Cell>"  // MinInclusive does not carry over
         "<Cell><IDX1>2</IDX1><MinInclusive>100</MinInclusive><Value>7</Value></Cell>"
         "<Cell><IDX1>2</IDX1><MinInclusive>200</MinInclusive><Value>8</Value></Cell></Matrix1DSpectrum>");
    ASSERT_EQ(set.aAVMAdj3.size(), 3u);
    EXPECT_EQ(set.aAVMAdj3[0].GetNumberOfBounds(), 0);
    EXPECT_EQ(set.aAVMAdj3[1].GetNumberOfBounds(), 3);
    EXPECT_EQ(set.aAVMAdj3[2].GetNumberOfBounds(), 2);
    // A cell without MinInclusive gets -9999999.0 as its lower bound. The third cell shows that it
    // does not inherit the 0.6 of the second, although indexes left out in other tables are
    // carried over.
    EXPECT_EQ(set.aAVMAdj3[1].LowerBounds(), (std::vector<double>{-9999999.0, 0.6, -9999999.0}));
    // 150 lies between the lower bounds 100 and 200 and so falls in the band with value 7; 250 is
    // past 200 and gets 8.
    EXPECT_EQ(set.aAVMAdj3[2].GetBandIDInt(150), 7);
    EXPECT_EQ(set.aAVMAdj3[2].GetBandIDInt(250), 8);
    // The band arguments are the value, the index and the lower bound.
    EXPECT_EQ(set.CallsOf("band")[1].args, "2|1|0.6");
}

// Keys carry over as matrix indexes do: the second KeyValue has no Key1 and is passed on with the
// A of the first.
TEST_F(LoadAssumption, MapsPassCellTypeAndCarriedKeys) {
    Load("<Code>aMapRegion</Code><Datatype>Map2D</Datatype><Map2D><CellDatatype>DECIMAL</CellDatatype>"
         "<KeyValue><Key1>A</Key1><Key2>x</Key2><Value>0.5</Value></KeyValue>"
         "<KeyValue><Key2>y</Key2><Value>0.6</Value></KeyValue></Map2D>");
    Load("<Code>aMapZip</Code><Datatype>MAP1D</Datatype><Map1D><CellDatatype>INTEGER</CellDatatype>"
         "<KeyValue><Key1>1000</Key1><Key2>ignored</Key2><Value>3</Value></KeyValue></Map1D>");
    // The arguments are the number of the cell type (0 for DECIMAL, 1 for INTEGER), the value and
    // the two keys. For a Map1D the second key is passed empty even when the element gives a Key2.
    EXPECT_EQ(set.CallsOf("map"), (std::vector<HookCall>{{"map", "aMapRegion", 11, "0|0.5|A|x"},
                                                          {"map", "aMapRegion", 11, "0|0.6|A|y"},
                                                          {"map", "aMapZip", 10, "1|3|1000|"}}));
    EXPECT_EQ(set.GetAssumptionDatatype("aMapZip"), 10);
}

// The hooks are told of a table whether or not the set has a field of that name. Nothing is stored
// for such a name, so the indexes 4 and 9 cause no exception, though a table sized from this
// single cell would have only 2 rows of 2.
TEST_F(LoadAssumption, UnknownTableNamesStillReachEveryHook) {
    Load("<Code>aCountryTable</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>4</IDX1><IDX2>9</IDX2><Value>1</Value></Cell></Matrix2D>");
    EXPECT_EQ(set.calls, (std::vector<HookCall>{{"size", "aCountryTable", 7, ""},
                                                 {"cell", "aCountryTable", 7, "1|4|9|0"}}));
}

// Just the spellings True and TRUE switch an override on. The lower-case true leaves the model's
// value in place, as FALSE and an empty flag do.
TEST_F(LoadAssumption, OverrideNeedsIsOverriddenTrueOrTrueCapitalised) {
    Load("<Code>aMaxCLTV</Code><Datatype>DECIMAL</Datatype><Value>1.0</Value>");
    const std::vector<std::pair<std::string, bool>> cases = {
        {"true", false}, {"FALSE", false}, {"", false}, {"True", true}, {"TRUE", true}};
    for (const auto& [flag, applied] : cases) {
        // A new set for each flag, so that an override applied for one case cannot show up in the
        // next.
        RecordingAssumptions deal;
        // Data type number 0 is DECIMAL. The value is set directly to give the override a recorded
        // type to be read by, as its element has no Datatype of its own.
        deal.SetValueAssumption("aMaxCLTV", 0, "1.0", "");
        deal.LoadAssumption(xml.Parse(Assumption("<Code>aMaxCLTV</Code><IsOverridden>" + flag +
                                                 "</IsOverridden><Value>0.9</Value>")),
                            true);
        EXPECT_EQ(deal.aMaxCLTV, applied ? 0.9 : 1.0) << flag;
        EXPECT_EQ(deal.IsOverridden("aMaxCLTV"), applied) << flag;
    }
}

// Whatever type and list the override element states, the ones recorded by the model load are
// used. A statement that differs from the record is reported; one that agrees, as in the third
// override, adds no text.
TEST_F(LoadAssumption, OverrideTakesTheRecordedDataTypeAndList) {
    set.AddLookupList(xml.Parse("<List><Code>lstA</Code><Items><Item><Name>A</Name><ID>1</ID></Item></Items></List>"));
    set.AddLookupList(xml.Parse("<List><Code>lstC</Code><Items><Item><Name>Prime</Name><ID>1</ID></Item>"
                                "<Item><Name>NC</Name><ID>2</ID></Item></Items></List>"));
    Load("<Code>aTypeOfCollateralUK</Code><Datatype>LIST</Datatype><ListCode>lstC</ListCode><Value>Prime</Value>");
    Load("<Code>aLoanTermOrigDef</Code><Datatype>INTEGER</Datatype><Value>300</Value>");
    // The override's own Datatype and ListCode are not used, and named
    // where they differ from the definition's.
    name_findings::Clear();
    Load("<Code>aTypeOfCollateralUK</Code><Datatype>DECIMAL</Datatype><ListCode>lstA</ListCode>"
         "<IsOverridden>True</IsOverridden><Value>NC</Value>",
         true);
    Load("<Code>aLoanTermOrigDef</Code><Datatype>DECIMAL</Datatype><ListCode>lstA</ListCode>"
         "<IsOverridden>TRUE</IsOverridden><Value>240.7</Value>",
         true);
    Load("<Code>aTypeOfCollateralUK</Code><Datatype>LIST</Datatype><ListCode>lstC</ListCode>"
         "<IsOverridden>TRUE</IsOverridden><Value>NC</Value>",
         true);
    // NC is item 2 of lstC, the model's list; lstA, which the first override names, does not
    // contain it.
    EXPECT_EQ(set.aTypeOfCollateralUK, 2);
    // Read as INTEGER, 240.7 loses its fraction and is not rounded up to 241.
    EXPECT_EQ(set.aLoanTermOrigDef, 240);
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "assumption aTypeOfCollateralUK: <Datatype>DECIMAL</Datatype> is not read: an override is read as "
                  "the model's assumption is, as LIST",
                  "assumption aTypeOfCollateralUK: <ListCode>lstA</ListCode> is not read: an override is looked up "
                  "in the list of the model's assumption, lstC",
                  "assumption aLoanTermOrigDef: <Datatype>DECIMAL</Datatype> is not read: an override is read as the "
                  "model's assumption is, as INTEGER",
                  "assumption aLoanTermOrigDef: <ListCode>lstA</ListCode> is not read: the model's assumption is of "
                  "data type INTEGER, which reads no list"}));
    name_findings::Clear();
    // A name never set before applies as DECIMAL.
    Load("<Code>aNewOne</Code><IsOverridden>True</IsOverridden><Value>1</Value>", true);
    EXPECT_EQ(set.GetAssumptionDatatype("aNewOne"), 0);
    // A name overridden twice is held once, and the std::set gives the names back in sorted order.
    EXPECT_EQ(set.OverriddenAssumptions(), (std::set<std::string>{"aLoanTermOrigDef", "aNewOne", "aTypeOfCollateralUK"}));
}

// A table written in parts is read whole; one of another kind beside it
// is named.
TEST_F(LoadAssumption, TablesOfOneKindAreReadAsOneAndAnotherKindIsNamed) {
    // This fixture does not clear the findings by itself, so the test does it before loading and
    // again at its end, to leave nothing for the next test.
    name_findings::Clear();
    Load("<Code>aDefaultScen</Code><Datatype>MATRIX1D</Datatype>"
         "<Matrix1D><Cell><IDX1>1</IDX1><Value>0.1</Value></Cell></Matrix1D>"
         "<Map1D><KeyValue><Key1>a</Key1><Value>1</Value></KeyValue></Map1D>"
         "<Matrix1D><Cell><IDX1>2</IDX1><Value>0.2</Value></Cell><Cell><IDX1>3</IDX1><Value>0.3</Value></Cell>"
         "</Matrix1D>");
    // The two Matrix1D parts together have three distinct indexes and give 4 entries. Sized by the
    // last part alone, with two, the table would have no place for index 3.
    EXPECT_EQ(set.aDefaultScen, (std::vector<double>{0.0, 0.1, 0.2, 0.3}));
    EXPECT_EQ(set.CallsOf("size").size(), 1u);
    EXPECT_EQ(name_findings::Texts(),
              std::vector<std::string>{"assumption aDefaultScen: it holds a Map1D and a Matrix1D: the last, the "
                                       "Matrix1D, is read, the Map1D is ignored"});
    name_findings::Clear();
}

// An override changes single cells of a table that the model load has already sized. Sizing it by
// the override's one cell would give 2 rows of 2 and clear the value 1 at [1][1].
TEST_F(LoadAssumption, OverrideOfATableWritesOnlyItsCellsWithoutSizing) {
    Load("<Code>aDefaultTable</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1</Value></Cell><Cell><IDX2>2</IDX2><Value>2</Value></Cell>"
         "</Matrix2D>");
    Load("<Code>aDefaultTable</Code><IsOverridden>True</IsOverridden><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>2</IDX2><Value>5</Value></Cell></Matrix2D>",
         true);
    EXPECT_EQ(set.aDefaultTable, (Matrix2D{{0, 0, 0}, {0, 1, 5}}));
    EXPECT_TRUE(set.IsOverridden("aDefaultTable"));
    // The one sizing recorded is that of the model load.
    EXPECT_EQ(set.CallsOf("size").size(), 1u);
}

// Tables of this kind take no override, even with IsOverridden set to True: the name is not marked
// and the model's band value stays 1.
TEST_F(LoadAssumption, OverrideOfASpectrumTableIsIgnored) {
    Load("<Code>aJRegions</Code><Datatype>MATRIX1DSPECTRUM</Datatype><Matrix1DSpectrum>"
         "<Cell><IDX1>1</IDX1><Value>1</Value></Cell></Matrix1DSpectrum>");
    Load("<Code>aJRegions</Code><IsOverridden>True</IsOverridden><Matrix1DSpectrum>"
         "<Cell><IDX1>1</IDX1><Value>4</Value></Cell></Matrix1DSpectrum>",
         true);
    EXPECT_FALSE(set.IsOverridden("aJRegions"));
    EXPECT_EQ(set.aJRegions[1].GetBandIDInt(0), 1);
}

// IsOverridden stands before the second Code and still counts for it, so the flag belongs to the
// whole element and not to the Code in front of it. The first name gets neither the value nor the
// mark.
TEST_F(LoadAssumption, AnElementOfTwoCodesIsReadWholeUnderTheLastAndNamed) {
    name_findings::Clear();
    Load("<Code>aMaxCLTV</Code><IsOverridden>True</IsOverridden><Code>aMaxOLTV</Code><Value>0.9</Value>", true);
    EXPECT_EQ(set.aMaxOLTV, 0.9);
    EXPECT_EQ(set.OverriddenAssumptions(), std::set<std::string>{"aMaxOLTV"});
    const std::vector<std::string> texts = name_findings::Texts();
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& text) {
                               // Only the end of the text is compared, so the test does not depend
                               // on how the element is named at its start.
                               return text.ends_with(": it holds 2 Codes: the last, <Code>aMaxOLTV</Code>, is read");
                           }),
              texts.end());
    name_findings::Clear();
}

// What the set found that is not read as written, as ReportNamesWithoutEffect
// reports it.
class LoadAssumptionSlips : public LoadAssumption {
protected:
    void SetUp() override { name_findings::Clear(); }
    void TearDown() override { name_findings::Clear(); }
    // Call it after the loads. It empties the findings first, so what it returns comes from the
    // report alone, and texts noted while loading are dropped.
    std::vector<std::string> Findings() {
        name_findings::Clear();
        set.ReportNamesWithoutEffect("Country X");
        return name_findings::Texts();
    }
};

// The comments hold values that would be wrong if they were read: 0.25 for the number, A for the
// list item and 2 for the index.
TEST_F(LoadAssumptionSlips, CommentsAndWhiteSpaceAroundAValueAreNoPartOfIt) {
    Load("<Code><!-- c -->aMaxCLTV</Code><Datatype>\n DECIMAL\n</Datatype><Value><!-- 0.25 until 2023 -->1.25</Value>");
    Load("<Code>aDateRun</Code><Datatype>DATE</Datatype><Value>\n      2020-02-29\n    </Value>");
    set.AddLookupList(xml.Parse(ListXml("lstA", {{"A", 1}, {"B", 2}})));
    Load("<Code>aAuditMode</Code><Datatype>LIST</Datatype><ListCode>lstA</ListCode><Value>B <!-- not A --></Value>");
    Load("<Code>aDefaultScen</Code><Datatype>MATRIX1D</Datatype><Matrix1D><Cell><IDX1><!-- 2 -->1</IDX1>"
         "<Value> 0.5<!-- x --></Value></Cell></Matrix1D>");
    EXPECT_EQ(set.aMaxCLTV, 1.25);
    EXPECT_EQ(set.aDateRun.GetDayNumber(), 2458909);
    EXPECT_EQ(set.aAuditMode, 2);
    EXPECT_EQ(set.aDefaultScen, (std::vector<double>{0.0, 0.5}));
    // Trimming white space and skipping comments is normal reading and must not be reported as a
    // slip.
    EXPECT_EQ(Findings(), std::vector<std::string>{});
}

// Reporting a slip does not alter what is stored. A number is read up to the first character that
// does not fit: 1,25 gives 1, and 2.5 as INTEGER gives 2.
TEST_F(LoadAssumptionSlips, AValueNotReadAsWrittenIsNamedWithWhatTheSetTakes) {
    set.AddLookupList(xml.Parse(ListXml("lstA", {{"Prime", 1}, {"Sub-prime", 2}})));
    Load("<Code>aMaxCLTV</Code><Datatype>DECIMAL</Datatype><Value>1,25</Value>");
    Load("<Code>aConstructYearDiffThreshold</Code><Datatype>INTEGER</Datatype><Value>2.5</Value>");
    Load("<Code>aDateRun</Code><Datatype>DATE</Datatype><Value>2020-02-30</Value>");
    Load("<Code>aAuditMode</Code><Datatype>LIST</Datatype><ListCode>lstA</ListCode><Value>sub-prime</Value>");
    Load("<Code>aTypeOfCollateral</Code><Datatype>LIST</Datatype><ListCode>lstB</ListCode><Value>Prime</Value>");
    // The set still takes what it always took.
    EXPECT_EQ(set.aMaxCLTV, 1);
    EXPECT_EQ(set.aConstructYearDiffThreshold, 2);
    // 30 February does not exist; such a date becomes day number 0 and does not end the load.
    EXPECT_EQ(set.aDateRun.GetDayNumber(), 0);
    // Item names are matched by exact case. Without a match the first item is taken, here Prime
    // with 1, and not the Sub-prime with 2 that the text resembles.
    EXPECT_EQ(set.aAuditMode, 1);
    // The texts come in the order in which the assumptions were loaded, not sorted by name.
    EXPECT_EQ(Findings(),
              (std::vector<std::string>{
                  "assumption aMaxCLTV: <Value>1,25</Value> is not wholly a number: it is read as 1",
                  "assumption aConstructYearDiffThreshold: <Value>2.5</Value> is not a whole number: it is read as 2",
                  "assumption aDateRun: <Value>2020-02-30</Value> is not a date (year-month-day): it is read as no date "
                  "(day number 0)",
                  "assumption aAuditMode: <Value>sub-prime</Value> names no item of lstA: it is read as its first item, "
                  "Prime (the item Sub-prime differs only in letter case)",
                  "assumption aTypeOfCollateral: <ListCode>lstB</ListCode> names no list of Lists: the value is looked "
                  "up in the first list, lstA",
              }));
    EXPECT_EQ(name_findings::CountValues(), 5u);
}

// The same unknown text is looked up twice in one list under two names. If the first lookup made
// it count as an item, the second would pass without a finding and the size would be 1.
TEST_F(LoadAssumptionSlips, ATextAnEarlierSlipEnteredIntoTheListStillNamesNoItem) {
    set.AddLookupList(xml.Parse(ListXml("lstA", {{"Prime", 1}, {"Sub-prime", 2}})));
    Load("<Code>aAuditMode</Code><Datatype>LIST</Datatype><ListCode>lstA</ListCode><Value>Subprime</Value>");
    Load("<Code>aTypeOfCollateral</Code><Datatype>LIST</Datatype><ListCode>lstA</ListCode><Value>Subprime</Value>");
    EXPECT_EQ(Findings().size(), 2u);
}

// The two kinds of repetition have texts of their own: several Values inside one element, and
// several elements for one name. In both the last value is stored.
TEST_F(LoadAssumptionSlips, TwoValuesOrTwoElementsOfANameAreNamedWithTheOneRead) {
    Load("<Code>aMaxCLTV</Code><Datatype>DECIMAL</Datatype><Value>1</Value><Value>2</Value>");
    Load("<Code>aMaxOLTV</Code><Datatype>DECIMAL</Datatype><Value>1</Value>");
    Load("<Code>aMaxOLTV</Code><Datatype>DECIMAL</Datatype><Value>3</Value>");
    EXPECT_EQ(set.aMaxCLTV, 2);
    EXPECT_EQ(set.aMaxOLTV, 3);
    EXPECT_EQ(Findings(), (std::vector<std::string>{
                              "assumption aMaxCLTV: it holds 2 Values: the last, <Value>2</Value>, is read",
                              "assumption aMaxOLTV: it is given by 2 Assumption elements: the last, <Value>3</Value>, "
                              "is read",
                          }));
}

// The value 1,25 would be a finding by itself, but for a name the set does not read it has no
// effect, so the single text is about the name.
TEST_F(LoadAssumptionSlips, ANameTheSetDoesNotTakeIsNamedOnlyAsSuch) {
    Load("<Code>aNoSuchName</Code><Datatype>DECIMAL</Datatype><Value>1,25</Value>");
    EXPECT_EQ(Findings(), std::vector<std::string>{"assumption aNoSuchName: the model reads no assumption of this name: "
                                                   "it is ignored"});
}

// A Value holding nothing but a comment counts as empty, like one without content. The number is
// then read as 0 and the date as day number 0.
TEST_F(LoadAssumptionSlips, AnEmptyValueIsNamedAsTheValueLeftOutIs) {
    Load("<Code>aMaxCLTV</Code><Datatype>DECIMAL</Datatype><Value></Value>");
    Load("<Code>aDateRun</Code><Datatype>DATE</Datatype><Value><!-- none --></Value>");
    EXPECT_EQ(Findings(), (std::vector<std::string>{
                              "assumption aMaxCLTV: its Value is empty: it is read as 0",
                              "assumption aDateRun: its Value is empty: it is read as no date (day number 0)",
                          }));
    // A set without a list of what its model reads counts none left out,
    // and so none empty.
    EXPECT_EQ(name_findings::CountAbsent(), 0u);
    // The two texts above are reported but not counted as values not read as written, unlike the
    // five slips in the test further up.
    EXPECT_EQ(name_findings::CountValues(), 0u);
}

// IDX1 has the distinct values 1 and 3, which gives the rows 0 to 2. Row 3 does not exist, and the
// message points to 2, the index left out.
TEST_F(LoadAssumptionSlips, AMissingRowEndsTheLoadNamingIt) {
    try {
        Load("<Code>aDefaultTable</Code><Datatype>MATRIX2D</Datatype><Matrix2D>"
             "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1</Value></Cell><Cell><IDX1>3</IDX1><IDX2>1</IDX2><Value>3</Value>"
             "</Cell></Matrix2D>");
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION MatrixIndex,Assumption: aDefaultTable: no Cell gives IDX1 2: the table "
                                   "is sized by the 2 values of IDX1 it gives, and IDX1 3 falls outside it");
    }
}

// Of several Values in one Field the last is kept, here ZZ9. Asking for a code that was not loaded
// gives an empty text and no error.
TEST(ValuesByOmission, LaterTextOfACodeWins) {
    Fragments xml;
    RecordingAssumptions set;
    set.LoadValuesByOmission(xml.Parse(
        "<ValuesByOmission><Field><Code>propPostCode</Code><Value>ZZ1</Value><Value>ZZ9</Value></Field>"
        "<Field><Code>loanTermOrig</Code><Value>300</Value></Field></ValuesByOmission>"));
    EXPECT_EQ(set.GetValueByOmission("propPostCode"), "ZZ9");
    EXPECT_EQ(set.GetValueByOmission("loanTermOrig"), "300");
    EXPECT_EQ(set.GetValueByOmission("propValueLatest"), "");
}

TEST(TableElement, DimensionListCodesAndCellCounts) {
    Fragments xml;
    RecordingAssumptions set;
    const auto table = xml.Parse(
        "<Matrix2D><Indexes><Dim1><ListCode>lstRegion</ListCode></Dim1><Dim2><ListCode>lstScen</ListCode>"
        "</Dim2></Indexes><Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1</Value></Cell>"
        "<Cell><IDX1>1</IDX1><IDX2>7</IDX2><Value>1</Value></Cell>"
        "<Cell><IDX1>3</IDX1><IDX2>7</IDX2><Value>1</Value></Cell></Matrix2D>");
    EXPECT_EQ(set.GetDimListCode(table, 1), "lstRegion");
    EXPECT_EQ(set.GetDimListCode(table, 2), "lstScen");
    // Dimensions count from 1, and a table without Indexes gives an empty list code.
    EXPECT_EQ(set.GetDimListCode(xml.Parse("<Matrix1D/>"), 1), "");
    // The size is the number of distinct indexes plus one: IDX1 has 1 and 3, IDX2 has 1 and 7, so
    // both give 3. No cell has an IDX3, which leaves 0 + 1 = 1.
    EXPECT_EQ(set.GetSizeDimMatrix(table, 1), 3);
    EXPECT_EQ(set.GetSizeDimMatrix(table, 2), 3);
    EXPECT_EQ(set.GetSizeDimMatrix(table, 3), 1);
    // The counts are added to what the map already holds: index 1 starts at 5 and has two cells,
    // giving 7, while index 3 is new and gets 1.
    std::map<int, int> counts{{1, 5}};
    EXPECT_EQ(set.CountCellsPerIndex(table, counts), 0);
    EXPECT_EQ(counts, (std::map<int, int>{{1, 7}, {3, 1}}));
    // Cells without IDX1 count under the index they are stored at.
    std::map<int, int> carried;
    set.CountCellsPerIndex(xml.Parse("<M><Cell><IDX1>2</IDX1><Value>1</Value></Cell><Cell><Value>2</Value></Cell>"
                                     "</M>"),
                           carried);
    EXPECT_EQ(carried, (std::map<int, int>{{2, 2}}));
}

class ExternalTables : public ::testing::Test {
protected:
    // The members are built before the constructor's body runs, so the folder exists when its path
    // is handed to the set. File names in the fragments are then looked up there.
    ExternalTables() : folder("external") { set.largeAssumptionFilesPath_ = folder.Path(); }
    // Builds a table that names a file in place of Cells, so its size has to come from the file.
    std::string Table(const std::string& file) {
        return "<Code>aIndexTable</Code><Datatype>MATRIX2D</Datatype><Matrix2D><CellDatatype>DECIMAL</CellDatatype>"
               "<ExternalSource><File>" +
               file + "</File></ExternalSource></Matrix2D>";
    }
    TempFolder folder;
    Fragments xml;
    RecordingAssumptions set;
};

// For a file the size is taken from the number of lines and not from the indexes in them: 10 lines
// give 10 + 1 = 11 for every dimension. The line end after the last row does not count as another
// line.
TEST_F(ExternalTables, EveryDimensionGetsTheLineCountPlusOne) {
    std::string lines;
    // A number in the first field of a matrix line loses its first and last character.
    for (int i = 1; i <= 10; ++i) lines += "[" + std::to_string(i) + "]\r\n";
    folder.Write("index.csv", lines);
    folder.Write("empty.csv", "");
    set.LoadAssumption(xml.Parse(Assumption(Table("index.csv"))), false);
    ASSERT_EQ(set.aIndexTable.size(), 11u);
    EXPECT_EQ(set.aIndexTable[10].size(), 11u);
    ASSERT_EQ(set.rows.size(), 10u);
    // The line is [10] followed by a carriage return. That has to go before the outer characters
    // are cut, or the key would be 10] and not 10. With one field on the line, the same text
    // serves as key and as value.
    EXPECT_EQ(set.rows[9].key1, "10");
    EXPECT_EQ(std::get<double>(set.rows[9].value), 10.0);
    // An empty file has 0 lines, and the plus one leaves a size of 1.
    EXPECT_EQ(set.GetSizeDimMatrix(xml.Parse("<M><ExternalSource><File>empty.csv</File></ExternalSource></M>"), 2),
              1);
}

// What is thrown is a plain character pointer, not a std::exception, so a caller that catches only
// std::exception does not see it.
TEST_F(ExternalTables, AMissingFileFailsTheSizingWithAPlainText) {
    try {
        set.LoadAssumption(xml.Parse(Assumption(Table("missing.csv"))), false);
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Error calculating dim max large assumptions");
    }
}

// The file does not exist, so a load without an exception shows that it was not opened. The table
// stays unsized, no row is read, and the name is noted so that the cache can supply it.
TEST_F(ExternalTables, WithTheBinaryCacheTheFileIsNotOpenedAndTheNameIsCollected) {
    set.useBinaryLargeAssumptionsData_ = true;
    EXPECT_NO_THROW(set.LoadAssumption(xml.Parse(Assumption(Table("missing.csv"))), false));
    EXPECT_TRUE(set.aIndexTable.empty());
    EXPECT_TRUE(set.rows.empty());
    EXPECT_EQ(set.CachedLargeAssumptions(), (std::set<std::string>{"aIndexTable"}));
}

// With both flags set, writing the cache wins: the 2 lines are read, the table gets 2 + 1 = 3
// rows, and the name is not noted as one to come from the cache.
TEST_F(ExternalTables, WritingTheCacheReadsTheFilesAlsoWhenReadingItIsAskedFor) {
    folder.Write("index.csv", "[1]\n[2]\n");
    set.useBinaryLargeAssumptionsData_ = true;
    set.serializeLargeAssumptionsData_ = true;
    set.LoadAssumption(xml.Parse(Assumption(Table("index.csv"))), false);
    EXPECT_EQ(set.aIndexTable.size(), 3u);
    EXPECT_EQ(set.rows.size(), 2u);
    EXPECT_TRUE(set.CachedLargeAssumptions().empty());
}

TEST_F(ExternalTables, FilesAreReadFromTheFolderBelowFilesPathWithoutTheOption) {
    // The fixture has set this option; it must be empty for the folder to be derived from
    // filesPath_.
    set.largeAssumptionFilesPath_.clear();
    // The path ends two levels below the temporary folder, and the file is found in
    // xml/LargeAssumptions directly under that folder, so the search goes two levels up from here.
    set.filesPath_ = folder.Path() + "/a/b";
    std::filesystem::create_directories(folder.Path() + "/a/b");
    std::filesystem::create_directories(folder.Path() + "/xml/LargeAssumptions");
    folder.Write("xml/LargeAssumptions/zip.csv", "Z1,0.5\n");
    set.LoadAssumption(xml.Parse(Assumption("<Code>aMapZip</Code><Datatype>MAP1D</Datatype><Map1D>"
                                            "<CellDatatype>DECIMAL</CellDatatype><ExternalSource>"
                                            "<File>zip.csv</File></ExternalSource></Map1D>")),
                       false);
    ASSERT_EQ(set.rows.size(), 1u);
    // The key of a map line is kept whole: Z1 does not lose its outer characters as the number in
    // a matrix line does.
    EXPECT_EQ(set.rows[0].key1, "Z1");
    EXPECT_EQ(std::get<double>(set.rows[0].value), 0.5);
}

}  // namespace
