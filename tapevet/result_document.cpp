#include "tapevet/result_document.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <memory>
#include <stdexcept>

#include "core/commit/run_files.h"
#include "tapevet/auto_list.h"
#include "tapevet/configuration.h"
#include "tapevet/result_text.h"
#include "tapevet/run_settings.h"
#include "tapevet/tape_engine.h"
#include "tapevet/transformation_result_xml.h"
#include "tapevet/transformation_rule_factory.h"
#include "tapevet/configuration_shape.h"
#include "tapevet/configuration_texts.h"

using xercesc::DOMElement;

namespace {

// How many entries of a list the document shows: the first always, then
// until the limit is reached.
std::size_t Shown(std::size_t available, std::int64_t limit) {
    return std::min<std::size_t>(available, static_cast<std::size_t>(std::max<std::int64_t>(limit, 1)));
}

void AppendRows(DOMElement* parent, const std::string& name, const std::vector<std::int32_t>& rows, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) AppendTextElement(parent, name, std::to_string(rows[i]));
}

}  // namespace

void ResultWriter::AppendCountAndRows(DOMElement* element, std::int32_t count, const std::vector<std::int32_t>& rows,
                                      Severity severity) {
    const std::int64_t limit = severity == Severity::Error ? engine_.ErrorDetailLimit() : engine_.WarningDetailLimit();
    AppendTextElement(element, "Count", std::to_string(count));
    AppendRows(element, "RowNumber", rows, Shown(rows.size(), limit));
}

void ResultWriter::AppendListFieldErrors(DOMElement* element, std::int32_t count, const std::vector<std::int32_t>& rows,
                                         const FieldDef& field) {
    AppendCountAndRows(element, count, rows, Severity::Error);
    const std::size_t n = Shown(field.InvalidItems().size(), engine_.ErrorDetailLimit());
    std::size_t written = 0;
    for (const auto& [item, unused] : field.InvalidItems()) {
        if (written++ == n) break;
        AppendTextElement(element, "InvalidItem", item);
    }
}

void ResultWriter::AppendIncorrectFieldCount(DOMElement* section, const std::string& message,
                                             const std::vector<std::int32_t>& rows) {
    AppendTextElement(section, "ExceptionMessage", message);
    AppendRows(section, "ExceptionMessageRowNumber", rows,
               Shown(rows.size(), static_cast<std::int64_t>(engine_.ErrorDetailLimit()) + 1));
}

namespace {

// The text of an element as the reader took it (config/config_element.h):
// without comments and the white space around it.
std::string ValueOf(const DOMElement* element) { return xmldom::ValueText(element); }

// The last child of tag `tag`: the one the reader read.
DOMElement* LastChild(DOMElement* parent, const std::string& tag) {
    const auto children = xmldom::Children(parent, tag);
    return children.empty() ? nullptr : children.back();
}

// The last element of tag `tag` in the field's Transformation elements: a
// rule switched more than once is read by it alone.
const DOMElement* LastRuleElement(DOMElement* field, const std::string& tag) {
    const DOMElement* last = nullptr;
    for (auto* transformation : xmldom::Children(field, "Transformation"))
        if (DOMElement* rule = LastChild(transformation, tag)) last = rule;
    return last;
}

}  // namespace

void ResultWriter::WriteFieldResults(DOMElement* section) {
    const FieldResult& noField = engine_.NoFieldResult();
    if (noField.Count(Severity::Error, finding::FieldCount) > 0) {
        AppendIncorrectFieldCount(section, "INCORRECT NUMBER OF FIELDS",
                                  noField.Rows(Severity::Error, finding::FieldCount));
        return;
    }
    // Each field's results go where the reader took what they are of: its
    // last Code and Datatype, its transformation rules in the order of its
    // Transformation elements, its checks in the order written.
    for (auto* fieldElement : xmldom::Children(section)) {
        const FieldResult* result = engine_.FindResult(ValueOf(LastChild(fieldElement, "Code")));
        if (!result || !result->Field()) continue;
        if (DOMElement* datatype = LastChild(fieldElement, "Datatype")) {
            const std::int32_t count = result->Count(Severity::Error, finding::Format);
            if (count > 0) {
                const auto& rows = result->Rows(Severity::Error, finding::Format);
                if (result->Field()->Datatype() == EDatatype::List)
                    AppendListFieldErrors(datatype, count, rows, *result->Field());
                else
                    AppendCountAndRows(datatype, count, rows, Severity::Error);
            }
        }
        for (auto* child : xmldom::Children(fieldElement)) {
            const std::string name = xmldom::Name(child);
            if (name == "Transformation") {
                for (auto* rule : xmldom::Children(child)) {
                    if (!IsRuleSwitchOn(ValueOf(rule))) continue;
                    if (!TransformationRuleFactory::IsRegistered(xmldom::Name(rule))) continue;
                    if (rule != LastRuleElement(fieldElement, xmldom::Name(rule))) continue;
                    const auto& rules = engine_.Transformations();
                    if (transformationPosition_ < rules.size())
                        AppendSubRuleResults(rule, *rules[transformationPosition_]);
                    ++transformationPosition_;
                }
            } else if (name == "ValidationWarning" || name == "ValidationError") {
                const Severity severity = name == "ValidationWarning" ? Severity::Warning : Severity::Error;
                for (auto* rule : xmldom::Children(child)) {
                    const FindingKind kind = ValidationElementKind(xmldom::Name(rule));
                    if (kind < 0) continue;
                    const std::int32_t count = result->Count(severity, kind);
                    if (count > 0) AppendCountAndRows(rule, count, result->Rows(severity, kind), severity);
                }
            }
        }
    }
}

void ResultWriter::AppendRowFindings(DOMElement* section) {
    if (rowFindingsWritten_) return;
    rowFindingsWritten_ = true;
    const auto& findings = engine_.RowFindings();
    const std::size_t shown = Shown(findings.size(), engine_.ErrorDetailLimit());
    for (std::size_t i = 0; i < shown; ++i) {
        AppendTextElement(section, "ExceptionMessage", findings[i].text);
        AppendTextElement(section, "ExceptionMessageRowNumber", std::to_string(findings[i].row));
    }
    const std::int64_t more = engine_.RowFindingCount() - static_cast<std::int64_t>(shown);
    if (more > 0)
        AppendTextElement(section, "ExceptionMessage",
                          std::to_string(more) + (more == 1 ? " more row finding" : " more row findings") +
                              " not listed (MaxDetailErrors " + std::to_string(engine_.ErrorDetailLimit()) + ")");
}

void ResultWriter::AppendRowWarnings(DOMElement* section) {
    if (rowWarningsWritten_) return;
    rowWarningsWritten_ = true;
    const auto& warnings = engine_.RowWarnings();
    const std::size_t shown = Shown(warnings.size(), engine_.WarningDetailLimit());
    for (std::size_t i = 0; i < shown; ++i) {
        AppendTextElement(section, "WarningMessage", warnings[i].text);
        AppendTextElement(section, "WarningMessageRowNumber", std::to_string(warnings[i].row));
    }
    const std::int64_t more = engine_.RowWarningCount() - static_cast<std::int64_t>(shown);
    if (more > 0)
        AppendTextElement(section, "WarningMessage",
                          std::to_string(more) + (more == 1 ? " more row warning" : " more row warnings") +
                              " not listed (MaxDetailWarnings " + std::to_string(engine_.WarningDetailLimit()) + ")");
}

void ResultWriter::AppendBusinessRuleResults(DOMElement* section, Severity severity) {
    const auto& rules = engine_.BusinessRules();
    if (std::none_of(rules.begin(), rules.end(), [&](const auto& r) { return r->GetSeverity() == severity; })) return;
    const auto& counts = engine_.BusinessCounts(severity);
    const auto& rows = engine_.BusinessRows(severity);
    std::size_t& k = businessPosition_[static_cast<std::size_t>(severity)];
    for (auto* ruleElement : xmldom::Children(section)) {
        if (!xmldom::FirstChild(ruleElement, "Code")) continue;
        if (k < counts.size() && counts[k] >= 1) {
            AppendTextElement(ruleElement, "Count", std::to_string(counts[k]));
            AppendRows(ruleElement, "RowNumber", rows[k], rows[k].size());
        }
        ++k;
    }
}

namespace {

// The name of the first element of the XML text at the start of the file
// at `path`, past a byte-order mark, the declaration, comments, processing
// instructions and a document type; empty when the file is no XML text.
std::string RootElementName(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text(64 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const auto skipPast = [&](const std::string& end) {
        const std::size_t found = text.find(end, at);
        at = found == std::string::npos ? text.size() : found + end.size();
    };
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (std::isspace(c)) {
            ++at;
        } else if (text.compare(at, 2, "<?") == 0) {
            skipPast("?>");
        } else if (text.compare(at, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(at, 2, "<!") == 0) {
            const std::size_t close = text.find('>', at);
            const std::size_t subset = text.find('[', at);
            if (subset != std::string::npos && subset < close) skipPast("]");
            skipPast(">");
        } else if (c == '<') {
            const std::size_t start = at + 1;
            std::size_t end = start;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '>' &&
                   text[end] != '/')
                ++end;
            return end < text.size() ? text.substr(start, end - start) : std::string();
        } else {
            return "";
        }
    }
    return "";
}

}  // namespace

bool HoldsOtherThanAResultDocument(const std::string& resultPath, const std::string& configPath) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(resultPath, error) || std::filesystem::file_size(resultPath, error) == 0 ||
        error)
        return false;
    const std::string root = RootElementName(configPath);
    return !root.empty() && RootElementName(resultPath) != root;
}

int SerialiseResultDocument(xercesc::DOMDocument* document, std::string& text) {
    using namespace xercesc;
    DOMLSSerializer* writer = nullptr;
    DOMLSOutput* output = nullptr;
    int status = 0;
    try {
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(xmldom::XStr("LS"));
        writer = static_cast<DOMImplementationLS*>(impl)->createLSSerializer();
        DOMConfiguration* config = writer->getDomConfig();
        // The first name is misspelt as it always was, so that feature stays at its default.
        const xmldom::XStr discardDefault("discard-defaullt-content");
        if (config->canSetParameter(discardDefault, true)) config->setParameter(discardDefault, true);
        if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
            config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
        // In memory: the file is written by the run's files, which check
        // every write, as the library's file target does not.
        MemBufFormatTarget target;
        output = static_cast<DOMImplementationLS*>(impl)->createLSOutput();
        output->setByteStream(&target);
        if (!writer->write(document, output)) status = -1;
        text.assign(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
    } catch (const XMLException& e) {
        std::cerr << "Exception message is: \n" << xmldom::ToString(e.getMessage()) << "\n";
        status = -1;
    } catch (const DOMException& e) {
        std::cerr << "Exception message is: \n" << xmldom::ToString(e.getMessage()) << "\n";
        status = -1;
    } catch (...) {
        std::cerr << "Unexpected Exception \n";
        status = -1;
    }
    if (output) output->release();
    if (writer) writer->release();
    return status;
}

int WriteResultDocument(std::uint32_t rows, std::uint64_t sizeBytes, const std::string& resultPath,
                        const std::string& configPath, lumo::files::RunFiles& files) {
    if (!InitialiseXml()) return -1;
    const TapeEngine& engine = *Settings().engine;
    xmldom::SafeParser parser;
    xercesc::DOMDocument* document = ParseDocument(parser, configPath);
    if (!document || !document->getDocumentElement())
        throw std::runtime_error("Cannot write in file: " + resultPath);
    ResultWriter writer(engine);
    DOMElement* root = document->getDocumentElement();
    // The tools read the counts in General (examples/tapevet/findings.py):
    // a configuration without one gets one, first.
    if (!xmldom::FirstChild(root, "General"))
        root->insertBefore(document->createElement(xmldom::XStr("General")), root->getFirstChild());
    for (auto* section : xmldom::Children(root)) {
        const std::string name = xmldom::Name(section);
        if (name == "General") {
            AppendTextElement(section, "CountLoans", std::to_string(rows));
            AppendTextElement(section, "PoolTotalSizeBytes", std::to_string(sizeBytes));
        } else if (name == "FieldsAndBaseValidation") {
            writer.WriteFieldResults(section);
            writer.AppendRowFindings(section);
            writer.AppendRowWarnings(section);
        } else if (name == "BusinessValidationErrors") {
            writer.AppendBusinessRuleResults(section, Severity::Error);
        } else if (name == "BusinessValidationWarnings") {
            writer.AppendBusinessRuleResults(section, Severity::Warning);
        } else if (name == "AutoLists" && Settings().autoLists) {
            WriteAutoListResults(section, *Settings().autoLists);
        }
    }
    std::string text;
    if (SerialiseResultDocument(document, text) != 0) throw std::runtime_error("Cannot write in file: " + resultPath);
    // The result document takes its name after the run's other files: there,
    // it says that they are in place. A file that cannot be made or written
    // is reported as the serialiser reports its failures, on standard error:
    // the log holds records only.
    try {
        lumo::files::OutputFile& file = files.Replace(resultPath, lumo::files::CommitOrder::kLast);
        file.Write(text);
        file.Close();
    } catch (const lumo::files::FileError& e) {
        std::cerr << "Exception message is: \n" << e.what() << "\n";
        throw std::runtime_error("Cannot write in file: " + resultPath + e.Detail());
    } catch (const std::exception& e) {
        std::cerr << "Exception message is: \n" << e.what() << "\n";
        throw std::runtime_error("Cannot write in file: " + resultPath);
    }
    return 0;
}

int WriteResultDocument(std::uint32_t rows, std::uint64_t sizeBytes, const std::string& resultPath,
                        const std::string& configPath) {
    lumo::files::RunFiles files;
    const int status = WriteResultDocument(rows, sizeBytes, resultPath, configPath, files);
    try {
        files.Commit();
    } catch (const std::exception&) {
        throw std::runtime_error("Cannot write in file: " + resultPath);
    }
    return status;
}
