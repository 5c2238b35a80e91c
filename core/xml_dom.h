#pragma once
// The one Xerces-C set-up of the programs and small DOM helpers.
//
// Every document is parsed with DTD loading and external entities off and a
// bound on entity expansion, so that a configuration can neither pull local
// files into a result document nor blow up memory. A document that declares a
// DOCTYPE is refused outright (its entities would reach the readers and the
// result documents), and so is one whose elements nest deeper than
// kMaxElementDepth levels, which no configuration needs and which would
// otherwise be written back nested just as deep.

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace xmldom {

// Initialises Xerces-C once per process, with the message locale "en_US".
void EnsureInitialised();

// The deepest element nesting a document may have; the root is level 1.
inline constexpr int kMaxElementDepth = 200;

// A document that could not be parsed or was refused. The text says why and
// is worded to follow the document's name: "line 3, column 7: <the parser's
// message>", "it declares a DOCTYPE; DTDs and entities are not accepted" or
// "its elements nest deeper than 200 levels".
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A DOM parser with the safe settings. The parser owns the documents it
// parses; keep it alive while they are used.
class SafeParser {
public:
    // `keepLines`: each element keeps the line its start tag ends on (LineOf).
    explicit SafeParser(bool keepLines = false);
    ~SafeParser();
    SafeParser(const SafeParser&) = delete;
    SafeParser& operator=(const SafeParser&) = delete;

    xercesc::XercesDOMParser& Parser() { return *parser_; }
    // Parses the file. Errors of the document, refusals and a file that
    // cannot be read throw ParseError; the other Xerces exceptions
    // (XMLException, DOMException, OutOfMemoryException) pass through to the
    // caller, who reports them.
    xercesc::DOMDocument* Parse(const std::string& path);
    // Parses a document held in memory (used by the secured model file).
    xercesc::DOMDocument* ParseMemory(const std::string& text, const std::string& id);

private:
    std::unique_ptr<xercesc::SecurityManager> security_;
    std::unique_ptr<xercesc::XercesDOMParser> parser_;
    std::unique_ptr<xercesc::ErrorHandler> errors_;
};

// The line (from 1) at which the start tag of `element` ends, as the parser
// counts lines; 0 for null or an element of a parse that kept no lines.
int LineOf(const xercesc::DOMNode* element);

// UTF-8 text of an XML string; empty for null.
std::string ToString(const XMLCh* text);

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view text);
// The offset of the first byte that starts no well-formed UTF-8 character
// (a sequence cut short is counted at its first byte); npos when there is
// none.
std::size_t FirstNonUtf8Byte(std::string_view text);

// An XML string made from UTF-8 text (text that is not UTF-8 is read as
// Latin-1), released with the object.
class XStr {
public:
    explicit XStr(const std::string& text);
    ~XStr();
    XStr(const XStr&) = delete;
    XStr& operator=(const XStr&) = delete;
    const XMLCh* get() const { return text_; }
    operator const XMLCh*() const { return text_; }

private:
    XMLCh* text_;
};

// The tag name of an element.
std::string Name(const xercesc::DOMElement* element);
// The element children of `parent`, all of them or those with the tag `name`.
std::vector<xercesc::DOMElement*> Children(const xercesc::DOMNode* parent, const std::string& name = "");
// The first element child with the tag `name`, or null.
xercesc::DOMElement* FirstChild(const xercesc::DOMNode* parent, const std::string& name);
// The text content of a node; empty for null or a node without text.
std::string Text(const xercesc::DOMNode* node);
// The value of an element as every reader of a configuration takes it: the
// text of its text and CDATA children joined, without the comments and
// processing instructions between them and without the white space around
// it (blanks, tabs, line ends), which are never part of a value; empty for
// null. `<Value> <!-- was 0.25 --> 0.2\n</Value>` reads 0.2.
std::string ValueText(const xercesc::DOMNode* element);
// The value (ValueText) of the first child element named `name`; empty when
// there is none.
std::string ChildText(const xercesc::DOMNode* parent, const std::string& name);
// The value of an element (ValueText); the name stays for its callers.
std::string FirstChildText(const xercesc::DOMNode* element);
// Makes `text` the value of an element: its first text child takes it and
// its other text children go, so that the element reads `text` whatever
// comments stand in it; an element without a text child first receives one,
// so an empty placeholder can still be filled.
void SetFirstChildText(xercesc::DOMNode* element, const std::string& text);

}  // namespace xmldom
