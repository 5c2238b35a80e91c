#pragma once
// The loan, property and borrower steps that the EDW and UKP families work
// out alike, on the family's loan table `t` (and assumption set `a`): the
// default flags of a borrower group, the property group of the first pass,
// the loan's terms, valuation and payments in arrears, the restructured
// arrears, the monthly annuity of a borrower, the interest-only CLTV, the
// debt-to-income class and the original loan-to-value, the restructuring
// hit and the loan's foreclosure frequency. What differs between the
// families (the sale price column, the area rules, the other claims of the
// CLTV) is handed in.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/data_container.h"
#include "core/rounding.h"
#include "engine/algo_state.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "families/common/family_step_reads.h"
#include "families/common/pool_sums.h"
#include "results/algo_country_base_super.h"

// What these steps read by a loan's value (engine/loan_reads.h).
namespace family_loan_reads {
inline const loan_read::SlotRead kRestructuringArrangmentHit{family_step_reads::RestructuringArrangmentHit,
                                                             "aRestructuringArrangmentHit",
                                                             {loan_read::ByBand("rMonthsSinceLastArrears")}};
inline const loan_read::SlotRead kDefaultTableArrears{
    family_step_reads::LoanFF,
    "aDefaultTableArrears",
    {loan_read::ByBand("pPaymentsInArrears_B"), loan_read::ByScenario()},
    {.wording = loan_read::Wording::kSubscript}};
// The borrower's payments in arrears: a loan's arrears balance over its
// payment due (SetPaymentsInArrears), the largest of the borrower's loans.
inline const loan_read::Through kPaymentsInArrearsOfBalance{family_step_reads::LoanFF, "pPaymentsInArrears_B",
                                                            "iArrearsBalance"};
inline const loan_read::Through kPaymentsInArrearsOfDue{family_step_reads::LoanFF, "pPaymentsInArrears_B",
                                                        "iPmt_due"};
}  // namespace family_loan_reads

namespace family_steps {

inline constexpr double kDaysPerMonth = 30.4375;
inline constexpr int kDefaultedStatus = 3;
inline constexpr int kInterestOnly = 6;
inline constexpr int kBuyToLet = 3;
// Above this many payments in arrears a loan is in arrears.
inline constexpr double kPerformingArrears = 0.1;

// Payment types that build up capital (annuity, straight line and the like).
inline bool AccumulatesCapital(int paymentType) { return (paymentType >= 1 && paymentType <= 5) || paymentType == 7; }

// Property types that are not indexed and take the commercial decline.
inline bool IsCommercial(int propertyType) { return propertyType == 8 || propertyType == 9; }

// The monthly annuity on `owed` at `monthlyRate` over `months` months: the
// plain share of the months without interest, 0 without months.
inline double MonthlyAnnuity(double monthlyRate, double months, double owed) {
    if (!(months > 0)) return 0.0;
    return monthlyRate > 0 ? monthlyRate / (1.0 - std::pow(1.0 + monthlyRate, -months)) * owed : owed / months;
}

// "pDefaultFlag" of the rows whose account status is defaulted, and
// "pDefaultFlag_B" of the group: 1 when any row's flag is set (an override
// file may have set it as well).
template <class Table>
void MarkBorrowerDefault(Table& t, const LoanGroup& group) {
    bool anyDefault = false;
    for (int row : group) {
        if (LUMO_COLUMN(t, iAccount_status, row).GetInt(row) == kDefaultedStatus) t.pDefaultFlag->SetBool(row, true);
        if (t.pDefaultFlag->GetBool(row)) anyDefault = true;
    }
    for (int row : group) t.pDefaultFlag_B->SetInt(row, anyDefault ? 1 : 0);
}

// "pRecoveriesProcessCompletedFlag" when the sale date or the family's sale
// price column is filled.
template <class Table>
void MarkRecoveriesCompleted(Table& t, int row, const DataFieldBase& salePrice) {
    if (!LUMO_COLUMN(t, iSale_date, row).IsNull(row) || !salePrice.IsNull(row))
        t.pRecoveriesProcessCompletedFlag->SetBool(row, true);
}

// "pCurrentValuationDate" (the current valuation's date for the types 1 and
// 2, else none) and "pValuationDate", the later of it and the original
// valuation's.
template <class Table>
void SetValuationDates(Table& t, int row) {
    const int currentType = LUMO_COLUMN(t, iCurr_val_type, row).GetInt(row);
    t.pCurrentValuationDate->SetDate(
        row, currentType == 1 || currentType == 2 ? LUMO_COLUMN(t, iCurr_val_date, row).GetInt(row) : 0);
    t.pValuationDate->SetDate(
        row, std::max(t.pCurrentValuationDate->GetDate(row), LUMO_COLUMN(t, iOrig_val_date, row).GetInt(row)));
}

// The valuation dates, and "pPropertyValue" and "pValuationType" of the
// valuation they chose.
template <class Table>
void SetPropertyValue(Table& t, int row) {
    SetValuationDates(t, row);
    if (t.pValuationDate->GetDate(row) == t.pCurrentValuationDate->GetDate(row)) {
        t.pPropertyValue->SetNumber(row, LUMO_COLUMN(t, iCurr_val_Amt, row).GetNumber(row));
        t.pValuationType->SetInt(row, LUMO_COLUMN(t, iCurr_val_type, row).GetInt(row));
    } else {
        t.pPropertyValue->SetNumber(row, LUMO_COLUMN(t, iOrig_val_amt, row).GetNumber(row));
        t.pValuationType->SetInt(row, LUMO_COLUMN(t, iOrig_val_type, row).GetInt(row));
    }
}

// The tape column whose valuation type "pValuationType" holds: the current
// valuation's when it counted (SetPropertyValue), else the original one's.
template <class Table>
const DataFieldBase& ValuationTypeCell(Table& t, int row) {
    if (t.pValuationDate->GetDate(row) == t.pCurrentValuationDate->GetDate(row))
        return LUMO_COLUMN(t, iCurr_val_type, row);
    return LUMO_COLUMN(t, iOrig_val_type, row);
}

// The first pass's property group. `prepareRow(row)` does the family's own
// part of a row first: its checks, its recovery flag and its area number.
// Then the group's completed flag, the valuation dates, the unique flag of
// the first row and the latest valued row (a tie keeps the earlier row);
// then each row's group figures and, for a borrower not in default, the
// area and unique property counts of the pool.
template <class Table, class PrepareRow>
void PreparePropertyGroup(Table& t, AlgoState& state, const LoanGroup& group, PrepareRow&& prepareRow) {
    if (group.empty()) return;
    bool completed = false;
    int latest = group.front();
    for (int row : group) {
        prepareRow(row);
        if (t.pRecoveriesProcessCompletedFlag->GetBool(row)) completed = true;
        SetValuationDates(t, row);
        if (row == group.front()) t.cMinIDUniqueFlag_BP->SetBool(row, true);
        if (t.pValuationDate->GetDate(row) > t.pValuationDate->GetDate(latest)) latest = row;
    }
    for (int row : group) {
        t.pRecoveriesProcessCompletedFlag_BP->SetBool(row, completed);
        if (t.cMinIDUniqueFlag_BP->GetBool(row))
            t.pGeoRegionNumberUnique->SetNumber(row, t.pRegionNumber->GetValue(latest));
        if (t.pDefaultFlag_B->GetInt(row) == 0) {
            // Rows after the group's first keep area 0 here and count there.
            pool_sums::AddToEntry(state.GeoAreaLoanCount_, TruncatedIndex(t.pGeoRegionNumberUnique->GetValue(row)),
                                  1.0);
            if (t.cMinIDUniqueFlag_BP->GetBool(row)) pool_sums::Count(state.UniquePropertyCount_);
        }
    }
}

// The run date `aDateRun` (every prepared loan sets it; the last one's
// stays), "pOTM" and "pSeasoningMnth" in months and "pRTM", the remaining
// term in years to 10 decimals. Returns the loan's cut-off day.
template <class Table, class Set>
int SetLoanTerms(Table& t, Set& a, int row) {
    const int cutOff = LUMO_COLUMN(t, iPool_Cut_Off_Date, row).GetInt(row);
    pool_sums::SetLast(a.aDateRun, cutOff);
    const double origination = LUMO_COLUMN(t, iLoan_origination_date, row).GetNumber(row);
    const double maturity = LUMO_COLUMN(t, iLoan_maturity_date, row).GetNumber(row);
    t.pOTM->SetNumber(row, (maturity - origination) / kDaysPerMonth);
    t.pSeasoningMnth->SetNumber(row, (cutOff - origination) / kDaysPerMonth);
    t.pRTM->SetNumber(row, RoundDecimals(10, (t.pOTM->GetValue(row) - t.pSeasoningMnth->GetValue(row)) / 12.0));
    return cutOff;
}

// "pPaymentsInArrears" of a loan with an arrears balance: the balance over
// the payment due, or over 500 without one; otherwise not written.
template <class Table>
void SetPaymentsInArrears(Table& t, int row) {
    const double arrears = LUMO_COLUMN(t, iArrearsBalance, row).GetNumber(row);
    if (!(arrears > 0)) return;
    const double due = LUMO_COLUMN(t, iPmt_due, row).GetNumber(row);
    t.pPaymentsInArrears->SetNumber(row, due > 0 ? arrears / due : arrears / 500.0);
}

// The payments in arrears a borrower's arrears take from a loan: the
// assumed months of a restructured loan whose last arrears are recent (while
// the restructuring hit applies), else the loan's own.
template <class Table, class Set>
double RestructuredArrears(Table& t, const Set& a, int row) {
    if (LUMO_COLUMN(t, iRestructure_arrangement, row).GetInt(row) == 1 && a.RestructuringHitActive_ &&
        BoundSpectrum(a.lstRestructuringArrears, "lstRestructuringArrears", row)
                .GetBandID(t.rMonthsSinceLastArrears->GetValue(row)) == 1.0)
        return a.aAssumedMonthsArrearRestructuring;
    return t.pPaymentsInArrears->GetValue(row);
}

// "cCLTVIndexedIO": the borrower's interest-only balance, with the prior
// balances and the family's other claims on an interest-only loan, over the
// indexed property value.
template <class Table>
void SetCLTVIndexedIO(Table& t, int row, const DataFieldDecimal& otherClaims) {
    double owed = t.pAssumedCurrBalIO_B->GetValue(row);
    if (LUMO_COLUMN(t, iPmt_type, row).GetInt(row) == kInterestOnly)
        owed += t.pPriorBalances_B->GetValue(row) + otherClaims.GetValue(row);
    t.cCLTVIndexedIO->SetNumber(row, owed / t.cPropValueIndexed_B->GetValue(row));
}

// "rDTI_B" and "cDTIClass_B" from "cDTI_B": the configured class of a
// borrower without income, else the band of the ratio.
template <class Table, class Set>
void SetDTIClass(Table& t, const Set& a, int row) {
    t.rDTI_B->SetNumber(row, t.cDTI_B->GetValue(row));
    t.cDTIClass_B->SetNumber(row, t.pMnthIncome_B->GetValue(row) == 0
                                      ? a.aDTI_DSCR_Class
                                      : BoundSpectrum(a.lstDTIBuckets, "lstDTIBuckets", row)
                                            .GetBandID(t.cDTI_B->GetValue(row)));
}

// "cOLTV_B": the borrower's assumed original balance over the adjusted
// original property value, to 10 decimals.
template <class Table>
void SetOriginalLTV(Table& t, int row) {
    t.cOLTV_B->SetNumber(row,
                         RoundDecimals(10, t.pAssumedOrigBal_B->GetValue(row) / t.pAdjOrigPropValue_B->GetValue(row)));
}

// "cRestructuringArrangmentHit" of a restructured loan, by the band of the
// months since its last arrears.
template <class Table, class Set>
void CalcRestructuringArrangmentHit(Table& t, const Set& a, int row) {
    if (LUMO_COLUMN(t, iRestructure_arrangement, row).GetInt(row) != 1) return;
    const double band = BoundSpectrum(a.lstRestructuringArrears, "lstRestructuringArrears", row)
                            .GetBandID(t.rMonthsSinceLastArrears->GetValue(row));
    t.cRestructuringArrangmentHit->SetNumber(
        row, family_loan_reads::kRestructuringArrangmentHit(a.aRestructuringArrangmentHit,
                                                            loan_read::Band(band, t.rMonthsSinceLastArrears), row));
}

// "cLoanFF_B": the adjusted frequency, raised to the arrears frequency
// ("cArrearsFF_B", both indexes tested) of a loan in arrears, at most 1.
// Both families name the frequency first: the larger of it and the arrears
// frequency, the smaller of that and 1.
template <class Table, class Set>
void CalcLoanFF_B(Table& t, const Set& a, int row) {
    const double arrears = t.pPaymentsInArrears_B->GetValue(row);
    double frequency = t.cFoFAdjperLoan_B->GetValue(row);
    if (arrears > kPerformingArrears) {
        const double band = BoundSpectrum(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", row).GetBandID(arrears);
        t.cArrearsFF_B->SetNumber(row, family_loan_reads::kDefaultTableArrears(
                                           a.aDefaultTableArrears, loan_read::Band(band, t.pPaymentsInArrears_B),
                                           loan_read::Scenario(a.aScenario), row));
        frequency = std::max(frequency, t.cArrearsFF_B->GetValue(row));
    }
    t.cLoanFF_B->SetNumber(row, std::min(frequency, 1.0));
}

}  // namespace family_steps
