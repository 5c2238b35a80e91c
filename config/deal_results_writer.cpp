// The deal result XML: the run Country's Reports element with the report
// values filled in and the Country's Lists moved in front.

#include "config/deal_results_writer.h"

#include <cctype>
#include <cstdio>
#include <memory>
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
#include "config/report_sets.h"

// The one holder of the key to the DOM behind the accessor: what it opens
// is a copy of the document's Reports to fill, and its Lists to copy.
class DealResultsWriter {
public:
    static ConfigElement::WriterKey Key() { return {}; }
};

namespace {

using namespace xercesc;

// The report names and type texts carry over from one Result of a section to
// the next; the cell type is cleared after each Matrix1D.
struct SectionState {
    DealResultValues* values;
    std::string code, dataType, cellDataType, idx1, idx2;
    const DealFigureNames* names;
    // The "ExecuteFor" of the Result's Calculations; empty without one.
    std::string executeFor;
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
void CheckFigure(const SectionState& s, const std::string& text, const std::string& cell, int cellScenario) {
    const std::string& type = cell.empty() ? s.dataType : s.cellDataType;
    if (s.names == nullptr || type == "TEXT" || !IsNonFiniteText(text)) return;
    std::string place = "Pool figure " + s.code + " of " + s.names->resultPath + ", ";
    if (s.executeFor == "AllScenarios" && !cell.empty()) {
        place += ScenarioName(*s.names, cellScenario) + " (" + cell + ")";
    } else {
        const std::string executeFor = s.executeFor.empty() ? "FirstScenario" : s.executeFor;
        if (!cell.empty()) place += cell + ", ";
        place += ScenarioName(*s.names, ExecuteForScenario(executeFor, s.names->scenarioCount)) + " (ExecuteFor " +
                 executeFor + ")";
    }
    name_findings::AddNonFiniteFigure("ConfigParser::WriteDealResults", __LINE__,
                                      place + ": " + text + ", not a finite number");
}

void WriteMatrix1D(SectionState& s, const ConfigElement& matrix) {
    if (matrix.Has("CellDatatype")) s.cellDataType = matrix.ChildText("CellDatatype");
    DOMElement* const matrixNode = matrix.DomForWriter(DealResultsWriter::Key());
    for (const ConfigElement& cell : matrix.Children("Cell")) {
        const ConfigElement idx1 = cell.Child("IDX1");
        if (idx1) s.idx1 = idx1.Text();
        const ConfigElement value = cell.Child("Value");
        if (!value) continue;
        const std::string text =
            s.values ? s.values->FormatResultCell(AtoiLike(s.idx1), s.code, s.cellDataType) : std::string();
        if (text == "DELETE") {
            matrixNode->removeChild(cell.DomForWriter(DealResultsWriter::Key()));
            continue;
        }
        if (text.starts_with("SORT")) {
            s.idx1 = text.substr(4);
            if (idx1) xmldom::SetFirstChildText(idx1.DomForWriter(DealResultsWriter::Key()), s.idx1);
            const std::string sorted = s.values->FormatSortedResultCell(AtoiLike(s.idx1), s.code, s.cellDataType);
            xmldom::SetFirstChildText(value.DomForWriter(DealResultsWriter::Key()), sorted);
            CheckFigure(s, sorted, "IDX1 " + s.idx1, AtoiLike(s.idx1));
        } else if (!text.empty()) {
            xmldom::SetFirstChildText(value.DomForWriter(DealResultsWriter::Key()), text);
            CheckFigure(s, text, "IDX1 " + s.idx1, AtoiLike(s.idx1));
        }
    }
    s.cellDataType.clear();
}

void WriteMatrix2D(SectionState& s, const ConfigElement& matrix) {
    for (const ConfigElement& cell : matrix.Children("Cell")) {
        if (cell.Has("IDX1")) s.idx1 = cell.ChildText("IDX1");
        if (cell.Has("IDX2")) s.idx2 = cell.ChildText("IDX2");
        const ConfigElement value = cell.Child("Value");
        if (!value || !s.values) continue;
        const std::string text = s.values->FormatResultCell2D(AtoiLike(s.idx1), AtoiLike(s.idx2), s.code);
        xmldom::SetFirstChildText(value.DomForWriter(DealResultsWriter::Key()), text);
        CheckFigure(s, text, "IDX1 " + s.idx1 + ", IDX2 " + s.idx2, AtoiLike(s.idx2));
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

// The Lists of the deal result XML: a copy of the Country's Lists, and
// after its children those of every later Lists element of the Country, so
// that it holds every List and Spectrum the run reads, in the order read.
DOMNode* ListsCopy(const ConfigElement& lists) {
    const std::vector<DOMElement*> written = lists.EveryDomForWriter(DealResultsWriter::Key());
    DOMNode* copy = written.front()->cloneNode(true);
    for (std::size_t i = 1; i < written.size(); ++i)
        for (DOMNode* child = written[i]->getFirstChild(); child != nullptr; child = child->getNextSibling())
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

std::string ConfigParser::DealResultsText(DealResultValues* values, int runMode, int modelCode,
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
    // Only the first Reports of a Model is filled.
    const std::vector<ConfigElement> written = country.Child("Model").Children("Reports");
    if (!written.empty()) {
        reports.reset(static_cast<DOMElement*>(written.front().DomForWriter(DealResultsWriter::Key())->cloneNode(true)));
        const ConfigElement copy = ConfigElement::Fragment(reports.get(), "Country/Model/Reports", written.front().Place());
        for (const ConfigElement& section : copy.Children())
            // The sections a run mode fills are the report sets it reads; other
            // sections are written out as the configuration has them.
            if (report_sets::IsSelected(runMode, section.Tag())) WriteResultSection(values, section, &names);
    }
    // A run Country without reports still gets its deal result file, with
    // the lists in an empty Reports element.
    if (!reports)
        reports.reset(
            root.DomForWriter(DealResultsWriter::Key())->getOwnerDocument()->createElement(xmldom::XStr("Reports")));
    if (lists) reports->insertBefore(ListsCopy(lists), reports->getFirstChild());
    std::string text;
    if (!SerialiseDocument(reports.get(), text)) throw ConfigReadError("Cannot save the deal result XML " + resultPath);
    return text;
}

void ConfigParser::WriteDealResults(DealResultValues* values, int runMode, int modelCode,
                                    const std::string& resultPath) const {
    const std::string text = DealResultsText(values, runMode, modelCode, resultPath);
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


void ConfigParser::WriteResultSection(DealResultValues* values, const ConfigElement& section,
                                      const DealFigureNames* names) {
    SectionState s{values, {}, {}, {}, {}, {}, names, {}};
    for (const ConfigElement& result : section.Children("Result")) {
        // A Result without a Code or a Datatype takes the one before it.
        if (result.Has("Code")) s.code = result.ChildText("Code");
        if (result.Has("Datatype")) s.dataType = result.ChildText("Datatype");
        const ConfigElement calculations = result.Child("Calculations");
        s.executeFor = calculations.Has("ExecuteFor") ? calculations.ChildText("ExecuteFor") : std::string();
        if (result.Has("Run") && result.ChildText("Run") != "TRUE") continue;
        // A Result without calculations is a label: it has no figure, and
        // stays as written.
        if (!calculations.Has("Calculation")) continue;
        // The figure goes to the Result's matrix when it has one, else to
        // its Value.
        if (const ConfigElement matrix = result.Child("Matrix1D")) {
            WriteMatrix1D(s, matrix);
        } else if (const ConfigElement matrix2 = result.Child("Matrix2D")) {
            WriteMatrix2D(s, matrix2);
        } else if (const ConfigElement value = result.Child("Value"); value && values) {
            const std::string text = values->FormatResult(s.code, s.dataType);
            xmldom::SetFirstChildText(value.DomForWriter(DealResultsWriter::Key()), text);
            CheckFigure(s, text, "", -1);
        }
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
