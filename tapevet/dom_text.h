#pragma once
// How Tapevet reads values out of its configuration document.

#include <xercesc/dom/DOMNode.hpp>

#include <algorithm>
#include <cctype>
#include <string>

#include "core/xml_dom.h"

namespace tapedom {

inline std::string NodeName(const xercesc::DOMNode* node) { return xmldom::ToString(node->getNodeName()); }

// The value of a configuration element: the text of its first child node.
inline std::string Value(const xercesc::DOMNode* node) { return xmldom::Text(node->getFirstChild()); }

// Whether the node has content (any child node); empty elements are skipped.
inline bool HasContent(const xercesc::DOMNode* node) { return node->getFirstChild() != nullptr; }

// A rule switched on by its element: content whose text, in lower case, is "true".
inline bool SwitchedOn(const xercesc::DOMNode* node) {
    if (!HasContent(node)) return false;
    std::string text = Value(node);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

inline bool IsElement(const xercesc::DOMNode* node) { return node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE; }

}  // namespace tapedom
