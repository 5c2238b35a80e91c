// The model set-up reader and the assumption groups: a hand-written
// configuration fills the assumption set.

#include <gtest/gtest.h>

#include "config/config_parser.h"
#include "config/testing/config_test_support.h"
#include "core/codes.h"

namespace {

using configtest::FixturePath;
using configtest::ScratchDir;
using configtest::TestAssumptions;

// The reader picks a Country by its model code rather than by its text, so the text is turned into
// the code once here for the fixture test.
const int kIRL = CountryModelCode("IRL");

TEST(CountryConfigReader, FillsTheRunCountrysFieldsFromTheFixture) {
    const ConfigParser parser(FixturePath("run_config.xml"));
    RunSelection selection;
    // The selection has to be filled before the country is read: each result list gets
    // highestScenarioValue + 1 entries, and a result file's place in it is the Value of its
    // scenario.
    parser.ReadRunOptions(selection);
    TestAssumptions a;
    parser.ReadCountryConfig(a, kIRL, selection);

    // General, then each DataFile, in document order.
    EXPECT_EQ(a.poolTotalSizeBytes_, (std::vector<int>{1000, 600, 400}));
    // General and the DataFiles append to the same list, so entry 0 here is General's and the
    // first data file's count is entry 1. The index is not the data file's index.
    EXPECT_EQ(a.countLoans_, (std::vector<int>{10, 6, 4}));
    EXPECT_EQ(a.poolSizeThresholdGUI_, 5000);
    // The last two characters of the text are cut whatever they are, which is why the dot before
    // them stays.
    EXPECT_EQ(a.modelVersionName_, "3.1.0.");
    EXPECT_FALSE(a.serializeLargeAssumptionsData_);  // "true" is not "TRUE"
    EXPECT_TRUE(a.useBinaryLargeAssumptionsData_);

    EXPECT_EQ(a.countryName_, "Ireland");
    EXPECT_EQ(a.sector_, "RMBS");
    EXPECT_EQ(a.countryVersionName_, "2.4");

    EXPECT_EQ(a.filesPath_, "/data/irl");
    EXPECT_EQ(a.largeAssumptionFilesPath_, "/data/large");
    EXPECT_EQ(a.resultDealFilePath_, "");
    // An empty ResultDealFilePath makes the reader fall back to FilesPath as the folder of the
    // deal result file.
    EXPECT_EQ(a.resultDealFile_, "/data/irl/deal_result.xml");
    EXPECT_EQ(a.modelSecureFile_, "");
    EXPECT_TRUE(a.serializeBinaryLoanData_);
    EXPECT_FALSE(a.useBinaryLoanData_);
    EXPECT_EQ(a.runMode_, 1);

    // The full input name is joined to FilesPath, while the deal name is cut from the bare name:
    // after the first "_" and before ".csv", so the second "_" of "Tape_Deal43_b.csv" stays in
    // "Deal43_b".
    EXPECT_EQ(a.dataFileInputs_, (std::vector<std::string>{"/data/irl/Pool_Deal42.csv", "/data/irl/Tape_Deal43_b.csv"}));
    EXPECT_EQ(a.dealName_, "Deal43_b");  // the last data file's
    ASSERT_EQ(a.resultFileNames_.size(), 2u);
    // A largest scenario Value of 16 gives positions 0 to 16, hence 17 entries. Positions without
    // a file in the configuration stay empty strings.
    std::vector<std::string> first(17), second(17);
    first[0] = "/data/irl/res_AAA_1.csv";
    first[8] = "/data/irl/res_BBB_1.csv";
    first[16] = "/data/irl/res_EXP_1.csv";
    // "BB" is no configured scenario: it enters the table with 0 and its file
    // takes position 0, over the AAA file.
    second[0] = "/data/irl/res_BB_2.csv";
    EXPECT_EQ(a.resultFileNames_[0], first);
    EXPECT_EQ(a.resultFileNames_[1], second);
    // The reader writes into the caller's selection: a scenario it does not find is inserted with
    // 0, while one already there keeps its Value.
    EXPECT_EQ(selection.scenarioValues.at("BB"), 0);
    // An override path survives only if Model/OverriddenFields has entries in the group of its
    // kind, InputFields here and CalculatedFields below. Otherwise the reader empties it, so these
    // two checks also depend on that part of the fixture.
    EXPECT_EQ(a.inputOverrideFiles_, (std::vector<std::string>{"/data/irl/in_override_1.csv", ""}));
    EXPECT_EQ(a.calculatedOverrideFiles_, (std::vector<std::string>{"/data/irl/calc_override_1.csv", ""}));
    EXPECT_EQ(a.dataFileCountryCodes_, (std::vector<std::string>{"/data/irl/country_1.csv", ""}));

    // The first Filter's Run is "FALSE": none of its ResultRefs is taken,
    // wherever they stand; an empty one is ignored.
    EXPECT_TRUE(a.filterPreLoanEnable_);
    EXPECT_EQ(a.filterResultRefs_, (std::set<std::string>{"fUnderwriter"}));
    // A running Filter with the ref fUnderwriter is recorded twice: its Name goes into this list
    // and the ref into the set checked above.
    EXPECT_EQ(a.underwriterFilterNames_, std::vector<std::string>{"Underwriter A"});
    EXPECT_EQ(a.borrowerIdColumn_, 2);

    // Lists and spectra of the run Country only.
    ASSERT_NE(a.FindLookupList("lstRegion"), nullptr);
    EXPECT_EQ(a.FindLookupList("lstRegion")->ItemCount(), 2);
    EXPECT_EQ(a.FindLookupList("lstUKOnly"), nullptr);
    ASSERT_NE(a.lstOLTVClass, nullptr);
    EXPECT_EQ(a.lstOLTVClass->GetNumberOfBounds(), 2);
    EXPECT_EQ(a.GetValueByOmission("loanIRMargin"), "0.015");

    // DealAssumptions come first in the fixture, but the model's
    // assumptions are read first wherever they stand, so the deal's
    // override wins; an Assumption outside a group is not read.
    EXPECT_DOUBLE_EQ(a.aMaxCLTV, 1.25);
    EXPECT_TRUE(a.IsOverridden("aMaxCLTV"));
    EXPECT_DOUBLE_EQ(a.aMaxOLTV, 0.95);
    EXPECT_FALSE(a.IsOverridden("aMaxOLTV"));
    EXPECT_DOUBLE_EQ(a.aMinCEAAA, 0.0);
    // A fatal check, because the two reads below would run past the end of a shorter vector.
    ASSERT_GE(a.aDefaultScen.size(), 2u);
    EXPECT_DOUBLE_EQ(a.aDefaultScen[0], 0.5);
    EXPECT_DOUBLE_EQ(a.aDefaultScen[1], 0.25);
}

// A configuration around one Country's RunOptions and Model.
std::string OneCountry(const std::string& general, const std::string& country) {
    // The caller's country text has to hold its own Code where the test needs the Country to be
    // selected.
    return "<Root><General>" + general + "</General><Country>" + country + "</Country></Root>";
}

// The reader changes both the assumption set and the selection, so a test keeps the two together
// and can look at them even after a read that threw.
struct ReadResult {
    TestAssumptions a;
    RunSelection selection;
};

// Sets up six result positions, 0 to 5, and overwrites whatever selection the test had put in. A
// test that needs other scenarios has to call ReadCountryConfig itself. The default model code 0
// goes with the Code UK in these tests, and 1 with NED.
void ReadCountry(const std::string& path, ReadResult& r, int modelCode = 0) {
    r.selection.scenarioValues = {{"AAA", 0}, {"A", 5}};
    r.selection.highestScenarioValue = 5;
    ConfigParser(path).ReadCountryConfig(r.a, modelCode, r.selection);
}

TEST(CountryConfigReader, TextsAndNames) {
    ScratchDir dir;
    // The edge cases of the cut: without "_" the name starts at 0, and without ".csv" it runs to
    // the end. In "Deal.csv_x" the ".csv" at 4 lies before the start at 9, so it is ignored and
    // "x" remains.
    const struct {
        const char* input;
        const char* deal;
    } deals[] = {{"Pool_Deal42.csv", "Deal42"}, {"Deal42.csv", "Deal42"}, {"a_b_c.txt", "b_c.txt"},
                 {"Deal.csv_x", "x"}, {"", ""}};
    for (const auto& d : deals) {
        SCOPED_TRACE(d.input);
        // A fresh set for each case, since the reader appends to some of its lists and a reused
        // set would carry entries over from the case before.
        ReadResult r;
        ReadCountry(dir.Write("c.xml", OneCountry("", std::string("<Code>UK</Code><RunOptions><FilesPath>f</FilesPath>"
                                                                  "<DataFiles><DataFile><FileNameInput>") +
                                                          d.input + "</FileNameInput></DataFile></DataFiles>"
                                                                    "</RunOptions>")),
                    r);
        EXPECT_EQ(r.a.dealName_, d.deal);
        // An empty FileNameInput element still counts as present, so its entry is the folder with
        // the separator, "f/", and not an empty string.
        EXPECT_EQ(r.a.dataFileInputs_, std::vector<std::string>{std::string("f/") + d.input});
    }
    // Texts shorter than two characters are kept whole, since there is nothing to cut two from:
    // "7" stays "7", while "ab" loses both characters and becomes empty.
    const struct {
        const char* version;
        const char* name;
    } versions[] = {{"3.1.0.12", "3.1.0."}, {"7", "7"}, {"", ""}, {"ab", ""}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.version);
        ReadResult r;
        ReadCountry(dir.Write("c.xml", OneCountry(std::string("<VersionInternalPackageID>") + v.version +
                                                      "</VersionInternalPackageID>",
                                                  "<Code>UK</Code>")),
                    r);
        EXPECT_EQ(r.a.modelVersionName_, v.name);
    }
    {
        SCOPED_TRACE("the Name names the country wherever it stands; without one, the Code does");
        ReadResult r;
        ReadCountry(dir.Write("c.xml", OneCountry("", "<Name>Dutch</Name><Code>NED</Code>")), r, 1);
        EXPECT_EQ(r.a.countryName_, "Dutch");
        ReadResult without;
        ReadCountry(dir.Write("c.xml", OneCountry("", "<Code>NED</Code>")), without, 1);
        EXPECT_EQ(without.a.countryName_, "NED");
    }
    {
        SCOPED_TRACE("ResultDealFilePath takes the place of FilesPath; ModelSecureFile joins FilesPath");
        ReadResult r;
        ReadCountry(dir.Write("c.xml", OneCountry("", "<Code>UK</Code><RunOptions><FilesPath>/f</FilesPath>"
                                                      "<ResultDealFilePath>/out</ResultDealFilePath>"
                                                      "<ResultDealFile>d.xml</ResultDealFile>"
                                                      "<ModelSecureFile>m.sec</ModelSecureFile>"
                                                      "<RunMode>Unknown</RunMode></RunOptions>")),
                    r);
        EXPECT_EQ(r.a.resultDealFile_, "/out/d.xml");
        // Reading the country only records this path. The secured file is opened by
        // ReadSecureModelAssumptions, so no m.sec has to exist for this test.
        EXPECT_EQ(r.a.modelSecureFile_, "/f/m.sec");
        // A text outside the known run modes does not fail the read: it takes the standard mode,
        // 0, and is reported as a finding.
        EXPECT_EQ(r.a.runMode_, 0);
    }
    {
        SCOPED_TRACE("RunOptions before the Code are the Country's; those of another Country are not read");
        ReadResult r;
        ReadCountry(dir.Write("c.xml", "<Root><Country><RunOptions><FilesPath>/early</FilesPath></RunOptions>"
                                       "<Code>UK</Code><RezaDedi><FieldsAndBaseValidation><F><Code>x</Code></F>"
                                       "<F><Code>borrowerID</Code></F></FieldsAndBaseValidation>"
                                       "<FieldsAndBaseValidation><F><Code>borrowerID</Code></F>"
                                       "</FieldsAndBaseValidation></RezaDedi></Country>"
                                       "<Country><Code>NED</Code><RunOptions><FilesPath>/ned</FilesPath>"
                                       "</RunOptions></Country></Root>"),
                    r);
        EXPECT_EQ(r.a.filesPath_, "/early");
        // FieldsAndBaseValidation written twice is read whole: the key is
        // the cell of the borrowerID that binds the column, the last (cells
        // x 0, borrowerID 1, borrowerID 2), as the loan table reads it.
        EXPECT_EQ(r.a.borrowerIdColumn_, 2);
    }
}

TEST(CountryConfigReader, FiltersOfTheFirstRun) {
    ScratchDir dir;
    ReadResult r;
    ReadCountry(dir.Write("c.xml", OneCountry("", "<Code>UK</Code><RunOptions><Filters>"
                                                  "<Filter><ResultRef>fUnderwriter</ResultRef><Name>late</Name>"
                                                  "<Run>TRUE</Run></Filter>"
                                                  "<Filter><Name>U2</Name><ResultRef>fUnderwriter</ResultRef></Filter>"
                                                  "<Filter><Name>off</Name><Run>FALSE</Run><ResultRef>fOff</ResultRef>"
                                                  "</Filter></Filters></RunOptions>")),
                r);
    // The switch is the opposite of the first Run element found, and later ones do not change it.
    // The third Filter's FALSE therefore only drops its own refs.
    EXPECT_FALSE(r.a.filterPreLoanEnable_);  // first Run "TRUE"
    // A Filter is read whole: a ResultRef before the Name enters the name.
    EXPECT_EQ(r.a.underwriterFilterNames_, (std::vector<std::string>{"late", "U2"}));
    // U2 has no Run and counts as running, so two Filters give the same ref and the set holds it
    // once. The ref fOff is missing because its Filter does not run.
    EXPECT_EQ(r.a.filterResultRefs_, std::set<std::string>{"fUnderwriter"});
}

TEST(CountryConfigReader, RefusesPositionsOutsideTheDataFileLists) {
    ScratchDir dir;
    {
        SCOPED_TRACE("a second DataFiles element is read with the first, as one");
        ReadResult r;
        // No FilesPath is configured here, so joining the names to an empty folder gives them a
        // leading "/".
        ReadCountry(dir.Write("c.xml", OneCountry("", "<Code>UK</Code><RunOptions><DataFiles><DataFile><FileNameInput>"
                                                      "a.csv</FileNameInput></DataFile></DataFiles><DataFiles>"
                                                      "<DataFile><FileNameInput>b.csv</FileNameInput></DataFile>"
                                                      "<Note/></DataFiles></RunOptions>")),
                    r);
        // The element that is no DataFile counts as none.
        EXPECT_EQ(r.a.dataFileInputs_, (std::vector<std::string>{"/a.csv", "/b.csv"}));
    }
    {
        SCOPED_TRACE("a scenario Value beyond the largest one of the run");
        ReadResult r;
        // The selection is filled by hand to make the two values disagree: the largest Value 5
        // gives six entries, 0 to 5, and EXP asks for position 16. The reader must throw before it
        // writes past the list.
        r.selection.scenarioValues = {{"EXP", 16}};
        r.selection.highestScenarioValue = 5;
        const std::string path = dir.Write(
            "c.xml", OneCountry("", "<Code>UK</Code><RunOptions><DataFiles><DataFile><FileNameCalculatedResultEXP>"
                                    "e.csv</FileNameCalculatedResultEXP></DataFile></DataFiles></RunOptions>"));
        try {
            ConfigParser(path).ReadCountryConfig(r.a, 0, r.selection);
            // Reached only when the read returns normally, so that a missing exception fails the
            // test instead of passing unnoticed.
            FAIL() << "no failure";
        } catch (const std::out_of_range& e) {
            // The message numbers data files from 1, though the lists are indexed from 0, and
            // gives the size of the list, 6, rather than its last position.
            EXPECT_STREQ(e.what(),
                         "CONFIG,FileNameCalculatedResultEXP of DataFile 1: scenario position 16 is outside the 6 "
                         "result files");
        }
    }
}

TEST(CountryConfigReader, IntegerSettingsRaiseTheConversionErrors) {
    ScratchDir dir;
    ReadResult r;
    // 2147483648 is one more than the largest 32-bit int, so the conversion reports a range error.
    // The number is converted before anything is appended, so the list gets no entry.
    EXPECT_THROW(ReadCountry(dir.Write("c.xml", OneCountry("<PoolTotalSizeBytes>2147483648</PoolTotalSizeBytes>", "")), r),
                 std::out_of_range);
    // The empty element is present and is therefore converted, and a text without digits is an
    // invalid argument. Leaving the element out would skip the setting instead.
    EXPECT_THROW(ReadCountry(dir.Write("c.xml", OneCountry("<CountLoans/>", "")), r), std::invalid_argument);
    ReadResult ok;
    // Conversion stops at the first character that is no digit, so trailing words do not fail the
    // read. The text is reported as a finding and the number before it is used.
    ReadCountry(dir.Write("c.xml", OneCountry("<PoolSizeThresholdGUI> 300000 loans</PoolSizeThresholdGUI>", "")), ok);
    EXPECT_EQ(ok.a.poolSizeThresholdGUI_, 300000);
}

TEST(CountryConfigReader, UnreadableConfigurationLeavesTheSetUntouched) {
    ReadResult r;
    // The capture has to start before the failing read, because the parse error is written to
    // stderr during it, and it lasts until GetCapturedStderr below.
    testing::internal::CaptureStderr();
    EXPECT_THROW(ReadCountry("/no/such/run.xml", r), ConfigReadError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "An error occurred during parsing\n \n");
    // The document is needed before the country reader is even built, so a failed parse leaves the
    // assumption set with its initial values.
    EXPECT_TRUE(r.a.dataFileInputs_.empty());
    EXPECT_EQ(r.a.countryName_, "");
}

}  // namespace
