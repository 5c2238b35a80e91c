/*
 * Checks the assumption reads against a small set whose members are chosen so that a wrong row,
 * column or code shows up in the result. CountrySet answers some names itself and passes the rest
 * to the base class, which exercises the read by name, while the fixture fills the base fields and
 * lookup lists. Each test builds a short-lived functor on that shared set and reads it at once, so
 * fields can be changed between two expectations. The last test looks at the name lists and needs
 * no set.
 */
#include "results/result_functor_assumption.h"

#include "config/assumptions.h"
#include "core/xml_dom.h"

#include "config/testing/config_fragment.h"
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A country set with members of its own, read through the virtual read by name.
class CountrySet : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
    // Returns addresses of this object's members, so what a test changes in the set is seen by the
    // next read.
    AssumptionMember FindAssumption(const std::string& name) const override {
        if (name == "aRegionLimit") return &regionLimit;
        if (name == "acTopPostcodeHit") return &topPostcodeHit;
        if (name == "acTopPostcodeString") return &topPostcodes;
        if (name == "aSensitivityGenworthOrig") return &genworth;
        if (name == "aMortInsurerRating") return &insurerRating;
        if (name == "aEmplCertifHitUK") return &certification;
        if (name == "aCustomText1") return &customText;
        if (name == "aEmploymentDataSuppliedString") return &employmentSupplied;
        return Assumptions::FindAssumption(name);
    }
    double regionLimit = 0.35;
    // Ends at index 2, which makes index 3 the first one outside.
    std::vector<double> topPostcodeHit = {0, 1.5, 2.5};
    std::vector<std::string> topPostcodes = {"", "AB1", "CD2"};
    // Close enough to 19 that adding 3 wraps round: 20 mod 19 is 1.
    int genworth = 17;
    // 25 lies above the cap of 19, while 2 passes through unchanged.
    std::vector<int> insurerRating = {0, 25, 2};
    Matrix2D certification = {{0, 0}, {0, 1.25}};
    std::string customText = "pool text";
    bool employmentSupplied = true;
};

class AssumptionLeaf : public testing::Test {
protected:
    AssumptionLeaf() {
        set.aScenario = 2;
        // Entries are ten times their index, so a result names the entry read: scenario 2 must
        // give 20.
        set.aPayoutRatio = {0, 10, 20, 30, 40, 50};
        // Row 3 has different values per column, to tell a scenario read (32) from an indexed one
        // (31). With four rows, bucket 5 has none.
        set.aJumboAdj = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 31, 32}};
        set.aFloorForWARR = {{0, 0, 0}, {0, 11, 12}};
        // Selects row 1 of the floor table, the row that is not all zero.
        set.aTypeOfCollateral = 1;
        set.aDateRun.SetDayNumber(2458854);
        // The trailing letter in 4.5x shows that the numeric read stops at the end of the number.
        set.LoadValuesByOmission(Parse(
            "<ValuesByOmission><Field><Code>propPostCode</Code><Value>ZZ9</Value></Field>"
            "<Field><Code>propPurposeType</Code><Value>4.5x</Value></Field></ValuesByOmission>"));
        std::string items;
        // Code n is named "Rn", so an expected text states the code directly. Twenty items are
        // needed for code 19 to be inside the list.
        for (int code = 0; code <= 19; ++code)
            items += "<Item><Name>R" + std::to_string(code) + "</Name><ID>" + std::to_string(code) + "</ID></Item>";
        for (const char* list : {"lstLoanMIRatingLevel", "lstRatingsList"})
            set.AddLookupList(Parse(std::string("<List><Code>") + list + "</Code><Items>" + items + "</Items></List>"));
    }
    config_test::Fragment Parse(const std::string& xml) {
        return parser.ParseMemory("<?xml version=\"1.0\"?>" + xml, "t")->getDocumentElement();
    }
    ResultFunctorAssumption Leaf(const char* name) { return ResultFunctorAssumption(&set, name); }
    // Declared ahead of the set, so it is ready when the constructor body parses and is destroyed
    // after the set.
    xmldom::SafeParser parser;
    CountrySet set;
};

TEST_F(AssumptionLeaf, PerScenarioVectorsAndTables) {
    EXPECT_EQ(Leaf("aPayoutRatio").GetResult(), 20);
    // Row 9 has no meaning for an assumption; the scenario still decides.
    EXPECT_EQ(Leaf("aPayoutRatio").CalcDatarow(9), 20);
    EXPECT_EQ(Leaf("aPayoutRatio").GetResultAt(5), 50);
    EXPECT_EQ(Leaf("aPayoutRatio").GetResultAt(6), 0);  // beyond the vector
    EXPECT_EQ(Leaf("aPayoutRatio").GetResultAt(-1), 0);
    EXPECT_EQ(Leaf("aJumboAdjBucket3").GetResult(), 32);
    // The index replaces scenario 2 as the column.
    EXPECT_EQ(Leaf("aJumboAdjBucket3").GetResultAt(1), 31);
    EXPECT_EQ(Leaf("aJumboAdjBucket5").GetResult(), 0);  // no row 5
    EXPECT_EQ(Leaf("aFloorForWARR").GetResult(), 12);
    EXPECT_EQ(Leaf("aFloorForWARR").GetResultAt(1), 11);
}

TEST_F(AssumptionLeaf, ScalarsDatesAndFlags) {
    EXPECT_EQ(Leaf("aDateRun").GetResult(), 2458854);
    EXPECT_EQ(Leaf("aDateRun").CalcDatarow(0), 2458854);
    // A scalar ignores the index, so 7 is not out of range.
    EXPECT_EQ(Leaf("aDateRun").GetResultAt(7), 2458854);
    set.filterPreLoanEnable_ = true;
    EXPECT_EQ(Leaf("filterPreLoanEnable").GetResult(), 1);
    EXPECT_EQ(Leaf("filterPreLoanEnable").CalcDatarow(0), 1);
    EXPECT_EQ(Leaf("propPurposeType").GetResult(), 4.5);
    EXPECT_EQ(Leaf("aFull").GetResult(), 0);  // a text name
    EXPECT_EQ(Leaf("aNoSuchName").GetResult(), 0);
}

TEST_F(AssumptionLeaf, CountryMembersThroughTheReadByName) {
    // Index 3 has no effect on a single value.
    EXPECT_EQ(Leaf("aRegionLimit").GetResultAt(3), 0.35);
    // The member exists in the set, so the 0 comes from the name list of the form.
    EXPECT_EQ(Leaf("aRegionLimit").GetResult(), 0);  // not listed in the whole form
    EXPECT_EQ(Leaf("acTopPostcodeHit").GetResultAt(2), 2.5);
    EXPECT_EQ(Leaf("acTopPostcodeHit").GetResultAt(3), 0);
    EXPECT_EQ(Leaf("acTopPostcodeString").GetTextResultAt(1), "AB1");
    // Past the end, this name gives a space where most others give the empty text.
    EXPECT_EQ(Leaf("acTopPostcodeString").GetTextResultAt(3), " ");
    EXPECT_EQ(Leaf("aEmplCertifHitUK").GetResultAt2D(1, 1), 1.25);
    // The table has rows 0 and 1.
    EXPECT_EQ(Leaf("aEmplCertifHitUK").GetResultAt2D(2, 1), 0);
    EXPECT_EQ(Leaf("aCertificationTypeHit").GetResultAt2D(0, 0), 0);
    EXPECT_EQ(Leaf("aCustomText1").GetTextResult(), "pool text");
    EXPECT_EQ(Leaf("aMortInsurerRating").GetTextResultAt(1), "R19");  // capped at 19
    EXPECT_EQ(Leaf("aMortInsurerRating").GetTextResultAt(2), "R2");
}

TEST_F(AssumptionLeaf, ReportTexts) {
    EXPECT_EQ(Leaf("aRptGeographicConcentration").GetTextResult(), "OFF");
    set.aRptGeographicConcentration = true;
    EXPECT_EQ(Leaf("aRptGeographicConcentration").GetTextResult(), "");
    // This flag shows its text when on, the reverse of the one above.
    EXPECT_EQ(Leaf("aRptMVDSensitivity").GetTextResult(), "");
    set.aRptMVDSensitivity = true;
    EXPECT_EQ(Leaf("aRptMVDSensitivity").GetTextResult(), "SENSITIVITY TEST IS ON");
    EXPECT_EQ(Leaf("aSensitivityGenworth3").GetTextResult(), "R1");  // (17 + 3) mod 19
    EXPECT_EQ(Leaf("aSensitivityGenworthOrig").GetTextResult(), "R17");
    // Always the last code, not (17 + 5) mod 19, which would be 3.
    EXPECT_EQ(Leaf("aSensitivityGenworth5").GetTextResult(), "R19");
    EXPECT_EQ(Leaf("aSensitivityQbe1").GetTextResult(), "");  // the set keeps no QBE rating
    // A code that is neither 1 nor 2 has no text.
    set.aTypeOfCollateralUK = 3;
    EXPECT_EQ(Leaf("aTypeOfCollateralUK").GetTextResult(), "");
    set.aTypeOfCollateralUK = 2;
    EXPECT_EQ(Leaf("aTypeOfCollateralUK").GetTextResult(), "Non-Conforming");
    EXPECT_EQ(Leaf("aFull").GetTextResult(), "FULL");
    EXPECT_EQ(Leaf("aEmploymentDataSuppliedString").GetTextResult(), "On");
    EXPECT_EQ(Leaf("propPostCode").GetTextResult(), "ZZ9");
    // A listed tape field for which the fixture configures no value.
    EXPECT_EQ(Leaf("loanTermOrig").GetTextResult(), "");
    // A name of the numeric forms, unknown to the text form.
    EXPECT_EQ(Leaf("aPayoutRatio").GetTextResult(), "");
    set.countryName_ = "United Kingdom";
    EXPECT_EQ(Leaf("countryName").GetTextResult(), "United Kingdom");
}

TEST(AssumptionNames, TablesPerGetter) {
    // Asks one form about one name, so that lists which differ between forms can be compared.
    auto has = [](AssumptionGetter g, const char* name) {
        auto names = ResultFunctorAssumption::Names(g);
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has(AssumptionGetter::Whole, "aCarryCostRateRR"));
    EXPECT_TRUE(has(AssumptionGetter::Row, "aMinCEAdj"));
    // Listed for the row and indexed forms but not for the whole one.
    EXPECT_FALSE(has(AssumptionGetter::Whole, "aMinCEAdj"));
    EXPECT_TRUE(has(AssumptionGetter::At, "aPopulationDistrib"));
    EXPECT_TRUE(has(AssumptionGetter::Text, "valByOmission_iArrearsBalance"));
    EXPECT_TRUE(has(AssumptionGetter::Text, "loanPayHolidayMths"));
    EXPECT_EQ(ResultFunctorAssumption::Names(AssumptionGetter::At2D).size(), 2u);
}

}  // namespace
