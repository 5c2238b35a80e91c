#pragma once
// A named code list of the configuration: items with a name, an integer value
// code ("ID") and optionally a display text ("Value"), plus alias names that
// stand for an item.
//
// Lists are shared by the threads of the calculation loops. A look-up by name
// reads a hash index of the name table without any lock, so the threads of a
// loop that parse list cells never write to memory they share; only GetValue,
// GetName and GetDisplayName of a name the list does not know take the
// list's mutex, to enter it (as item 0) into the table and the index.
//
// Building (the constructor, deserialise, assignment) changes the item
// vectors, which the look-ups read without a lock, so it must not overlap
// look-ups on the same list: the engine builds lists while it reads the
// configuration and reads stored ones between the parallel loops over a
// chunk, on the calling thread.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_index.h"
#include "core/serialised_stream.h"

// One "Item" of a "List" element read whole, each part the value of its
// last element of that tag; a part the item does not give is absent.
struct ListItem {
    std::optional<std::string> name, id, value;
    std::vector<std::string> aliases;
    // How many "Name", "ID" and "Value" elements the item holds.
    int names = 0, ids = 0, values = 0;
    // Whether the list takes the item: it needs its Name, and its ID in a
    // list whose items have IDs (`listHasIds`). An item without them is left
    // out, so that the items after it keep their own IDs.
    bool Taken(bool listHasIds) const { return name && (id || !listHasIds); }
};

// A "List" element as its reader (config/list_reading.h) took it.
struct ListDefinition {
    std::string code;
    // Every "Item", in document order.
    std::vector<ListItem> items;
    // Each "File" of the Items' "ExternalSource": the number of items
    // before it. The configuration reads the files (config/list_file.h) into
    // items in these places before the list is built.
    std::vector<std::size_t> externalAfter;
    // Where the list stands, for what its reading names ("Country ITA,
    // Lists/List lstEmplType"); empty when it stands nowhere in particular.
    std::string place;
};

class LookupList : public rmbs::global::Serialisable {
public:
    using NameTable = std::map<std::string, int, std::less<>>;

    // An empty list, to be filled by deserialise.
    LookupList() = default;
    // Builds from a "List" element as it was read, the items of its files
    // among them (its externalAfter is not read). An item the list does not
    // take is left out, and an item without a display text among items with
    // them prints its name.
    explicit LookupList(const ListDefinition& definition);
    LookupList(const LookupList& other);
    LookupList& operator=(const LookupList& other);

    // Look-ups that never change the list.
    int GetIndex(std::string_view name, int defaultIndex) const;
    // Whether the name is one the list was built with (an item's name or
    // alias), not one entered as item 0.
    bool Names(std::string_view name) const;
    int GetValueOrDefault(std::string_view name, int defaultValue) const;
    // The first item's value code; 0 for a list without items.
    int GetFirstValue() const;
    // The item name of a value code; a code that no item carries (outside the
    // value table) gives the first item; the empty text for an empty list.
    const std::string& GetNameOfValue(int value) const;
    // The display text of a value code when the list has them, otherwise the
    // item name.
    const std::string& GetDisplayNameOfValue(int value) const;
    // Whether an item carries the value code (the look-ups above give the
    // first item for one none carries).
    bool CarriesValue(int value) const;

    // Look-ups that enter an unknown name into the name table as item 0.
    int GetValue(std::string_view name);
    // GetValue, and whether the name is one the list was built with (an
    // item's name or alias), not one entered as item 0.
    int GetValue(std::string_view name, bool& named);
    std::string GetName(std::string_view name);
    std::string GetDisplayName(std::string_view name);

    const std::string& GetCode() const { return code_; }
    int ItemCount() const { return static_cast<int>(valueCodes_.size()); }
    bool HasDisplayTexts() const { return hasDisplayTexts_; }
    const std::vector<std::string>& Names() const { return names_; }
    const std::vector<std::string>& DisplayTexts() const { return displayTexts_; }
    const std::vector<int>& ValueCodes() const { return valueCodes_; }
    const std::vector<int>& ValueTable() const { return valueTable_; }
    // A copy of the name table (known and entered names), taken under the lock.
    NameTable NameTableCopy() const;

    void serialise(rmbs::global::OutputSerialisedStream& stream) const override;
    // Reads into this list: name-table keys already present keep their index;
    // an empty stored value-code or value-table vector keeps the list's own.
    void deserialise(rmbs::global::InputSerialisedStream& stream);

private:
    // Item index of a name, entering it as item 0 when unknown.
    int IndexEntering(std::string_view name);
    // The slow half of it: enters the name under the lock unless another
    // thread already has.
    int Enter(std::string_view name);
    int ItemOfValue(int value) const;
    void BuildValueTable();
    // Makes a name stand for an item, in the table and the index (the caller
    // holds nameTableLock_ or has the list to itself).
    void SetName(std::string_view name, int index);
    // Indexes the names of the table that the index lacks.
    void IndexNewNames();
    // Whether a name that looks up as item 0 is one the list was built
    // with for it, not one entered.
    bool NamesFirstItem(std::string_view name) const {
        return (!names_.empty() && name == names_.front()) || (!firstItemAliases_.empty() && AliasesFirstItem(name));
    }
    bool AliasesFirstItem(std::string_view name) const;

    std::string code_;
    std::vector<std::string> names_;
    std::vector<std::string> displayTexts_;
    std::vector<int> valueCodes_;
    std::vector<int> valueTable_;
    bool hasDisplayTexts_ = false;
    // The aliases the list was built with for item 0 (its name is names_[0]).
    std::vector<std::string> firstItemAliases_;
    // Every name of nameTable_, pointing at its keys; what the look-ups read.
    NameIndex index_;
    // Guards nameTable_ and the writes to index_. On cache lines of their own:
    // entering a name writes them, and that must not take from the readers
    // the lines that hold the index and the vectors.
    alignas(64) mutable std::mutex nameTableLock_;
    NameTable nameTable_;
};
