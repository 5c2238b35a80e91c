#pragma once
// Small hand-written UK configurations for the UK model's unit tests.

#include <string>

#include "config/assumptions.h"
#include "core/xml_dom.h"
#include "models/uk/assumptions_uk.h"

namespace uktest {

// Parses XML fragments through the shared parser and keeps them alive.
class Fragments {
public:
    const xercesc::DOMElement* Parse(const std::string& xml) {
        return parser_.ParseMemory("<?xml version=\"1.0\"?>" + xml, "fragment")->getDocumentElement();
    }

private:
    xmldom::SafeParser parser_;
};

// A "List" element with items name=ID pairs, e.g. {{"AB1", 1}}.
inline std::string ListXml(const std::string& code, const std::vector<std::pair<std::string, int>>& items) {
    std::string xml = "<List><Code>" + code + "</Code><Items>";
    for (const auto& [name, id] : items) {
        xml += "<Item><Name>" + name + "</Name><ID>" + std::to_string(id) + "</ID></Item>";
    }
    return xml + "</Items></List>";
}

// A "Spectrum" element of inclusive lower bounds and IDs.
inline std::string SpectrumXml(const std::string& code, const std::vector<std::pair<double, int>>& bands) {
    std::string xml = "<Spectrum><Code>" + code + "</Code><Items>";
    for (const auto& [bound, id] : bands) {
        xml += "<Item><Name>b" + std::to_string(id) + "</Name><ID>" + std::to_string(id) +
               "</ID><MinInclusive>" + std::to_string(bound) + "</MinInclusive></Item>";
    }
    return xml + "</Items></Spectrum>";
}

// An "Assumption" element of a Matrix1D with cells 1.. of the values (cell 0 left out).
inline std::string VectorXml(const std::string& code, const std::vector<double>& values) {
    std::string xml = "<Assumption><Code>" + code + "</Code><Datatype>MATRIX1D</Datatype><Matrix1D>";
    for (std::size_t i = 1; i < values.size(); ++i) {
        xml += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><Value>" + std::to_string(values[i]) + "</Value></Cell>";
    }
    return xml + "</Matrix1D></Assumption>";
}

inline std::string ValueXml(const std::string& code, const std::string& type, const std::string& value) {
    return "<Assumption><Code>" + code + "</Code><Datatype>" + type + "</Datatype><Value>" + value +
           "</Value></Assumption>";
}

}  // namespace uktest
