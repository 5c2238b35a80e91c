// The bundled Irish example deal carries every assumption the Irish model
// reads: loading it into an Irish assumption set and deriving succeeds, and
// the derived hits are the ones the example intends.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/testing/config_fragment.h"
#include "core/lookup_list.h"
#include "core/xml_dom.h"
#include "models/irl/assumptions_irl.h"

namespace {

TEST(IrishExampleDeal, LoadsAndDerivesWithEveryIrishTable) {
    xmldom::SafeParser parser;
    const xercesc::DOMDocument* document = parser.Parse(std::string(LUMO_SOURCE_DIR) + "/examples/irl/config.xml");
    ASSERT_NE(document, nullptr);
    AssumptionsIRL set;
    const xercesc::DOMElement* country = xmldom::FirstChild(document->getDocumentElement(), "Country");
    ASSERT_NE(country, nullptr);
    for (const xercesc::DOMElement* element : xmldom::Children(xmldom::FirstChild(country, "Lists"))) {
        if (xmldom::Name(element) == "List") set.AddLookupList(config_test::Fragment(element));
        if (xmldom::Name(element) == "Spectrum") set.SetSpectrum(config_test::Fragment(element));
    }
    const xercesc::DOMElement* assumptions =
        xmldom::FirstChild(xmldom::FirstChild(country, "Model"), "Assumptions");
    for (const xercesc::DOMElement* group :
         xmldom::Children(xmldom::FirstChild(assumptions, "ModelAssumptions"), "AssumptionGroup"))
        for (const xercesc::DOMElement* assumption : xmldom::Children(group, "Assumption"))
            set.LoadAssumption(config_test::Fragment(assumption), false);
    ASSERT_NO_THROW(set.SetDerivedAssumptions());

    EXPECT_EQ(set.aDebtConsHit, std::vector<double>(4, 1.2));
    EXPECT_EQ(set.aPayHolidayHit, std::vector<double>(4, 1.1));
    EXPECT_EQ(set.aCertificationTypeHit[1][3], std::vector<double>(4, 1.6));
    EXPECT_EQ(set.aCertificationTypeHit[1][4], std::vector<double>(4, 1.3));
    EXPECT_EQ(set.aUnderwriterHit[3][2], 1.25);
    EXPECT_EQ(set.aFTBHit[3], 1.05);
    EXPECT_EQ(set.indexTableLast_, 37);
    EXPECT_EQ(set.aForeclosureTimingLegal[2], 36);
    for (const SpectrumClass* spectrum : {set.lstIncomeTaxClassLevy, set.lstIncomeTaxClassSingle,
                                          set.lstIncomeNIEmplClass, set.lstIncomeNISelfEmplClass, set.lstOLTVClass,
                                          set.lstDTIClass, set.lstCurrentArrearsClass, set.lstSeasoningGoodPerf})
        EXPECT_NE(spectrum, nullptr);
    ASSERT_NE(set.FindLookupList("lstRestructureType"), nullptr);
    EXPECT_EQ(set.FindLookupList("lstRestructureType")->GetValueOrDefault("greater then 2 years", 0), 14);
    EXPECT_EQ(set.aRestructureHit.size(), 15u);

    // The employment and mortgage types are list columns: the default hit
    // steps look up their codes, the Irish steps their names. A text column
    // would give every loan code 0, outside the certification spread.
    std::map<std::string, std::pair<std::string, std::string>> fields;
    for (const xercesc::DOMElement* field :
         xmldom::Children(xmldom::FirstChild(xmldom::FirstChild(country, "RezaDedi"), "FieldsAndBaseValidation"))) {
        fields[xmldom::ChildText(field, "Code")] = {xmldom::ChildText(field, "Datatype"),
                                                     xmldom::ChildText(field, "ListCode")};
    }
    EXPECT_EQ(fields["borrEmplType"], std::make_pair(std::string("LIST"), std::string("lstEmplType")));
    EXPECT_EQ(fields["loanMortgageType"], std::make_pair(std::string("LIST"), std::string("lstMortgageType")));
    const LookupList* employment = set.FindLookupList("lstEmplType");
    ASSERT_NE(employment, nullptr);
    // Self-employed borrowers certified 1 carry the self-employed column of
    // aEmplCertifHitIRL (1.6), employees its first (1.0).
    const int self = employment->GetValueOrDefault("SELFEMPLOYED", 0);
    const int employee = employment->GetValueOrDefault("EMPLOYEE", 0);
    ASSERT_GT(self, 0);
    ASSERT_GT(employee, 0);
    EXPECT_EQ(set.aCertificationTypeHit[1][static_cast<std::size_t>(self)], std::vector<double>(4, 1.6));
    EXPECT_EQ(set.aCertificationTypeHit[1][static_cast<std::size_t>(employee)], std::vector<double>(4, 1.0));
    ASSERT_NE(set.FindLookupList("lstMortgageType"), nullptr);
    EXPECT_GT(set.FindLookupList("lstMortgageType")->GetValueOrDefault("IO", 0), 0);
}

}  // namespace
