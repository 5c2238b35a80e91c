/*
 * Checks the finding of repeated Codes, the wording of the findings and summary line, and the
 * refusal of a list that runs past the tape. The fixture empties the store of findings around each
 * test, since the naming code writes to that shared store and the tests compare its content. The
 * messages are compared in full, so a change of wording in the code needs the same change here.
 */
#include "config/fields_defined_twice.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "config/name_findings.h"

namespace {

class FieldsDefinedTwice : public ::testing::Test {
protected:
    void SetUp() override { name_findings::Clear(); }
    void TearDown() override { name_findings::Clear(); }
};

std::vector<FieldDefinition> Fields(const std::vector<std::pair<std::string, std::string>>& codesAndSections) {
    std::vector<FieldDefinition> fields;
    // The data type is 0 and the list code empty because the naming code reads only code and
    // section.
    for (const auto& [code, section] : codesAndSections) fields.push_back({code, 0, {}, section});
    return fields;
}

TEST_F(FieldsDefinedTwice, RepeatedCodesKeepTheCellsOfEveryDefinitionInTheOrderFirstDefined) {
    // b repeats at cell 3, before a does at cell 4, so the expected order of a then b shows that
    // the result goes by first definition.
    const std::vector<RepeatedField> repeated = RepeatedFields({"a", "b", "c", "b", "a", "b"});
    ASSERT_EQ(repeated.size(), 2u);
    EXPECT_EQ(repeated[0].code, "a");
    EXPECT_EQ(repeated[0].cells, (std::vector<std::size_t>{0, 4}));
    EXPECT_EQ(repeated[1].code, "b");
    EXPECT_EQ(repeated[1].cells, (std::vector<std::size_t>{1, 3, 5}));
    EXPECT_TRUE(RepeatedFields({"a", "b"}).empty());
}

// Each Code is named in the log with its places; standard error names the
// Codes and their cells in one line.
TEST_F(FieldsDefinedTwice, EachCodeIsNamedWithItsPlacesAndTheTapeCellTheColumnReads) {
    const std::string visible = "FieldsAndBaseValidation";
    // bal stands at positions 1, 3 and 4 of the list, hence tape cells 2, 4 and 5; its place in
    // FieldsNotVisible is Field 1, as numbering starts again with each section.
    NameFieldsDefinedTwice(Fields({{"rowNumber", visible}, {"bal", visible}, {"id", visible}, {"bal", visible},
                                   {"bal", "FieldsNotVisible"}}),
                           "Country UK");
    EXPECT_EQ(name_findings::Texts(),
              std::vector<std::string>{
                  "Country UK, RezaDedi: the field bal is defined 3 times, as FieldsAndBaseValidation Field 2 (tape "
                  "cell 2), FieldsAndBaseValidation Field 4 (tape cell 4) and FieldsNotVisible Field 1 (tape cell "
                  "5), counted from 1: the last binds the Code, so the column reads tape cell 5, and tape cells 2 and "
                  "4 of the earlier are not read; define each field once"});
    EXPECT_EQ(name_findings::CountValues(), 1u);
    EXPECT_EQ(name_findings::OtherSummaryLines(),
              std::vector<std::string>{"Country UK, RezaDedi: 1 field is defined more than once, the last definition "
                                       "binding it: bal (tape cells 2, 4 and 5): run with -dlog true to list it"});

    name_findings::Clear();
    std::vector<std::pair<std::string, std::string>> twice;
    // Two passes over five codes give ten definitions, so a has tape cells 1 and 6. Five findings
    // are kept, while the summary names three and counts 2 more.
    for (int pass = 0; pass < 2; ++pass)
        for (const char* code : {"a", "b", "c", "d", "e"}) twice.push_back({code, visible});
    NameFieldsDefinedTwice(Fields(twice), "Country UKP");
    EXPECT_EQ(name_findings::Texts().size(), 5u);
    EXPECT_EQ(name_findings::OtherSummaryLines(),
              std::vector<std::string>{
                  "Country UKP, RezaDedi: 5 fields are defined more than once, the last definition of each binding "
                  "it: a (tape cells 1 and 6), b (tape cells 2 and 7), c (tape cells 3 and 8) and 2 more: run with "
                  "-dlog true to list them"});

    name_findings::Clear();
    NameFieldsDefinedTwice(Fields({{"a", visible}, {"b", visible}}), "Country UK");
    EXPECT_TRUE(name_findings::Texts().empty());
    EXPECT_TRUE(name_findings::OtherSummaryLines().empty());
}

// Refused only where the binding definition's cell lies past every line of
// the tape while the earlier one's is on it.
TEST_F(FieldsDefinedTwice, ABindingDefinitionPastTheTapesWidestLineIsRefused) {
    const std::vector<std::string> twice = {"a", "b", "c", "a", "b", "c"};
    try {
        // The tape has cells 0 to 2. Code a has cells 0 and 3, so its last is off the tape and its
        // first on it; b and c are caught in the same way.
        RefuseFieldsPastTheTape(twice, 3, "./tape.csv", "Country UK");
        // Reached only when nothing was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "CONFIG,Country UK, RezaDedi: the field a is defined twice, as tape cells 1 and 4 (counted from "
                     "1), and the last definition, which binds it, reads tape cell 4, which no line of ./tape.csv has "
                     "(3 cells at most): every loan would read a empty, and its cells under tape cell 1 would go "
                     "unread (so would 2 more fields defined twice: b and c); define each field once");
    }
    // The tape has the later cells: the later binds, as named before.
    EXPECT_NO_THROW(RefuseFieldsPastTheTape(twice, 6, "./tape.csv", "Country UK"));
    // Neither definition has a cell: a short tape, told as such.
    EXPECT_NO_THROW(RefuseFieldsPastTheTape({"x", "y", "y"}, 1, "./tape.csv", "Country UK"));
    // Without a repeated Code the width does not matter, though y lies past it.
    EXPECT_NO_THROW(RefuseFieldsPastTheTape({"x", "y"}, 1, "./tape.csv", "Country UK"));
}

}  // namespace
