#include "tapevet/transformation_result_xml.h"

#include "core/xml_dom.h"
#include "tapevet/transformation_rule.h"

#include <string>
#include <string_view>

namespace {

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        const unsigned char c = byte(i);
        std::size_t extra = 0;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;
        if (byte(i + 1) < low || byte(i + 1) > high) return false;
        for (std::size_t k = 2; k <= extra; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
        i += extra + 1;
    }
    return true;
}

// Tape values are bytes in whatever code page the tape was written in; the
// examples must not stop the result document. Text that is not UTF-8 is read
// as Latin-1, one character per byte.
std::string DocumentText(const std::string& text) {
    if (IsUtf8(text)) return text;
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void AppendText(xercesc::DOMElement* parent, const std::string& name, const std::string& text) {
    xercesc::DOMDocument* document = parent->getOwnerDocument();
    xercesc::DOMElement* element = document->createElement(xmldom::XStr(name));
    element->appendChild(document->createTextNode(xmldom::XStr(DocumentText(text))));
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
