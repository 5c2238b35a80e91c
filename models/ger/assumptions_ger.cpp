/*
 * Fills the German assumption set from configuration cells and external table lines, and checks
 * it. Plain members are filled through the binder, while the post code maps and the report
 * scenario go through hooks that convert text to integers on arrival. Both map hooks find their
 * target with `MapMember` and store by post code. Region and scenario names are resolved against
 * their lookup lists at that moment, so the lists must be loaded before the values that use them.
 * `SetDerivedAssumptions` needs the prior charge threshold to be loaded already.
 */
#include "models/ger/assumptions_ger.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <variant>

#include "config/assumption_text.h"
#include "config/model_vocabulary.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/spectrum.h"

AssumptionsGER::AssumptionsGER() = default;

// Reports no name as missing; what an absent assumption leads to is described by the entries of
// `List()`.
std::string AssumptionsGER::GetMissingAssumptions() { return std::string(); }

// Each `LUMO_GER_` member list is expanded with a macro that makes one binder entry per member, so
// a member added to a list is bound without a change here.
const AssumptionBinder<AssumptionsGER>& AssumptionsGER::Binder() {
// `__VA_OPT__` puts in the comma just when options follow the member, so one macro serves entries
// with and without them; the comma at the end separates the entries.
#define LUMO_GER_BIND(kind, member, ...) LUMO_BIND(AssumptionsGER, kind, member __VA_OPT__(, ) __VA_ARGS__),
// The scalars stored as decimals whatever data type code they come with.
#define LUMO_GER_ANY_TYPE_DECIMAL(member) LUMO_GER_BIND(Decimal, member, {.anyCode = true})
#define LUMO_GER_DECIMAL(member) LUMO_GER_BIND(Decimal, member)
#define LUMO_GER_BOOLEAN(member) LUMO_GER_BIND(Boolean, member)
#define LUMO_GER_VECTOR(member) LUMO_GER_BIND(Vector, member)
#define LUMO_GER_TABLE(member) LUMO_GER_BIND(Table, member)
#define LUMO_GER_SPECTRUM(member) LUMO_GER_BIND(Spectrum, member)
// `#member` turns the member's name into the text that configuration must use, so renaming a map
// member renames its assumption.
#define LUMO_GER_HOOKED(member) AssumptionBinder<AssumptionsGER>::Hooked(#member),
    static const AssumptionBinder<AssumptionsGER> binder({
        LUMO_GER_SCALARS(LUMO_GER_DECIMAL)
        LUMO_GER_ANY_TYPE_SCALARS(LUMO_GER_ANY_TYPE_DECIMAL)
        LUMO_GER_BIND(DateValue, aMinValuationDate)
        LUMO_GER_FLAGS(LUMO_GER_BOOLEAN)
        LUMO_GER_VECTORS(LUMO_GER_VECTOR)
        LUMO_GER_BIND(TextVector, aAmmortiser)
        LUMO_GER_TABLES(LUMO_GER_TABLE)
        LUMO_GER_SPECTRA(LUMO_GER_SPECTRUM)
        // Taken by the hooks of the set.
        LUMO_GER_MAPS(LUMO_GER_HOOKED)
        AssumptionBinder<AssumptionsGER>::Hooked("aRptStressScenario"),
    });
#undef LUMO_GER_HOOKED
#undef LUMO_GER_SPECTRUM
#undef LUMO_GER_TABLE
#undef LUMO_GER_VECTOR
#undef LUMO_GER_BOOLEAN
#undef LUMO_GER_DECIMAL
#undef LUMO_GER_ANY_TYPE_DECIMAL
#undef LUMO_GER_BIND
    return binder;
}

void AssumptionsGER::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& listCode) {
    // Must run first: the lookup below relies on the list that this call records.
    BoundAssumptions::SetCountryValueAssumption(name, code, value, listCode);
    if (code == assumption_code::kList && name == "aRptStressScenario") {
        // The base setter has recorded the list of this value (the list code
        // given, else the one recorded before).
        const LookupList* list = LookupListOfAssumption(name);
        if (list == nullptr) throw std::runtime_error(LoadingErrorText(name));
        // An unknown item does not stop loading. It takes the first item's value, and the block
        // below reports that.
        aRptStressScenario = list->GetValueOrDefault(value, list->GetFirstValue());
        if (!NamesItem(*list, value)) {
            const std::vector<std::string>& items = list->Names();
            model_vocabulary::Name(
                "AssumptionsGER::SetCountryValueAssumption", __LINE__, model_vocabulary::AssumptionPlace(*this, name),
                model_vocabulary::UnknownItem("Value", value, *list,
                                              items.empty() ? "it is read as value code 0, which no item has"
                                                            : "it is read as its first item, " +
                                                                  value_reading::Shown(items.front())));
        }
    }
}

const std::vector<std::string>& AssumptionsGER::RepaymentProfiles() {
    static const std::vector<std::string> profiles{"Annuity", "Interest Only", "Linear"};
    return profiles;
}

// Just builds the message; reporting it is left to the caller.
std::string AssumptionsGER::UnknownProfile(int type, const std::string& text) const {
    return model_vocabulary::CellPlace(*this, "aAmmortiser", type) + ": " +
           model_vocabulary::UnknownText("Value", text, RepaymentProfiles(),
                                         "mortgage type " + IntToString(type) + " has no repayment profile");
}

void AssumptionsGER::SetDerivedAssumptions() {
    // Also refuses a threshold that was never configured (0) or is not a
    // number.
    if (!(aPriorChargeThres > 0)) throw std::runtime_error(LoadingErrorText("aPriorChargeThres"));
}

// Reports a region that the list lacks and changes nothing; the fallback itself is in
// `RegionIndexRow`.
void AssumptionsGER::CheckRegionName(const std::string& place, std::string_view tag, const std::string& regionName) {
    const LookupList* regions = FindLookupList("lstRegionIndex");
    if (regions == nullptr || NamesItem(*regions, regionName)) return;
    // A file names its regions on many lines: the first line of each text
    // stands for the others.
    if (!unknownRegions_.insert(regionName).second) return;
    // Reached once per distinct text: 300 lines with the same unknown region give one finding, and
    // another spelling gives a second.
    const std::vector<std::string>& items = regions->Names();
    model_vocabulary::Name("AssumptionsGER::CheckRegionName", __LINE__, place,
                           model_vocabulary::UnknownItem(
                               tag, regionName, *regions,
                               "its post code takes row 1 of the index tables" +
                                   (items.empty() ? std::string()
                                                  : ", the row of the first item, " + value_reading::Shown(items[0]))));
}

IntIntMap* AssumptionsGER::MapMember(const std::string& name) {
#define LUMO_GER_FIND_MAP(member) \
    if (name == #member) return &member;
    LUMO_GER_MAPS(LUMO_GER_FIND_MAP)
#undef LUMO_GER_FIND_MAP
    return nullptr;
}

// The cast is sound because the other overload just returns an address, which becomes const again
// here.
const IntIntMap* AssumptionsGER::MapMember(const std::string& name) const {
    return const_cast<AssumptionsGER*>(this)->MapMember(name);
}

// List positions count from 0 and table rows from 1: the third item has index 2 and gives row 3.
// An unknown name takes index 0 and so shares row 1 with the first item.
int AssumptionsGER::RegionIndexRow(const std::string& regionName) const {
    return GetLookupList("lstRegionIndex").GetIndex(regionName, 0) + 1;
}

int AssumptionsGER::MapValue(const std::string& name, const std::string& value) const {
    return name == "aMapZipToHPI" ? RegionIndexRow(value) : Stoi(value);
}

void AssumptionsGER::SetCountryMapCell(const std::string& name, int code, int /*cellCode*/, const std::string& value,
                                       const std::string& key1, const std::string& /*key2*/) {
    if (code != 10) return;
    IntIntMap* map = MapMember(name);
    if (map == nullptr) return;
    // A repeated post code overwrites the earlier entry, so the last cell wins.
    const int key = Stoi(key1);
    if (name == "aMapZipToHPI")
        CheckRegionName(model_vocabulary::AssumptionPlace(*this, name) + ", KeyValue " +
                            value_reading::Element("Key1", key1),
                        "Value", value);
    (*map)[key] = MapValue(name, value);
}

namespace {

// The integer of an external table line's value, whatever type the table's
// cell data type gave it.
int IntegerOf(const LargeAssumptionValue& value) {
    if (const int* number = std::get_if<int>(&value)) return *number;
    if (const std::string* text = std::get_if<std::string>(&value)) return Stoi(*text);
    const double number = std::get<double>(value);
    // The bounds lie one beyond the int range because the cast cuts off decimals: 2147483647.9
    // still gives 2147483647. NaN fails both comparisons and throws too; casting such values would
    // be undefined.
    if (!(number > -2147483649.0 && number < 2147483648.0)) throw std::out_of_range("stoi argument out of range");
    return static_cast<int>(number);
}

}  // namespace

void AssumptionsGER::SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& /*cellCode*/,
                                                  const LargeAssumptionValue& value, const std::string& key1,
                                                  const std::string& /*key2*/) {
    // The borrowers' map is read from configuration cells only.
    if (code != 10 || name == "aMapZipToPPIBorr") return;
    IntIntMap* map = MapMember(name);
    if (map == nullptr) return;
    const int key = Stoi(key1);
    if (name == "aMapZipToHPI") {
        // A region the list lacks is named by the table's reader, with the
        // file and its lines (ReadsExternalTable: a list item).
        const std::string* region = std::get_if<std::string>(&value);
        (*map)[key] = RegionIndexRow(region != nullptr ? *region : std::string());
    } else {
        (*map)[key] = IntegerOf(value);
    }
}

// Tells the table's reader in advance how `SetCountryLargeAssumptionRow` treats a line. The test
// for `kept` mirrors the early returns there, so the two must change together.
ExternalTableReading AssumptionsGER::ReadsExternalTable(const std::string& name, int code, int /*cellCode*/) const {
    ExternalTableReading reading;
    reading.kept = code == 10 && name != "aMapZipToPPIBorr" && MapMember(name) != nullptr;
    reading.key1 = ExternalTableReading::Cell::kStoi;
    if (name == "aMapZipToHPI") {
        reading.text = ExternalTableReading::Cell::kListItem;
        reading.list = "lstRegionIndex";
    } else {
        reading.text = ExternalTableReading::Cell::kStoi;
    }
    return reading;
}

// The entries point at this object's own maps and are good as long as it lives. `aMapZipToPPIBorr`
// is left out, as its external lines are not taken.
void AssumptionsGER::RegisterLargeAssumptions() {
    largeAssumptions_["aMapZipToHPI"] = &aMapZipToHPI;
    largeAssumptions_["aMapZipToPPI"] = &aMapZipToPPI;
    largeAssumptions_["aMapZipToState"] = &aMapZipToState;
}

