#pragma once
// The process-wide registry of live data-field columns. It is told of every
// column's creation and destruction; its only visible effect is records in
// the debug log. Columns of different chunks share names, so an entry names
// the latest column registered under it. Columns are created and destroyed on
// the main thread only, so the registry takes no lock.

#include <string>
#include <unordered_map>

class DataFieldBase;

namespace rmbs::data {

class ReferencerDataField {
public:
    virtual ~ReferencerDataField() = default;

    static ReferencerDataField& Instance();

    static void notifyDataFieldCreation(DataFieldBase* column);
    static void notifyDataFieldDestruction(const std::string& name);

    std::unordered_map<std::string, DataFieldBase*> entries_;
};

}  // namespace rmbs::data
