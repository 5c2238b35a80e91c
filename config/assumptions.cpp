/*
 * Stores what the configuration gives into the assumption set and answers lookups on it. Each
 * setter first offers the element to the shared binder, which knows the base's names, and then
 * calls the matching country hook, which is empty here. Spectra and lookup lists are owned by two
 * vectors, with maps from code to position beside them, and the raw pointers handed out point into
 * these. Lists must be registered before the LIST values that refer to them, and tables sized
 * before their cells are stored.
 */
#include "config/assumptions.h"

#include <algorithm>
#include <stdexcept>

#include "config/assumption_names.h"
#include "config/assumption_text.h"
#include "config/name_findings.h"
#include "core/checked_read.h"
#include "core/matrix.h"

namespace names = assumption_names;

Assumptions::Assumptions() = default;
Assumptions::~Assumptions() = default;

// ---- Scalars ----

void Assumptions::SetValueAssumption(const std::string& name, int code, const std::string& value,
                                     const std::string& listCode) {
    RecordAssumptionDatatype(name, code);
    // The list is chosen (and recorded) for every LIST value, also for names
    // that only a country set knows.
    if (code == assumption_code::kList) ChooseAssumptionList(name, listCode);
    // For a LIST value the choice may run a second time through this callback. That is harmless:
    // the same name and code lead to the same position and the same record.
    names::Binder().SetValue(*this, name, code, value, [&] { return ChooseAssumptionList(name, listCode); });
    SetCountryValueAssumption(name, code, value, listCode);
}

// An empty code reuses the list recorded for the name, or the first list if there is none. A given
// code is looked up and its position recorded: a list at position 3 is chosen again by a later
// value without a code.
LookupList* Assumptions::ChooseAssumptionList(const std::string& name, const std::string& listCode) {
    int position = 0;
    if (listCode.empty()) {
        auto recorded = assumptionListIndex_.find(name);
        if (recorded != assumptionListIndex_.end()) position = recorded->second;
    } else {
        // A code that no list has leaves the position at 0, and that is recorded too, replacing an
        // earlier choice.
        auto byCode = lookupListIndexByCode_.find(listCode);
        if (byCode != lookupListIndexByCode_.end()) position = byCode->second;
        assumptionListIndex_[name] = position;
    }
    // With no lists registered even position 0 is out of range, so the result is null.
    if (position < 0 || position >= static_cast<int>(lookupLists_.size())) return nullptr;
    return lookupLists_[position].get();
}

// ---- Tables ----

void Assumptions::SizeMatrix(const std::string& name, int code, const TableRead& element) {
    if (!names::Binder().Size(*this, name, code, element) && code == assumption_code::kMatrix3D) {
        // A three-dimensional element is measured whatever its name, so an
        // external file that cannot be opened is refused here.
        for (int dimension = 1; dimension <= 3; ++dimension) GetSizeDimMatrix(element, dimension);
    }
    SizeCountryMatrix(name, code, element);
}

void Assumptions::SetMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                                int idx3) {
    names::Binder().SetCell(*this, name, code, value, idx1, idx2, idx3);
    SetCountryMatrixCell(name, code, value, idx1, idx2, idx3);
}

void Assumptions::SetSpectrumCell(const std::string& name, int code, const std::string& value, int spectrumIndex,
                                  const std::string& lowerBound) {
    names::Binder().SetSpectrumCell(*this, name, code, value, spectrumIndex, lowerBound);
    SetCountrySpectrumCell(name, code, value, spectrumIndex, lowerBound);
}

void Assumptions::SetMapCell(const std::string& name, int code, int cellCode, const std::string& value,
                             const std::string& key1, const std::string& key2) {
    // The base binds no maps, so the cell goes to the country hook alone.
    SetCountryMapCell(name, code, cellCode, value, key1, key2);
}

// ---- Spectra and lists ----

void Assumptions::SetSpectrum(const SpectrumDefinition& spectrum) {
    // Registration comes first because it takes ownership; the binder receives a pointer to an
    // object the set already holds.
    names::Binder().BindSpectrum(*this, RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum)));
    SetCountrySpectrum(spectrum);
}

SpectrumClass* Assumptions::RegisterSpectrum(std::unique_ptr<SpectrumClass> spectrum) {
    spectra_.push_back(std::move(spectrum));
    SpectrumClass* registered = spectra_.back().get();
    // The position is taken after the append: the third spectrum gets 2. A repeated code now leads
    // to the newer spectrum, while the older one stays owned, so pointers to it remain valid.
    spectrumIndexByCode_[registered->GetCode()] = static_cast<int>(spectra_.size()) - 1;
    return registered;
}

LookupList* Assumptions::RegisterLookupList(std::unique_ptr<LookupList> list) {
    lookupLists_.push_back(std::move(list));
    LookupList* registered = lookupLists_.back().get();
    lookupListIndexByCode_[registered->GetCode()] = static_cast<int>(lookupLists_.size()) - 1;
    return registered;
}

LookupList& Assumptions::GetLookupList(const std::string& code) const {
    return *lookupLists_[CheckedAt(lookupListIndexByCode_, code)];
}

SpectrumClass& Assumptions::GetSpectrum(const std::string& code) const {
    return *spectra_[CheckedAt(spectrumIndexByCode_, code)];
}

// Returns null for an unknown code and reports nothing, unlike FindLookupList.
LookupList* Assumptions::FindFieldList(const std::string& code) const {
    auto it = lookupListIndexByCode_.find(code);
    return it == lookupListIndexByCode_.end() ? nullptr : lookupLists_[it->second].get();
}

LookupList* Assumptions::FindLookupList(const std::string& code) const {
    if (LookupList* list = FindFieldList(code)) return list;
    if (!namesMissingLists_) return nullptr;
    // A list misspelt in Lists leaves the steps that read it without it.
    std::lock_guard guard(missingListsLock_);
    // The insert succeeds only the first time, so each missing code is reported once however often
    // it is asked for.
    if (missingLists_.insert(code).second) {
        // A Code written in other letter case is the likely slip.
        std::string hint;
        for (const auto& list : lookupLists_)
            if (value_reading::SameIgnoringCase(list->GetCode(), code))
                hint = " (" + list->GetCode() + " differs only in letter case)";
        name_findings::Add("Assumptions::FindLookupList", __LINE__,
                           name_findings::CountryPlace(countryCode_) + ", Lists: no List has the Code " + code +
                               ", which a step of the model reads: the step goes on without the list" + hint);
    }
    return nullptr;
}

SpectrumClass* Assumptions::FindSpectrum(const std::string& code) const {
    auto it = spectrumIndexByCode_.find(code);
    return it == spectrumIndexByCode_.end() ? nullptr : spectra_[it->second].get();
}

// Falls back to the first list without a finding; null means that no list is registered.
LookupList* Assumptions::LookupListOrFirst(const std::string& code) const {
    if (LookupList* list = FindFieldList(code)) return list;
    return lookupLists_.empty() ? nullptr : lookupLists_.front().get();
}

// Reads the choice that ChooseAssumptionList recorded, and changes nothing.
LookupList* Assumptions::LookupListOfAssumption(const std::string& name) const {
    auto it = assumptionListIndex_.find(name);
    const int position = it == assumptionListIndex_.end() ? 0 : it->second;
    if (position < 0 || position >= static_cast<int>(lookupLists_.size())) return nullptr;
    return lookupLists_[position].get();
}

// -1 stands for a name with no recorded data type.
int Assumptions::GetAssumptionDatatype(const std::string& name) const {
    auto it = assumptionDatatypes_.find(name);
    return it == assumptionDatatypes_.end() ? -1 : it->second;
}

// ---- Fill operations ----

void Assumptions::FillVector(double value, std::vector<double>& target) {
    std::fill(target.begin(), target.end(), value);
}

void Assumptions::FillMatrixRows(const std::vector<double>& values, Matrix2D& target, const std::string& name) {
    // Checked before any row is written, so a failure leaves the target unchanged. With 3 values
    // for 5 rows the error names [3][0], the first row without a value; surplus values are
    // ignored.
    if (values.size() < target.size()) {
        throw std::out_of_range(MatrixIndexErrorText(name, static_cast<int>(values.size()), 0));
    }
    for (std::size_t row = 0; row < target.size(); ++row) FillVector(values[row], target[row]);
}

// Fills indexes 4 up to and including the stress scenario count. With a count of 6 it writes 4, 5
// and 6, so the target needs at least 7 cells; with a count below 4 it does nothing.
void Assumptions::FillVectorFromFifth(double value, std::vector<double>& target, const std::string& name) {
    if (stressScenarioCount_ < 4) return;
    if (static_cast<long long>(target.size()) <= stressScenarioCount_) {
        throw std::out_of_range(MatrixIndexErrorText(name, stressScenarioCount_, 0));
    }
    std::fill(target.begin() + 4, target.begin() + stressScenarioCount_ + 1, value);
}

// ---- Hooks the base leaves empty ----

void Assumptions::SetLookupList(LookupList*) {}
void Assumptions::RegisterLargeAssumptions() {}
void Assumptions::ReservedHook() {}
void Assumptions::SetCountrySpectrum(const SpectrumDefinition&) {}
void Assumptions::SizeCountryMatrix(const std::string&, int, const TableRead&) {}
void Assumptions::SetCountryValueAssumption(const std::string&, int, const std::string&, const std::string&) {}
void Assumptions::SetCountrySpectrumCell(const std::string&, int, const std::string&, int, const std::string&) {}
void Assumptions::SetCountryMatrixCell(const std::string&, int, const std::string&, int, int, int) {}
void Assumptions::SetCountryMapCell(const std::string&, int, int, const std::string&, const std::string&,
                                    const std::string&) {}
void Assumptions::SetCountryLargeAssumptionRow(const std::string&, const int&, const int&,
                                               const LargeAssumptionValue&, const std::string&,
                                               const std::string&) {}

// An unknown name yields a default-constructed member instead of an error.
AssumptionMember Assumptions::FindAssumption(const std::string& name) const {
    return names::Binder().Find(*this, name).value_or(AssumptionMember());
}
