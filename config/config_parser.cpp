#include "config/config_parser.h"

#include "config/config_document.h"
#include "core/xml_dom.h"

int ConfigParser::CountElementChildren(const xercesc::DOMNode* node) {
    return static_cast<int>(xmldom::Children(node).size());
}

int ConfigParser::FindChildIndexByCode(const xercesc::DOMElement* fields, const std::string& code) {
    int index = -1;
    for (const xercesc::DOMElement* field : xmldom::Children(fields)) {
        for (const xercesc::DOMElement* fieldCode : xmldom::Children(field, "Code")) {
            ++index;
            if (xmldom::FirstChildText(fieldCode) == code) return index;
        }
    }
    // An absent code designates the first field.
    return 0;
}

const ConfigDocument& ConfigParser::RunDocument() const {
    if (!runDocument_) runDocument_ = std::make_shared<ConfigDocument>(ConfigDocument::FromFile(configPath_));
    return *runDocument_;
}
