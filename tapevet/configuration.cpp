#include "tapevet/configuration.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "config/config_document.h"
#include "core/file_identity.h"
#include "core/xml_dom.h"
#include "tapevet/auto_list.h"
#include "tapevet/business_rules.h"
#include "tapevet/configuration_shape.h"
#include "tapevet/configuration_texts.h"
#include "tapevet/documentation_writer.h"
#include "tapevet/ignored_names.h"
#include "tapevet/read_elements.h"
#include "tapevet/run_settings.h"
#include "tapevet/tape_engine.h"
#include "tapevet/transformation_rule_factory.h"

bool InitialiseXml() {
    try {
        xmldom::EnsureInitialised();
        return true;
    } catch (const xercesc::XMLException& e) {
        std::fprintf(stderr, "Error during initialization! \n  %s \n", xmldom::ToString(e.getMessage()).c_str());
        return false;
    }
}

namespace {

// Runs `parse`; a failure of the parser is printed on standard error, then
// thrown as the run's error naming the document.
template <class Parse>
auto Parsed(const std::string& path, Parse&& parse) -> decltype(parse()) {
    // Without its configuration the run can do nothing: after the parser's
    // report on standard error the run ends with a log line naming the
    // document and why it was not read.
    const std::string failure = "Cannot read the configuration document " + path;
    try {
        return parse();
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

}  // namespace

void ReadGeneralSection(const ConfigElement& general) {
    RunSettings& settings = Settings();
    // Each read by the one number rule of the configuration: a text that is
    // no number, or a number beyond what the option takes, ends the run
    // naming the element; more after the number is named.
    if (const ConfigElement sample = general.Child("SampleSize")) {
        NumberRule rule;
        rule.form = NumberForm::kSingle;
        rule.lowest = -std::numeric_limits<float>::max();
        rule.highest = std::numeric_limits<float>::max();
        rule.values = "the numbers of single precision";
        rule.belowLowest = rule.aboveHighest = rule.noNumber = rule.notANumber = "no share of the tape could be read";
        settings.SampleFraction = ReadConfigNumber(sample, rule);
        // A share of no row would still read the first: the run would check
        // one row and say nothing of it.
        if (!(settings.SampleFraction > 0))
            RefuseText(sample, "is not above 0: no share of the tape's rows would be read");
    }
    // The most row numbers a finding lists: at least one, which
    // drop_error_rows.py needs of every finding.
    NumberRule limit;
    limit.form = NumberForm::kWhole;
    limit.lowest = 1;
    limit.highest = std::numeric_limits<int>::max();
    limit.values = "the counts of rows a finding lists (1 to " + std::to_string(std::numeric_limits<int>::max()) + ")";
    limit.belowLowest = "a finding would list none of its rows";
    limit.aboveHighest = "the count could not be kept";
    limit.noNumber = limit.notANumber = "the count of rows a finding lists could not be read";
    if (const ConfigElement errors = general.Child("MaxDetailErrors"))
        settings.MaxDetailErrors = static_cast<int>(ReadConfigNumber(errors, limit));
    if (const ConfigElement warnings = general.Child("MaxDetailWarnings"))
        settings.MaxDetailWarnings = static_cast<int>(ReadConfigNumber(warnings, limit));
}

namespace {

// The sections by their names: the lists before the fields that name them,
// the fields before the automatic lists and business rules that name
// fields, the detail limits of General before the fields take them.
void ReadSections(ReadConfiguration& read) {
    RunSettings& settings = Settings();
    const ConfigElement& root = read.root;
    read.general = root.Child("General");
    ReadGeneralSection(read.general);
    settings.lists = std::make_shared<ListRegistry>();
    ReadItemLists(root.Child("Lists"), *settings.lists);
    // Without fields there is nothing to check: the data pass says so.
    read.fields = root.Child("FieldsAndBaseValidation");
    if (!read.fields) return;
    settings.engine = std::make_shared<TapeEngine>(read.fields, *settings.lists);
    TapeEngine& engine = *settings.engine;
    if (const ConfigElement autoLists = root.Child("AutoLists")) {
        settings.autoLists = ReadAutoLists(autoLists, engine.ConfigurationOrder());
        for (const auto& list : settings.autoLists->Lists()) engine.BindAutoList(list);
    }
    ReadBusinessRules(root.Child("BusinessValidationErrors"), Severity::Error, engine);
    ReadBusinessRules(root.Child("BusinessValidationWarnings"), Severity::Warning, engine);
}

}  // namespace

int LoadConfiguration(const std::string& configPath) {
    if (!InitialiseXml()) return -1;
    // A folder or device is no configuration, though the parser may open it.
    std::error_code missing;
    if (std::filesystem::exists(configPath, missing) && !lumo::files::IsRegularFile(configPath))
        throw std::runtime_error("Cannot open file: " + configPath);
    // Kept for the run: the result document fills the elements read.
    const auto read = std::make_shared<ReadConfiguration>();
    CollectedFindings& findings = read->findings;
    read->document.emplace(
        Parsed(configPath, [&] { return ConfigDocument::Parse(configPath, TapevetConfigurationShape(), findings); }));
    read->root = ConfigElement::Root(*read->document);
    if (!read->root) throw std::runtime_error("Cannot load config file, please check .exe parameters");
    Settings().configuration = read;
    // What the reading named goes to the log before its outcome, whether the
    // reading ends or is refused.
    const auto writeFindings = [&findings] {
        for (const CollectedFindings::Finding& finding : findings.Findings()) WarnIgnoredName(finding.text);
    };
    try {
        // The first request builds the rule registry, which documents the
        // rule definitions before anything else is documented.
        TransformationRuleFactory::Make("RuleDateDefaultNull", "");
        DocumentationWriter::WriteHeading("REZADEDI FIELDS AND APPLIED RULES");
        ReadSections(*read);
    } catch (...) {
        writeFindings();
        throw;
    }
    writeFindings();
    return 0;
}
