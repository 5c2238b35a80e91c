#pragma once
// The results of one transformation rule inside the result document.

#include <xercesc/dom/DOMElement.hpp>

class TransformationRule;

// Appends under `ruleElement` one element "SubRule<p>" for every sub-rule at
// chain position p (from 1) that changed at least one value, holding "Count",
// "SearchPatternRegEx", "MatchPatternRegEx", "SourcePattern", "TargetPattern",
// "SourceValueExample", "TargetValueExample" and one "RowNumber" per stored row.
void AppendSubRuleResults(xercesc::DOMElement* ruleElement, const TransformationRule& rule);
