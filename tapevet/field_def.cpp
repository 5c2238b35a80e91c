/*
 * Builds a field's definition and, for a field with a list, keeps one atomic flag per list text,
 * which ListTakes sets when a checked cell holds that text.
 */
#include "tapevet/field_def.h"

#include <atomic>
#include <utility>

namespace {
std::atomic<int> fieldCounter{0};
}

FieldDef::FieldDef(std::string code, std::string name, EDatatype datatype)
    : FieldDef(std::move(code), std::move(name), datatype, nullptr) {}

FieldDef::FieldDef(std::string code, std::string name, EDatatype datatype, std::shared_ptr<ItemList> list)
    : list_(std::move(list)),
      code_(std::move(code)),
      name_(std::move(name)),
      datatype_(datatype),
      index_(fieldCounter.fetch_add(1)) {
    // Sized once, so the list must have its texts before the field is made. The flags start false;
    // without a list there are none.
    if (list_) held_ = std::make_unique<std::atomic<bool>[]>(list_->Texts().size());
}

bool FieldDef::ListTakes(const std::string& text) const {
    if (!list_) return false;
    const int slot = list_->TextSlot(text);
    if (slot < 0) return false;
    // Read first: the flag is written once, and the cache line stays shared.
    std::atomic<bool>& held = held_[static_cast<std::size_t>(slot)];
    // Relaxed order is enough: the flag guards no other data, and threads that store at once all
    // store true.
    if (!held.load(std::memory_order_relaxed)) held.store(true, std::memory_order_relaxed);
    return true;
}

std::string FieldDef::GetLastListItemName() const { return list_ ? list_->LastItemName() : std::string(); }

int FieldDef::CreatedCount() { return fieldCounter.load(); }
