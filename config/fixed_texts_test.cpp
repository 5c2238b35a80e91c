/*
 * Checks NameMissingFixedTexts on a set whose compared texts, list and spectrum each test puts in
 * itself. The findings lie in storage that outlives any one set, so the fixture empties it before
 * and after a test, and Named() empties it again before it runs the check: each call returns the
 * findings of the set as it stands at that moment. The tests grow or replace the set's contents
 * between calls and compare whole messages, in the order of the declared texts.
 */
#include "config/fixed_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/name_findings.h"
#include "config/testing/assumptions_test_support.h"

namespace {

using assumptions_test::ListXml;

// A set whose steps compare the texts it is given.
class ComparingSet : public assumptions_test::RecordingAssumptions {
public:
    std::vector<FixedText> FixedTexts() const override { return texts; }
    std::vector<FixedText> texts;
};

class FixedTexts : public ::testing::Test {
protected:
    FixedTexts() {
        name_findings::Clear();
        set.countryCode_ = "FRE";
    }
    ~FixedTexts() override { name_findings::Clear(); }
    std::vector<std::string> Named() {
        name_findings::Clear();
        NameMissingFixedTexts(set);
        return name_findings::Texts();
    }

    // Declared before the set, so it is destroyed after it.
    assumptions_test::Fragments xml;
    ComparingSet set;
};

// The @ is the place of the first band's name, which Bands() fills in; it must stay the only one
// in the text, because a single replacement is made.
const std::string kBands = "<Spectrum><Code>lstICRBuckets</Code><Items><Item><Name>@</Name><ID>-1</ID><MinInclusive>0"
                           "</MinInclusive></Item><Item><Name>Class 1</Name><ID>1</ID><MinInclusive>1e-06"
                           "</MinInclusive></Item></Items></Spectrum>";

std::string Bands(const std::string& first) {
    std::string bands = kBands;
    bands.replace(bands.find('@'), 1, first);
    return bands;
}

TEST_F(FixedTexts, ATextTheListOrSpectrumLacksIsNamedWithWhatTheRunTakes) {
    set.texts = {{FixedText::In::kList, "lstScale", "EXP", "the expected case takes {first} (ID {first ID})"},
                 {FixedText::In::kSpectrum, "lstICRBuckets", "Class -1", "every loan has rental income, not {first}"}};
    // Neither list nor spectrum given: what names a missing list names it.
    EXPECT_EQ(Named(), std::vector<std::string>{});
    set.AddLookupList(xml.Parse(ListXml("lstScale", {{"AAA", 1}, {"Exp", 2}})));
    set.SetSpectrum(xml.Parse(Bands("Class 0")));
    EXPECT_EQ(Named(),
              (std::vector<std::string>{
                  "Country FRE, Lists/List lstScale: it has no item EXP, which the model reads: the expected case "
                  "takes AAA (ID 1) (the item Exp differs only in letter case)",
                  "Country FRE, Lists/Spectrum lstICRBuckets: it has no band Class -1, which the model reads: every "
                  "loan has rental income, not Class 0"}));
    // A band in another letter case is told so; the texts as the steps
    // compare them are not named.
    set.SetSpectrum(xml.Parse(Bands("class -1")));
    // Index 1, because the list still lacks EXP and its finding comes first.
    EXPECT_EQ(Named()[1], "Country FRE, Lists/Spectrum lstICRBuckets: it has no band Class -1, which the model "
                          "reads: every loan has rental income, not class -1 (the band class -1 differs only in "
                          "letter case)");
    // A second list of the same code takes the code over, so EXP is now found.
    set.AddLookupList(xml.Parse(ListXml("lstScale", {{"AAA", 1}, {"EXP", 2}})));
    set.SetSpectrum(xml.Parse(Bands("Class -1")));
    EXPECT_EQ(Named(), std::vector<std::string>{});
}

TEST_F(FixedTexts, AListWithoutItemsIsLeftToWhatNamesIt) {
    set.texts = {{FixedText::In::kList, "lstScale", "EXP", "{first}"}};
    // The list exists but has no first item, so {first} would have nothing to stand for.
    set.AddLookupList(xml.Parse("<List><Code>lstScale</Code><Items/></List>"));
    EXPECT_EQ(Named(), std::vector<std::string>{});
}

}  // namespace
