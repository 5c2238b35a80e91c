#include "tapevet/configuration.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "core/checked_read.h"
#include "core/file_identity.h"
#include "tapevet/auto_list.h"
#include "tapevet/business_rules.h"
#include "tapevet/documentation_writer.h"
#include "tapevet/dom_text.h"
#include "tapevet/element_lines.h"
#include "tapevet/ignored_names.h"
#include "tapevet/run_settings.h"
#include "tapevet/tape_engine.h"
#include "tapevet/text_numbers.h"
#include "tapevet/transformation_rule_factory.h"

using xercesc::DOMElement;
using xercesc::DOMNode;

bool InitialiseXml() {
    try {
        xmldom::EnsureInitialised();
        return true;
    } catch (const xercesc::XMLException& e) {
        std::fprintf(stderr, "Error during initialization! \n  %s \n", xmldom::ToString(e.getMessage()).c_str());
        return false;
    }
}

xercesc::DOMDocument* ParseDocument(xmldom::SafeParser& parser, const std::string& path) {
    // Without its configuration the run can do nothing: after the parser's
    // report on standard error the run ends with a log line naming the
    // document and why it was not read.
    const std::string failure = "Cannot read the configuration document " + path;
    try {
        return parser.Parse(path);
    } catch (const xercesc::OutOfMemoryException&) {
        std::cerr << "OutOfMemoryException" << std::endl;
        throw std::runtime_error(failure + ": out of memory");
    } catch (const xercesc::XMLException& e) {
        // The library has reported it already.
        throw std::runtime_error(failure + ": " + xmldom::ToString(e.getMessage()));
    } catch (const xercesc::DOMException& e) {
        std::cerr << "\nDOM Error during parsing: '" << path << "'\n"
                  << "DOMException code is:  " << e.code << std::endl;
        throw std::runtime_error(failure + ": DOMException code " + std::to_string(e.code));
    } catch (const xmldom::ParseError& e) {
        std::cerr << "An error occurred during parsing\n " << std::endl;
        throw std::runtime_error(failure + ": " + e.what());
    } catch (...) {
        std::cerr << "An error occurred during parsing\n " << std::endl;
        throw std::runtime_error(failure);
    }
}

void ReadGeneralSection(const DOMElement* general) {
    RunSettings& settings = Settings();
    for (const DOMNode* node = general->getFirstChild(); node; node = node->getNextSibling()) {
        if (!tapedom::IsElement(node)) continue;
        const std::string name = tapedom::NodeName(node);
        if (name == "SampleSize") settings.SampleFraction = static_cast<double>(StringToFloat(tapedom::Value(node)));
        else if (name == "MaxDetailErrors") settings.MaxDetailErrors = Stoi(tapedom::Value(node));
        else if (name == "MaxDetailWarnings") settings.MaxDetailWarnings = Stoi(tapedom::Value(node));
        else WarnIgnoredName(UnknownElementText(name, "General", ElementLines::LineOf(node)));
    }
}

namespace {

TapeEngine& EngineFor(const std::string& section) {
    if (!Settings().engine) throw std::runtime_error(section + " comes before FieldsAndBaseValidation");
    return *Settings().engine;
}

void ReadSection(const DOMElement* section) {
    RunSettings& settings = Settings();
    const std::string name = xmldom::Name(section);
    if (name == "General") {
        ReadGeneralSection(section);
    } else if (name == "Lists") {
        settings.lists = std::make_shared<ListRegistry>();
        for (const auto* list : xmldom::Children(section, "List")) ReadItemList(list, *settings.lists);
    } else if (name == "FieldsAndBaseValidation") {
        static const ListRegistry kNoLists;
        settings.engine = std::make_shared<TapeEngine>(section, settings.lists ? *settings.lists : kNoLists);
    } else if (name == "AutoLists") {
        TapeEngine& engine = EngineFor(name);
        settings.autoLists = ReadAutoLists(section);
        for (const auto& list : settings.autoLists->Lists()) engine.BindAutoList(list);
    } else if (name == "BusinessValidationErrors") {
        ReadBusinessRules(section, Severity::Error, EngineFor(name));
    } else if (name == "BusinessValidationWarnings") {
        ReadBusinessRules(section, Severity::Warning, EngineFor(name));
    }
}

}  // namespace

int LoadConfiguration(const std::string& configPath) {
    if (!InitialiseXml()) return -1;
    // A folder or device is no configuration, though the parser may open it.
    std::error_code missing;
    if (std::filesystem::exists(configPath, missing) && !lumo::files::IsRegularFile(configPath))
        throw std::runtime_error("Cannot open file: " + configPath);
    xmldom::SafeParser parser;
    xercesc::DOMDocument* document = ParseDocument(parser, configPath);
    if (!document) return 0;
    const ElementLines lines(document, configPath);
    const DOMElement* root = document->getDocumentElement();
    if (!root) throw std::runtime_error("Cannot load config file, please check .exe parameters");
    // The first request builds the rule registry, which documents the rule
    // definitions before anything else is documented.
    TransformationRuleFactory::Make("RuleDateDefaultNull", "");
    DocumentationWriter::WriteHeading("REZADEDI FIELDS AND APPLIED RULES");
    for (const auto* section : xmldom::Children(root)) ReadSection(section);
    return 0;
}
