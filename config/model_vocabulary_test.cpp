/*
 * Pins the exact wording of the findings and the edges of the two spelling tests, since users read
 * these sentences as they stand. The first tests are pure text comparisons against literals or a
 * small rating list. The last one loads assumptions into a set and goes through the process-wide
 * store of name_findings, which it therefore clears before and after.
 */
#include "config/model_vocabulary.h"

#include <gtest/gtest.h>

#include "config/name_findings.h"
#include "config/testing/assumptions_test_support.h"
#include "core/lookup_list.h"

namespace {

using namespace assumptions_test;

// Three items whose names overlap on purpose: "aa" must be matched to AA and not to AAA, which
// only shares its beginning.
LookupList Ratings() {
    ListDefinition definition;
    definition.code = "lstRatings";
    // Only the first entry spells out std::pair: the element type is deduced from it, and the bare
    // braces of the others convert to it.
    for (const auto& [name, id] : {std::pair{"AAA", "1"}, {"AA", "2"}, {"A-", "3"}}) {
        ListItem item;
        item.name = name;
        item.id = id;
        definition.items.push_back(item);
    }
    return LookupList(definition);
}

// Covers one, two and three texts, because the separator changes with the count, and an empty
// text, which is put into words. A tab is shown as an escape, and the quotes keep the trailing
// blank of "Berlin " visible.
TEST(ModelVocabulary, TheTextsKnownAreListedAsAFindingShowsThem) {
    EXPECT_EQ(model_vocabulary::Listed({"J"}), "J");
    EXPECT_EQ(model_vocabulary::Listed({"J", "NJ"}), "J and NJ");
    EXPECT_EQ(model_vocabulary::Listed({"Annuity", "Interest Only", "Linear"}), "Annuity, Interest Only and Linear");
    EXPECT_EQ(model_vocabulary::Listed({"HCU", ""}), "HCU and the empty text");
    EXPECT_EQ(model_vocabulary::Subject("Value", "a\tb"), "<Value>a\\tb</Value>");
    EXPECT_EQ(model_vocabulary::Subject("", "Berlin "), "\"Berlin \"");
}

// A text that is itself known gives none, as does one that differs by a hyphen or a trailing
// blank: the comparison goes character by character and wants equal lengths.
TEST(ModelVocabulary, OnlyATextThatDiffersInLetterCaseAloneIsTheSameButCase) {
    const std::vector<std::string> known{"Annuity", "Interest Only"};
    EXPECT_EQ(model_vocabulary::SameButCase("annuity", known), "Annuity");
    EXPECT_EQ(model_vocabulary::SameButCase("INTEREST ONLY", known), "Interest Only");
    EXPECT_EQ(model_vocabulary::SameButCase("Annuity", known), std::nullopt);
    EXPECT_EQ(model_vocabulary::SameButCase("Interest-Only", known), std::nullopt);
    EXPECT_EQ(model_vocabulary::SameButCase("Annuity ", known), std::nullopt);
}

// Marks and blanks drop out before comparing, so "B.T.L." becomes BTL and matches, while "BTLX"
// and "Bespoke deal" keep extra letters and do not. The word itself is no other spelling, and
// neither is a text without letters or digits, such as "" or "...".
TEST(ModelVocabulary, AWordIsSpeltOtherwiseByItsLettersInAnyCaseWithMarksBetween) {
    const struct {
        const char* text;
        const char* word;
        bool otherwise;
    } cases[] = {
        {"Btl", "BTL", true},         {"B.T.L.", "BTL", true},          {"b t l", "BTL", true},
        {"BTL", "BTL", false},        {"BTLX", "BTL", false},           {"RMBS", "BTL", false},
        {"", "BTL", false},           {"Buy-to-let", "BUYTOLET", true}, {"Buy to Let", "BUYTOLET", true},
        {"bespoke", "Bespoke", true}, {"Bespoke", "Bespoke", false},    {"Bespoke deal", "Bespoke", false},
        {"...", "BTL", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model_vocabulary::SpellsOtherwise(c.text, c.word), c.otherwise) << c.text << " / " << c.word;
}

// Each builder is tried with and without the hint on letter case where it has one: "j" earns it
// from J, "Judicial" does not, as its length differs.
TEST(ModelVocabulary, AFindingSaysWhatIsWrittenTheTextsKnownAndWhatTheRunTakes) {
    EXPECT_EQ(model_vocabulary::UnknownText("Value", "j", {"J", "NJ"}, "it is read as NJ"),
              "<Value>j</Value> is none of J and NJ: it is read as NJ (J differs only in letter case)");
    EXPECT_EQ(model_vocabulary::UnknownText("Value", "Judicial", {"J", "NJ"}, "it is read as NJ"),
              "<Value>Judicial</Value> is none of J and NJ: it is read as NJ");
    const LookupList ratings = Ratings();
    EXPECT_EQ(model_vocabulary::UnknownItem("Value", "aa", ratings, "it is read as rating 1, AAA"),
              "<Value>aa</Value> names no item of lstRatings: it is read as rating 1, AAA (the item AA differs only "
              "in letter case)");
    EXPECT_EQ(model_vocabulary::UnknownItem("", "Aa2", ratings, "it is read as rating 1, AAA"),
              "\"Aa2\" names no item of lstRatings: it is read as rating 1, AAA");
    EXPECT_EQ(model_vocabulary::OtherSpelling("Sector", "Btl", "BTL", "the pool is not buy-to-let"),
              "<Sector>Btl</Sector> is not read as BTL, which it spells otherwise: the pool is not buy-to-let");
}

TEST(ModelVocabulary, AFindingStandsWhereTheSetAppliedTheAssumptionLast) {
    name_findings::Clear();
    Fragments xml;
    RecordingAssumptions set;
    // Before anything is loaded, the place falls back to the bare name and the element number to
    // 0.
    EXPECT_EQ(model_vocabulary::AssumptionPlace(set, "aX"), "assumption aX");
    EXPECT_EQ(model_vocabulary::LastElement(set), 0);
    set.LoadAssumption(xml.Read("<Assumption><Code>aX</Code><Datatype>DECIMAL</Datatype><Value>1</Value></Assumption>",
                                "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption"),
                       false, "Country GER, Model/Assumptions/ModelAssumptions/AssumptionGroup");
    // The place passed here differs from the element's own path, which shows that the reported
    // place is the one handed to LoadAssumption.
    set.LoadAssumption(xml.Read("<Assumption><Code>aY</Code><Datatype>DECIMAL</Datatype><Value>2</Value></Assumption>",
                                "Country/Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption"),
                       false, "Country GER, Model/Assumptions/DealAssumptions");
    EXPECT_EQ(model_vocabulary::AssumptionPlace(set, "aX"),
              "Country GER, Model/Assumptions/ModelAssumptions/AssumptionGroup, assumption aX");
    EXPECT_EQ(model_vocabulary::CellPlace(set, "aY", 3),
              "Country GER, Model/Assumptions/DealAssumptions, assumption aY, Cell [3]");
    EXPECT_EQ(model_vocabulary::LastElement(set), 2);

    // The same text from two source lines is one finding: the store compares texts only, not the
    // function or line.
    model_vocabulary::Name("Test", 1, "here", "it is read as 0");
    model_vocabulary::Name("Test", 2, "here", "it is read as 0");
    EXPECT_EQ(name_findings::Texts(), std::vector<std::string>{"here: it is read as 0"});
    EXPECT_EQ(name_findings::CountValues(), 1u);
    // Leaves the shared store empty for whichever test runs next in this process.
    name_findings::Clear();
}

}  // namespace
