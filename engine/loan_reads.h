#pragma once
// The readers through which a step reads anything by a loan's value: a slot
// of an assumption table by a code, a band or the scenario; an item of a
// list by a text or a code of the loan; a word compared with a cell; an
// entry of a map by a key of the loan. Each reader is a declaration, an
// object at namespace scope beside the step that reads through it, naming
// what it reads (the table, list or map) and the loan's columns it reads
// through:
//
//   const loan_read::SlotRead kOccupancyHit{
//       kEdwOwn, "aOccupancyTypeHit", {loan_read::ByCode("iOccupancy_type")}};
//   ...
//   hit = kOccupancyHit(a.aOccupancyTypeHit, loan_read::Code(IN(iOccupancy_type), row), row);
//
// so that what a model reads through a loan's cells is known before the
// first loan (loan_read::Declared::All, engine/loan_reads_declared.h): the
// slots a table's code may fall on, the lists the steps need, the words they
// compare, the model page's table of what each column leads to. Nothing
// searches the prose of a model's list of assumptions for it.
//
// What a read does where the configuration does not give what the loan
// leads to:
//
// - A slot past a table, below it, or one no Cell gives (core/
//   table_slots.h) ends the run with the table, the loan, the index and the
//   loan's cells it was read from (engine/table_read_detail.h).
// - Slot 0 of a table numbered from 1, which no Cell gives: a loan whose
//   cells behind the code are empty reads it as the model reads a loan
//   without a code, unsaid; one whose cells give the code (a written 0, or
//   a code the step maps to 0) reads it too, and the run says so once per
//   table, dimension and column, with its tape rows; where the code is the
//   ID of a list's item and an item of that list has ID 0, the run ends
//   naming the item. A read the step floors (a hit of 0 taken as 1) says
//   nothing: no figure moves.
// - A list or map without the loan's item or key: the run ends naming the
//   list, the item and the loan's cells, or, where the model defines what a
//   loan reads then (the first item, key 1, a neighbour), reads that and
//   says so once per list and column with its tape rows. A key that matches
//   an item only in letter case or with blanks around it is named so.
//
// The said findings go to the run's LoanReadFindings (engine/
// loan_read_findings.h): a Warning record of the debug log each, and one
// counted line of standard error. The reads themselves allocate nothing and
// take no lock unless the loan is one to be said.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/c_space.h"
#include "core/data_field.h"
#include "core/lookup_list.h"
#include "core/table_slots.h"
#include "engine/algo_step_checks.h"

class AssumptionFragment;
class AssumptionList;
class Assumptions;

namespace loan_read {

// The part of the model that a read belongs to: a shared step, by the
// fragment of the assumption lists beside it (algo_country_base_reads.h,
// family_step_reads.h, common_step_reads.h), which each model that runs the
// step splices into its list; or a model's own steps, by its list
// (Assumptions<Model>::List). A model's reads are those of its list and of
// the fragments it splices.
struct Scope {
    const AssumptionList& (*list)() = nullptr;
    const AssumptionFragment& (*fragment)() = nullptr;
    constexpr Scope(const AssumptionList& (*own)()) : list(own) {}
    constexpr Scope(const AssumptionFragment& (*shared)()) : fragment(shared) {}
    // What every model's run may read (a filter of the configuration's).
    static constexpr Scope Everywhere() { return Scope(); }

private:
    constexpr Scope() = default;
};

// How one index of a table read is taken.
enum class From : std::uint8_t {
    kScenario,      // the scenario being run, by its value: the run's, never the loan's
    kScenarioSlot,  // the scenario being run, by its slot (1 AAA to 6 B)
    kFixed,         // a number of the step's own (the first entry, 1 or 2 by a flag)
    kBand,          // the band of a loan's figure: slot 0 is below the first band
    kPlace,         // the place of the loan's item in a list: slot 0 is the first item's
    kCode,          // a code the loan's cells give (a written code, a list item's ID)
};

// The declaration of one dimension of a table read: how its index is taken,
// the loan's column it is read from (a band's: the figure's; none for the
// scenario and a fixed number; "|" between two a step reads it from either
// of, "iCurr_val_type|iOrig_val_type") and, for a code that is the ID of an item of
// a list that no column of the loan carries, the list's Code.
struct Dim {
    From from = From::kFixed;
    std::string_view column = {};
    std::string_view list = {};
};
constexpr Dim ByScenario() { return {From::kScenario}; }
constexpr Dim ByScenarioSlot() { return {From::kScenarioSlot}; }
constexpr Dim ByFixed() { return {From::kFixed}; }
constexpr Dim ByBand(std::string_view column = {}) { return {From::kBand, column}; }
constexpr Dim ByPlace(std::string_view column, std::string_view list) { return {From::kPlace, column, list}; }
constexpr Dim ByCode(std::string_view column, std::string_view list = {}) { return {From::kCode, column, list}; }

// One index as the step took it for the loan: its value and the loan's
// column it was read from (null where none was).
struct Index {
    int value = 0;
    From from = From::kFixed;
    // The code was derived through a table read that said its own slot 0
    // (a rating read by a servicer's code): this read does not say it again.
    bool derived = false;
    const DataFieldBase* cell = nullptr;
};
inline Index Scenario(int value) { return {value, From::kScenario, false, nullptr}; }
inline Index Fixed(int value) { return {value, From::kFixed, false, nullptr}; }
// A band: the stored band value, truncated toward zero (TruncatedIndex);
// `figure`, the loan's column whose band it is, where the step has one.
inline Index Band(double band, const DataFieldBase* figure = nullptr) {
    return {TruncatedIndex(band), From::kBand, false, figure};
}
inline Index Band(int band, const DataFieldBase* figure = nullptr) { return {band, From::kBand, false, figure}; }
// The code the loan's cell of `column` gives (its item's ID in a LIST
// column).
inline Index Code(const DataFieldBase& column, int row) { return {column.GetInt(row), From::kCode, false, &column}; }
// A code the step derived from the loan's cell of `column`.
inline Index Code(int value, const DataFieldBase& column) { return {value, From::kCode, false, &column}; }
// A code derived from no single cell.
inline Index Code(int value) { return {value, From::kCode, false, nullptr}; }
// A code read from another table by the loan's cell of `column` (a rating
// by the servicer's code), whose read said its own slot 0: failures name
// the cell, and slot 0 of this table is not said again.
inline Index Derived(int value, const DataFieldBase& column) { return {value, From::kCode, true, &column}; }

// What a look-up does where the list or map lacks the loan's item or key.
enum class Miss : std::uint8_t {
    kRefuse,    // ends the run naming the list, the item and the loan's cells
    kFallBack,  // the step reads what the model defines for it, and the run says so
    kUnsaid,    // the model's own reading of a loan without one (an empty cell, "Other"): nothing to say
};

// The kinds of declaration, for what enumerates them.
enum class Kind : std::uint8_t { kTable, kList, kWord, kMap, kUnmoved, kThrough };

// What every declaration holds: where it belongs, what it reads, through
// which of the loan's columns. Declarations enter a list of all of them as
// they are constructed (at the program's start: they stand at namespace
// scope), which All() walks.
class Declared {
public:
    Declared(const Declared&) = delete;
    Declared& operator=(const Declared&) = delete;

    Kind kind() const { return kind_; }
    const Scope& scope() const { return scope_; }
    // The table's name, the list's or the map's Code; for a compared word,
    // the word.
    std::string_view what() const { return what_; }
    // The loan's columns it reads through, in the order of its dimensions
    // (a table), or the one column (a list, word or map).
    const std::vector<std::string_view>& columns() const { return columns_; }
    // The next declaration; null after the last.
    const Declared* next() const { return next_; }
    // The first declaration of the program (null when there is none).
    static const Declared* All();

protected:
    Declared(Kind kind, Scope scope, std::string_view what);
    std::vector<std::string_view> columns_;

private:
    Kind kind_;
    Scope scope_;
    std::string_view what_;
    const Declared* next_ = nullptr;
};

// How a table read outside its table is worded.
using table_read::Wording;

// A read of an assumption table of one, two or three dimensions.
class SlotRead : public Declared {
public:
    struct Options {
        // "ASSUMPTION,<name>,Loan: <row>", or where the model quotes the
        // runtime, "invalid vector<T> subscript,assumption <name>,Loan: <row>".
        Wording wording = Wording::kAssumption;
        // A 0 read here is the step's figure of no effect (a hit of 0 the
        // step takes as 1, a haircut of 0): slot 0 by a code is not said, no
        // figure moves by it.
        bool zeroIsNeutral = false;
    };
    SlotRead(Scope scope, std::string_view table, std::initializer_list<Dim> dims);
    SlotRead(Scope scope, std::string_view table, std::initializer_list<Dim> dims, Options options);

    std::string_view table() const { return what(); }
    int dimensions() const { return static_cast<int>(dimensionCount_); }
    const Dim& dim(int d) const { return dims_[static_cast<std::size_t>(d)]; }
    const Options& options() const { return options_; }

    // The entry of the loan at `row`; `suffix`, the variant's suffix of a
    // table read under a stem ("_P"), as the failure names the table.
    template <class T, class A>
    [[gnu::always_inline]] const T& operator()(const std::vector<T, A>& table, Index i, int row,
                                               std::string_view suffix = {}) const {
        return At(table, i, 0, row, suffix);
    }
    template <class T>
    [[gnu::always_inline]] const T& operator()(const std::vector<std::vector<T>>& table, Index i, Index j, int row,
                                               std::string_view suffix = {}) const {
        return At(At(table, i, 0, row, suffix), j, 1, row, suffix);
    }
    template <class T>
    [[gnu::always_inline]] const T& operator()(const std::vector<std::vector<std::vector<T>>>& table, Index i, Index j,
                                               Index k, int row, std::string_view suffix = {}) const {
        return At(At(At(table, i, 0, row, suffix), j, 1, row, suffix), k, 2, row, suffix);
    }

    // Slot 0 of a table of bands whose Cells gave it no band: the run's
    // given slots tell apart the slots of tables of numbers only, so the
    // step says this one where it finds the bands empty; said or refused
    // as slot 0 no Cell gives of any table, read as before.
    template <class T, class A>
    void EmptySlotZero(const std::vector<T, A>& table, Index i, int row, std::string_view suffix = {}) const {
        if (i.value == 0 && !table.empty()) Missed(&table, table.size(), i, 0, row, suffix);
    }

private:
    template <class T, class A>
    [[gnu::always_inline]] const T& At(const std::vector<T, A>& vector, Index i, int dimension, int row,
                                       std::string_view suffix) const {
        if (table_read::Outside(vector, i.value)) [[unlikely]]
            Missed(&vector, vector.size(), i, dimension, row, suffix);
        return vector[static_cast<std::size_t>(i.value)];
    }
    // Off the path: returns when the loan reads the slot as before (slot 0
    // of a code, said where it is to be said), else throws the failure.
    [[gnu::cold]] void Missed(const void* vector, std::size_t size, Index i, int dimension, int row,
                              std::string_view suffix) const;
    // "IDX1 0 of <table> is a slot no Cell gives; the loan's IDX1 is its
    // <what the model's list calls it>, read from its <column>".
    std::string SlotZeroFinding(const Assumptions& assumptions, std::string_view suffix, int dimension,
                                const std::string& column) const;

    std::array<Dim, 3> dims_{};
    std::size_t dimensionCount_ = 0;
    Options options_{};
};

// A look-up of a list by the loan's value: the item a text names, or the
// item that carries a code.
class ItemRead : public Declared {
public:
    // `instead`: for kFallBack, what the step reads then, as the run says
    // it ("it is read as province 1"); for kRefuse, why the item is needed
    // (", the region the loan's index is read by").
    ItemRead(Scope scope, std::string_view list, std::string_view column, Miss miss, std::string_view instead = {});

    std::string_view list() const { return what(); }
    Miss miss() const { return miss_; }
    std::string_view instead() const { return instead_; }

    // The item index of the item `key` names (LookupList::GetIndex), the key
    // being the loan's value in `column` as the step makes it; where the
    // list names none, `fallBack` (as the miss is declared: said, or
    // refused). `written`, the cell's text where the step takes its key from
    // part of it: blanks around it are said, the key being read all the same.
    [[gnu::always_inline]] int IndexOf(const LookupList& list, std::string_view key, const DataFieldBase& column,
                                       int row, int fallBack, std::string_view written = {}) const {
        const int index = list.GetIndex(key, -1);
        if (index <= 0 || Padded(written)) [[unlikely]]
            return Missed(list, key, column, row, index, fallBack, written);
        return index;
    }
    // The value code (ID) of the item `key` names (LookupList::
    // GetValueOrDefault), or `fallBack` as above.
    int ValueOf(const LookupList& list, std::string_view key, const DataFieldBase& column, int row, int fallBack,
                std::string_view written = {}) const;
    // Whether an item carries the code the loan's `column` gives (or the
    // step derived from it); a code none carries is missed as declared.
    bool Carries(const LookupList& list, int code, const DataFieldBase& column, int row) const;
    // The name of the item that carries the code the loan's `column` gives;
    // a code none carries reads the list's first item's name (as the list
    // answers), said as declared.
    const std::string& NameOf(const LookupList& list, int code, const DataFieldBase& column, int row) const {
        if (!list.CarriesValue(code)) [[unlikely]]
            Carries(list, code, column, row);
        return list.GetNameOfValue(code);
    }
    // The display text of that item, the same way.
    const std::string& DisplayNameOf(const LookupList& list, int code, const DataFieldBase& column, int row) const {
        if (!list.CarriesValue(code)) [[unlikely]]
            Carries(list, code, column, row);
        return list.GetDisplayNameOfValue(code);
    }
    // The loan's value in `column` leads to no item at all (a code the step
    // maps to no name): said or refused as declared.
    void Missing(const DataFieldBase& column, int row) const;
    // Ends the run where the loan's `column` names an item whose ID the
    // steps have no place for (an item of ID 0 where what is read through
    // the list is numbered from 1): "ASSUMPTION,<list>,Loan: <row>: <list>
    // item <name> has ID <id>, <why>: <the loan's cell>".
    [[noreturn, gnu::cold]] void RefuseItemOfId(const LookupList& list, int id, const DataFieldBase& column, int row,
                                                std::string_view why) const;

private:
    // Whether the cell's text has blanks around it (a no-break space among
    // them).
    static bool Padded(std::string_view written) {
        return !written.empty() && (IsCSpace(written.front()) || IsCSpace(written.back()) ||
                                    written.starts_with("\xC2\xA0") || written.ends_with("\xC2\xA0"));
    }
    // Off the path (no item, the first item, a padded cell): the index to
    // read (the item found; the first item for a name another step entered
    // as it, said), or `fallBack` once the miss is said; throws where it is
    // refused.
    [[gnu::cold]] int Missed(const LookupList& list, std::string_view key, const DataFieldBase& column, int row,
                             int index, int fallBack, std::string_view written) const;

    Miss miss_;
    std::string_view instead_;
};

// A list a step reads whole (its items, their count), not by a loan's value:
// declared so that a configuration without it (or with its Code in other
// letter case) is named before the first loan.
class NeededList : public Declared {
public:
    NeededList(Scope scope, std::string_view list) : Declared(Kind::kList, scope, list) { columns_.emplace_back(); }
};

// A word the steps compare a loan's text cell with, as written: a text
// that matches one only in letter case or with blanks around it (a
// no-break space too) is read as written, not as the word, and the reading
// of the tape counts it as a cell not read as written. The words of every
// declaration of a column are the column's (TapeColumnRead::words).
class WordRead : public Declared {
public:
    // `words`: each followed by "|" ("Credit Logement|"); a "*" first: the
    // step reads the text in capitals.
    WordRead(Scope scope, std::string_view column, std::string_view words);

    std::string_view words() const { return what(); }
    // Whether `text`, the loan's cell, is `word` (one of the declared
    // words) as written.
    bool Is(std::string_view text, std::string_view word) const { return text == word; }
};

// A look-up of a map of the configuration (a MAP assumption) by a key of
// the loan.
class KeyRead : public Declared {
public:
    KeyRead(Scope scope, std::string_view map, std::string_view column, Miss miss, std::string_view instead = {});

    std::string_view map() const { return what(); }
    Miss miss() const { return miss_; }
    std::string_view instead() const { return instead_; }

    // The value of `key`, or null where the map lacks it, said or refused
    // as declared (kUnsaid and kFallBack return null, the step reading what
    // it defines then).
    template <class Map, class Key>
    const typename Map::mapped_type* Find(const Map& map, const Key& key, const DataFieldBase& column, int row) const {
        const auto it = map.find(key);
        if (it == map.end()) [[unlikely]] {
            Missed(KeyText(key), column, row);
            return nullptr;
        }
        return &it->second;
    }

private:
    static std::string KeyText(const std::string& key) { return key; }
    static std::string KeyText(std::string_view key) { return std::string(key); }
    static std::string KeyText(long long key) { return std::to_string(key); }
    static std::string KeyText(long key) { return std::to_string(key); }
    static std::string KeyText(int key) { return std::to_string(key); }
    [[gnu::cold]] void Missed(const std::string& key, const DataFieldBase& column, int row) const;

    Miss miss_;
    std::string_view instead_;
};

// A table a shared step reads whose figure the model then takes into none
// of its own (a hit that is no factor of its product): its slot 0 is not
// said in that model, no figure moving by it. Declared in the model's own
// scope.
class Unmoved : public Declared {
public:
    Unmoved(Scope scope, std::string_view table) : Declared(Kind::kUnmoved, scope, table) {}
};

// A calculated column through which a shared step reads a code that the
// model's own step derives from a tape column ("cRegionMVD" from
// "propRegion2"): a slot-0 read by it is the loan's code when that tape
// cell is filled, and the failures name that cell. Declared in the model's
// own scope.
class Through : public Declared {
public:
    Through(Scope scope, std::string_view calculated, std::string_view tapeColumn)
        : Declared(Kind::kThrough, scope, calculated) {
        columns_.push_back(tapeColumn);
    }
};

// Whether a scope is one of a model's: its own list, or a fragment its list
// splices.
bool InScope(const Scope& scope, const AssumptionList& model);

}  // namespace loan_read
