// The bundled Irish example deal carries every assumption the Irish model
// reads: loading it into an Irish assumption set and deriving succeeds, and
// the derived hits are the ones the example intends.

#include <gtest/gtest.h>

#include "core/xml_dom.h"
#include "models/irl/assumptions_irl.h"

namespace {

TEST(IrishExampleDeal, LoadsAndDerivesWithEveryIrishTable) {
    xmldom::SafeParser parser;
    const xercesc::DOMDocument* document = parser.Parse("../../examples/irl/config.xml");
    ASSERT_NE(document, nullptr);
    AssumptionsIRL set;
    const xercesc::DOMElement* country = xmldom::FirstChild(document->getDocumentElement(), "Country");
    ASSERT_NE(country, nullptr);
    for (const xercesc::DOMElement* element : xmldom::Children(xmldom::FirstChild(country, "Lists"))) {
        if (xmldom::Name(element) == "List") set.AddLookupList(element);
        if (xmldom::Name(element) == "Spectrum") set.SetSpectrum(element);
    }
    const xercesc::DOMElement* assumptions =
        xmldom::FirstChild(xmldom::FirstChild(country, "Model"), "Assumptions");
    for (const xercesc::DOMElement* group :
         xmldom::Children(xmldom::FirstChild(assumptions, "ModelAssumptions"), "AssumptionGroup"))
        for (const xercesc::DOMElement* assumption : xmldom::Children(group, "Assumption"))
            set.LoadAssumption(assumption, false);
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
}

}  // namespace
