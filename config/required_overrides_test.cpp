/*
 * Checks the message CheckOverriddenAssumptions throws when required assumptions are not
 * overridden, and the cases in which it stays silent. Each test builds its own
 * RecordingAssumptions, loads small XML fragments into it where overrides are needed, and compares
 * the outcome as one string. Expected messages are written out in full, so a change of wording in
 * the thrown text has to be made here too.
 */
#include <gtest/gtest.h>

#include "config/testing/assumptions_test_support.h"

namespace {

using namespace assumptions_test;

// The map sorts by name, so the messages list aTypeOfCollateralBTL before aTypeOfCollateralUK ('B'
// before 'U'), whatever the order written here.
const std::map<std::string, std::string> kUkRequired = {{"aTypeOfCollateralUK", "Type of Collateral"},
                                                        {"aTypeOfCollateralBTL", "Type of Collateral BTL"}};

// Turns both outcomes into a string to compare. Only std::runtime_error is caught: another
// exception leaves the helper and fails the test.
std::string CheckText(const Assumptions& set, const std::map<std::string, std::string>& required) {
    try {
        set.CheckOverriddenAssumptions(required);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no exception";
}

void Override(RecordingAssumptions& set, Fragments& xml, const std::string& name, const std::string& flag) {
    set.LoadAssumption(xml.Parse("<Assumption><Code>" + name + "</Code><IsOverridden>" + flag +
                                 "</IsOverridden><Value>1</Value></Assumption>"),
                       true);
}

TEST(CheckOverriddenAssumptions, ListsMissingDescriptionsInNameOrder) {
    Fragments xml;
    RecordingAssumptions set;
    EXPECT_EQ(CheckText(set, kUkRequired),
              "UPDATE THESE ASSUMPTIONS:[Type of Collateral BTL] [Type of Collateral] are "
                  "aTypeOfCollateralBTL and aTypeOfCollateralUK, which the deal does not override: "
                  "the run stops before its first loan; override each in "
                  "Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption "
                  "with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
    Override(set, xml, "aTypeOfCollateralUK", "true");  // lower case does not count
    EXPECT_EQ(CheckText(set, kUkRequired),
              "UPDATE THESE ASSUMPTIONS:[Type of Collateral BTL] [Type of Collateral] are "
                  "aTypeOfCollateralBTL and aTypeOfCollateralUK, which the deal does not override: "
                  "the run stops before its first loan; override each in "
                  "Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption "
                  "with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
    // The same set is loaded again, and this spelling counts. One code remains, so the message
    // turns singular: "is" for "are", "it" for "each".
    Override(set, xml, "aTypeOfCollateralUK", "True");
    EXPECT_EQ(CheckText(set, kUkRequired), "UPDATE THESE ASSUMPTIONS:[Type of Collateral BTL] is aTypeOfCollateralBTL, "
        "which the deal does not override: the run stops before its first loan; override "
        "it in Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an "
        "Assumption with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
    Override(set, xml, "aTypeOfCollateralBTL", "TRUE");
    EXPECT_EQ(CheckText(set, kUkRequired), "no exception");
}

TEST(CheckOverriddenAssumptions, EmptyListAndRezadediStratsNeverThrow) {
    RecordingAssumptions set;
    EXPECT_EQ(CheckText(set, {}), "no exception");
    set.runMode_ = 4;
    EXPECT_EQ(CheckText(set, kUkRequired), "no exception");
    // Same set, same requirements: the throw shows that the silence above came from run mode 4,
    // not from what the set holds.
    set.runMode_ = 3;
    EXPECT_NE(CheckText(set, kUkRequired), "no exception");
}

TEST(CheckOverriddenAssumptions, ASpectrumTableOverrideDoesNotCount) {
    Fragments xml;
    RecordingAssumptions set;
    // The flag is True, which counts above for an Assumption with a plain Value; with a
    // Matrix1DSpectrum in its place the name is still listed as missing.
    set.LoadAssumption(xml.Parse("<Assumption><Code>aJRegions</Code><IsOverridden>True</IsOverridden>"
                                 "<Matrix1DSpectrum><Cell><IDX1>1</IDX1><Value>1</Value></Cell></Matrix1DSpectrum>"
                                 "</Assumption>"),
                       true);
    EXPECT_EQ(CheckText(set, {{"aJRegions", "Regions"}}), "UPDATE THESE ASSUMPTIONS:[Regions] is aJRegions, which the deal does not "
        "override: the run stops before its first loan; override it in "
        "Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption "
        "with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
}

}  // namespace
