#pragma once
// The line of an element of the configuration document, for the messages
// that send the analyst to a name the configuration should not hold.
//
// The DOM keeps no positions, and keeping them on every element would slow
// every parse for the few messages that need one. Instead the document's
// text is read again the first time a line is asked for, and its start tags,
// counted in document order, are matched with the elements in the same order.

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A start tag of a document's text: the element's name and the line (from 1)
// of its "<".
struct StartTag {
    std::string name;
    int line = 0;
};

// The start tags of an XML text in document order. Comments, CDATA sections,
// processing instructions, declarations and end tags are passed over; lines
// end at a line feed, a carriage return or both, as the parser counts them.
// A text in UTF-16 or UTF-32 (a zero byte or a byte-order mark of theirs in
// its first bytes) gives no tags.
std::vector<StartTag> StartTags(std::string_view text);

// While an object lives, the elements of `document`, parsed from the file at
// `path`, have lines. One document at a time.
class ElementLines {
public:
    ElementLines(const xercesc::DOMDocument* document, std::string path);
    ~ElementLines();
    ElementLines(const ElementLines&) = delete;
    ElementLines& operator=(const ElementLines&) = delete;

    // The line of the element's start tag; 0 when it belongs to no document
    // that has lines, or when its tag in the text is not where the element
    // stands (a file changed since the parse, a text the scan cannot read).
    static int LineOf(const xercesc::DOMNode* element);

    struct State;

private:
    std::unique_ptr<State> state_;
    State* previous_;
};
