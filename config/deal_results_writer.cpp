// The deal result XML: the run Country's Reports element with the report
// values filled in and the Country's Lists moved in front.

#include "config/deal_results_writer.h"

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
};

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
                    xmldom::SetFirstChildText(
                        part, s.values->FormatSortedResultCell(AtoiLike(s.idx1), s.code, s.cellDataType));
                } else if (!text.empty()) {
                    xmldom::SetFirstChildText(part, text);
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
                xmldom::SetFirstChildText(part, s.values->FormatResultCell2D(AtoiLike(s.idx1), AtoiLike(s.idx2), s.code));
            }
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
    const ConfigDocument document = ConfigDocument::FromFile(configPath_);
    DOMElement* lists = nullptr;
    DOMElement* reports = nullptr;
    ForEachSelectedCountryChild(document.Root(), modelCode, [&](const std::string& tag, DOMElement* child) {
        if (tag == "Lists") {
            lists = child;
        } else if (tag == "Model") {
            // Only the first Reports of a Model is filled.
            DOMElement* first = xmldom::FirstChild(child, "Reports");
            if (!first) return;
            for (DOMElement* section : xmldom::Children(first))
                // The sections a run mode fills are the report sets it reads; other
                // sections are written out as the configuration has them.
                if (report_sets::IsSelected(runMode, xmldom::Name(section))) WriteResultSection(values, section);
            reports = first;
        }
    });
    // A run Country without reports still gets its deal result file, with
    // the lists in an empty Reports element.
    if (!reports) reports = document.Document()->createElement(xmldom::XStr("Reports"));
    if (lists) reports->insertBefore(lists, reports->getFirstChild());
    std::string text;
    if (!SerialiseDocument(reports, text)) throw ConfigReadError("Cannot save the deal result XML " + resultPath);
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


void ConfigParser::WriteResultSection(DealResultValues* values, DOMElement* section) {
    SectionState s{values, {}, {}, {}, {}, {}};
    for (DOMElement* result : xmldom::Children(section, "Result")) {
        for (DOMElement* child : xmldom::Children(result)) {
            const std::string tag = xmldom::Name(child);
            if (tag == "Code") {
                s.code = xmldom::FirstChildText(child);
            } else if (tag == "Datatype") {
                s.dataType = xmldom::FirstChildText(child);
            } else if (tag == "Run") {
                if (!IsTrueSetting(xmldom::FirstChildText(child))) break;
            } else if (tag == "Value") {
                if (values) xmldom::SetFirstChildText(child, values->FormatResult(s.code, s.dataType));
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
