/*
 * Adds one result to the DOM as a new last child, so repeated calls with one name keep their call
 * order.
 */
#include "tapevet/result_text.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMText.hpp>

#include "core/xml_dom.h"
#include "tapevet/control_characters.h"

void AppendTextElement(xercesc::DOMElement* parent, const std::string& name, std::string_view text) {
    // Nodes must come from the parent's own document: appendChild rejects those of another.
    xercesc::DOMDocument* document = parent->getOwnerDocument();
    xercesc::DOMElement* element = document->createElement(xmldom::XStr(name));
    // As a text node, a value such as a<b needs no escaping here; the serialiser does it.
    element->appendChild(document->createTextNode(xmldom::XStr(ShownText(text))));
    parent->appendChild(element);
}
