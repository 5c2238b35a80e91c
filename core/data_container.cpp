/*
 * Builds the columns of a chunk's loan table and answers for them by name, position or member. Two
 * vectors own the columns, input and calculated; an index beside each turns a name into a position
 * there, while the named members and the output list are plain pointers to the same objects. An
 * input field is first added, then bound to its member through the returned position; calculated
 * columns go straight into their members as they are created. Override lists store positions read
 * from the indexes, so they are filled after the columns exist. Taking storage and resetting share
 * the columns out over threads.
 */
#include "core/data_container.h"

#include "core/parallel_groups.h"

namespace {

// Configuration data type codes of the field definitions.
constexpr int kDecimalType = 0;
constexpr int kIntegerType = 1;
constexpr int kDateType = 2;
constexpr int kTextType = 3;
constexpr int kListType = 4;
constexpr int kBooleanType = 5;

// A name the index lacks, or a position outside the vector, gives null. The cast makes the single
// comparison enough: a negative position turns into a huge unsigned number and fails it too.
DataFieldBase* FindIn(const std::map<std::string, int>& index,
                      const std::vector<std::unique_ptr<DataFieldBase>>& columns,
                      const std::string& name) {
    auto it = index.find(name);
    if (it == index.end()) return nullptr;
    const auto position = static_cast<std::size_t>(it->second);
    return position < columns.size() ? columns[position].get() : nullptr;
}

}  // namespace

// Makes no columns yet; each one added later is built with this row count. The list source is kept
// as a bare pointer and is used again by AddInputField and RunMode, so it must outlive those
// calls.
DataContainer::DataContainer(const ListSource* assumptions, int rowCount)
    : assumptions_(assumptions), rowCount_(rowCount) {}

// Columns that already hold storage are left out while gathering, so a second call touches just
// those added since the first.
void DataContainer::AllocateColumnStorage() {
    if (rowCount_ <= 0) return;
    std::vector<DataFieldBase*> columns;
    for (const auto& column : inputFields_)
        if (column && !column->HasCellStorage()) columns.push_back(column.get());
    // The index runs over the gathered pointers, not over the positions in the table. Each entry
    // is a different column, so the threads never work on the same one.
    parallel_groups::ForEachGroupInBlocks(static_cast<int>(columns.size()), 1, rowCount_, [&columns](int i) {
        columns[static_cast<std::size_t>(i)]->TakeCellStorage();
    });
}

// Positions come out ascending. They fit another chunk's table only if that table created its
// calculated columns in the same order, since nothing here carries the names.
std::vector<int> DataContainer::CalculatedColumnsWithStorage() const {
    std::vector<int> positions;
    for (std::size_t i = 0; i < calculatedFields_.size(); ++i)
        if (calculatedFields_[i] && calculatedFields_[i]->HasCellStorage()) positions.push_back(static_cast<int>(i));
    return positions;
}

// The positions must be distinct, as CalculatedColumnsWithStorage gives them: storage is checked
// while gathering, before any is taken, so a repeated position would enter the work list twice.
// Columns that already hold storage are passed over.
void DataContainer::TakeCalculatedStorage(const std::vector<int>& positions) {
    if (rowCount_ <= 0) return;
    std::vector<DataFieldBase*> columns;
    for (int position : positions)
        if (DataFieldBase* column = GetCalculatedField(position); column && !column->HasCellStorage())
            columns.push_back(column);
    parallel_groups::ForEachGroupInBlocks(static_cast<int>(columns.size()), 1, rowCount_, [&columns](int i) {
        columns[static_cast<std::size_t>(i)]->TakeCellStorage();
    });
}

DataContainer::~DataContainer() = default;

// A position counts created columns, not definitions: a decimal, a table and an integer definition
// added in that order return 0, -1 and 1. The -1 case returns before anything is stored, so
// vector, index and count stay as they were. A repeated name makes a second column and points the
// index at it; the first stays in the vector at its old position.
int DataContainer::AddInputField(int datatypeCode, const std::string& name,
                                 const std::string& defaultText, const std::string& listCode) {
    std::unique_ptr<DataFieldBase> column;
    switch (datatypeCode) {
        case kDecimalType:
            column = std::make_unique<DataFieldDecimal>(rowCount_, false, true, defaultText, name);
            break;
        case kIntegerType:
            column = std::make_unique<DataFieldInteger>(rowCount_, false, defaultText, name);
            break;
        case kDateType:
            column = std::make_unique<DataFieldDate>(rowCount_, true, defaultText, name);
            break;
        case kBooleanType:
            column = std::make_unique<DataFieldBoolean>(rowCount_, false, defaultText, name);
            break;
        case kTextType:
        case kListType:
            // The list code outweighs the text type: type 3 with an empty code makes a text
            // column, while type 3 with a code, and type 4 with or without one, make a list
            // column.
            if (datatypeCode == kTextType && listCode.empty()) {
                column = std::make_unique<DataFieldText>(rowCount_, true, defaultText, name);
            } else {
                auto list = std::make_unique<DataFieldList>(rowCount_, defaultText, name);
                // A list code the assumption set does not hold leaves the
                // column without a list: its cells are then read as codes.
                LookupList* lookup =
                    assumptions_ != nullptr ? assumptions_->FindFieldList(listCode) : nullptr;
                // Done before the move, while the pointer still has the list class; afterwards
                // `list` is empty and `column` knows only the base class.
                list->SetLookupList(lookup, defaultText);
                column = std::move(list);
            }
            break;
        default:
            // Table types (6 to 11) make no column.
            return -1;
    }
    column->SetValueByOmissionFlag(defaultText);
    // Read before the append, so the old size is the new column's position: with 5 columns present
    // it gets position 5 and the count becomes 6.
    const int position = static_cast<int>(inputFields_.size());
    inputFields_.push_back(std::move(column));
    inputIndex_[name] = position;
    inputFieldCount_ = static_cast<int>(inputFields_.size());
    return position;
}

void DataContainer::BindInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
    // A table-type definition made no column (position -1): nothing to bind,
    // and the country hooks never see a position without a column.
    if (column == nullptr) return;
// Each listed field adds one link to an if-else chain that compares the name with the member's own
// spelling, so at most one member is set.
#define LUMO_BIND_MEMBER(member)     \
    if (name == #member) {           \
        member = column;             \
    } else
    // The empty braces are the body of the chain's last else. Without them the country hook below
    // would become that body and run only for names the chain does not know.
    LUMO_BASE_INPUT_FIELDS(LUMO_BIND_MEMBER) {}
#undef LUMO_BIND_MEMBER
    BindCountryInputField(name, position);
}

void DataContainer::ReservedFieldHook(const std::string& /*name*/) {}
void DataContainer::ReservedBindHook(const std::string& /*name*/, int /*position*/) {}
void DataContainer::BindCountryInputField(const std::string& /*name*/, int /*position*/) {}
void DataContainer::CreateCountryCalculatedFields(int /*runMode*/) {}
int DataContainer::ReservedFieldPosition(const std::string& /*name*/) { return -1; }
int DataContainer::ReservedFieldCount() { return 0; }
void DataContainer::InputFieldsBound() {}
TapeColumnsRead DataContainer::TapeColumnsTheModelReads() const {
    // Every result row begins with it.
    return {{"rowNumber", "the run ends when it writes the first result row"}};
}

void DataContainer::CreateCalculatedFields(int runMode) {
// The column name is the member's own spelling, so index entry and member cannot drift apart;
// renaming a member renames its column.
#define LUMO_ADD_DATE(member) member = AddCalculatedFieldDate(true, #member, "");
#define LUMO_ADD_INTEGER(member) member = AddCalculatedFieldInteger(true, #member, "");
#define LUMO_ADD_TEXT(member) member = AddCalculatedFieldText(true, #member, "");
#define LUMO_ADD_BOOLEAN(member) member = AddCalculatedFieldBoolean(true, #member, "FALSE");
// For decimals the first flag is `fill` and the second `reset`. The two ONE kinds share the
// default "1.0" and are both reset; they differ in `fill` alone.
#define LUMO_ADD_DECIMAL(member) member = AddCalculatedFieldDecimal(false, true, #member, "");
#define LUMO_ADD_DECIMAL_ONE(member) member = AddCalculatedFieldDecimal(true, true, #member, "1.0");
#define LUMO_ADD_DECIMAL_ONE_LATE(member) member = AddCalculatedFieldDecimal(false, true, #member, "1.0");
#define LUMO_ADD_DECIMAL_ZERO(member) member = AddCalculatedFieldDecimal(true, true, #member, "0.0");
    // The order of these lists fixes the positions of the base columns, and the country's columns
    // follow them. A country column that reuses a base name takes over the index entry, while the
    // base member still points at the base column.
    LUMO_BASE_CALC_DATE(LUMO_ADD_DATE)
    LUMO_BASE_CALC_INTEGER(LUMO_ADD_INTEGER)
    // Never reset: the manager decides it once per row (1 included, 0 not).
    cLoanCount = AddCalculatedFieldInteger(false, "cLoanCount", "1");
    LUMO_BASE_CALC_TEXT(LUMO_ADD_TEXT)
    LUMO_BASE_CALC_BOOLEAN(LUMO_ADD_BOOLEAN)
    LUMO_BASE_CALC_DECIMAL_NO_DEFAULT(LUMO_ADD_DECIMAL)
    LUMO_BASE_CALC_DECIMAL_ONE_FILLED(LUMO_ADD_DECIMAL_ONE)
    LUMO_BASE_CALC_DECIMAL_ONE_NOT_FILLED(LUMO_ADD_DECIMAL_ONE_LATE)
    LUMO_BASE_CALC_DECIMAL_ZERO_FILLED(LUMO_ADD_DECIMAL_ZERO)
#undef LUMO_ADD_DATE
#undef LUMO_ADD_INTEGER
#undef LUMO_ADD_TEXT
#undef LUMO_ADD_BOOLEAN
#undef LUMO_ADD_DECIMAL
#undef LUMO_ADD_DECIMAL_ONE
#undef LUMO_ADD_DECIMAL_ONE_LATE
#undef LUMO_ADD_DECIMAL_ZERO
    CreateCountryCalculatedFields(runMode);
}

namespace {

// Appends the column and returns it in its own class, so the adders need no cast. The objects live
// on the heap: when the vector grows, only the owning pointers move, and the returned pointer
// holds until the column is destroyed.
template <class Column>
Column* AppendCalculated(std::vector<std::unique_ptr<DataFieldBase>>& columns,
                         std::map<std::string, int>& index, const std::string& name,
                         std::unique_ptr<Column> column) {
    Column* raw = column.get();
    // Must come before the append, while the size is still the new column's position; an existing
    // entry of that name is overwritten.
    index[name] = static_cast<int>(columns.size());
    columns.push_back(std::move(column));
    return raw;
}

}  // namespace

DataFieldDate* DataContainer::AddCalculatedFieldDate(bool reset, const std::string& name,
                                                     const std::string& defaultText) {
    return AppendCalculated(calculatedFields_, calculatedIndex_, name,
                            std::make_unique<DataFieldDate>(rowCount_, reset, defaultText, name));
}

DataFieldInteger* DataContainer::AddCalculatedFieldInteger(bool reset, const std::string& name,
                                                           const std::string& defaultText) {
    return AppendCalculated(calculatedFields_, calculatedIndex_, name,
                            std::make_unique<DataFieldInteger>(rowCount_, reset, defaultText, name));
}

DataFieldDecimal* DataContainer::AddCalculatedFieldDecimal(bool fill, bool reset,
                                                           const std::string& name,
                                                           const std::string& defaultText) {
    return AppendCalculated(
        calculatedFields_, calculatedIndex_, name,
        std::make_unique<DataFieldDecimal>(rowCount_, fill, reset, defaultText, name));
}

DataFieldText* DataContainer::AddCalculatedFieldText(bool reset, const std::string& name,
                                                     const std::string& defaultText) {
    return AppendCalculated(calculatedFields_, calculatedIndex_, name,
                            std::make_unique<DataFieldText>(rowCount_, reset, defaultText, name));
}

DataFieldBoolean* DataContainer::AddCalculatedFieldBoolean(bool fill, const std::string& name,
                                                           const std::string& defaultText) {
    return AppendCalculated(calculatedFields_, calculatedIndex_, name,
                            std::make_unique<DataFieldBoolean>(rowCount_, fill, defaultText, name));
}

DataFieldList* DataContainer::AddCalculatedFieldList(bool /*flag*/, const std::string& name,
                                                     const std::string& defaultText) {
    return AppendCalculated(calculatedFields_, calculatedIndex_, name,
                            std::make_unique<DataFieldList>(rowCount_, defaultText, name));
}

// The position is read once, here, so the column must already exist; a later column of the same
// name does not change what is listed.
void DataContainer::AddOverriddenInputField(const std::string& name) {
    overriddenInput_.push_back(inputIndex_[name]);
    ++overriddenInputCount_;
}

void DataContainer::AddOverriddenCalculatedField(const std::string& name) {
    overriddenCalculated_.push_back(calculatedIndex_[name]);
    ++overriddenCalculatedCount_;
}

DataFieldBase* DataContainer::GetInputField(const std::string& name) const {
    return FindIn(inputIndex_, inputFields_, name);
}

DataFieldBase* DataContainer::GetCalculatedField(const std::string& name) const {
    return FindIn(calculatedIndex_, calculatedFields_, name);
}

DataFieldBase* DataContainer::GetField(const std::string& name) const {
    if (DataFieldBase* input = GetInputField(name)) return input;
    return GetCalculatedField(name);
}

// Null for a position out of range, so the -1 of AddInputField can be passed in unchecked.
DataFieldBase* DataContainer::GetInputField(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= inputFields_.size()) return nullptr;
    return inputFields_[static_cast<std::size_t>(position)].get();
}

DataFieldBase* DataContainer::GetCalculatedField(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= calculatedFields_.size()) return nullptr;
    return calculatedFields_[static_cast<std::size_t>(position)].get();
}

// Prefers the calculated column, the reverse of GetField: for a name held by both indexes the
// output shows the calculated value, while GetField returns the input column.
void DataContainer::AddOutputField(const std::string& name) {
    if (DataFieldBase* calculated = GetCalculatedField(name)) {
        outputFields_.push_back(calculated);
    } else if (DataFieldBase* input = GetInputField(name)) {
        outputFields_.push_back(input);
    }
}

void DataContainer::SetFieldRIVisible(const std::string& name, bool flag) {
    if (DataFieldBase* column = GetCalculatedField(name)) column->SetRIVisible(flag);
}

void DataContainer::ResetCalculatedFields() {
    // By the name index: of two columns created under one name only the later
    // one is reset. Columns share nothing, so they are refilled on all
    // threads.
    std::vector<DataFieldBase*> columns;
    columns.reserve(calculatedIndex_.size());
    // "cLoanCount" is in this list too; the false reset flag it was created with is what keeps its
    // values, not an exception made here.
    for (const auto& entry : calculatedIndex_)
        if (DataFieldBase* column = GetCalculatedField(entry.second)) columns.push_back(column);
    parallel_groups::ForEachGroupInBlocks(static_cast<int>(columns.size()), 1, rowCount_,
                                          [&columns](int i) { columns[static_cast<std::size_t>(i)]->ResetToDefault(); });
}

// Works from the stored positions rather than the names, so it locks the very columns that were
// listed, even if a name has since moved to a later column.
void DataContainer::LockOverriddenFields() {
    for (int position : overriddenCalculated_)
        if (DataFieldBase* column = GetCalculatedField(position)) column->SetReadOnly();
    for (int position : overriddenInput_)
        if (DataFieldBase* column = GetInputField(position)) column->SetReadOnly();
}

// Runs over the same lists that declare the members, so a field added to a list is emptied here as
// well. "cLoanCount" stands outside the lists and needs its own line; members a derived class adds
// are not touched.
void DataContainer::ClearBaseMembers() {
#define LUMO_CLEAR_MEMBER(member) member = nullptr;
    LUMO_BASE_INPUT_FIELDS(LUMO_CLEAR_MEMBER)
    LUMO_BASE_CALC_DATE(LUMO_CLEAR_MEMBER)
    LUMO_BASE_CALC_INTEGER(LUMO_CLEAR_MEMBER)
    LUMO_BASE_CALC_TEXT(LUMO_CLEAR_MEMBER)
    LUMO_BASE_CALC_BOOLEAN(LUMO_CLEAR_MEMBER)
    LUMO_BASE_CALC_DECIMAL_NO_DEFAULT(LUMO_CLEAR_MEMBER)
    LUMO_BASE_CALC_DECIMAL_ONE_FILLED(LUMO_CLEAR_MEMBER)
    LUMO_BASE_CALC_DECIMAL_ONE_NOT_FILLED(LUMO_CLEAR_MEMBER)
    LUMO_BASE_CALC_DECIMAL_ZERO_FILLED(LUMO_CLEAR_MEMBER)
#undef LUMO_CLEAR_MEMBER
    cLoanCount = nullptr;
}

// Indexes, override positions and output pointers all refer to the two column vectors, so they
// must go together with them. Once the vectors are emptied the base members point at destroyed
// columns until the last call sets them to null; pointers a caller kept from the adders or lookups
// are invalid from then on.
void DataContainer::Clear() {
    inputIndex_.clear();
    calculatedIndex_.clear();
    overriddenInput_.clear();
    overriddenCalculated_.clear();
    outputFields_.clear();
    inputFields_.clear();
    calculatedFields_.clear();
    ClearBaseMembers();
}

int DataContainer::RunMode() const { return assumptions_ != nullptr ? assumptions_->RunMode() : 0; }
