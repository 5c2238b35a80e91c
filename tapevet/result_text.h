#pragma once
// How a text of the data pass enters the result document.

#include <xercesc/dom/DOMElement.hpp>

#include <string>
#include <string_view>

// Appends to `parent` the element `name` holding `text` as ShownText shows
// it (control_characters.h): a tape value with a control character in it
// is shown, and the document can still be written.
void AppendTextElement(xercesc::DOMElement* parent, const std::string& name, std::string_view text);
