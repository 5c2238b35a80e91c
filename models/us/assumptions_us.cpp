/*
 * Holds the US assumption set: it takes configuration values, sizes and external table lines by
 * name and stores them in typed members. A static binder serves the plain members, while the maps,
 * the list-indexed tables and a few list values go through the hooks here, which fall back on
 * BoundAssumptions for other names. The product variant, set by "aRunType", decides the suffix
 * under which variant tables are found, so it has to be known before their names are matched.
 * Texts that no list or rule knows are mostly reported and read by a fallback; those that leave no
 * usable value end the loading. SetDerivedAssumptions comes last, as it works on the loaded
 * tables.
 */
#include "models/us/assumptions_us.h"

#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "config/assumption_text.h"
#include "config/model_vocabulary.h"
#include "config/value_reading.h"
#include "core/checked_read.h"
#include "core/int_text.h"
#include "models/common/index_end_date.h"
#include "models/common/key_pair_tables.h"
#include "models/common/matrix_cell_failures.h"

namespace {

// The data type code of the configuration's Map1D assumptions.
constexpr int kMap1D = 10;

// The value of an external line as a whole number or a text, whatever the
// cell data type the table was given (as a number: LargeValueNumber).
int AsInteger(const LargeAssumptionValue& value) {
    return std::visit(
        [](const auto& v) -> int {
            using V = std::decay_t<decltype(v)>;
            // The branches are chosen at compile time, as each alternative of the variant needs
            // its own conversion. A double is cut toward zero, 12.9 to 12; one that is not finite
            // or does not fit an int gives 0, because casting it would be undefined behaviour.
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
            // A whole number keeps its plain digits, 5 as "5", whereas std::to_string writes a
            // double with six decimals, 5.0 as "5.000000". The type under which a table's cells
            // arrive therefore shows in the stored text.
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
    // The range test is written negated so that NaN fails it too and gives key 0. Keys with the
    // same whole part share one entry: "720.4" and "720.9" both become 720.
    const double number = AtofLike(key);
    if (!(number > -2147483649.0 && number < 2147483648.0)) return 0;
    return static_cast<int>(number);
}

}  // namespace

// Sizing again keeps the cells that still fit and fills new ones with 0; a size of 0 or less
// leaves the values untouched. The two lists are kept as pointers and not owned, so they must
// outlive the table. Without a second list the column count is 0.
void ListIndexedMatrix::Setup(int size, const LookupList* first, const LookupList* second) {
    if (size > 0) values.resize(static_cast<std::size_t>(size), 0.0);
    rows = first;
    columns = second;
    columnCount = second != nullptr ? second->ItemCount() : 0;
}

AssumptionsUS::AssumptionsUS() = default;

std::string AssumptionsUS::GetMissingAssumptions() { return std::string(); }

// A variant other than these three gives an empty suffix. The views point at string literals, so a
// caller may keep them after the set is gone.
std::string_view AssumptionsUS::VariantSuffix() const {
    switch (productVariant_) {
        case kPrime:
            return "_P";
        case kNonPrime:
            return "_NP";
        case kAltA:
            return "_AltA";
        default:
            return {};
    }
}

// For the prime variant "aNRI_P" is the stem "aNRI". The suffix is worked out at each call, so the
// same name can match or fail once productVariant_ has changed.
bool AssumptionsUS::IsStemName(const std::string& name, std::string_view stem) const {
    return VariantStem(name, VariantSuffix()) == stem;
}

// Built once, at the first call, and shared by all sets of this class. It therefore holds member
// pointers and hooks rather than values, and each use supplies the set to read or fill.
const AssumptionBinder<AssumptionsUS>& AssumptionsUS::Binder() {
    using UsBinder = AssumptionBinder<AssumptionsUS>;
    // The suffix is asked of the set in hand at the time of use; a fixed text would tie the shared
    // binder to a single variant.
    static constexpr UsBinder::Hooks kStem{
        .variantSuffix = [](const AssumptionsUS& set) { return set.VariantSuffix(); }};
// Each expansion ends in its own comma, so the member lists can follow one another in the
// initialiser without separators. __VA_OPT__ puts in the inner comma only where a hook is passed.
#define LUMO_US_BIND(kind, member, ...) LUMO_BIND(AssumptionsUS, kind, member __VA_OPT__(, ) __VA_ARGS__),
#define LUMO_US_DECIMAL(member) LUMO_US_BIND(Decimal, member)
#define LUMO_US_COEFFICIENT(member) LUMO_US_BIND(Decimal, member, kStem)
#define LUMO_US_DATE(member) LUMO_US_BIND(DateValue, member)
#define LUMO_US_FLAG(member) LUMO_US_BIND(Boolean, member)
#define LUMO_US_VECTOR(member) LUMO_US_BIND(Vector, member)
#define LUMO_US_VECTOR_STEM(member) LUMO_US_BIND(Vector, member, kStem)
#define LUMO_US_TEXT_VECTOR_STEM(member) LUMO_US_BIND(TextVector, member, kStem)
#define LUMO_US_TABLE(member) LUMO_US_BIND(Table, member)
#define LUMO_US_TABLE_STEM(member) LUMO_US_BIND(Table, member, kStem)
#define LUMO_US_SPECTRUM(member) LUMO_US_BIND(Spectrum, member)
// Makes the name known without binding a member to it; the value is stored by the overrides below,
// so a name added here needs its branch there as well.
#define LUMO_US_HOOKED(member) UsBinder::Hooked(#member),
    static const UsBinder binder(
        {
            LUMO_US_DECIMALS(LUMO_US_DECIMAL)
            LUMO_US_COEFFICIENTS(LUMO_US_COEFFICIENT)
            LUMO_US_DATES(LUMO_US_DATE)
            LUMO_US_FLAGS(LUMO_US_FLAG)
            LUMO_US_BASE_FLAGS(LUMO_US_FLAG)
            LUMO_US_BIND(List, aRptStressScenario)
            LUMO_US_BIND(List, aQualifyPaymentType)
            LUMO_US_BIND(List, aCrtCreditEventType)
            // The list values that SetCountryValueAssumption takes itself.
            UsBinder::ReadOnly("aRunType", &AssumptionsUS::productVariant_),
            LUMO_US_BIND(ReadOnly, aAdvancingCap)
            LUMO_US_BIND(ReadOnly, aAggregator)
            LUMO_US_VECTORS(LUMO_US_VECTOR)
            LUMO_US_VECTOR_STEMS(LUMO_US_VECTOR_STEM)
            LUMO_US_TEXT_VECTOR_STEMS(LUMO_US_TEXT_VECTOR_STEM)
            LUMO_US_TABLES(LUMO_US_TABLE)
            LUMO_US_TABLE_STEMS(LUMO_US_TABLE_STEM)
            LUMO_US_SPECTRA(LUMO_US_SPECTRUM)
            // The maps and list-indexed tables that the hooks of the set take.
            LUMO_US_INDEXED_TABLES(LUMO_US_HOOKED)
            LUMO_US_HOOKED(aMapStateToStateSF) LUMO_US_HOOKED(aMapZipToStateSF) LUMO_US_HOOKED(aMapZipToCBSA)
            LUMO_US_HOOKED(aMapZipToGeo) LUMO_US_HOOKED(aMapOrigIssuerQuality)
            LUMO_US_HOOKED(aMapOrigIssuerAggregator) LUMO_US_HOOKED(aMapOrigIssuerQualityRev)
            LUMO_US_HOOKED(aMapOrigIssuerAggregatorRev) LUMO_US_HOOKED(aMapOrigIssuerReservesHaircut)
            LUMO_US_HOOKED(aRptMERS_ID2Names)
            UsBinder::Hooked("aFOFDQIdx", kStem), UsBinder::Hooked("aNRI", kStem),
        },
        // A vector sized again keeps its cells; a cell of a known table under
        // another data type cannot be stored.
        {.keepVectorValues = true,
         .unboundSpectrumReadsAsNone = true,
         .refuseOtherShapes = true,
         .keepTextVectorValues = true});
#undef LUMO_US_HOOKED
#undef LUMO_US_SPECTRUM
#undef LUMO_US_TABLE_STEM
#undef LUMO_US_TABLE
#undef LUMO_US_TEXT_VECTOR_STEM
#undef LUMO_US_VECTOR_STEM
#undef LUMO_US_VECTOR
#undef LUMO_US_FLAG
#undef LUMO_US_DATE
#undef LUMO_US_COEFFICIENT
#undef LUMO_US_DECIMAL
#undef LUMO_US_BIND
    return binder;
}

// Answers in three steps: the list values decoded by this class, then whatever the binder can
// describe in full, then the hooked maps and tables, whose kind and size are filled in here.
std::optional<AssumptionDescription> AssumptionsUS::DescribeAssumption(const std::string& name) const {
    // The list values that SetCountryValueAssumption decodes itself.
    const auto listValue = [&](std::string held) {
        AssumptionDescription description;
        description.name = name;
        description.datatype = "LIST";
        description.value = std::move(held);
        return description;
    };
    if (name == "aRunType") return listValue("the list value " + std::to_string(productVariant_));
    if (name == "aAdvancingCap") return listValue(NumberText(aAdvancingCap));
    if (name == "aAggregator") return listValue(aAggregator.empty() ? "an empty text" : "the text " + aAggregator);
    std::optional<AssumptionDescription> bound = BoundAssumptions::DescribeAssumption(name);
    // No result means an unknown name, and a datatype already set means that the binder's
    // description is complete; both are passed on as they are.
    if (!bound || !bound->datatype.empty()) return bound;
    // A map or a list-indexed table that the hooks fill: the binder cannot
    // tell its Datatype or its size.
    const std::string_view stem = bound->variantStem ? std::string_view(bound->name)
                                                     : VariantStem(bound->name, VariantSuffix());
    // The comparisons below use the stem for a variant table and the full name for the rest, so
    // "aNRI_P" is found as "aNRI" under the prime variant. The view can point into bound->name,
    // which must stay unchanged until they are done.
    const std::string_view own = stem.empty() ? std::string_view(bound->name) : stem;
    const auto sized = [](std::size_t size, const char* kind) {
        return size == 0 ? std::string("an empty ") + kind
                         : "a " + std::string(kind) + " of " + std::to_string(size) + " entries";
    };
    // Set ahead of the comparisons, since each match returns at once; it is taken back at the end
    // when no name matched.
    bound->table = true;
#define LUMO_US_DESCRIBE_INDEXED(member)                 \
    if (own == #member) {                                 \
        bound->datatype = "MATRIX2D";                     \
        bound->value = sized(member.values.size(), "table"); \
        return bound;                                     \
    }
    LUMO_US_INDEXED_TABLES(LUMO_US_DESCRIBE_INDEXED)
#undef LUMO_US_DESCRIBE_INDEXED
    const auto map = [&](std::size_t size) {
        bound->datatype = "MAP1D";
        bound->value = sized(size, "map");
        return bound;
    };
    if (own == "aMapStateToStateSF") return map(aMapStateToStateSF.size());
    if (own == "aMapZipToStateSF") return map(aMapZipToStateSF.size());
    if (own == "aMapZipToCBSA") return map(aMapZipToCBSA.size());
    if (own == "aMapZipToGeo") return map(aMapZipToGeo.size());
    if (own == "aMapOrigIssuerQuality") return map(aMapOrigIssuerQuality.size());
    if (own == "aMapOrigIssuerAggregator") return map(aMapOrigIssuerAggregator.size());
    if (own == "aMapOrigIssuerQualityRev") return map(aMapOrigIssuerQualityRev.size());
    if (own == "aMapOrigIssuerAggregatorRev") return map(aMapOrigIssuerAggregatorRev.size());
    if (own == "aMapOrigIssuerReservesHaircut") return map(aMapOrigIssuerReservesHaircut.size());
    if (own == "aRptMERS_ID2Names") return map(aRptMERS_ID2Names.size());
    if (own == "aFOFDQIdx") return map(aFOFDQIdx.size());
    if (own == "aNRI") return map(aNRI.size());
    bound->table = false;
    return bound;
}

// Finds a table's name from the address of its values. The list-indexed tables are compared here
// by their inner vector, not by the ListIndexedMatrix around it, and other addresses go to the
// base class.
std::string AssumptionsUS::TableHolding(const void* vector) const {
#define LUMO_US_HOLDING_INDEXED(member) \
    if (vector == &member.values) return #member;
    LUMO_US_INDEXED_TABLES(LUMO_US_HOLDING_INDEXED)
#undef LUMO_US_HOLDING_INDEXED
    return BoundAssumptions::TableHolding(vector);
}

void AssumptionsUS::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                              const std::string& listCode) {
    // The base class goes first, so that the bound members already hold the new value when the
    // steps below derive from them.
    BoundAssumptions::SetCountryValueAssumption(name, code, value, listCode);
    if (name == "aCrtDealTermToMaturity" && code == assumption_code::kDecimal) {
        // The term is kept as given beside the member that is adjusted. With 360 given, "Actual
        // Loss" makes it 330; a repeat starts from 360 again and stays at 330, and another event
        // type brings back 360.
        crtTermAsGiven_ = aCrtDealTermToMaturity;
        aCrtDealTermToMaturity = CrtTermToMaturity();
    }
    if (code != assumption_code::kList) return;
    if (name == "aRunType") {
        // Without the list the variant cannot be decoded, and with it the names of all variant
        // tables would be open, so the loading ends here.
        LookupList* list = ChooseAssumptionList(name, listCode);
        if (list == nullptr) throw std::runtime_error(LoadingErrorText(name));
        // The deal's variant is in force already while the model section's
        // variant names are read.
        const std::string override = DealOverride(name);
        // A deal override wins over the model's value at this point already, because the suffix
        // chosen here decides which variant names are recognised afterwards.
        const std::string& read = override.empty() ? value : override;
        // Named where the text read stands: the model's element names a
        // variant the deal's override replaces.
        const bool named = read != value || NamesItem(*list, read);
        // An unknown text is reported below but does not stop the loading: the list's first item
        // then sets the variant.
        productVariant_ = list->GetValue(read);
        if (!named) {
            model_vocabulary::Name("AssumptionsUS::SetCountryValueAssumption", __LINE__,
                                   model_vocabulary::AssumptionPlace(*this, name),
                                   model_vocabulary::UnknownItem(
                                       "Value", read, *list,
                                       "it is read as its first item, " + value_reading::Shown(list->GetName(read)) +
                                           ", and the names of that variant are read"));
            unknownListTexts_.insert({list->GetCode(), read});
        }
    } else if (name == "aAdvancingCap") {
        aAdvancingCap = AdvancingCap(value);
    } else if (name == "aAggregator") {
        // Stored before the check, which reads the member and not the argument.
        aAggregator = value;
        CheckAggregator();
    } else if (name == "aCrtCreditEventType") {
        // An actual-loss deal's term is 30 months shorter, once, whether the
        // event type comes before the term or after it, and however often a
        // deal override repeats it.
        actualLoss_ = value == "Actual Loss";
        // Worked out anew for every event type, so a change away from "Actual Loss" takes the
        // reduction back.
        aCrtDealTermToMaturity = CrtTermToMaturity();
        fixedSeverity_ = value == "Fixed Severity";
        // A text of no item is named as such by the reading of LIST values;
        // an item that spells one of the two texts otherwise is read as
        // neither.
        static const std::vector<std::string> kEventTypes{"Actual Loss", "Fixed Severity"};
        const LookupList* list = LookupListOfAssumption(name);
        // Reports only an item of the list that matches one of the two texts except for its letter
        // case, for the comparisons above are exact: "actual loss" would leave both flags false.
        if (list != nullptr && NamesItem(*list, value) && model_vocabulary::SameButCase(value, kEventTypes))
            model_vocabulary::Name("AssumptionsUS::SetCountryValueAssumption", __LINE__,
                                   model_vocabulary::AssumptionPlace(*this, name),
                                   model_vocabulary::UnknownText("Value", value, kEventTypes,
                                                                 "the deal's term is not shortened by 30 months and "
                                                                 "the severity is not fixed"));
    }
}

// Gives either the marker kAdvanceUntilNonRecoverable or a number of months, "12" as 12.0. The
// marker's text is compared exactly, so another spelling of it goes on to the number reading and
// is refused there, with a hint about the letter case.
double AssumptionsUS::AdvancingCap(const std::string& value) const {
    static const std::string kUntilNonRecoverable = "Until Non-Recoverable";
    if (value == kUntilNonRecoverable) return kAdvanceUntilNonRecoverable;
    const std::string place = model_vocabulary::AssumptionPlace(*this, "aAdvancingCap");
    // Worked out before the parse because both outcomes use it: the refusal to tell a number that
    // is too large from a text that is none, and the report on a number that was read in spite of
    // a slip.
    const std::string slip = value_reading::WholeNumberSlip(value);
    int months = 0;
    try {
        months = Stoi(value);
    } catch (const std::exception&) {
        // No cap can be worked out: refused before any loan.
        throw std::runtime_error(
            "CONFIG," + place + ": " + value_reading::Element("Value", value) + " is neither " + kUntilNonRecoverable +
            " nor a whole number of months" +
            (slip.starts_with("is beyond") ? " the run holds" : "") + ": the advancing cap cannot be read" +
            (model_vocabulary::SameButCase(value, {kUntilNonRecoverable})
                 ? " (" + kUntilNonRecoverable + " differs only in letter case)"
                 : std::string()));
    }
    // Here a number could be read although the text is not a clean whole number; the run goes on
    // with that number and the text is reported.
    if (!slip.empty())
        model_vocabulary::Name("AssumptionsUS::AdvancingCap", __LINE__, place,
                               value_reading::Element("Value", value) + " " + slip + " months");
    return static_cast<double>(months);
}

void AssumptionsUS::CheckAggregator() {
    // The empty text is the deal without an aggregator.
    const LookupList* descriptions = FindLookupList("lstMersDescription");
    // Without a filled list there is nothing to compare with. The test for an empty list also
    // protects the message below, which takes the first name of the list.
    if (aAggregator.empty() || descriptions == nullptr || descriptions->ItemCount() == 0 ||
        NamesItem(*descriptions, aAggregator))
        return;
    model_vocabulary::Name("AssumptionsUS::CheckAggregator", __LINE__,
                           model_vocabulary::AssumptionPlace(*this, "aAggregator"),
                           model_vocabulary::UnknownItem(
                               "Value", aAggregator, *descriptions,
                               "a loan without an aggregator of its own takes no aggregator's adjustment, and the "
                               "deal's quality is that of its first item, " +
                                   value_reading::Shown(descriptions->Names().front())));
}

// Reports unknown texts and changes nothing. The variant suffix is added to the table names so
// that a message names the table as the configuration writes it.
void AssumptionsUS::CheckForeclosureTexts() const {
    const std::string suffix(VariantSuffix());
    static const std::vector<std::string> kForeclosureTypes{"J", "NJ"};
    // Entry 0 is not checked, and an empty table skips the loop. The fallback named in the message
    // is the one CalcForeclosureTimeline applies: any text but "J" gives an hpqm loan an extension
    // of 2 months, not 1.
    for (std::size_t state = 1; state < aFCType.size(); ++state) {
        const std::string& type = aFCType[state];
        if (type.empty() || type == "J" || type == "NJ") continue;
        model_vocabulary::Name("AssumptionsUS::CheckForeclosureTexts", __LINE__,
                               model_vocabulary::CellPlace(*this, "aFCType" + suffix, static_cast<int>(state)),
                               model_vocabulary::UnknownText("Value", type, kForeclosureTypes,
                                                             "it is read as NJ, a non-judicial foreclosure"));
    }
    // The empty text stands in the list of accepted ones because an empty cell is a valid entry,
    // meaning not HCU.
    static const std::vector<std::string> kHcu{"HCU", ""};
    for (std::size_t state = 1; state < aHCU.size(); ++state) {
        const std::string& text = aHCU[state];
        if (text.empty() || text == "HCU") continue;
        model_vocabulary::Name("AssumptionsUS::CheckForeclosureTexts", __LINE__,
                               model_vocabulary::CellPlace(*this, "aHCU" + suffix, static_cast<int>(state)),
                               model_vocabulary::UnknownText("Value", text, kHcu, "the state is read as not HCU"));
    }
}

// Starts from the term as given and never from aCrtDealTermToMaturity, which may already be
// reduced; this is what lets callers repeat it freely.
double AssumptionsUS::CrtTermToMaturity() const { return actualLoss_ ? crtTermAsGiven_ - 30 : crtTermAsGiven_; }

// Compares the full name, without any variant suffix. The pointer leads to a member of this set
// and is null for every other name, which callers use to tell the list-indexed tables from the
// rest.
ListIndexedMatrix* AssumptionsUS::IndexedTable(const std::string& name) {
#define LUMO_US_FIND_INDEXED(member) \
    if (name == #member) return &member;
    LUMO_US_INDEXED_TABLES(LUMO_US_FIND_INDEXED)
#undef LUMO_US_FIND_INDEXED
    return nullptr;
}

void AssumptionsUS::SizeCountryMatrix(const std::string& name, int code, const TableRead& element) {
    if (code == assumption_code::kMatrix3D) {
        // Sized (which may fail) but kept nowhere: the US set has no such table.
        for (int dimension = 1; dimension <= 3; ++dimension) GetSizeDimMatrix(element, dimension);
        return;
    }
    // A list-indexed table never reaches the base class: under a code other than the
    // two-dimensional one it is left unsized. Only the first dimension sets the number of values;
    // the second contributes its list, from which Setup takes the column count.
    if (ListIndexedMatrix* table = IndexedTable(name)) {
        if (code == assumption_code::kMatrix2D)
            table->Setup(GetSizeDimMatrix(element, 1), &GetLookupList(GetDimListCode(element, 1)),
                         &GetLookupList(GetDimListCode(element, 2)));
        return;
    }
    BoundAssumptions::SizeCountryMatrix(name, code, element);
}

void AssumptionsUS::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                         int idx2, int idx3) {
    // The list-indexed tables come only from their files or the cache.
    StoreMatrixCell(name, idx1, idx2,
                    [&] { BoundAssumptions::SetCountryMatrixCell(name, code, value, idx1, idx2, idx3); });
}

// Stores one entry of a map and turns key and value into the map's types. A repeated key replaces
// the earlier entry, and a name that no branch knows is dropped silently. A new map needs its
// branch here and the matching kinds in ReadsExternalTable.
void AssumptionsUS::StoreMapEntry(const std::string& name, const std::string& key, const LargeAssumptionValue& value,
                                  bool fromFile) {
    // Maps that only an external file fills.
    if (name == "aMapOrigIssuerQualityRev") {
        // A configuration cell for this map or the next two is ignored without a message. The key
        // conversions differ between them, AtoiLike here and Stoi for the others, and
        // ReadsExternalTable reports that difference.
        if (fromFile) aMapOrigIssuerQualityRev[AtoiLike(key)] = AsText(value);
        return;
    }
    if (name == "aMapOrigIssuerAggregatorRev") {
        if (fromFile) aMapOrigIssuerAggregatorRev[Stoi(key)] = AsText(value);
        return;
    }
    if (name == "aMapOrigIssuerReservesHaircut") {
        if (fromFile) aMapOrigIssuerReservesHaircut[Stoi(key)] = LargeValueNumber(value);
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
        // Matched by stem, so only the table of the variant in force is stored; a table with
        // another variant's suffix falls through and is dropped.
        aFOFDQIdx[key] = LargeValueNumber(value);
    } else if (IsStemName(name, "aNRI")) {
        aNRI[TruncatedKey(key)] = LargeValueNumber(value);
    }
}

void AssumptionsUS::SetCountryMapCell(const std::string& name, int code, int /*cellCode*/, const std::string& value,
                                      const std::string& key1, const std::string& /*key2*/) {
    // Cells from the configuration arrive as text, so numbers are parsed from it on the way into
    // the map. The false marks them as not coming from a file, which keeps them out of the maps
    // that only files fill.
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
    // Lines of other shapes, and below those of tables that are not list-indexed, are passed over,
    // in line with the kept = false that ReadsExternalTable gives for them.
    if (code != assumption_code::kMatrix2D) return;
    ListIndexedMatrix* table = IndexedTable(name);
    if (table == nullptr) return;
    const long line = Stol(key1);
    // A line beyond the size counted for the file is refused, never written
    // past the list.
    if (line < 1 || line >= static_cast<long>(table->values.size()))
        throw std::out_of_range(MatrixIndexErrorText(name, static_cast<int>(line), 0));
    table->values[static_cast<std::size_t>(line)] = LargeValueNumber(value);
}

// Tells how the lines of an external table will be read: whether they are kept, and how key and
// value are converted. It has to mirror SetCountryLargeAssumptionRow and StoreMapEntry branch by
// branch, or a file would be judged by another reading than the one that stores it.
ExternalTableReading AssumptionsUS::ReadsExternalTable(const std::string& name, int code, int /*cellCode*/) const {
    using Cell = ExternalTableReading::Cell;
    ExternalTableReading reading;
    if (code == assumption_code::kMatrix2D) {
        bool indexed = false;
// Joins one comparison per table with "or", so the flag ends true when any of the names matches.
#define LUMO_US_IS_INDEXED(member) indexed = indexed || name == #member;
        LUMO_US_INDEXED_TABLES(LUMO_US_IS_INDEXED)
#undef LUMO_US_IS_INDEXED
        reading.kept = indexed;
        reading.text = Cell::kNumber;
        return reading;
    }
    reading.kept = code == kMap1D;
    // The first group is converted with Stoi, the second with AtoiLike, and "aNRI" as a decimal
    // that TruncatedKey cuts. The remaining maps use the key as text and keep the default kind.
    if (name == "aMapOrigIssuerAggregatorRev" || name == "aMapOrigIssuerReservesHaircut") {
        reading.key1 = Cell::kStoi;
    } else if (name == "aMapOrigIssuerQualityRev" || name == "aMapOrigIssuerQuality" ||
               name == "aMapOrigIssuerAggregator" || name == "aRptMERS_ID2Names") {
        reading.key1 = Cell::kWholeNumber;
    } else if (IsStemName(name, "aNRI")) {
        reading.key1 = Cell::kNumber;
    } else if (name != "aMapStateToStateSF" && name != "aMapZipToStateSF" && name != "aMapZipToCBSA" &&
               name != "aMapZipToGeo" && !IsStemName(name, "aFOFDQIdx")) {
        reading.kept = false;  // StoreMapEntry keeps no other map
    }
    // Follows the value conversions of StoreMapEntry: AsInteger here, LargeValueNumber for the
    // next group, and the default for the maps that store a text.
    if (name == "aMapZipToCBSA" || name == "aMapZipToGeo" || name == "aRptMERS_ID2Names")
        reading.text = Cell::kWholeNumber;
    else if (name == "aMapOrigIssuerReservesHaircut" || IsStemName(name, "aFOFDQIdx") || IsStemName(name, "aNRI"))
        reading.text = Cell::kNumber;
    return reading;
}

// Registers addresses of members, so the entries hold only while this set stays where it is.
// Filling or resizing a container keeps them valid, since the address is that of the container and
// not of its cells. For the list-indexed tables it is the inner vector that is registered.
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

// To be called after the values and tables are loaded, since it copies and checks what they hold
// at that moment; a later change of aDateRun does not reach aToday.
void AssumptionsUS::SetDerivedAssumptions() {
    minDateDay_ = kMinDateDay;
    // The last valid index rather than the size: 13 entries give 12, and an empty table gives -1.
    // The cast comes before the subtraction, because an unsigned 0 minus 1 would wrap around.
    indexTableLast_ = static_cast<int>(aIndexTable.size()) - 1;
    DeriveIndexEndDate(*this);
    aToday = aDateRun;
    CheckForeclosureTexts();
}
