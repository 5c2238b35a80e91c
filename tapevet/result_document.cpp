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
#include "core/xml_dom.h"
#include "tapevet/auto_list.h"
#include "tapevet/read_elements.h"
#include "tapevet/result_text.h"
#include "tapevet/run_settings.h"
#include "tapevet/tape_engine.h"
#include "tapevet/transformation_result_xml.h"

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

// The one writer of Tapevet's configuration document: it alone holds the key
// to the DOM behind the elements the reading took (config/config_element.h),
// and fills each with the results of what was read from it.
class TapevetResultWriter {
public:
    TapevetResultWriter(const TapeEngine& engine, const ReadConfiguration& read) : engine_(engine), read_(read) {}

    void Fill(std::uint32_t rows, std::uint64_t sizeBytes, const AutoListRegistry* autoLists);
    xercesc::DOMDocument* Document() const;

private:
    static DOMElement* Dom(const ConfigElement& element) { return element.DomForWriter(ConfigElement::WriterKey()); }

    // "CountLoans" and "PoolTotalSizeBytes" in every General read; a
    // document without one gets one, first (the tools read the counts
    // there: examples/tapevet/findings.py).
    void WriteCounts(std::uint32_t rows, std::uint64_t sizeBytes);
    // Per field: the values not of its type in its Datatype, what each
    // transformation rule changed in the rule's element, each check's
    // findings in the check's element.
    void WriteFieldResults();
    // The faults and warnings of whole rows in the first element of the
    // fields' section, after its fields: per finding its text and its row,
    // at most as many as the detail limit (at least one), then, when there
    // were more, a text that says how many more.
    void WriteRowFindings(DOMElement* section);
    void WriteBusinessRuleResults();
    void WriteAutoLists(const AutoListRegistry& registry);

    void AppendCountAndRows(DOMElement* element, std::int32_t count, const std::vector<std::int32_t>& rows,
                            Severity severity);
    void AppendListFieldErrors(DOMElement* element, std::int32_t count, const std::vector<std::int32_t>& rows,
                               const FieldDef& field);

    const TapeEngine& engine_;
    const ReadConfiguration& read_;
};

xercesc::DOMDocument* TapevetResultWriter::Document() const {
    DOMElement* root = Dom(read_.root);
    return root ? root->getOwnerDocument() : nullptr;
}

void TapevetResultWriter::Fill(std::uint32_t rows, std::uint64_t sizeBytes, const AutoListRegistry* autoLists) {
    WriteCounts(rows, sizeBytes);
    // What is of the whole tape goes into the first element of the fields'
    // section (the section read whole when it is written more than once).
    const std::vector<DOMElement*> sections = read_.fields.EveryDomForWriter(ConfigElement::WriterKey());
    DOMElement* section = sections.empty() ? nullptr : sections.front();
    const FieldResult& noField = engine_.NoFieldResult();
    if (noField.Count(Severity::Error, finding::FieldCount) > 0) {
        // The rows were not cut into the fields defined: no finding of a
        // field is shown.
        const auto& cut = noField.Rows(Severity::Error, finding::FieldCount);
        if (section) {
            AppendTextElement(section, "ExceptionMessage", "INCORRECT NUMBER OF FIELDS");
            AppendRows(section, "ExceptionMessageRowNumber", cut,
                       Shown(cut.size(), static_cast<std::int64_t>(engine_.ErrorDetailLimit()) + 1));
        }
    } else {
        WriteFieldResults();
    }
    if (section) WriteRowFindings(section);
    WriteBusinessRuleResults();
    if (autoLists) WriteAutoLists(*autoLists);
}

void TapevetResultWriter::WriteCounts(std::uint32_t rows, std::uint64_t sizeBytes) {
    std::vector<DOMElement*> generals = read_.general.EveryDomForWriter(ConfigElement::WriterKey());
    if (generals.empty()) {
        DOMElement* root = Dom(read_.root);
        generals.push_back(static_cast<DOMElement*>(root->insertBefore(
            root->getOwnerDocument()->createElement(xmldom::XStr("General")), root->getFirstChild())));
    }
    for (DOMElement* general : generals) {
        AppendTextElement(general, "CountLoans", std::to_string(rows));
        AppendTextElement(general, "PoolTotalSizeBytes", std::to_string(sizeBytes));
    }
}

void TapevetResultWriter::AppendCountAndRows(DOMElement* element, std::int32_t count,
                                             const std::vector<std::int32_t>& rows, Severity severity) {
    const std::int64_t limit = severity == Severity::Error ? engine_.ErrorDetailLimit() : engine_.WarningDetailLimit();
    AppendTextElement(element, "Count", std::to_string(count));
    AppendRows(element, "RowNumber", rows, Shown(rows.size(), limit));
}

void TapevetResultWriter::AppendListFieldErrors(DOMElement* element, std::int32_t count,
                                                const std::vector<std::int32_t>& rows, const FieldDef& field) {
    AppendCountAndRows(element, count, rows, Severity::Error);
    const std::size_t n = Shown(field.InvalidItems().size(), engine_.ErrorDetailLimit());
    std::size_t written = 0;
    for (const auto& [item, unused] : field.InvalidItems()) {
        if (written++ == n) break;
        AppendTextElement(element, "InvalidItem", item);
    }
}

void TapevetResultWriter::WriteFieldResults() {
    for (const FieldElements& field : engine_.FieldsRead()) {
        if (!field.result || !field.result->Field()) continue;
        const FieldResult& result = *field.result;
        const std::int32_t formatErrors = result.Count(Severity::Error, finding::Format);
        if (formatErrors > 0) {
            const auto& rows = result.Rows(Severity::Error, finding::Format);
            if (result.Field()->Datatype() == EDatatype::List)
                AppendListFieldErrors(Dom(field.datatype), formatErrors, rows, *result.Field());
            else
                AppendCountAndRows(Dom(field.datatype), formatErrors, rows, Severity::Error);
        }
        for (const TransformationElement& rule : field.transformations)
            AppendSubRuleResults(Dom(rule.element), *rule.rule);
        // A check's element holds its own findings: the field's rules are
        // its checks, in the order read.
        for (std::size_t position = 0; position < field.checks.size(); ++position) {
            const CheckElement& check = field.checks[position];
            const auto at = static_cast<int>(position);
            const std::int32_t count = result.CheckCount(at);
            if (count > 0) AppendCountAndRows(Dom(check.element), count, result.CheckRows(at), check.severity);
        }
    }
}

void TapevetResultWriter::WriteRowFindings(DOMElement* section) {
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
    const auto& warnings = engine_.RowWarnings();
    const std::size_t shownWarnings = Shown(warnings.size(), engine_.WarningDetailLimit());
    for (std::size_t i = 0; i < shownWarnings; ++i) {
        AppendTextElement(section, "WarningMessage", warnings[i].text);
        AppendTextElement(section, "WarningMessageRowNumber", std::to_string(warnings[i].row));
    }
    const std::int64_t moreWarnings = engine_.RowWarningCount() - static_cast<std::int64_t>(shownWarnings);
    if (moreWarnings > 0)
        AppendTextElement(section, "WarningMessage",
                          std::to_string(moreWarnings) +
                              (moreWarnings == 1 ? " more row warning" : " more row warnings") +
                              " not listed (MaxDetailWarnings " + std::to_string(engine_.WarningDetailLimit()) + ")");
}

void TapevetResultWriter::WriteBusinessRuleResults() {
    for (const BusinessRuleElement& rule : engine_.BusinessRulesRead()) {
        const auto& counts = engine_.BusinessCounts(rule.severity);
        const auto& rows = engine_.BusinessRows(rule.severity);
        DOMElement* element = Dom(rule.element);
        if (!element || rule.index >= counts.size() || counts[rule.index] < 1) continue;
        AppendTextElement(element, "Count", std::to_string(counts[rule.index]));
        AppendRows(element, "RowNumber", rows[rule.index], rows[rule.index].size());
    }
}

void TapevetResultWriter::WriteAutoLists(const AutoListRegistry& registry) {
    for (const auto& list : registry.Lists())
        for (const ConfigElement& ref : list->Elements()) list->WriteUniqueItems(Dom(ref));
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
                        lumo::files::RunFiles& files) {
    const RunSettings& settings = Settings();
    if (!settings.configuration || !settings.engine) throw std::runtime_error("Cannot write in file: " + resultPath);
    TapevetResultWriter writer(*settings.engine, *settings.configuration);
    xercesc::DOMDocument* document = writer.Document();
    if (!document) throw std::runtime_error("Cannot write in file: " + resultPath);
    writer.Fill(rows, sizeBytes, settings.autoLists.get());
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

int WriteResultDocument(std::uint32_t rows, std::uint64_t sizeBytes, const std::string& resultPath) {
    lumo::files::RunFiles files;
    const int status = WriteResultDocument(rows, sizeBytes, resultPath, files);
    try {
        files.Commit();
    } catch (const std::exception&) {
        throw std::runtime_error("Cannot write in file: " + resultPath);
    }
    return status;
}
