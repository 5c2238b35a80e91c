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
#include "config/table_reading.h"
#include "core/codes.h"
#include "core/file_lines.h"
#include "core/time_profiler.h"

namespace {

using value_reading::Reading;

// The table tags of an "Assumption"; the kind itself comes from "Datatype".
bool IsTableTag(const std::string& tag) {
    return tag == "Matrix1D" || tag == "Matrix2D" || tag == "Matrix3D" || tag == "Matrix1DSpectrum" ||
           tag == "Map1D" || tag == "Map2D";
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

// The indexes of a store's refusal ("... [3][8]"); none for the standard
// library's text, which names none.
std::vector<int> StoredAt(std::string_view text) {
    std::vector<int> at;
    for (std::size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
        const std::size_t close = text.find(']', open);
        if (close == std::string_view::npos) break;
        at.push_back(AtoiLike(std::string(text.substr(open + 1, close - open - 1))));
    }
    return at;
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

void Assumptions::LoadAssumption(const ConfigElement& element, bool overrideMode, const std::string& place) {
    std::string code;
    std::string listCode;
    std::string datatypeText;
    int datatype = 0;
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
            if (!valueListCode.empty() && FindFieldList(valueListCode) == nullptr && !lookupLists_.empty())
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
    const auto applyTable = [&](int appliedCode, const ConfigElement& element, bool sized) {
        const std::size_t index = applied(appliedCode, true, std::string());
        const TableRead table = ReadTable(element, at(), appliedCode);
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
                for (const TableCell& cell : table.cells)
                    if (!NamesItem(*list, cell.value)) unknownListTexts_.insert({list->GetCode(), cell.value});
        }
        if (!sized) KeepTableOverride(code, appliedCode, table);
        if (sized) NoteTableDefinition(code, appliedCode, table);
        try {
            if (sized) SizeMatrix(code, appliedCode, table);
            LoadCells(code, appliedCode, table);
        } catch (const std::out_of_range& error) {
            if (shape.missingIndexError.empty() || !IsStoreOutside(error.what(), code)) throw;
            // The run ends before the bound assumptions' slips are told: the
            // Cells not read as written, which may be what left the index
            // out, go first (the missing index is the refusal's own text).
            for (const std::string& slip : table.slips)
                name_findings::AddValue("Assumptions::LoadAssumption", __LINE__, slip);
            throw std::out_of_range(shape.MissingIndexErrorFor(StoredAt(error.what())));
        }
    };
    code = element.ChildText("Code");
    datatypeText = element.ChildText("Datatype");
    datatype = DataTypeCode(datatypeText);
    listCode = element.ChildText("ListCode");
    if (!element.Has("Code")) {
        // Attributes are never read: a Code written as one leaves the
        // element without a name.
        name_findings::Add("Assumptions::LoadAssumption", __LINE__,
                           (place.empty() ? "" : place + ", ") + "an Assumption element has no Code: it is ignored");
        return;
    }
    if (overrideMode) {
        if (!OverrideApplies(element, at())) return;
        NameOverrideTypeTexts(code, at(), datatypeText, listCode);
    }
    // The Values, then the table; of each the last is read.
    const std::vector<ConfigElement> valueElements = element.Children("Value");
    for (std::size_t v = 0; v < valueElements.size(); ++v) {
        const std::string value = valueElements[v].Text();
        if (v + 1 < valueElements.size()) {
            ++values;
            continue;
        }
        if (!overrideMode) {
            applyValue(datatype, value, listCode);
        } else {
            applyValue(recordedDatatype(code), value, std::string());
            overriddenAssumptions_.insert(code);
        }
    }
    // The table of the last table tag, every element of that tag read whole
    // as one (a table written in parts, or a stale copy whose cells are
    // then named given twice); a table of another tag is named.
    std::vector<std::string> tableTags;
    for (const ConfigElement& child : element.Children())
        if (const std::string tag = child.Tag(); IsTableTag(tag)) {
            std::erase(tableTags, tag);
            tableTags.push_back(tag);
        }
    if (tableTags.empty()) return;
    const ConfigElement table = element.Child(tableTags.back());
    for (std::size_t t = 0; t + 1 < tableTags.size(); ++t)
        name_findings::AddValue("Assumptions::LoadAssumption", __LINE__,
                                at() + ": it holds a " + tableTags[t] + " and a " + tableTags.back() +
                                    ": the last, the " + tableTags.back() + ", is read, the " + tableTags[t] +
                                    " is ignored");
    if (!overrideMode) {
        applyTable(datatype, table, true);
    } else if (table.Tag() == "Matrix1DSpectrum") {
        name_findings::Add("Assumptions::LoadAssumption", __LINE__,
                           at() + ": a Matrix1DSpectrum is not overridden: its cells are ignored, the model's "
                                  "spectra stand");
    } else {
        // The deal's cells overwrite cells of the table the model sized.
        overriddenAssumptions_.insert(code);
        applyTable(recordedDatatype(code), table, false);
    }
}

bool Assumptions::OverrideApplies(const ConfigElement& element, const std::string& at) {
    if (!element.Has("IsOverridden")) {
        name_findings::Add("Assumptions::LoadAssumption", __LINE__,
                           at + ": it has no IsOverridden: the override is not applied");
        return false;
    }
    return element.Placed(at).Switch("IsOverridden", "the override is not applied", "True");
}

std::string Assumptions::DealOverride(const std::string& name) const {
    std::string value;
    for (const ConfigElement& group : dealOverrides_.section.Children("AllowedToOverrideAssumptions"))
        for (const ConfigElement& element : group.Children("Assumption")) {
            if (!element.Has("Code") || element.ChildText("Code") != name) continue;
            if (!OverrideApplies(element, dealOverrides_.place + ", assumption " + name)) continue;
            // Of an element's Values the last is applied.
            if (const std::vector<ConfigElement> values = element.Children("Value"); !values.empty())
                value = values.back().Text();
        }
    return value;
}

void Assumptions::NameOverrideTypeTexts(const std::string& name, const std::string& place,
                                        const std::string& datatypeText, const std::string& listCode) const {
    const auto recorded = assumptionDatatypes_.find(name);
    if (recorded == assumptionDatatypes_.end()) return;
    const int datatype = recorded->second;
    if (!datatypeText.empty() && DataTypeCode(datatypeText) != datatype)
        name_findings::AddValue("Assumptions::LoadAssumption", __LINE__,
                                place + ": " + value_reading::Element("Datatype", datatypeText) +
                                    " is not read: an override is read as the model's assumption is, as " +
                                    DataTypeName(datatype));
    if (listCode.empty()) return;
    const LookupList* list = datatype == assumption_code::kList ? LookupListOfAssumption(name) : nullptr;
    if (list != nullptr && list->GetCode() == listCode) return;
    name_findings::AddValue("Assumptions::LoadAssumption", __LINE__,
                            place + ": " + value_reading::Element("ListCode", listCode) + " is not read: " +
                                (list != nullptr ? "an override is looked up in the list of the model's assumption, " +
                                                       list->GetCode()
                                                 : "the model's assumption is of data type " + DataTypeName(datatype) +
                                                       ", which reads no list"));
}

void Assumptions::LoadCells(const std::string& name, int code, const TableRead& table) {
    RecordAssumptionDatatype(name, code);
    for (const TableCell& cell : table.cells) {
        switch (code) {
            case 6:
                SetMatrixCell(name, 6, cell.value, cell.at[0], 0, 0);
                break;
            case 7:
                SetMatrixCell(name, 7, cell.value, cell.at[0], cell.at[1], 0);
                break;
            case 8:
                SetMatrixCell(name, 8, cell.value, cell.at[0], cell.at[1], cell.at[2]);
                break;
            case 9:
                SetSpectrumCell(name, 9, cell.value, cell.at[0], cell.bound);
                break;
            default:
                break;
        }
    }
    const int cellCode = table.cellDatatype.empty() ? 3 : DataTypeCode(table.cellDatatype);
    for (const TableKeyValue& entry : table.keyValues) {
        if (code == 10 || code == 11) NameMapKeySlips(name, code, cellCode, entry.key1, entry.key2, table.place);
        if (code == 10) {
            SetMapCell(name, 10, cellCode, entry.value, entry.key1, std::string());
        } else if (code == 11) {
            SetMapCell(name, 11, cellCode, entry.value, entry.key1, entry.key2);
        }
    }
    if (table.externalFile) {
        LoadExternalTable(name, code, cellCode, *table.externalFile, table.place);
        NameEntriesBesideFile(name, code, cellCode, table);
    }
}

void Assumptions::LoadValuesByOmission(const ConfigElement& element) {
    for (const ConfigElement& entry : element.Children()) {
        const std::string code = entry.ChildText("Code");
        if (!entry.Has("Value")) continue;
        const auto [at, added] = valuesByOmission_.insert_or_assign(code, entry.ChildText("Value"));
        if (!added)
            name_findings::AddValue("Assumptions::LoadValuesByOmission", __LINE__,
                                    entry.Place() + ": the Code " + code +
                                        " is given a value by omission more than once: the last, " +
                                        value_reading::Element("Value", at->second) + ", is read");
    }
}

std::string Assumptions::GetValueByOmission(const std::string& code) const {
    auto it = valuesByOmission_.find(code);
    return it == valuesByOmission_.end() ? std::string() : it->second;
}

int Assumptions::GetSizeDimMatrix(const TableRead& table, int dimension) const {
    if (table.externalFile) {
        if (ReadsLargeTablesFromCache()) return 0;
        TimeProfiler::Section section("LARGE_ASSUMPTION", "Assumptions::GetSizeDimMatrix");
        const std::string path = LargeAssumptionFolder() + *table.externalFile;
        if (!std::ifstream(path)) throw "Error calculating dim max large assumptions";
        return CountFileLines(path) + 1;
    }
    const std::size_t d = static_cast<std::size_t>(std::clamp(dimension, 1, 3) - 1);
    return static_cast<int>(table.givenIndexes[d].size()) + 1;
}

std::string Assumptions::GetDimListCode(const TableRead& table, int dimension) const {
    return dimension == 1 ? table.dimListCodes[0] : table.dimListCodes[1];
}

int Assumptions::CountCellsPerIndex(const TableRead& table, std::map<int, int>& counts) const {
    // A Cell without a Value is left out: it makes no band, though the
    // spectrum of its index is there.
    for (const TableCell& cell : table.cells) ++counts[cell.at[0]];
    for (const auto& at : table.cellsWithoutValue) counts.emplace(at[0], 0);
    return 0;
}
