#include "core/xml_dom.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>

#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>

namespace xmldom {

using namespace xercesc;

namespace {

// Billion-laughs documents stop here; real configurations use no entities.
constexpr XMLSize_t kEntityExpansionLimit = 1000;

// Fatal errors and errors end the parse with an exception; warnings are kept
// quiet. The caller reports the failure in its own words.
class ThrowingErrorHandler : public HandlerBase {
public:
    void error(const SAXParseException& e) override { throw e; }
    void fatalError(const SAXParseException& e) override { throw e; }
    void warning(const SAXParseException&) override {}
};

// External entities resolve to nothing that the parser may fetch.
class NoExternalEntities : public EntityResolver {
public:
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
        throw SAXParseException(XStr("external entities are not allowed").get(), nullptr, nullptr, 0, 0);
    }
};

NoExternalEntities& Resolver() {
    static NoExternalEntities resolver;
    return resolver;
}

// The key of an element's line among its user data.
const XMLCh* LineKey() {
    static const XMLCh kKey[] = {'l', 'u', 'm', 'o', '-', 'l', 'i', 'n', 'e', 0};
    return kKey;
}

// The DOM parser with the document's structure checked while it is scanned:
// a DOCTYPE is refused before its internal subset is read, and the nesting
// before the element that goes too deep is built.
class GuardedDOMParser : public XercesDOMParser {
public:
    explicit GuardedDOMParser(bool keepLines) : keepLines_(keepLines) {}

    void startDocument() override {
        depth_ = 0;
        XercesDOMParser::startDocument();
    }
    void doctypeDecl(const DTDElementDecl&, const XMLCh* const, const XMLCh* const, const bool,
                     const bool) override {
        throw ParseError("it declares a DOCTYPE; DTDs and entities are not accepted");
    }
    void startElement(const XMLElementDecl& decl, const unsigned int urlId, const XMLCh* const prefix,
                      const RefVectorOf<XMLAttr>& attributes, const XMLSize_t attributeCount, const bool isEmpty,
                      const bool isRoot) override {
        if (depth_ + 1 > kMaxElementDepth)
            throw ParseError("its elements nest deeper than " + std::to_string(kMaxElementDepth) + " levels");
        if (!isEmpty) ++depth_;
        XercesDOMParser::startElement(decl, urlId, prefix, attributes, attributeCount, isEmpty, isRoot);
        // The element just made is the current node, an empty one too.
        if (keepLines_)
            getCurrentNode()->setUserData(LineKey(),
                                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(
                                              getScanner()->getLocator()->getLineNumber())),
                                          nullptr);
    }
    void endElement(const XMLElementDecl& decl, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const prefix) override {
        --depth_;
        XercesDOMParser::endElement(decl, urlId, isRoot, prefix);
    }

private:
    bool keepLines_;
    int depth_ = 0;
};

std::string Position(XMLFileLoc line, XMLFileLoc column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

// The messages of the parser's UTF-8 decoder (the messages are English, as
// EnsureInitialised sets them).
bool IsUtf8DecodingFailure(std::string_view message) {
    constexpr std::string_view kSequence = "-byte sequence";
    return message == "invalid multi-byte sequence" ||
           (message.size() > kSequence.size() + 1 && message.substr(message.size() - kSequence.size()) == kSequence &&
            std::isdigit(static_cast<unsigned char>(message[message.size() - kSequence.size() - 1])));
}

// Whether the parser reads the bytes as UTF-8: no byte-order mark of UTF-16
// or UTF-32, and no encoding declared but UTF-8.
bool ReadAsUtf8(std::string_view bytes) {
    if (bytes.size() >= 2) {
        const std::string_view start = bytes.substr(0, 2);
        if (start == "\xFE\xFF" || start == "\xFF\xFE" || start[0] == '\0' || start[1] == '\0') return false;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (bytes.substr(0, 5) != "<?xml") return true;
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t name = declaration.find("encoding");
    if (name == std::string_view::npos) return true;
    const std::size_t open = declaration.find_first_of("\"'", name);
    if (open == std::string_view::npos) return true;
    const std::size_t close = declaration.find(declaration[open], open + 1);
    std::string encoding(declaration.substr(open + 1, close == std::string_view::npos ? 0 : close - open - 1));
    for (char& c : encoding) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return encoding == "UTF-8" || encoding == "UTF8";
}

// The line and column of the byte at `offset`, counted as the parser counts
// them: lines end at a line feed, a carriage return or both, columns count
// from 1 in UTF-16 units (a character of four UTF-8 bytes takes two), and a
// byte-order mark at the start takes none.
std::string PositionOfByte(std::string_view bytes, std::size_t offset) {
    XMLFileLoc line = 1;
    XMLFileLoc column = 1;
    std::size_t i = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < offset) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n' || c == '\r') {
            ++line;
            column = 1;
            i += c == '\r' && i + 1 < offset && bytes[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        column += length == 4 ? 2 : 1;
        i += length;
    }
    return Position(line, column);
}

// The parser's report of a document it could not parse, with its position
// when it has one. The parser decodes a document block by block and places
// a byte that is not UTF-8 where the block starts (often line 1): such a
// failure takes the position of the bad byte in `bytes`, the document, when
// it is at hand.
ParseError Describe(const SAXParseException& e, const std::string_view* bytes = nullptr) {
    const std::string message = ToString(e.getMessage());
    if (bytes && IsUtf8DecodingFailure(message) && ReadAsUtf8(*bytes)) {
        const std::size_t bad = FirstNonUtf8Byte(*bytes);
        if (bad != std::string_view::npos) return ParseError(PositionOfByte(*bytes, bad) + message);
    }
    std::string text;
    if (e.getLineNumber() > 0) text = Position(e.getLineNumber(), e.getColumnNumber());
    return ParseError(text + message);
}

// The bytes of the file at `path`; empty when it cannot be read.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view text) { return FirstNonUtf8Byte(text) == std::string_view::npos; }

std::size_t FirstNonUtf8Byte(std::string_view text) {
    std::size_t i = 0;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        const unsigned char c = byte(i);
        std::size_t extra = 0;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (i + extra >= text.size()) return i;
        if (byte(i + 1) < low || byte(i + 1) > high) return i;
        for (std::size_t k = 2; k <= extra; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return i;
        i += extra + 1;
    }
    return std::string_view::npos;
}

void EnsureInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { XMLPlatformUtils::Initialize("en_US"); });
}

SafeParser::SafeParser(bool keepLines) {
    EnsureInitialised();
    security_ = std::make_unique<SecurityManager>();
    security_->setEntityExpansionLimit(kEntityExpansionLimit);
    parser_ = std::make_unique<GuardedDOMParser>(keepLines);
    parser_->setValidationScheme(XercesDOMParser::Val_Never);
    parser_->setDoNamespaces(false);
    parser_->setDoSchema(false);
    parser_->setLoadExternalDTD(false);
    parser_->setSkipDTDValidation(true);
    parser_->setDisableDefaultEntityResolution(true);
    parser_->setCreateEntityReferenceNodes(true);
    parser_->setSecurityManager(security_.get());
    parser_->setEntityResolver(&Resolver());
    errors_ = std::make_unique<ThrowingErrorHandler>();
    parser_->setErrorHandler(errors_.get());
}

SafeParser::~SafeParser() {
    parser_.reset();
    security_.reset();
}

DOMDocument* SafeParser::Parse(const std::string& path) {
    try {
        parser_->parse(path.c_str());
    } catch (const SAXParseException& e) {
        if (!IsUtf8DecodingFailure(ToString(e.getMessage()))) throw Describe(e);
        const std::string text = FileBytes(path);
        const std::string_view bytes = text;
        throw Describe(e, &bytes);
    }
    return parser_->getDocument();
}

DOMDocument* SafeParser::ParseMemory(const std::string& text, const std::string& id) {
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), id.c_str());
    try {
        parser_->parse(source);
    } catch (const SAXParseException& e) {
        const std::string_view bytes = text;
        throw Describe(e, &bytes);
    }
    return parser_->getDocument();
}

int LineOf(const DOMNode* element) {
    if (element == nullptr) return 0;
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(element->getUserData(LineKey())));
}

std::string ToString(const XMLCh* text) {
    if (!text) return {};
    // Tags and values are nearly always ASCII, which is its own UTF-8: the
    // transcoder, which is looked up by its name at each making, is spared
    // for them. Every configuration reader calls this for each tag it passes.
    const XMLSize_t length = XMLString::stringLen(text);
    if (std::all_of(text, text + length, [](XMLCh c) { return c < 0x80; })) {
        std::string ascii(length, '\0');
        std::transform(text, text + length, ascii.begin(), [](XMLCh c) { return static_cast<char>(c); });
        return ascii;
    }
    TranscodeToStr utf8(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
}

XStr::XStr(const std::string& text) {
    EnsureInitialised();
    // Tape values are bytes in whatever code page the tape was written in; a
    // text that is not UTF-8 is read as Latin-1, one character per byte, so
    // that it cannot stop a result document.
    TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                          IsUtf8(text) ? "UTF-8" : "ISO-8859-1");
    text_ = XMLString::replicate(wide.str());
}

XStr::~XStr() { XMLString::release(&text_); }

std::string Name(const DOMElement* element) { return element ? ToString(element->getTagName()) : ""; }

namespace {

// Whether the element's tag is `name`, compared without making a string of
// the tag where `name` is ASCII (every tag a reader asks for is).
bool HasName(const DOMElement* element, const std::string& name) {
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return Name(element) == name;
    const XMLCh* tag = element->getTagName();
    std::size_t i = 0;
    for (; i < name.size(); ++i)
        if (tag[i] == 0 || tag[i] != static_cast<XMLCh>(name[i])) return false;
    return tag[i] == 0;
}

}  // namespace

std::vector<DOMElement*> Children(const DOMNode* parent, const std::string& name) {
    std::vector<DOMElement*> out;
    if (!parent) return out;
    for (DOMNode* n = parent->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() != DOMNode::ELEMENT_NODE) continue;
        auto* e = static_cast<DOMElement*>(n);
        if (name.empty() || HasName(e, name)) out.push_back(e);
    }
    return out;
}

DOMElement* FirstChild(const DOMNode* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (DOMNode* n = parent->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() == DOMNode::ELEMENT_NODE && HasName(static_cast<DOMElement*>(n), name))
            return static_cast<DOMElement*>(n);
    }
    return nullptr;
}

std::string Text(const DOMNode* node) { return node ? ToString(node->getTextContent()) : ""; }

namespace {

bool IsTextNode(const DOMNode* node) {
    const auto type = node->getNodeType();
    return type == DOMNode::TEXT_NODE || type == DOMNode::CDATA_SECTION_NODE;
}

// The white space of XML.
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string ValueText(const DOMNode* element) {
    if (!element) return {};
    std::string text;
    for (const DOMNode* child = element->getFirstChild(); child; child = child->getNextSibling()) {
        if (IsTextNode(child) || child->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE)
            text += ToString(child->getTextContent());
    }
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsXmlSpace(text[begin])) ++begin;
    while (end > begin && IsXmlSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string ChildText(const DOMNode* parent, const std::string& name) { return ValueText(FirstChild(parent, name)); }

std::string FirstChildText(const DOMNode* element) { return ValueText(element); }

void SetFirstChildText(DOMNode* element, const std::string& text) {
    if (!element) return;
    const XStr value(text);
    DOMNode* kept = nullptr;
    for (DOMNode* child = element->getFirstChild(); child;) {
        DOMNode* next = child->getNextSibling();
        if (IsTextNode(child)) {
            if (kept == nullptr) {
                kept = child;
                kept->setNodeValue(value);
            } else {
                element->removeChild(child);
            }
        }
        child = next;
    }
    if (kept == nullptr) element->insertBefore(element->getOwnerDocument()->createTextNode(value), element->getFirstChild());
}

}  // namespace xmldom
