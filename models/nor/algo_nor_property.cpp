// Valuation haircuts, the value at origination, the house-price index,
// indexation and loan-to-value.

#include <algorithm>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/balance_excl_prior.h"
#include "models/common/run_date_check.h"
#include "models/nor/algo_nor.h"

// What the valuation steps read by a loan's value (engine/loan_reads.h).
namespace nor_property_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsNOR::List;
// The first of two chained reads: the loan's region gives the jumbo region, and that picks the
// bands in aJRegions.
const SlotRead kRegionsToJRegions{kOwn, "aRegionsToJRegions", {ByCode("cRegionIndex")}};
// By the jumbo region aRegionsToJRegions gives the loan's region.
const SlotRead kJRegions{kOwn, "aJRegions", {ByCode("cRegionIndex")}};
// Two source columns are named because the table is read twice, by the band of the automated value
// and by the band of the latest value.
const SlotRead kAVMAdj2{kOwn, "aAVMAdj2", {ByBand("propAVMValue|propValueLatest")}};
// The provider is the latest valuation's when that has a confidence, else the automated value's
// own.
const SlotRead kAVMAdjOrig{kOwn, "aAVMAdjOrig", {ByCode("propAVMProvider|propAVMProviderLatest")}};
// The order of the two codes is the order of the table's dimensions, originator first, and the
// calls below must pass them in the same order.
const SlotRead kPropertyHaircutCLTV{
    kOwn, "aPropertyHaircutCLTV", {ByCode("loanOriginator"), ByCode("propValuationTypeLatest")}};
const SlotRead kPropertyHaircutOLTV{
    kOwn, "aPropertyHaircutOLTV", {ByCode("loanOriginator"), ByCode("propValuationTypeLatest")}};
const WordRead kValuationType{kOwn, "propValuationTypeLatest", "AVM|INDEX|"};
// The OLTV band (CalcLTV): the original balances and prior charge over the
// latest value adjusted for the ratio at origination (its haircuts' reads
// name what they are taken by).
const Through kOLTVOfBalance{kOwn, "cOLTVBand", "loanAssoLoanBalOrig"};
const Through kOLTVOfAdjustedBalance{kOwn, "cOLTVBand", "loanBalOrigAdj"};
const Through kOLTVOfPriorCharge{kOwn, "cOLTVBand", "loanPriorChargeAmt"};
const Through kOLTVOfValue{kOwn, "cOLTVBand", "propValueLatest"};
}  // namespace nor_property_reads

namespace {

// The day number of a date column's row.
int DayOf(const DataFieldBase& column, int row) { return TruncatedIndex(column.GetNumber(row)); }

}  // namespace

// Settles the valuation kind for the current value and for the value at origination, then the
// valuation date, the haircuts and the origination index, and writes both adjusted values last. It
// needs cRegionIndex from the preparation. CalcPropIndex reads the date it stores, and
// CalcIndexedPropValue and CalcLTV read its values, so it has to run before them.
void AlgoNOR::CalcPropValueLatestAdj(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    // The confidence bands of the loan's valuation provider; a slot of bands
    // no Cell gave is said here, the run telling apart only slots of numbers.
    const auto providerBands = [&](const DataFieldBase& provider) -> const SpectrumClass& {
        // The code travels with its column, so the read can name what the slot was chosen by.
        const loan_read::Index code = loan_read::Code(ValueCode(provider, row), provider);
        const SpectrumClass& bands = nor_property_reads::kAVMAdjOrig(a.aAVMAdjOrig, code, row);
        if (bands.GetNumberOfBounds() == 0) nor_property_reads::kAVMAdjOrig.EmptySlotZero(a.aAVMAdjOrig, code, row);
        return bands;
    };
    const int runDay = a.aDateRun.GetDayNumber();

    // The valuation kinds: 1 automated, 2 the index value half credited back
    // to origination, 3 the tape value with the originator's haircut. The
    // current value (A) counts any automated value, the value at origination
    // (B) only an automated latest valuation.
    const std::string_view valuationType = ItemText(LUMO_COLUMN(dc, propValuationTypeLatest, row), row);
    const bool automated = nor_property_reads::kValuationType.Is(valuationType, "AVM");
    const bool indexed = nor_property_reads::kValuationType.Is(valuationType, "INDEX");
    const DataFieldBase& dateLatestColumn = LUMO_COLUMN(dc, propValueDateLatest, row);
    const DataFieldBase& dateOrigColumn = LUMO_COLUMN(dc, loanDateOrig, row);
    const int dateLatest = DayOf(dateLatestColumn, row);
    // The valuation must be later than origination: with equal dates the loan falls to kind 3 and
    // takes the originator's haircut.
    const bool halfCredit = a.aIndexCredit50 && indexed && dateLatest > DayOf(dateOrigColumn, row);
    const double avmValue = LUMO_COLUMN(dc, propAVMValue, row).GetNumber(row);
    // The two kinds can differ. With the type INDEX and an automated value above 0, A is 1 while B
    // is 2 or 3. With no automated value and the type INDEX, both are 2 or both are 3.
    const int kindA = avmValue > 0 ? 1 : halfCredit ? 2 : 3;
    const int kindB = automated ? 1 : halfCredit ? 2 : 3;
    // The confidence column is looked up only for kind B 1. The pointer is null otherwise, and
    // withConfidLatest has to be tested before it is dereferenced.
    const DataFieldBase* confidLatest = kindB == 1 ? &LUMO_COLUMN(dc, propAVMValuationConfidLatest, row) : nullptr;
    const bool withConfidLatest = confidLatest != nullptr && !confidLatest->IsNull(row);

    // A valuation date counts when given, not after the run and not before
    // the earliest believable date.
    auto believable = [&](const DataFieldBase& column) {
        // Both ends are inclusive: a valuation on the run day or on the earliest day still counts.
        const int day = DayOf(column, row);
        return !column.IsNull(row) && day <= runDay && day >= a.minDateDay_;
    };
    int valueDay = 0;
    // The date must belong to the value that is used: the automated valuation's date for kind A 1,
    // else the latest valuation's, each with its own default. Indexation later starts from this
    // date.
    if (kindA == 1) {
        const DataFieldBase& avmDate = LUMO_COLUMN(dc, propAVMValuationDate, row);
        valueDay = believable(avmDate) ? DayOf(avmDate, row) : a.aPropAVMValuationDateDef.GetDayNumber();
    } else {
        valueDay = believable(dateLatestColumn) ? dateLatest : a.aPropValueDateLatestDef.GetDayNumber();
    }
    DataFieldDate& valueDate = LUMO_COLUMN(dc, cPropValueDateAdj, row);
    valueDate.SetDate(row, valueDay);

    const double latest = LUMO_COLUMN(dc, propValueLatest, row).GetNumber(row);
    const DataFieldBase& regionColumn = LUMO_COLUMN(dc, cRegionIndex, row);
    const loan_read::Index region = loan_read::Code(regionColumn, row);
    DataFieldDecimal& haircut1 = LUMO_COLUMN(dc, cAVMHaircut1, row);
    DataFieldDecimal& haircut2 = LUMO_COLUMN(dc, cAVMHaircut2, row);
    DataFieldDecimal& haircut2OLTV = LUMO_COLUMN(dc, cAVMHaircut2OLTV, row);
    DataFieldDecimal& haircut3 = LUMO_COLUMN(dc, cAVMHaircut3, row);
    DataFieldDecimal& haircut3OLTV = LUMO_COLUMN(dc, cAVMHaircut3OLTV, row);
    if (kindB == 1) {
        const int jumboRegion =
            TruncatedIndex(nor_property_reads::kRegionsToJRegions(a.aRegionsToJRegions, region, row));
        // The loan's region is passed along as the source of the derived jumbo region, so the read
        // is still put down to cRegionIndex.
        const SpectrumClass& bands =
            nor_property_reads::kJRegions(a.aJRegions, loan_read::Derived(jumboRegion, regionColumn), row);
        haircut1.SetNumber(row, a.aAVMHaircut1);
        haircut2.SetNumber(row, nor_property_reads::kAVMAdj2(
                                    a.aAVMAdj2, loan_read::Band(bands.GetBandID(avmValue), dc.propAVMValue), row));
        // With a confidence for the latest valuation, the latest value picks the band; without
        // one, the haircut found for the automated value is carried over.
        haircut2OLTV.SetNumber(
            row, withConfidLatest ? nor_property_reads::kAVMAdj2(
                                        a.aAVMAdj2, loan_read::Band(bands.GetBandID(latest), dc.propValueLatest), row)
                                  : haircut2.GetValue(row));
        // Only a missing confidence costs the maximum haircut here. A confidence that is given
        // adds 0, and its provider's bands come in at the value at origination.
        haircut3.SetNumber(row, LUMO_COLUMN(dc, propAVMValuationConfidence, row).IsNull(row) ? a.aMaxAVMHaircut : 0.0);
        const DataFieldBase& providerLatest = LUMO_COLUMN(dc, propAVMProviderLatest, row);
        // The band's ID is itself the haircut: it is subtracted from 1 further down, not used as
        // an index.
        haircut3OLTV.SetNumber(
            row, withConfidLatest
                     ? providerBands(providerLatest).GetBandID(confidLatest->GetNumber(row))
                     : haircut3.GetValue(row));
    }

    // The index at origination, from the origination row formula.
    const bool originationKnown = !dateLatestColumn.IsNull(row) && !dateOrigColumn.IsNull(row) &&
                                  dateLatest >= a.minDateDay_ && dateLatest <= a.aToday.GetDayNumber();
    // The origination date is used only when both dates are given and the latest valuation lies
    // from minDateDay_ to aToday; otherwise the default date stands in. The upper bound here is
    // aToday, not the run date used for the valuation dates above.
    const int originationDay = originationKnown ? DayOf(dateOrigColumn, row) : a.aLoanDateOrigDef.GetDayNumber();
    const double indexOrig = OriginationIndex(originationDay, region, row);
    LUMO_COLUMN(dc, cFAdvValuationIndex, row).SetNumber(row, indexOrig);

    // Half of the indexation between the valuation and origination.
    double halfCredited = 0.0;
    if (kindA == 2 || kindB == 2) {
        const double indexValued = OriginationIndex(valueDate.GetDate(row), region, row);
        LUMO_COLUMN(dc, cPropIndexOfValYear, row).SetNumber(row, indexValued);
        // This is the midpoint between the latest value and that value indexed back to
        // origination. With a value of 3000000, an index of 100 at origination and 120 at
        // valuation: (1.2 + 1) x 2500000 x 0.5 = 2750000, halfway between 2500000 and 3000000.
        // Rewriting the product can change the last bits of the result.
        halfCredited = ((indexValued / indexOrig) + 1) * (latest * indexOrig / indexValued) * 0.5;
    }

    const DataFieldBase& originatorColumn = LUMO_COLUMN(dc, loanOriginator, row);
    const DataFieldBase& valuationColumn = *dc.propValuationTypeLatest;
    const bool haircut = kindA == 3 || kindB == 3;
    // The codes matter only to the haircut tables of kind 3. For the other kinds 0 is passed and
    // the columns' codes are not read.
    const loan_read::Index originator =
        loan_read::Code(haircut ? ValueCode(originatorColumn, row) : 0, originatorColumn);
    const loan_read::Index valuationCode =
        loan_read::Code(haircut ? ValueCode(valuationColumn, row) : 0, valuationColumn);

    DataFieldDecimal& current = LUMO_COLUMN(dc, cPropValueLatestAdj, row);
    DataFieldDecimal& avmCurrent = LUMO_COLUMN(dc, cPropAVMValueCurrAdj, row);
    // The three haircuts are added, not compounded: 0.05, 0.10 and 0 take 2000000 to 1700000.
    if (kindA == 1) {
        const double value =
            avmValue * (1 - (haircut2.GetValue(row) + haircut1.GetValue(row) + haircut3.GetValue(row)));
        current.SetNumber(row, value);
        avmCurrent.SetNumber(row, value);
    } else {
        current.SetNumber(row, kindA == 2 ? halfCredited
                                          : latest * (1 - nor_property_reads::kPropertyHaircutCLTV(
                                                                  a.aPropertyHaircutCLTV, originator,
                                                                  valuationCode, row)));
        // A 0 marks that the current value does not come from an automated valuation.
        avmCurrent.SetNumber(row, 0.0);
    }

    DataFieldDecimal& atOrigination = LUMO_COLUMN(dc, cPropValueLatestOLTVAdj, row);
    DataFieldDecimal& avmAtOrigination = LUMO_COLUMN(dc, cPropAVMValueOrigAdj, row);
    if (kindB == 1) {
        // This value already carries the haircuts taken off above, so a provider haircut below
        // comes on top of them.
        const double avm = avmCurrent.GetValue(row);
        // The automated value stands for the value at origination when it is
        // no later than the latest valuation or equals it.
        const bool matches = automated && (DayOf(LUMO_COLUMN(dc, propAVMValuationDate, row), row) <= dateLatest ||
                                           avmValue == latest);
        double value = avm;
        if (matches && withConfidLatest) {
            // This branch starts again from the unreduced latest value with the haircuts for
            // origination, so nothing is deducted twice.
            value = latest * (1 - (haircut1.GetValue(row) + haircut2OLTV.GetValue(row) + haircut3OLTV.GetValue(row)));
        } else if (matches) {
            const DataFieldBase& provider = LUMO_COLUMN(dc, propAVMProvider, row);
            // A missing provider costs the maximum haircut. Otherwise the provider's band for the
            // confidence gives the rate: 1700000 at 0.04 becomes 1632000.
            value = provider.IsNull(row)
                        ? avm * (1 - a.aMaxAVMHaircut)
                        : avm * (1 - providerBands(provider).GetBandID(
                                             LUMO_COLUMN(dc, propAVMValuationConfidence, row).GetNumber(row)));
        }
        atOrigination.SetNumber(row, value);
        avmAtOrigination.SetNumber(row, value);
    } else {
        atOrigination.SetNumber(row, kindB == 2 ? halfCredited
                                                : latest * (1 - nor_property_reads::kPropertyHaircutOLTV(
                                                                        a.aPropertyHaircutOLTV, originator,
                                                                        valuationCode, row)));
        avmAtOrigination.SetNumber(row, 0.0);
    }
}

// CalcPropIndex limits the run date's row at the end of the index but not at its start, so the run
// date is compared with the start date here.
void AlgoNOR::CheckRequiredAssumptions() {
    const AssumptionsNOR& a = Norwegian();
    RefuseRunDateBeforeIndex(a.aDateRun, a.aIndexStartDate,
                             IndexRow(a.aDateRun.GetDayNumber(), a.aIndexStartDate.GetDayNumber()), "quarter");
}

// Stores the index at the valuation date and at the run date, both for the loan's region.
// CalcIndexation needs the pair.
void AlgoNOR::CalcPropIndex(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const int startDay = a.aIndexStartDate.GetDayNumber();
    const int endDay = a.aIndexEndDate.GetDayNumber();
    const int lastRow = IndexRow(endDay, startDay);
    const loan_read::Index region = loan_read::Code(LUMO_COLUMN(dc, cRegionIndex, row), row);
    // A valuation before the index starts takes the first date's row, and one after it ends takes
    // the last date's.
    const int valued = std::max(startDay, std::min(LUMO_COLUMN(dc, cPropValueDateAdj, row).GetDate(row), endDay));
    // The run date is not held at the index start date.
    LUMO_COLUMN(dc, cIndexOrig, row)
        .SetNumber(row, IndexAt(std::min(IndexRow(valued, startDay), lastRow), region, row));
    // A run date beyond the end of the index uses its last row, so the index stays flat from there
    // on.
    LUMO_COLUMN(dc, cIndexClose, row)
        .SetNumber(row, IndexAt(std::min(IndexRow(a.aDateRun.GetDayNumber(), startDay), lastRow), region, row));
}

// Turns the index movement into a factor around 1, of which only a credited share counts. From 100
// to 120 with a credit of 0.5 gives 0.5 x 0.2 + 1 = 1.1; from 100 to 80 with a credit of 1 gives
// 0.8.
void AlgoNOR::CalcIndexation(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const double close = LUMO_COLUMN(dc, cIndexClose, row).GetValue(row);
    const double orig = LUMO_COLUMN(dc, cIndexOrig, row).GetValue(row);
    DataFieldDecimal& credit = LUMO_COLUMN(dc, cPropIndexCredit, row);
    // An unchanged index takes the depreciation credit, which makes no difference because the
    // change it multiplies is 0.
    credit.SetNumber(row, close > orig ? a.aIndexCreditAppreciation : a.aIndexCreditDepreciation);
    DataFieldDecimal& indexation = LUMO_COLUMN(dc, cIndexation, row);
    indexation.SetNumber(row, credit.GetValue(row) * (close / orig - 1) + 1);
    LUMO_COLUMN(dc, cIndexationForJH, row).SetNumber(row, indexation.GetValue(row));
}

// Needs the adjusted value and the factors of CalcIndexation. Both factors are written from the
// same figure there, so changing one of them alone would part the two indexed values.
void AlgoNOR::CalcIndexedPropValue(int row) {
    DataContainerNOR& dc = Nor();
    const double value = LUMO_COLUMN(dc, cPropValueLatestAdj, row).GetValue(row);
    LUMO_COLUMN(dc, cIndexedPropValue, row).SetNumber(row, LUMO_COLUMN(dc, cIndexation, row).GetValue(row) * value);
    LUMO_COLUMN(dc, cIndexedPropValueForJH, row)
        .SetNumber(row, value * LUMO_COLUMN(dc, cIndexationForJH, row).GetValue(row));
}

// Computes the loan-to-value at origination with its band, then the current ratios on the indexed
// value and one on the value before indexation. It runs last of the valuation steps, as its
// divisors are the values they store.
void AlgoNOR::CalcLTV(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();

    const DataFieldBase& priorChargeColumn = LUMO_COLUMN(dc, loanPriorChargeAmt, row);
    const double priorCharge = priorChargeColumn.GetNumber(row);
    // The cap also catches a value of 0: a positive debt over 0 is infinite, and the minimum turns
    // it into aMaxOLTV.
    const double oltv = std::min((LUMO_COLUMN(dc, loanAssoLoanBalOrig, row).GetNumber(row) +
                                  LUMO_COLUMN(dc, loanBalOrigAdj, row).GetNumber(row) + priorCharge) /
                                     LUMO_COLUMN(dc, cPropValueLatestOLTVAdj, row).GetValue(row),
                                 a.aMaxOLTV);
    LUMO_COLUMN(dc, cOLTV, row).SetNumber(row, oltv);
    // The band is taken from the capped ratio, so a ratio above the maximum falls in the band of
    // the maximum itself.
    LUMO_COLUMN(dc, cOLTVBand, row).SetNumber(row, BandID(a.lstOLTVClass, "lstOLTVClass", oltv, row));

    const double balance = LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row);
    const double exclPrior = SetBalanceExclPrior(dc, a, balance, row);

    double plusPrior = 0.0;
    // A negative balance leaves the sum at 0, prior charge included.
    if (!(balance < 0)) {
        const bool priorMissing = priorChargeColumn.IsNull(row) || priorCharge < 0;
        // A null or negative prior charge is replaced by the default: a balance of 1500000 with a
        // default of 200000 gives 1700000. A default of exactly 1 is not added; the recorded
        // amount then goes in as it is.
        plusPrior = priorMissing && a.aLoanPriorChargeAmtDef != 1 ? balance + a.aLoanPriorChargeAmtDef
                                                                  : priorCharge + balance;
    }
    LUMO_COLUMN(dc, cLoanBalCurrPlusPrior, row).SetNumber(row, plusPrior);

    const double indexed = LUMO_COLUMN(dc, cIndexedPropValue, row).GetValue(row);
    const double cltv = std::min(plusPrior / indexed, a.aMaxCLTV);
    LUMO_COLUMN(dc, cCLTV, row).SetNumber(row, cltv);
    LUMO_COLUMN(dc, cCLTVIndexed, row).SetNumber(row, cltv);
    // Swaps the balance inside the sum for the figure SetBalanceExclPrior returned and keeps the
    // prior charge part. With 1700000, a balance of 1500000 and a returned 1600000, the debt is
    // 1800000.
    LUMO_COLUMN(dc, cCLTVIndexedMaxDraw, row)
        .SetNumber(row, std::min((plusPrior - balance + exclPrior) / indexed, a.aMaxCLTV));
    // Divides by the adjusted value without indexation: 1700000 over 2000000 is 0.85, where an
    // indexed value of 2200000 gives about 0.773.
    LUMO_COLUMN(dc, cCLTVRpt, row)
        .SetNumber(row, std::min(plusPrior / LUMO_COLUMN(dc, cPropValueLatestAdj, row).GetValue(row), a.aMaxCLTV));
}
