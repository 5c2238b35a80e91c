#pragma once
// What a field of the data tape is: its code, name, data type and, for list
// fields, its list. Shared by the engine, the field's checks, its result
// record and its transformation rules.

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "tapevet/field_types.h"
#include "tapevet/item_list.h"
#include "tapevet/transformation_function.h"

class FieldDef : public TransformationField {
public:
    FieldDef(std::string code, std::string name, EDatatype datatype);
    FieldDef(std::string code, std::string name, EDatatype datatype, std::shared_ptr<ItemList> list);

    std::string GetCode() const { return code_; }
    const std::string& Code() const { return code_; }
    const std::string& Name() const { return name_; }
    EDatatype Datatype() const { return datatype_; }
    // Running number over every field defined in the process (the first is 0).
    int Index() const { return index_; }
    // The field's list; null for fields that are not list fields.
    const std::shared_ptr<ItemList>& List() const { return list_; }
    // Whether the field's list knows the text as an item name or alias
    // (false for a field without list).
    bool ListKnows(const std::string& text) const override { return list_ && list_->Contains(text); }
    // The same for the check of a cell, which notes that the field held the
    // text (on any thread).
    bool ListTakes(const std::string& text) const;
    // Whether a cell the list took held the text at `slot` of its Texts().
    bool Held(int slot) const { return held_[static_cast<std::size_t>(slot)].load(std::memory_order_relaxed); }
    // The list's last item name (see ItemList::LastItemName); empty without list.
    std::string GetLastListItemName() const;
    std::string LastListItemName() const override { return GetLastListItemName(); }

    // List values the list check refused, each once, in text order.
    const std::map<std::string, int>& InvalidItems() const { return invalidItems_; }
    void AddInvalidItem(const std::string& text) { invalidItems_.emplace(text, 0); }

    // Position of the field's cell in its engine's row.
    int Slot() const { return slot_; }
    void SetSlot(int slot) { slot_ = slot; }

    // Number of FieldDef objects created so far in the process.
    static int CreatedCount();

private:
    std::shared_ptr<ItemList> list_;
    std::unique_ptr<std::atomic<bool>[]> held_;  // per text of the list
    std::map<std::string, int> invalidItems_;
    std::string code_;
    std::string name_;
    EDatatype datatype_;
    int index_;
    int slot_ = -1;
};
