#pragma once
// List and spectrum definitions written as the configuration writes them, for
// the tests of the classes that take the definitions: each Item's parts as
// the list reader takes them (the last of each tag, in any order).

#include <string>

#include "core/lookup_list.h"
#include "core/spectrum.h"
#include "core/xml_dom.h"

namespace definition_xml {

namespace detail {

inline void Take(const xercesc::DOMElement* item, const char* tag, std::optional<std::string>& part, int& count) {
    for (const xercesc::DOMElement* element : xmldom::Children(item, tag)) {
        part = xmldom::ValueText(element);
        ++count;
    }
}

inline const xercesc::DOMElement* Parse(xmldom::SafeParser& parser, const std::string& xml) {
    return parser.ParseMemory("<?xml version=\"1.0\"?>" + xml, "definition")->getDocumentElement();
}

}  // namespace detail

// A "List" element: Code, Items with Item (Name, ID, Value, Aliases) and
// ExternalSource/File.
inline ListDefinition List(const std::string& xml) {
    xmldom::SafeParser parser;
    const xercesc::DOMElement* list = detail::Parse(parser, xml);
    ListDefinition definition;
    definition.code = xmldom::ChildText(list, "Code");
    for (const xercesc::DOMElement* items : xmldom::Children(list, "Items"))
        for (const xercesc::DOMElement* entry : xmldom::Children(items)) {
            if (xmldom::Name(entry) == "ExternalSource") {
                if (xmldom::FirstChild(entry, "File")) definition.externalAfter.push_back(definition.items.size());
                continue;
            }
            ListItem item;
            detail::Take(entry, "Name", item.name, item.names);
            detail::Take(entry, "ID", item.id, item.ids);
            detail::Take(entry, "Value", item.value, item.values);
            for (const xercesc::DOMElement* aliases : xmldom::Children(entry, "Aliases"))
                for (const xercesc::DOMElement* alias : xmldom::Children(aliases, "AliasName"))
                    item.aliases.push_back(xmldom::ValueText(alias));
            definition.items.push_back(std::move(item));
        }
    return definition;
}

// A "Spectrum" element: Code, Items with Item (Name, ID, MinInclusive or
// MinExclusive, IsNull).
inline SpectrumDefinition Spectrum(const std::string& xml) {
    xmldom::SafeParser parser;
    const xercesc::DOMElement* spectrum = detail::Parse(parser, xml);
    SpectrumDefinition definition;
    definition.code = xmldom::ChildText(spectrum, "Code");
    for (const xercesc::DOMElement* items : xmldom::Children(spectrum, "Items"))
        for (const xercesc::DOMElement* entry : xmldom::Children(items, "Item")) {
            SpectrumItem item;
            detail::Take(entry, "Name", item.name, item.names);
            detail::Take(entry, "ID", item.id, item.ids);
            for (const xercesc::DOMElement* part : xmldom::Children(entry)) {
                const std::string tag = xmldom::Name(part);
                if (tag != "MinInclusive" && tag != "MinExclusive") continue;
                item.bound = xmldom::ValueText(part);
                item.exclusive = tag == "MinExclusive";
                ++item.bounds;
            }
            item.isNull = xmldom::ChildText(entry, "IsNull") == "TRUE";
            definition.items.push_back(std::move(item));
        }
    return definition;
}

}  // namespace definition_xml
