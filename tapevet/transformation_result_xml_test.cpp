/*
 * Checks how a rule's results come out as XML, by running rules from the factory over a few values
 * and reading back the elements appended to a DOM document. One test pins the chain positions, the
 * order of the child elements and their texts; the other pins how source values that are not UTF-8
 * are shown.
 */
#include "tapevet/transformation_result_xml.h"

#include "core/xml_dom.h"
#include "tapevet/transformation_rule_factory.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <string>
#include <vector>

namespace {

TEST(TransformationResultXml, SubRulesThatChangedValuesAreReportedAtTheirChainPositions) {
    // Xerces must be initialised before any other use of it, the making of its strings included.
    xmldom::EnsureInitialised();
    xercesc::DOMImplementation* dom = xercesc::DOMImplementationRegistry::getDOMImplementation(xmldom::XStr("LS"));
    xercesc::DOMDocument* document = dom->createDocument(nullptr, xmldom::XStr("Config"), nullptr);
    xercesc::DOMElement* ruleElement = document->createElement(xmldom::XStr("RuleDateDefault2100"));
    document->getDocumentElement()->appendChild(ruleElement);

    TransformationRule rule = TransformationRuleFactory::Make("RuleDateDefault2100", "loanDateOrig");
    const NoListField field;
    std::atomic<bool> removed{false};
    rule.Apply(2, "Q3-2010", field, removed);     // position 4
    rule.Apply(5, "", field, removed);            // position 7
    rule.Apply(6, "2010-01-01", field, removed);  // breaks: not reported
    rule.Apply(8, "x", field, removed);           // position 7 again
    AppendSubRuleResults(ruleElement, rule);

    const std::vector<xercesc::DOMElement*> subRules = xmldom::Children(ruleElement);
    // The other five of the seven entries have a count of 0, among them the first, which ended the
    // chain for row 6 with a break and so counted nothing.
    ASSERT_EQ(subRules.size(), 2u);
    EXPECT_EQ(xmldom::Name(subRules[0]), "SubRule4");
    EXPECT_EQ(xmldom::Name(subRules[1]), "SubRule7");

    // Reads the children in document order as pairs of name and text; a map would lose both the
    // order and the repeated RowNumber.
    auto texts = [](const xercesc::DOMElement* element) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const xercesc::DOMElement* child : xmldom::Children(element))
            out.emplace_back(xmldom::Name(child), xmldom::Text(child));
        return out;
    };
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Row 2 alone was changed at position 4: the third quarter of 2010 ends on 30 September, hence
    // 2010-09-30.
    EXPECT_EQ(texts(subRules[0]), (Pairs{{"Count", "1"},
                                         {"SearchPatternRegEx", "^Q([1-4])-([1-2])(\\d){3}$"},
                                         {"MatchPatternRegEx", "^Q([1-4])-(\\d+)$"},
                                         {"SourcePattern", "QQ-YYYY"},
                                         {"TargetPattern", "YYYY-MM-DD"},
                                         {"SourceValueExample", "Q3-2010"},
                                         {"TargetValueExample", "2010-09-30"},
                                         {"RowNumber", "2"}}));
    // Rows 5 and 8 both count, but the examples are those of row 5, because an entry keeps only
    // its first; the "x" of row 8 shows up nowhere.
    EXPECT_EQ(texts(subRules[1]), (Pairs{{"Count", "2"},
                                         {"SearchPatternRegEx", ""},
                                         {"MatchPatternRegEx", ""},
                                         {"SourcePattern", "Trasnformed any character to 2100-01-01"},
                                         {"TargetPattern", "2100-01-01"},
                                         {"SourceValueExample", ""},
                                         {"TargetValueExample", "2100-01-01"},
                                         {"RowNumber", "5"},
                                         {"RowNumber", "8"}}));
    // The caller owns the document; releasing it frees its nodes too, so the pointers in subRules
    // must not be used after this.
    document->release();
}

// Tape values in a single-byte code page reach the document with each byte
// that is no part of a UTF-8 character shown as \xNN, as a control
// character is: the document, which is UTF-8, would otherwise show another
// character in its place (0xFF as y with diaeresis). UTF-8 values stay as
// they are.
TEST(TransformationResultXml, ExamplesThatAreNotUtf8ShowTheirBytes) {
    xmldom::EnsureInitialised();
    xercesc::DOMImplementation* dom = xercesc::DOMImplementationRegistry::getDOMImplementation(xmldom::XStr("LS"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Q3-201\xE9", "Q3-201\\xE9"},              // Latin-1 e acute
        {"Q3-201\xFF", "Q3-201\\xFF"},              // no UTF-8 byte at all
        {"Q3-201\xC3\xA9", "Q3-201\xC3\xA9"},      // UTF-8
        {"x\xC0\x80", "x\\xC0\\x80"},            // overlong form: not UTF-8
        {"x\xED\xA0\x80", "x\\xED\\xA0\\x80"},  // a surrogate: not UTF-8
        {"x\xE2\x82", "x\\xE2\\x82"},            // cut short
    };
    for (const auto& [value, utf8] : cases) {
        xercesc::DOMDocument* document = dom->createDocument(nullptr, xmldom::XStr("Config"), nullptr);
        // Not hung into the tree: AppendSubRuleResults needs only the element's owner document,
        // and the release below frees the element all the same.
        xercesc::DOMElement* ruleElement = document->createElement(xmldom::XStr("RuleTextToNull"));
        // This rule has a single sub-rule, which empties any text, so each value of the table ends
        // up as the source example of SubRule1.
        TransformationRule rule = TransformationRuleFactory::Make("RuleTextToNull", "F");
        const NoListField field;
        std::atomic<bool> removed{false};
        rule.Apply(1, value, field, removed);
        // Stops the test on a throw, since there might then be no SubRule1 to read in the next
        // line.
        ASSERT_NO_THROW(AppendSubRuleResults(ruleElement, rule));
        EXPECT_EQ(xmldom::ChildText(xmldom::FirstChild(ruleElement, "SubRule1"), "SourceValueExample"), utf8);
        document->release();
    }
}

}  // namespace
