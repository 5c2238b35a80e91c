#include "tapevet/transformation_result_xml.h"

#include "core/xml_dom.h"
#include "tapevet/transformation_rule.h"

#include <string>

namespace {

void AppendText(xercesc::DOMElement* parent, const std::string& name, const std::string& text) {
    xercesc::DOMDocument* document = parent->getOwnerDocument();
    xercesc::DOMElement* element = document->createElement(xmldom::XStr(name));
    element->appendChild(document->createTextNode(xmldom::XStr(text)));
    parent->appendChild(element);
}

}  // namespace

void AppendSubRuleResults(xercesc::DOMElement* ruleElement, const TransformationRule& rule) {
    xercesc::DOMDocument* document = ruleElement->getOwnerDocument();
    const auto& chain = rule.GetSubRules();
    for (std::size_t p = 0; p < chain.size(); ++p) {
        const SubRuleEntry& entry = chain[p];
        if (entry.GetAppliedCount() == 0) continue;
        xercesc::DOMElement* sub = document->createElement(xmldom::XStr("SubRule" + std::to_string(p + 1)));
        AppendText(sub, "Count", std::to_string(entry.GetAppliedCount()));
        AppendText(sub, "SearchPatternRegEx", entry.GetSearchPattern());
        AppendText(sub, "MatchPatternRegEx", entry.GetMatchPattern());
        AppendText(sub, "SourcePattern", entry.GetSourcePattern());
        AppendText(sub, "TargetPattern", entry.GetTargetPattern());
        AppendText(sub, "SourceValueExample", entry.GetSourceExample());
        AppendText(sub, "TargetValueExample", entry.GetTargetExample());
        for (int32_t row : entry.GetRowNumbers()) AppendText(sub, "RowNumber", std::to_string(row));
        ruleElement->appendChild(sub);
    }
}
