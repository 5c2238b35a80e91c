// The deal result XML: the run Country's Reports element with the report
// values filled in and the Country's Lists moved in front. What each Result
// is and where its figure goes is the run's one reading of the Reports
// (config/report_definitions.h): the writer only finds the elements to fill.

#include "config/deal_results_writer.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "config/assumption_text.h"
#include "config/config_document.h"
#include "config/config_parser.h"
#include "config/execute_for.h"
#include "config/name_findings.h"
#include "core/commit/output_file.h"
#include "core/commit/run_files.h"
#include "core/time_profiler.h"
#include "config/report_definitions.h"
#include "core/int_text.h"

// The one holder of the key to the DOM behind the accessor: what it opens
// is a copy of the document's Reports to fill, and its Lists to copy.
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
    const DealFigureNames* names;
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
    if (f.names == nullptr || type == "TEXT" || !IsNonFiniteText(text)) return;
    std::string place = "Pool figure " + r.code + " of " + f.names->resultPath + ", ";
    if (r.executeFor == "AllScenarios" && !cell.empty()) {
        place += ScenarioName(*f.names, cellScenario) + " (" + cell + ")";
    } else {
        const std::string executeFor = r.executeFor.empty() ? "FirstScenario" : r.executeFor;
        if (!cell.empty()) place += cell + ", ";
        place += ScenarioName(*f.names, ExecuteForScenario(executeFor, f.names->scenarioCount)) + " (ExecuteFor " +
                 executeFor + ")";
    }
    name_findings::AddNonFiniteFigure("ConfigParser::WriteDealResults", __LINE__,
                                      place + ": " + text + ", not a finite number");
}

// The Cells of a Result's matrix in the copy the writer fills, as many as
// the reading took.
std::vector<ConfigElement> MatrixCells(const ConfigElement& matrix, const Report& report) {
    std::vector<ConfigElement> cells = matrix.Children("Cell");
    if (cells.size() != report.cells.size())
        throw std::logic_error("the deal result XML's copy of " + report.place + " holds other cells than were read");
    return cells;
}

void WriteMatrix1D(DealResultValues& values, const FigureNames& f, const ConfigElement& matrix) {
    const Report& r = f.report;
    DOMElement* const matrixNode = matrix.DomForWriter(DealResultsWriter::Key());
    const std::vector<ConfigElement> cells = MatrixCells(matrix, r);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const ConfigElement& cell = cells[i];
        const int idx1 = r.cells[i].idx1;
        const std::string text = values.FormatResultCell(idx1, r.code, r.cellDataType);
        if (text == "DELETE") {
            matrixNode->removeChild(cell.DomForWriter(DealResultsWriter::Key()));
            continue;
        }
        if (text.starts_with("SORT")) {
            const std::string index = text.substr(4);
            xmldom::SetFirstChildText(cell.Child("IDX1").DomForWriter(DealResultsWriter::Key()), index);
            const std::string sorted = values.FormatSortedResultCell(AtoiLike(index), r.code, r.cellDataType);
            xmldom::SetFirstChildText(cell.Child("Value").DomForWriter(DealResultsWriter::Key()), sorted);
            CheckFigure(f, sorted, "IDX1 " + index, AtoiLike(index));
        } else if (!text.empty()) {
            xmldom::SetFirstChildText(cell.Child("Value").DomForWriter(DealResultsWriter::Key()), text);
            CheckFigure(f, text, "IDX1 " + IntToString(idx1), idx1);
        }
    }
}

void WriteMatrix2D(DealResultValues& values, const FigureNames& f, const ConfigElement& matrix) {
    const Report& r = f.report;
    const std::vector<ConfigElement> cells = MatrixCells(matrix, r);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const report_definitions::Cell& at = r.cells[i];
        const std::string text = values.FormatResultCell2D(at.idx1, at.idx2, r.code);
        xmldom::SetFirstChildText(cells[i].Child("Value").DomForWriter(DealResultsWriter::Key()), text);
        CheckFigure(f, text, "IDX1 " + IntToString(at.idx1) + ", IDX2 " + IntToString(at.idx2), at.idx2);
    }
}

// Writes a filled Result's figure where the reading found its place: its
// matrix, else its Value.
void WriteResult(DealResultValues& values, const FigureNames& f, const ConfigElement& result) {
    switch (f.report.target) {
        case Report::Target::kMatrix1D:
            WriteMatrix1D(values, f, result.Child("Matrix1D"));
            break;
        case Report::Target::kMatrix2D:
            WriteMatrix2D(values, f, result.Child("Matrix2D"));
            break;
        case Report::Target::kValue: {
            const std::string text = values.FormatResult(f.report.code, f.report.dataType);
            xmldom::SetFirstChildText(result.Child("Value").DomForWriter(DealResultsWriter::Key()), text);
            CheckFigure(f, text, "", -1);
            break;
        }
        case Report::Target::kNone:
            break;
    }
}

// The scenario names of "lstStressScenarios" by their IDs, and their number.
void ReadScenarioNames(const ConfigElement& lists, DealFigureNames& names) {
    for (const ConfigElement& list : lists.Children("List")) {
        if (list.ChildText("Code") != "lstStressScenarios") continue;
        names.scenarios.clear();
        names.scenarioCount = 0;
        for (const ConfigElement& item : list.Child("Items").Children("Item")) {
            names.scenarios.emplace(AtoiLike(item.ChildText("ID")), item.ChildText("Name"));
            ++names.scenarioCount;
        }
    }
}

// A copy of an element written more than once, read as one: a copy of its
// first element, and after its children those of every later one, in
// document order. The deal result XML so holds every List and Spectrum, and
// every Result, the run reads, in the order read.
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

}  // namespace

std::string ConfigParser::DealResultsText(const report_definitions::ReportDefinitions& reading,
                                          DealResultValues* values, int modelCode,
                                          const std::string& resultPath) const {
    TimeProfiler::Section profile("WRITE_RESULT", "ConfigParser::WriteDealResults");
    // The run's own document: what is filled is a copy of its Reports, so
    // that the document stays as written for the next logical group.
    const ConfigElement root = ConfigElement::Root(RunDocument());
    const ConfigElement country = SelectedCountry(root, modelCode);
    std::unique_ptr<DOMElement, Releaser> reports;
    DealFigureNames names{resultPath, {}, 0};
    const ConfigElement lists = country.Child("Lists");
    ReadScenarioNames(lists, names);
    if (const ConfigElement written = country.Child("Model").Child("Reports")) {
        // Every copy of the element is read as one, and so is filled.
        reports.reset(CopyAsOne(written));
        const ConfigElement copy = ConfigElement::Fragment(reports.get(), "Country/Model/Reports", written.Place());
        if (values != nullptr) FillReports(reading, *values, copy, &names);
    }
    // A run Country without reports still gets its deal result file, with
    // the lists in an empty Reports element.
    if (!reports)
        reports.reset(
            root.DomForWriter(DealResultsWriter::Key())->getOwnerDocument()->createElement(xmldom::XStr("Reports")));
    if (lists) reports->insertBefore(CopyAsOne(lists), reports->getFirstChild());
    std::string text;
    if (!SerialiseDocument(reports.get(), text)) throw ConfigReadError("Cannot save the deal result XML " + resultPath);
    return text;
}

void ConfigParser::WriteDealResults(const report_definitions::ReportDefinitions& reading, DealResultValues* values,
                                    int modelCode, const std::string& resultPath) const {
    const std::string text = DealResultsText(reading, values, modelCode, resultPath);
    lumo::files::RunFiles files;
    SaveDocumentText(text, resultPath, [&]() -> lumo::files::OutputFile& { return files.Replace(resultPath); });
    try {
        files.Commit();
    } catch (const lumo::files::FileError& e) {
        PrintSaveFailure(e.what());
        throw ConfigReadError("Cannot save the deal result XML " + resultPath + e.Detail());
    } catch (const std::exception& e) {
        PrintSaveFailure(e.what());
        throw ConfigReadError("Cannot save the deal result XML " + resultPath);
    }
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


void ConfigParser::FillReports(const report_definitions::ReportDefinitions& reading, DealResultValues& values,
                               const ConfigElement& reports, const DealFigureNames* names) {
    // The copy holds the Results the reading took, in the same order: each
    // takes what the reading made of it.
    std::size_t next = 0;
    for (const ConfigElement& section : reports.Children())
        for (const ConfigElement& result : section.Children("Result")) {
            if (next >= reading.reports.size())
                throw std::logic_error("the deal result XML's copy of the Reports holds more Results than were read");
            const Report& report = reading.reports[next++];
            if (report.filled) WriteResult(values, FigureNames{report, names}, result);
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
