// Reading one "Assumption" element into the set: values, table cells, map
// entries and external tables, in model mode and in override mode. What an
// element holds that is not read as written is kept with it (its slips) as
// it is read, before its value reaches the set, and reported with the names
// that take no effect (config/assumption_name_findings.cpp).

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string_view>

#include "config/assumption_binder.h"
#include "config/assumption_text.h"
#include "config/assumptions.h"
#include "config/name_findings.h"
#include "config/table_shapes.h"
#include "core/codes.h"
#include "core/file_lines.h"
#include "core/time_profiler.h"
#include "core/xml_dom.h"

namespace {

using xercesc::DOMElement;
using value_reading::Reading;
using xmldom::ValueText;

// The table tags of an "Assumption"; the kind itself comes from "Datatype".
bool IsTableTag(const std::string& tag) {
    return tag == "Matrix1D" || tag == "Matrix2D" || tag == "Matrix3D" || tag == "Matrix1DSpectrum" ||
           tag == "Map1D" || tag == "Map2D";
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

// How the texts of an element of data type `code` are read when the set
// does not say: by the Datatype.
Reading ReadingOfDatatype(int code) {
    switch (code) {
        case assumption_code::kDecimal:
        case assumption_code::kMatrix1D:
        case assumption_code::kMatrix2D:
        case assumption_code::kMatrix3D:
        case assumption_code::kMatrix1DSpectrum:
            return Reading::kNumber;
        case assumption_code::kInteger:
            return Reading::kWholeNumber;
        case assumption_code::kDate:
            return Reading::kDate;
        case assumption_code::kList:
            return Reading::kListItem;
        case assumption_code::kBoolean:
            return Reading::kSwitch;
        case 3:
            return Reading::kText;
        default:
            return Reading::kOwn;
    }
}

// Whether `text` is the refusal of a store outside the sized table `name`
// and nothing more: "ASSUMPTION MatrixIndex,Assumption: <name> [i][j]", or
// the standard library's text of the tables that keep it. A refusal that
// says more (the table another one needs) is left as it is.
bool IsStoreOutside(std::string_view text, const std::string& name) {
    if (text == "invalid vector<T> subscript") return true;
    const std::string start = "ASSUMPTION MatrixIndex,Assumption: " + name + " ";
    if (text.substr(0, start.size()) != start) return false;
    text.remove_prefix(start.size());
    if (text.empty()) return false;
    while (!text.empty()) {
        if (text.front() != '[') return false;
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos || close < 2) return false;
        for (std::size_t i = 1; i < close; ++i)
            if (!(std::isdigit(static_cast<unsigned char>(text[i])) || (i == 1 && text[i] == '-'))) return false;
        text.remove_prefix(close + 1);
    }
    return true;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The words a finding gives a text that names no item of `list`: what it is
// read as (the first item) and, when an item differs from it only in letter
// case, that item. Empty when it names an item as the configuration gave
// the list (not one that an earlier such text entered into it).
std::string Assumptions::ListItemSlip(const LookupList& list, const std::string& text) const {
    return NamesItem(list, text) ? std::string() : UnknownItemSlip(list, text);
}

bool Assumptions::NamesItem(const LookupList& list, const std::string& text) const {
    return list.GetIndex(text, -1) >= 0 && unknownListTexts_.count({list.GetCode(), text}) == 0;
}

std::string Assumptions::UnknownItemSlip(const LookupList& list, const std::string& text) {
    const std::vector<std::string>& names = list.Names();
    std::string slip = "names no item of " + list.GetCode() + ": it is read as its first item" +
                       (names.empty() ? std::string(", which it does not have") : ", " + value_reading::Shown(names[0]));
    for (const std::string& name : names) {
        if (!EqualIgnoringCase(name, text)) continue;
        slip += " (the item " + value_reading::Shown(name) + " differs only in letter case)";
        break;
    }
    return slip;
}

void Assumptions::LoadAssumption(const DOMElement* element, bool overrideMode, const std::string& place) {
    std::string code;
    std::string listCode;
    std::string datatypeText;
    int datatype = 0;
    bool isOverridden = false;
    const int elementNumber = ++loadedElements_;
    int values = 0;
    // "Country UK, Model/Assumptions/..., assumption aX": where the findings stand.
    const auto at = [&] { return (place.empty() ? "" : place + ", ") + "assumption " + code; };
    const auto applied = [&](int appliedCode, bool table, const std::string& value) -> std::size_t {
        loadedAssumptions_.push_back(
            {code, overrideMode ? std::string() : datatypeText, appliedCode, table, value, place, elementNumber});
        return loadedAssumptions_.size() - 1;
    };
    // The data type an override applies with: the one the name was set with.
    auto recordedDatatype = [this](const std::string& name) {
        auto it = assumptionDatatypes_.find(name);
        return it == assumptionDatatypes_.end() ? 0 : it->second;
    };
    // How the set reads the texts of the element (kOwn: a hook reads them,
    // or the set does not take the element, which is named as such).
    const auto readingOf = [&](int appliedCode, bool table, const std::string& value, std::string* cellList) {
        const AssumptionTaking taking = TakesAssumption(code, appliedCode, table, value);
        if (taking.kind != AssumptionTaking::kTaken) return Reading::kOwn;
        if (cellList) *cellList = taking.cellList;
        return taking.reading.value_or(ReadingOfDatatype(appliedCode));
    };
    // Applies one Value with the list code `valueListCode`, keeping what it
    // does not read as written.
    const auto applyValue = [&](int appliedCode, const std::string& value, const std::string& valueListCode) {
        const std::size_t index = applied(appliedCode, false, value);
        const Reading reading = readingOf(appliedCode, false, value, nullptr);
        std::vector<std::string> slips;
        if (++values > 1)
            slips.push_back(at() + ": it holds " + IntToString(values) + " Values: the last, " +
                            value_reading::Element("Value", value) + ", is read");
        // The lists that name the text before the set looks it up, which
        // enters an unknown text into the list it uses.
        std::set<const LookupList*> naming;
        if (reading == Reading::kListItem) {
            if (!valueListCode.empty() && FindLookupList(valueListCode) == nullptr && !lookupLists_.empty())
                slips.push_back(at() + ": " + value_reading::Element("ListCode", valueListCode) +
                                " names no list of Lists: the value is looked up in the first list, " +
                                lookupLists_.front()->GetCode());
            for (const auto& list : lookupLists_)
                if (NamesItem(*list, value)) naming.insert(list.get());
        } else if (!value.empty()) {
            const std::string slip = value_reading::Slip(reading, value);
            if (!slip.empty()) slips.push_back(at() + ": " + value_reading::Element("Value", value) + " " + slip);
        }
        SetValueAssumption(code, appliedCode, value, valueListCode);
        LoadedAssumption& loaded = loadedAssumptions_[index];
        if (reading == Reading::kListItem) {
            if (const LookupList* list = LookupListOfAssumption(code); list != nullptr && naming.count(list) == 0) {
                const std::string slip = UnknownItemSlip(*list, value);
                if (value.empty()) {
                    loaded.emptyReadsAs = "the first item of " + list->GetCode() +
                                          (list->Names().empty() ? std::string() : ", " + list->Names()[0]);
                } else {
                    slips.push_back(at() + ": " + value_reading::Element("Value", value) + " " + slip);
                }
                unknownListTexts_.insert({list->GetCode(), value});
            }
        } else {
            loaded.emptyReadsAs = value_reading::EmptyReadsAs(reading);
            loaded.noDate = reading == Reading::kDate && !value.empty() &&
                            ReadDateText(value).form == DateTextReading::kNoDate;
        }
        loaded.empty = value.empty() && reading != Reading::kOwn && reading != Reading::kText;
        loaded.slips = std::move(slips);
    };
    // Sizes (`sized`) and loads a table element, keeping what it does not
    // read as written; a store outside the table that a missing index
    // explains is refused naming that index.
    const auto applyTable = [&](int appliedCode, const DOMElement* table, bool sized) {
        const std::size_t index = applied(appliedCode, true, std::string());
        TableLook look;
        look.name = code;
        look.place = at();
        look.code = appliedCode;
        std::string cellList;
        look.reading = readingOf(appliedCode, true, std::string(), &cellList);
        look.ownCells = look.reading == Reading::kOwn;
        look.sized = sized;
        if (look.reading == Reading::kListItem) {
            // As the set reads such cells: the list of the code, else the first.
            const LookupList* list = LookupListOrFirst(cellList);
            look.listSlip = [this, list](const std::string& text) {
                return list == nullptr ? std::string() : ListItemSlip(*list, text);
            };
        }
        TableShape shape = LookAtTable(table, look);
        loadedAssumptions_[index].slips = std::move(shape.slips);
        loadedAssumptions_[index].lowest = std::move(shape.lowest);
        if (look.reading == Reading::kListItem) {
            if (const LookupList* list = LookupListOrFirst(cellList))
                for (const DOMElement* cell : xmldom::Children(table, "Cell"))
                    for (const DOMElement* element : xmldom::Children(cell, "Value")) {
                        const std::string value = ValueText(element);
                        if (!NamesItem(*list, value)) unknownListTexts_.insert({list->GetCode(), value});
                    }
        }
        try {
            if (sized) SizeMatrix(code, appliedCode, table);
            LoadCells(code, appliedCode, table);
        } catch (const std::out_of_range& error) {
            if (shape.missingIndexError.empty() || !IsStoreOutside(error.what(), code)) throw;
            throw std::out_of_range(shape.missingIndexError);
        }
    };
    for (const DOMElement* child : xmldom::Children(element)) {
        const std::string tag = xmldom::Name(child);
        if (tag == "Code") {
            code = ValueText(child);
            isOverridden = false;
        } else if (tag == "Datatype") {
            datatypeText = ValueText(child);
            datatype = DataTypeCode(datatypeText);
        } else if (tag == "ListCode") {
            listCode = ValueText(child);
        } else if (tag == "IsOverridden") {
            if (overrideMode) {
                const std::string text = ValueText(child);
                isOverridden = text == "TRUE" || text == "True";
                name_findings::CheckSwitch("Assumptions::LoadAssumption", __LINE__,
                                           (place.empty() ? "" : place + ", ") + "assumption " + code, tag, text,
                                           isOverridden, "the override is not applied");
            }
        } else if (tag == "Value") {
            const std::string value = ValueText(child);
            if (!overrideMode) {
                applyValue(datatype, value, listCode);
                listCode.clear();
            } else if (isOverridden) {
                applyValue(recordedDatatype(code), value, std::string());
                overriddenAssumptions_.insert(code);
            }
        } else if (IsTableTag(tag)) {
            if (!overrideMode) {
                applyTable(datatype, child, true);
            } else if (isOverridden && tag != "Matrix1DSpectrum") {
                // The deal's cells overwrite cells of the table the model sized.
                overriddenAssumptions_.insert(code);
                applyTable(recordedDatatype(code), child, false);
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
            cellCode = DataTypeCode(ValueText(child));
        } else if (tag == "Cell") {
            for (const DOMElement* part : xmldom::Children(child)) {
                const std::string partTag = xmldom::Name(part);
                if (partTag == "IDX1") {
                    idx1 = AtoiLike(ValueText(part));
                } else if (partTag == "IDX2") {
                    idx2 = AtoiLike(ValueText(part));
                } else if (partTag == "IDX3") {
                    idx3 = AtoiLike(ValueText(part));
                } else if (partTag == "MinInclusive") {
                    minInclusive = ValueText(part);
                } else if (partTag == "Value") {
                    const std::string value = ValueText(part);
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
                    key1 = ValueText(part);
                } else if (partTag == "Key2") {
                    key2 = ValueText(part);
                } else if (partTag == "Value") {
                    if (code == 10) {
                        SetMapCell(name, 10, cellCode, ValueText(part), key1, std::string());
                    } else if (code == 11) {
                        SetMapCell(name, 11, cellCode, ValueText(part), key1, key2);
                    }
                }
            }
        } else if (tag == "ExternalSource") {
            for (const DOMElement* file : xmldom::Children(child, "File")) {
                if (ReadsLargeTablesFromCache()) {
                    cachedLargeAssumptions_.insert(name);
                } else {
                    LoadCellAssumption(name, code, cellCode, LargeAssumptionFolder() + ValueText(file));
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
                code = ValueText(part);
            } else if (tag == "Value") {
                valuesByOmission_[code] = ValueText(part);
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
                indexes.insert(AtoiLike(ValueText(index)));
            }
        } else if (tag == "ExternalSource") {
            const DOMElement* file = xmldom::FirstChild(child, "File");
            if (!file) continue;
            if (ReadsLargeTablesFromCache()) return 0;
            TimeProfiler::Section section("LARGE_ASSUMPTION", "Assumptions::GetSizeDimMatrix");
            const std::string path = LargeAssumptionFolder() + ValueText(file);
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
            if (const DOMElement* listCode = xmldom::FirstChild(dim, "ListCode")) return ValueText(listCode);
        }
    }
    return std::string();
}

int Assumptions::CountCellsPerIndex(const DOMElement* element, std::map<int, int>& counts) const {
    // A cell without IDX1 is counted under the index it is stored at: the
    // one carried over from the cell before.
    int idx1 = 0;
    for (const DOMElement* cell : xmldom::Children(element, "Cell")) {
        for (const DOMElement* index : xmldom::Children(cell, "IDX1")) idx1 = AtoiLike(ValueText(index));
        ++counts[idx1];
    }
    return 0;
}
