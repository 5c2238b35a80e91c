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

void WriteMatrix1D(SectionState& s, DOMElement* matrix) {
    for (DOMElement* child : xmldom::Children(matrix)) {
        const std::string tag = xmldom::Name(child);
        if (tag == "CellDatatype") {
            s.cellDataType = xmldom::FirstChildText(child);
            continue;
        }
        if (tag != "Cell") continue;
        DOMElement* idx1Element = nullptr;
        for (DOMElement* part : xmldom::Children(child)) {
            const std::string partTag = xmldom::Name(part);
            if (partTag == "IDX1") {
                s.idx1 = xmldom::FirstChildText(part);
                idx1Element = part;
            } else if (partTag == "Value") {
                const std::string text =
                    s.values ? s.values->FormatResultCell(AtoiLike(s.idx1), s.code, s.cellDataType) : std::string();
                if (text == "DELETE") {
                    matrix->removeChild(child);
                    break;
                }
                if (text.starts_with("SORT")) {
                    s.idx1 = text.substr(4);
                    if (idx1Element) xmldom::SetFirstChildText(idx1Element, s.idx1);
                    const std::string sorted =
                        s.values->FormatSortedResultCell(AtoiLike(s.idx1), s.code, s.cellDataType);
                    xmldom::SetFirstChildText(part, sorted);
                    CheckFigure(s, sorted, "IDX1 " + s.idx1, AtoiLike(s.idx1));
                } else if (!text.empty()) {
                    xmldom::SetFirstChildText(part, text);
                    CheckFigure(s, text, "IDX1 " + s.idx1, AtoiLike(s.idx1));
                }
            }
        }
    }
    s.cellDataType.clear();
}

void WriteMatrix2D(SectionState& s, DOMElement* matrix) {
    for (DOMElement* cell : xmldom::Children(matrix, "Cell")) {
        for (DOMElement* part : xmldom::Children(cell)) {
            const std::string tag = xmldom::Name(part);
            if (tag == "IDX1") {
                s.idx1 = xmldom::FirstChildText(part);
            } else if (tag == "IDX2") {
                s.idx2 = xmldom::FirstChildText(part);
            } else if (tag == "Value" && s.values) {
                const std::string text = s.values->FormatResultCell2D(AtoiLike(s.idx1), AtoiLike(s.idx2), s.code);
                xmldom::SetFirstChildText(part, text);
                CheckFigure(s, text, "IDX1 " + s.idx1 + ", IDX2 " + s.idx2, AtoiLike(s.idx2));
            }
        }
    }
}

// The scenario names of "lstStressScenarios" by their IDs, and their number.
void ReadScenarioNames(const DOMElement* lists, DealFigureNames& names) {
    for (const DOMElement* list : xmldom::Children(lists, "List")) {
        if (xmldom::ChildText(list, "Code") != "lstStressScenarios") continue;
        names.scenarios.clear();
        names.scenarioCount = 0;
        for (const DOMElement* items : xmldom::Children(list, "Items"))
            for (const DOMElement* item : xmldom::Children(items, "Item")) {
                names.scenarios.emplace(AtoiLike(xmldom::ChildText(item, "ID")), xmldom::ChildText(item, "Name"));
                ++names.scenarioCount;
            }
    }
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
    const ConfigDocument& document = RunDocument();
    DOMElement* lists = nullptr;
    std::unique_ptr<DOMElement, Releaser> reports;
    DealFigureNames names{resultPath, {}, 0};
    ForEachSelectedCountryChild(document.Root(), modelCode, [&](const std::string& tag, DOMElement* child) {
        if (tag == "Lists") {
            lists = child;
            ReadScenarioNames(child, names);
        } else if (tag == "Model") {
            // Only the first Reports of a Model is filled.
            DOMElement* first = xmldom::FirstChild(child, "Reports");
            if (!first) return;
            reports.reset(static_cast<DOMElement*>(first->cloneNode(true)));
            for (DOMElement* section : xmldom::Children(reports.get()))
                // The sections a run mode fills are the report sets it reads; other
                // sections are written out as the configuration has them.
                if (report_sets::IsSelected(runMode, xmldom::Name(section)))
                    WriteResultSection(values, section, &names);
        }
    });
    // A run Country without reports still gets its deal result file, with
    // the lists in an empty Reports element.
    if (!reports) reports.reset(document.Document()->createElement(xmldom::XStr("Reports")));
    if (lists) reports->insertBefore(lists->cloneNode(true), reports->getFirstChild());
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


void ConfigParser::WriteResultSection(DealResultValues* values, DOMElement* section, const DealFigureNames* names) {
    SectionState s{values, {}, {}, {}, {}, {}, names, {}};
    for (DOMElement* result : xmldom::Children(section, "Result")) {
        s.executeFor.clear();
        if (const DOMElement* calculations = xmldom::FirstChild(result, "Calculations"))
            if (const DOMElement* executeFor = xmldom::FirstChild(calculations, "ExecuteFor"))
                s.executeFor = xmldom::FirstChildText(executeFor);
        for (DOMElement* child : xmldom::Children(result)) {
            const std::string tag = xmldom::Name(child);
            if (tag == "Code") {
                s.code = xmldom::FirstChildText(child);
            } else if (tag == "Datatype") {
                s.dataType = xmldom::FirstChildText(child);
            } else if (tag == "Run") {
                if (!IsTrueSetting(xmldom::FirstChildText(child))) break;
            } else if (tag == "Value") {
                if (!values) continue;
                const std::string text = values->FormatResult(s.code, s.dataType);
                xmldom::SetFirstChildText(child, text);
                CheckFigure(s, text, "", -1);
            } else if (tag == "Matrix1D") {
                WriteMatrix1D(s, child);
                break;
            } else if (tag == "Matrix2D") {
                WriteMatrix2D(s, child);
                break;
            }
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
