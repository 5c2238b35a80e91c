// Indexation of the property value and loan-to-value.

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "core/dates.h"
#include "core/lookup_list.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/aus/algo_aus.h"
#include "models/aus/aus_cells.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace aus_property_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsAUS::List;
const WordRead kUnit{kOwn, "propPropertyType", "U|"};
// The MVD area of the loan's postcode: a unit outside the confidence
// regions takes the house table.
const ItemRead kConfidenceRegions{kOwn, "lstConfidenceRegions", "propPostCodeInt", Miss::kUnsaid};
const SlotRead kIssuerLmiQaAdj{
    kOwn, "aIssuerLmiQaAdj", {ByCode("loanLMIIssuer")}, {.wording = Wording::kSubscript}};
}  // namespace aus_property_reads

namespace {

// The key of an area at a date: the area + "." + year + "." + the month in
// two digits ("Perth.2011.03"), built in a buffer of the thread, so that a
// loan's look-up allocates nothing and takes no lock.
const std::string& IndexKey(const std::string& area, int dayNumber) {
    thread_local std::string key;
    int year = 0, month = 0, day = 0;
    DayNumberToYMD(dayNumber, year, month, day);
    char digits[16];
    key.assign(area);
    key.push_back('.');
    const auto end = std::to_chars(digits, digits + sizeof digits, year).ptr;
    key.append(digits, end);
    key.push_back('.');
    key.push_back(static_cast<char>('0' + (month / 10) % 10));
    key.push_back(static_cast<char>('0' + month % 10));
    return key;
}

// The finding of a key the table lacks, with the key it may have been
// written as (the month in one digit).
std::string MissingKey(const TextDoubleMap& table, const char* name, const std::string& key) {
    std::string text = std::string("Country AUS, ") + name + " has no key " + key;
    const std::size_t dot = key.rfind('.');
    if (dot != std::string::npos && dot + 2 < key.size() && key[dot + 1] == '0') {
        std::string oneDigit = key;
        oneDigit.erase(dot + 1, 1);
        if (table.count(oneDigit) != 0) text += " (it has " + oneDigit + ": the month of a key takes two digits)";
    }
    return text;
}

}  // namespace

// The index of an area at a date; 0 when the table has none, noted in the
// whole pool's first scenario.
double AlgoAUS::IndexAt(const TextDoubleMap& table, const char* name, const std::string& area, int dayNumber,
                        int row) {
    const std::string& key = IndexKey(area, dayNumber);
    const auto entry = table.find(key);
    if (entry != table.end()) return entry->second;
    if (Set().firstScenario_ && logicalGroupName_.empty()) indexKeys_.Note(MissingKey(table, name, key), AUS(), row);
    return 0.0;
}

namespace {

}  // namespace

void AlgoAUS::CalcPropIndex(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    const SpectrumClass& areas = BoundSpectrum(a.lstPostcodeMVDIntermClass, "lstPostcodeMVDIntermClass", row);
    const std::string& area = areas.GetBandName(LUMO_COLUMN(t, propPostCodeInt, row).GetNumber(row));

    // The valuation date (the origination when the tape gives none), at most
    // the run date, inside the index's dates; the closing date at most the
    // index's end.
    const int runDay = a.aDateRun.GetDayNumber();
    const int valuationDay = LUMO_COLUMN(t, loanValuationDate, row).GetInt(row);
    const int valued = valuationDay != 0 ? valuationDay : LUMO_COLUMN(t, loanDateOrig, row).GetInt(row);
    const int indexEnd = a.aIndexEndDate.GetDayNumber();
    const int valuation = std::min(std::max(std::min(runDay, valued), a.aIndexStartDate.GetDayNumber()), indexEnd);
    const int closing = std::min(runDay, indexEnd);

    // Units take the unit table inside the confidence regions only.
    const TextDoubleMap* table = &a.aIndexTableAustraliaH;
    const char* name = "aIndexTableAustraliaH";
    if (aus_cells::Reads(aus_property_reads::kUnit, LUMO_COLUMN(t, propPropertyType, row), row, "U")) {
        if (lists_.confidenceRegions == nullptr) throw std::out_of_range("invalid map<K, T> key");
        if (aus_property_reads::kConfidenceRegions.IndexOf(*lists_.confidenceRegions, area,
                                                           LUMO_COLUMN(t, propPostCodeInt, row), row, -1) >= 0) {
            table = &a.aIndexTableAustraliaU;
            name = "aIndexTableAustraliaU";
        }
    }
    LUMO_COLUMN(t, cIndexOrig, row).SetNumber(row, IndexAt(*table, name, area, valuation, row));
    LUMO_COLUMN(t, cIndexClose, row).SetNumber(row, IndexAt(*table, name, area, closing, row));
}

void AlgoAUS::WriteScenarioResults(const std::vector<int>& /*scenarios*/) {
    if (!logicalGroupName_.empty()) return;
    indexKeys_.Tell("AlgoAUS::CalcPropIndex",
                    ", which the index of a loan's valuation or closing date reads: the index reads 0 there, and the "
                    "loan's property is valued from it (at 0, or at no number for an index of 0 at the valuation)",
                    "aus index keys", [](std::size_t keys, long long /*loans*/) {
                        return std::string("the index tables lack ") + std::to_string(keys) +
                               (keys == 1 ? " key" : " keys") +
                               " that the loans' dates need, each read as an index of 0: run with -dlog true to "
                               "list " + (keys == 1 ? "it" : "them");
                    });
}

void AlgoAUS::CalcIndexation(int row) {
    DataContainerAUS& t = AUS();
    const double original = LUMO_COLUMN(t, cIndexOrig, row).GetValue(row);
    const double closing = LUMO_COLUMN(t, cIndexClose, row).GetValue(row);
    DataFieldDecimal& credit = LUMO_COLUMN(t, cPropIndexCredit, row);
    credit.SetNumber(row, closing >= original ? Set().aIndexCreditAppreciation : 1.0);
    // An index of 0 at the valuation gives an infinite or undefined factor,
    // which flows on as the model defines it.
    const double indexation = credit.GetValue(row) * (closing / original - 1) + 1;
    LUMO_COLUMN(t, cIndexation, row).SetNumber(row, indexation);
    LUMO_COLUMN(t, cIndexationForJH, row).SetNumber(row, indexation);
}

void AlgoAUS::CalcIndexedPropValue(int row) {
    DataContainerAUS& t = AUS();
    LUMO_COLUMN(t, cIndexedPropValue, row)
        .SetNumber(row, LUMO_COLUMN(t, cIndexation, row).GetValue(row) *
                            LUMO_COLUMN(t, cPropValueLatestAdj, row).GetValue(row));
}

void AlgoAUS::CalcLTV(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    DataFieldDecimal& cltv = LUMO_COLUMN(t, cCLTV, row);
    cltv.SetNumber(row, LUMO_COLUMN(t, loanCLTV, row).GetNumber(row));
    LUMO_COLUMN(t, cIssuerLmiQa, row)
        .SetNumber(row, aus_property_reads::kIssuerLmiQaAdj(
                            a.aIssuerLmiQaAdj, loan_read::Code(LUMO_COLUMN(t, loanLMIIssuer, row), row), row));
    // Prime loans are banded by the prime CLTV bands, the others by the
    // base's OLTV bands.
    const SpectrumClass& bands = ConformityCode(row) == a.aTypeOfCollateral_PRIME
                                     ? BoundSpectrum(a.lstCLTVClass, "lstCLTVClass", row)
                                     : BoundSpectrum(a.Assumptions::lstOLTVClass, "lstOLTVClass", row);
    LUMO_COLUMN(t, cCLTVBand, row).SetInt(row, bands.GetBandIDInt(cltv.GetValue(row)));
    const double indexation = LUMO_COLUMN(t, cIndexation, row).GetValue(row);
    LUMO_COLUMN(t, cCLTVIndexed, row).SetNumber(row, cltv.GetValue(row) / indexation);
    DataFieldDecimal& oltv = LUMO_COLUMN(t, cOLTV, row);
    oltv.SetNumber(row, LUMO_COLUMN(t, loanOLTV, row).GetNumber(row));
    LUMO_COLUMN(t, cOLTVIndexed, row).SetNumber(row, oltv.GetValue(row) / indexation);
}
