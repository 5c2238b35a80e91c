/*
 * Does the work behind the loan readers that their inline paths leave out. An index, list key or
 * map key that the inline check cannot settle comes here and is read silently, noted in the run's
 * current findings, or refused with an exception. The findings are null outside a run, so their
 * uses test for that, and a refusal does not depend on them. The readers are declarations that
 * link themselves into one chain as they are constructed, and InScope tells whether a
 * declaration's scope belongs to a model.
 */
#include "engine/loan_reads.h"

#include <algorithm>
#include <stdexcept>

#include "config/assumption_list.h"
#include "config/assumptions.h"
#include "config/value_reading.h"
#include "core/c_space.h"
#include "core/data_field.h"
#include "core/data_field_columns.h"
#include "core/lookup_list.h"
#include "engine/list_item_reads.h"
#include "engine/loan_read_findings.h"
#include "engine/table_read_detail.h"

namespace loan_read {

namespace {

// The first declaration; each new one goes before it. Constant-initialised:
// the declarations of other files may be constructed before this file's.
constinit const Declared* first = nullptr;

// The list whose item's ID a code is: the list of the loan's LIST column it
// was read from (the cell, or the tape cell it was derived from), else the
// one its declaration names.
const LookupList* ListOf(const Index& i, const std::vector<const DataFieldBase*>& sources, const Dim& dim,
                         const Assumptions* assumptions) {
    // The order decides: the cell's own list wins over a source column's, and that over the
    // declared one. A null cell casts to null, so a code read from no cell falls through to the
    // declared list.
    if (const auto* column = dynamic_cast<const DataFieldList*>(i.cell); column != nullptr && column->list_ != nullptr)
        return column->list_;
    for (const DataFieldBase* source : sources)
        if (const auto* column = dynamic_cast<const DataFieldList*>(source);
            column != nullptr && column->list_ != nullptr)
            return column->list_;
    if (!dim.list.empty() && assumptions != nullptr) return assumptions->FindFieldList(std::string(dim.list));
    // Null leaves the caller unable to tell that ID 0 is an item, so it treats a 0 as no code.
    return nullptr;
}

// A row past the column's end counts as empty; the count is tested first so that IsNull is not
// asked about such a row.
bool Empty(const DataFieldBase& column, int row) { return row >= column.RowCount() || column.IsNull(row); }

// Whether a text has blanks around it, a no-break space among them.
bool HasBlanksAround(std::string_view text) {
    // front() and back() are undefined on an empty view.
    if (text.empty()) return false;
    return IsCSpace(text.front()) || IsCSpace(text.back()) || text.starts_with("\xC2\xA0") ||
           text.ends_with("\xC2\xA0");
}

// The text without the blanks around it, no-break spaces among them.
std::string_view Trimmed(std::string_view text) {
    // Ordinary blanks and no-break spaces may alternate, so one is taken per turn: blank, no-break
    // space, blank before "BR" takes three turns, removing 1, 2 and 1 bytes. The no-break space is
    // two bytes in UTF-8.
    for (;;) {
        if (!text.empty() && IsCSpace(text.front()))
            text.remove_prefix(1);
        else if (text.starts_with("\xC2\xA0"))
            text.remove_prefix(2);
        else
            break;
    }
    for (;;) {
        if (!text.empty() && IsCSpace(text.back()))
            text.remove_suffix(1);
        else if (text.ends_with("\xC2\xA0"))
            text.remove_suffix(2);
        else
            break;
    }
    // Still a view into the caller's text, valid only as long as that text is.
    return text;
}

// The name of an item of `list` that `key` matches only in letter case or
// with blanks around it; empty when none does.
std::string LooseItem(const LookupList& list, std::string_view key) {
    // Only the key is trimmed; item names are compared as they stand, and the first match in list
    // order is returned.
    const std::string_view trimmed = Trimmed(key);
    for (const std::string& name : list.Names())
        if (value_reading::SameIgnoringCase(name, trimmed)) return name;
    return {};
}

// The loan's cell as a failure or finding names it ("propProvince ID 0
// (WC)").
std::string CellNamed(const DataFieldBase& column, int row) {
    // Past the column's end there is no cell to show, so the column's name stands alone.
    return row < column.RowCount() ? table_read_detail::CellText(column, row) : column.Name();
}

}  // namespace

Declared::Declared(Kind kind, Scope scope, std::string_view what) : kind_(kind), scope_(scope), what_(what) {
    // Pushed to the front, so All() walks in reverse order of construction. Nothing unlinks a
    // declaration and what_ is only a view, so both the object and its text must outlive any walk.
    next_ = first;
    first = this;
}

const Declared* Declared::All() { return first; }

bool InScope(const Scope& scope, const AssumptionList& model) {
    // Lists and fragments are matched by address, not by content, so the scope's function must
    // return the very object the model uses. A scope with neither pointer set belongs to any
    // model.
    if (scope.list != nullptr) return &scope.list() == &model;
    if (scope.fragment == nullptr) return true;
    const AssumptionFragment& fragment = scope.fragment();
    const std::vector<const AssumptionFragment*>& spliced = model.Fragments();
    return std::find(spliced.begin(), spliced.end(), &fragment) != spliced.end();
}

SlotRead::SlotRead(Scope scope, std::string_view table, std::initializer_list<Dim> dims)
    : SlotRead(scope, table, dims, Options{}) {}

SlotRead::SlotRead(Scope scope, std::string_view table, std::initializer_list<Dim> dims, Options options)
    : Declared(Kind::kTable, scope, table), options_(options) {
    // Checked before the loop below writes, so dims_ cannot be overrun. For a declaration at
    // namespace scope the throw ends the program at its start.
    if (dims.size() == 0 || dims.size() > dims_.size())
        throw std::logic_error("a table read has one to three dimensions: " + std::string(table));
    // columns_ gets an entry even for a dimension without a column, an empty name, so that
    // columns()[d] stays in step with dim(d).
    for (const Dim& dim : dims) {
        dims_[dimensionCount_++] = dim;
        columns_.push_back(dim.column);
    }
}

// Returning lets At go on to read the slot, so that is allowed only for index 0 of a vector with
// entries. With size 5, index 5 or -1 goes straight to the failure; index 0 returns unless a list
// item has ID 0 and the loan's cell is filled or no cell is known.
void SlotRead::Missed(const void* vector, std::size_t size, Index i, int dimension, int row,
                      std::string_view suffix) const {
    // A dimension beyond the declared ones takes the last: dimension 2 of a read declared with two
    // uses dims_[1].
    const Dim& dim = dims_[static_cast<std::size_t>(std::min<int>(dimension, static_cast<int>(dimensionCount_) - 1))];
    LoanReadFindings* findings = LoanReadFindings::Current();
    const Assumptions* assumptions = findings != nullptr ? findings->assumptions() : nullptr;
    // The loan's cells the index comes from, and the first that is filled.
    std::vector<const DataFieldBase*> sources;
    // Sources may come back empty for a column derived by another table's read; then nothing
    // counts as filled and slot 0 is not noted here.
    if (i.cell != nullptr)
        sources = findings != nullptr ? findings->Sources(*i.cell) : std::vector<const DataFieldBase*>{i.cell};
    const LookupList* list = i.from == From::kCode ? ListOf(i, sources, dim, assumptions) : nullptr;
    const auto filled = std::find_if(sources.begin(), sources.end(),
                                     [row](const DataFieldBase* column) { return !Empty(*column, row); });
    const DataFieldBase* given = filled != sources.end() ? *filled : nullptr;
    // Slot 0, which no Cell gives, of a table numbered from 1: where a loan
    // without a code reads.
    if (i.value == 0 && size > 0) {
        // An item of ID 0 is a code like any other: the table has no slot
        // for it.
        const bool item = list != nullptr && list->CarriesValue(0) && (i.cell == nullptr || given != nullptr);
        // An empty cell reads slot 0 even where the list has an item of ID 0, since the loan did
        // not name that item.
        if (!item) {
            if (i.from == From::kCode && !i.derived && given != nullptr && !options_.zeroIsNeutral &&
                findings != nullptr && assumptions != nullptr && !findings->Unmoved(table()))
                findings->NoteSlotZero(SlotZeroFinding(*assumptions, suffix, dimension, given->Name()), row);
            // The conditions above decide only whether the read is noted; bands, places and fixed
            // numbers return here too and read slot 0.
            return;
        }
    }
    TableReadFailure::Read read;
    read.vector = vector;
    read.size = size;
    read.index = i.value;
    read.row = row;
    read.dimension = dimension;
    // A value of several tape cells: the failure's text names each of them.
    read.cell = sources.size() == 1 ? sources.front() : i.cell;
    read.scenario = i.from == From::kScenario || i.from == From::kScenarioSlot;
    // A place also declares a list, but its index is a position and not an item's ID, so the list
    // is passed on for codes only.
    if (i.from == From::kCode) read.list = dim.list;
    table_read::Fail(options_.wording, table(), suffix, std::move(read));
}

std::string SlotRead::SlotZeroFinding(const Assumptions& assumptions, std::string_view suffix, int dimension,
                                      const std::string& column) const {
    // Dimensions count from 0 here and from 1 in the text: dimension 0 is IDX1.
    const std::string idx = "IDX" + std::to_string(dimension + 1);
    std::string name(table());
    name.append(suffix);
    std::string finding = idx + " 0 of " + name + " is a slot no Cell gives";
    std::string meaning = table_read_detail::IndexMeaning(assumptions, name, dimension);
    // The suffixed name is asked for first, so a variant's own meaning takes precedence over that
    // of its stem.
    if (meaning.empty()) meaning = table_read_detail::IndexMeaning(assumptions, std::string(table()), dimension);
    if (!meaning.empty()) finding += "; the loan's " + idx + " is its " + meaning;
    // The column is added only where the meaning does not already contain its name.
    if (meaning.find(column) == std::string::npos)
        finding += (meaning.empty() ? "; the loan's " + idx + " is read from its " : ", read from its ") + column;
    return finding;
}

ItemRead::ItemRead(Scope scope, std::string_view list, std::string_view column, Miss miss, std::string_view instead)
    : Declared(Kind::kList, scope, list), miss_(miss), instead_(instead) {
    columns_.push_back(column);
}

int ItemRead::ValueOf(const LookupList& list, std::string_view key, const DataFieldBase& column, int row, int fallBack,
                      std::string_view written) const {
    // Asks with -1 because fallBack is a value and not an index: a fallBack of 1 passed here would
    // come back as the second item and yield that item's code.
    const int index = IndexOf(list, key, column, row, -1, written);
    // Also covers a list with fewer codes than items, which gives fallBack without a note of its
    // own.
    if (index < 0 || index >= static_cast<int>(list.ValueCodes().size())) return fallBack;
    return list.ValueCodes()[static_cast<std::size_t>(index)];
}

bool ItemRead::Carries(const LookupList& list, int code, const DataFieldBase& column, int row) const {
    if (list.CarriesValue(code)) [[likely]]
        return true;
    // Leaves before the cell's text is built, which only the refusal uses.
    if (miss_ == Miss::kUnsaid) return false;
    const std::string cell = CellNamed(column, row);
    if (miss_ == Miss::kRefuse)
        ThrowNoListItem(list.GetCode(), row, "of ID " + std::to_string(code), std::string(instead_) + ": " + cell);
    // The finding names the column but neither the code nor the cell, so loans with different
    // unknown codes share one text.
    if (LoanReadFindings* findings = LoanReadFindings::Current())
        findings->NoteMissed(std::string(list.GetCode()) + " has no item of the ID the loan's " + column.Name() +
                                 " gives: " + std::string(instead_),
                             row);
    return false;
}

void ItemRead::Missing(const DataFieldBase& column, int row) const {
    if (miss_ == Miss::kUnsaid) return;
    // The reason follows the list's name directly, so a refusing declaration's text must bring its
    // own separator; the fallback's text below gets a colon.
    if (miss_ == Miss::kRefuse)
        ThrowNamedReadFailure(list(), row,
                              ": the loan's " + column.Name() + " leads to no item of " + std::string(list()) +
                                  std::string(instead_) + ": " + CellNamed(column, row));
    if (LoanReadFindings* findings = LoanReadFindings::Current())
        findings->NoteMissed("the loan's " + column.Name() + " leads to no item of " + std::string(list()) + ": " +
                                 std::string(instead_),
                             row);
}

void ItemRead::RefuseItemOfId(const LookupList& list, int id, const DataFieldBase& column, int row,
                              std::string_view why) const {
    // Throws whatever miss the declaration states, kUnsaid included, as the item was found and
    // only its ID is unusable.
    ThrowNamedReadFailure(list.GetCode(), row,
                          ": " + list.GetCode() + " item " + value_reading::Shown(list.GetNameOfValue(id)) +
                              " has ID " + std::to_string(id) + ", " + std::string(why) + ": " +
                              CellNamed(column, row));
}

// IndexOf comes here for an index of 0 or below, or for a padded cell. A plain match on the first
// item passes through with nothing said.
int ItemRead::Missed(const LookupList& list, std::string_view key, const DataFieldBase& column, int row, int index,
                     int fallBack, std::string_view written) const {
    LoanReadFindings* findings = LoanReadFindings::Current();
    // A found item is returned even under kRefuse. The blanks are noted under any kind of miss,
    // and one loan may cause both notes.
    if (index >= 0) {
        // Found, from a cell with blanks around it: read as the step took it.
        if (findings != nullptr && HasBlanksAround(written))
            findings->NoteMissed(std::string(list.GetCode()) + ": the loan's " + column.Name() +
                                     " has blanks around it, and the step takes its item from the text as written, "
                                     "blanks included",
                                 row);
        // A name no item has, which a step before entered as the first item:
        // the list reads it so.
        if (index == 0 && !list.Names(key) && miss_ != Miss::kUnsaid && findings != nullptr)
            findings->NoteMissed(std::string(list.GetCode()) + " has no item the loan's " + column.Name() +
                                     " names: the list reads it as its first item, " +
                                     value_reading::Shown(list.Names().empty() ? std::string() : list.Names().front()),
                                 row);
        return index;
    }
    if (miss_ == Miss::kUnsaid) return fallBack;
    // The loose match serves the wording only: a key "br 1" beside an item "BR 1" is still a miss
    // and gets the refusal or fallBack.
    const std::string loose = LooseItem(list, key);
    const std::string hint =
        loose.empty() ? std::string()
                      : " (the item " + value_reading::Shown(loose) + " differs only in letter case or blanks)";
    if (miss_ == Miss::kRefuse)
        ThrowNoListItem(list.GetCode(), row, value_reading::Shown(key),
                        std::string(instead_) + hint + ": " + CellNamed(column, row));
    if (findings != nullptr)
        findings->NoteMissed(std::string(list.GetCode()) + " has no item the loan's " + column.Name() + " names" +
                                 (loose.empty() ? "" : ", or one only in letter case or blanks") + ": " +
                                 std::string(instead_),
                             row);
    // Returned outside a run as well, where there are no findings to note the miss in.
    return fallBack;
}

// The words stay one unsplit string, separators included, and words() hands it out that way.
WordRead::WordRead(Scope scope, std::string_view column, std::string_view words) : Declared(Kind::kWord, scope, words) {
    columns_.push_back(column);
}

KeyRead::KeyRead(Scope scope, std::string_view map, std::string_view column, Miss miss, std::string_view instead)
    : Declared(Kind::kMap, scope, map), miss_(miss), instead_(instead) {
    columns_.push_back(column);
}

// Find returns null to the step once this returns, so a step declared kUnsaid or kFallBack must
// handle null.
void KeyRead::Missed(const std::string& key, const DataFieldBase& column, int row) const {
    if (miss_ == Miss::kUnsaid) return;
    if (miss_ == Miss::kRefuse)
        ThrowNamedReadFailure(map(), row,
                              ": " + std::string(map()) + " has no key " + value_reading::Shown(key) +
                                  std::string(instead_) + ": " + CellNamed(column, row));
    // The key is left out here, unlike in the refusal, so that loans with different missing keys
    // fall under one finding.
    if (LoanReadFindings* findings = LoanReadFindings::Current())
        findings->NoteMissed(
            std::string(map()) + " has no key the loan's " + column.Name() + " gives: " + std::string(instead_), row);
}

}  // namespace loan_read
