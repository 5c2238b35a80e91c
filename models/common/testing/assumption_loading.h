#pragma once
// The fixture the models' assumption-set tests share: hand-written
// "Assumption" elements loaded into a fresh country set, as a configuration
// would give them.

#include "config/testing/config_fragment.h"
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/xml_dom.h"

namespace modeltest {

template <class Set>
class AssumptionLoading : public ::testing::Test {
protected:
    config_test::Fragment Parse(const std::string& xml) {
        return parser.ParseMemory("<?xml version=\"1.0\"?>" + xml, "a")->getDocumentElement();
    }
    void Load(const std::string& body) { set.LoadAssumption(Parse("<Assumption>" + body + "</Assumption>"), false); }
    // A single value; `listCode` names the list it belongs to, when given.
    void Value(const std::string& name, const std::string& type, const std::string& value,
               const std::string& listCode = "") {
        Load("<Code>" + name + "</Code><Datatype>" + type + "</Datatype>" +
             (listCode.empty() ? "" : "<ListCode>" + listCode + "</ListCode>") + "<Value>" + value + "</Value>");
    }
    // A Matrix1D element with cells at the given IDX1 values.
    void Vector(const std::string& name, const std::vector<std::pair<int, std::string>>& cells) {
        std::string body = "<Code>" + name + "</Code><Datatype>MATRIX1D</Datatype><Matrix1D>";
        for (const auto& [index, value] : cells)
            body += "<Cell><IDX1>" + std::to_string(index) + "</IDX1><Value>" + value + "</Value></Cell>";
        Load(body + "</Matrix1D>");
    }

    xmldom::SafeParser parser;
    Set set;
};

}  // namespace modeltest
