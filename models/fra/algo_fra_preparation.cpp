// Preparation of a French loan: balances and loan-to-value, maturity,
// valuation dates, region, house-price indexation, the jumbo and mini-loan
// hit and the market value decline. The columns "cOLTV", "cCLTV" and
// "cCLTVIndexed" named here are the French ones; the base columns of these
// names are left to the default steps.

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "config/assumptions.h"
#include "core/dates.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/fra/algo_fra.h"

// What the preparation reads by a loan's value (engine/loan_reads.h): the
// bands of the region key, the post code in thousands.
namespace fra_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsFRA::List;
const SlotRead kMVDTableRegion{kOwn, "aMVDTableRegion", {ByBand("borrPostCode")}};
// No French step fills cRegionMVD or cRegionJumbo: the default decline
// steps read row 0 of aMVDTable and aJRegions for every loan, a code no tape
// cell leads to (its slot 0 is no loan's code to say).
const Through kRegionMVD{kOwn, "cRegionMVD", "cRegionMVD"};
const Through kRegionJumbo{kOwn, "cRegionJumbo", "cRegionJumbo"};
// A region of aMVDTableRegion the list lacks is named, with what its loans
// read, by the configuration's check before the first loan: the loans say
// it no more.
const ItemRead kRegionIndex{kOwn, "lstRegionIndex", "borrPostCode", Miss::kUnsaid};
const SlotRead kNumberIndexTableParis{kOwn, "aNumberIndexTableParis", {ByBand("borrPostCode")}};
const SlotRead kNumberIndexTable{kOwn, "aNumberIndexTable", {ByBand("borrPostCode")}};
const SlotRead kMVDTable{kOwn, "aMVDTable", {ByBand("borrPostCode"), ByScenario()}};
const SlotRead kJumboOffset{kOwn, "aJumboOffset", {ByBand("borrPostCode")}};
// By the jumbo band of the indexed value and the region's jumbo column.
const SlotRead kJumboHits3DFRA{kOwn, "aJumboHits3DFRA", {ByBand("propAVMValue"), ByBand("borrPostCode"), ByScenario()}};
// The house-price indexes, by "<index column>.<date band>": the column of
// the post code's band, at the run date's band and at the valuation's. A key
// the table lacks reads an index of 0, which leaves the revaluation factor
// inf or nan: kept, and said.
const KeyRead kIndexAtRunDate{kOwn, "aIndexTable", "borrPostCode", Miss::kFallBack,
                              "its index at the run date is read as 0"};
const KeyRead kIndexAtRunDateParis{kOwn, "aIndexTableParisCorseDomTom", "borrPostCode", Miss::kFallBack,
                                   "its index at the run date is read as 0"};
const KeyRead kIndexAtValuation{kOwn, "aIndexTable", "propAVMValuationDate", Miss::kFallBack,
                                "its index at valuation is read as 0"};
const KeyRead kIndexAtValuationParis{kOwn, "aIndexTableParisCorseDomTom", "propAVMValuationDate", Miss::kFallBack,
                                     "its index at valuation is read as 0"};
}  // namespace fra_preparation_reads

namespace {

// The number the post code starts with, as the C function atoi reads it: 0
// when it starts with no digit ("2A004" gives 2).
int PostCodeNumber(const DataFieldBase& postCode, int row) {
    thread_local std::string text;
    text.clear();
    postCode.AppendText(row, text);
    const long number = AtolLike(text);
    return number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
}

// year-month-day without leading zeros (2018-3-15), into `out` (16 characters).
std::string_view ShortDate(int dayNumber, char* out) {
    int year, month, day;
    DayNumberToYMD(dayNumber, year, month, day);
    char* end = std::to_chars(out, out + 16, year).ptr;
    *end++ = '-';
    end = std::to_chars(end, out + 16, month).ptr;
    *end++ = '-';
    end = std::to_chars(end, out + 16, day).ptr;
    return std::string_view(out, static_cast<std::size_t>(end - out));
}

// The index under the key "column.band" (both as plain decimal texts),
// read through `read` by the loan's `cell`; 0.0 when the table holds no
// such key, which is then not entered.
double IndexAt(const loan_read::KeyRead& read, const TextDoubleMap& table, int column, int band,
               const DataFieldBase& cell, int row) {
    thread_local std::string key;
    char digits[24];
    key.assign(digits, std::to_chars(digits, digits + sizeof digits, column).ptr);
    key += '.';
    key.append(digits, std::to_chars(digits, digits + sizeof digits, band).ptr);
    const double* found = read.Find(table, key, cell, row);
    return found == nullptr ? 0.0 : *found;
}

}  // namespace

void AlgoFRA::CalcLoanPreCountry(int row) {
    DataContainerFRA& dc = Fra();
    const AssumptionsFRA& a = French();
    const int s = Scenario();

    const double avm = LUMO_COLUMN(dc, propAVMValue, row).GetNumber(row);
    DataFieldDecimal& propertyValue = *dc.cPropPropertyValue;
    propertyValue.SetNumber(row, avm);
    dc.cLoanOriginalBalance->SetNumber(row, LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row));
    DataFieldDecimal& oltv = *dc.cOLTV;
    oltv.SetNumber(row, LUMO_COLUMN(dc, loanOLTV, row).GetNumber(row));
    dc.cLoanCurrentBalance->SetNumber(row, LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row));

    // Counted as given, so that the default term step, which runs next,
    // derives the remaining term (and the original one without a tape term)
    // from it.
    const int runDay = a.aDateRun.GetDayNumber();
    LUMO_COLUMN(dc, loanMaturityDate, row)
        .StoreNumberPresent(row, std::trunc(LUMO_COLUMN(dc, loanRTM, row).GetInt(row) * kDaysPerMonth + runDay));

    DataFieldDecimal& cltv = *dc.cCLTV;
    cltv.SetNumber(row, LUMO_COLUMN(dc, loanCLTV, row).GetNumber(row));
    const bool interestOnly = LUMO_COLUMN(dc, loanNonAmortising, row).GetInt(row) == 1;
    dc.cLoanOLTVless->SetNumber(row, interestOnly ? oltv.GetValue(row) - kInterestOnlyOLTVReduction
                                                  : oltv.GetValue(row));

    // Valuation dates: the index at valuation is read 90 days after it.
    const int valuationDay = LUMO_COLUMN(dc, propAVMValuationDate, row).GetInt(row);
    DataFieldDate& valuationDate = *dc.cloanValuationDate;
    valuationDate.SetDate(row, valuationDay);
    DataFieldDate& lagged = *dc.cloanValuationDatePlus90;
    lagged.SetDate(row, valuationDate.GetDate(row) + kValuationLagDays);
    char text[16];
    DataFieldText& laggedDigits = *dc.cLoanValuationDateTT;
    laggedDigits.SetString(row, DateDigits(lagged.GetDate(row), text));
    dc.cLoanValuationDateT->SetString(row, ShortDate(valuationDay, text));

    // The region key: the post code in thousands, or the key of the override
    // file when the districts of Paris are given there.
    DataFieldInteger& regionKey = *dc.cPropRegionIndexKey;
    if (!a.aMVDbyDistrictParis) regionKey.SetInt(row, PostCodeNumber(LUMO_COLUMN(dc, borrPostCode, row), row));
    regionKey.SetInt(row, regionKey.GetInt(row) / 1000 * 1000);
    const int key = regionKey.GetInt(row);

    const int regionBand = Band(a.lstRegionIndexKeyClass, "lstRegionIndexKeyClass", key, row);
    DataFieldText& region = *dc.cPropRegion;
    const DataFieldBase* postCode = dc.borrPostCode;
    region.SetString(row, fra_preparation_reads::kMVDTableRegion(a.aMVDTableRegion,
                                                                 loan_read::Band(regionBand, postCode), row));
    if (regionList_ == nullptr || regionList_->ItemCount() == 0) ThrowAssumptionFailure("lstRegionIndex", row);
    // A region the list does not hold takes the list's first code.
    // The key comes from the override file where the districts of Paris are
    // given there, which may leave the tape without post codes.
    const DataFieldBase& keyColumn = postCode != nullptr ? *postCode : regionKey;
    dc.cPropRegionIndex->SetInt(row, fra_preparation_reads::kRegionIndex.ValueOf(*regionList_, region.GetTextRef(row),
                                                                                 keyColumn, row,
                                                                                 regionList_->GetFirstValue()));

    // House-price indexation: the index of the run date over the index of the
    // valuation, from the table of Paris, Ile de France, Corsica and the
    // overseas regions or from the table of the other regions.
    DataFieldDecimal& currentIndex = *dc.cPropCurrentIndex;
    DataFieldDecimal& valuationIndex = *dc.cPropIndexAtValuation;
    if (a.aIndexingPropertyValueSystem) {
        const bool paris = IsParisGroup(region.GetTextRef(row));
        const TextDoubleMap& table = paris ? a.aIndexTableParisCorseDomTom : a.aIndexTable;
        const int regionColumn =
            paris ? Band(a.lstPostCodeParisCorseDomTomClass, "lstPostCodeParisCorseDomTomClass", key, row)
                  : Band(a.lstRegionIndexKeyMVDClass, "lstRegionIndexKeyMVDClass", key, row);
        const int indexColumn =
            paris ? fra_preparation_reads::kNumberIndexTableParis(a.aNumberIndexTableParis,
                                                                  loan_read::Band(regionColumn, postCode), row)
                  : fra_preparation_reads::kNumberIndexTable(a.aNumberIndexTable,
                                                             loan_read::Band(regionColumn, postCode), row);
        const int runBand = Band(a.lstDateIndexClass, "lstDateIndexClass", static_cast<double>(runDateDigits_), row);
        currentIndex.SetNumber(row, IndexAt(paris ? fra_preparation_reads::kIndexAtRunDateParis
                                                  : fra_preparation_reads::kIndexAtRunDate,
                                            table, regionColumn, runBand, keyColumn, row));
        // A valuation before the tables begin reads their first date band.
        int valuationBand = 1;
        if (valuationDate.GetDate(row) >= a.aIndexStartDate.GetDayNumber())
            valuationBand = Band(a.lstDateIndexClass, "lstDateIndexClass",
                                 static_cast<double>(AtolLike(laggedDigits.GetTextRef(row))), row);
        valuationIndex.SetNumber(row, IndexAt(paris ? fra_preparation_reads::kIndexAtValuationParis
                                                    : fra_preparation_reads::kIndexAtValuation,
                                              table, indexColumn, valuationBand,
                                              LUMO_COLUMN(dc, propAVMValuationDate, row), row));
    } else {
        currentIndex.SetNumber(row, 1.0);
        valuationIndex.SetNumber(row, 1.0);
    }
    currentIndex.SetNumber(row, RoundDecimals(12, currentIndex.GetValue(row)));

    // A missing valuation index makes the ratio infinite (or not a number),
    // as analysts know it.
    const double ratio = currentIndex.GetValue(row) / valuationIndex.GetValue(row);
    const double credit = ratio < 1.0 ? a.aIndexCreditDepreciation : a.aIndexCreditAppreciation;
    DataFieldDecimal& factor = *dc.cLoanRevaluationfactor;
    factor.SetNumber(row, (ratio - 1) * credit + 1);
    dc.cCLTVIndexed->SetNumber(row, cltv.GetValue(row) / factor.GetValue(row));
    DataFieldDecimal& revalued = *dc.cPropRevaluatedPropValue;
    revalued.SetNumber(row, propertyValue.GetValue(row) * factor.GetValue(row));

    // The base table of market value declines, by the region's band.
    DataFieldDecimal& baseMvd = *dc.cLoanBaseMVD;
    baseMvd.SetNumber(row, fra_preparation_reads::kMVDTable(a.aMVDTable, loan_read::Band(regionBand, postCode),
                                                            loan_read::Scenario(s), row));

    // Jumbo and mini-loan hit: by the band of the indexed value and the jumbo
    // column of the region (the offset is that column plus one).
    const int jumboBand = Band(a.lstFrenchJumboAndMiniFactorClass, "lstFrenchJumboAndMiniFactorClass",
                               avm * currentIndex.GetValue(row) / valuationIndex.GetValue(row), row);
    const int offset = fra_preparation_reads::kJumboOffset(
        a.aJumboOffset, loan_read::Band(Band(a.lstPostCodeJumboClass, "lstPostCodeJumboClass", key, row), postCode),
        row);
    DataFieldDecimal& jumboHit = *dc.cLoanJumboMiniHit;
    const int jumboColumn = offset > INT_MIN ? offset - 1 : -1;
    jumboHit.SetNumber(row, fra_preparation_reads::kJumboHits3DFRA(
                                a.aJumboHits3DFRA, loan_read::Band(jumboBand, dc.propAVMValue),
                                loan_read::Band(jumboColumn, postCode), loan_read::Scenario(s), row));

    DataFieldDecimal& adjusted = *dc.cPropAdjpropValue;
    adjusted.SetNumber(row, revalued.GetValue(row) * jumboHit.GetValue(row));
    dc.cPropPropValueAfterIndexationMVD->SetNumber(row, adjusted.GetValue(row) * (1 - baseMvd.GetValue(row)));
}
