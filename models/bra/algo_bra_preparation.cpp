// Steps 1 to 11 of a Brazilian loan: the origination year code, the maturity
// date, seasoning and terms, the region, loan-to-value and payment-to-income,
// the lumpy-instalment category and the arrears months.

#include <charconv>

#include "core/dates.h"
#include "core/lookup_list.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/common/program_lock.h"
#include "models/bra/algo_bra.h"

// What the region step reads by a loan's value (engine/loan_reads.h).
namespace bra_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsBRA::List;
const SlotRead kState2Region{kOwn, "aState2Region", {ByCode("PropCountryState")}};
// A year the list does not hold is entered as its first item, whose code
// every loan of that year then reads: the loan that enters it and every
// loan after it are said alike.
const ItemRead kYearHeld{kOwn, "lstYearPropValueIndexator", "loanDateOrig", Miss::kUnsaid};
const ItemRead kYear{kOwn, "lstYearPropValueIndexator", "loanDateOrig", Miss::kFallBack,
                     "its year is read as the list's first item"};
}  // namespace bra_preparation_reads

int AlgoBRA::YearCode(int year, const DataFieldBase& date, int row) const {
    if (yearList_ == nullptr) ThrowAssumptionFailure("lstYearPropValueIndexator", row);
    char text[16];
    const auto written = std::to_chars(text, text + sizeof text, year);
    const std::string_view name(text, static_cast<std::size_t>(written.ptr - text));
    const int item = bra_preparation_reads::kYearHeld.IndexOf(*yearList_, name, date, row, -1);
    const auto& codes = yearList_->ValueCodes();
    const auto codeOf = [&codes](int at) {
        return static_cast<std::size_t>(at) < codes.size() ? codes[static_cast<std::size_t>(at)] : 0;
    };
    if (item > 0) return codeOf(item);
    bool named = false;
    int code = 0;
    if (item == 0) {
        yearList_->GetValue(name, named);
        code = codeOf(item);
    } else {
        // The list is shared by every loan of every thread: only a year it
        // does not hold yet is entered, as item 0, under the program lock.
        ProgramLock::Guard guard;
        code = yearList_->GetValue(name, named);
    }
    if (!named) bra_preparation_reads::kYear.Missing(date, row);
    return code;
}

void AlgoBRA::CalcTermsAndRatios(int row) {
    DataContainerBRA& dc = Bra();
    const AssumptionsBRA& a = Brazil();

    // 1. The origination year's code in the property value indexator.
    const DataFieldBase& dateOrig = LUMO_COLUMN(dc, loanDateOrig, row);
    const int dayOrig = dateOrig.GetInt(row);
    LUMO_COLUMN(dc, cLoanYearOrig, row).SetNumber(row, YearCode(YearOfDayNumber(dayOrig), dateOrig, row));

    // 2. The property value is the value at origination.
    const double propertyValue = LUMO_COLUMN(dc, propValueOrig, row).GetNumber(row);
    DataFieldDecimal& value = LUMO_COLUMN(dc, cPropertyValue, row);
    value.SetNumber(row, propertyValue);

    // 3. The maturity date overwrites the tape's, in whole days: the term in
    // months x 365 / 12 truncated.
    const DataFieldBase& termOrig = LUMO_COLUMN(dc, loanTermOrigDecim, row);
    const DataFieldBase& termRemaining = LUMO_COLUMN(dc, loanTermMaturityDecim, row);
    DataFieldBase& maturity = LUMO_COLUMN(dc, loanMaturityDate, row);
    DataFieldDecimal& yearMaturity = LUMO_COLUMN(dc, cYearMaturity, row);
    const bool hasDateOrig = !dateOrig.IsNull(row);
    if (!hasDateOrig) {
        maturity.StoreNumber(row, 0);
        yearMaturity.SetNumber(row, 0);
    } else {
        const long long days = static_cast<long long>(termOrig.GetInt(row)) * 365 / 12 + dayOrig;
        maturity.StoreNumber(row, static_cast<double>(days));
        yearMaturity.SetNumber(row, YearOfDayNumber(static_cast<int>(days)));
    }

    // 4. Seasoning in months: the original less the remaining term.
    LUMO_COLUMN(dc, cRptSeasoning, row).SetNumber(row, termOrig.GetInt(row) - termRemaining.GetInt(row));

    // 5. The base term columns (the Brazilian table has no columns of these
    // names of its own).
    DataFieldDecimal& otm = LUMO_COLUMN(dc, cOTM, row);
    if (!termOrig.IsNull(row))
        otm.SetNumber(row, RoundToInt(termOrig.GetNumber(row)));
    else if (hasDateOrig && !maturity.IsNull(row))
        otm.SetNumber(row, RoundToInt((maturity.GetNumber(row) - dayOrig) / kDaysPerMonth));
    LUMO_COLUMN(dc, cRTM, row).SetNumber(row, hasDateOrig ? termRemaining.GetInt(row) : 0);

    // 6. The region of the state.
    const loan_read::Index state = loan_read::Code(LUMO_COLUMN(dc, PropCountryState, row), row);
    LUMO_COLUMN(dc, cRegion, row).SetInt(row, bra_preparation_reads::kState2Region(a.aState2Region, state, row));

    // 7. Loan-to-value at origination and now, over the value at origination.
    DataFieldDecimal& oltv = LUMO_COLUMN(dc, cOLTV, row);
    DataFieldDecimal& cltv = LUMO_COLUMN(dc, cCLTV, row);
    oltv.SetNumber(row, LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row) / value.GetValue(row));
    cltv.SetNumber(row, LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) / value.GetValue(row));

    // 8. Payment-to-income, the assumption's when there is no income.
    const double income = LUMO_COLUMN(dc, borrPrimaryGrossIncome, row).GetNumber(row);
    const double paymentToIncome =
        income != 0 ? LUMO_COLUMN(dc, loanPayInstallment, row).GetNumber(row) / income : a.aMortgagePayment2Income;
    LUMO_COLUMN(dc, cMortgagePayment2Income, row).SetNumber(row, paymentToIncome);
    LUMO_COLUMN(dc, cTotalDti, row).SetNumber(row, paymentToIncome);

    // 9. Lumpy instalments.
    if (LUMO_COLUMN(dc, loanLumpyInstallment, row).GetNumber(row) != 0)
        LUMO_COLUMN(dc, cLumpyInstallmentCategory, row).SetInt(row, 1);

    // 10. Arrears months, six and above counted as six.
    const int arrears = LUMO_COLUMN(dc, loanArrsMonthsList, row).GetInt(row);
    LUMO_COLUMN(dc, cloanArrsMonths, row).SetInt(row, arrears <= kMaxArrearsMonths ? arrears : kMaxArrearsMonths + 1);

    // 11. The part of the loan-to-value repaid since origination.
    LUMO_COLUMN(dc, cOLTV_CLTV, row).SetNumber(row, oltv.GetValue(row) - cltv.GetValue(row));
}
