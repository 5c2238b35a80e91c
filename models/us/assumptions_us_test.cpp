/*
 * These tests feed an AssumptionsUS small configuration elements as text, or a whole fixture deal,
 * and then compare its public members, the texts of its exceptions and its findings with exact
 * values. Most build a Set, whose Load passes an element to LoadAssumption in model-section or
 * deal-override mode. The order of the loads matters: a lookup list goes in before the list value
 * that is decoded by it, and "aRunType" before the names that carry a variant's suffix. The
 * findings of name_findings are shared by the whole process, so a test that compares them clears
 * them first and leaves them empty afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "config/name_findings.h"
#include "config/testing/assumptions_test_support.h"
#include "core/dates.h"
#include "models/us/assumptions_us.h"
#include "models/us/testing/us_test_support.h"

namespace {

using assumptions_test::Fragments;
using assumptions_test::ListXml;
using assumptions_test::TempFolder;

// The ListCode element is left out altogether when no list is given, as for a decimal, a flag or a
// list value the set decodes from its text. The arguments go into the XML unescaped, so a value
// must not contain markup characters.
std::string Scalar(const std::string& code, const std::string& type, const std::string& value,
                   const std::string& listCode = "") {
    return "<Assumption><Code>" + code + "</Code><Datatype>" + type + "</Datatype>" +
           (listCode.empty() ? "" : "<ListCode>" + listCode + "</ListCode>") + "<Value>" + value +
           "</Value></Assumption>";
}

// An override carries neither Datatype nor ListCode. The tests that load one in override mode have
// therefore loaded the full element of the same name before it.
std::string Override(const std::string& code, const std::string& flag, const std::string& value) {
    return "<Assumption><Code>" + code + "</Code><IsOverridden>" + flag + "</IsOverridden><Value>" + value +
           "</Value></Assumption>";
}

// A US set with the run-type and credit-event lists.
struct Set {
    // The codes of "lstRunType" are the values of kPrime, kNonPrime and kAltA, because the set
    // takes the item's code as its variant. The order in "lstCrt" counts as well: "None" stands
    // first and is what a text of no item is read as.
    Set() {
        set.AddLookupList(xml.Parse(ListXml("lstRunType", {{"US_P", 1}, {"US_NP", 2}, {"US_AltA", 3}})));
        set.AddLookupList(
            xml.Parse(ListXml("lstCrt", {{"None", 1}, {"Actual Loss", 2}, {"Fixed Severity", 3}})));
    }
    // With overrideMode false the element is read as one of the model section, with true as one of
    // the deal's overrides.
    void Load(const std::string& element, bool overrideMode = false) {
        set.LoadAssumption(xml.Parse(element), overrideMode);
    }
    // Declared before the set and so destroyed after it: whatever the fragments own of a parsed
    // element lives as long as the set that was given it.
    Fragments xml;
    AssumptionsUS set;
};

// Loads the same stem under all three suffixes and expects just the name of the variant in force
// to reach the member.
TEST(AssumptionsUS, TheVariantGatesTheNamesMetAfterIt) {
    Set s;
    s.Load(Scalar("aIntercept_NP", "DECIMAL", "7.0"));  // before the variant: not bound
    EXPECT_EQ(s.set.aIntercept, 0.0);
    // The value 7.0 loaded above is not kept back for this moment: choosing the variant binds the
    // names that follow, and a name that came too early has to be given again.
    s.Load(Scalar("aRunType", "LIST", "US_NP", "lstRunType"));
    EXPECT_EQ(s.set.productVariant_, AssumptionsUS::kNonPrime);
    s.Load(Scalar("aIntercept_P", "DECIMAL", "1.0"));
    s.Load(Scalar("aIntercept_NP", "DECIMAL", "2.0"));
    s.Load(Scalar("aIntercept_AltA", "DECIMAL", "3.0"));
    // The matching name was the second of three, so this value shows that the suffix decides; if
    // the first or the last name won, it would be 1.0 or 3.0.
    EXPECT_EQ(s.set.aIntercept, 2.0);
    // Stems do not swallow longer names: "aIntercept_dq_NP" is its own stem.
    s.Load(Scalar("aIntercept_dq_NP", "DECIMAL", "-1.5"));
    EXPECT_EQ(s.set.aIntercept, 2.0);
    EXPECT_EQ(s.set.aIntercept_dq, -1.5);
    // Tables of another variant are neither sized nor filled.
    s.Load("<Assumption><Code>aCRA_P</Code><Datatype>MATRIX1D</Datatype><Matrix1D><Cell><IDX1>1</IDX1><Value>0.5"
           "</Value></Cell></Matrix1D></Assumption>");
    EXPECT_TRUE(s.set.aCRA.empty());
    s.Load("<Assumption><Code>aCRA_NP</Code><Datatype>MATRIX1D</Datatype><Matrix1D><Cell><IDX1>1</IDX1><Value>0.05"
           "</Value></Cell></Matrix1D></Assumption>");
    // A cell at index 1 sizes the vector to two, since the lists count from 1 and position 0
    // exists without being given. It keeps 0.0 here.
    EXPECT_EQ(s.set.aCRA, (std::vector<double>{0.0, 0.05}));
    // A name no table lists changes nothing; the data type is still recorded.
    s.Load(Scalar("aSomethingElse", "DECIMAL", "1"));
    EXPECT_EQ(s.set.GetAssumptionDatatype("aSomethingElse"), 0);
}

// An actual-loss deal's term is 30 months shorter than the configuration
// gives it: once, whichever of the two comes first and however often a deal
// override repeats the event type; the term follows the last event type.
TEST(AssumptionsUS, CreditEventsShortenTheDealTermOnceAndSetTheFixedSeverity) {
    // The set remembers the term as given (crtTermAsGiven_) apart from whether the event is an
    // actual loss (actualLoss_), and the member is worked out from both again when either changes.
    // The steps below go through the combinations.
    Set s;
    s.Load(Scalar("aCrtDealTermToMaturity", "DECIMAL", "360"));
    s.Load(Scalar("aCrtCreditEventType", "LIST", "Actual Loss", "lstCrt"));
    // 360 as given less 30 months.
    EXPECT_EQ(s.set.aCrtDealTermToMaturity, 330.0);
    EXPECT_EQ(s.set.aCrtCreditEventType, 2);
    EXPECT_FALSE(s.set.fixedSeverity_);
    s.Load(Override("aCrtCreditEventType", "TRUE", "Actual Loss"), true);
    // The repeated event type starts again from the 360 as given. Taking the 30 months off the
    // member itself would leave 300 here.
    EXPECT_EQ(s.set.aCrtDealTermToMaturity, 330.0);
    s.Load(Override("aCrtDealTermToMaturity", "TRUE", "240"), true);
    // The actual loss is still in force when the new term arrives, so 240 becomes 210 without the
    // event type being loaded again.
    EXPECT_EQ(s.set.aCrtDealTermToMaturity, 210.0);
    s.Load(Override("aCrtCreditEventType", "TRUE", "Fixed Severity"), true);
    // Leaving "Actual Loss" gives the 30 months back: the member returns to the 240 of the last
    // override.
    EXPECT_EQ(s.set.aCrtDealTermToMaturity, 240.0);
    EXPECT_TRUE(s.set.fixedSeverity_);
    EXPECT_EQ(s.set.aCrtCreditEventType, 3);
    // A text that is no item takes the first item's code.
    s.Load(Scalar("aCrtCreditEventType", "LIST", "Unknown", "lstCrt"));
    EXPECT_EQ(s.set.aCrtCreditEventType, 1);

    // The same two elements in the opposite order. The result has to be the same 330, because the
    // configuration may give them either way round.
    Set reversed;
    reversed.Load(Scalar("aCrtCreditEventType", "LIST", "Actual Loss", "lstCrt"));
    // The term as given is still 0, so the member holds 0 - 30 until the term is loaded. The value
    // is an intermediate one that the next load replaces.
    EXPECT_EQ(reversed.set.aCrtDealTermToMaturity, -30.0);  // no term yet
    reversed.Load(Scalar("aCrtDealTermToMaturity", "DECIMAL", "360"));
    EXPECT_EQ(reversed.set.aCrtDealTermToMaturity, 330.0);
}

TEST(AssumptionsUS, AdvancingCapAndOtherListTexts) {
    Set s;
    // No list code is given: the cap is decoded from the text itself, and the exact words stand
    // for kAdvanceUntilNonRecoverable.
    s.Load(Scalar("aAdvancingCap", "LIST", "Until Non-Recoverable"));
    EXPECT_EQ(s.set.aAdvancingCap, 999.0);
    s.Load(Scalar("aAdvancingCap", "LIST", "24"));
    EXPECT_EQ(s.set.aAdvancingCap, 24.0);
    // A cap that is no number is refused naming what was written; one with
    // more after its number is read as that number, named.
    name_findings::Clear();
    // Three ways to be refused: a text that starts with no number, the right words in another
    // letter case, which adds a hint to the message, and a number beyond the range of the whole
    // numbers, which changes the wording to "the run holds".
    const struct {
        const char* text;
        const char* refusal;
    } refused[] = {
        {"two years", "CONFIG,assumption aAdvancingCap: <Value>two years</Value> is neither Until Non-Recoverable "
                      "nor a whole number of months: the advancing cap cannot be read"},
        {"until non-recoverable",
         "CONFIG,assumption aAdvancingCap: <Value>until non-recoverable</Value> is neither Until Non-Recoverable nor "
         "a whole number of months: the advancing cap cannot be read (Until Non-Recoverable differs only in letter "
         "case)"},
        {"99999999999", "CONFIG,assumption aAdvancingCap: <Value>99999999999</Value> is neither Until "
                        "Non-Recoverable nor a whole number of months the run holds: the advancing cap cannot be "
                        "read"},
    };
    // Load has to throw for each text. ADD_FAILURE records a load that returned without stopping
    // the loop, so the remaining texts are still tried.
    for (const auto& r : refused) {
        try {
            s.Load(Scalar("aAdvancingCap", "LIST", r.text));
            ADD_FAILURE() << r.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), r.refusal);
        }
    }
    s.Load(Scalar("aAdvancingCap", "LIST", "36 months"));
    EXPECT_EQ(s.set.aAdvancingCap, 36.0);
    // Comparing the whole list also shows that the three refusals before it left no finding: a
    // refused cap is reported by its exception alone.
    EXPECT_EQ(name_findings::Texts(), std::vector<std::string>{
                                          "assumption aAdvancingCap: <Value>36 months</Value> is not a whole number: "
                                          "it is read as 36 months"});
    name_findings::Clear();
    s.Load(Scalar("aAggregator", "LIST", "Harbor Aggregation"));
    EXPECT_EQ(s.set.aAggregator, "Harbor Aggregation");
    s.Load(Scalar("aRptLoanConcentration", "BOOLEAN", "True"));
    // "yes" is not among the three spellings of true, so the flag stays false and the load does
    // not fail.
    s.Load(Scalar("aLegacyLoan", "BOOLEAN", "yes"));
    EXPECT_TRUE(s.set.aRptLoanConcentration);
    EXPECT_FALSE(s.set.aLegacyLoan);
}

// A vector that is loaded twice is resized and written cell by cell, while a two-dimensional table
// is built anew. A deal that gives part of a vector again depends on the difference.
TEST(AssumptionsUS, AVectorGivenAgainKeepsTheCellsItDoesNotSet) {
    Set s;
    s.Load(Scalar("aRunType", "LIST", "US_NP", "lstRunType"));
    // The MATRIX1D element of any name, with its cells already written as text, so that the text
    // vector and the decimal vector go through the same form.
    const auto vector = [](const std::string& code, const std::string& cells) {
        return "<Assumption><Code>" + code + "</Code><Datatype>MATRIX1D</Datatype><Matrix1D>" + cells +
               "</Matrix1D></Assumption>";
    };
    const auto cell = [](int index, const std::string& value) {
        return "<Cell><IDX1>" + std::to_string(index) + "</IDX1><Value>" + value + "</Value></Cell>";
    };
    // Two distinct indexes size the vector to three, positions 0 to 2, and position 0 stays empty
    // until the second load fills it.
    s.Load(vector("aFCType_NP", cell(1, "J") + cell(2, "N")));
    s.Load(vector("aCRA_NP", cell(1, "0.5") + cell(2, "0.75")));
    // Indexes 0 and 1 size both to three again: index 2 keeps its cell.
    s.Load(vector("aFCType_NP", cell(0, "A") + cell(1, "B")));
    s.Load(vector("aCRA_NP", cell(0, "0.25") + cell(1, "1")));
    // Positions 0 and 1 come from the second load, position 2 from the first. Clearing the vector
    // before the second load would lose the "N" and the 0.75.
    EXPECT_EQ(s.set.aFCType, (std::vector<std::string>{"A", "B", "N"}));
    EXPECT_EQ(s.set.aCRA, (std::vector<double>{0.25, 1.0, 0.75}));
    // A table given again starts over.
    const auto table = [](const std::string& cells) {
        return "<Assumption><Code>aRWAdj</Code><Datatype>MATRIX2D</Datatype><Matrix2D>" + cells +
               "</Matrix2D></Assumption>";
    };
    s.Load(table("<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>2</Value></Cell>"));
    s.Load(table("<Cell><IDX1>0</IDX1><IDX2>0</IDX2><Value>3</Value></Cell>"));
    // One distinct value in each index sizes the table to two by two both times. The 2 that the
    // first load put at [1][1] is gone, which it would not be if the table kept its cells as a
    // vector does.
    EXPECT_EQ(s.set.aRWAdj, (Matrix2D{{3.0, 0.0}, {0.0, 0.0}}));
}

// A step asks for a member by its stem and the configuration names it with the suffix. Both have
// to lead to the same member, while another variant's name leads to none.
TEST(AssumptionsUS, FindAssumptionAnswersForStemsAndTheNamesOfTheVariant) {
    Set s;
    s.Load(Scalar("aRunType", "LIST", "US_AltA", "lstRunType"));
    // One spectrum is configured and the others are not, so that both answers for a spectrum name
    // can be compared below.
    s.set.SetSpectrum(s.xml.Parse(assumptions_test::SpectrumXml("lstExposure", {{0, 1}, {100, 2}})));
    const AssumptionsUS& a = s.set;
    // Members of different types share one table by comparing addresses as const void*. A null
    // pointer stands for a name that is answered with no member.
    struct Case {
        std::string name;
        const void* member;
    } cases[] = {
        {"aIntercept", &a.aIntercept},
        {"aIntercept_AltA", &a.aIntercept},
        {"aIntercept_P", nullptr},  // another variant's name
        {"aDefaultFicoRPL_NPL_AltA", &a.aDefaultFicoRPL_NPL},
        {"aHCU_AltA", &a.aHCU},
        {"aFoFRatingStresses", &a.aFoFRatingStresses},
        {"aRptWAN", &a.aRptWAN},
        {"aRunType", &a.productVariant_},
        {"aAdvancingCap", &a.aAdvancingCap},
        {"aQualifyPaymentType", &a.aQualifyPaymentType},
        {"aRptStressScenario", &a.aRptStressScenario},
        {"aRptMVDSensitivity", &a.aRptMVDSensitivity},
        {"lstExposure", a.lstExposure},
        {"lstMIHaircutClass", nullptr},  // not configured
        {"aUfa_zip", nullptr},            // list-indexed tables are not read by name
    };
    for (const Case& c : cases) {
        const AssumptionMember found = a.FindAssumption(c.name);
        // Reduces the typed answer to a plain address. The answer for an unknown name is
        // std::monostate, which converts to no pointer, so it needs a branch of its own that is
        // chosen at compile time.
        const void* member = std::visit(
            [](const auto& held) -> const void* {
                if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>)
                    return nullptr;
                else
                    return held;
            },
            found);
        EXPECT_EQ(member, c.member) << c.name;
    }
    // Without this check the "lstExposure" row above could pass by comparing null with null, had
    // the spectrum not been bound at all.
    ASSERT_NE(a.lstExposure, nullptr);
    // A spectrum that was not configured reads as no member, not as a null one.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a.FindAssumption("lstMIHaircutClass")));
}

// The end date of the index is cut to its limit first and then raised to the start. For an end of
// 2009-06-30 the limit 2019-12-31 changes nothing and the start 2010-01-01 wins.
TEST(AssumptionsUS, DerivedValues) {
    struct Case {
        std::string end, limit, start, expected;
    } cases[] = {
        {"2020-12-31", "2019-12-31", "2010-01-01", "2019-12-31"},  // the limit caps the end
        {"2009-06-30", "2019-12-31", "2010-01-01", "2010-01-01"},  // never before the start
        {"2015-06-30", "2019-12-31", "2010-01-01", "2015-06-30"},
    };
    for (const Case& c : cases) {
        Set s;
        s.Load(Scalar("aIndexEndDate", "DATE", c.end));
        s.Load(Scalar("aIndexEndDateLimit", "DATE", c.limit));
        s.Load(Scalar("aIndexStartDate", "DATE", c.start));
        s.Load(Scalar("aDateRun", "DATE", "2020-01-15"));
        // Runs after all four dates are loaded, since it works from the members as they stand at
        // the call.
        s.set.SetDerivedAssumptions();
        EXPECT_EQ(s.set.aIndexEndDate.GetDayNumber(), Date(c.expected).GetDayNumber()) << c.end;
        // The year is read as well as the day number, so a clamped date has to agree in its
        // calendar parts and not just in its count of days.
        EXPECT_EQ(s.set.aIndexEndDate.GetYear(), Date(c.expected).GetYear());
        // The run date "aDateRun" is what the set takes as today, so the result does not depend on
        // the clock of the machine.
        EXPECT_EQ(s.set.aToday.GetDayNumber(), Date("2020-01-15").GetDayNumber());
        // The same day as kMinDateDay, here worked out from the calendar date.
        EXPECT_EQ(s.set.minDateDay_, DayNumberFromYMD(1973, 10, 1));
        EXPECT_EQ(s.set.indexTableLast_, -1);  // no index table
    }
}

TEST(AssumptionsUS, CellStoresOutsideTheTableFailWithTheTableName) {
    // The flag says which exception type is due: std::out_of_range for an index outside the sized
    // table, std::runtime_error for any other failure of a cell. In the gap case three distinct
    // indexes give positions 0 to 3, so index 5 has no place and the message names 3 as the first
    // index missing.
    struct Case {
        std::string element, text;
        bool outOfRange;
    } cases[] = {
        {"<Assumption><Code>aDocMatrixFwkScore</Code><Datatype>MATRIX2D</Datatype><Matrix2D><Cell><IDX1>-1</IDX1>"
         "<IDX2>0</IDX2><Value>1</Value></Cell></Matrix2D></Assumption>",
         "ASSUMPTION MatrixIndex,Assumption: aDocMatrixFwkScore [-1][0]", true},
        // A gap in the indexes (1, 2, 5) sizes the vector to 4.
        {"<Assumption><Code>aMIHaircut</Code><Datatype>MATRIX1D</Datatype><Matrix1D><Cell><IDX1>1</IDX1><Value>0"
         "</Value></Cell><Cell><IDX1>2</IDX1><Value>0</Value></Cell><Cell><IDX1>5</IDX1><Value>0</Value></Cell>"
         "</Matrix1D></Assumption>",
         "ASSUMPTION MatrixIndex,Assumption: aMIHaircut: no Cell gives IDX1 3:"
         " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it", true},
        // A vector's cell given for a two-dimensional table.
        {"<Assumption><Code>aRWAdj</Code><Datatype>MATRIX1D</Datatype><Matrix1D><Cell><IDX1>1</IDX1><Value>0"
         "</Value></Cell></Matrix1D></Assumption>",
         "ASSUMPTION Loading,Assumption:: aRWAdj", false},
    };
    // The names are independent of the variant, so a new set without "aRunType" is enough for each
    // case.
    for (const Case& c : cases) {
        Set s;
        try {
            s.Load(c.element);
            ADD_FAILURE() << c.text;
        } catch (const std::out_of_range& e) {
            // std::out_of_range derives from std::logic_error and not from std::runtime_error, so
            // the two handlers cannot take each other's exception.
            EXPECT_TRUE(c.outOfRange);
            EXPECT_EQ(std::string(e.what()), c.text);
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.outOfRange);
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

TEST(AssumptionsUS, MapsConvertTheirKeysAsTheirTablesSay) {
    Set s;
    // Needed for "aNRI_P" below: the map is a stem, and its name is bound under variant 1 alone.
    s.Load(Scalar("aRunType", "LIST", "US_P", "lstRunType"));
    s.Load("<Assumption><Code>aNRI_P</Code><Datatype>MAP1D</Datatype><Map1D><CellDatatype>DECIMAL</CellDatatype>"
           "<KeyValue><Key1>201501.9</Key1><Value>1.05</Value></KeyValue></Map1D></Assumption>");
    s.Load("<Assumption><Code>aRptMERS_ID2Names</Code><Datatype>MAP1D</Datatype><Map1D><CellDatatype>INTEGER"
           "</CellDatatype><KeyValue><Key1>5000</Key1><Value>7</Value></KeyValue></Map1D></Assumption>");
    // Maps that only a file fills ignore the configuration's entries.
    s.Load("<Assumption><Code>aMapOrigIssuerQualityRev</Code><Datatype>MAP1D</Datatype><Map1D><CellDatatype>TEXT"
           "</CellDatatype><KeyValue><Key1>11</Key1><Value>Y</Value></KeyValue></Map1D></Assumption>");
    // The key was written 201501.9: a month key is read as a number and cut to its whole part,
    // giving 201501.
    EXPECT_EQ(s.set.aNRI.at(201501), 1.05);
    EXPECT_EQ(s.set.aRptMERS_ID2Names.at(5000), 7);
    EXPECT_TRUE(s.set.aMapOrigIssuerQualityRev.empty());

    // A key of a file that std::stoi cannot read ends the load naming the
    // file, the line and the key; one the set reads as the number it starts
    // with is named.
    TempFolder folder("us_maps");
    // The blanks around the first line's key and value test that both are trimmed; the second
    // line's key starts with no number and has to be refused.
    folder.Write("rev.csv", " 11 , Y \nx1,N\n");
    folder.Write("quality.csv", "11,Y\n12a,N\n");
    // The File of an external source is looked up in this folder, so it has to be set before the
    // elements that name one are loaded.
    s.set.largeAssumptionFilesPath_ = folder.Path();
    name_findings::Clear();
    try {
        s.Load("<Assumption><Code>aMapOrigIssuerAggregatorRev</Code><Datatype>MAP1D</Datatype><Map1D><CellDatatype>"
               "TEXT</CellDatatype><ExternalSource><File>rev.csv</File></ExternalSource></Map1D></Assumption>");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "CONFIG,assumption aMapOrigIssuerAggregatorRev, file " +
                                             folder.File("rev.csv") +
                                             ", line 2: the key x1 is not a whole number: aMapOrigIssuerAggregatorRev "
                                             "reads a whole number there");
    }
    EXPECT_EQ(s.set.aMapOrigIssuerAggregatorRev.at(11), "Y");
    s.Load("<Assumption><Code>aMapOrigIssuerQualityRev</Code><Datatype>MAP1D</Datatype><Map1D><CellDatatype>"
           "TEXT</CellDatatype><ExternalSource><File>quality.csv</File></ExternalSource></Map1D></Assumption>");
    // This map ignored its entry from the configuration above and now takes both lines of its
    // file, the key 12a as 12.
    EXPECT_EQ(s.set.aMapOrigIssuerQualityRev, (IntTextMap{{11, "Y"}, {12, "N"}}));
    EXPECT_EQ(name_findings::Texts(),
              std::vector<std::string>{"assumption aMapOrigIssuerQualityRev, file " + folder.File("quality.csv") +
                                       ", line 2: the key 12a is not a whole number: it is read as 12"});
    name_findings::Clear();
}

TEST(AssumptionsUS, AListIndexedTableOfNLinesHoldsNPlusOneValues) {
    TempFolder folder("us_indexed");
    // Six lines for two zip codes and three months, in the order of the first list and within it
    // of the second.
    folder.Write("ufa.csv", "[1.5]\n[2.5]\n[3.5]\n[4.5]\n[5.5]\n[6.5]\n");
    Set s;
    s.set.largeAssumptionFilesPath_ = folder.Path();
    // Both lists go in before the table, which finds them by their codes and takes its row length
    // from the second.
    s.set.AddLookupList(s.xml.Parse(ListXml("lstZips", {{"94105", 1}, {"10001", 2}})));
    s.set.AddLookupList(s.xml.Parse(ListXml("lstMonths", {{"202001", 1}, {"202002", 2}, {"202003", 3}})));
    s.Load("<Assumption><Code>aUfa_zip</Code><Datatype>MATRIX2D</Datatype><Matrix2D><Indexes><Dim1><ListCode>"
           "lstZips</ListCode></Dim1><Dim2><ListCode>lstMonths</ListCode></Dim2></Indexes><CellDatatype>DECIMAL"
           "</CellDatatype><ExternalSource><File>ufa.csv</File></ExternalSource></Matrix2D></Assumption>");
    // Position 0 is the value no line fills. Zip 10001 has code 2 and month 202001 code 1, so
    // their value lies at (2 - 1) x 3 + 1 = 4, which holds the file's fourth line, 4.5.
    EXPECT_EQ(s.set.aUfa_zip.values, (std::vector<double>{0.0, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5}));
    EXPECT_EQ(s.set.aUfa_zip.columnCount, 3);
    // Compared as pointers: the table refers to the set's own lists and does not hold copies, so
    // it must not be used after the set is gone.
    EXPECT_EQ(s.set.aUfa_zip.rows, s.set.FindLookupList("lstZips"));
    EXPECT_EQ(s.set.aUfa_zip.columns, s.set.FindLookupList("lstMonths"));
}

// One deal reads the tables from their files and writes the cache; a second is told to use the
// cache and must end with the same contents.
TEST(AssumptionsUS, TheLargeTablesGoThroughTheBinaryCache) {
    // The fixture's tables, copied: the cache files are written beside them.
    TempFolder folder("us_cache");
    for (const auto& entry : std::filesystem::directory_iterator(ustest::kFixture + "tables"))
        std::filesystem::copy_file(entry.path(), std::filesystem::path(folder.Path()) / entry.path().filename());
    ustest::Deal written({{"@TABLES@", folder.Path()}, {"@SERLARGE@", "TRUE"}}, folder.Path());
    // An assertion that ends the test, because the cache files and all comparisons below rest on
    // the large assumptions having been registered.
    ASSERT_EQ(written.set.LargeAssumptions().size(), 12u);
    written.set.serialise();
    for (const char* name : {"aUfa_zip", "aRttIndex", "aCswRawIndex", "aMapZipToCBSA", "aMapOrigIssuerReservesHaircut"})
        EXPECT_TRUE(std::filesystem::exists(written.set.LargeAssumptionCacheFile(name))) << name;

    ustest::Deal read({{"@TABLES@", folder.Path()}, {"@USELARGE@", "TRUE"}}, folder.Path());
    // Nothing was read from the files: the cache replaces them.
    EXPECT_TRUE(read.set.aCswRawIndex.values.empty());
    EXPECT_TRUE(read.set.aMapZipToGeo.empty());
    read.set.deserialise();
    EXPECT_EQ(read.set.aCswRawIndex.values, written.set.aCswRawIndex.values);
    EXPECT_EQ(read.set.aUfa_state.values, written.set.aUfa_state.values);
    EXPECT_EQ(read.set.aRttIndex.values, written.set.aRttIndex.values);
    EXPECT_EQ(read.set.aUfa_zip.values, written.set.aUfa_zip.values);
    EXPECT_EQ(read.set.aMapZipToGeo, written.set.aMapZipToGeo);
    EXPECT_EQ(read.set.aMapZipToCBSA, written.set.aMapZipToCBSA);
    EXPECT_EQ(read.set.aMapZipToStateSF, written.set.aMapZipToStateSF);
    EXPECT_EQ(read.set.aMapOrigIssuerAggregatorRev, written.set.aMapOrigIssuerAggregatorRev);
    EXPECT_EQ(read.set.aMapOrigIssuerQualityRev, written.set.aMapOrigIssuerQualityRev);
    EXPECT_EQ(read.set.aMapOrigIssuerReservesHaircut, written.set.aMapOrigIssuerReservesHaircut);
    EXPECT_EQ(read.set.aCswRawIndex.columnCount, 4);
    // 132 months of 4 columns are 528 values, and the unused position 0 makes 529.
    EXPECT_EQ(read.set.aCswRawIndex.values.size(), 529u);
}

TEST(AssumptionsUS, TheFixtureDealBindsThePrimeVariant) {
    ustest::Deal deal;
    const AssumptionsUS& a = deal.set;
    EXPECT_EQ(a.productVariant_, AssumptionsUS::kPrime);
    // The fixture gives the stem under the other suffixes too, with values that would show at once
    // if the gate let them through.
    EXPECT_EQ(a.aIntercept, 2.40343);  // "aIntercept_NP" 9 and "_AltA" 8 are not bound
    EXPECT_EQ(a.aCrtDealTermToMaturity, 330.0);
    EXPECT_EQ(a.aAdvancingCap, 999.0);
    EXPECT_EQ(a.aRptStressScenario, 1);
    EXPECT_EQ(a.aFoFRatingStresses.size(), 14u);
    EXPECT_EQ(a.aFoFRatingStresses[8][1], 0.65);
    EXPECT_EQ(a.aLSRatingStresses[10][7], 0.1);
    EXPECT_EQ(a.aFCType[2], "J");
    EXPECT_EQ(a.aMapOrigIssuerReservesHaircut.at(2), 0.1);
    EXPECT_EQ(a.aNRI.at(201501), 1.05);
    EXPECT_EQ(a.aFOFDQIdx.at("2"), 3.0);
    ASSERT_NE(a.lstSLTVClassForCRA, nullptr);
    EXPECT_EQ(a.lstSLTVClassForCRA->GetBandIDInt(93), 2);
    EXPECT_EQ(a.FindSpectrum("lstSLTVClassForCRA"), a.lstSLTVClassForCRA);
    // The house-price index of California: line (month - 1) x 4 + 1.
    EXPECT_EQ(a.aCswRawIndex.values[(61 - 1) * 4 + 1], 200.0);   // January 2015
    EXPECT_EQ(a.aCswRawIndex.values[(121 - 1) * 4 + 1], 250.0);  // January 2020
    // std::get throws when the answer holds another type, so these lines check the type of the
    // member as well as its address.
    EXPECT_EQ(std::get<const double*>(a.FindAssumption("aRptWAN")), &a.aRptWAN);
    EXPECT_EQ(std::get<const double*>(a.FindAssumption("aIntercept_P")), &a.aIntercept);
    EXPECT_EQ(std::get<const std::string*>(a.FindAssumption("aAggregator")), &a.aAggregator);
}

// What the hooks take is described as the list of what the model reads says
// it: the list values the set decodes itself, the maps and the list-indexed
// tables, each with its Datatype and what the set holds; the variant's
// stems under the variant's name.
TEST(AssumptionsUS, TheNamesTheHooksTakeAreDescribed) {
    // No variant has been chosen, so a stem is described under its bare name and not under a
    // suffixed one.
    AssumptionsUS empty;
    struct Case {
        const char* name;
        const char* described;
        const char* datatype;
        bool table;
        const char* value;
    };
    const Case fresh[] = {
        {"aRunType", "aRunType", "LIST", false, "the list value 0"},
        {"aAdvancingCap", "aAdvancingCap", "LIST", false, "0"},
        {"aAggregator", "aAggregator", "LIST", false, "an empty text"},
        {"aMapZipToCBSA", "aMapZipToCBSA", "MAP1D", true, "an empty map"},
        {"aRttIndex", "aRttIndex", "MATRIX2D", true, "an empty table"},
        {"aNRI", "aNRI", "MAP1D", true, "an empty map"},
        {"aIntercept", "aIntercept", "DECIMAL", false, "0"},
    };
    for (const Case& c : fresh) {
        SCOPED_TRACE(c.name);
        const auto described = empty.DescribeAssumption(c.name);
        // Ends the test if there is no description, since the lines after it read through the
        // optional.
        ASSERT_TRUE(described.has_value());
        EXPECT_EQ(described->name, c.described);
        EXPECT_EQ(described->datatype, c.datatype);
        EXPECT_EQ(described->table, c.table);
        EXPECT_EQ(described->value, c.value);
    }
    ustest::Deal deal;
    const AssumptionsUS& a = deal.set;
    // With variant 1 in force the stem and the full name give the same description, and its name
    // carries the suffix, as the two "aNRI" rows show.
    const Case bound[] = {
        {"aRunType", "aRunType", "LIST", false, "the list value 1"},
        {"aAdvancingCap", "aAdvancingCap", "LIST", false, "999"},
        {"aNRI", "aNRI_P", "MAP1D", true, "a map of 132 entries"},
        {"aNRI_P", "aNRI_P", "MAP1D", true, "a map of 132 entries"},
        {"aFOFDQIdx", "aFOFDQIdx_P", "MAP1D", true, "a map of 7 entries"},
        {"aCswRawIndex", "aCswRawIndex", "MATRIX2D", true, "a table of 529 entries"},
        {"aIntercept", "aIntercept_P", "DECIMAL", false, "2.40343"},
    };
    for (const Case& c : bound) {
        // The prefix tells a failure here from one of the first table, which uses several of the
        // same names.
        SCOPED_TRACE(std::string("bound ") + c.name);
        const auto described = a.DescribeAssumption(c.name);
        ASSERT_TRUE(described.has_value());
        EXPECT_EQ(described->name, c.described);
        EXPECT_EQ(described->datatype, c.datatype);
        EXPECT_EQ(described->table, c.table);
        EXPECT_EQ(described->value, c.value);
    }
    EXPECT_FALSE(a.DescribeAssumption("aNoSuchName").has_value());
    // A read past a list-indexed table is named as well.
    EXPECT_EQ(a.TableHolding(&a.aUfa_state.values), "aUfa_state");
    EXPECT_EQ(a.TableHolding(&a.aCRA), "aCRA_P");
    // A vector that the US set does not declare itself but inherits is found by the same call.
    EXPECT_EQ(a.TableHolding(&a.aMIIFSRPercent), "aMIIFSRPercent");
}

// ---- The deal's override of the variant ----

// The run Country's DealAssumptions holding the AllowedToOverrideAssumptions
// groups given.
std::string Deal(const std::vector<std::string>& groups) {
    // Each group becomes its own AllowedToOverrideAssumptions element, so a test can place two
    // overrides in one group or spread them over two.
    std::string xml = "<DealAssumptions>";
    for (const std::string& group : groups)
        xml += "<AllowedToOverrideAssumptions>" + group + "</AllowedToOverrideAssumptions>";
    return xml + "</DealAssumptions>";
}

// The place that is handed to the set with the deal section. The findings begin with it, so the
// expected texts are built from the same constant.
const std::string kOverridesPlace = "Country US, Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions";

// The deal's override is the one the deal section applies: the last that its
// reader applies, by its rule for IsOverridden.
TEST(DealOverride, IsTheOneTheDealSectionApplies) {
    // An empty expected text means that no override is in force. The rule for IsOverridden is
    // narrower than the one for the set's flags: "TRUE" and "True" apply the override, while
    // "true" reads as FALSE here.
    struct Case {
        std::string what, deal, expected;
    } cases[] = {
        {"TRUE", Deal({Override("aRunType", "TRUE", "US_AltA")}), "US_AltA"},
        {"True, which the deal section applies", Deal({Override("aRunType", "True", "US_AltA")}), "US_AltA"},
        {"a text that reads as FALSE", Deal({Override("aRunType", "true", "US_AltA")}), ""},
        {"read whole",
         Deal({"<Assumption><Value>US_AltA</Value><Code>aRunType</Code><IsOverridden>TRUE</IsOverridden>"
               "</Assumption>"}),
         "US_AltA"},
        {"another name, and FALSE",
         Deal({Override("aOther", "TRUE", "x") + Override("aRunType", "FALSE", "US_AltA")}), ""},
        {"no IsOverridden", Deal({"<Assumption><Code>aRunType</Code><Value>US_AltA</Value></Assumption>"}), ""},
        {"an empty Value", Deal({Override("aRunType", "TRUE", "")}), ""},
        {"two overrides: the last", Deal({Override("aRunType", "TRUE", "US_NP") + Override("aRunType", "TRUE", "US_AltA")}),
         "US_AltA"},
        {"two groups: the last", Deal({Override("aRunType", "TRUE", "US_AltA"), Override("aRunType", "TRUE", "US_NP")}),
         "US_NP"},
        {"an override not applied after one applied",
         Deal({Override("aRunType", "TRUE", "US_NP") + Override("aRunType", "FALSE", "US_AltA")}), "US_NP"},
        {"no deal section", "", ""},
    };
    name_findings::Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fragments xml;
        // No lookup list is added: DealOverride answers with the text the deal gives, and turning
        // that into a code is left to the loading of the value.
        AssumptionsUS set;
        if (!c.deal.empty())
            set.dealOverrides_ = {xml.Read(c.deal, "Country/Model/Assumptions/DealAssumptions"), kOverridesPlace};
        EXPECT_EQ(set.DealOverride("aRunType"), c.expected);
    }
    // What the deal section names of an override it does not apply is named
    // alike, once.
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  kOverridesPlace + ", assumption aRunType: <IsOverridden>true</IsOverridden> is neither TRUE nor "
                                    "FALSE: it is read as FALSE, the override is not applied",
                  kOverridesPlace + ", assumption aRunType: it has no IsOverridden: the override is not applied"}));
    name_findings::Clear();
}

// The override has to take effect while the model section is being read. If it waited for the deal
// section, the names of US_P would have been bound by then and those of US_AltA passed over.
TEST(DealOverride, TheDealsVariantBindsTheModelSectionsNames) {
    for (const std::string flag : {"TRUE", "True"}) {
        SCOPED_TRACE(flag);
        Set s;
        s.set.dealOverrides_ = {
            s.xml.Read(Deal({Override("aRunType", flag, "US_AltA")}), "Country/Model/Assumptions/DealAssumptions"),
            kOverridesPlace};
        s.Load(Scalar("aRunType", "LIST", "US_P", "lstRunType"));
        // The model section wrote US_P, yet the variant is already the deal's when its own
        // "aRunType" is bound.
        EXPECT_EQ(s.set.productVariant_, AssumptionsUS::kAltA);
        s.Load(Scalar("aIntercept_P", "DECIMAL", "1.0"));
        s.Load(Scalar("aIntercept_AltA", "DECIMAL", "3.0"));
        EXPECT_EQ(s.set.aIntercept, 3.0);
        // The deal section binds the same variant again.
        s.Load(Override("aRunType", flag, "US_AltA"), true);
        EXPECT_EQ(s.set.productVariant_, AssumptionsUS::kAltA);
        // Choosing the same variant a second time leaves the coefficients already bound as they
        // are.
        EXPECT_EQ(s.set.aIntercept, 3.0);
    }
    name_findings::Clear();
}

}  // namespace
