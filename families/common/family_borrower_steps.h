#pragma once
// The borrower group step and the month profile of a loan, which the EDW and
// UKP families work out alike on the family's loan table `t` (and assumption
// set `a`). The borrower step walks the group three times: the sums of the
// group's rows, then each row's figures of the borrower (with its yearly
// balances and, in the chunk's first scenario, its month profile), then the
// sums of the second walk. What a family adds or takes from elsewhere comes
// from its `Borrower` policy (see CalcBorrowerFields).

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/annuity.h"
#include "core/growth_powers.h"
#include "core/rounding.h"
#include "engine/algo_state.h"
#include "engine/algo_step_checks.h"
#include "families/common/family_loan_steps.h"
#include "families/common/year_series_prefetch.h"
#include "results/algo_country_base_super.h"

namespace family_steps {

// The figures of a borrower group that both families sum in the first walk.
struct BorrowerSums {
    int latestDefault = 0;
    bool anyDefault = false;
    int latestOrigination = 0;
    // The monthly income of the latest originated loan (a tie keeps the
    // earlier row).
    double income = 0;
    double indexedValue = 0;
    // Summed by the family (Borrower::AddRow): the adjusted original
    // property value and the gross rental income.
    double adjustedValue = 0, rentalIncome = 0;
    double arrears = 0, rawArrears = 0;
    double prior = 0, otherClaims = 0, balance = 0, assumedOriginal = 0, balanceTerm = 0, balanceRate = 0,
           buyToLet = 0;
};

// The borrower columns of a group ("pDefaultFlag_B", "pCurrBal_B",
// "pAssumedOrigBal_B", "pTotMnthDebtInclPriorCharge_B", "pOutstandingBalance_B"
// and the rest both families write). `Borrower` gives the family's part:
//   PrefetchBalances()     ask for the balance series' lines ahead of the walk
//   MaximaFromFirstRow()   the latest default date and the arrears start at
//                          the first row's (else at 0)
//   ProfileOnlyFlagZero()  a row adds its month profile only when
//                          "pDefaultFlag_B" is 0 (else unless it is 1)
//   FiguresFromColumns()   the monthly debt takes the borrower's rate, prior
//                          balances and other claims back from their columns
//                          (else from the sums)
//   OneRecordRow(group)    the row that carries "cOneRecordBorr"
//   OtherClaims(row)       the tape column of the family's other claims
//   OtherClaims_B()        the borrower column they are summed into
//   AssumedCurrentBalance(current, maxBalance)   of a borrower not in default
//   AddRow(row, sums)      the family's sums of a row in the first walk
//   SetYearlyBalances(row) the row's yearly balances over the family's term
//   AddMonthProfile(row)   the row's month profile, added to the pool
//   SetRow(row, sums)      the family's own borrower columns of a row
//   FinishRow(row)         the family's columns of the third walk
template <class Table, class Set, class Borrower>
void CalcBorrowerFields(Table& t, const Set& a, const LoanGroup& group, bool isFirstScenario, Borrower& borrower) {
    if (group.empty()) return;
    t.cOneRecordBorr->SetNumber(borrower.OneRecordRow(group), 1.0);

    BorrowerSums s;
    bool first = true;
    for (int row : group) {
        if constexpr (Borrower::PrefetchBalances()) {
            // The two balance series the group's rows fill below.
            if (const int ahead = RowToPrefetch(row, t.RowCount()); ahead >= 0) {
                PrefetchSeries<true>(t.pOutstandingBalance, ahead);
                PrefetchSeries<true>(t.pOutstandingBalance_B, ahead);
            }
        }
        const bool fromRow = Borrower::MaximaFromFirstRow() && first;
        const int defaultDate = LUMO_COLUMN(t, iDefault_foreclosure_date, row).GetInt(row);
        s.latestDefault = fromRow ? defaultDate : std::max(s.latestDefault, defaultDate);
        if (LUMO_COLUMN(t, iAccount_status, row).GetInt(row) == kDefaultedStatus) t.pDefaultFlag->SetBool(row, true);
        if (t.pDefaultFlag->GetBool(row)) s.anyDefault = true;
        const int origination = LUMO_COLUMN(t, iLoan_origination_date, row).GetInt(row);
        if (origination > s.latestOrigination) {
            s.latestOrigination = origination;
            s.income = t.pMnthIncome->GetValue(row);
        }
        if (t.cMinIDUniqueFlag_BP->GetBool(row)) s.indexedValue += t.cPropValueIndexed_BP->GetValue(row);
        const double adjusted = RestructuredArrears(t, a, row);
        const double raw = t.pPaymentsInArrears->GetValue(row);
        s.arrears = fromRow ? adjusted : std::max(s.arrears, adjusted);
        s.rawArrears = fromRow ? raw : std::max(s.rawArrears, raw);
        const double current = LUMO_COLUMN(t, iCurr_bal, row).GetNumber(row);
        s.prior += LUMO_COLUMN(t, iPrior_balances, row).GetNumber(row);
        s.otherClaims += borrower.OtherClaims(row).GetNumber(row);
        s.balance += current;
        s.assumedOriginal += t.pAssumedOrigBal->GetValue(row);
        s.balanceTerm += current * t.pOTMForDTI->GetValue(row);
        s.balanceRate += current * t.cApplLoanInterestRate->GetValue(row);
        if (LUMO_COLUMN(t, iOccupancy_type, row).GetInt(row) == kBuyToLet) s.buyToLet += current;
        borrower.AddRow(row, s);
        first = false;
    }

    const double rate = s.balance == 0 ? 0.0 : s.balanceRate / s.balance;
    std::array<double, Table::kYears> years{};
    double interestOnly = 0;
    for (int row : group) {
        t.pDateDefaultOrForeclosure_B->SetDate(row, s.latestDefault);
        t.pDefaultFlag_B->SetInt(row, s.anyDefault ? 1 : 0);
        // Read back: an override file may hold the column.
        const int defaultFlag = t.pDefaultFlag_B->GetInt(row);
        const bool defaulted = defaultFlag == 1;
        const double current = LUMO_COLUMN(t, iCurr_bal, row).GetNumber(row);
        t.pAssumedCurrBal->SetNumber(
            row, defaulted ? current
                           : borrower.AssumedCurrentBalance(current, LUMO_COLUMN(t, iMax_Bal, row).GetNumber(row)));
        borrower.SetYearlyBalances(row);
        for (std::size_t y = 0; y < years.size(); ++y) years[y] += t.pOutstandingBalance[y]->GetValue(row);
        // The pool's month profiles grow once per chunk, in its first
        // scenario; a profile writes no column.
        if (isFirstScenario && (Borrower::ProfileOnlyFlagZero() ? defaultFlag == 0 : !defaulted))
            borrower.AddMonthProfile(row);
        if (LUMO_COLUMN(t, iPmt_type, row).GetInt(row) == kInterestOnly)
            interestOnly += t.pAssumedCurrBal->GetValue(row);
        if (defaultFlag == 0) t.pBalForWeighting->SetNumber(row, current);
        t.pWAIR_B->SetNumber(row, rate);
        t.pBTLProportion_B->SetNumber(row, s.buyToLet / s.balance);
        t.pGrossRentalIncome_B->SetNumber(row, s.rentalIncome);
        t.pLatestOriginationDate_BP->SetDate(row, s.latestOrigination);
        borrower.OtherClaims_B().SetNumber(row, s.otherClaims);
        t.pPriorBalances_B->SetNumber(row, s.prior);
        t.pCurrBal_B->SetNumber(row, s.balance);
        if (s.balance != 0) t.pWAOTM_B->SetNumber(row, s.balanceTerm / s.balance);
        t.pMnthIncome_B->SetNumber(row, s.income);
        if constexpr (Borrower::FiguresFromColumns()) {
            t.pAssumedOrigBal_B->SetNumber(row, t.pPriorBalances_B->GetValue(row) + s.assumedOriginal +
                                                    borrower.OtherClaims_B().GetValue(row));
            t.pTotMnthDebtInclPriorCharge_B->SetNumber(
                row, MonthlyAnnuity(t.pWAIR_B->GetValue(row) / 12.0, t.pWAOTM_B->GetValue(row),
                                    t.pAssumedOrigBal_B->GetValue(row)));
        } else {
            t.pAssumedOrigBal_B->SetNumber(row, s.prior + s.assumedOriginal + s.otherClaims);
            t.pTotMnthDebtInclPriorCharge_B->SetNumber(
                row, MonthlyAnnuity(rate / 12.0, t.pWAOTM_B->GetValue(row), t.pAssumedOrigBal_B->GetValue(row)));
        }
        t.pAdjOrigPropValue_B->SetNumber(row, s.adjustedValue);
        t.cPropValueIndexed_B->SetNumber(row, s.indexedValue);
        t.pPaymentsInArrears_B->SetNumber(row, s.arrears);
        t.rPaymentsInArrears_B->SetNumber(row, s.rawArrears);
        borrower.SetRow(row, s);
    }

    for (int row : group) {
        for (std::size_t y = 0; y < years.size(); ++y) t.pOutstandingBalance_B[y]->SetNumber(row, years[y]);
        t.pAssumedCurrBalIO_B->SetNumber(row, interestOnly);
        borrower.FinishRow(row);
    }
}

// The scheduled balance of a row by month, over `months` months (at least
// 1) of its remaining term: `visit(month, balance)` for the months 0 (the
// assumed current balance) to the term's last or the profile's last, the
// earlier. The balance falls by the annuity's principal, in even parts on a
// straight-line loan, not at all without capital build-up, and is 0 in the
// term's last month.
template <class Table, class Visit>
void ForEachScheduledBalance(Table& t, int row, int months, Visit&& visit) {
    constexpr int kLastMonth = AlgoState::kMonths - 1;
    const double balance = t.pAssumedCurrBal->GetValue(row);
    const bool accumulates = t.pCapitalAccumulationFlag->GetBool(row);
    const bool straightLine = accumulates && LUMO_COLUMN(t, iPmt_type, row).GetInt(row) == 2;
    const double rate = t.cApplLoanInterestRate->GetValue(row) / 12.0;
    // The annuity's principal by month, as PrincipalPayment gives it.
    const PrincipalSchedule schedule(0, months, rate, 0.0);
    const double payment = schedule.Payment(-balance);
    const int last = std::min(months, kLastMonth);
    const double* growth = accumulates && !straightLine ? GrowthPowers(schedule, rate, last) : nullptr;
    visit(0, balance);
    double repaid = 0.0;
    for (int m = 1; m <= last; ++m) {
        if (straightLine)
            repaid = balance / months * m;
        else if (accumulates)
            repaid += schedule.Principal(-balance, payment, growth[m], m);
        visit(m, m == months ? 0.0 : balance - repaid);
    }
}

}  // namespace family_steps
