// The US foreclosure-frequency step: the payment-shock projection and the
// timeline, the loan's regression score from its borrower, loan, property,
// documentation, channel, reserves, due-diligence and originator terms, the
// unemployment and house-price factors of its origination month, the
// base-case and scenario frequencies, and the pool sums of the scenario.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/checked_read.h"
#include "core/dates.h"
#include "core/int_text.h"
#include "core/parallel_groups.h"
#include "core/rounding.h"
#include "engine/list_item_reads.h"
#include "engine/loan_reads.h"
#include "engine/tape_cell_numbers.h"
#include "models/us/algo_us.h"
#include "models/us/algo_us_support.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
// The tables are the product variant's: read under their stems.
namespace us_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUS::List;
const SlotRead kDocIncomeVerif{kOwn, "aDocIncomeVerif", {ByCode("borrCertificationType")}};
const SlotRead kDocAssetsVerif{kOwn, "aDocAssetsVerif", {ByCode("borrPrimAssetVerif")}};
const SlotRead kDocEmployVerif{kOwn, "aDocEmployVerif", {ByCode("borrPrimEmploymentVerif"), ByBand("borrLenEmpl")}};
const SlotRead kDocMatrixFwkScore{
    kOwn,
    "aDocMatrixFwkScore",
    {ByCode("borrCertificationType|borrPrimAssetVerif|borrPrimEmploymentVerif"), ByFixed()}};
const SlotRead kDocMatrixFwkWeight{kOwn, "aDocMatrixFwkWeight", {ByFixed()}};
const SlotRead kPropPropertyTypeToQuarnCode{kOwn, "aPropPropertyTypeToQuarnCode", {ByCode("propPropertyType")}};
const SlotRead kPropPropertyTypeCoeff{kOwn, "aPropPropertyTypeCoeff", {ByCode("propPropertyType")}};
const SlotRead kLoanPurposeTypeToQuarnCode{kOwn, "aLoanPurposeTypeToQuarnCode", {ByCode("loanPurposeType")}};
const SlotRead kLoanPurposeTypeCoeff{kOwn, "aLoanPurposeTypeCoeff", {ByCode("loanPurposeType")}};
const SlotRead kPropPurposeTypeToQuarnCode{kOwn, "aPropPurposeTypeToQuarnCode", {ByCode("propPurposeType")}};
const SlotRead kPropPurposeTypeCoeff{kOwn, "aPropPurposeTypeCoeff", {ByCode("propPurposeType")}};
// An originator the list lacks reads the haircut of key 1, as the model has it.
const ItemRead kOriginatorHaircut{kOwn, "lstMersID", "loanOriginatorID", Miss::kFallBack,
                                  "its reserves haircut (cReservesHaircut) is that of key 1 of "
                                  "aMapOrigIssuerReservesHaircut"};
// An aggregator the list lacks, of an originator it lists, leaves the
// loan's vintage adjustment unread.
const ItemRead kAggregator{kOwn, "lstMersID", "loanAggregatorRefills", Miss::kFallBack,
                           "the loan's loanOriginatorID is listed, and its vintage adjustment "
                           "(cOriginatorVintageAdj) and aggregator quality are not read"};
// A state aUfa_state lacks has the factor 1.
const ItemRead kUfaState{kOwn, "lstUfaStates", "propRegion1", Miss::kFallBack,
                         "its unemployment factor (cDefaultMultiplier) is 1"};
// The state of a loan the checks exclude, or of an index without states:
// its figures are written nowhere.
const ItemRead kUfaStateOfNoState{kOwn, "lstUfaStates", "propRegion1", Miss::kUnsaid};
// A postcode without its own unemployment factor reads its state's.
const ItemRead kUfaZip{kOwn, "lstUfaZips", "propPostCode", Miss::kUnsaid};
// The origination month, kept within the index's months.
const ItemRead kOriginationMonth{kOwn, "lstIndexMonths", "loanDateOrigT", Miss::kUnsaid};
const KeyRead kNRI{kOwn, "aNRI", "loanDateOrigT", Miss::kFallBack, "its unemployment index (cNRI) is 0"};
const SlotRead kOrigTermCoeff{kOwn, "aOrigTermCoeff", {ByBand("loanTermOrig")}};
const SlotRead kPropertyMedianPrices2D{kOwn,
                                       "aPropertyMedianPrices2D",
                                       {ByBand("loanDateOrigT"), ByCode("propRegion1")},
                                       {.wording = Wording::kSubscript}};
// 1 not reviewed, 2 reviewed.
const SlotRead kOrigIssuerDDAdj{kOwn, "aOrigIssuerDDAdj", {ByFixed()}};
const SlotRead kAggregatorQualityAdj{
    kOwn, "aAggregatorQualityAdj", {ByCode("loanAggregatorRefills", "lstAggregatorQuality")}};
const SlotRead kOrigIssuerAdj{kOwn, "aOrigIssuerAdj", {ByCode("loanOriginatorID", "lstOriginatorQuality")}};
const SlotRead kOrigVintageAdj{kOwn, "aOrigVintageAdj", {ByBand("loanDateOrigT")}};
// The originator or aggregator the lists lack is said where its haircut
// and its vintage adjustment are read (kOriginatorHaircut, kAggregator):
// its reviews read as the model has them, unsaid.
const ItemRead kOriginatorItem{kOwn, "lstMersID", "loanOriginatorID", Miss::kUnsaid};
const ItemRead kAggregatorItem{kOwn, "lstMersID", "loanAggregatorRefills", Miss::kUnsaid};
// A map without the item's key: no haircut, no review, no quality.
const KeyRead kReservesHaircut{kOwn, "aMapOrigIssuerReservesHaircut", "loanOriginatorID", Miss::kUnsaid};
const KeyRead kOriginatorQuality{kOwn, "aMapOrigIssuerQuality", "loanOriginatorID", Miss::kUnsaid};
const KeyRead kOriginatorQualityRev{kOwn, "aMapOrigIssuerQualityRev", "loanOriginatorID", Miss::kUnsaid};
const KeyRead kAggregatorQuality{kOwn, "aMapOrigIssuerAggregator", "loanAggregatorRefills", Miss::kUnsaid};
const KeyRead kAggregatorRev{kOwn, "aMapOrigIssuerAggregatorRev", "loanAggregatorRefills", Miss::kUnsaid};
// The description of a reviewed originator or aggregator, and the quality
// the maps give it, which the lists must hold.
const ItemRead kAggregatorDescription{kOwn, "lstMersDescription", "loanAggregatorRefills", Miss::kRefuse,
                                      ", the lstMersID item of the loan's loanAggregatorRefills"};
const ItemRead kOriginatorDescription{kOwn, "lstMersDescription", "loanOriginatorID", Miss::kRefuse,
                                      ", the lstMersID item of the loan's loanOriginatorID"};
const ItemRead kAggregatorQualityItem{kOwn, "lstAggregatorQuality", "loanAggregatorRefills", Miss::kRefuse,
                                      ", the quality aMapOrigIssuerAggregator gives the loan's loanAggregatorRefills"};
const ItemRead kOriginatorQualityItem{kOwn, "lstOriginatorQuality", "loanOriginatorID", Miss::kRefuse,
                                      ", the quality aMapOrigIssuerQuality gives the loan's loanOriginatorID"};
// The quality of the origination the step named (cOrigination): none reads
// the first item.
const ItemRead kOriginationQuality{kOwn, "lstAggregatorQuality", "loanAggregatorRefills", Miss::kUnsaid};
}  // namespace us_fof_reads

namespace {

constexpr std::string_view kBelowAverage = "AGGREGATOR - BELOW AVERAGE";
constexpr std::string_view kBelowAverageQuality = "BA";
// Region codes from here on are not states: no median price.
constexpr int kFirstNonState = 52;
// Reserves of a single borrower earn a credit of up to 0.2446.
constexpr double kReservesCredit = 0.2446;

double Round5(double value) { return RoundDecimals(5, value); }

// A map read by the loan's key without entering it, by reference: the
// texts of the originator maps are read for every loan and need no copy.
template <class Map, class Key>
const typename Map::mapped_type& ValueAt(const loan_read::KeyRead& read, const Map& map, const Key& key,
                                         const DataFieldBase& column, int row) {
    static const typename Map::mapped_type none{};
    const auto* found = read.Find(map, key, column, row);
    return found == nullptr ? none : *found;
}

// A map read by the deal's aggregator, a name of the configuration's.
template <class Map, class Key>
const typename Map::mapped_type& DealValueAt(const Map& map, const Key& key) {
    static const typename Map::mapped_type none{};
    const auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

// The value code of a name of the configuration's (the deal's aggregator,
// the below-average quality) as LookupList::GetValue answers it (the first
// item's for a name the list does not hold), without entering the name.
int ValueCode(const LookupList* list, std::string_view name) {
    if (list == nullptr) return 0;
    // not a loan's value: a name of the configuration's or the model's
    return list->GetValueOrDefault(name, list->GetFirstValue());
}

// The value code of the item the loan's `column` names, as ValueCode.
int ValueCode(const loan_read::ItemRead& read, const LookupList* list, std::string_view name,
              const DataFieldBase& column, int row) {
    if (list == nullptr) return 0;
    return read.ValueOf(*list, name, column, row, list->GetFirstValue());
}

// The originator descriptions, which name the origination of a loan.
const LookupList& Descriptions(const LookupList* list, int row) {
    if (list == nullptr) ThrowAssumptionFailure("lstMersDescription", row);
    return *list;
}

// Whether a name of the configuration's is an item of ID other than 0.
bool IsItem(const LookupList* list, std::string_view name) {
    // not a loan's value: the deal's aggregator
    return list != nullptr && list->GetValueOrDefault(name, 0) != 0;
}

// Whether the loan's `column` names an item of ID other than 0.
bool IsItem(const loan_read::ItemRead& read, const LookupList* list, std::string_view name, const DataFieldBase& column,
            int row) {
    return list != nullptr && read.ValueOf(*list, name, column, row, 0) != 0;
}

// The stored item name of a name (the first item's for a name the list does
// not hold), as LookupList::GetName answers it, without entering the name.
std::string_view ItemName(const loan_read::ItemRead& read, const LookupList* list, std::string_view name,
                          const DataFieldBase& column, int row) {
    if (list == nullptr || list->Names().empty()) return {};
    const int index = read.IndexOf(*list, name, column, row, 0);
    return list->Names()[static_cast<std::size_t>(index)];
}

}  // namespace

void AlgoUS::CalcDocScore(int row, double& x) {
    DataContainerUS& t = *container_;
    const AssumptionsUS& a = *assumptions_;
    const auto code = [&](const loan_read::SlotRead& read, const std::vector<double>& table,
                          const DataFieldBase* column) {
        return std::trunc(read(table, loan_read::Code(*column, row), row, Stem(read.table()).suffix));
    };
    const double reserves = t.borrLiquidCashReserves->GetNumber(row);
    const double payments = t.loanPayInstallmentCurr->GetNumber(row) + t.borrCurrOtherMthPmt->GetNumber(row);
    const double band =
        BoundSpectrum(a.lstEmplLenClass, "lstEmplLenClass", row).GetBandID(t.borrLenEmpl->GetNumber(row));
    const double codes[5] = {
        0,
        code(us_fof_reads::kDocIncomeVerif, a.aDocIncomeVerif, t.borrCertificationType),
        code(us_fof_reads::kDocAssetsVerif, a.aDocAssetsVerif, t.borrPrimAssetVerif),
        reserves < 2 * payments ? 2.0 : 1.0,
        std::trunc(us_fof_reads::kDocEmployVerif(a.aDocEmployVerif, loan_read::Code(*t.borrPrimEmploymentVerif, row),
                                                 loan_read::Band(band, t.borrLenEmpl), row,
                                                 Stem("aDocEmployVerif").suffix)),
    };
    // The columns the codes come from (the third is the reserves').
    const DataFieldBase* const sources[5] = {nullptr, t.borrCertificationType, t.borrPrimAssetVerif, nullptr,
                                             t.borrPrimEmploymentVerif};
    double score = 0;
    for (int k = 1; k <= 4; ++k) {
        const loan_read::Index scored = sources[k] != nullptr
                                            ? loan_read::Derived(TruncatedIndex(codes[k]), *sources[k])
                                            : loan_read::Fixed(TruncatedIndex(codes[k]));
        score += us_fof_reads::kDocMatrixFwkScore(a.aDocMatrixFwkScore, scored, loan_read::Fixed(k), row) *
                 us_fof_reads::kDocMatrixFwkWeight(a.aDocMatrixFwkWeight, loan_read::Fixed(k), row);
    }
    t.cDocScore->SetNumber(row, score);
    if (t.cDocScore->GetNumber(row) <= 1.5) {
        t.cDocHit->SetNumber(row, 0.0);
    } else {
        t.cDocHit->SetNumber(row, std::log((t.cDocScore->GetNumber(row) - 1.5) * 0.5 + 1));
        if (a.aLegacyLoan || !a.IsPrimeOrNonPrime()) t.cDocHit->SetNumber(row, a.aNoDocCoeff);
    }
    x += t.cDocHit->GetNumber(row);
}

void AlgoUS::CalcBaseFoF(int row) {
    DataContainerUS& t = *container_;
    const AssumptionsUS& a = *assumptions_;
    const auto number = [row](const DataFieldBase* column) { return column->GetNumber(row); };
    const bool primeOrNonPrime = a.IsPrimeOrNonPrime();
    const bool altA = a.productVariant_ == AssumptionsUS::kAltA;
    thread_local std::string scratch;
    thread_local std::string originator;
    thread_local std::string aggregatorText;

    // 1. Payment shock and timeline.
    ProjectPaymentShock(row);
    CalcForeclosureTimeline(row);

    // 2. Reserves haircut of the originator, keyed by its item index.
    originator = LongToString(t.loanOriginatorID->GetInt(row));
    const int itemIndex = lists_.mersId != nullptr ? us_fof_reads::kOriginatorHaircut.IndexOf(
                                                         *lists_.mersId, originator, *t.loanOriginatorID, row, -1)
                                                   : -1;
    t.cReservesHaircut->SetNumber(row, ValueAt(us_fof_reads::kReservesHaircut, a.aMapOrigIssuerReservesHaircut,
                                               itemIndex < 0 ? 1 : itemIndex, *t.loanOriginatorID, row));

    // 3. Score and intercept.
    double x = t.cBorrPrimMostRecentFICO_F0->GetNumber(row) * a.aFico_coeff + a.aIntercept;
    // 4. Documentation.
    CalcDocScore(row, x);
    // 5. Categories through their codes.
    const auto category = [&](DataFieldDecimal* column, const loan_read::SlotRead& coefficientRead,
                              const std::vector<double>& coefficients, const loan_read::SlotRead& codeRead,
                              const std::vector<double>& codes, const DataFieldBase* tape) {
        const double quarn =
            std::trunc(codeRead(codes, loan_read::Code(*tape, row), row, Stem(codeRead.table()).suffix));
        column->SetNumber(row, coefficientRead(coefficients, loan_read::Derived(TruncatedIndex(quarn), *tape), row,
                                               Stem(coefficientRead.table()).suffix));
        x += column->GetNumber(row);
    };
    category(t.cPropPropertyTypeCoeff, us_fof_reads::kPropPropertyTypeCoeff, a.aPropPropertyTypeCoeff,
             us_fof_reads::kPropPropertyTypeToQuarnCode, a.aPropPropertyTypeToQuarnCode, t.propPropertyType);
    category(t.cLoanPurposeTypeCoeff, us_fof_reads::kLoanPurposeTypeCoeff, a.aLoanPurposeTypeCoeff,
             us_fof_reads::kLoanPurposeTypeToQuarnCode, a.aLoanPurposeTypeToQuarnCode, t.loanPurposeType);
    category(t.cPropPurposeTypeCoeff, us_fof_reads::kPropPurposeTypeCoeff, a.aPropPurposeTypeCoeff,
             us_fof_reads::kPropPurposeTypeToQuarnCode, a.aPropPurposeTypeToQuarnCode,
             t.DataContainer::propPurposeType);
    // 6. Original term (AltA only).
    if (altA && !a.aLegacyLoan && t.loanNumberModif->GetInt(row) > 0) {
        const double term = number(t.loanTermOrig);
        const double amortisation = number(t.loanTermAmortOrig);
        const int band =
            TruncatedIndex(BoundSpectrum(a.lstLoanTermOrigClass, "lstLoanTermOrigClass", row).GetBandID(term));
        if ((band == 1 && amortisation <= term) || (band == 2 && amortisation > term) || band == 3) {
            t.cOrigTermCoeff->SetNumber(
                row, us_fof_reads::kOrigTermCoeff(a.aOrigTermCoeff, loan_read::Band(band, t.loanTermOrig), row,
                                                  Stem("aOrigTermCoeff").suffix));
            x += t.cOrigTermCoeff->GetNumber(row);
        }
    }
    // 7. Property value against the regional median.
    const int originationYear = YearOfDayNumber(t.cLoanDateOrig->GetDate(row));
    const int state = t.propRegion1->GetInt(row);
    if (state < kFirstNonState) {
        const int vintage =
            TruncatedIndex(BoundSpectrum(a.lstVintageClass, "lstVintageClass", row).GetBandID(originationYear));
        const double median =
            us_fof_reads::kPropertyMedianPrices2D(a.aPropertyMedianPrices2D, loan_read::Band(vintage, t.loanDateOrigT),
                                                  loan_read::Code(*t.propRegion1, row), row);
        t.cPropRatio->SetNumber(row, (t.cPropRatioPropValue->GetNumber(row) - median) / median);
    } else {
        t.cPropRatio->SetNumber(row, 0.0);
    }
    if (primeOrNonPrime) x += a.aPropertyValueCoeff * std::min(t.cPropRatio->GetNumber(row), 1.0);
    // 8. Back-end ratio in percent.
    const bool noDti = t.borrDTI->IsNull(row) || number(t.borrDTI) <= 0;
    t.cBackEndRatio->SetNumber(row, noDti ? a.aBackEndRatioIfMissing : number(t.borrDTI) * 100);
    x += t.cBackEndRatio->GetNumber(row) * a.aDTICoeff;
    // 9. Payment shock.
    x += std::log(t.cARMHit->GetNumber(row));
    // 10. Channel, reserves and borrowers (variants 1 and 2).
    if (primeOrNonPrime) {
        const DataFieldBase& channel = *t.DataContainer::loanUWSource;
        const int source = channel.GetInt(row);
        if (channel.IsNull(row) || source == 6)
            t.cUWSourceCoeff->SetNumber(row, a.aChannel_missing_coeff);
        else if (source != 1)
            t.cUWSourceCoeff->SetNumber(row, a.aNon_retail_coeff);
        x += t.cUWSourceCoeff->GetNumber(row);
        const double balance = number(t.loanBalCurr);
        const double ratio = number(t.borrLiquidCashReserves) * (1 - t.cReservesHaircut->GetNumber(row)) / balance;
        // A loan excluded earlier in the chunk has no balance: 0 / 0 clamps
        // to the lower bound.
        t.cReserves_ratio->SetNumber(row, us::Clamp(ratio - 0.3, 0, 1));
        x += t.cReserves_ratio->GetNumber(row) * a.aReserves_ratio_coeff;
        t.rWa_Quarn_Reserves_ratio->SetNumber(row, t.cReserves_ratio->GetNumber(row) * balance);
        if (t.cReserves_ratio->GetNumber(row) > 0) t.rReserves_over_30->SetNumber(row, balance);
        const int borrowers = t.cBorrNumber->GetInt(row);
        if (borrowers == 1) {
            t.cReserves_ratio->SetNumber(row, ratio);
            t.cReserves_credit->SetNumber(
                row, kReservesCredit - us::Clamp((1 - (ratio - 0.1) / 0.4) * kReservesCredit, 0, kReservesCredit));
            x -= t.cReserves_credit->GetNumber(row);
        } else if (borrowers > 1) {
            t.cBorrowerCoeff->SetNumber(row, a.aBorrower_2_coeff);
        } else {
            t.cBorrowerCoeff->SetNumber(row, a.aBorrower_missing_coeff);
        }
    }
    x += t.cBorrowerCoeff->GetNumber(row);
    // 11. Due diligence.
    const auto ddAdjustment = [&](int k) {
        return us_fof_reads::kOrigIssuerDDAdj(a.aOrigIssuerDDAdj, loan_read::Fixed(k), row);
    };
    double dd;
    if (a.aPoolDueDiligence)
        dd = ddAdjustment(2) * a.aPoolDiligenceExpectedPct;
    else if (altA)
        dd = 0;
    else
        dd = us_grade_reads::kDueDiligence.Is(t.text.dueDilgenceResults.Get(row, scratch), "Y") ? ddAdjustment(2)
                                                                                                : ddAdjustment(1);
    t.cDueDilgenceQualityAdj->SetNumber(row, dd);
    x += Round5(std::log(1 + dd));

    // 12. Aggregator quality.
    double adjustment = 0;
    const auto quality = [&](std::string_view name) {
        return us_fof_reads::kAggregatorQualityAdj(a.aAggregatorQualityAdj,
                                                   loan_read::Code(ValueCode(lists_.aggregatorQuality, name)), row);
    };
    const auto belowAverage = [&] {
        t.cOrigination->SetString(row, kBelowAverage);
        adjustment = quality(kBelowAverageQuality);
    };
    const bool aggregatorGiven = !t.text.loanAggregatorRefills.IsNull(row);
    aggregatorText.assign(t.text.loanAggregatorRefills.Get(row, scratch));
    const bool hasAggregator =
        aggregatorGiven && TapeCellStol(aggregatorText, "loanAggregatorRefills", row) > 0;
    if (hasAggregator) {
        const DataFieldBase& aggregator = *t.loanAggregatorRefills;
        if (IsItem(us_fof_reads::kAggregatorItem, lists_.mersId, aggregatorText, aggregator, row)) {
            const int code = ValueCode(us_fof_reads::kAggregatorItem, lists_.mersId, aggregatorText, aggregator, row);
            if (ValueAt(us_fof_reads::kAggregatorRev, a.aMapOrigIssuerAggregatorRev, code, aggregator, row) == "Y") {
                t.cOrigination->SetString(row, us_fof_reads::kAggregatorDescription.NameOf(
                                                   Descriptions(lists_.mersDescription, row), code, aggregator, row));
                const std::string& quality =
                    ValueAt(us_fof_reads::kAggregatorQuality, a.aMapOrigIssuerAggregator, code, aggregator, row);
                adjustment = us_fof_reads::kAggregatorQualityAdj(
                    a.aAggregatorQualityAdj,
                    loan_read::Code(ValueCode(us_fof_reads::kAggregatorQualityItem, lists_.aggregatorQuality, quality,
                                              aggregator, row),
                                    aggregator),
                    row);
            } else {
                belowAverage();
            }
            t.cAggregatorQualityAdj->SetString(row, "Y");
        }
    } else if (a.aAggregator.empty()) {
        belowAverage();
        t.cAggregatorQualityAdj->SetString(row, "Y");
    } else if (IsItem(lists_.mersDescription, a.aAggregator)) {
        if (DealValueAt(a.aMapOrigIssuerAggregatorRev, ValueCode(lists_.mersDescription, a.aAggregator)) == "Y") {
            t.cOrigination->SetString(row, a.aAggregator);
            adjustment = quality(a.aAggregator);
        } else {
            belowAverage();
        }
        t.cAggregatorQualityAdj->SetString(row, "Y");
    }
    // 13. Originator quality.
    const DataFieldBase& originatorCell = *t.loanOriginatorID;
    const bool originatorIsItem = IsItem(us_fof_reads::kOriginatorItem, lists_.mersId, originator, originatorCell, row);
    const int originatorCode = ValueCode(us_fof_reads::kOriginatorItem, lists_.mersId, originator, originatorCell, row);
    if (originatorIsItem) {
        const std::string& originatorQuality =
            ValueAt(us_fof_reads::kOriginatorQuality, a.aMapOrigIssuerQuality, originatorCode, originatorCell, row);
        if (!originatorQuality.empty()) {
            t.cAggregatorQualityAdj->SetString(row, "N");
            t.cOrigination->SetString(
                row, us_fof_reads::kOriginatorDescription.DisplayNameOf(Descriptions(lists_.mersDescription, row),
                                                                        originatorCode, originatorCell, row));
            if (ValueAt(us_fof_reads::kOriginatorQualityRev, a.aMapOrigIssuerQualityRev, originatorCode, originatorCell,
                        row) == "Y")
                adjustment = us_fof_reads::kOrigIssuerAdj(
                    a.aOrigIssuerAdj,
                    loan_read::Code(ValueCode(us_fof_reads::kOriginatorQualityItem, lists_.originatorQuality,
                                              originatorQuality, originatorCell, row),
                                    originatorCell),
                    row);
        }
    }
    // 14. Vintage adjustment (variants 1 and 2 without the legacy flag).
    if (!primeOrNonPrime || a.aLegacyLoan) {
        adjustment = 0;
    } else {
        const int vintage =
            TruncatedIndex(BoundSpectrum(a.lstVintageClassUW, "lstVintageClassUW", row).GetBandID(originationYear));
        const std::string& dealQuality =
            DealValueAt(a.aMapOrigIssuerAggregator, ValueCode(lists_.mersDescription, a.aAggregator));
        const DataFieldBase& aggregator = *t.loanAggregatorRefills;
        const bool aggregatorNamed = !aggregatorText.empty();
        const int aggregatorCode =
            ValueCode(us_fof_reads::kAggregatorItem, lists_.mersId, aggregatorText, aggregator, row);
        const auto aggregatorReviewed = [&] {
            return ValueAt(us_fof_reads::kAggregatorRev, a.aMapOrigIssuerAggregatorRev, aggregatorCode, aggregator,
                           row) == "Y";
        };
        bool tested = true;
        std::string_view governing;
        if (!originatorIsItem) {
            // An aggregator the list lacks reads the review of its first
            // item, as the model has it; said once a run.
            if (aggregatorNamed && lists_.mersId != nullptr &&
                !IsItem(us_fof_reads::kAggregatorItem, lists_.mersId, aggregatorText, aggregator, row) &&
                a.isFirstScenario_ && logicalGroupName_.empty())
                unlistedAggregators_.Note(
                    "lstMersID has no item " + aggregatorText +
                        ", the loan's loanAggregatorRefills, nor its loanOriginatorID " + originator +
                        ": its vintage adjustment (cOriginatorVintageAdj) reads the aggregator "
                        "review (aMapOrigIssuerAggregatorRev) of the list's first item, " +
                        us_fof_reads::kAggregatorItem.NameOf(*lists_.mersId, aggregatorCode, aggregator, row),
                    Us(), row);
            if (aggregatorNamed && aggregatorReviewed())
                governing = ItemName(us_fof_reads::kOriginationQuality, lists_.aggregatorQuality,
                                     t.cOrigination->GetTextRef(row), aggregator, row);
            else
                governing = dealQuality;
        } else if (ValueAt(us_fof_reads::kOriginatorQualityRev, a.aMapOrigIssuerQualityRev, originatorCode,
                           originatorCell, row) == "Y") {
            governing =
                ValueAt(us_fof_reads::kOriginatorQuality, a.aMapOrigIssuerQuality, originatorCode, originatorCell, row);
        } else if (aggregatorNamed &&
                   IsItem(us_fof_reads::kAggregatorItem, lists_.mersId, aggregatorText, aggregator, row)) {
            governing = aggregatorReviewed() ? ValueAt(us_fof_reads::kAggregatorQuality, a.aMapOrigIssuerAggregator,
                                                       aggregatorCode, aggregator, row)
                                             : dealQuality;
        } else if (aggregatorNamed) {
            // An aggregator the list lacks: no review governs the vintage.
            if (lists_.mersId != nullptr && a.isFirstScenario_ && logicalGroupName_.empty())
                us_fof_reads::kAggregator.IndexOf(*lists_.mersId, aggregatorText, *t.loanAggregatorRefills, row, -1);
            tested = false;
        } else {
            governing = dealQuality;
        }
        if (tested && governing != kBelowAverageQuality)
            t.cOriginatorVintageAdj->SetNumber(
                row, Round5(std::log(us_fof_reads::kOrigVintageAdj(a.aOrigVintageAdj,
                                                                   loan_read::Band(vintage, t.loanDateOrigT), row) +
                                     1)));
    }
    // 15. The loan's score.
    t.cOriginatorQualityAdj->SetNumber(row, adjustment);
    t.cBaseZ->SetNumber(row, x + t.cOriginatorVintageAdj->GetNumber(row) + Round5(std::log(1 + adjustment)));

    // 16. Unemployment index of the origination month.
    const int month = std::min(std::max(t.cLoanDateOrig->GetDate(row), a.aUFAIndexDateMin.GetDayNumber()),
                               a.aUFAIndexDateMax.GetDayNumber());
    const std::string yearMonth = FormatYearMonth(month);
    t.cNRI->SetNumber(row,
                      ValueAt(us_fof_reads::kNRI, a.aNRI, static_cast<int>(std::strtol(yearMonth.c_str(), nullptr, 10)),
                              *t.loanDateOrigT, row));
    // 17. Unemployment factor by postcode, else by state.
    double factor = -1.0;
    Guarded("aUfa_zip", row, [&] {
        factor = LookupIndexTable(
            IndexKey(t.text.propPostCode.Get(row, scratch), us_fof_reads::kUfaZip, *t.propPostCode, row),
            IndexKey(yearMonth, us_fof_reads::kOriginationMonth, *t.loanDateOrigT, row), a.aUfa_zip, -1.0);
    });
    t.cPropHasUfaZip->SetBool(row, factor != -1.0);
    if (factor == -1.0) {
        scratch.clear();
        t.propRegion1->AppendText(row, scratch);
        // A state the index lacks has the factor 1, said.
        const bool said = a.aUfa_state.rows != nullptr && a.aUfa_state.rows->ItemCount() > 0 &&
                          !us::StateTheChecksExclude(t.propRegion1->IsNull(row), scratch);
        const IndexKey state(scratch, said ? us_fof_reads::kUfaState : us_fof_reads::kUfaStateOfNoState, *t.propRegion1,
                             row);
        Guarded("aUfa_state", row, [&] {
            factor = LookupIndexTable(
                state, IndexKey(yearMonth, us_fof_reads::kOriginationMonth, *t.loanDateOrigT, row), a.aUfa_state, 1.0);
        });
    }
    t.cDefaultMultiplier->SetNumber(row, factor);

    // 18. Base case, then the run's scenario.
    CalcScenarioFoF(row, kBaseCase);
    t.cBaseMVD->SetNumber(row, t.cMVD->GetNumber(row));
    t.cBaseFoF->SetNumber(row, std::min(t.cFoF->GetNumber(row), 1.0));
    t.cRptUfaComposite->SetNumber(row, t.cUfaComposite->GetNumber(row));
    CalcScenarioFoF(row, a.aScenario);
    t.cRptFoF->SetNumber(row, t.cFoF->GetNumber(row));

    // 19. The pool sums of the scenario are added once the loan checks
    // include the loan (AddToPoolSums).
}
