#include "models/us/assumptions_us.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "config/assumption_text.h"
#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/spectrum.h"

namespace {

// Data type codes of the configuration.
constexpr int kDecimal = 0;
constexpr int kDate = 2;
constexpr int kList = 4;
constexpr int kBoolean = 5;
constexpr int kMatrix1D = 6;
constexpr int kMatrix2D = 7;
constexpr int kMatrix3D = 8;
constexpr int kMap1D = 10;

std::size_t Size(int dimension) { return static_cast<std::size_t>(std::max(0, dimension)); }

// A cell whose data type is not its table's: the set cannot store it.
[[noreturn]] void ThrowShape() { throw std::runtime_error("cell of another shape"); }

template <class T>
T& Cell(std::vector<T>& table, int index) {
    if (index < 0) ThrowVectorSubscriptError();
    return CheckedAt(table, static_cast<std::size_t>(index));
}

// The value of an external line as a number or a text, whatever the cell
// data type the table was given.
double AsDecimal(const LargeAssumptionValue& value) {
    return std::visit(
        [](const auto& v) -> double {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return AtofLike(v);
            else
                return static_cast<double>(v);
        },
        value);
}
int AsInteger(const LargeAssumptionValue& value) {
    return std::visit(
        [](const auto& v) -> int {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
                return AtoiLike(v);
            else if constexpr (std::is_same_v<V, double>)
                return std::isfinite(v) && v > -2147483649.0 && v < 2147483648.0 ? static_cast<int>(v) : 0;
            else
                return v;
        },
        value);
}
std::string AsText(const LargeAssumptionValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, int>)
                return IntToString(v);
            else
                return std::to_string(v);
        },
        value);
}

// "aNRI" keys: the key text read as a decimal, truncated.
int TruncatedKey(const std::string& key) {
    const double number = AtofLike(key);
    if (!(number > -2147483649.0 && number < 2147483648.0)) return 0;
    return static_cast<int>(number);
}

}  // namespace

void ListIndexedMatrix::Setup(int size, const LookupList* first, const LookupList* second) {
    if (size > 0) values.resize(static_cast<std::size_t>(size), 0.0);
    rows = first;
    columns = second;
    columnCount = second != nullptr ? second->ItemCount() : 0;
}

AssumptionsUS::AssumptionsUS() = default;

std::string AssumptionsUS::GetMissingAssumptions() { return std::string(); }

const char* AssumptionsUS::VariantSuffix() const {
    switch (productVariant_) {
        case kPrime:
            return "_P";
        case kNonPrime:
            return "_NP";
        case kAltA:
            return "_AltA";
        default:
            return nullptr;
    }
}

bool AssumptionsUS::IsStemName(const std::string& name, const char* stem) const {
    const char* suffix = VariantSuffix();
    if (suffix == nullptr) return false;
    const std::string_view text = name;
    const std::string_view s = stem;
    return text.size() > s.size() && text.substr(0, s.size()) == s && text.substr(s.size()) == suffix;
}

void AssumptionsUS::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                              const std::string& listCode) {
    RecordAssumptionDatatype(name, code);
#define LUMO_US_STORE(member, convert) \
    if (name == #member) {             \
        member = convert;              \
        return;                        \
    }
#define LUMO_US_STORE_STEM(member, convert) \
    if (IsStemName(name, #member)) {        \
        member = convert;                   \
        return;                             \
    }
    switch (code) {
        case kDecimal:
#define LUMO_US_STORE_DECIMAL(member) LUMO_US_STORE(member, AtofLike(value))
            LUMO_US_DECIMALS(LUMO_US_STORE_DECIMAL)
#undef LUMO_US_STORE_DECIMAL
#define LUMO_US_STORE_COEFFICIENT(member) LUMO_US_STORE_STEM(member, AtofLike(value))
            LUMO_US_COEFFICIENTS(LUMO_US_STORE_COEFFICIENT)
#undef LUMO_US_STORE_COEFFICIENT
            break;
        case kDate:
#define LUMO_US_STORE_DATE(member) LUMO_US_STORE(member, Date(value))
            LUMO_US_DATES(LUMO_US_STORE_DATE)
#undef LUMO_US_STORE_DATE
            break;
        case kList: {
            if (name == "aAdvancingCap") {
                aAdvancingCap = value == "Until Non-Recoverable" ? kAdvanceUntilNonRecoverable
                                                                 : static_cast<double>(Stoi(value));
                return;
            }
            if (name == "aAggregator") {
                aAggregator = value;
                return;
            }
            const bool coded = name == "aRunType" || name == "aRptStressScenario" ||
                               name == "aQualifyPaymentType" || name == "aCrtCreditEventType";
            if (!coded) return;
            LookupList* list = ChooseAssumptionList(name, listCode);
            if (list == nullptr) throw std::runtime_error(LoadingErrorText(name));
            if (name == "aRunType") {
                // The deal's variant is in force already while the model
                // section's variant names are read.
                const std::string override = ReadDealOverride(name);
                productVariant_ = list->GetValue(override.empty() ? value : override);
            } else if (name == "aRptStressScenario") {
                aRptStressScenario = list->GetValue(value);
            } else if (name == "aQualifyPaymentType") {
                aQualifyPaymentType = list->GetValue(value);
            } else {
                aCrtCreditEventType = list->GetValue(value);
                // Each binding of an actual-loss deal shortens the term once more.
                if (value == "Actual Loss") aCrtDealTermToMaturity -= 30;
                fixedSeverity_ = value == "Fixed Severity";
            }
            return;
        }
        case kBoolean:
#define LUMO_US_STORE_FLAG(member) LUMO_US_STORE(member, IsTrueText(value))
            LUMO_US_FLAGS(LUMO_US_STORE_FLAG)
            LUMO_US_BASE_FLAGS(LUMO_US_STORE_FLAG)
#undef LUMO_US_STORE_FLAG
            break;
        default:
            break;
    }
#undef LUMO_US_STORE_STEM
#undef LUMO_US_STORE
}

void AssumptionsUS::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == kMatrix3D) {
        // Sized (which may fail) but kept nowhere: the US set has no such table.
        for (int dimension = 1; dimension <= 3; ++dimension) GetSizeDimMatrix(element, dimension);
        return;
    }
#define LUMO_US_SIZE(match, own, sizing) \
    if (match) {                         \
        if (code == own) sizing;         \
        return;                          \
    }
#define LUMO_US_SIZE_VECTOR(member) \
    LUMO_US_SIZE(name == #member, kMatrix1D, member.resize(Size(GetSizeDimMatrix(element, 1)), 0.0))
#define LUMO_US_SIZE_VECTOR_STEM(member) \
    LUMO_US_SIZE(IsStemName(name, #member), kMatrix1D, member.resize(Size(GetSizeDimMatrix(element, 1)), 0.0))
#define LUMO_US_SIZE_TEXTS_STEM(member) \
    LUMO_US_SIZE(IsStemName(name, #member), kMatrix1D, member.resize(Size(GetSizeDimMatrix(element, 1))))
#define LUMO_US_TABLE_SIZING(member)                                   \
    member.assign(Size(GetSizeDimMatrix(element, 1)),                  \
                  std::vector<double>(Size(GetSizeDimMatrix(element, 2)), 0.0))
#define LUMO_US_SIZE_TABLE(member) LUMO_US_SIZE(name == #member, kMatrix2D, LUMO_US_TABLE_SIZING(member))
#define LUMO_US_SIZE_TABLE_STEM(member) LUMO_US_SIZE(IsStemName(name, #member), kMatrix2D, LUMO_US_TABLE_SIZING(member))
#define LUMO_US_SIZE_INDEXED(member)                                                          \
    LUMO_US_SIZE(name == #member, kMatrix2D,                                                  \
                 member.Setup(GetSizeDimMatrix(element, 1), &GetLookupList(GetDimListCode(element, 1)), \
                              &GetLookupList(GetDimListCode(element, 2))))
    LUMO_US_VECTORS(LUMO_US_SIZE_VECTOR)
    LUMO_US_VECTOR_STEMS(LUMO_US_SIZE_VECTOR_STEM)
    LUMO_US_TEXT_VECTOR_STEMS(LUMO_US_SIZE_TEXTS_STEM)
    LUMO_US_TABLES(LUMO_US_SIZE_TABLE)
    LUMO_US_TABLE_STEMS(LUMO_US_SIZE_TABLE_STEM)
    LUMO_US_INDEXED_TABLES(LUMO_US_SIZE_INDEXED)
#undef LUMO_US_SIZE_INDEXED
#undef LUMO_US_SIZE_TABLE_STEM
#undef LUMO_US_SIZE_TABLE
#undef LUMO_US_TABLE_SIZING
#undef LUMO_US_SIZE_TEXTS_STEM
#undef LUMO_US_SIZE_VECTOR_STEM
#undef LUMO_US_SIZE_VECTOR
#undef LUMO_US_SIZE
}

void AssumptionsUS::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                         int idx2, int /*idx3*/) {
    try {
#define LUMO_US_CELL(match, own, store) \
    if (match) {                        \
        if (code != own) ThrowShape();  \
        store;                          \
        return;                         \
    }
#define LUMO_US_CELL_VECTOR(member) LUMO_US_CELL(name == #member, kMatrix1D, Cell(member, idx1) = AtofLike(value))
#define LUMO_US_CELL_VECTOR_STEM(member) \
    LUMO_US_CELL(IsStemName(name, #member), kMatrix1D, Cell(member, idx1) = AtofLike(value))
#define LUMO_US_CELL_TEXTS_STEM(member) LUMO_US_CELL(IsStemName(name, #member), kMatrix1D, Cell(member, idx1) = value)
#define LUMO_US_CELL_TABLE(member) \
    LUMO_US_CELL(name == #member, kMatrix2D, Cell(Cell(member, idx1), idx2) = AtofLike(value))
#define LUMO_US_CELL_TABLE_STEM(member) \
    LUMO_US_CELL(IsStemName(name, #member), kMatrix2D, Cell(Cell(member, idx1), idx2) = AtofLike(value))
        LUMO_US_VECTORS(LUMO_US_CELL_VECTOR)
        LUMO_US_VECTOR_STEMS(LUMO_US_CELL_VECTOR_STEM)
        LUMO_US_TEXT_VECTOR_STEMS(LUMO_US_CELL_TEXTS_STEM)
        LUMO_US_TABLES(LUMO_US_CELL_TABLE)
        LUMO_US_TABLE_STEMS(LUMO_US_CELL_TABLE_STEM)
#undef LUMO_US_CELL_TABLE_STEM
#undef LUMO_US_CELL_TABLE
#undef LUMO_US_CELL_TEXTS_STEM
#undef LUMO_US_CELL_VECTOR_STEM
#undef LUMO_US_CELL_VECTOR
#undef LUMO_US_CELL
        // The list-indexed tables come only from their files or the cache.
    } catch (const std::out_of_range&) {
        throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
    } catch (...) {
        throw std::runtime_error(LoadingErrorText(name));
    }
}

void AssumptionsUS::StoreMapEntry(const std::string& name, const std::string& key, const LargeAssumptionValue& value,
                                  bool fromFile) {
    // Maps that only an external file fills.
    if (name == "aMapOrigIssuerQualityRev") {
        if (fromFile) aMapOrigIssuerQualityRev[AtoiLike(key)] = AsText(value);
        return;
    }
    if (name == "aMapOrigIssuerAggregatorRev") {
        if (fromFile) aMapOrigIssuerAggregatorRev[Stoi(key)] = AsText(value);
        return;
    }
    if (name == "aMapOrigIssuerReservesHaircut") {
        if (fromFile) aMapOrigIssuerReservesHaircut[Stoi(key)] = AsDecimal(value);
        return;
    }
    if (name == "aMapStateToStateSF") {
        aMapStateToStateSF[key] = AsText(value);
    } else if (name == "aMapZipToStateSF") {
        aMapZipToStateSF[key] = AsText(value);
    } else if (name == "aMapZipToCBSA") {
        aMapZipToCBSA[key] = AsInteger(value);
    } else if (name == "aMapZipToGeo") {
        aMapZipToGeo[key] = AsInteger(value);
    } else if (name == "aMapOrigIssuerQuality") {
        aMapOrigIssuerQuality[AtoiLike(key)] = AsText(value);
    } else if (name == "aMapOrigIssuerAggregator") {
        aMapOrigIssuerAggregator[AtoiLike(key)] = AsText(value);
    } else if (name == "aRptMERS_ID2Names") {
        aRptMERS_ID2Names[AtoiLike(key)] = AsInteger(value);
    } else if (IsStemName(name, "aFOFDQIdx")) {
        aFOFDQIdx[key] = AsDecimal(value);
    } else if (IsStemName(name, "aNRI")) {
        aNRI[TruncatedKey(key)] = AsDecimal(value);
    }
}

void AssumptionsUS::SetCountryMapCell(const std::string& name, int code, int /*cellCode*/, const std::string& value,
                                      const std::string& key1, const std::string& /*key2*/) {
    if (code != kMap1D) return;
    StoreMapEntry(name, key1, value, false);
}

void AssumptionsUS::SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& /*cellCode*/,
                                                 const LargeAssumptionValue& value, const std::string& key1,
                                                 const std::string& /*key2*/) {
    if (code == kMap1D) {
        StoreMapEntry(name, key1, value, true);
        return;
    }
    if (code != kMatrix2D) return;
#define LUMO_US_FIND_INDEXED(member) \
    if (name == #member) table = &member;
    ListIndexedMatrix* table = nullptr;
    LUMO_US_INDEXED_TABLES(LUMO_US_FIND_INDEXED)
#undef LUMO_US_FIND_INDEXED
    if (table == nullptr) return;
    const long line = Stol(key1);
    // A line beyond the size counted for the file is refused, never written
    // past the list.
    if (line < 1 || line >= static_cast<long>(table->values.size()))
        throw std::out_of_range(MatrixIndexErrorText(name, static_cast<int>(line), 0));
    table->values[static_cast<std::size_t>(line)] = AsDecimal(value);
}

void AssumptionsUS::SetCountrySpectrum(const xercesc::DOMElement* spectrum) {
    SpectrumClass* registered = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
#define LUMO_US_BIND_SPECTRUM(member) \
    if (registered->GetCode() == #member) member = registered;
    LUMO_US_SPECTRA(LUMO_US_BIND_SPECTRUM)
#undef LUMO_US_BIND_SPECTRUM
}

void AssumptionsUS::RegisterLargeAssumptions() {
    largeAssumptions_["aUfa_zip"] = &aUfa_zip.values;
    largeAssumptions_["aRttIndex"] = &aRttIndex.values;
    largeAssumptions_["aUfa_state"] = &aUfa_state.values;
    largeAssumptions_["aCswRawIndex"] = &aCswRawIndex.values;
    largeAssumptions_["aMapZipToCBSA"] = &aMapZipToCBSA;
    largeAssumptions_["aMapZipToGeo"] = &aMapZipToGeo;
    largeAssumptions_["aMapZipToStateSF"] = &aMapZipToStateSF;
    largeAssumptions_["aMapOrigIssuerQuality"] = &aMapOrigIssuerQuality;
    largeAssumptions_["aMapOrigIssuerAggregator"] = &aMapOrigIssuerAggregator;
    largeAssumptions_["aMapOrigIssuerAggregatorRev"] = &aMapOrigIssuerAggregatorRev;
    largeAssumptions_["aMapOrigIssuerQualityRev"] = &aMapOrigIssuerQualityRev;
    largeAssumptions_["aMapOrigIssuerReservesHaircut"] = &aMapOrigIssuerReservesHaircut;
}

void AssumptionsUS::SetDerivedAssumptions() {
    minDateDay_ = kMinDateDay;
    indexTableLast_ = static_cast<int>(aIndexTable.size()) - 1;
    const int latest = std::min(aIndexEndDate.GetDayNumber(), aIndexEndDateLimit.GetDayNumber());
    aIndexEndDate.SetDayNumber(std::max(aIndexStartDate.GetDayNumber(), latest));
    aToday = aDateRun;
}

AssumptionMember AssumptionsUS::FindAssumption(const std::string& name) const {
#define LUMO_US_FIND(member) \
    if (name == #member) return &member;
#define LUMO_US_FIND_STEM(member) \
    if (name == #member || IsStemName(name, #member)) return &member;
    LUMO_US_DECIMALS(LUMO_US_FIND)
    LUMO_US_DATES(LUMO_US_FIND)
    LUMO_US_FLAGS(LUMO_US_FIND)
    LUMO_US_VECTORS(LUMO_US_FIND)
    LUMO_US_TABLES(LUMO_US_FIND)
    LUMO_US_COEFFICIENTS(LUMO_US_FIND_STEM)
    LUMO_US_VECTOR_STEMS(LUMO_US_FIND_STEM)
    LUMO_US_TEXT_VECTOR_STEMS(LUMO_US_FIND_STEM)
    LUMO_US_TABLE_STEMS(LUMO_US_FIND_STEM)
    LUMO_US_FIND(aQualifyPaymentType)
    LUMO_US_FIND(aCrtCreditEventType)
    LUMO_US_FIND(aAdvancingCap)
    LUMO_US_FIND(aAggregator)
#undef LUMO_US_FIND_STEM
#undef LUMO_US_FIND
    if (name == "aRunType") return &productVariant_;
#define LUMO_US_FIND_SPECTRUM(member) \
    if (name == #member && member != nullptr) return static_cast<const SpectrumClass*>(member);
    LUMO_US_SPECTRA(LUMO_US_FIND_SPECTRUM)
#undef LUMO_US_FIND_SPECTRUM
    return Assumptions::FindAssumption(name);
}
