/*
 * Checks the vocabulary findings by their full wording and order. Each test fills a small set,
 * runs the checks on it and compares everything name_findings has gathered. The findings are
 * shared by the whole process and add up from call to call, so the place of each Clear and each
 * comparison matters.
 */
#include "families/common/family_vocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/fixed_texts.h"
#include "config/name_findings.h"
#include "config/testing/assumptions_test_support.h"

namespace {

using assumptions_test::ListXml;

class FamilyVocabulary : public ::testing::Test {
protected:
    // Findings left by an earlier test would show up in the first comparison. The code UKP is what
    // the expected texts begin with, as "Country UKP".
    FamilyVocabulary() {
        name_findings::Clear();
        set.countryCode_ = "UKP";
    }
    ~FamilyVocabulary() override { name_findings::Clear(); }
    void List(const std::string& code, const std::vector<std::pair<std::string, int>>& items) {
        set.AddLookupList(xml.Parse(ListXml(code, items)));
    }

    // A set of the EDW or UKP family, as the scale's fixed texts go.
    class ScaleSet : public assumptions_test::RecordingAssumptions {
    public:
        // NameMissingFixedTexts learns of EXP and B through this override.
        std::vector<FixedText> FixedTexts() const override { return ScaleFixedTexts(); }
    };

    // Declared before the set and therefore destroyed after it, so the parsed fragments outlive
    // the set that was filled from them.
    assumptions_test::Fragments xml;
    ScaleSet set;
};

TEST_F(FamilyVocabulary, ANameThatSpellsBespokeOtherwiseIsNamed) {
    // None of these is another spelling of Bespoke: the exact name is the one wanted, and a longer
    // name such as "Bespoke deal" is a different name.
    for (const char* name : {"Bespoke", "United Kingdom", "Bespoke deal", ""}) {
        set.countryName_ = name;
        NameBespokeSpelling(set, "the deal's override of aClosingDate is required");
    }
    EXPECT_EQ(name_findings::Texts(), std::vector<std::string>{});
    // Letter case, a leading blank and a hyphen are all disregarded in recognising the word, but
    // the finding quotes the name unchanged, blank included.
    for (const char* name : {"bespoke", "BESPOKE", " Be-spoke"}) {
        set.countryName_ = name;
        NameBespokeSpelling(set, "the deal's override of aClosingDate is required");
    }
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "Country UKP, Name: <Name>bespoke</Name> is not read as Bespoke, which it spells otherwise: the "
                  "deal's override of aClosingDate is required",
                  "Country UKP, Name: <Name>BESPOKE</Name> is not read as Bespoke, which it spells otherwise: the "
                  "deal's override of aClosingDate is required",
                  "Country UKP, Name: <Name> Be-spoke</Name> is not read as Bespoke, which it spells otherwise: the "
                  "deal's override of aClosingDate is required",
              }));
}

TEST_F(FamilyVocabulary, TheScaleNamesAScenarioItLacksAndTheExpectedCaseAndBScenarios) {
    // Without the lists the run names them itself.
    NameScaleSlips(set, true);
    NameMissingFixedTexts(set);
    EXPECT_EQ(name_findings::Texts(), std::vector<std::string>{});
    // AAA and BB are on the scale below, Aa differs from its AA in case only, and EXP is missing
    // there. B is missing from this list itself, which is what its fixed text is about.
    List("lstStressScenarios", {{"AAA", 1}, {"Aa", 2}, {"BB", 3}, {"EXP", 4}});
    List("lstStressScenariosComplete", {{"AAA", 1}, {"AA_PLS", 2}, {"AA", 3}, {"BB", 4}});
    NameScaleSlips(set, true);
    // The expected case and scenario B are fixed texts of the scale.
    NameMissingFixedTexts(set);
    // Three findings, not four: EXP comes from the fixed texts alone, as NameScaleSlips was told
    // that the family reads it. The slip stands first because that check ran first.
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "Country UKP, Lists/List lstStressScenarios/Items/Item Aa: <Name>Aa</Name> names no item of "
                  "lstStressScenariosComplete: the scenario takes the scale position of its first item, AAA (ID 1) "
                  "(the item AA differs only in letter case)",
                  "Country UKP, Lists/List lstStressScenariosComplete: it has no item EXP, which the model reads: the "
                  "expected case takes the scale position of its first item, AAA (ID 1)",
                  "Country UKP, Lists/List lstStressScenarios: it has no item B, which the model reads: the figures "
                  "of scenario B are read as those of its first item, AAA (ID 1)",
              }));
    // The LTM scale reads neither EXP nor B, and its EXP is a scenario.
    name_findings::Clear();
    // With false, EXP is treated like any other scenario and becomes a slip. It gets no remark on
    // letter case, as no item of the scale differs from it in case only.
    NameScaleSlips(set, false);
    EXPECT_EQ(name_findings::Texts(),
              (std::vector<std::string>{
                  "Country UKP, Lists/List lstStressScenarios/Items/Item Aa: <Name>Aa</Name> names no item of "
                  "lstStressScenariosComplete: the scenario takes the scale position of its first item, AAA (ID 1) "
                  "(the item AA differs only in letter case)",
                  "Country UKP, Lists/List lstStressScenarios/Items/Item EXP: <Name>EXP</Name> names no item of "
                  "lstStressScenariosComplete: the scenario takes the scale position of its first item, AAA (ID 1)",
              }));
}

}  // namespace
