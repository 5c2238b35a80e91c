#pragma once
// How a template family's assumption set binds its names: through a binder of
// its own (config/assumption_binder.h) that takes the place of the base
// set's, so no base name is bound unless the family lists it. `Set` derives
// from FamilyBoundAssumptions<Set> and provides
//   static const AssumptionBinder<Set>& Binder();
// Every replaced operation ends with the matching country hook, a no-op for
// the families. What a family does beyond the plain binding is a named hook
// below (ListOfValue, AfterSizing) or an override that calls the one here.

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "config/assumption_binder.h"
#include "families/common/assumptions_family.h"

// How every family binder reads: an unbound spectrum reads as no member.
inline constexpr BinderOptions kFamilyBinderOptions{.unboundSpectrumReadsAsNone = true};

// One binder of the entries of several lists: the names two families share
// are listed once and joined to each family's own.
template <class Set, std::size_t... Sizes>
AssumptionBinder<Set> JoinedBinder(std::initializer_list<typename AssumptionBinder<Set>::NamedHooks> namedHooks,
                                   const std::array<typename AssumptionBinder<Set>::Entry, Sizes>&... lists) {
    constexpr std::size_t kCount = (Sizes + ... + 0);
    std::array<typename AssumptionBinder<Set>::Entry, kCount> all{};
    std::size_t next = 0;
    ((std::copy(lists.begin(), lists.end(), all.begin() + static_cast<std::ptrdiff_t>(next)), next += Sizes), ...);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return AssumptionBinder<Set>({all[I]...}, kFamilyBinderOptions, namedHooks);
    }(std::make_index_sequence<kCount>{});
}

template <class Set>
class FamilyBoundAssumptions : public AssumptionsFamily {
public:
    void SetValueAssumption(const std::string& name, int code, const std::string& value,
                            const std::string& listCode) override {
        RecordAssumptionDatatype(name, code);
        LookupList* list = code == assumption_code::kList ? ListOfValue(name, listCode) : nullptr;
        Set::Binder().SetValue(self(), name, code, value, [list] { return list; });
        SetCountryValueAssumption(name, code, value, listCode);
    }
    void SetMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                       int idx3) override {
        Set::Binder().SetCell(self(), name, code, value, idx1, idx2, idx3);
        SetCountryMatrixCell(name, code, value, idx1, idx2, idx3);
    }
    void SetSpectrum(const SpectrumDefinition& spectrum) override {
        Set::Binder().BindSpectrum(self(), RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum)));
        SetCountrySpectrum(spectrum);
    }
    std::string GetMissingAssumptions() override { return {}; }
    AssumptionMember FindAssumption(const std::string& name) const override {
        if (auto found = Set::Binder().Find(self(), name)) return *found;
        return Assumptions::FindAssumption(name);
    }
    // The family's binder alone binds: the base names count only where it lists them.
    AssumptionTaking TakesAssumption(const std::string& name, int code, bool table,
                                     const std::string& value) const override {
        return Set::Binder().Takes(self(), name, code, table, value, true);
    }
    void ForEachUnsetAssumption(const std::function<bool(const std::string&)>& given,
                                const std::function<void(const std::string&, const std::string&)>& report)
        const override {
        Set::Binder().ForEachUnset(self(), given, report);
    }
    // The family's list when it has one (a static List()).
    const AssumptionList& ModelAssumptionList() const override {
        if constexpr (requires { Set::List(); })
            return Set::List();
        else
            return AssumptionsFamily::ModelAssumptionList();
    }
    // The family's binder alone binds: no base name is described unless it lists it.
    std::optional<AssumptionDescription> DescribeAssumption(const std::string& name) const override {
        return Set::Binder().Describe(self(), name);
    }
    std::string TableHolding(const void* vector) const override { return Set::Binder().TableHolding(self(), vector); }

protected:
    // The list a LIST value is read with; chosen (and remembered for the
    // name) for every LIST value, whatever its name.
    virtual LookupList* ListOfValue(const std::string& name, const std::string& listCode) {
        return ChooseAssumptionList(name, listCode);
    }
    // After an element of data type `code` was sized, whatever its name.
    virtual void AfterSizing(int /*code*/) {}

    void SizeFamilyMatrix(const std::string& name, int code, const TableRead& element) override {
        // A three-dimensional element is measured whatever its name, so an
        // external file that cannot be opened is refused here.
        if (!Set::Binder().Size(self(), name, code, element) && code == assumption_code::kMatrix3D) {
            for (int dimension = 1; dimension <= 3; ++dimension) (void)GetSizeDimMatrix(element, dimension);
        }
        AfterSizing(code);
        SizeCountryMatrix(name, code, element);
    }
    bool IsFamilyTable(const std::string& name) const override {
        const auto* entry = Set::Binder().Lookup(name);
        return entry != nullptr && (entry->kind == BindKind::kVector || entry->kind == BindKind::kTable);
    }

private:
    Set& self() { return static_cast<Set&>(*this); }
    const Set& self() const { return static_cast<const Set&>(*this); }
};
