// Loan preparation: adjusted balances and values, regions, terms with the
// perpetual loans, the instalment rate and instalment, and the borrower's
// guarantee flags with the capital accumulation of its loans by year.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/annuity.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/benelux_steps.h"
#include "models/ned/algo_ned.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h):
// the loan's region leads to the regions the later steps read by.
namespace ned_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsNED::List;
const SlotRead kRegionsToJRegions{kOwn, "aRegionsToJRegions", {ByCode("propRegion2")}};
// CalcMDI passes the month number, already clamped to the table, as the band; the origination date
// is the column that the month is worked out from.
const SlotRead kInterestTable{kOwn, "aInterestTable", {ByBand("loanDateOrig")}};
const Through kRegionMVD{kOwn, "cRegionMVD", "propRegion2"};
const Through kRegionIndex{kOwn, "cRegionIndex", "propRegion2"};
const Through kRegionJumbo{kOwn, "cRegionJumbo", "propRegion2"};
}  // namespace ned_preparation_reads

using benelux_steps::MortgageText;

namespace {

constexpr double kDaysPerYear = 365.25;

bool Present(const DataFieldBase& column, int row) { return !column.IsNull(row); }

}  // namespace

// Works out the values of one loan that need no other loan. It has to run before CalcMDI, which
// reads cEffectiveLoanIR, and before the year series, which read loanBalCurrAdj.
void AlgoNED::CalcLoanPreCountry(int row) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    const double dateOrig = LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row);
    const double maturity = LUMO_COLUMN(dc, loanMaturityDate, row).GetNumber(row);
    const double runDay = a.aDateRun.GetDayNumber();

    // Counted from origination to the latest valuation: 1261 days / 30.4375 gives about 41.4
    // months. A valuation before origination gives a negative number.
    LUMO_COLUMN(dc, cRptPropMthValuationAndOrig, row)
        .SetNumber(row, (LUMO_COLUMN(dc, propValueDateLatest, row).GetNumber(row) - dateOrig) / kDaysPerMonth);

    // The input columns are written whatever type the configuration gave
    // them, and count as given afterwards, as a decimal column's store does.
    double netBalance = LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) - LUMO_COLUMN(dc, loanSaving, row).GetNumber(row);
    // The negated comparison also sends a NaN to the floor. A balance of 100000 with savings of
    // 120000 gives -20000 and so the floor; the adjustment factor is applied afterwards, so the
    // stored balance can lie below the floor.
    if (!(netBalance > kBalanceFloor)) netBalance = kBalanceFloor;
    LUMO_COLUMN(dc, loanBalCurrAdj, row).StoreNumberPresent(row, a.aAdjFactorForBalCurr * netBalance);

    const DataFieldBase& valueOrig = LUMO_COLUMN(dc, propValueOrig, row);
    DataFieldBase& valueLatest = LUMO_COLUMN(dc, propValueLatest, row);
    // An original value above 0 replaces whatever latest value the loan came with. Otherwise the
    // foreclosure value is scaled up to a market value: 200000 / 0.8 = 250000.
    if (Present(valueOrig, row) && valueOrig.GetNumber(row) > 0)
        valueLatest.StoreNumberPresent(row, valueOrig.GetNumber(row));
    else
        valueLatest.StoreNumberPresent(
            row, LUMO_COLUMN(dc, propForeclosureValue, row).GetNumber(row) / a.aForeclosureVsMarketValRatio);

    LUMO_COLUMN(dc, loanBalOrigAdj, row).StoreNumberPresent(row, LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row));

    const DataFieldBase& rate = LUMO_COLUMN(dc, loanIREffective, row);
    // A missing rate becomes 0, so in CalcMDI a positive table rate wins over it, while a long fix
    // then has an instalment without interest.
    LUMO_COLUMN(dc, cEffectiveLoanIR, row).SetNumber(row, Present(rate, row) ? rate.GetNumber(row) : 0.0);

    const DataFieldBase& regionColumn = LUMO_COLUMN(dc, propRegion2, row);
    const int region = regionColumn.GetInt(row);
    LUMO_COLUMN(dc, cRegionMVD, row).SetInt(row, region);
    LUMO_COLUMN(dc, cRegionIndex, row).SetInt(row, region);
    // The jumbo region is looked up by the region's code and may be fractional: 1.5 is stored as
    // 2. A code without an entry ends the run with an out_of_range that names aRegionsToJRegions.
    LUMO_COLUMN(dc, cRegionJumbo, row)
        .SetInt(row, RoundToInt(ned_preparation_reads::kRegionsToJRegions(
                         a.aRegionsToJRegions, loan_read::Code(regionColumn, row), row)));

    const double term = (maturity - dateOrig) / kDaysPerYear;
    LUMO_COLUMN(dc, cRptLoanTerm, row).SetNumber(row, term);
    const DataFieldBase& age = LUMO_COLUMN(dc, borrAge, row);
    // Without an age the column is left as it is, not set to the bare term.
    if (Present(age, row)) LUMO_COLUMN(dc, cBorrAgeAtMaturity, row).SetNumber(row, age.GetNumber(row) + term);

    // The result is not used: naming the column makes an undefined one end here with its name,
    // before mortgageTypes_ is asked for the row.
    LUMO_COLUMN(dc, loanMortgageType, row);
    const int type = mortgageTypes_.Index(row);
    // "Bank Savings" is not in this list and gets "Int", although ReadLoanSeriesInputs lets it
    // accumulate capital. A text that matches no type, such as "annuity" in lower case, gets "Int"
    // too.
    const bool repayment = type == benelux_steps::kAnnuity || type == benelux_steps::kSavings ||
                           type == benelux_steps::kBanksSavings || type == benelux_steps::kLinear;
    LUMO_COLUMN(dc, cAmortProfile, row).SetString(row, repayment ? "Rep" : "Int");

    LUMO_COLUMN(dc, cRptEndPeriodIRReset, row)
        .SetNumber(row, (LUMO_COLUMN(dc, loanInterestResetDate, row).GetNumber(row) - runDay) / kDaysPerYear);
    // A loan originated on the reduction date itself already counts.
    LUMO_COLUMN(dc, cTenPercentReductionNeeded, row)
        .SetBool(row, dateOrig >= a.aNHGPayoutReductionDate.GetDayNumber());
}

// Goes from the terms to the rate and then to the instalment, as each needs the one before. It
// reads cEffectiveLoanIR and cTotalBalOrigLoan, which must be filled by then, and leaves cRTM and
// cIR_MDI for the borrower's year series.
void AlgoNED::CalcMDI(int row) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    const DataFieldBase& dateOrigColumn = LUMO_COLUMN(dc, loanDateOrig, row);
    const DataFieldBase& maturityColumn = LUMO_COLUMN(dc, loanMaturityDate, row);
    const bool bothDates = Present(dateOrigColumn, row) && Present(maturityColumn, row);
    const double dateOrig = dateOrigColumn.GetNumber(row);
    const double maturity = maturityColumn.GetNumber(row);
    const bool perpetual = maturity == kPerpetualMaturityDay;

    DataFieldDecimal& otm = LUMO_COLUMN(dc, cOTM, row);
    DataFieldDecimal& otmWithPerpetual = LUMO_COLUMN(dc, cOTMWithPerpetual, row);
    const DataFieldBase& termOrig = LUMO_COLUMN(dc, loanTermOrig, row);
    // A given original term wins over the dates, also for a perpetual loan. Only cOTM is rounded
    // to whole months. With neither a term nor both dates, the two columns keep what they held.
    if (Present(termOrig, row)) {
        otm.SetNumber(row, RoundToInt(termOrig.GetNumber(row)));
        otmWithPerpetual.SetNumber(row, termOrig.GetNumber(row));
    } else if (bothDates) {
        const double months = perpetual ? kTermCapMonths : (maturity - dateOrig) / kDaysPerMonth;
        otm.SetNumber(row, months);
        otmWithPerpetual.SetNumber(row, perpetual ? kPerpetualTermMonths : months);
    }

    DataFieldDecimal& rtm = LUMO_COLUMN(dc, cRTM, row);
    DataFieldDecimal& rtmWithPerpetual = LUMO_COLUMN(dc, cRTMWithPerpetual, row);
    // A missing origination date is enough to make the remaining term 0, although the term itself
    // is counted from the run date to maturity.
    if (!bothDates) {
        rtm.SetNumber(row, 0.0);
        rtmWithPerpetual.SetNumber(row, 0.0);
    } else if (perpetual) {
        rtm.SetNumber(row, kTermCapMonths);
        rtmWithPerpetual.SetNumber(row, kPerpetualTermMonths);
    } else {
        const double remaining = RoundToInt((maturity - a.aDateRun.GetDayNumber()) / kDaysPerMonth);
        // 9132 days / 30.4375 round to 300 months and stay; 480 months become 360. The column with
        // perpetual loans takes the capped figure as well, so only a perpetual loan exceeds the
        // cap there.
        rtm.SetNumber(row, remaining >= kTermCapMonths ? kTermCapMonths : remaining);
        rtmWithPerpetual.SetNumber(row, rtm.GetValue(row));
    }
    LUMO_COLUMN(dc, cLoanRTMYear, row).SetNumber(row, RoundDecimals(0, rtm.GetValue(row) / 12));

    // The copy has to be taken before the cap on the next line: a term of 480 stays 480 here while
    // cOTM becomes 360.
    LUMO_COLUMN(dc, cOTMNotCapped, row).SetNumber(row, otm.GetValue(row));
    if (otm.GetValue(row) >= kTermCapMonths) otm.SetNumber(row, kTermCapMonths);

    // The monthly rate of the instalment.
    const double effective = LUMO_COLUMN(dc, cEffectiveLoanIR, row).GetValue(row);
    LUMO_COLUMN(dc, loanIRType, row);
    // The match is case-sensitive: "FIXED" counts as fixed, "fixed" does not.
    const bool fixed = rateTypes_.Is(row, 0);
    // The length of the fix runs from origination, not from the run date. Both limits below are
    // strict: from the table's first day on, 3653 days is a long fix and 3652 is not; before it,
    // 1827 is and 1826 is not.
    const double fixedDays = LUMO_COLUMN(dc, loanInterestResetDate, row).GetNumber(row) - dateOrig;
    double monthlyRate;
    if (dateOrig >= kInterestTableFromDay) {
        if (fixed && fixedDays > kLongFixedDays) {
            monthlyRate = effective / 12;
        } else {
            const std::vector<double>& table = a.aInterestTable;
            // The clamp to [1, n - 1] needs two entries at least.
            if (table.size() < 2) throw std::out_of_range(AssumptionFailureText("aInterestTable", row));
            const int last = static_cast<int>(table.size()) - 1;
            // Entry 0 is never read. With four entries and a start in 2014-01, an origination in
            // 2015-01 is month 13 and takes entry 3; one before the start takes entry 1.
            const int month = std::min(std::max(benelux_steps::MonthFrom(static_cast<int>(dateOrig), a.aIndexInterestStartDate), 1), last);
            // The month is counted from a date of the configuration: a failure names the month alone.
            monthlyRate =
                std::max(ned_preparation_reads::kInterestTable(table, loan_read::Band(month), row), effective) / 12;
        }
    } else {
        // Here the rate for non-fixed loans replaces the loan's own rate even when that is higher:
        // 0.05 gives way to 0.045.
        monthlyRate = fixed && fixedDays > kLongFixedDaysBefore2007 ? effective / 12 : a.aIRForNonFixed / 12;
    }
    DataFieldDecimal& irMdi = LUMO_COLUMN(dc, cIR_MDI, row);
    irMdi.SetNumber(row, monthlyRate);

    const double balance = LUMO_COLUMN(dc, cTotalBalOrigLoan, row).GetValue(row);
    DataFieldDecimal& wair = LUMO_COLUMN(dc, cWAIR, row);
    wair.SetNumber(row, balance * irMdi.GetValue(row) / balance);

    const double r = wair.GetValue(row);
    const double n = otm.GetValue(row);
    double instalment = 0.0;
    // The annuity formula divides by 0 at a rate of 0, so the balance is then spread evenly:
    // 200000 over 360 months is 555.56, against 898.09 at 3.5 % a year. A term of 0 gives no
    // instalment. As n is the capped term, a perpetual loan without a given term pays over 360
    // months.
    if (n > 0) instalment = r > 0 ? r / (1 - std::pow(1 + r, -n)) * balance : balance / n;
    LUMO_COLUMN(dc, cMDI, row).SetNumber(row, instalment);

    LUMO_COLUMN(dc, cSeasoning, row).SetNumber(row, (a.aDateRun.GetDayNumber() - dateOrig) / kDaysPerMonth);
}

// Adds up the borrower's loans in a first pass and writes the same totals and flags to each of its
// rows in a second, then hands the group to the year series.
void AlgoNED::CalcGroupTotalPropValueBorrCountry(const LoanGroup& group) {
    if (group.empty()) return;
    // The base step has given every loan the borrower's property totals and
    // the loan and property weights. Everything here stays within the
    // borrower's own rows, so no lock is needed.
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    const int first = group.front();
    const DataFieldBase& balance = LUMO_COLUMN(dc, loanBalCurr, first);
    const DataFieldBase& deposit = LUMO_COLUMN(dc, loanConstructionDeposit, first);
    const DataFieldBase& arrears = LUMO_COLUMN(dc, loanArrsMonths, first);
    const DataFieldBase& guarantee = LUMO_COLUMN(dc, loanNHGguarantee, first);
    LUMO_COLUMN(dc, loanMortgageType, first);

    double interestOnlyBalance = 0, depositSum = 0, arrearsSum = 0;
    int withoutGuarantee = 0;
    for (int row : group) {
        // Takes the balance as given in loanBalCurr, before savings and the adjustment factor.
        if (mortgageTypes_.Is(row, benelux_steps::kInterestOnly)) interestOnlyBalance += balance.GetNumber(row);
        depositSum += deposit.GetNumber(row);
        arrearsSum += arrears.GetNumber(row);
        // One loan without the guarantee is enough to take it from the whole borrower.
        if (guarantee.GetNumber(row) == 0) ++withoutGuarantee;
    }

    DataFieldDecimal& ioBalance = LUMO_COLUMN(dc, cIOloanBalCurrBorr, first);
    DataFieldDecimal& depositTotal = LUMO_COLUMN(dc, cTotalConstructionDepositBorr, first);
    DataFieldDecimal& arrearsTotal = LUMO_COLUMN(dc, cMaxArrsMonthsBorr, first);
    DataFieldBoolean& isNhg = LUMO_COLUMN(dc, cIsNHGTotal, first);
    DataFieldBoolean& isNhgWarr = LUMO_COLUMN(dc, cIsNHGTotalWARR, first);
    for (int row : group) {
        ioBalance.SetNumber(row, interestOnlyBalance);
        depositTotal.SetNumber(row, depositSum);
        // The sum of the arrears months, not their maximum.
        arrearsTotal.SetNumber(row, arrearsSum);
        isNhg.SetBool(row, withoutGuarantee == 0);
        isNhgWarr.SetBool(row, a.aNHGAppliedOnCredit_WARR && isNhg.GetBool(row));
    }
    // Has to follow the loop above, because the series inputs of each row include cIsNHGTotalWARR.
    CalcBorrowerYearSeries(group);
}

// Keeps or works out the series of a borrower as a whole, since its loans share the totals on the
// last row. The group must not be empty; the caller returns early for one that is.
void AlgoNED::CalcBorrowerYearSeries(const LoanGroup& group) {
    const int last = group.back();
    bool unchanged = true;
    // The loop does not stop at the first change: each row must store its new inputs for the
    // calculation below, and ReadLoanSeriesInputs also writes flag and term columns that are
    // needed when the series are kept.
    for (int row : group)
        if (!KeepSeriesInputs(loanSeriesInputs_, row, ReadLoanSeriesInputs(row, last))) unchanged = false;
    if (unchanged) return;
    DataContainerNED& dc = Ned();
    // CalcLoanYearSeries adds to the totals and stops at the end of the term. Without the defaults
    // a second calculation would double the totals, and a loan going from 10 to 5 years would keep
    // its old years 6 to 10.
    RestoreSeries(group, {&dc.cNHGCapitalAccumulation, &dc.cNHGCapitalAccumulationTotal, &dc.cNHGOutstandingBalance,
                          &dc.cNHGOutstandingBalanceTotal});
    for (int row : group) {
        const auto index = static_cast<std::size_t>(row);
        CalcLoanYearSeries(row, index < loanSeriesInputs_.size() ? loanSeriesInputs_[index]
                                                                 : ReadLoanSeriesInputs(row, last));
    }
    // Marked only once all loans are written. If a calculation throws before this, the changed
    // rows stay unknown and the next run works the borrower out again.
    MarkSeriesKnown(loanSeriesInputs_, group);
}

// Collects what the year series of a loan depend on, so any new input of CalcLoanYearSeries
// belongs here and in the comparison of LoanSeriesInputs; otherwise a change in it would leave old
// series standing. Calling it twice in a run gives the same result.
AlgoNED::LoanSeriesInputs AlgoNED::ReadLoanSeriesInputs(int row, int last) {
    DataContainerNED& dc = Ned();
    const AssumptionsNED& a = Dutch();
    const bool guaranteed = LUMO_COLUMN(dc, cIsNHGTotalWARR, row).GetBool(row);
    // The marker ignores the mortgage type, unlike cNHGCapAccum_isApplied: a guaranteed "Life"
    // loan has the marker but accumulates nothing.
    LUMO_COLUMN(dc, cNHGCapAccum_isNHGMarker, row).SetBool(row, a.aNHGApplyCapBuiltUpForNonNHG || guaranteed);
    // This list of amortising types also takes "Bank Savings".
    const int type = mortgageTypes_.Index(row);
    LoanSeriesInputs in;
    in.linear = type == benelux_steps::kLinear;
    const bool amortises = in.linear || type == benelux_steps::kAnnuity || type == benelux_steps::kSavings ||
                           type == benelux_steps::kBankSavings || type == benelux_steps::kBanksSavings;
    DataFieldBoolean& applied = LUMO_COLUMN(dc, cNHGCapAccum_isApplied, row);
    applied.SetBool(row, amortises && (guaranteed || a.aNHGApplyCapBuiltUpForNonNHG));
    in.applied = applied.GetBool(row);

    DataFieldDecimal& rtmYear = LUMO_COLUMN(dc, cLoanRTMYear, row);
    rtmYear.SetNumber(row, RoundDecimals(0, LUMO_COLUMN(dc, cRTM, row).GetValue(row) / 12));
    in.years = rtmYear.GetValue(row);
    in.balance = LUMO_COLUMN(dc, cTotalBalCurrLoan, row).GetValue(row);
    in.monthlyRate = LUMO_COLUMN(dc, cIR_MDI, row).GetValue(row);
    in.current = LUMO_COLUMN(dc, loanBalCurrAdj, row).GetNumber(row);
    in.last = last;
    return in;
}

// Expects the borrower's cells at their defaults. The loan's own series go to its row, while the
// totals are added up on the last row of the group, loan by loan; the other rows keep the default
// total.
void AlgoNED::CalcLoanYearSeries(int row, const LoanSeriesInputs& in) {
    DataContainerNED& dc = Ned();
    const int last = in.last;
    const bool linear = in.linear;
    const double balance = in.balance;
    const double years = in.years;

    const DataContainerNED::YearColumns& capital = dc.cNHGCapitalAccumulation;
    const DataContainerNED::YearColumns& capitalTotal = dc.cNHGCapitalAccumulationTotal;
    if (in.applied) {
        if (linear) {
            // With 0 years left this division has no finite result, but the loop sets the step to
            // 0 in year 1 before using it. 120000 over 10 years gives 12000 a year, 120000 in year
            // 10 and 0 from year 11.
            double step = balance / years;
            for (int k = 1; k < kYears; ++k) {
                if (k > years) step = 0;
                const auto y = static_cast<std::size_t>(k);
                capital[y]->SetNumber(row, k * step);
                capitalTotal[y]->SetNumber(last, capitalTotal[y]->GetValue(last) + capital[y]->GetValue(row));
            }
        } else {
            // Principal repaid in year k of a yearly annuity over the whole
            // remaining years, paid at the end of each year.
            const double yearlyRate = 12 * in.monthlyRate;
            // Less than one year left means no periods, and then neither the payment nor the loop
            // below is worked out.
            const int periods = years >= 1 ? TruncatedIndex(years) : 0;
            const PrincipalSchedule schedule(0, periods, yearlyRate, 0.0);
            const double payment = periods > 0 ? schedule.Payment(balance) : 0.0;
            for (int k = 1; k < kYears && years >= k; ++k) {
                const auto y = static_cast<std::size_t>(k);
                // Principal comes back negative for a repayment, hence the sign. Each year builds
                // on the cell before it, starting from the default in year 0: 4364.59 in year 1
                // plus 4517.35 makes 8881.93 in year 2.
                const double repaid = -schedule.Principal(balance, payment, schedule.Growth(k), k);
                capital[y]->SetNumber(row, capital[y - 1]->GetValue(row) + repaid);
                capitalTotal[y]->SetNumber(last, capitalTotal[y]->GetValue(last) + capital[y]->GetValue(row));
            }
        }
    }

    const double current = in.current;
    const DataContainerNED::YearColumns& outstanding = dc.cNHGOutstandingBalance;
    const DataContainerNED::YearColumns& outstandingTotal = dc.cNHGOutstandingBalanceTotal;
    // Sets year 0 even when the years left are negative and the loop below does not run.
    outstanding[0]->SetNumber(row, current);
    for (int k = 0; k < kYears && years >= k; ++k) {
        const auto y = static_cast<std::size_t>(k);
        // Needs the capital series written above. A loan that accumulates nothing keeps its full
        // balance in each year of its term, and years after the term stay at the default.
        outstanding[y]->SetNumber(row, current - capital[y]->GetValue(row));
        outstandingTotal[y]->SetNumber(last, outstandingTotal[y]->GetValue(last) + outstanding[y]->GetValue(row));
    }
}
