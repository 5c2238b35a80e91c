// Rates, regions, the adjusted balance, the borrower's age, new properties,
// the instalment and the borrower's construction deposits.

#include <cmath>

#include "core/dates.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/por/algo_por.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace por_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsPOR::List;
const SlotRead kRegionsToJRegions{kOwn, "aRegionsToJRegions", {ByCode("propRegion2")}};
// The region the steps of the index, the decline and the jumbo test read is
// the one aRegionsToJRegions gives the property's.
const Through kRegionJumbo{kOwn, "cRegionJumbo", "propRegion2"};
const Through kRegionIndex{kOwn, "cRegionIndex", "propRegion2"};
const Through kRegionMVD{kOwn, "cRegionMVD", "propRegion2"};
const WordRead kIRType{kOwn, "loanIRType", "FLOATING|FIXED|"};
}  // namespace por_preparation_reads

void AlgoPOR::CalcLoanPreCountry(int row) {
    DataContainerPOR& dc = Por();
    const AssumptionsPOR& a = Portuguese();

    const DataFieldBase& effectiveRate = LUMO_COLUMN(dc, loanIREffective, row);
    LUMO_COLUMN(dc, cEffectiveLoanIR, row)
        .SetNumber(row, effectiveRate.IsNull(row) ? 0.0 : effectiveRate.GetNumber(row));

    // One region code for the jumbo test, the house-price index and the
    // market value decline; an overridden column passes its own value on.
    const loan_read::Index regionCode = loan_read::Code(LUMO_COLUMN(dc, propRegion2, row), row);
    DataFieldInteger& regionJumbo = LUMO_COLUMN(dc, cRegionJumbo, row);
    DataFieldInteger& regionIndex = LUMO_COLUMN(dc, cRegionIndex, row);
    regionJumbo.SetInt(row,
                       RoundToInt(por_preparation_reads::kRegionsToJRegions(a.aRegionsToJRegions, regionCode, row)));
    regionIndex.SetInt(row, regionJumbo.GetInt(row));
    LUMO_COLUMN(dc, cRegionMVD, row).SetInt(row, regionJumbo.GetInt(row));
    LUMO_COLUMN(dc, propRegion1, row).StoreNumber(row, regionIndex.GetInt(row));

    // Counted as given, so that the default preparation keeps it.
    LUMO_COLUMN(dc, loanBalCurrAdj, row)
        .StoreNumberPresent(row, LUMO_COLUMN(dc, loanBalCurr, row).GetNumber(row) * a.aAdjFactorForBalCurr);

    const DataFieldBase& birthDate = LUMO_COLUMN(dc, borrBirthDate, row);
    if (!birthDate.IsNull(row)) {
        const double birth = birthDate.GetNumber(row);
        LUMO_COLUMN(dc, cBorrAgeCurrent, row).SetNumber(row, (a.aDateRun.GetDayNumber() - birth) / kDaysPerYear);
        LUMO_COLUMN(dc, cBorrAgeAtMaturity, row)
            .SetNumber(row, (LUMO_COLUMN(dc, loanMaturityDate, row).GetNumber(row) - birth) / kDaysPerYear);
    }

    const DataFieldBase& constructionYear = LUMO_COLUMN(dc, propConstructionYear, row);
    if (!constructionYear.IsNull(row)) {
        const int originationYear = YearOfDayNumber(LUMO_COLUMN(dc, loanDateOrig, row).GetInt(row));
        if (originationYear - constructionYear.GetNumber(row) <= a.aConstructYearDiffThreshold)
            LUMO_COLUMN(dc, cFlagNewProperty, row).SetNumber(row, 1.0);
    }

    // The latest valuation of the tape is not used.
    LUMO_COLUMN(dc, propValueLatest, row).StoreNumberPresent(row, LUMO_COLUMN(dc, propValueOrig, row).GetNumber(row));
}

void AlgoPOR::CalcMDI(int row) {
    DataContainerPOR& dc = Por();
    const AssumptionsPOR& a = Portuguese();

    const DataFieldDecimal& otm = LUMO_COLUMN(dc, cOTM, row);
    LUMO_COLUMN(dc, cOTMNotCapped, row).SetNumber(row, otm.GetValue(row));
    DataFieldDecimal& euribor = LUMO_COLUMN(dc, cEURIBOR, row);
    euribor.SetNumber(row, a.aEURIBOR);

    // Floating loans, and fixed loans whose fixed period ends within ten
    // years, pay the reference rate plus the margin; any other loan its
    // effective rate.
    const DataFieldBase& rateType = LUMO_COLUMN(dc, loanIRType, row);
    bool floating = por_preparation_reads::kIRType.Is(PrintedText(rateType, row), "FLOATING");
    if (!floating && por_preparation_reads::kIRType.Is(PrintedText(rateType, row), "FIXED"))
        floating = LUMO_COLUMN(dc, loanInterestResetDate, row).GetNumber(row) -
                       LUMO_COLUMN(dc, loanDateOrig, row).GetNumber(row) <
                   kShortFixedPeriodDays;
    const double rate = floating ? euribor.GetValue(row) + LUMO_COLUMN(dc, loanIRMargin, row).GetNumber(row)
                                 : LUMO_COLUMN(dc, cEffectiveLoanIR, row).GetValue(row);
    DataFieldDecimal& monthlyRate = LUMO_COLUMN(dc, cIR_MDI, row);
    monthlyRate.SetNumber(row, rate / 12);
    DataFieldDecimal& wair = LUMO_COLUMN(dc, cWAIR, row);
    wair.SetNumber(row, monthlyRate.GetValue(row));

    const double r = wair.GetValue(row);
    const double n = otm.GetValue(row);
    const double balance = LUMO_COLUMN(dc, cTotalBalOrigLoan, row).GetValue(row);
    double instalment = 0.0;
    if (n > 0) instalment = r > 0 ? balance * r / (1 - std::pow(1 + r, -n)) : balance / n;
    LUMO_COLUMN(dc, cMDI, row).SetNumber(row, instalment);
}

void AlgoPOR::CalcGroupTotalPropValueBorrCountry(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerPOR& dc = Por();
    const int first = group.front();
    const DataFieldBase& deposit = LUMO_COLUMN(dc, loanConstructionDeposit, first);
    double sum = 0.0;
    for (int row : group) sum += deposit.GetNumber(row);
    DataFieldDecimal& total = LUMO_COLUMN(dc, cTotalConstructionDepositBorr, first);
    for (int row : group) total.SetNumber(row, sum);
}
