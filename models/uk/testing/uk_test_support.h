#pragma once
// Small hand-written UK configurations for the UK model's unit tests.

#include <string>

#include "config/assumptions.h"
#include "config/testing/assumptions_test_support.h"
#include "core/xml_dom.h"
#include "models/uk/assumptions_uk.h"

namespace uktest {

using assumptions_test::Fragments;
using assumptions_test::ListXml;
using assumptions_test::SpectrumXml;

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
