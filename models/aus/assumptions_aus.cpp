#include "models/aus/assumptions_aus.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "config/assumption_text.h"
#include "core/int_text.h"
#include "core/matrix.h"
#include "core/spectrum.h"

namespace {

constexpr int kMatrix1D = 6;
constexpr int kMatrix2D = 7;
constexpr int kMap1D = 10;
constexpr int kMap2D = 11;

// The key of an index table entry: "Perth" and "2011.03" give "Perth.2011.03".
std::string IndexKey(const std::string& key1, const std::string& key2) { return key1 + "." + key2; }

template <class T>
void StoreCell(std::vector<T>& vector, const std::string& name, int idx1, int idx2, T value) {
    if (idx1 < 0 || idx1 >= static_cast<int>(vector.size()))
        throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
    vector[static_cast<std::size_t>(idx1)] = value;
}

}  // namespace

AssumptionsAUS::AssumptionsAUS() : notchTable_(kNotches, std::vector<int>(10, 0)) {}

std::string AssumptionsAUS::GetMissingAssumptions() { return std::string(); }

#define LUMO_AUS_FIND(member) \
    if (name == #member) return &member;

double* AssumptionsAUS::DecimalMember(const std::string& name) {
    LUMO_AUS_DECIMALS(LUMO_AUS_FIND)
    return nullptr;
}
int* AssumptionsAUS::IntegerMember(const std::string& name) {
    LUMO_AUS_INTEGERS(LUMO_AUS_FIND)
    return nullptr;
}
int* AssumptionsAUS::ListMember(const std::string& name) {
    LUMO_AUS_LISTS(LUMO_AUS_FIND)
    return nullptr;
}
bool* AssumptionsAUS::BooleanMember(const std::string& name) {
    LUMO_AUS_BOOLEANS(LUMO_AUS_FIND)
    return nullptr;
}
std::vector<double>* AssumptionsAUS::VectorMember(const std::string& name) {
    LUMO_AUS_VECTORS(LUMO_AUS_FIND)
    return nullptr;
}
std::vector<int>* AssumptionsAUS::IntVectorMember(const std::string& name) {
    LUMO_AUS_INT_VECTORS(LUMO_AUS_FIND)
    return nullptr;
}
Matrix2D* AssumptionsAUS::TableMember(const std::string& name) {
    LUMO_AUS_TABLES(LUMO_AUS_FIND)
    return nullptr;
}
TextDoubleMap* AssumptionsAUS::IndexTable(const std::string& name) {
    LUMO_AUS_INDEX_TABLES(LUMO_AUS_FIND)
    return nullptr;
}
#undef LUMO_AUS_FIND

void AssumptionsAUS::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& /*listCode*/) {
    switch (code) {
        case 0:
            if (double* member = DecimalMember(name)) *member = AtofLike(value);
            break;
        case 1:
            if (int* member = IntegerMember(name)) *member = AtoiLike(value);
            break;
        case 4:
            if (int* member = ListMember(name)) {
                // The base has recorded the list of the value's list code, or
                // kept the one recorded before when the code is empty.
                LookupList* list = LookupListOfAssumption(name);
                if (list == nullptr) throw std::runtime_error(LoadingErrorText(name));
                *member = list->GetValue(value);
            }
            break;
        case 5:
            if (bool* member = BooleanMember(name)) *member = IsTrueText(value);
            break;
        default:
            break;
    }
}

void AssumptionsAUS::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == kMatrix1D) {
        const auto size = static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1)));
        if (std::vector<double>* vector = VectorMember(name)) vector->assign(size, 0.0);
        if (std::vector<int>* vector = IntVectorMember(name)) vector->assign(size, 0);
    } else if (code == kMatrix2D) {
        if (Matrix2D* table = TableMember(name))
            *table = MakeMatrix2D(GetSizeDimMatrix(element, 1), GetSizeDimMatrix(element, 2));
    }
    // A three-dimensional Australian assumption is sized by the base reader
    // and dropped: no step reads one.
}

void AssumptionsAUS::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int /*idx3*/) {
    if (code == kMatrix1D) {
        if (std::vector<double>* vector = VectorMember(name)) {
            const double number = name == "aConcentrationNoLoan" ? AtoiLike(value) : AtofLike(value);
            StoreCell(*vector, name, idx1, idx2, number);
        } else if (std::vector<int>* ints = IntVectorMember(name)) {
            int number = 0;
            if (name == "aMortInsurerRating") {
                // A rating name the list does not know counts as rating 1.
                const LookupList* ratings = FindLookupList("lstRatingsList");
                number = ratings ? ratings->GetValueOrDefault(value, 1) : 1;
            } else {
                number = AtoiLike(value);
            }
            StoreCell(*ints, name, idx1, idx2, number);
        }
    } else if (code == kMatrix2D) {
        Matrix2D* table = TableMember(name);
        if (table == nullptr) return;
        if (idx1 < 0 || idx1 >= static_cast<int>(table->size()) || idx2 < 0 ||
            idx2 >= static_cast<int>((*table)[static_cast<std::size_t>(idx1)].size()))
            throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        (*table)[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = AtofLike(value);
    }
}

void AssumptionsAUS::SetCountryMapCell(const std::string& name, int code, int /*cellCode*/, const std::string& value,
                                       const std::string& key1, const std::string& key2) {
    if (code == kMap1D && name == "aHighRiskPostcodeToZone") {
        aHighRiskPostcodeToZone[AtoiLike(key1)] = AtoiLike(value);
    } else if (code == kMap2D) {
        if (TextDoubleMap* table = IndexTable(name)) (*table)[IndexKey(key1, key2)] = AtofLike(value);
    }
}

void AssumptionsAUS::SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& /*cellCode*/,
                                                  const LargeAssumptionValue& value, const std::string& key1,
                                                  const std::string& key2) {
    if (code != kMap2D) return;
    TextDoubleMap* table = IndexTable(name);
    if (table == nullptr) return;
    // A row typed as text is read as the number it starts with.
    const double number = std::visit(
        [](const auto& v) -> double {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return AtofLike(v);
            else
                return static_cast<double>(v);
        },
        value);
    (*table)[IndexKey(key1, key2)] = number;
}

void AssumptionsAUS::RegisterLargeAssumptions() {
#define LUMO_AUS_REGISTER(member) largeAssumptions_[#member] = &member;
    LUMO_AUS_INDEX_TABLES(LUMO_AUS_REGISTER)
#undef LUMO_AUS_REGISTER
}

void AssumptionsAUS::SetCountrySpectrum(const xercesc::DOMElement* spectrum) {
    // Every spectrum gets a second copy, which takes its code over in the
    // register; the twelve Australian ones are kept by name.
    SpectrumClass* copy = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
    const std::string& code = copy->GetCode();
#define LUMO_AUS_BIND_SPECTRUM(member) \
    if (code == #member) member = copy;
    LUMO_AUS_SPECTRA(LUMO_AUS_BIND_SPECTRUM)
#undef LUMO_AUS_BIND_SPECTRUM
}

void AssumptionsAUS::SetDerivedAssumptions() {
    adjustmentApplied_.fill(false);
    adjustmentFactor_.fill(1.0);
    globalDefaultMultiplier_ = 1.0;
    const int end = std::max(aIndexStartDate.GetDayNumber(),
                             std::min(aIndexEndDateLimit.GetDayNumber(), aIndexEndDate.GetDayNumber()));
    aIndexEndDate.SetDayNumber(end);
}

void AssumptionsAUS::ClearRunValues() {
    poolTexts_ = {};
    firstScenarioPoolBalance_ = 0.0;
    acGeographicHit.clear();
    regionHit_.clear();
    postcodeHit_.clear();
    acTopRegionString.clear();
    acTopRegionConcent.clear();
    acTopRegionConcentRatio.clear();
    acTopRegionHit.clear();
    acTopPostcodeString.clear();
    acTopPostcodeLimit.clear();
    acTopPostcodeActual.clear();
    acTopPostcodeHit.clear();
}

AssumptionMember AssumptionsAUS::FindAssumption(const std::string& name) const {
#define LUMO_AUS_FIND(member) \
    if (name == #member) return &member;
    LUMO_AUS_DECIMALS(LUMO_AUS_FIND)
    LUMO_AUS_INTEGERS(LUMO_AUS_FIND)
    LUMO_AUS_LISTS(LUMO_AUS_FIND)
    LUMO_AUS_BOOLEANS(LUMO_AUS_FIND)
    LUMO_AUS_VECTORS(LUMO_AUS_FIND)
    LUMO_AUS_INT_VECTORS(LUMO_AUS_FIND)
    LUMO_AUS_TABLES(LUMO_AUS_FIND)
    LUMO_AUS_FIND(acGeographicHit)
    LUMO_AUS_FIND(acTopRegionString)
    LUMO_AUS_FIND(acTopRegionConcent)
    LUMO_AUS_FIND(acTopRegionConcentRatio)
    LUMO_AUS_FIND(acTopRegionHit)
    LUMO_AUS_FIND(acTopPostcodeString)
    LUMO_AUS_FIND(acTopPostcodeLimit)
    LUMO_AUS_FIND(acTopPostcodeActual)
    LUMO_AUS_FIND(acTopPostcodeHit)
#undef LUMO_AUS_FIND
#define LUMO_AUS_FIND_SPECTRUM(member) \
    if (name == #member) return static_cast<const SpectrumClass*>(member);
    LUMO_AUS_SPECTRA(LUMO_AUS_FIND_SPECTRUM)
#undef LUMO_AUS_FIND_SPECTRUM

    // The run values under the names of the reports.
    if (name == "aTPCProviderLowerRating") return &worstInsurerRatingName_;
    if (name == "aSensitivityGenworthOrig") return &genworthRating_;
    if (name == "aSensitivityQbeOrig") return &qbeRating_;
    static const char* const kTexts[3] = {"aCustomText1", "aCustomText2", "aCustomText3"};
    for (std::size_t i = 0; i < poolTexts_.size(); ++i)
        if (name == kTexts[i]) return &poolTexts_[i];
    static const char* const kFactors[kGlobalAdjustments] = {
        "aEmploymentDataSuppliedFinalAdj", "aFTBIdentifiedFinalFinalAdj", "aFurtherAdvancedFinalAdj",
        "aOtherGlobalFactorFinalAdj", "aWaffSentitivityTestFinalAdj"};
    static const char* const kFlags[kGlobalAdjustments] = {
        "aEmploymentDataSuppliedString", "aFTBIdentifiedFinalString", "aFurtherAdvancedString",
        "aOtherGlobalFactorString", "aWaffSentitivityTestString"};
    for (std::size_t i = 0; i < kGlobalAdjustments; ++i) {
        if (name == kFactors[i]) return &adjustmentFactor_[i];
        if (name == kFlags[i]) return &adjustmentApplied_[i];
    }
    if (name == "acTotalDefaultGlobalMultiplier") return &globalDefaultMultiplier_;
    return Assumptions::FindAssumption(name);
}
