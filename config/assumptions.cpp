#include "config/assumptions.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "config/assumption_names.h"
#include "config/assumption_text.h"
#include "core/checked_read.h"
#include "core/matrix.h"

namespace names = assumption_names;

Assumptions::Assumptions() = default;
Assumptions::~Assumptions() = default;

// ---- Scalars ----

void Assumptions::SetValueAssumption(const std::string& name, int code, const std::string& value,
                                     const std::string& listCode) {
    RecordAssumptionDatatype(name, code);
    switch (code) {
        case 0:
            if (auto member = names::Decimal(name)) this->*member = AtofLike(value);
            break;
        case 1:
            if (auto member = names::Integer(name)) this->*member = AtoiLike(value);
            break;
        case 2:
            if (auto member = names::DateMember(name)) this->*member = Date(value);
            break;
        case 4: {
            // The list is chosen (and recorded) for every LIST value, also for
            // names that only a country set knows.
            LookupList* list = ChooseAssumptionList(name, listCode);
            if (auto member = names::List(name)) {
                if (!list) throw std::runtime_error(LoadingErrorText(name));
                this->*member = list->GetValue(value);
            }
            break;
        }
        case 5:
            if (auto member = names::Boolean(name)) this->*member = IsTrueText(value);
            break;
        default:
            break;
    }
    SetCountryValueAssumption(name, code, value, listCode);
}

LookupList* Assumptions::ChooseAssumptionList(const std::string& name, const std::string& listCode) {
    int position = 0;
    if (listCode.empty()) {
        auto recorded = assumptionListIndex_.find(name);
        if (recorded != assumptionListIndex_.end()) position = recorded->second;
    } else {
        auto byCode = lookupListIndexByCode_.find(listCode);
        if (byCode != lookupListIndexByCode_.end()) position = byCode->second;
        assumptionListIndex_[name] = position;
    }
    if (position < 0 || position >= static_cast<int>(lookupLists_.size())) return nullptr;
    return lookupLists_[position].get();
}

// ---- Tables ----

void Assumptions::SizeMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (auto member = names::ServicerRating(name)) {
        this->*member = std::vector<int>(std::max(0, GetSizeDimMatrix(element, 1)), 0);
    }
    switch (code) {
        case 6:
            if (auto member = names::Matrix1D(name)) {
                (this->*member).resize(std::max(0, GetSizeDimMatrix(element, 1)), 0.0);
            }
            break;
        case 7:
            if (auto member = names::Matrix2DMember(name)) {
                int rows = GetSizeDimMatrix(element, 1);
                this->*member = MakeMatrix2D(rows, GetSizeDimMatrix(element, 2));
            }
            break;
        case 8: {
            int n1 = std::max(0, GetSizeDimMatrix(element, 1));
            int n2 = std::max(0, GetSizeDimMatrix(element, 2));
            int n3 = std::max(0, GetSizeDimMatrix(element, 3));
            if (name == "aCertificationTypeHit") aCertificationTypeHit = Matrix3D(n1, MakeMatrix2D(n2, n3));
            break;
        }
        case 9: {
            std::map<int, int> cellsPerIndex;
            CountCellsPerIndex(element, cellsPerIndex);
            if (auto member = names::SpectrumTable(name)) {
                const int distinct = static_cast<int>(cellsPerIndex.size());
                for (int i = 0; i <= distinct; ++i) {
                    auto count = cellsPerIndex.find(i);
                    (this->*member).emplace_back(count == cellsPerIndex.end() ? 0 : count->second);
                }
            }
            break;
        }
        default:
            break;
    }
    SizeCountryMatrix(name, code, element);
}

void Assumptions::SetMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                                int idx3) {
    switch (code) {
        case 6:
            if (auto member = names::Matrix1D(name)) {
                std::vector<double>& target = this->*member;
                if (idx1 < 0 || idx1 >= static_cast<int>(target.size())) {
                    if (name == "aPriorMtgArrs1to6HitUK" || name == "aPriorMtgArrs7to12HitUK" ||
                        name == "aBOTimingHitUK") {
                        ThrowVectorSubscriptError();
                    }
                    throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
                }
                target[idx1] = AtofLike(value);
            } else if (auto member = names::ServicerRating(name)) {
                std::vector<int>& target = this->*member;
                if (idx1 < 0 || idx1 >= static_cast<int>(target.size())) {
                    throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
                }
                auto byCode = lookupListIndexByCode_.find("lstServicerRatingsList");
                const int position = byCode == lookupListIndexByCode_.end() ? 0 : byCode->second;
                if (position >= static_cast<int>(lookupLists_.size())) {
                    throw std::runtime_error(LoadingErrorText(name));
                }
                target[idx1] = lookupLists_[position]->GetValue(value);
            }
            break;
        case 7:
            if (auto member = names::Matrix2DMember(name)) {
                Matrix2D& target = this->*member;
                if (idx1 < 0 || idx1 >= static_cast<int>(target.size()) || idx2 < 0 ||
                    idx2 >= static_cast<int>(target[idx1].size())) {
                    throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
                }
                target[idx1][idx2] = AtofLike(value);
            }
            break;
        case 8:
            if (name == "aCertificationTypeHit") {
                Matrix3D& target = aCertificationTypeHit;
                if (idx1 < 0 || idx1 >= static_cast<int>(target.size()) || idx2 < 0 ||
                    idx2 >= static_cast<int>(target[idx1].size()) || idx3 < 0 ||
                    idx3 >= static_cast<int>(target[idx1][idx2].size())) {
                    throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2, idx3));
                }
                target[idx1][idx2][idx3] = AtofLike(value);
            }
            break;
        default:
            break;
    }
    SetCountryMatrixCell(name, code, value, idx1, idx2, idx3);
}

void Assumptions::SetSpectrumCell(const std::string& name, int code, const std::string& value, int spectrumIndex,
                                  const std::string& lowerBound) {
    if (code == 9) {
        if (auto member = names::SpectrumTable(name)) {
            std::vector<SpectrumClass>& table = this->*member;
            if (spectrumIndex < 0 || spectrumIndex >= static_cast<int>(table.size())) {
                throw std::out_of_range(MatrixIndexErrorText(name, spectrumIndex, 0));
            }
            SpectrumClass& spectrum = table[spectrumIndex];
            // A spectrum takes only the bands its sized constructor reserved.
            if (spectrum.BandCount() >= spectrum.GetNumberOfBounds()) {
                throw std::out_of_range(MatrixIndexErrorText(name, spectrumIndex, spectrum.BandCount()));
            }
            spectrum.AddBand(lowerBound, value);
        }
    }
    SetCountrySpectrumCell(name, code, value, spectrumIndex, lowerBound);
}

void Assumptions::SetMapCell(const std::string& name, int code, int cellCode, const std::string& value,
                             const std::string& key1, const std::string& key2) {
    SetCountryMapCell(name, code, cellCode, value, key1, key2);
}

// ---- Spectra and lists ----

void Assumptions::SetSpectrum(const xercesc::DOMElement* spectrum) {
    SpectrumClass* registered = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
    if (auto binding = names::SpectrumBinding(registered->GetCode())) this->*binding = registered;
    SetCountrySpectrum(spectrum);
}

SpectrumClass* Assumptions::RegisterSpectrum(std::unique_ptr<SpectrumClass> spectrum) {
    spectra_.push_back(std::move(spectrum));
    SpectrumClass* registered = spectra_.back().get();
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

LookupList* Assumptions::FindLookupList(const std::string& code) const {
    auto it = lookupListIndexByCode_.find(code);
    return it == lookupListIndexByCode_.end() ? nullptr : lookupLists_[it->second].get();
}

SpectrumClass* Assumptions::FindSpectrum(const std::string& code) const {
    auto it = spectrumIndexByCode_.find(code);
    return it == spectrumIndexByCode_.end() ? nullptr : spectra_[it->second].get();
}

LookupList* Assumptions::LookupListOrFirst(const std::string& code) const {
    if (LookupList* list = FindLookupList(code)) return list;
    return lookupLists_.empty() ? nullptr : lookupLists_.front().get();
}

LookupList* Assumptions::LookupListOfAssumption(const std::string& name) const {
    auto it = assumptionListIndex_.find(name);
    const int position = it == assumptionListIndex_.end() ? 0 : it->second;
    if (position < 0 || position >= static_cast<int>(lookupLists_.size())) return nullptr;
    return lookupLists_[position].get();
}

int Assumptions::GetAssumptionDatatype(const std::string& name) const {
    auto it = assumptionDatatypes_.find(name);
    return it == assumptionDatatypes_.end() ? -1 : it->second;
}

// ---- Fill operations ----

void Assumptions::FillVector(double value, std::vector<double>& target) {
    std::fill(target.begin(), target.end(), value);
}

void Assumptions::FillMatrixRows(const std::vector<double>& values, Matrix2D& target, const std::string& name) {
    if (values.size() < target.size()) {
        throw std::out_of_range(MatrixIndexErrorText(name, static_cast<int>(values.size()), 0));
    }
    for (std::size_t row = 0; row < target.size(); ++row) FillVector(values[row], target[row]);
}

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
void Assumptions::SetCountrySpectrum(const xercesc::DOMElement*) {}
void Assumptions::SizeCountryMatrix(const std::string&, int, const xercesc::DOMElement*) {}
void Assumptions::SetCountryValueAssumption(const std::string&, int, const std::string&, const std::string&) {}
void Assumptions::SetCountrySpectrumCell(const std::string&, int, const std::string&, int, const std::string&) {}
void Assumptions::SetCountryMatrixCell(const std::string&, int, const std::string&, int, int, int) {}
void Assumptions::SetCountryMapCell(const std::string&, int, int, const std::string&, const std::string&,
                                    const std::string&) {}
void Assumptions::SetCountryLargeAssumptionRow(const std::string&, const int&, const int&,
                                               const LargeAssumptionValue&, const std::string&,
                                               const std::string&) {}

AssumptionMember Assumptions::FindAssumption(const std::string& name) const { return names::Find(*this, name); }
