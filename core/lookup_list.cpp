#include "core/lookup_list.h"

#include <algorithm>

#include "core/int_text.h"

namespace {
const std::string kEmpty;
// A value code above this gets no entry in the value table (and looks up as
// item 0), so that one stray code cannot claim gigabytes.
constexpr int kLargestTabledCode = 1 << 24;
}  // namespace

LookupList::LookupList(const ListDefinition& definition) : code_(definition.code) {
    const std::vector<ListItem>& items = definition.items;
    bool hasIds = false;
    for (const ListItem& item : items) hasIds = hasIds || item.id.has_value();
    // An item without a display text prints its name: one before an item
    // with a display text takes its name as its text, so that the texts
    // after it stay with their items.
    std::size_t textsUpTo = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].value || !items[i].Taken(hasIds)) continue;
        hasDisplayTexts_ = true;
        textsUpTo = i + 1;
    }
    int index = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ListItem& item = items[i];
        if (!item.Taken(hasIds)) continue;
        SetName(*item.name, ++index);
        names_.push_back(*item.name);
        if (item.id) valueCodes_.push_back(static_cast<int>(AtolLike(*item.id)));
        if (item.value)
            displayTexts_.push_back(*item.value);
        else if (i + 1 <= textsUpTo)
            displayTexts_.push_back(*item.name);
        for (const std::string& alias : item.aliases) SetName(alias, index);
    }
    for (const auto& [name, item] : nameTable_)
        if (item == 0 && name != names_.front()) firstItemAliases_.push_back(name);
    if (!valueCodes_.empty()) BuildValueTable();
}

LookupList::LookupList(const LookupList& other) { *this = other; }

LookupList& LookupList::operator=(const LookupList& other) {
    if (this == &other) return *this;
    NameTable table = other.NameTableCopy();
    std::lock_guard lock(nameTableLock_);
    code_ = other.code_;
    // The index points at the keys of the table it replaces.
    index_.Clear(table.size());
    nameTable_ = std::move(table);
    IndexNewNames();
    names_ = other.names_;
    displayTexts_ = other.displayTexts_;
    valueCodes_ = other.valueCodes_;
    valueTable_ = other.valueTable_;
    hasDisplayTexts_ = other.hasDisplayTexts_;
    firstItemAliases_ = other.firstItemAliases_;
    return *this;
}

void LookupList::BuildValueTable() {
    // Sized for every code the items carry (at least one entry more than
    // there are items); negative codes have no entry, and a code that no
    // item carries maps to item 0.
    int largest = static_cast<int>(valueCodes_.size());
    for (int code : valueCodes_)
        if (code <= kLargestTabledCode) largest = std::max(largest, code);
    valueTable_.assign(static_cast<std::size_t>(largest) + 1, 0);
    for (std::size_t i = 0; i < valueCodes_.size(); ++i)
        if (valueCodes_[i] >= 0 && valueCodes_[i] <= largest)
            valueTable_[static_cast<std::size_t>(valueCodes_[i])] = static_cast<int>(i);
}

void LookupList::SetName(std::string_view name, int index) {
    const auto entry = nameTable_.insert_or_assign(std::string(name), index).first;
    index_.Put(entry->first, index);
}

void LookupList::IndexNewNames() {
    // The table only grows between clearings of the index, and every name
    // it gains is indexed at once, so an index of the same size lacks none.
    if (index_.Size() == nameTable_.size()) return;
    for (const auto& [name, index] : nameTable_) index_.Put(name, index);
}

int LookupList::GetIndex(std::string_view name, int defaultIndex) const {
    int index = defaultIndex;
    return index_.Find(name, index) ? index : defaultIndex;
}

int LookupList::GetValueOrDefault(std::string_view name, int defaultValue) const {
    const int index = GetIndex(name, -1);
    if (index < 0 || index >= static_cast<int>(valueCodes_.size())) return defaultValue;
    return valueCodes_[static_cast<std::size_t>(index)];
}

int LookupList::GetFirstValue() const { return valueCodes_.empty() ? 0 : valueCodes_.front(); }

int LookupList::ItemOfValue(int value) const {
    if (value < 0 || value >= static_cast<int>(valueTable_.size())) return 0;
    return valueTable_[static_cast<std::size_t>(value)];
}

const std::string& LookupList::GetNameOfValue(int value) const {
    const auto item = static_cast<std::size_t>(ItemOfValue(value));
    return item < names_.size() ? names_[item] : kEmpty;
}

const std::string& LookupList::GetDisplayNameOfValue(int value) const {
    const auto item = static_cast<std::size_t>(ItemOfValue(value));
    if (hasDisplayTexts_ && item < displayTexts_.size()) return displayTexts_[item];
    return item < names_.size() ? names_[item] : kEmpty;
}

bool LookupList::CarriesValue(int value) const {
    const auto item = static_cast<std::size_t>(ItemOfValue(value));
    return item < valueCodes_.size() && valueCodes_[item] == value;
}

int LookupList::IndexEntering(std::string_view name) {
    int index = 0;
    return index_.Find(name, index) ? index : Enter(name);
}

// Out of line, so that the look-up of a known name sets up no frame for it.
[[gnu::noinline]] int LookupList::Enter(std::string_view name) {
    std::lock_guard lock(nameTableLock_);
    // Another thread may have entered it since the look-up; try_emplace keeps
    // that entry, so each name is entered once. The index learns the name
    // before the lock is released: a look-up that follows this one (in the
    // order the lock, or a loop's end, sets) finds it without the lock.
    const auto [entry, entered] = nameTable_.try_emplace(std::string(name), 0);
    if (entered) index_.Put(entry->first, 0);
    return entry->second;
}

int LookupList::GetValue(std::string_view name) {
    const auto item = static_cast<std::size_t>(IndexEntering(name));
    return item < valueCodes_.size() ? valueCodes_[item] : 0;
}

bool LookupList::AliasesFirstItem(std::string_view name) const {
    return std::find(firstItemAliases_.begin(), firstItemAliases_.end(), name) != firstItemAliases_.end();
}

bool LookupList::Names(std::string_view name) const {
    int index = 0;
    return index_.Find(name, index) && (index != 0 || NamesFirstItem(name));
}

int LookupList::GetValue(std::string_view name, bool& named) {
    int index = 0;
    if (index_.Find(name, index)) {
        named = index != 0 || NamesFirstItem(name);
    } else {
        index = Enter(name);
        named = false;
    }
    const auto item = static_cast<std::size_t>(index);
    return item < valueCodes_.size() ? valueCodes_[item] : 0;
}

std::string LookupList::GetName(std::string_view name) {
    const auto item = static_cast<std::size_t>(IndexEntering(name));
    return item < names_.size() ? names_[item] : kEmpty;
}

std::string LookupList::GetDisplayName(std::string_view name) {
    const auto item = static_cast<std::size_t>(IndexEntering(name));
    if (hasDisplayTexts_ && item < displayTexts_.size()) return displayTexts_[item];
    return item < names_.size() ? names_[item] : kEmpty;
}

LookupList::NameTable LookupList::NameTableCopy() const {
    std::lock_guard lock(nameTableLock_);
    return nameTable_;
}

void LookupList::serialise(rmbs::global::OutputSerialisedStream& stream) const {
    using namespace rmbs::global;
    stream.writeString(code_);
    {
        std::lock_guard lock(nameTableLock_);
        writeUInt32(stream, static_cast<std::uint32_t>(nameTable_.size()));
        serialiseStringIntMapEntries(stream, nameTable_);
    }
    writeVectorString(stream, names_);
    writeVectorString(stream, displayTexts_);
    writeVectorInt32(stream, valueCodes_);
    writeVectorInt32(stream, valueTable_);
    writeFlag(stream, hasDisplayTexts_);
}

void LookupList::deserialise(rmbs::global::InputSerialisedStream& stream) {
    using namespace rmbs::global;
    std::lock_guard lock(nameTableLock_);
    stream.readString(code_);
    try {
        deserialiseStringIntMap(stream, nameTable_);
    } catch (...) {
        // What was read stays in the table, so the index must hold it too.
        IndexNewNames();
        throw;
    }
    IndexNewNames();
    readVectorString(stream, names_);
    readVectorString(stream, displayTexts_);
    readVectorInt32(stream, valueCodes_);
    readVectorInt32(stream, valueTable_);
    readFlag(stream, hasDisplayTexts_);
}
