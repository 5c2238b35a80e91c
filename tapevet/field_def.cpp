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
      index_(fieldCounter.fetch_add(1)) {}

std::string FieldDef::GetLastListItemName() const { return list_ ? list_->LastItemName() : std::string(); }

int FieldDef::CreatedCount() { return fieldCounter.load(); }
