#pragma once
// The names an assumption set binds, each listed once with its kind and its
// member, and the operations the configuration reader drives through them:
// a single value, the sizing of a table, one table cell, one spectrum band,
// the binding of a registered spectrum by its code, and the lookup of a
// member by name (FindAssumption).
//
// Every level of a set keeps a binder of its own: the base binds the base
// names and hands every call on to the country hooks, which bind the
// country's names through the country's binder. What a set does beyond the
// plain binding of a member (a derived member kept in step with a cell, a
// table wider than its element, a stem bound under the suffix of the set's
// product variant) is a named hook on the entry.

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "config/assumption_list.h"
#include "config/assumption_text.h"
#include "config/assumptions.h"
#include "core/matrix.h"
#include "core/spectrum.h"
#include "core/checked_read.h"
#include "core/codes.h"

// The data type codes of the configuration's "Assumption" elements.
namespace assumption_code {
inline constexpr int kDecimal = 0;
inline constexpr int kInteger = 1;
inline constexpr int kDate = 2;
inline constexpr int kList = 4;
inline constexpr int kBoolean = 5;
inline constexpr int kMatrix1D = 6;
inline constexpr int kMatrix2D = 7;
inline constexpr int kMatrix3D = 8;
inline constexpr int kMatrix1DSpectrum = 9;
}  // namespace assumption_code

// How an entry binds its member; a name given with another data type code
// than its kind's is left alone (or refused, see refuseOtherShapes).
enum class BindKind {
    kDecimal,        // double, code 0: the number the text starts with
    kInteger,        // int, code 1: the whole number the text starts with
    kDate,           // Date, code 2
    kList,           // int, code 4: the value code of the item in the list chosen for the name
    kBoolean,        // bool, code 5: "TRUE", "True" or "true"
    kVector,         // std::vector<double>, code 6
    kIntVector,      // std::vector<int>, code 6: whole-number cells
    kTextVector,     // std::vector<std::string>, code 6: cells kept as written
    kRatingVector,   // std::vector<int>, code 6: cells are items of a named list; sized whatever the code
    kTable,          // Matrix2D, code 7
    kCube,           // Matrix3D, code 8
    kSpectrumTable,  // std::vector<SpectrumClass>, code 9: one spectrum per first index
    kSpectrum,       // SpectrumClass*, bound to the registered spectrum of its code
    kReadOnly,       // any member: only read by name
    kHook,           // no member: a hook of the set takes the name (a map, a value it decodes itself)
};

// What a whole binder does where the sets differ.
struct BinderOptions {
    // Sizing a vector keeps the values it holds instead of starting from zeros.
    bool keepVectorValues = false;
    // An unbound spectrum member reads as no member instead of a null spectrum.
    bool unboundSpectrumReadsAsNone = false;
    // A cell of a known table under another data type code is refused with
    // std::runtime_error instead of being ignored.
    bool refuseOtherShapes = false;
    // Sizing a text vector keeps the texts it holds instead of starting from
    // empty texts.
    bool keepTextVectorValues = false;
};

// The stem of `name` when it ends in `suffix` after a stem of at least one
// character; empty otherwise, and always for an empty suffix.
constexpr std::string_view VariantStem(std::string_view name, std::string_view suffix) {
    if (suffix.empty() || name.size() <= suffix.size() || !name.ends_with(suffix)) return {};
    return name.substr(0, name.size() - suffix.size());
}

template <class Set>
class AssumptionBinder {
public:
    using Member = std::variant<double Set::*, int Set::*, Date Set::*, bool Set::*, std::string Set::*,
                                std::vector<double> Set::*, std::vector<int> Set::*,
                                std::vector<std::string> Set::*, Matrix2D Set::*, Matrix3D Set::*,
                                std::vector<SpectrumClass> Set::*, SpectrumClass* Set::*, std::monostate>;

    // The named hooks an entry may carry.
    struct Hooks {
        // After a cell of the entry was stored, with the cell's first index.
        void (*afterCell)(Set&, int idx1) = nullptr;
        // After the entry was sized.
        void (*afterSize)(Set&) = nullptr;
        // Sizes the entry in place of the sizing from the element.
        void (*size)(Set&, const TableRead&) = nullptr;
        // Takes a cell of the entry in place of storing its value: no index
        // is checked and the value is not stored.
        void (*takeCell)(Set&) = nullptr;
        // Cells a table row holds beyond the second dimension of its element.
        int extraColumns = 0;
        // A cell outside the table is refused with the standard library's text.
        bool subscriptText = false;
        // Vector cells keep the whole number of their text.
        bool wholeNumbers = false;
        // A BOOLEAN value is true only when it reads "TRUE".
        bool upperCaseTrueOnly = false;
        // A value of any data type code is stored as the entry's kind reads it.
        bool anyCode = false;
        // kRatingVector: the code of the list whose items the cells are.
        std::string_view cellList{};
        // kIntVector: reads a cell's text in place of its whole number.
        int (*intCell)(const Set&, const std::string& text) = nullptr;
        // The entry's name is a stem: a value, table or cell comes under the
        // stem followed by the suffix this returns for the set as it stands
        // (nothing binds while it returns an empty text), and no other name;
        // FindAssumption answers for that name and for the stem alone.
        std::string_view (*variantSuffix)(const Set&) = nullptr;
    };

    struct Entry {
        std::string_view name;
        BindKind kind;
        Member member;
        Hooks hooks;
    };

    // The hooks of one name, given apart from its entry (the entries of a
    // list of names share one form).
    struct NamedHooks {
        std::string_view name;
        Hooks hooks;
    };

    // ---- Entries, one factory per kind ----

    static Entry Decimal(std::string_view name, double Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kDecimal, member, hooks};
    }
    static Entry Integer(std::string_view name, int Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kInteger, member, hooks};
    }
    static Entry DateValue(std::string_view name, Date Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kDate, member, hooks};
    }
    static Entry List(std::string_view name, int Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kList, member, hooks};
    }
    static Entry Boolean(std::string_view name, bool Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kBoolean, member, hooks};
    }
    static Entry Vector(std::string_view name, std::vector<double> Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kVector, member, hooks};
    }
    static Entry IntVector(std::string_view name, std::vector<int> Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kIntVector, member, hooks};
    }
    static Entry TextVector(std::string_view name, std::vector<std::string> Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kTextVector, member, hooks};
    }
    static Entry RatingVector(std::string_view name, std::vector<int> Set::*member, Hooks hooks) {
        return {name, BindKind::kRatingVector, member, hooks};
    }
    static Entry Table(std::string_view name, Matrix2D Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kTable, member, hooks};
    }
    static Entry Cube(std::string_view name, Matrix3D Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kCube, member, hooks};
    }
    static Entry SpectrumTable(std::string_view name, std::vector<SpectrumClass> Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kSpectrumTable, member, hooks};
    }
    static Entry Spectrum(std::string_view name, SpectrumClass* Set::*member, Hooks hooks = {}) {
        return {name, BindKind::kSpectrum, member, hooks};
    }
    template <class T>
    static Entry ReadOnly(std::string_view name, T Set::*member) {
        return {name, BindKind::kReadOnly, member, {}};
    }
    // A name that a hook of the set takes from the configuration (a map, a
    // value it decodes itself): listed so that the set's names are complete;
    // the binder stores nothing under it and finds no member for it.
    static Entry Hooked(std::string_view name, Hooks hooks = {}) {
        return {name, BindKind::kHook, std::monostate{}, hooks};
    }

    // Throws std::logic_error when a name is listed twice or named hooks
    // name no entry.
    AssumptionBinder(std::initializer_list<Entry> entries, BinderOptions options = {},
                     std::initializer_list<NamedHooks> namedHooks = {})
        : entries_(entries), options_(options) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!index_.emplace(entries_[i].name, i).second)
                throw std::logic_error("assumption bound twice: " + std::string(entries_[i].name));
        }
        for (const NamedHooks& named : namedHooks) {
            auto it = index_.find(named.name);
            if (it == index_.end()) throw std::logic_error("hooks of no assumption: " + std::string(named.name));
            entries_[it->second].hooks = named.hooks;
        }
        for (const Entry& entry : entries_) {
            const auto suffix = entry.hooks.variantSuffix;
            if (suffix != nullptr && std::find(variantSuffixes_.begin(), variantSuffixes_.end(), suffix) ==
                                         variantSuffixes_.end())
                variantSuffixes_.push_back(suffix);
        }
    }

    // The entry of a name; null when the set does not bind it.
    const Entry* Lookup(std::string_view name) const {
        auto it = index_.find(name);
        return it == index_.end() ? nullptr : &entries_[it->second];
    }

    // The entry that binds `name` for the set as it stands: the entry of that
    // name unless it is a stem, else the stem entry whose variant suffix for
    // the set ends the name; null when the set does not bind the name.
    const Entry* Resolve(const Set& set, std::string_view name) const {
        const Entry* entry = Lookup(name);
        if (entry != nullptr && entry->hooks.variantSuffix == nullptr) return entry;
        for (const auto suffix : variantSuffixes_) {
            const std::string_view stem = VariantStem(name, suffix(set));
            if (stem.empty()) continue;
            const Entry* stemEntry = Lookup(stem);
            if (stemEntry != nullptr && stemEntry->hooks.variantSuffix == suffix) return stemEntry;
        }
        return nullptr;
    }

    // A single value. Returns whether the name is one of the set's values of
    // the kind of `code`. A LIST value takes the list `chooseList()` returns
    // for the name (the set's ChooseAssumptionList) and is refused with the
    // Loading text when that is null.
    template <class ChooseList>
    bool SetValue(Set& set, const std::string& name, int code, const std::string& value,
                  ChooseList&& chooseList) const {
        const Entry* entry = Resolve(set, name);
        if (entry == nullptr || (CodeOf(entry->kind) != code && !entry->hooks.anyCode)) return false;
        switch (entry->kind) {
            case BindKind::kDecimal:
                set.*std::get<double Set::*>(entry->member) = AtofLike(value);
                break;
            case BindKind::kInteger:
                set.*std::get<int Set::*>(entry->member) = AtoiLike(value);
                break;
            case BindKind::kDate:
                set.*std::get<Date Set::*>(entry->member) = Date(value);
                break;
            case BindKind::kList: {
                LookupList* list = chooseList();
                if (list == nullptr) throw std::runtime_error(LoadingErrorText(name));
                set.*std::get<int Set::*>(entry->member) = list->GetValue(value);
                break;
            }
            case BindKind::kBoolean:
                set.*std::get<bool Set::*>(entry->member) =
                    entry->hooks.upperCaseTrueOnly ? value == "TRUE" : IsTrueText(value);
                break;
            default:
                return false;
        }
        return true;
    }

    // Sizes the table of the name from its element before its cells arrive.
    // Returns whether the name is one of the set's tables of that code.
    bool Size(Set& set, const std::string& name, int code, const TableRead& element) const {
        const Entry* entry = Resolve(set, name);
        if (entry == nullptr) return false;
        if (entry->kind != BindKind::kRatingVector && (IsValueKind(entry->kind) || CodeOf(entry->kind) != code))
            return false;
        const Hooks& hooks = entry->hooks;
        if (hooks.size != nullptr) {
            // Sized its own way: which slots its Cells give is not told.
            std::visit([&](auto member) { ForgetSlots(set, member); }, entry->member);
            hooks.size(set, element);
        } else {
            switch (entry->kind) {
                case BindKind::kVector: {
                    std::vector<double>& target = set.*std::get<std::vector<double> Set::*>(entry->member);
                    const auto size = DimensionSize(set, element, 1);
                    if (options_.keepVectorValues) {
                        // The slots keep what they held: those a Cell gave
                        // before stay given, and a vector the model filled
                        // stays its own.
                        const bool fresh = target.empty();
                        target.resize(size, 0.0);
                        if (fresh) set.TableSlotsGiven().SizedVector(&target, name);
                    } else {
                        target.assign(size, 0.0);
                        set.TableSlotsGiven().SizedVector(&target, name);
                    }
                    break;
                }
                case BindKind::kIntVector: {
                    std::vector<int>& target = set.*std::get<std::vector<int> Set::*>(entry->member);
                    target.assign(DimensionSize(set, element, 1), 0);
                    set.TableSlotsGiven().SizedIntVector(&target, name);
                    break;
                }
                case BindKind::kTextVector: {
                    std::vector<std::string>& target = set.*std::get<std::vector<std::string> Set::*>(entry->member);
                    const auto size = DimensionSize(set, element, 1);
                    if (options_.keepTextVectorValues)
                        target.resize(size);
                    else
                        target.assign(size, std::string());
                    break;
                }
                case BindKind::kRatingVector: {
                    std::vector<int>& target = set.*std::get<std::vector<int> Set::*>(entry->member);
                    target = std::vector<int>(DimensionSize(set, element, 1), 0);
                    set.TableSlotsGiven().SizedIntVector(&target, name);
                    break;
                }
                case BindKind::kTable: {
                    const int rows = set.GetSizeDimMatrix(element, 1);
                    const int columns = std::max(0, set.GetSizeDimMatrix(element, 2)) + hooks.extraColumns;
                    Matrix2D& target = set.*std::get<Matrix2D Set::*>(entry->member);
                    target = MakeMatrix2D(rows, columns);
                    // Columns beyond the element's are the model's to fill:
                    // one it leaves 0 is given by no Cell.
                    set.TableSlotsGiven().SizedTable(&target, name, hooks.extraColumns);
                    break;
                }
                case BindKind::kCube: {
                    const int n1 = std::max(0, set.GetSizeDimMatrix(element, 1));
                    const int n2 = std::max(0, set.GetSizeDimMatrix(element, 2));
                    const int n3 = std::max(0, set.GetSizeDimMatrix(element, 3));
                    Matrix3D& target = set.*std::get<Matrix3D Set::*>(entry->member);
                    target = Matrix3D(n1, MakeMatrix2D(n2, n3));
                    set.TableSlotsGiven().SizedCube(&target, name);
                    break;
                }
                case BindKind::kSpectrumTable: {
                    std::vector<SpectrumClass>& table =
                        set.*std::get<std::vector<SpectrumClass> Set::*>(entry->member);
                    // A table defined again (a deal group, a repeated
                    // definition) is the later definition's: its spectra
                    // start afresh, as every other table's cells do.
                    table.clear();
                    std::map<int, int> cellsPerIndex;
                    set.CountCellsPerIndex(element, cellsPerIndex);
                    const int distinct = static_cast<int>(cellsPerIndex.size());
                    for (int i = 0; i <= distinct; ++i) {
                        auto count = cellsPerIndex.find(i);
                        table.emplace_back(count == cellsPerIndex.end() ? 0 : count->second);
                    }
                    break;
                }
                default:
                    return false;
            }
        }
        if (hooks.afterSize != nullptr) hooks.afterSize(set);
        return true;
    }

    // Stores one cell. Returns whether the name is one of the set's tables of
    // that code; throws std::out_of_range with the MatrixIndex text for a cell
    // outside the sized table.
    bool SetCell(Set& set, const std::string& name, int code, const std::string& value, int idx1, int idx2,
                 int idx3) const {
        const Entry* entry = Resolve(set, name);
        if (entry == nullptr || IsValueKind(entry->kind) || entry->kind == BindKind::kSpectrumTable ||
            entry->kind == BindKind::kHook)
            return false;
        if (CodeOf(entry->kind) != code) {
            if (options_.refuseOtherShapes) throw std::runtime_error("cell of another shape");
            return false;
        }
        const Hooks& hooks = entry->hooks;
        if (hooks.takeCell != nullptr) {
            hooks.takeCell(set);
            return true;
        }
        const auto refuse = [&](int i, int j) {
            if (hooks.subscriptText) ThrowVectorSubscriptError();
            throw std::out_of_range(MatrixIndexErrorText(name, i, j));
        };
        switch (entry->kind) {
            case BindKind::kVector: {
                std::vector<double>& target = set.*std::get<std::vector<double> Set::*>(entry->member);
                if (Outside(target.size(), idx1)) refuse(idx1, idx2);
                target[static_cast<std::size_t>(idx1)] =
                    hooks.wholeNumbers ? static_cast<double>(AtoiLike(value)) : AtofLike(value);
                break;
            }
            case BindKind::kIntVector: {
                std::vector<int>& target = set.*std::get<std::vector<int> Set::*>(entry->member);
                if (Outside(target.size(), idx1)) refuse(idx1, idx2);
                target[static_cast<std::size_t>(idx1)] =
                    hooks.intCell != nullptr ? hooks.intCell(set, value) : AtoiLike(value);
                break;
            }
            case BindKind::kTextVector: {
                std::vector<std::string>& target = set.*std::get<std::vector<std::string> Set::*>(entry->member);
                if (Outside(target.size(), idx1)) refuse(idx1, idx2);
                target[static_cast<std::size_t>(idx1)] = value;
                break;
            }
            case BindKind::kRatingVector: {
                std::vector<int>& target = set.*std::get<std::vector<int> Set::*>(entry->member);
                if (Outside(target.size(), idx1)) refuse(idx1, idx2);
                // A set without the list takes its first list.
                LookupList* list = set.FindLookupList(std::string(hooks.cellList));
                if (list == nullptr && !set.LookupLists().empty()) list = set.LookupLists().front().get();
                if (list == nullptr) throw std::runtime_error(LoadingErrorText(name));
                target[static_cast<std::size_t>(idx1)] = list->GetValue(value);
                break;
            }
            case BindKind::kTable: {
                Matrix2D& target = set.*std::get<Matrix2D Set::*>(entry->member);
                if (Outside(target.size(), idx1) || Outside(target[static_cast<std::size_t>(idx1)].size(), idx2))
                    refuse(idx1, idx2);
                target[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = AtofLike(value);
                break;
            }
            case BindKind::kCube: {
                Matrix3D& target = set.*std::get<Matrix3D Set::*>(entry->member);
                if (Outside(target.size(), idx1) || Outside(target[static_cast<std::size_t>(idx1)].size(), idx2) ||
                    Outside(target[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)].size(), idx3)) {
                    if (hooks.subscriptText) ThrowVectorSubscriptError();
                    throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2, idx3));
                }
                target[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)][static_cast<std::size_t>(idx3)] =
                    AtofLike(value);
                break;
            }
            default:
                return false;
        }
        // The slots the Cells give, for the reads of the ones none gives.
        std::visit([&](auto member) { GivenSlot(set, member, idx1, idx2, idx3); }, entry->member);
        if (hooks.afterCell != nullptr) hooks.afterCell(set, idx1);
        return true;
    }

    // Appends one band to the spectrum `spectrumIndex` of a spectrum table;
    // a spectrum takes only the bands its sizing reserved. Returns whether
    // the name is one of the set's spectrum tables.
    bool SetSpectrumCell(Set& set, const std::string& name, int code, const std::string& value, int spectrumIndex,
                         const std::string& lowerBound) const {
        const Entry* entry = Resolve(set, name);
        if (entry == nullptr || entry->kind != BindKind::kSpectrumTable ||
            code != assumption_code::kMatrix1DSpectrum)
            return false;
        std::vector<SpectrumClass>& table = set.*std::get<std::vector<SpectrumClass> Set::*>(entry->member);
        if (Outside(table.size(), spectrumIndex))
            throw std::out_of_range(MatrixIndexErrorText(name, spectrumIndex, 0));
        SpectrumClass& spectrum = table[static_cast<std::size_t>(spectrumIndex)];
        if (spectrum.BandCount() >= spectrum.GetNumberOfBounds())
            throw std::out_of_range(MatrixIndexErrorText(name, spectrumIndex, spectrum.BandCount()));
        spectrum.AddBand(lowerBound, value);
        return true;
    }

    // Binds a registered spectrum to the member of its code; returns whether
    // the set has one.
    bool BindSpectrum(Set& set, SpectrumClass* registered) const {
        const Entry* entry = Resolve(set, registered->GetCode());
        if (entry == nullptr || entry->kind != BindKind::kSpectrum) return false;
        set.*std::get<SpectrumClass* Set::*>(entry->member) = registered;
        return true;
    }

    // The member that holds `name`; nullopt when the set does not bind it.
    std::optional<AssumptionMember> Find(const Set& set, std::string_view name) const {
        const Entry* entry = Lookup(name);
        if (entry == nullptr) entry = Resolve(set, name);
        if (entry == nullptr || entry->kind == BindKind::kHook) return std::nullopt;
        return std::visit(
            [&](auto member) -> AssumptionMember {
                if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                    return std::monostate{};
                } else {
                    const auto& held = set.*member;
                    if constexpr (std::is_same_v<std::decay_t<decltype(held)>, SpectrumClass*>) {
                        if (held == nullptr && options_.unboundSpectrumReadsAsNone) return std::monostate{};
                        return static_cast<const SpectrumClass*>(held);
                    } else {
                        return &held;
                    }
                }
            },
            entry->member);
    }

    // How the set as it stands takes an "Assumption" element of `name` under
    // data type `code` with a "Value" (`table` false) or a table element
    // (true); `value` is the text of a Value. A read-only entry counts as
    // taken when `readOnlyTakes` (a set whose hooks take those names), a
    // spectrum entry never (spectra come from the lists).
    AssumptionTaking Takes(const Set& set, std::string_view name, int code, bool table, std::string_view value,
                           bool readOnlyTakes) const {
        const Entry* entry = Resolve(set, name);
        // A stem's name for another variant of the set binds when the set is
        // of that variant.
        if (entry == nullptr)
            return OtherVariantStem(name) ? AssumptionTaking{AssumptionTaking::kTaken} : AssumptionTaking{};
        // A name a hook takes is read the hook's own way.
        const AssumptionTaking byHook{AssumptionTaking::kTaken, false, {}, value_reading::Reading::kOwn};
        switch (entry->kind) {
            case BindKind::kHook:
                return byHook;
            case BindKind::kReadOnly:
                return readOnlyTakes ? byHook : AssumptionTaking{};
            case BindKind::kSpectrum:
                return {};
            default:
                break;
        }
        const std::string type = DataTypeName(CodeOf(entry->kind));
        const bool valueKind = IsValueKind(entry->kind);
        if (valueKind == table) return {AssumptionTaking::kOtherType, false, type};
        const std::string cellList(entry->kind == BindKind::kRatingVector ? entry->hooks.cellList : "");
        if (valueKind && entry->hooks.anyCode)
            return {AssumptionTaking::kTaken, false, type, ReadingOf(*entry), cellList};
        if (CodeOf(entry->kind) != code) return {AssumptionTaking::kOtherType, false, type};
        const bool readsTrue = entry->kind == BindKind::kBoolean &&
                               (entry->hooks.upperCaseTrueOnly ? value == "TRUE" : IsTrueText(value));
        return {AssumptionTaking::kTaken, readsTrue, type, ReadingOf(*entry), cellList};
    }

    // Hands `report` the name and the value of every value or table entry
    // whose name `given` does not hold, the value as the set holds it ("0",
    // "TRUE", "day number 0", "an empty table"): what the set reads instead
    // of an element it was not given. A stem is named with the suffix of the
    // set as it stands and left out while there is none; read-only, spectrum
    // and hook entries are left out.
    template <class Given, class Report>
    void ForEachUnset(const Set& set, Given&& given, Report&& report) const {
        for (const Entry& entry : entries_) {
            if (entry.kind == BindKind::kReadOnly || entry.kind == BindKind::kSpectrum ||
                entry.kind == BindKind::kHook)
                continue;
            std::string name(entry.name);
            if (entry.hooks.variantSuffix != nullptr) {
                const std::string_view suffix = entry.hooks.variantSuffix(set);
                if (suffix.empty()) continue;
                name.append(suffix);
            }
            if (given(name)) continue;
            report(name, ValueText(set, entry));
        }
    }

    // How the set binds `name` (an entry's own name; a variant stem is
    // described under its name with the suffix of the set as it stands, or
    // as a stem while the set has none): its Datatype and the value it
    // holds. nullopt when the set does not bind the name, and for read-only
    // and spectrum entries, which no element sets.
    std::optional<AssumptionDescription> Describe(const Set& set, std::string_view name) const {
        const Entry* entry = Lookup(name);
        if (entry == nullptr) entry = Resolve(set, name);
        if (entry == nullptr || entry->kind == BindKind::kReadOnly || entry->kind == BindKind::kSpectrum)
            return std::nullopt;
        AssumptionDescription description;
        description.name = std::string(entry->name);
        if (entry->hooks.variantSuffix != nullptr) {
            const std::string_view suffix = entry->hooks.variantSuffix(set);
            description.name.append(suffix);
            description.variantStem = suffix.empty();
        }
        const int code = CodeOf(entry->kind);
        if (code >= 0) description.datatype = DataTypeName(code);
        description.table = !IsValueKind(entry->kind) && entry->kind != BindKind::kHook;
        description.value = ValueText(set, *entry);
        return description;
    }

    // The name of the entry whose table holds the vector at `vector`: the
    // table itself, one of its rows, or a row of one of its rows (the
    // suffix of a variant stem added); empty when none holds it.
    std::string TableHolding(const Set& set, const void* vector) const {
        if (vector == nullptr) return {};
        for (const Entry& entry : entries_) {
            if (entry.kind == BindKind::kReadOnly) continue;
            const bool holds = std::visit([&](auto member) { return Holds(set, member, vector); }, entry.member);
            if (!holds) continue;
            std::string name(entry.name);
            if (entry.hooks.variantSuffix != nullptr) name.append(entry.hooks.variantSuffix(set));
            return name;
        }
        return {};
    }

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    static constexpr bool IsValueKind(BindKind kind) {
        return kind == BindKind::kDecimal || kind == BindKind::kInteger || kind == BindKind::kDate ||
               kind == BindKind::kList || kind == BindKind::kBoolean || kind == BindKind::kSpectrum ||
               kind == BindKind::kReadOnly;
    }

    // The data type code of a kind; -1 for the kinds no element sets.
    static constexpr int CodeOf(BindKind kind) {
        switch (kind) {
            case BindKind::kDecimal:
                return assumption_code::kDecimal;
            case BindKind::kInteger:
                return assumption_code::kInteger;
            case BindKind::kDate:
                return assumption_code::kDate;
            case BindKind::kList:
                return assumption_code::kList;
            case BindKind::kBoolean:
                return assumption_code::kBoolean;
            case BindKind::kVector:
            case BindKind::kIntVector:
            case BindKind::kTextVector:
            case BindKind::kRatingVector:
                return assumption_code::kMatrix1D;
            case BindKind::kTable:
                return assumption_code::kMatrix2D;
            case BindKind::kCube:
                return assumption_code::kMatrix3D;
            case BindKind::kSpectrumTable:
                return assumption_code::kMatrix1DSpectrum;
            default:
                return -1;
        }
    }

    // How an entry reads the text of its Value or of its cells.
    static value_reading::Reading ReadingOf(const Entry& entry) {
        using value_reading::Reading;
        switch (entry.kind) {
            case BindKind::kDecimal:
            case BindKind::kTable:
            case BindKind::kCube:
            case BindKind::kSpectrumTable:
                return Reading::kNumber;
            case BindKind::kInteger:
                return Reading::kWholeNumber;
            case BindKind::kDate:
                return Reading::kDate;
            case BindKind::kList:
            case BindKind::kRatingVector:
                return Reading::kListItem;
            case BindKind::kBoolean:
                return Reading::kSwitch;
            case BindKind::kVector:
                return entry.hooks.wholeNumbers ? Reading::kWholeNumber : Reading::kNumber;
            case BindKind::kIntVector:
                return entry.hooks.intCell != nullptr ? Reading::kOwn : Reading::kWholeNumber;
            case BindKind::kTextVector:
                return Reading::kText;
            default:
                return Reading::kOwn;
        }
    }

    // Whether `name` is a stem followed by "_" and a suffix: a name the set
    // binds while it is of another variant.
    bool OtherVariantStem(std::string_view name) const {
        for (const Entry& entry : entries_) {
            if (entry.hooks.variantSuffix == nullptr) continue;
            if (name.size() > entry.name.size() + 1 && name.starts_with(entry.name) && name[entry.name.size()] == '_')
                return true;
        }
        return false;
    }

    // The value an entry's member holds, as ForEachUnset names it.
    static std::string ValueText(const Set& set, const Entry& entry) {
        const auto table = [](std::size_t size) {
            return size == 0 ? std::string("an empty table")
                             : "a table of " + std::to_string(size) + " entries as the model made it";
        };
        switch (entry.kind) {
            case BindKind::kDecimal:
                return NumberText(set.*std::get<double Set::*>(entry.member));
            case BindKind::kInteger:
                return std::to_string(set.*std::get<int Set::*>(entry.member));
            case BindKind::kList:
                return "the list value " + std::to_string(set.*std::get<int Set::*>(entry.member));
            case BindKind::kDate:
                return "day number " + std::to_string((set.*std::get<Date Set::*>(entry.member)).GetDayNumber());
            case BindKind::kBoolean:
                return set.*std::get<bool Set::*>(entry.member) ? "TRUE" : "FALSE";
            case BindKind::kVector:
                return table((set.*std::get<std::vector<double> Set::*>(entry.member)).size());
            case BindKind::kIntVector:
            case BindKind::kRatingVector:
                return table((set.*std::get<std::vector<int> Set::*>(entry.member)).size());
            case BindKind::kTextVector:
                return table((set.*std::get<std::vector<std::string> Set::*>(entry.member)).size());
            case BindKind::kTable:
                return table((set.*std::get<Matrix2D Set::*>(entry.member)).size());
            case BindKind::kCube:
                return table((set.*std::get<Matrix3D Set::*>(entry.member)).size());
            case BindKind::kSpectrumTable:
                return table((set.*std::get<std::vector<SpectrumClass> Set::*>(entry.member)).size());
            default:
                return std::string();
        }
    }

    // Whether the member of `set` is, or holds as a row, the vector at `vector`.
    template <class Member>
    static bool Holds(const Set& set, Member member, const void* vector) {
        if constexpr (std::is_same_v<Member, std::monostate>) {
            return false;
        } else {
            using Held = std::decay_t<decltype(set.*member)>;
            const Held& held = set.*member;
            if constexpr (std::is_same_v<Held, Matrix3D>) {
                if (static_cast<const void*>(&held) == vector) return true;
                for (const Matrix2D& rows : held) {
                    if (static_cast<const void*>(&rows) == vector) return true;
                    for (const auto& row : rows)
                        if (static_cast<const void*>(&row) == vector) return true;
                }
                return false;
            } else if constexpr (std::is_same_v<Held, Matrix2D>) {
                if (static_cast<const void*>(&held) == vector) return true;
                for (const auto& row : held)
                    if (static_cast<const void*>(&row) == vector) return true;
                return false;
            } else if constexpr (std::is_same_v<Held, std::vector<double>> || std::is_same_v<Held, std::vector<int>> ||
                                 std::is_same_v<Held, std::vector<std::string>> ||
                                 std::is_same_v<Held, std::vector<SpectrumClass>>) {
                return static_cast<const void*>(&held) == vector;
            } else {
                return false;
            }
        }
    }

    // The table of a member, for the notes of its given slots; other
    // members are no such table.
    template <class Member>
    static void ForgetSlots(Set& set, Member member) {
        if constexpr (!std::is_same_v<Member, std::monostate>) set.TableSlotsGiven().Forget(&(set.*member));
    }
    template <class Member>
    static void GivenSlot(Set& set, Member member, int idx1, int idx2, int idx3) {
        if constexpr (!std::is_same_v<Member, std::monostate>)
            set.TableSlotsGiven().Given(&(set.*member), idx1, idx2, idx3);
    }

    static bool Outside(std::size_t size, int index) { return index < 0 || static_cast<std::size_t>(index) >= size; }

    static std::size_t DimensionSize(const Set& set, const TableRead& element, int dimension) {
        return static_cast<std::size_t>(std::max(0, set.GetSizeDimMatrix(element, dimension)));
    }

    std::vector<Entry> entries_;
    BinderOptions options_;
    std::unordered_map<std::string_view, std::size_t> index_;
    // The distinct variant suffixes of the stem entries.
    std::vector<std::string_view (*)(const Set&)> variantSuffixes_;
};

// One entry of a set's binder: the member's name is its configuration name.
#define LUMO_BIND(Set, kind, member, ...) AssumptionBinder<Set>::kind(#member, &Set::member __VA_OPT__(, ) __VA_ARGS__)
