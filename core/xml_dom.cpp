#include "core/xml_dom.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include <mutex>
#include <string_view>

#include <xercesc/framework/XMLElementDecl.hpp>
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

// The DOM parser with the document's structure checked while it is scanned:
// a DOCTYPE is refused before its internal subset is read, and the nesting
// before the element that goes too deep is built.
class GuardedDOMParser : public XercesDOMParser {
public:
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
    }
    void endElement(const XMLElementDecl& decl, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const prefix) override {
        --depth_;
        XercesDOMParser::endElement(decl, urlId, isRoot, prefix);
    }

private:
    int depth_ = 0;
};

// The parser's report of a document it could not parse, with its position
// when it has one.
ParseError Describe(const SAXParseException& e) {
    std::string text;
    if (e.getLineNumber() > 0)
        text = "line " + std::to_string(e.getLineNumber()) + ", column " + std::to_string(e.getColumnNumber()) + ": ";
    return ParseError(text + ToString(e.getMessage()));
}

}  // namespace

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view text) {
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
            return false;
        }
        if (i + extra >= text.size()) return false;
        if (byte(i + 1) < low || byte(i + 1) > high) return false;
        for (std::size_t k = 2; k <= extra; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
        i += extra + 1;
    }
    return true;
}

void EnsureInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { XMLPlatformUtils::Initialize("en_US"); });
}

SafeParser::SafeParser() {
    EnsureInitialised();
    security_ = std::make_unique<SecurityManager>();
    security_->setEntityExpansionLimit(kEntityExpansionLimit);
    parser_ = std::make_unique<GuardedDOMParser>();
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
        throw Describe(e);
    }
    return parser_->getDocument();
}

DOMDocument* SafeParser::ParseMemory(const std::string& text, const std::string& id) {
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), id.c_str());
    try {
        parser_->parse(source);
    } catch (const SAXParseException& e) {
        throw Describe(e);
    }
    return parser_->getDocument();
}

std::string ToString(const XMLCh* text) {
    if (!text) return {};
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

std::vector<DOMElement*> Children(const DOMNode* parent, const std::string& name) {
    std::vector<DOMElement*> out;
    if (!parent) return out;
    for (DOMNode* n = parent->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() != DOMNode::ELEMENT_NODE) continue;
        auto* e = static_cast<DOMElement*>(n);
        if (name.empty() || Name(e) == name) out.push_back(e);
    }
    return out;
}

DOMElement* FirstChild(const DOMNode* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (DOMNode* n = parent->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() == DOMNode::ELEMENT_NODE && Name(static_cast<DOMElement*>(n)) == name)
            return static_cast<DOMElement*>(n);
    }
    return nullptr;
}

std::string Text(const DOMNode* node) { return node ? ToString(node->getTextContent()) : ""; }

std::string ChildText(const DOMNode* parent, const std::string& name) { return Text(FirstChild(parent, name)); }

std::string FirstChildText(const DOMNode* element) { return element ? Text(element->getFirstChild()) : ""; }

void SetFirstChildText(DOMNode* element, const std::string& text) {
    if (!element) return;
    DOMNode* first = element->getFirstChild();
    const XStr value(text);
    if (first && (first->getNodeType() == DOMNode::TEXT_NODE || first->getNodeType() == DOMNode::CDATA_SECTION_NODE)) {
        first->setNodeValue(value);
        return;
    }
    element->insertBefore(element->getOwnerDocument()->createTextNode(value), first);
}

}  // namespace xmldom
