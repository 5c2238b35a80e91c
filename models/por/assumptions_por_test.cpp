/*
 * The tests load small configuration elements into an assumption set and check both the member
 * that receives the value and the lookup by name through FindAssumption. They cover scalars, the
 * flag, vectors and spectra in turn, including texts and indexes that do not fit. Within a test
 * the loads build on each other, because the set keeps what earlier elements stored, so their
 * order matters.
 */
#include "config/testing/config_fragment.h"
#include "models/por/assumptions_por.h"

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/spectrum.h"
#include "models/common/testing/assumption_loading.h"

namespace {

class AssumptionsPORTest : public modeltest::AssumptionLoading<AssumptionsPOR> {
protected:
    // Loads a spectrum of two items under the given code. The lower bound of the second has a
    // fraction, so that a bound cut to a whole number would be noticed.
    void Spectrum(const std::string& code) {
        set.SetSpectrum(config_test::Fragment(parser
                            .ParseMemory("<?xml version=\"1.0\"?><Spectrum><Code>" + code +
                                             "</Code><Items><Item><Name>a</Name><ID>1</ID><MinInclusive>0</MinInclusive>"
                                             "</Item><Item><Name>b</Name><ID>2</ID><MinInclusive>20000.7</MinInclusive>"
                                             "</Item></Items></Spectrum>",
                                         code)
                            ->getDocumentElement()));
    }
};

TEST_F(AssumptionsPORTest, ScalarsLandInTheirMembersAndCanBeReadByName) {
    const struct {
        const char* name;
        // A pointer to member lets one loop compare each name with the field it should fill.
        const double AssumptionsPOR::*member;
    } scalars[] = {
        {"aBorrIncomeMinLimit", &AssumptionsPOR::aBorrIncomeMinLimit},
        {"aBTLHitPOR", &AssumptionsPOR::aBTLHitPOR},
        {"aGuarantorHit", &AssumptionsPOR::aGuarantorHit},
        {"aForeignBorrowerHit", &AssumptionsPOR::aForeignBorrowerHit},
        {"aResidualValueOptionHit", &AssumptionsPOR::aResidualValueOptionHit},
        {"aSocialSecurityContribution", &AssumptionsPOR::aSocialSecurityContribution},
    };
    // The values rise from 1.25 to 2.5 in steps of 0.25, so a name bound to the wrong member shows
    // up. Quarters survive the six decimals of std::to_string and are exact in binary, which
    // allows the comparison with EXPECT_EQ.
    double value = 1.0;
    for (const auto& scalar : scalars) {
        value += 0.25;
        Load("<Code>" + std::string(scalar.name) + "</Code><Datatype>DECIMAL</Datatype><Value>" +
             std::to_string(value) + "</Value>");
        EXPECT_EQ(set.*scalar.member, value) << scalar.name;
        const AssumptionMember found = set.FindAssumption(scalar.name);
        ASSERT_TRUE(std::holds_alternative<const double*>(found)) << scalar.name;
        EXPECT_EQ(*std::get<const double*>(found), value);
    }
    // A text that is no number stores 0; another data type is ignored.
    Load("<Code>aGuarantorHit</Code><Datatype>DECIMAL</Datatype><Value>abc</Value>");
    // The loop left 1.75 here, so the 0 was written by this load.
    EXPECT_EQ(set.aGuarantorHit, 0.0);
    Load("<Code>aForeignBorrowerHit</Code><Datatype>INTEGER</Datatype><Value>7</Value>");
    // The 2.0 is what the loop stored for the fourth scalar; the integer element has not touched
    // it.
    EXPECT_EQ(set.aForeignBorrowerHit, 2.0);
    EXPECT_TRUE(std::holds_alternative<const double*>(set.FindAssumption("aMaxDTI")));  // base names still found
}

TEST_F(AssumptionsPORTest, TheGuarantorIncomeFlagIsSetOnlyByTheExactTextTRUE) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"TRUE", true}, {"True", false}, {"true", false}, {"FALSE", false}, {"1", false}};
    for (const auto& k : cases) {
        // The flag starts at the opposite of the expected value, so an element that was skipped
        // would fail the check. "True" and "1" therefore do write false over an earlier true.
        set.aDTIIncludesGuarantorIncome = !k.expected;
        Load(std::string("<Code>aDTIIncludesGuarantorIncome</Code><Datatype>BOOLEAN</Datatype><Value>") + k.text +
             "</Value>");
        EXPECT_EQ(set.aDTIIncludesGuarantorIncome, k.expected) << k.text;
        const AssumptionMember found = set.FindAssumption("aDTIIncludesGuarantorIncome");
        ASSERT_TRUE(std::holds_alternative<const bool*>(found));
        EXPECT_EQ(*std::get<const bool*>(found), k.expected);
    }
}

TEST_F(AssumptionsPORTest, VectorsAreSizedByTheirIndexesAndAfreshByEveryElement) {
    Vector("aTaxTable", {{1, "0.15"}, {2, "0.25"}, {3, "0.35"}});
    // Three indexes give four slots, because index 0 exists but no cell fills it. A tax band can
    // thus be used as the index without subtracting 1.
    EXPECT_EQ(set.aTaxTable, (std::vector<double>{0.0, 0.15, 0.25, 0.35}));
    // A second element of the name sizes the vector again, to its own cells.
    Vector("aTaxTable", {{1, "0.2"}, {2, "0.3"}});
    // The 0.35 of the first element is gone: the new one replaces the whole vector and is not
    // merged into it.
    EXPECT_EQ(set.aTaxTable, (std::vector<double>{0.0, 0.2, 0.3}));

    // The two base vectors this set fills, and the others of its own.
    Vector("aSustitutionHit", {{1, "1.05"}, {2, "1.1"}});
    Vector("aForeclosureCostVariableTable", {{1, "0.06"}, {2, "0.05"}});
    Vector("aTaxTableCumul", {{1, "0"}, {2, "2000"}});
    Vector("aIsEuroArea", {{1, "1"}});
    EXPECT_EQ(set.aSustitutionHit, (std::vector<double>{0.0, 1.05, 1.1}));
    EXPECT_EQ(set.aForeclosureCostVariableTable, (std::vector<double>{0.0, 0.06, 0.05}));
    // Slot 0 is the filler, while the 0.0 in slot 1 comes from the cell given as "0".
    EXPECT_EQ(set.aTaxTableCumul, (std::vector<double>{0.0, 0.0, 2000}));
    EXPECT_EQ(set.aIsEuroArea, (std::vector<double>{0.0, 1.0}));
    for (const char* name : {"aTaxTable", "aTaxTableCumul", "aIsEuroArea", "aSustitutionHit",
                             "aForeclosureCostVariableTable"})
        EXPECT_TRUE(std::holds_alternative<const std::vector<double>*>(set.FindAssumption(name))) << name;
}

TEST_F(AssumptionsPORTest, ACellBeyondTheSizedVectorIsRefusedWithTheMatrixIndexText) {
    // Indexes 1, 2 and 5: three distinct values size the vector to four.
    try {
        Vector("aTaxTableCumul", {{1, "0"}, {2, "2000"}, {5, "9000"}});
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        // The message points to 3, the first index left out, as well as to the 5 that does not
        // fit. Slots 0 to 3 exist, so 5 is refused and the vector does not grow.
        EXPECT_STREQ(e.what(), "ASSUMPTION MatrixIndex,Assumption: aTaxTableCumul: no Cell gives IDX1 3:"
                               " the table is sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it");
    }
}

TEST_F(AssumptionsPORTest, TheTwoSpectraAreBoundByCodeOthersLeaveThemAlone) {
    // A code the Portuguese set does not bind comes first, while both pointers are still null, so
    // a spectrum assigned regardless of its code would be caught.
    Spectrum("lstOLTVClass");
    EXPECT_EQ(set.lstIncomeTaxClass, nullptr);
    EXPECT_EQ(set.lstForeclosureCostVarClass, nullptr);
    Spectrum("lstIncomeTaxClass");
    ASSERT_NE(set.lstIncomeTaxClass, nullptr);
    // The addresses are compared, not the contents: the member points at the very spectrum the set
    // returns by code and is no second copy.
    EXPECT_EQ(&set.GetSpectrum("lstIncomeTaxClass"), set.lstIncomeTaxClass);
    // GetLowerBound counts from 0, so 1 is the second item, whose ID is 2.
    EXPECT_EQ(set.lstIncomeTaxClass->GetLowerBound(1), 20000.7);
    EXPECT_EQ(set.lstForeclosureCostVarClass, nullptr);
    Spectrum("lstForeclosureCostVarClass");
    EXPECT_EQ(&set.GetSpectrum("lstForeclosureCostVarClass"), set.lstForeclosureCostVarClass);
    const AssumptionMember found = set.FindAssumption("lstIncomeTaxClass");
    ASSERT_TRUE(std::holds_alternative<const SpectrumClass*>(found));
    // The lookup by name leads to the same object as the member, so all three ways of reaching the
    // spectrum agree.
    EXPECT_EQ(std::get<const SpectrumClass*>(found), set.lstIncomeTaxClass);
}

}  // namespace
