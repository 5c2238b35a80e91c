// The US derived loan columns: dates, terms, values and loan-to-value
// ratios, other liens, regions, the house-price and RTT index adjustments,
// the representative credit score and the clean-history counts.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>
#include <string_view>

#include "core/checked_read.h"
#include "core/dates.h"
#include "core/int_text.h"
#include "engine/algo_step_checks.h"
#include "engine/list_item_reads.h"
#include "engine/loan_reads.h"
#include "models/us/algo_us.h"
#include "models/us/algo_us_support.h"

// What the index adjustments read by a loan's value (engine/loan_reads.h).
namespace us_derived_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUS::List;
// A region the RTT index lacks has no adjustment, as the model has it.
// (The region is the postcode's where a map gives it one, else the state's.)
const ItemRead kRttRegion{kOwn, "lstRttRegions", "propRegion1", Miss::kFallBack,
                          "its RTT adjustment (cRTTAdjustment) is 1"};
const ItemRead kRttRegionOfPostcode{kOwn, "lstRttRegions", "propPostCode", Miss::kFallBack,
                                    "its RTT adjustment (cRTTAdjustment) is 1"};
// The sensitivity of the loan's region, by its place in
// lstRptRegionsStateAndMSAGeo and by the report code of its state or MSA.
const SlotRead kMVDSensitivityOfPlace{
    kOwn, "aMVDSensitivity", {ByPlace("propRegion1|propPostCode", "lstRptRegionsStateAndMSAGeo")}};
const SlotRead kMVDSensitivity{kOwn, "aMVDSensitivity", {ByCode("propRegion1|propPostCode")}};
// The CSW index has a region for every loan: one the maps or the index
// lack would leave the indexed value, the LTV and the frequency no number.
const KeyRead kStateToStateSF{kOwn, "aMapStateToStateSF", "propRegion1", Miss::kRefuse,
                              ", nor has aMapZipToStateSF the loan's postcode: the CSW index has no region for it"};
const ItemRead kCswRegion{kOwn, "lstCswRegions", "propRegion1", Miss::kRefuse,
                          ", the CSW region of the loan's postcode or state: the CSW index has no column for it"};
const ItemRead kCswRegionOfPostcode{
    kOwn, "lstCswRegions", "propPostCode", Miss::kRefuse,
    ", the CSW region of the loan's postcode or state: the CSW index has no column for it"};
// The regions of a loan the checks exclude by its state, and of an index
// without regions: read as the tables have them, unsaid (no figure of the
// loan is written).
const ItemRead kRttRegionOfNoState{kOwn, "lstRttRegions", "propRegion1", Miss::kUnsaid};
const ItemRead kCswRegionOfNoState{kOwn, "lstCswRegions", "propRegion1", Miss::kUnsaid};
// The month of the loan's latest value, kept within the index's months.
const ItemRead kValuationMonth{kOwn, "lstIndexMonths", "propValueDateLatestT", Miss::kUnsaid};
// A postcode the maps lack counts under its state, as the model has it.
const KeyRead kZipToCBSA{kOwn, "aMapZipToCBSA", "propPostCode", Miss::kUnsaid};
const KeyRead kZipToGeo{kOwn, "aMapZipToGeo", "propPostCode", Miss::kUnsaid};
const KeyRead kZipToStateSF{kOwn, "aMapZipToStateSF", "propPostCode", Miss::kUnsaid};
// A number the map lacks has report code 1.
const KeyRead kOriginatorReportCode{kOwn, "aRptMERS_ID2Names", "loanOriginatorID", Miss::kUnsaid};
const KeyRead kServicerReportCode{kOwn, "aRptMERS_ID2Names", "loanPrimaryServicerID", Miss::kUnsaid};
// The state of the loan's propRegion1 (a code of lstRegionIndex, which the
// list carries: an unknown state reads as its first item, counted where the
// tape is read).
const ItemRead kStateName{kOwn, "lstRegionIndex", "propRegion1", Miss::kUnsaid};
const ItemRead kCbsaRegion{kOwn, "lstRptRegionsStateAndMSAGeo", "propPostCode", Miss::kRefuse,
                           ", the region aMapZipToCBSA gives the loan's postcode"};
const ItemRead kRegionOfState{kOwn, "lstRptRegionsStateAndMSAGeo", "propRegion1", Miss::kRefuse,
                              ", the region of the loan's propRegion1 in lstRegionIndex"};
const ItemRead kRegionOfPostcode{kOwn, "lstRptRegionsStateAndMSAGeo", "propPostCode", Miss::kRefuse,
                                 ", the display text aMapZipToCBSA gives the loan's postcode"};
}  // namespace us_derived_reads

namespace {

// The application date of a loan that gives none.
constexpr std::string_view kNoApplicationDate = "19991231";

void ToUpper(std::string& text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// A day number raised to `low`, then lowered to `high`.
int Clamped(int day, const Date& low, const Date& high) {
    return std::min(std::max(day, low.GetDayNumber()), high.GetDayNumber());
}

// The value code of an item, without entering the name; -1 when absent.
int CodeOf(const LookupList* list, const AlgoUS::IndexKey& key) {
    if (list == nullptr) return -1;
    int index;
    if (key.read != nullptr) {
        index = key.read->IndexOf(*list, key.name, *key.column, key.row, -1);
    } else {
        // not a loan's value: a month of the run, or a name a caller gives
        index = list->GetIndex(key.name, -1);
    }
    if (index < 0 || index >= list->ItemCount()) return -1;
    return list->ValueCodes()[static_cast<std::size_t>(index)];
}

// A list the step cannot run without.
const LookupList& Required(const LookupList* list) {
    if (list == nullptr) throw std::out_of_range("invalid map<K, T> key");
    return *list;
}

// Whether the loan checks exclude the loan of `row` by its state.
bool ExcludedStateOf(const DataContainerUS& t, int row) {
    thread_local std::string state;
    state.clear();
    t.propRegion1->AppendText(row, state);
    return us::StateTheChecksExclude(t.propRegion1->IsNull(row), state);
}

}  // namespace

double AlgoUS::LookupIndexTable(const IndexKey& key1, const IndexKey& key2, const ListIndexedMatrix& table,
                                double fallback) {
    const int first = CodeOf(table.rows, key1);
    const int second = CodeOf(table.columns, key2);
    if (first < 0 || second < 0) return fallback;
    // Row r and column c lie at (r - 1) x n + c: an ID outside 1 to n
    // would read a cell of the row before or after.
    if (second < 1 || second > table.columnCount) [[unlikely]]
        throw NamedReadFailure(": " + table.columns->GetCode() + " item " + std::string(key2.name) + " has ID " +
                                   IntToString(second) + ", outside the table's columns, the IDs 1 to " +
                                   IntToString(table.columnCount),
                               0);
    if (first < 1) [[unlikely]]
        throw NamedReadFailure(": " + table.rows->GetCode() + " item " + std::string(key1.name) + " has ID " +
                                   IntToString(first) + ", before the table's first row, ID 1",
                               0);
    const long position = static_cast<long>(second) + static_cast<long>(first - 1) * table.columnCount;
    if (position < 0) ThrowVectorSubscriptError(&table.values);
    return CheckedAt(table.values, static_cast<std::size_t>(position));
}

void AlgoUS::CalcLoanPreCountryEnd(int row) {
    DataContainerUS& t = *container_;
    AssumptionsUS& a = *assumptions_;
    thread_local std::string text;
    thread_local std::string scratch;
    const auto number = [row](const DataFieldBase* column) { return column->GetNumber(row); };
    const int variant = a.productVariant_;
    const bool altA = variant == AssumptionsUS::kAltA;

    // 1. Application date.
    if (t.text.applicationDate.IsNull(row)) t.text.applicationDate.Set(row, kNoApplicationDate);
    // 2. Due-diligence grade in capitals; outside AltA only "Y" and "N".
    text.assign(t.text.dueDilgenceResults.Get(row, scratch));
    ToUpper(text);
    if (!altA && !us_grade_reads::kDueDiligence.Is(text, "Y")) text = "N";
    t.text.dueDilgenceResults.Set(row, text);
    // 3. A coupon of 0 or less; the tape's gap stays visible to the checks.
    if (number(t.loanCurrCoupon) <= 0) us::StoreKeepingMark(*t.loanCurrCoupon, row, 0.1);
    // 4. A fixed rate that moved counts as a modification.
    if (number(t.loanCurrCoupon) != number(t.loanIREffectiveOrig) && t.loanAmortisationMethod->GetInt(row) == 1 &&
        t.loanNumberModif->GetInt(row) == 0)
        us::StoreNumber(*t.loanNumberModif, row, 1);
    // 5. The AltA timeline adjustment of the due-diligence grade.
    if (altA && !a.aLegacyLoan) {
        const double z = us::LastChar(t.text.borrMostRecent12MthPayHist.Get(row, scratch)) == '0' ? 6 : 0;
        const std::string_view grade = t.text.dueDilgenceResults.Get(row, scratch);
        const loan_read::WordRead& word = us_grade_reads::kDueDiligence;
        t.cTimelineAdjustment->SetNumber(row, word.Is(grade, "D") ? 3 + z : word.Is(grade, "F") ? 12 + z : z);
    }
    // 6. Postcodes without their leading zeros; a postcode of zeros only
    // keeps one, so it stays a postcode.
    if (!t.text.propPostCode.IsNull(row)) {
        text.assign(t.text.propPostCode.Get(row, scratch));
        const std::size_t first = text.find_first_not_of('0');
        const std::size_t cut = first == std::string::npos ? (text.empty() ? 0 : text.size() - 1) : first;
        if (cut > 0) t.text.propPostCode.Set(row, std::string_view(text).substr(cut));
    }
    // 7. Lifetime cap.
    t.cLoanLifetimeMaxIRCap->SetNumber(
        row, !t.loanLifetimeMaxIRCap->IsNull(row) && number(t.loanLifetimeMaxIRCap) > 0 ? number(t.loanLifetimeMaxIRCap)
                                                                                        : 1.0);
    // 8. Pay history in capitals and the delinquency status.
    text.assign(t.text.borrMostRecent12MthPayHist.Get(row, scratch));
    ToUpper(text);
    t.text.borrMostRecent12MthPayHist.Set(row, text);
    if (!text.empty()) {
        const char last = text.back();
        t.cCurrentDelinquencyStatusFlag->SetBool(row, last != '0' && last != 'C');
        t.cCurrentDelinquencyStatus->SetString(row, std::string_view(&text.back(), 1));
    } else {
        t.cCurrentDelinquencyStatusFlag->SetBool(row, true);
        t.cCurrentDelinquencyStatus->SetString(row, "");
    }
    // 9. Dates.
    const int originated = ParseDateYYYYMMDD(t.text.loanDateOrigT.Get(row, scratch));
    t.cLoanDateOrig->SetDate(row, std::max(a.aUFAIndexDateMin.GetDayNumber(), originated));
    t.cLoanDateOrigForCSW->SetDate(row, originated);
    t.cLoanFirstPayDate->SetDate(row, ParseDateYYYYMMDD(t.text.loanFirstPayDateT.Get(row, scratch)));
    t.cBorrMostRecentFICODt->SetDate(row, ParseDateYYYYMMDD(t.text.borrMostRecentFICODtT.Get(row, scratch)));
    // 10. Values; the tape's gaps stay visible to the checks.
    if (t.propSalesPrice->IsNull(row) || number(t.propSalesPrice) == 0)
        us::StoreKeepingMark(*t.propSalesPrice, row, number(t.propValueOrig));
    if (t.propValueOrig->IsNull(row) || number(t.propValueOrig) == 0)
        us::StoreKeepingMark(*t.propValueOrig, row, number(t.propSalesPrice));
    const double valueOrig = number(t.propValueOrig);
    const double salesPrice = number(t.propSalesPrice);
    t.cPropRatioPropValue->SetNumber(row, valueOrig);
    t.cPropValueOrig->SetNumber(row, salesPrice < valueOrig ? salesPrice : valueOrig);
    // 11. Ratios in percent.
    const bool oltvGiven = !t.loanOLTV->IsNull(row) && number(t.loanOLTV) > 0;
    t.cLoanOLTV->SetNumber(row, 100 * (oltvGiven ? number(t.loanOLTV) : number(t.loanOCLTV)));
    t.cLoanLienPosition->SetInt(row, !t.loanLienPosition->IsNull(row) && number(t.loanOLTV) > 0
                                         ? t.loanLienPosition->GetInt(row)
                                         : 1);
    t.cLoanOCLTV->SetNumber(row, 100 * number(t.loanOCLTV));
    // 12. Other liens.
    const double junior = number(t.loanJuniorMortBal);
    const double gap = t.cLoanOCLTV->GetNumber(row) - t.cLoanOLTV->GetNumber(row);
    const double propertyValue = t.cPropValueOrig->GetNumber(row);
    double subordinate = junior;
    if (t.cLoanLienPosition->GetInt(row) == 1) {
        if (t.loanJuniorMortBal->IsNull(row) || (junior <= 0 && gap > 1.0))
            subordinate = std::max(gap * propertyValue / 100, 0.0);
    } else {
        const double priorCharge = t.DataContainer::loanPriorChargeAmt->GetNumber(row);
        t.cCurrentSeniorLiensAmount->SetNumber(row, priorCharge == 0 ? gap * propertyValue / 100 : priorCharge);
    }
    t.cCurrentSubordinate->SetNumber(row, subordinate);
    // 13. Latest value and its date.
    const bool latestDateGiven = !t.text.propValueDateLatestT.IsNull(row);
    const int latest = ParseDateYYYYMMDD(t.text.propValueDateLatestT.Get(row, scratch));
    const double latestValue = t.DataContainer::propValueLatest->GetNumber(row);
    t.cPropValueLatest->SetNumber(row, latestDateGiven && latestValue > 0 && originated < latest
                                           ? latestValue
                                           : t.cPropValueOrig->GetNumber(row));
    t.cPropValueDateLatest->SetDate(row, !latestDateGiven || latest < originated ? t.cLoanDateOrigForCSW->GetDate(row)
                                                                                 : latest);
    // 14. Modification date.
    t.cLoanModifiEffectivePmtDt->SetDate(
        row, t.text.loanModifiEffectivePmtDtT.IsNull(row)
                 ? 0
                 : ParseDateYYYYMMDD(t.text.loanModifiEffectivePmtDtT.Get(row, scratch)));
    // 15. Fixed-rate flag.
    if (t.loanIRIndex->IsNull(row) || t.loanAmortisationMethod->IsNull(row)) t.cLoanTypeFRMFlag->SetBool(row, true);
    // 16. Terms.
    t.cOTM->SetNumber(row, number(t.loanTermOrig));
    t.cSeasoning->SetNumber(
        row, (a.aDateRun.GetDayNumber() - t.cLoanDateOrig->GetDate(row)) / AlgoCountryBase::kDaysPerMonth);
    t.cRTM->SetNumber(row, t.cOTM->GetNumber(row) - t.cSeasoning->GetNumber(row));
    t.cRunDate->SetDate(row, a.aDateRun.GetDayNumber());
    // 17. Regions.
    const int state = t.propRegion1->GetInt(row);
    text.assign(t.text.propPostCode.Get(row, scratch));
    if (const int* msa = us_derived_reads::kZipToCBSA.Find(a.aMapZipToCBSA, text, *t.propPostCode, row)) {
        t.cRptMSA->SetInt(row, *msa - 54);
        t.cRptStateAndMSA->SetInt(row, *msa);
    } else {
        t.cRptMSA->SetInt(row, 1);
        t.cRptStateAndMSA->SetInt(row, state);
    }
    const int* geo = us_derived_reads::kZipToGeo.Find(a.aMapZipToGeo, text, *t.propPostCode, row);
    t.cStateAndMSAGeo->SetInt(row, geo == nullptr ? state : *geo + 52);
    // 18. Index adjustments, then the clean months before the score that
    // reads them, so the score is the same in every scenario.
    set_rtt_adjustment(row);
    CountCleanMonths(row);
    SelectCreditScore(row);
    // 19. Current ratios.
    const double indexedValue = t.cPropValueLatest->GetNumber(row) * t.cCswRawAdj->GetNumber(row);
    t.cLoanOCLTV->SetNumber(row, (t.cCurrentSeniorLiensAmount->GetNumber(row) + number(t.loanBalCurr) + subordinate) *
                                     100 / indexedValue);
    t.cLoanMTM_LTV->SetNumber(row, number(t.loanBalCurr) /
                                       (t.cCswRawAdj->GetNumber(row) * t.cPropValueLatest->GetNumber(row)));
    // 20. Report codes of the originator and the servicer.
    const int* originator = us_derived_reads::kOriginatorReportCode.Find(
        a.aRptMERS_ID2Names, t.loanOriginatorID->GetInt(row), *t.loanOriginatorID, row);
    t.cRptLoanOriginator->SetInt(row, originator == nullptr ? 1 : *originator);
    const int* servicer = us_derived_reads::kServicerReportCode.Find(
        a.aRptMERS_ID2Names, t.loanPrimaryServicerID->GetInt(row), *t.loanPrimaryServicerID, row);
    t.cRptLoanPrimaryServicer->SetInt(row, servicer == nullptr ? 1 : *servicer);
    // 21. Non-performing AltA loans.
    const std::string& status = t.cCurrentDelinquencyStatus->GetTextRef(row);
    t.cIsNpl->SetBool(row, altA && !a.aLegacyLoan && status != "0" && status != "1");
}

void AlgoUS::set_rtt_adjustment(int row) {
    DataContainerUS& t = *container_;
    AssumptionsUS& a = *assumptions_;
    thread_local std::string postcode;
    thread_local std::string scratch;
    postcode.assign(t.text.propPostCode.Get(row, scratch));
    GuardedNamingTables("set_rtt_adjustment", row, [&] {
        const int* msa = us_derived_reads::kZipToCBSA.Find(a.aMapZipToCBSA, postcode, *t.propPostCode, row);
        const LookupList& regions = Required(lists_.regionsStateAndMsa);
        // A code or region a list lacks would read as the list's first item.
        // (A state that lstRegionIndex lacks is read as its first item, and
        // counted as a cell not read as written; an empty one excludes the
        // loan in the checks.)
        const std::string& region =
            msa == nullptr ? us_derived_reads::kStateName.NameOf(Required(lists_.regionIndex),
                                                                 t.propRegion1->GetInt(row), *t.propRegion1, row)
                           : us_derived_reads::kCbsaRegion.DisplayNameOf(regions, *msa, *t.propPostCode, row);
        const std::string key = FormatYearMonth(Clamped(t.cRunDate->GetDate(row), a.aRttIndexDateMin, a.aRttIndexDateMax));
        const int position =
            msa == nullptr ? us_derived_reads::kRegionOfState.IndexOf(regions, region, *t.propRegion1, row, -1)
                           : us_derived_reads::kRegionOfPostcode.IndexOf(regions, region, *t.propPostCode, row, -1);
        const DataFieldBase& regionCell = msa == nullptr ? *t.propRegion1 : *t.propPostCode;
        const double byRegion = us_derived_reads::kMVDSensitivityOfPlace(
            a.aMVDSensitivity, loan_read::Band(position, &regionCell), row, Stem("aMVDSensitivity").suffix);
        const double byCode = us_derived_reads::kMVDSensitivity(
            a.aMVDSensitivity, loan_read::Code(t.cRptStateAndMSA->GetInt(row), regionCell), row,
            Stem("aMVDSensitivity").suffix);
        double adjustment;
        if (byRegion > 0 && byCode > 0) {
            adjustment = 1 - byCode;
            // Only ever set, never cleared, from any thread; read first, so
            // that the threads do not write the shared line for every loan.
            const std::atomic_ref<bool> sensitivity(a.aRptMVDSensitivity);
            if (!sensitivity.load(std::memory_order_relaxed)) sensitivity.store(true, std::memory_order_relaxed);
        } else {
            const bool said =
                a.aRttIndex.columns != nullptr && a.aRttIndex.columns->ItemCount() > 0 && !ExcludedStateOf(t, row);
            const loan_read::ItemRead& read = !said            ? us_derived_reads::kRttRegionOfNoState
                                              : msa == nullptr ? us_derived_reads::kRttRegion
                                                               : us_derived_reads::kRttRegionOfPostcode;
            adjustment = LookupIndexTable(key, IndexKey(region, read, said ? regionCell : *t.propRegion1, row),
                                          a.aRttIndex, 1.0);
        }
        t.cRTTAdjustment->SetNumber(row, std::min(adjustment, 1.0) - a.aAdditionalBaseMVDStress);
    });
    GuardedNamingTables("set_rtt_adjustment", row, [&] {
        const int valued = Clamped(t.cPropValueDateLatest->GetDate(row), a.aCswRawIndexDateMin, a.aCswRawIndexDateMax);
        const int run = Clamped(t.cRunDate->GetDate(row), a.aCswRawIndexDateMin, a.aCswRawIndexDateMax);
        std::string_view region;
        const std::string* byPostcode =
            us_derived_reads::kZipToStateSF.Find(a.aMapZipToStateSF, postcode, *t.propPostCode, row);
        if (byPostcode != nullptr) {
            region = *byPostcode;
        } else {
            scratch.clear();
            t.propRegion1->AppendText(row, scratch);
            if (!a.aMapStateToStateSF.empty() && !us::StateTheChecksExclude(t.propRegion1->IsNull(row), scratch)) {
                if (const std::string* byState =
                        us_derived_reads::kStateToStateSF.Find(a.aMapStateToStateSF, scratch, *t.propRegion1, row))
                    region = *byState;
            }
        }
        const bool said = a.aCswRawIndex.columns != nullptr && a.aCswRawIndex.columns->ItemCount() > 0 &&
                          !region.empty() && !ExcludedStateOf(t, row);
        const loan_read::ItemRead& read = !said                   ? us_derived_reads::kCswRegionOfNoState
                                          : byPostcode == nullptr ? us_derived_reads::kCswRegion
                                                                  : us_derived_reads::kCswRegionOfPostcode;
        const IndexKey byRegion(region, read, said && byPostcode != nullptr ? *t.propPostCode : *t.propRegion1, row);
        t.cCswRawIndexC->SetNumber(row, LookupIndexTable(FormatYearMonth(run), byRegion, a.aCswRawIndex, 0.0));
        const std::string valuedMonth = FormatYearMonth(valued);
        t.cCswRawIndexO->SetNumber(row, LookupIndexTable(IndexKey(valuedMonth, us_derived_reads::kValuationMonth,
                                                                  *t.propValueDateLatestT, row),
                                                         byRegion, a.aCswRawIndex, 0.0));
        t.cCswRawAdj->SetNumber(row, t.cCswRawIndexC->GetNumber(row) / t.cCswRawIndexO->GetNumber(row));
    });
}

void AlgoUS::SelectCreditScore(int row) {
    DataContainerUS& t = *container_;
    const AssumptionsUS& a = *assumptions_;
    const auto score = [row](const DataFieldBase* column) { return column->GetInt(row); };
    DataFieldDecimal& f0Column = *t.cBorrPrimMostRecentFICO_F0;
    double f0 = f0Column.GetNumber(row);
    const auto setF0 = [&](double value) {
        f0 = value;
        f0Column.SetNumber(row, value);
    };

    // 1. Primary bureau scores.
    const int e = score(t.borrPrimOrigFICOEquifax);
    const int x = score(t.borrPrimOrigFICOExperian);
    const int tu = score(t.borrPrimOrigFICOTransUnion);
    const int m = score(t.borrPrimMostRecentFICO);
    t.cBorrPrimOrigFICOEquifax_F1->SetNumber(row, e);
    t.cBorrPrimOrigFICOExperian_F2->SetNumber(row, x);
    t.cBorrPrimOrigFICOTransUn_F3->SetNumber(row, tu);
    t.cBorrPrimMostRecentFICO_F4->SetNumber(row, m);
    // 2. Co-borrower scores, only those in 350 to 900.
    const auto coScore = [&](const DataFieldBase* tape, DataFieldInteger* column) {
        const int value = score(tape);
        if (value >= 350 && value <= 900) column->SetInt(row, value);
        return column->GetInt(row);
    };
    const int e2 = coScore(t.borrSecOrigFICOEquifax, t.cBorrSecOrigFICOEquifax_F12);
    const int x2 = coScore(t.borrSecOrigFICOExperian, t.cBorrSecOrigFICOExperian_F13);
    const int t2 = coScore(t.borrSecOrigFICOTransUnion, t.cBorrSecOrigFICOTransUnion);
    const int m2 = coScore(t.borrCoMostRecentFICO, t.cBorrSecMostRecentFICO_F15);
    // 3. Age of the score in days.
    const int scoreDate = t.cBorrMostRecentFICODt->GetDate(row);
    const int originated = t.cLoanDateOrig->GetDate(row);
    const double age = scoreDate != 0 ? scoreDate - originated : a.aDateRun.GetDayNumber() - originated;
    t.cFico_age->SetNumber(row, age);

    double coMedian = 0;
    if (e + x + tu + m == 0 && m2 + t2 + e2 + x2 == 0) {
        // 4. No score at all: the deal's default.
        const bool legacy = a.aLegacyLoan;
        const int originator = t.loanOriginatorID->GetInt(row);
        if (a.productVariant_ == AssumptionsUS::kAltA && !legacy)
            setF0(a.aDefaultFicoRPL_NPL);
        else if (originator == 1000025 || originator == 1000024)
            setF0(a.aDefaultFicoGSE);
        else if (a.IsPrimeOrNonPrime())
            setF0(legacy ? a.aDefaultFicoLegacy : a.aDefaultFico);
        else if (legacy)
            setF0(a.aDefaultFicoLegacy);
        t.cRptBorrPrimMostRecFICO_F11->SetNumber(row, 1.0);
    } else {
        // 5. Median of the three bureaus, or the one that is there.
        setF0(std::max(std::min(e, x), std::min(std::max(e, x), tu)));
        if (e == 0 && x == 0)
            setF0(tu);
        else if (x == 0 && tu == 0)
            setF0(e);
        else if (e == 0 && tu == 0)
            setF0(x);
        // 6. The co-borrower's median lowers it.
        if (e2 > x2) {
            if (x2 > t2)
                coMedian = x2;
            else if (e2 > t2)
                coMedian = t2;
            else if (e2 > 0)
                coMedian = e2;
        } else {
            if (e2 > t2)
                coMedian = e2;
            else if (x2 > t2)
                coMedian = t2;
            else
                coMedian = x2;
        }
        if (e2 == 0 && x2 == 0 && t2 > 0)
            coMedian = t2;
        else if (x2 == 0 && t2 == 0 && e2 > 0)
            coMedian = e2;
        else if (e2 == 0 && t2 == 0 && x2 > 0)
            coMedian = x2;
        if (coMedian > 0) setF0(std::min(f0, coMedian));
    }
    // 7. The first score.
    double first = 0;
    if (f0 > 0) {
        t.cRptFICOCurrBal->SetNumber(row, t.loanBalCurr->GetNumber(row));
        t.cRptFICOScore->SetNumber(row, f0);
        first = f0;
    }
    // 8. A recent score of a clean history replaces it.
    const bool clean = t.cMonthsNotClean->GetInt(row) == 0 || t.cMonthsClean->GetInt(row) >= 12;
    const bool recent = scoreDate > 0 && clean && age > 365;
    if (m > 0 && recent) {
        setF0(m);
        if (m2 == 0 && coMedian > 0) setF0(f0 > 0 ? std::min(f0, coMedian) : coMedian);
    }
    if (m2 > 0 && recent) setF0(m != 0 ? std::min(m, m2) : (f0 > 0 ? std::min(f0, static_cast<double>(m2)) : m2));
    // 9. Still none.
    if (f0 == 0) setF0(a.aDefaultFico);
    // 10. Pool-memo figures of an updated score.
    if ((m > 0 || m2 > 0) && age > 365) {
        const double balance = t.loanBalCurr->GetNumber(row);
        t.cRptPoolMemoUpdatedFICO->SetNumber(row, f0 * balance);
        t.cRptFICOUpdateCurrBal->SetNumber(row, balance);
        t.cRptFICOScore->SetNumber(row, first);
    }
    // 11. Age against the run date. A date column is never empty: a loan
    // without a score date (day number 0) measures from its origination.
    const int from = scoreDate == 0 ? originated : scoreDate;
    t.cFico_age->SetNumber(row, a.aDateRun.GetDayNumber() - from);
}

void AlgoUS::CountCleanMonths(int row) {
    DataContainerUS& t = *container_;
    thread_local std::string scratch;
    int clean = 0;
    int notClean = 0;
    const std::string_view history = t.text.borrMostRecent12MthPayHist.Get(row, scratch);
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*it)));
        if (c == '0') {
            ++clean;
        } else if (c != '7' && c != 'X') {
            notClean = 1;
            break;
        }
    }
    t.cMonthsClean->SetInt(row, clean);
    t.cMonthsNotClean->SetInt(row, notClean);
}
