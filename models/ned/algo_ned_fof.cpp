// Debt-to-income and the Dutch foreclosure frequency: the base frequency with
// the guarantee factor, the interest-only hit, the Dutch hits multiplied into
// the hit total, the final adjustment and the shared steps.

#include "core/rounding.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/benelux_steps.h"
#include "models/ned/algo_ned.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ned_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsNED::List;
const SlotRead kNHGPDadj{kOwn, "aNHGPDadj", {ByScenario()}};
// The OLTV band picks the row and the DTI class the column, so CalcBaseFoF must pass the two bands
// in this order.
const SlotRead kDefaultTable{kOwn, "aDefaultTable", {ByBand("cOLTVBand"), ByBand("cDTIClass")}};
const SlotRead kDefaultScen{kOwn, "aDefaultScen", {ByScenario()}};
// The arrears class is the row and the scenario value the column. The stress is therefore part of
// this table, and aDefaultScen is not applied to what it gives.
const SlotRead kDefaultTableArrears{kOwn, "aDefaultTableArrears", {ByBand("loanArrsMonths"), ByScenario()}};
const SlotRead kMortgageRepaymentType{kOwn, "aMortgageRepaymentType", {ByCode("loanMortgageType"), ByScenario()}};
// This table has no scenario dimension: an interest-only loan with the same ratio and remaining
// term takes the same hit under each scenario value.
const SlotRead kInterestOnlyHit{kOwn, "aInterestOnlyHit", {ByBand("cIOCLTVIndexed"), ByBand("cRTM")}};
// The remaining term (CalcMDI): the months to maturity, where both the
// maturity and the origination date are given.
const Through kRemainingTermOfMaturity{kOwn, "cRTM", "loanMaturityDate"};
const Through kRemainingTermOfOrigination{kOwn, "cRTM", "loanDateOrig"};
// The OLTV band (CalcLTV): the borrower's total original balance (each
// loan's adjusted original balance and associated loans' original balance,
// summed over the borrower) over the borrower's latest valuation, the one of
// the latest valuation date.
const Through kOLTVOfAdjustedBalance{kOwn, "cOLTVBand", "loanBalOrigAdj"};
const Through kOLTVOfBalance{kOwn, "cOLTVBand", "loanAssoLoanBalOrig"};
const Through kOLTVOfValue{kOwn, "cOLTVBand", "propValueLatest"};
const Through kOLTVOfValuationDate{kOwn, "cOLTVBand", "propValueDateLatest"};
const SlotRead kBorrBKRHit{kOwn, "aBorrBKRHit", {ByCode("borrBKRCode")}};
const SlotRead kSustitutionHit{kOwn, "aSustitutionHit", {ByScenario()}};
}  // namespace ned_fof_reads

void AlgoNED::CalcDTIBorr(int row) { benelux_steps::CalcDTIBorr(Ned(), row); }

// Settles the ratio in three steps, own or default ratio, then the cap, then the class. It needs
// cDTIBorr and cNetPriBorrIncome from CalcDTIBorr and writes the ratio it used back over cDTIBorr,
// so the borrower's own figure is lost where a default or the cap applied.
void AlgoNED::CalcDTIClass(int row) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    DataFieldDecimal& dti = LUMO_COLUMN(dc, cDTIBorr, row);
    double value = dti.GetValue(row);
    // The borrower's own ratio counts only if it is given, above 0, and the primary income is not
    // below the limit. An income equal to the limit passes: 12000 against a limit of 12000 keeps a
    // ratio of 0.32.
    const bool own = !dti.IsNull(row) && value > 0 &&
                     !(LUMO_COLUMN(dc, cNetPriBorrIncome, row).GetValue(row) < a.aBorrIncomeMinLimit);
    if (!own) {
        // The comparison is strict, so a loan originated on the threshold date itself takes
        // aDefaultDTI. With a threshold of 2010-01-01, only loans up to 2009-12-31 take
        // aDefaultDTIPrior.
        const bool before = LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row) < a.aDefaultDTIOrigThresholdDt.GetDayNumber();
        value = before ? a.aDefaultDTIPrior : a.aDefaultDTI;
    }
    // The cap comes after the choice of default, so it also holds for a default: 0.8 with a cap of
    // 0.6 gives 0.6.
    if (value > a.aMaxDTI) value = a.aMaxDTI;
    dti.SetNumber(row, value);
    const SpectrumClass& classes = BoundSpectrum(a.lstDTIClass, "lstDTIClass", row);
    // The class is looked up on the value the column holds after the write, so ratio and class of
    // a row belong together.
    LUMO_COLUMN(dc, cDTIClass, row).SetNumber(row, TruncatedIndex(classes.GetBandID(dti.GetValue(row))));
}

// Fills up to three columns from the bands set by earlier steps: the table value times the
// guarantee factor, that product times the scenario stress, and for loans in arrears a separate
// frequency from the arrears table. For example 0.04 * 0.8 = 0.032 before the stress and 0.032 * 5
// = 0.16 after it.
void AlgoNED::CalcBaseFoF(int row) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    const loan_read::Index s = loan_read::Scenario(Scenario());
    // Bands are held in decimal columns and must become whole slots. Rounding goes half away from
    // zero, so 2.5 reads slot 3; truncation would read slot 2.
    const int oltvBand = RoundToInt(LUMO_COLUMN(dc, cOLTVBand, row).GetValue(row));
    const int dtiClass = RoundToInt(LUMO_COLUMN(dc, cDTIClass, row).GetValue(row));
    const bool guaranteed = a.aNHGAppliedOnCredit_WAFF && LUMO_COLUMN(dc, cIsNHGTotal, row).GetBool(row);
    // A missing arrears count is no arrears.
    const DataFieldBase& arrearsColumn = LUMO_COLUMN(dc, loanArrsMonths, row);
    const double arrears = arrearsColumn.IsNull(row) ? 0.0 : arrearsColumn.GetNumber(row);
    // The arrears classes are looked up only for a loan in arrears; the null pointer then tells
    // the last step to skip the arrears table.
    const SpectrumClass* arrearsClasses =
        arrears > 0 ? &BoundSpectrum(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", row) : nullptr;
    DataFieldDecimal& priorSS = LUMO_COLUMN(dc, cBaseFoFPriorSS, row);
    DataFieldDecimal& baseFoF = LUMO_COLUMN(dc, cBaseFoF, row);
    DataFieldDecimal& withArrears = LUMO_COLUMN(dc, cBaseFoFWithArrears, row);

    // A read outside the guarantee factor or the arrears table names that
    // table; the default table and its stress share one text.
    namespace r = ned_fof_reads;
    // The factor is read only for a guaranteed loan, so an aNHGPDadj that is too short does not
    // stop the other loans.
    const double factor = guaranteed ? r::kNHGPDadj(a.aNHGPDadj, s, row) : 1.0;
    Guarded("aDefaultTable or aDefaultScen", row, [&] {
        priorSS.SetNumber(row, r::kDefaultTable(a.aDefaultTable, loan_read::Band(oltvBand, dc.cOLTVBand),
                                                loan_read::Band(dtiClass, dc.cDTIClass), row) *
                                   factor);
        baseFoF.SetNumber(row, priorSS.GetValue(row) * r::kDefaultScen(a.aDefaultScen, s, row));
    });
    // Without arrears the column is not written and keeps what it held. AdjustFoFAdjperLoan later
    // takes the larger of the two frequencies, so a 0 here has no effect on a positive one.
    if (arrearsClasses != nullptr)
        withArrears.SetNumber(row, r::kDefaultTableArrears(a.aDefaultTableArrears,
                                                           loan_read::Band(arrearsClasses->GetBandID(arrears),
                                                                           &arrearsColumn),
                                                           s, row));
}

void AlgoNED::CalcMortgageTypeHit(int row) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    const DataFieldBase& type = LUMO_COLUMN(dc, loanMortgageType, row);
    DataFieldDecimal& hit = LUMO_COLUMN(dc, cMortgageTypeHit, row);
    // All types but interest-only take their hit by list code and scenario value and leave the
    // three interest-only columns below as they were.
    if (!mortgageTypes_.Is(row, benelux_steps::kInterestOnly)) {
        hit.SetNumber(row, ned_fof_reads::kMortgageRepaymentType(a.aMortgageRepaymentType, loan_read::Code(type, row),
                                                                 loan_read::Scenario(Scenario()), row));
        return;
    }
    DataFieldDecimal& cltv = LUMO_COLUMN(dc, cIOCLTVIndexed, row);
    // Dividing by the value and then by the index puts the borrower's interest-only balance over
    // the indexed value: 150000 / 200000 / 0.9 = 0.8333.
    cltv.SetNumber(row, LUMO_COLUMN(dc, cIOloanBalCurrBorr, row).GetValue(row) /
                            LUMO_COLUMN(dc, cPropValueLatestAdj, row).GetValue(row) /
                            LUMO_COLUMN(dc, cIndexation, row).GetValue(row));
    DataFieldDecimal& cltvClass = LUMO_COLUMN(dc, cIOCLTVClass, row);
    DataFieldDecimal& rtmClass = LUMO_COLUMN(dc, cIORTMClass, row);
    cltvClass.SetNumber(row, BoundSpectrum(a.lstIOCLTVClass, "lstIOCLTVClass", row).GetBandID(cltv.GetValue(row)));
    rtmClass.SetNumber(
        row, BoundSpectrum(a.lstIORTMClass, "lstIORTMClass", row).GetBandID(LUMO_COLUMN(dc, cRTM, row).GetValue(row)));
    // Each class travels with the column it was derived from, the ratio or the remaining term, as
    // the table's declaration names them.
    hit.SetNumber(row, ned_fof_reads::kInterestOnlyHit(
                           a.aInterestOnlyHit, loan_read::Band(cltvClass.GetValue(row), &cltv),
                           loan_read::Band(rtmClass.GetValue(row), &LUMO_COLUMN(dc, cRTM, row)), row));
}

void AlgoNED::CalcConstructionDepositHit(int row) {
    benelux_steps::CalcConstructionDepositHit(Ned(), Dutch(), Ned().cTotalConstructionDepositBorr, row);
}

void AlgoNED::CalcGoodPerformanceAdj(int row) { benelux_steps::CalcGoodPerformanceAdj(Ned(), Dutch(), mortgageTypes_, row); }

// Multiplies into cFoFHitTotal, which must already hold the product of the earlier hits. It is not
// repeatable on a row: a second call would multiply the Dutch hits in again.
void AlgoNED::CalcCountryFoFHits(int row) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    const int s = Scenario();
    // This must run before the product below, which reads the two flagged hits it fills.
    CalcFlaggedOtherHits(row, 2);
    const DataFieldDecimal& other1 = LUMO_COLUMN(dc, cOther1Hit, row);
    const DataFieldDecimal& other2 = LUMO_COLUMN(dc, cOther2Hit, row);
    DataFieldDecimal& bkr = LUMO_COLUMN(dc, cBorrBKRHit, row);
    // The code is the slot itself, so a code past the end of the table throws instead of counting
    // as a neutral hit.
    bkr.SetNumber(row, ned_fof_reads::kBorrBKRHit(a.aBorrBKRHit,
                                                  loan_read::Code(LUMO_COLUMN(dc, borrBKRCode, row), row), row));
    DataFieldDecimal& substitution = LUMO_COLUMN(dc, cSustitutionHit, row);
    substitution.SetNumber(row, ned_fof_reads::kSustitutionHit(a.aSustitutionHit, loan_read::Scenario(s), row));
    DataFieldDecimal& total = LUMO_COLUMN(dc, cFoFHitTotal, row);
    // For a total of 2.0 and hits of 1.05, 1.1, 1.2 and 1.0 this gives 2.772. A single hit of 0
    // brings the whole total to 0.
    total.SetNumber(row, bkr.GetValue(row) * total.GetValue(row) * substitution.GetValue(row) *
                             other1.GetValue(row) * other2.GetValue(row));
}

void AlgoNED::AdjustFoFAdjperLoan(int row) {
    DataContainerNED& dc = Ned();
    DataFieldDecimal& adjusted = LUMO_COLUMN(dc, cFoFAdjperLoan, row);
    // Written as a negated comparison so that a balance that is not a number also ends at 0,
    // together with zero and negative balances.
    if (!(LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) > 0)) {
        adjusted.SetNumber(row, 0.0);
        return;
    }
    const double capped = LUMO_COLUMN(dc, cFoFAdjperLoanPreYr2010, row).GetValue(row);
    const double withArrears = LUMO_COLUMN(dc, cBaseFoFWithArrears, row).GetValue(row);
    // The arrears frequency acts as a floor for the loan: 0.2 against 0.3 with arrears gives 0.3,
    // while 0.3 against 0.2 stays 0.3.
    adjusted.SetNumber(row, capped > withArrears ? capped : withArrears);
}

void AlgoNED::CalcServicerCredit(int row) { benelux_steps::CalcServicerCredit(Ned(), Dutch(), row); }
