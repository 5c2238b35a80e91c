/*
 * Keeps a map from column name to the column last created under that name, and drops the entry
 * when a column of that name goes. With the debug switch on, records are written before the map
 * changes, so a warning tells what the call found. The entries are plain pointers that the
 * registry does not own.
 */
#include "core/data_field_registry.h"

#include "core/data_field.h"
#include "core/debug_log.h"

namespace rmbs::data {

ReferencerDataField& ReferencerDataField::Instance() {
    // Never destroyed: columns of static tables may outlive any exit order.
    static ReferencerDataField* const instance = new ReferencerDataField();
    return *instance;
}

void ReferencerDataField::notifyDataFieldCreation(DataFieldBase* column) {
    static constexpr const char* kFunction = "rmbs::data::ReferencerDataField::notifyDataFieldCreation";
    std::string name = column->GetName();
    auto& entries = Instance().entries_;
    if (DebugLogEnabled) {
        rmbs::logWriter::WriteDebugRecord("Debug", kFunction, 14, "CREATE DATA FIELD: " + name);
        if (entries.count(name) != 0)
            rmbs::logWriter::WriteDebugRecord("Warning", kFunction, 19, "key already in map: " + name);
    }
    // Assigning replaces an earlier namesake's pointer. The move comes last because the records
    // above still read the name.
    entries[std::move(name)] = column;
}

void ReferencerDataField::notifyDataFieldDestruction(const std::string& name) {
    static constexpr const char* kFunction = "rmbs::data::ReferencerDataField::notifyDataFieldDestruction";
    auto& entries = Instance().entries_;
    if (DebugLogEnabled) {
        rmbs::logWriter::WriteDebugRecord("Debug", kFunction, 25, "DELETE DATA FIELD: " + name);
        if (entries.count(name) == 0)
            rmbs::logWriter::WriteDebugRecord("Warning", kFunction, 28, "key is not in map: " + name);
    }
    // Erasing goes by name alone, and an absent name is no error.
    entries.erase(name);
}

}  // namespace rmbs::data
