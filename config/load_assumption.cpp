// Reading one "Assumption" element into the set: values, table cells, map
// entries and external tables, in model mode and in override mode.

#include <fstream>
#include <set>

#include "config/assumption_text.h"
#include "config/assumptions.h"
#include "config/name_findings.h"
#include "core/codes.h"
#include "core/file_lines.h"
#include "core/time_profiler.h"
#include "core/xml_dom.h"

namespace {

using xercesc::DOMElement;

// The table tags of an "Assumption"; the kind itself comes from "Datatype".
bool IsTableTag(const std::string& tag) {
    return tag == "Matrix1D" || tag == "Matrix2D" || tag == "Matrix3D" || tag == "Matrix1DSpectrum" ||
           tag == "Map1D" || tag == "Map2D";
}

// The text of an element's first child node.
std::string FirstChildText(const DOMElement* element) {
    const xercesc::DOMNode* first = element->getFirstChild();
    return first ? xmldom::Text(first) : std::string();
}

const char* IndexTag(int dimension) {
    switch (dimension) {
        case 1:
            return "IDX1";
        case 2:
            return "IDX2";
        default:
            return "IDX3";
    }
}

}  // namespace

void Assumptions::LoadAssumption(const DOMElement* element, bool overrideMode, const std::string& place) {
    std::string code;
    std::string listCode;
    std::string datatypeText;
    int datatype = 0;
    bool isOverridden = false;
    const auto applied = [&](int appliedCode, bool table, const std::string& value) {
        loadedAssumptions_.push_back(
            {code, overrideMode ? std::string() : datatypeText, appliedCode, table, value, place});
    };
    // The data type an override applies with: the one the name was set with.
    auto recordedDatatype = [this](const std::string& name) {
        auto it = assumptionDatatypes_.find(name);
        return it == assumptionDatatypes_.end() ? 0 : it->second;
    };
    for (const DOMElement* child : xmldom::Children(element)) {
        const std::string tag = xmldom::Name(child);
        if (tag == "Code") {
            code = FirstChildText(child);
            isOverridden = false;
        } else if (tag == "Datatype") {
            datatypeText = FirstChildText(child);
            datatype = DataTypeCode(datatypeText);
        } else if (tag == "ListCode") {
            listCode = FirstChildText(child);
        } else if (tag == "IsOverridden") {
            if (overrideMode) {
                const std::string text = FirstChildText(child);
                isOverridden = text == "TRUE" || text == "True";
                name_findings::CheckSwitch("Assumptions::LoadAssumption", __LINE__,
                                           (place.empty() ? "" : place + ", ") + "assumption " + code, tag, text,
                                           isOverridden, "the override is not applied");
            }
        } else if (tag == "Value") {
            const std::string value = FirstChildText(child);
            if (!overrideMode) {
                applied(datatype, false, value);
                SetValueAssumption(code, datatype, value, listCode);
                listCode.clear();
            } else if (isOverridden) {
                applied(recordedDatatype(code), false, value);
                SetValueAssumption(code, recordedDatatype(code), value, std::string());
                overriddenAssumptions_.insert(code);
            }
        } else if (IsTableTag(tag)) {
            if (!overrideMode) {
                applied(datatype, true, std::string());
                SizeMatrix(code, datatype, child);
                LoadCells(code, datatype, child);
            } else if (isOverridden && tag != "Matrix1DSpectrum") {
                // The deal's cells overwrite cells of the table the model sized.
                const int recorded = recordedDatatype(code);
                applied(recorded, true, std::string());
                overriddenAssumptions_.insert(code);
                LoadCells(code, recorded, child);
            }
        }
    }
}

void Assumptions::LoadCells(const std::string& name, int code, const DOMElement* element) {
    RecordAssumptionDatatype(name, code);
    int cellCode = 3;
    // Indexes and keys carry over from one cell to the next within the table.
    int idx1 = 0, idx2 = 0, idx3 = 0;
    std::string minInclusive, key1, key2;
    for (const DOMElement* child : xmldom::Children(element)) {
        const std::string tag = xmldom::Name(child);
        if (tag == "CellDatatype") {
            cellCode = DataTypeCode(FirstChildText(child));
        } else if (tag == "Cell") {
            for (const DOMElement* part : xmldom::Children(child)) {
                const std::string partTag = xmldom::Name(part);
                if (partTag == "IDX1") {
                    idx1 = AtoiLike(FirstChildText(part));
                } else if (partTag == "IDX2") {
                    idx2 = AtoiLike(FirstChildText(part));
                } else if (partTag == "IDX3") {
                    idx3 = AtoiLike(FirstChildText(part));
                } else if (partTag == "MinInclusive") {
                    minInclusive = FirstChildText(part);
                } else if (partTag == "Value") {
                    const std::string value = FirstChildText(part);
                    switch (code) {
                        case 6:
                            SetMatrixCell(name, 6, value, idx1, 0, 0);
                            break;
                        case 7:
                            SetMatrixCell(name, 7, value, idx1, idx2, 0);
                            break;
                        case 8:
                            SetMatrixCell(name, 8, value, idx1, idx2, idx3);
                            break;
                        case 9:
                            SetSpectrumCell(name, 9, value, idx1, minInclusive);
                            minInclusive.clear();
                            break;
                        default:
                            break;
                    }
                }
            }
        } else if (tag == "KeyValue") {
            for (const DOMElement* part : xmldom::Children(child)) {
                const std::string partTag = xmldom::Name(part);
                if (partTag == "Key1") {
                    key1 = FirstChildText(part);
                } else if (partTag == "Key2") {
                    key2 = FirstChildText(part);
                } else if (partTag == "Value") {
                    if (code == 10) {
                        SetMapCell(name, 10, cellCode, FirstChildText(part), key1, std::string());
                    } else if (code == 11) {
                        SetMapCell(name, 11, cellCode, FirstChildText(part), key1, key2);
                    }
                }
            }
        } else if (tag == "ExternalSource") {
            for (const DOMElement* file : xmldom::Children(child, "File")) {
                if (ReadsLargeTablesFromCache()) {
                    cachedLargeAssumptions_.insert(name);
                } else {
                    LoadCellAssumption(name, code, cellCode, LargeAssumptionFolder() + FirstChildText(file));
                }
            }
        }
    }
}

void Assumptions::LoadValuesByOmission(const DOMElement* element) {
    for (const DOMElement* entry : xmldom::Children(element)) {
        std::string code;
        for (const DOMElement* part : xmldom::Children(entry)) {
            const std::string tag = xmldom::Name(part);
            if (tag == "Code") {
                code = FirstChildText(part);
            } else if (tag == "Value") {
                valuesByOmission_[code] = FirstChildText(part);
            }
        }
    }
}

std::string Assumptions::GetValueByOmission(const std::string& code) const {
    auto it = valuesByOmission_.find(code);
    return it == valuesByOmission_.end() ? std::string() : it->second;
}

int Assumptions::GetSizeDimMatrix(const DOMElement* element, int dimension) const {
    std::set<int> indexes;
    for (const DOMElement* child : xmldom::Children(element)) {
        const std::string tag = xmldom::Name(child);
        if (tag == "Cell") {
            for (const DOMElement* index : xmldom::Children(child, IndexTag(dimension))) {
                indexes.insert(AtoiLike(FirstChildText(index)));
            }
        } else if (tag == "ExternalSource") {
            const DOMElement* file = xmldom::FirstChild(child, "File");
            if (!file) continue;
            if (ReadsLargeTablesFromCache()) return 0;
            TimeProfiler::Section section("LARGE_ASSUMPTION", "Assumptions::GetSizeDimMatrix");
            const std::string path = LargeAssumptionFolder() + FirstChildText(file);
            if (!std::ifstream(path)) throw "Error calculating dim max large assumptions";
            return CountFileLines(path) + 1;
        }
    }
    return static_cast<int>(indexes.size()) + 1;
}

std::string Assumptions::GetDimListCode(const DOMElement* element, int dimension) const {
    const std::string dimTag = dimension == 1 ? "Dim1" : "Dim2";
    for (const DOMElement* indexes : xmldom::Children(element, "Indexes")) {
        for (const DOMElement* dim : xmldom::Children(indexes, dimTag)) {
            if (const DOMElement* listCode = xmldom::FirstChild(dim, "ListCode")) return FirstChildText(listCode);
        }
    }
    return std::string();
}

int Assumptions::CountCellsPerIndex(const DOMElement* element, std::map<int, int>& counts) const {
    // A cell without IDX1 is counted under the index it is stored at: the
    // one carried over from the cell before.
    int idx1 = 0;
    for (const DOMElement* cell : xmldom::Children(element, "Cell")) {
        for (const DOMElement* index : xmldom::Children(cell, "IDX1")) idx1 = AtoiLike(FirstChildText(index));
        ++counts[idx1];
    }
    return 0;
}
