// The deal result XML: the run Country's Reports element with the report
// values filled in and the Country's Lists moved in front. What each Result
// is and where its figure goes is the run's one reading of the Reports
// (config/report_definitions.h): each filled report took the elements its
// figures go into, and the writer fills their copies. The scenarios that
// name a figure are those of the run's lstStressScenarios, as it read them.

#include "config/deal_results_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "config/assumption_text.h"
#include "config/assumptions.h"
#include "config/config_document.h"
#include "config/config_parser.h"
#include "config/execute_for.h"
#include "config/name_findings.h"
#include "core/commit/output_file.h"
#include "core/time_profiler.h"
#include "config/report_definitions.h"
#include "core/int_text.h"
#include "core/xml_dom.h"

// The one holder of the key to the DOM behind the accessor: what it opens
// are the elements the reading took, to copy them (the Reports to fill, the
// Lists) and to find their copies.
class DealResultsWriter {
public:
    static ConfigElement::WriterKey Key() { return {}; }
};

namespace {

using namespace xercesc;

using report_definitions::Report;

// What names a figure of one Result: its report, as the reading of the
// Reports took it, and the file and scenarios.
struct FigureNames {
    const Report& report;
    const DealFigureNames& names;
};

// "nan" or "inf" as printf writes them, with a sign or not.
bool IsNonFiniteText(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.size() > 8) return false;
    std::string lower;
    for (const char c : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return lower == "nan" || lower == "inf" || lower == "infinity";
}

// "scenario AA": the name lstStressScenarios gives the Value, else the Value.
std::string ScenarioName(const DealFigureNames& names, int value) {
    const auto name = names.scenarios.find(value);
    return "scenario " + (name == names.scenarios.end() ? std::to_string(value) : name->second);
}

// A figure the run could not work out a number for is named with its place
// (config/name_findings.h): a division by a sum of 0, or a loan whose cell
// is itself no number, gives no figure an analyst can use. `cell` is the
// cell's place in its matrix (empty for a Value), `cellScenario` the
// scenario Value the cell stands for in a figure of every scenario. A text
// figure is a text whatever it reads.
void CheckFigure(const FigureNames& f, const std::string& text, const std::string& cell, int cellScenario) {
    const Report& r = f.report;
    const std::string& type = cell.empty() ? r.dataType : r.cellDataType;
    if (type == "TEXT" || !IsNonFiniteText(text)) return;
    std::string place = "Pool figure " + r.code + " of " + f.names.resultPath + ", ";
    if (r.executeFor == "AllScenarios" && !cell.empty()) {
        place += ScenarioName(f.names, cellScenario) + " (" + cell + ")";
    } else {
        const std::string executeFor = r.executeFor.empty() ? "FirstScenario" : r.executeFor;
        if (!cell.empty()) place += cell + ", ";
        place += ScenarioName(f.names, ExecuteForScenario(executeFor, f.names.scenarioCount)) + " (ExecuteFor " +
                 executeFor + ")";
    }
    name_findings::AddNonFiniteFigure("ConfigParser::WriteDealResults", __LINE__,
                                      place + ": " + text + ", not a finite number");
}

// The copies of the elements the reading took, as the DOM makes them: the
// writer fills a copy of the Reports, and each element a report took is
// marked while the copy is made, so that the DOM itself names the element's
// copy. The marks are gone once the copy is made, and on every way out.
class CopiesOfTaken : public DOMUserDataHandler {
public:
    CopiesOfTaken() = default;
    CopiesOfTaken(const CopiesOfTaken&) = delete;
    CopiesOfTaken& operator=(const CopiesOfTaken&) = delete;
    ~CopiesOfTaken() override { Unmark(); }

    void Mark(const ConfigElement& taken) {
        DOMElement* const element = taken.DomForWriter(DealResultsWriter::Key());
        if (element == nullptr) return;
        element->setUserData(kKey, this, this);
        marked_.push_back(element);
    }
    void Unmark() {
        for (DOMElement* element : marked_) element->setUserData(kKey, nullptr, nullptr);
        marked_.clear();
    }
    void handle(DOMOperationType operation, const XMLCh* const, void*, const DOMNode* src, DOMNode* dst) override {
        if (operation == NODE_CLONED && dst != nullptr) copies_[src] = static_cast<DOMElement*>(dst);
    }
    // The copy of an element a report took.
    DOMElement* Of(const ConfigElement& taken) const {
        const auto copy = copies_.find(taken.DomForWriter(DealResultsWriter::Key()));
        if (copy == copies_.end())
            throw std::logic_error("the deal result XML's copy of the Reports lacks an element of " + taken.Place());
        return copy->second;
    }

private:
    static constexpr XMLCh kKey[] = {u'l', u'u', u'm', u'o', u'-', u'd', u'e', u'a', u'l', 0};
    std::vector<DOMElement*> marked_;
    std::unordered_map<const DOMNode*, DOMElement*> copies_;
};

// Marks the elements a filled report's figures go into.
void MarkTaken(const Report& report, CopiesOfTaken& copies) {
    if (report.target == Report::Target::kValue) copies.Mark(report.value);
    for (const report_definitions::Cell& cell : report.cells) {
        copies.Mark(cell.element);
        copies.Mark(cell.idx1Element);
        copies.Mark(cell.value);
    }
}

bool IsText(const DOMNode* node) {
    const auto type = node->getNodeType();
    return type == DOMNode::TEXT_NODE || type == DOMNode::CDATA_SECTION_NODE;
}

// A cell's figure in the copy of its Value: an empty figure empties it, so
// that no text the configuration held there stands as a figure.
void WriteFigureText(DOMElement* value, const std::string& text) {
    if (!text.empty()) {
        xmldom::SetFirstChildText(value, text);
        return;
    }
    for (DOMNode* child = value->getFirstChild(); child != nullptr;) {
        DOMNode* const next = child->getNextSibling();
        if (IsText(child)) value->removeChild(child)->release();
        child = next;
    }
}

// The serialiser puts a comment or a processing instruction on a line of
// its own, indented, even inside a text, which then reads otherwise
// ("rPool", a line end and blanks, then "Balance" of <Code>rPool<?note?>
// Balance</Code>). In an element of a text and no element they go, and the
// parts of the text join as the reading took them; beside a text of blanks
// alone, which reads as no text, they go as well.
void KeepTextsWhole(DOMNode* node) {
    bool elements = false;
    bool text = false;
    std::vector<DOMNode*> asides;
    for (DOMNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        switch (child->getNodeType()) {
            case DOMNode::ELEMENT_NODE:
                elements = true;
                KeepTextsWhole(child);
                break;
            case DOMNode::TEXT_NODE:
            case DOMNode::CDATA_SECTION_NODE:
                text = true;
                break;
            case DOMNode::COMMENT_NODE:
            case DOMNode::PROCESSING_INSTRUCTION_NODE:
                asides.push_back(child);
                break;
            default:
                break;
        }
    }
    if (elements || !text || asides.empty()) return;
    for (DOMNode* aside : asides) node->removeChild(aside)->release();
    node->normalize();
}

void WriteMatrix1D(DealResultValues& values, const FigureNames& f, const CopiesOfTaken& copies) {
    const Report& r = f.report;
    for (const report_definitions::Cell& at : r.cells) {
        const std::string text = values.FormatResultCell(at.idx1, r.code, r.cellDataType);
        if (text == "DELETE") {
            // The part of the matrix that holds the cell loses it; a matrix
            // written in parts keeps its parts.
            DOMElement* const cell = copies.Of(at.element);
            cell->getParentNode()->removeChild(cell)->release();
            continue;
        }
        if (text.starts_with("SORT")) {
            const std::string index = text.substr(4);
            xmldom::SetFirstChildText(copies.Of(at.idx1Element), index);
            const std::string sorted = values.FormatSortedResultCell(AtoiLike(index), r.code, r.cellDataType);
            xmldom::SetFirstChildText(copies.Of(at.value), sorted);
            CheckFigure(f, sorted, "IDX1 " + index, AtoiLike(index));
        } else {
            WriteFigureText(copies.Of(at.value), text);
            CheckFigure(f, text, "IDX1 " + IntToString(at.idx1), at.idx1);
        }
    }
}

void WriteMatrix2D(DealResultValues& values, const FigureNames& f, const CopiesOfTaken& copies) {
    const Report& r = f.report;
    for (const report_definitions::Cell& at : r.cells) {
        const std::string text = values.FormatResultCell2D(at.idx1, at.idx2, r.code);
        xmldom::SetFirstChildText(copies.Of(at.value), text);
        CheckFigure(f, text, "IDX1 " + IntToString(at.idx1) + ", IDX2 " + IntToString(at.idx2), at.idx2);
    }
}

// Writes a filled Result's figure into the copies of the elements its
// report took: its matrix's cells, else its Value.
void WriteResult(DealResultValues& values, const FigureNames& f, const CopiesOfTaken& copies) {
    switch (f.report.target) {
        case Report::Target::kMatrix1D:
            WriteMatrix1D(values, f, copies);
            break;
        case Report::Target::kMatrix2D:
            WriteMatrix2D(values, f, copies);
            break;
        case Report::Target::kValue: {
            const std::string text = values.FormatResult(f.report.code, f.report.dataType);
            xmldom::SetFirstChildText(copies.Of(f.report.value), text);
            CheckFigure(f, text, "", -1);
            break;
        }
        case Report::Target::kNone:
            break;
    }
}

// A copy of an element written more than once, read as one: a copy of its
// first element, and after its children those of every later one, in
// document order. The deal result XML so holds every List and Spectrum, and
// every Result, the run reads, in the order read; what stands inside them
// keeps its parts.
DOMElement* CopyAsOne(const ConfigElement& element) {
    const std::vector<DOMElement*> written = element.EveryDomForWriter(DealResultsWriter::Key());
    auto* copy = static_cast<DOMElement*>(written.front()->cloneNode(true));
    for (std::size_t i = 1; i < written.size(); ++i)
        for (const DOMNode* child = written[i]->getFirstChild(); child != nullptr; child = child->getNextSibling())
            copy->appendChild(child->cloneNode(true));
    return copy;
}

// Releases a Xerces object made by a factory of the DOM implementation.
struct Releaser {
    template <class T>
    void operator()(T* object) const {
        if (object) object->release();
    }
};

// The scenarios a figure is named with: the items of lstStressScenarios as
// the run read the list, from the configuration or from its file.
DealFigureNames FigureNamesOf(const Assumptions& assumptions, const std::string& resultPath) {
    DealFigureNames names{resultPath, {}, 0};
    if (const LookupList* scenarios = assumptions.FindFieldList("lstStressScenarios")) {
        const std::vector<std::string>& itemNames = scenarios->Names();
        const std::vector<int>& values = scenarios->ValueCodes();
        for (std::size_t i = 0; i < itemNames.size() && i < values.size(); ++i)
            names.scenarios.emplace(values[i], itemNames[i]);
        names.scenarioCount = scenarios->ItemCount();
    }
    return names;
}

// The scenarios a run read from a list file: the copy of lstStressScenarios
// holds the file's ExternalSource, not the names the run read, which the
// scripts that print the figures look for in the list's items. The Items
// that holds the ExternalSource, and the names of the items the list writes
// out, as the reading took them.
struct ScenariosOfAFile {
    ConfigElement items;
    std::vector<std::string> written;
};

std::optional<ScenariosOfAFile> ScenariosOfAFileIn(const ConfigElement& lists) {
    for (const ConfigElement& list : lists.Children("List")) {
        if (list.ChildText("Code") != "lstStressScenarios") continue;
        ScenariosOfAFile found;
        for (const ConfigElement& items : list.Children("Items")) {
            if (!found.items && items.Has("ExternalSource")) found.items = items;
            for (const ConfigElement& item : items.Children("Item")) found.written.push_back(item.ChildText("Name"));
        }
        if (found.items) return found;
    }
    return std::nullopt;
}

// Writes into the copy of the Items each item the run read that the list
// does not write out, by Name and ID (its value code), after the
// ExternalSource.
void WriteScenariosRead(DOMElement* items, const ScenariosOfAFile& list, const DealFigureNames& names) {
    DOMDocument* const document = items->getOwnerDocument();
    const auto leaf = [document](const char* tag, const std::string& text) {
        DOMElement* element = document->createElement(xmldom::XStr(tag));
        element->appendChild(document->createTextNode(xmldom::XStr(text)));
        return element;
    };
    for (const auto& [value, name] : names.scenarios) {
        if (std::find(list.written.begin(), list.written.end(), name) != list.written.end()) continue;
        DOMElement* item = document->createElement(xmldom::XStr("Item"));
        item->appendChild(leaf("Name", name));
        item->appendChild(leaf("ID", IntToString(value)));
        items->appendChild(item);
    }
}

}  // namespace

std::string ConfigParser::DealResultsText(const report_definitions::ReportDefinitions& reading,
                                          const ConfigElement& lists, DealResultValues* values,
                                          const DealFigureNames& names) {
    TimeProfiler::Section profile("WRITE_RESULT", "ConfigParser::WriteDealResults");
    // What is filled is a copy of the Reports read, so that the run's
    // document stays as written for the next logical group.
    std::unique_ptr<DOMElement, Releaser> reports;
    if (const ConfigElement& written = reading.element) {
        // Every copy of the element is read as one, and so is copied.
        CopiesOfTaken copies;
        if (values != nullptr)
            for (const Report& report : reading.reports)
                if (report.filled) MarkTaken(report, copies);
        reports.reset(CopyAsOne(written));
        copies.Unmark();
        if (values != nullptr)
            for (const Report& report : reading.reports)
                if (report.filled) WriteResult(*values, FigureNames{report, names}, copies);
    }
    // A run Country without reports still gets its deal result file, with
    // the lists in an empty Reports element of their document (the
    // serialiser writes in the encoding of the element's document).
    std::unique_ptr<DOMDocument, Releaser> own;
    DOMElement* out = reports.get();
    if (out == nullptr) {
        const ConfigElement read = lists ? lists : reading.document ? ConfigElement::Root(*reading.document)
                                                                    : ConfigElement();
        if (const DOMElement* element = read.DomForWriter(DealResultsWriter::Key())) {
            reports.reset(element->getOwnerDocument()->createElement(xmldom::XStr("Reports")));
            out = reports.get();
        } else {
            // No document read at all: one of its own.
            xmldom::EnsureInitialised();
            own.reset(DOMImplementationRegistry::getDOMImplementation(xmldom::XStr("LS"))
                          ->createDocument(nullptr, xmldom::XStr("Reports"), nullptr));
            out = own->getDocumentElement();
        }
    }
    if (lists) {
        const std::optional<ScenariosOfAFile> scenarios = ScenariosOfAFileIn(lists);
        CopiesOfTaken listCopies;
        if (scenarios) listCopies.Mark(scenarios->items);
        DOMElement* const copy = CopyAsOne(lists);
        listCopies.Unmark();
        if (scenarios) WriteScenariosRead(listCopies.Of(scenarios->items), *scenarios, names);
        out->insertBefore(copy, out->getFirstChild());
    }
    KeepTextsWhole(out);
    std::string text;
    if (!SerialiseDocument(out, text)) throw ConfigReadError("Cannot save the deal result XML " + names.resultPath);
    return text;
}

void ConfigParser::WriteDealResults(const Assumptions& assumptions, DealResultValues* values,
                                    const std::string& resultPath,
                                    const std::function<lumo::files::OutputFile&()>& open) {
    const std::string text = DealResultsText(report_definitions::Held(assumptions.writtenReports_),
                                             assumptions.countryLists_, values,
                                             FigureNamesOf(assumptions, resultPath));
    SaveDocumentText(text, resultPath, open);
}

void ConfigParser::SaveDocumentText(const std::string& text, const std::string& resultPath,
                                    const std::function<lumo::files::OutputFile&()>& open) {
    try {
        lumo::files::OutputFile& file = open();
        file.Write(text);
        file.Close();
    } catch (const lumo::files::FileError& e) {
        PrintSaveFailure(e.what());
        throw ConfigReadError("Cannot save the deal result XML " + resultPath + e.Detail());
    } catch (const std::exception& e) {
        PrintSaveFailure(e.what());
        throw ConfigReadError("Cannot save the deal result XML " + resultPath);
    }
}


bool ConfigParser::SerialiseDocument(const DOMNode* node, std::string& text) {
    // Serialised in memory: the file is written and closed by the caller,
    // who checks every write, which the library's file target does not.
    try {
        xmldom::EnsureInitialised();
        DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(xmldom::XStr("LS"));
        std::unique_ptr<DOMLSSerializer, Releaser> serializer(implementation->createLSSerializer());
        DOMConfiguration* settings = serializer->getDomConfig();
        for (const XMLCh* parameter : {XMLUni::fgDOMWRTDiscardDefaultContent, XMLUni::fgDOMWRTFormatPrettyPrint}) {
            if (settings->canSetParameter(parameter, true)) settings->setParameter(parameter, true);
        }
        MemBufFormatTarget target;
        std::unique_ptr<DOMLSOutput, Releaser> output(implementation->createLSOutput());
        output->setByteStream(&target);
        serializer->write(node, output.get());
        text.assign(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
        return true;
    } catch (const XMLException& e) {
        PrintSaveFailure(xmldom::ToString(e.getMessage()));
    } catch (const DOMException& e) {
        PrintSaveFailure(xmldom::ToString(e.getMessage()));
    } catch (...) {
        std::fputs("Unexpected Exception \n", stdout);
        std::fflush(stdout);
    }
    return false;
}

void ConfigParser::PrintSaveFailure(const std::string& message) {
    std::printf("Exception message is: \n%s\n", message.c_str());
    std::fflush(stdout);
}
