#pragma once
// Helpers shared by the loan-table unit tests: lookup lists built from small
// hand-written "List" elements, and temporary chunk-file folders.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/lookup_list.h"
#include "core/testing/definition_xml.h"
#include "core/xml_dom.h"

namespace loantabletest {

struct ListItem {
    std::string name;
    int id;
    std::string value;  // display text; empty for none
};

// A list with the given code and items, built from its configuration element.
inline std::unique_ptr<LookupList> MakeList(const std::string& code,
                                            const std::vector<ListItem>& items) {
    std::string xml = "<List><Code>" + code + "</Code><Items>";
    for (const ListItem& item : items) {
        xml += "<Item><Name>" + item.name + "</Name><ID>" + std::to_string(item.id) + "</ID>";
        if (!item.value.empty()) xml += "<Value>" + item.value + "</Value>";
        xml += "</Item>";
    }
    xml += "</Items></List>";
    return std::make_unique<LookupList>(definition_xml::List(xml));
}

// The smallest assumption set: lists registered by hand, a settable run mode.
class TestAssumptions : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return std::string(); }
    void SetDerivedAssumptions() override {}
    LookupList* AddList(std::unique_ptr<LookupList> list) { return RegisterLookupList(std::move(list)); }
};

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("lumo_loantable_" + name)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string Path(const std::string& stem) const { return (path_ / stem).string(); }

private:
    std::filesystem::path path_;
};

// Creates and binds one input column as the field-definition reader does.
inline int Define(DataContainer& table, int datatypeCode, const std::string& name,
                  const std::string& defaultText = "", const std::string& listCode = "") {
    const int position = table.AddInputField(datatypeCode, name, defaultText, listCode);
    table.BindInputField(name, position);
    return position;
}

}  // namespace loantabletest
