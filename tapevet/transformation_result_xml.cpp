/*
 * Turns the counts, patterns and examples a rule has gathered into child elements of its element.
 * Call it after the rows have run and any batch tallies are merged, as it reads the entries
 * themselves.
 */
#include "tapevet/transformation_result_xml.h"

#include "core/xml_dom.h"
#include "tapevet/result_text.h"
#include "tapevet/transformation_rule.h"

#include <string>

void AppendSubRuleResults(xercesc::DOMElement* ruleElement, const TransformationRule& rule) {
    xercesc::DOMDocument* document = ruleElement->getOwnerDocument();
    const auto& chain = rule.GetSubRules();
    for (std::size_t p = 0; p < chain.size(); ++p) {
        const SubRuleEntry& entry = chain[p];
        if (entry.GetAppliedCount() == 0) continue;
        // The number is the place in the chain, so skipped entries leave gaps: if only entries 4
        // and 7 applied, the elements are SubRule4 and SubRule7.
        xercesc::DOMElement* sub = document->createElement(xmldom::XStr("SubRule" + std::to_string(p + 1)));
        AppendTextElement(sub, "Count", std::to_string(entry.GetAppliedCount()));
        AppendTextElement(sub, "SearchPatternRegEx", entry.GetSearchPattern());
        AppendTextElement(sub, "MatchPatternRegEx", entry.GetMatchPattern());
        AppendTextElement(sub, "SourcePattern", entry.GetSourcePattern());
        AppendTextElement(sub, "TargetPattern", entry.GetTargetPattern());
        AppendTextElement(sub, "SourceValueExample", entry.GetSourceExample());
        AppendTextElement(sub, "TargetValueExample", entry.GetTargetExample());
        // There can be fewer rows than Count says, because an entry stops storing rows at the
        // detail limit.
        for (int32_t row : entry.GetRowNumbers()) AppendTextElement(sub, "RowNumber", std::to_string(row));
        ruleElement->appendChild(sub);
    }
}
