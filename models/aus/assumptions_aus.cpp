#include "models/aus/assumptions_aus.h"

#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "config/model_vocabulary.h"
#include "config/value_reading.h"
#include "core/int_text.h"
#include "core/matrix.h"
#include "core/spectrum.h"
#include "models/common/index_end_date.h"
#include "models/common/key_pair_tables.h"

namespace {

constexpr int kMap1D = 10;
constexpr int kMap2D = 11;

}  // namespace

AssumptionsAUS::AssumptionsAUS() : notchTable_(kNotches, std::vector<int>(10, 0)) {}

std::string AssumptionsAUS::GetMissingAssumptions() { return std::string(); }

const AssumptionBinder<AssumptionsAUS>& AssumptionsAUS::Binder() {
#define LUMO_AUS_BIND(kind, member, ...) LUMO_BIND(AssumptionsAUS, kind, member __VA_OPT__(, ) __VA_ARGS__),
#define LUMO_AUS_DECIMAL(member) LUMO_AUS_BIND(Decimal, member)
#define LUMO_AUS_INTEGER(member) LUMO_AUS_BIND(Integer, member)
#define LUMO_AUS_LIST(member) LUMO_AUS_BIND(List, member)
#define LUMO_AUS_BOOLEAN(member) LUMO_AUS_BIND(Boolean, member)
#define LUMO_AUS_VECTOR(member) LUMO_AUS_BIND(Vector, member)
#define LUMO_AUS_INT_VECTOR(member) LUMO_AUS_BIND(IntVector, member)
#define LUMO_AUS_TABLE(member) LUMO_AUS_BIND(Table, member)
#define LUMO_AUS_SPECTRUM(member) LUMO_AUS_BIND(Spectrum, member)
#define LUMO_AUS_READ_ONLY(member) LUMO_AUS_BIND(ReadOnly, member)
#define LUMO_AUS_HOOKED(member) AssumptionBinder<AssumptionsAUS>::Hooked(#member),
    static const AssumptionBinder<AssumptionsAUS> binder({
        LUMO_AUS_DECIMALS(LUMO_AUS_DECIMAL)
        LUMO_AUS_INTEGERS(LUMO_AUS_INTEGER)
        LUMO_AUS_LISTS(LUMO_AUS_LIST)
        LUMO_AUS_BOOLEANS(LUMO_AUS_BOOLEAN)
        LUMO_AUS_VECTORS(LUMO_AUS_VECTOR)
        LUMO_AUS_INT_VECTORS(LUMO_AUS_INT_VECTOR)
        LUMO_AUS_TABLES(LUMO_AUS_TABLE)
        LUMO_AUS_SPECTRA(LUMO_AUS_SPECTRUM)
        // The concentration lists of the first scenario, for the reports.
        LUMO_AUS_READ_ONLY(acGeographicHit) LUMO_AUS_READ_ONLY(acTopRegionString)
        LUMO_AUS_READ_ONLY(acTopRegionConcent) LUMO_AUS_READ_ONLY(acTopRegionConcentRatio)
        LUMO_AUS_READ_ONLY(acTopRegionHit) LUMO_AUS_READ_ONLY(acTopPostcodeString)
        LUMO_AUS_READ_ONLY(acTopPostcodeLimit) LUMO_AUS_READ_ONLY(acTopPostcodeActual)
        LUMO_AUS_READ_ONLY(acTopPostcodeHit)
        // The maps that the hooks of the set take.
        LUMO_AUS_INDEX_TABLES(LUMO_AUS_HOOKED)
        AssumptionBinder<AssumptionsAUS>::Hooked("aHighRiskPostcodeToZone"),
    }, {},
        {// The number of loans is kept whole.
         {"aConcentrationNoLoan", {.wholeNumbers = true}},
         // A rating name the list does not know counts as rating 1.
         {"aMortInsurerRating", {.intCell = [](const AssumptionsAUS& set, const std::string& text) {
              const LookupList* ratings = set.FindLookupList("lstRatingsList");
              return ratings ? ratings->GetValueOrDefault(text, 1) : 1;
          }}}});
#undef LUMO_AUS_HOOKED
#undef LUMO_AUS_READ_ONLY
#undef LUMO_AUS_SPECTRUM
#undef LUMO_AUS_TABLE
#undef LUMO_AUS_INT_VECTOR
#undef LUMO_AUS_VECTOR
#undef LUMO_AUS_BOOLEAN
#undef LUMO_AUS_LIST
#undef LUMO_AUS_INTEGER
#undef LUMO_AUS_DECIMAL
#undef LUMO_AUS_BIND
    return binder;
}

TextDoubleMap* AssumptionsAUS::IndexTable(const std::string& name) {
#define LUMO_AUS_FIND_INDEX_TABLE(member) \
    if (name == #member) return &member;
    LUMO_AUS_INDEX_TABLES(LUMO_AUS_FIND_INDEX_TABLE)
#undef LUMO_AUS_FIND_INDEX_TABLE
    return nullptr;
}

void AssumptionsAUS::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int idx3) {
    if (name == "aMortInsurerRating" && code == assumption_code::kMatrix1D) {
        const std::string place = model_vocabulary::CellPlace(*this, name, idx1);
        const LookupList* ratings = FindLookupList("lstRatingsList");
        if (ratings == nullptr) {
            model_vocabulary::Name("AssumptionsAUS::SetCountryMatrixCell", __LINE__, place,
                                   value_reading::Element("Value", value) +
                                       " is read as rating 1: Lists holds no list lstRatingsList to name it");
        } else if (!NamesItem(*ratings, value)) {
            // As the cell is read: the value of an item that the text was
            // entered into as unknown, else 1.
            const int rating = ratings->GetValueOrDefault(value, 1);
            std::string item;
            const std::vector<int>& values = ratings->ValueCodes();
            for (std::size_t i = 0; i < values.size() && i < ratings->Names().size(); ++i)
                if (values[i] == rating) {
                    item = ", " + value_reading::Shown(ratings->Names()[i]);
                    break;
                }
            model_vocabulary::Name(
                "AssumptionsAUS::SetCountryMatrixCell", __LINE__, place,
                model_vocabulary::UnknownItem("Value", value, *ratings,
                                              "it is read as rating " + IntToString(rating) + item));
        }
    }
    BoundAssumptions::SetCountryMatrixCell(name, code, value, idx1, idx2, idx3);
}

void AssumptionsAUS::CheckZoneEntry(const std::string& key, const std::string& zone) {
    const char* const function = "AssumptionsAUS::CheckZoneEntry";
    const std::string place = model_vocabulary::AssumptionPlace(*this, "aHighRiskPostcodeToZone");
    if (const int element = model_vocabulary::LastElement(*this); element != zoneElement_) {
        zoneElement_ = element;
        zoneTexts_.clear();
    }
    const int postcode = AtoiLike(key);
    if (key.empty()) {
        model_vocabulary::Name(function, __LINE__, place, "a KeyValue's Key1 is empty: it is read as postcode 0");
    } else if (const std::string slip = value_reading::WholeNumberSlip(key); !slip.empty()) {
        model_vocabulary::Name(function, __LINE__, place,
                               value_reading::Element("Key1", key) + " " + slip + ", and its zone goes to postcode " +
                                   IntToString(postcode));
    }
    const std::string entry = place + ", postcode " + IntToString(postcode);
    // Zone 0 is no high-risk zone.
    const std::string notHighRisk = AtoiLike(zone) == 0 ? ": the postcode is not high-risk" : "";
    if (zone.empty()) {
        model_vocabulary::Name(function, __LINE__, entry, "its Value is empty: it is read as zone 0" + notHighRisk);
    } else if (const std::string slip = value_reading::WholeNumberSlip(zone); !slip.empty()) {
        model_vocabulary::Name(function, __LINE__, entry,
                               value_reading::Element("Value", zone) + " " + slip + notHighRisk);
    }
    const auto [before, first] = zoneTexts_.try_emplace(postcode, zone);
    if (!first) {
        model_vocabulary::Name(function, __LINE__, entry,
                               "it is given again: the later zone, " + value_reading::Element("Value", zone) +
                                   ", is read in place of " + value_reading::Element("Value", before->second));
        before->second = zone;
    }
}

void AssumptionsAUS::SetCountryMapCell(const std::string& name, int code, int /*cellCode*/, const std::string& value,
                                       const std::string& key1, const std::string& key2) {
    if (code == kMap1D && name == "aHighRiskPostcodeToZone") {
        CheckZoneEntry(key1, value);
        aHighRiskPostcodeToZone[AtoiLike(key1)] = AtoiLike(value);
    } else if (code == kMap2D) {
        StoreKeyPairCell(IndexTable(name), key1, key2, AtofLike(value));
    }
}

void AssumptionsAUS::SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& /*cellCode*/,
                                                  const LargeAssumptionValue& value, const std::string& key1,
                                                  const std::string& key2) {
    if (code != kMap2D) return;
    StoreKeyPairCell(IndexTable(name), key1, key2, LargeValueNumber(value));
}

ExternalTableReading AssumptionsAUS::ReadsExternalTable(const std::string& name, int code, int /*cellCode*/) const {
    ExternalTableReading reading;
    bool indexTable = false;
#define LUMO_AUS_IS_INDEX_TABLE(member) indexTable = indexTable || name == #member;
    LUMO_AUS_INDEX_TABLES(LUMO_AUS_IS_INDEX_TABLE)
#undef LUMO_AUS_IS_INDEX_TABLE
    reading.kept = code == kMap2D && indexTable;
    reading.text = ExternalTableReading::Cell::kNumber;
    return reading;
}

void AssumptionsAUS::RegisterLargeAssumptions() {
#define LUMO_AUS_REGISTER(member) largeAssumptions_[#member] = &member;
    LUMO_AUS_INDEX_TABLES(LUMO_AUS_REGISTER)
#undef LUMO_AUS_REGISTER
}

void AssumptionsAUS::SetDerivedAssumptions() {
    adjustmentApplied_.fill(false);
    adjustmentFactor_.fill(1.0);
    globalDefaultMultiplier_ = 1.0;
    DeriveIndexEndDate(*this);
    NameListSlips();
}

std::vector<FixedText> AssumptionsAUS::FixedTexts() const {
    std::vector<FixedText> texts;
    for (const auto& [provider, report] :
         {std::pair{"Genworth", "aSensitivityGenworthOrig"}, std::pair{"QBE", "aSensitivityQbeOrig"}})
        texts.push_back({FixedText::In::kList, "lstLoanMIProvider", provider,
                         std::string(report) + " reads the insurer rating of its first item, {first}"});
    // A listed city is looked up in lstMVDArea where lstCapitalCity holds it.
    if (const LookupList* cities = FindFieldList("lstCapitalCity"))
        for (const std::string_view city : kListedCities)
            if (cities->GetIndex(city, -1) >= 0)
                texts.push_back({FixedText::In::kList, "lstMVDArea", std::string(city),
                                 "the loans of the capital city " + std::string(city) +
                                     " take the illiquidity area of its first item, {first}"});
    return texts;
}

void AssumptionsAUS::NameListSlips() const {
    const char* const function = "AssumptionsAUS::NameListSlips";
    const LookupList* cities = FindLookupList("lstCapitalCity");
    if (cities == nullptr) return;
    for (const std::string_view city : kListedCities)
        for (const std::string& name : cities->Names())
            if (model_vocabulary::SpellsOtherwise(name, city))
                model_vocabulary::Name(function, __LINE__,
                                       model_vocabulary::ListPlace(*this, *cities) + "/Items/Item " + name,
                                       model_vocabulary::OtherSpelling("Name", name, city,
                                                                       "its loans take the illiquidity area of their "
                                                                       "MVD area, not the area of lstMVDArea of that "
                                                                       "name"));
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
    if (auto found = Binder().Find(*this, name)) return *found;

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
