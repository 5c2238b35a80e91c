#pragma once
// A named code list of the configuration: items with a name, an integer value
// code ("ID") and optionally a display text ("Value"), plus alias names that
// stand for an item.
//
// Lists are shared by the threads of the calculation loops. Every look-up
// reads the name table under a shared lock; GetValue, GetName and
// GetDisplayName enter an unknown name (as item 0) under the list's exclusive
// lock. The other vectors never change after building, so the look-ups by
// value code take no lock.

#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_mostly_mutex.h"
#include "core/serialised_stream.h"

#include <xercesc/util/XercesDefs.hpp>
XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

class LookupList : public rmbs::global::Serialisable {
public:
    using NameTable = std::map<std::string, int, std::less<>>;

    // An empty list, to be filled by deserialise.
    LookupList() = default;
    // Builds from a "List" element; an "ExternalSource" reads
    // <folderPath><code>.csv.
    LookupList(const xercesc::DOMElement* element, const std::string& folderPath);
    LookupList(const LookupList& other);
    LookupList& operator=(const LookupList& other);

    // Appends the items of an external CSV file (name,code per line); a file
    // that cannot be opened adds nothing.
    void LoadCellAssumption(const std::string& path);
    // Appends one item from one line (line end included or not). A code that
    // is no number throws std::invalid_argument "invalid stol argument".
    void ParseExternalLine(std::string_view line, int& index);

    // Look-ups that never change the list.
    int GetIndex(std::string_view name, int defaultIndex) const;
    int GetValueOrDefault(std::string_view name, int defaultValue) const;
    // The first item's value code; 0 for a list without items.
    int GetFirstValue() const;
    // The item name of a value code; a code that no item carries (outside the
    // value table) gives the first item; the empty text for an empty list.
    const std::string& GetNameOfValue(int value) const;
    // The display text of a value code when the list has them, otherwise the
    // item name.
    const std::string& GetDisplayNameOfValue(int value) const;

    // Look-ups that enter an unknown name into the name table as item 0.
    int GetValue(std::string_view name);
    std::string GetName(std::string_view name);
    std::string GetDisplayName(std::string_view name);

    const std::string& GetCode() const { return code_; }
    int ItemCount() const { return static_cast<int>(valueCodes_.size()); }
    bool HasDisplayTexts() const { return hasDisplayTexts_; }
    const std::vector<std::string>& Names() const { return names_; }
    const std::vector<std::string>& DisplayTexts() const { return displayTexts_; }
    const std::vector<int>& ValueCodes() const { return valueCodes_; }
    const std::vector<int>& ValueTable() const { return valueTable_; }
    // A copy of the name table, taken under the lock.
    NameTable NameTableCopy() const;

    void serialise(rmbs::global::OutputSerialisedStream& stream) const override;
    // Reads into this list: name-table keys already present keep their index;
    // an empty stored value-code or value-table vector keeps the list's own.
    void deserialise(rmbs::global::InputSerialisedStream& stream);

private:
    // Item index of a name, entering it as item 0 when unknown.
    int IndexEntering(std::string_view name);
    int ItemOfValue(int value) const;
    void BuildValueTable();

    std::string code_;
    NameTable nameTable_;
    std::vector<std::string> names_;
    std::vector<std::string> displayTexts_;
    std::vector<int> valueCodes_;
    std::vector<int> valueTable_;
    bool hasDisplayTexts_ = false;
    mutable ReadMostlyMutex nameTableLock_;
};
