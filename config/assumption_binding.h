#pragma once
// The country hooks of a set that binds its names through a binder of its
// own: `Set` derives from BoundAssumptions<Set> and provides
//   static const AssumptionBinder<Set>& Binder();
// Each hook binds the set's names and leaves every other name alone;
// FindAssumption answers for the set's names and hands the rest to `Base`.
// A set whose hook does more overrides it and calls the one here.

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "config/assumption_binder.h"
#include "config/assumption_list.h"
#include "config/assumptions.h"
#include "core/spectrum.h"

// Which spectra of the configuration a set registers a copy of its own of,
// which then takes the code over from the base's.
enum class SpectrumCopies {
    kNone,      // the set keeps no spectrum of its own
    kEvery,     // every spectrum, bound when the set has a member of its code
    kOwnCodes,  // only the spectra of the codes the set has members for
};

template <class Set, SpectrumCopies copies = SpectrumCopies::kNone, class Base = Assumptions>
class BoundAssumptions : public Base {
public:
    void SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                   const std::string& listCode) override {
        // The base setter has recorded the data type already; a direct call
        // records it as well.
        this->RecordAssumptionDatatype(name, code);
        Set::Binder().SetValue(self(), name, code, value,
                               [&] { return this->ChooseAssumptionList(name, listCode); });
    }
    void SizeCountryMatrix(const std::string& name, int code, const TableRead& element) override {
        Set::Binder().Size(self(), name, code, element);
    }
    void SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                              int idx3) override {
        Set::Binder().SetCell(self(), name, code, value, idx1, idx2, idx3);
    }
    void SetCountrySpectrumCell(const std::string& name, int code, const std::string& value, int spectrumIndex,
                                const std::string& lowerBound) override {
        Set::Binder().SetSpectrumCell(self(), name, code, value, spectrumIndex, lowerBound);
    }
    void SetCountrySpectrum(const SpectrumDefinition& spectrum) override {
        if constexpr (copies == SpectrumCopies::kEvery) {
            Set::Binder().BindSpectrum(self(), this->RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum)));
        } else if constexpr (copies == SpectrumCopies::kOwnCodes) {
            auto copy = std::make_unique<SpectrumClass>(spectrum);
            const AssumptionBinder<Set>& binder = Set::Binder();
            const auto* entry = binder.Lookup(copy->GetCode());
            if (entry != nullptr && entry->kind == BindKind::kSpectrum)
                binder.BindSpectrum(self(), this->RegisterSpectrum(std::move(copy)));
        }
    }
    AssumptionMember FindAssumption(const std::string& name) const override {
        if (auto found = Set::Binder().Find(self(), name)) return *found;
        return Base::FindAssumption(name);
    }
    // The set's names first; its read-only names are those its hooks take.
    // The shared base set binds the names of every model: one of them takes
    // effect in this model only where the model's list holds it (a model
    // without a list takes them all), as a family's set binds only what it
    // lists, so a name of another model is named alike in every model.
    AssumptionTaking TakesAssumption(const std::string& name, int code, bool table,
                                     const std::string& value) const override {
        const AssumptionTaking own = Set::Binder().Takes(self(), name, code, table, value, true);
        if (own.kind == AssumptionTaking::kTaken) return own;
        AssumptionTaking base = Base::TakesAssumption(name, code, table, value);
        if constexpr (std::is_same_v<Base, Assumptions>) {
            if (base.kind == AssumptionTaking::kTaken && !ModelListsName(name)) base = AssumptionTaking{};
        }
        return base.kind >= own.kind ? base : own;
    }
    void ForEachUnsetAssumption(const std::function<bool(const std::string&)>& given,
                                const std::function<void(const std::string&, const std::string&)>& report)
        const override {
        Set::Binder().ForEachUnset(self(), given, report);
        Base::ForEachUnsetAssumption(given, report);
    }
    // The set's list when it has one (a static List()), else its base's.
    const AssumptionList& ModelAssumptionList() const override {
        if constexpr (requires { Set::List(); })
            return Set::List();
        else
            return Base::ModelAssumptionList();
    }
    std::optional<AssumptionDescription> DescribeAssumption(const std::string& name) const override {
        if (auto own = Set::Binder().Describe(self(), name)) return own;
        return Base::DescribeAssumption(name);
    }
    std::string TableHolding(const void* vector) const override {
        std::string own = Set::Binder().TableHolding(self(), vector);
        return own.empty() ? Base::TableHolding(vector) : own;
    }

private:
    Set& self() { return static_cast<Set&>(*this); }
    const Set& self() const { return static_cast<const Set&>(*this); }

    // Whether the model's list holds `name`, as written or as the name a
    // variant stem of the list binds, or the name takes effect otherwise: a
    // report of the run reads it by name, or the run itself reads it for
    // every model (a deal result XML per logical group).
    bool ModelListsName(const std::string& name) const {
        const AssumptionList& list = this->ModelAssumptionList();
        if (list.Empty() || list.Find(name) != nullptr) return true;
        if (this->reportAssumptionNames_.count(name) != 0 || name == "aRptLogicalGroup") return true;
        for (const AssumptionListEntry& entry : list.Entries()) {
            const std::optional<AssumptionDescription> bound = this->DescribeAssumption(std::string(entry.name));
            if (bound && bound->name == name) return true;
        }
        return false;
    }
};
