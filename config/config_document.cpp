/*
 * Parses a document from a path, a secured file or a text, and finds a model's Country in it. The
 * factories for the run configuration hand a parse step to a constructor that turns its failures
 * into ConfigReadError; Parse and ParseText do the parsing themselves and let exceptions pass.
 * Either way the object keeps the parser beside the DOM pointer, with one ConfigReading that its
 * elements share. The library is initialised before a parser is made.
 */
#include "config/config_document.h"

#include <cstdio>
#include <cstring>

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include "config/config_parser.h"
#include "config/config_schema.h"
#include "config/secure_model_file.h"
#include "core/codes.h"

ConfigDocument ConfigDocument::FromFile(const std::string& path) {
    return ConfigDocument([&path](xmldom::SafeParser& parser) { return parser.Parse(path); }, path, path);
}

ConfigDocument ConfigDocument::FromSecureModelFile(const std::string& securePath, const std::string& messagePath) {
    // The step runs inside the constructor's try block, so an exception from reading the secured
    // file also reaches the caller as ConfigReadError.
    return ConfigDocument(
        [&securePath](xmldom::SafeParser& parser) {
            const std::string text = ReadModelSecureFile(securePath);
            // The document ends at the first zero byte.
            const std::size_t length = std::strlen(text.c_str());
            std::printf("%zu", length);
            // Flushed before parsing starts, so that the length is out even when the parse fails.
            std::fflush(stdout);
            // A text of 4 characters followed by zero bytes is cut to those 4; without a zero byte
            // the whole text is parsed.
            return parser.ParseMemory(text.substr(0, length), "prodInfo");
        },
        messagePath, securePath);
}

ConfigDocument ConfigDocument::Parse(const std::string& path, const config_schema::Section& shape,
                                     ConfigFindings& findings) {
    xmldom::EnsureInitialised();
    // The run configuration's parser is made without this flag; a document parsed here keeps the
    // lines that ConfigElement::Line reports.
    auto parser = std::make_unique<xmldom::SafeParser>(true);
    xercesc::DOMDocument* document = parser->Parse(path);
    return ConfigDocument(std::move(parser), document, shape, findings);
}

ConfigDocument ConfigDocument::ParseText(const std::string& text, const std::string& id,
                                         const config_schema::Section& shape, ConfigFindings& findings) {
    xmldom::EnsureInitialised();
    auto parser = std::make_unique<xmldom::SafeParser>(true);
    xercesc::DOMDocument* document = parser->ParseMemory(text, id);
    return ConfigDocument(std::move(parser), document, shape, findings);
}

ConfigDocument::ConfigDocument(std::unique_ptr<xmldom::SafeParser> parser, xercesc::DOMDocument* document,
                               const config_schema::Section& shape, ConfigFindings& findings)
    : parser_(std::move(parser)),
      document_(document),
      reading_(std::make_unique<ConfigReading>(shape, findings, true)) {}

ConfigDocument::ConfigDocument(const std::function<xercesc::DOMDocument*(xmldom::SafeParser&)>& parse,
                               const std::string& messagePath, const std::string& describedPath)
    : reading_(std::make_unique<ConfigReading>(config_schema::Root(), RunFindings(), true)) {
    using namespace xercesc;
    const std::string failure = "Cannot read the configuration document " + describedPath;
    try {
        xmldom::EnsureInitialised();
    } catch (const XMLException& e) {
        std::fprintf(stderr, "Error during initialization! \n  %s \n", xmldom::ToString(e.getMessage()).c_str());
        throw ConfigReadError(failure);
    }
    try {
        // Made only now, after the initialisation above has succeeded.
        parser_ = std::make_unique<xmldom::SafeParser>();
        document_ = parse(*parser_);
    } catch (const OutOfMemoryException&) {
        std::fputs("OutOfMemoryException\n", stderr);
        throw ConfigReadError(failure);
    } catch (const DOMException& e) {
        std::fprintf(stderr, "\nDOM Error during parsing: '%s'\nDOMException code is:  %d\n", messagePath.c_str(),
                     static_cast<int>(e.code));
        throw ConfigReadError(failure);
    } catch (const XMLException& e) {
        throw ConfigReadError(failure + ": " + xmldom::ToString(e.getMessage()));
    } catch (const xmldom::ParseError& e) {
        // The parser's report (a document that is not well-formed or cannot
        // be opened) or a refused document.
        std::fputs("An error occurred during parsing\n \n", stderr);
        throw ConfigReadError(failure + ": " + e.what());
    } catch (...) {
        // Takes whatever the parse step throws beyond the types above; the message then names the
        // document but no reason.
        std::fputs("An error occurred during parsing\n \n", stderr);
        throw ConfigReadError(failure);
    }
    // A parse can end without an exception and still leave no document element; refusing it here
    // means a constructed run configuration has a root.
    if (!Root()) {
        std::fputs("An error occurred during parsing\n \n", stderr);
        throw ConfigReadError(failure);
    }
}

ConfigElement SelectedCountry(const ConfigElement& root, int modelCode) {
    std::string code;
    for (const ConfigElement& country : root.Children("Country")) {
        // A Code that is present but empty clears the carried one, and the test below then skips
        // this Country and those without a Code after it.
        if (country.Has("Code")) code = country.ChildText("Code");
        if (!code.empty() && CountryModelCode(code) == modelCode) return country;
    }
    return {};
}
