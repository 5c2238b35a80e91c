// The German hits and the adjusted foreclosure frequency.

#include <algorithm>
#include <cmath>

#include "core/regression.h"
#include "core/rounding.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/ger/algo_ger.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace ger_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsGER::List;
// The base steps' hits that are no factor of the German product: no figure
// moves by what they read.
const Unmoved kLoanPurposeHit{kOwn, "aLoanPurposeHit"};
const Unmoved kPayFreqHit{kOwn, "aPayFreqHit"};
const Unmoved kPropValuerHit{kOwn, "aPropValuerHit"};
const Unmoved kAggressiveLendingHit{kOwn, "aAggressiveLendingHit"};
const SlotRead kEmploymentTypeHit{kOwn, "aEmploymentTypeHit", {ByCode("borrEmplType"), ByScenario()}};
const SlotRead kPropertyTypeHit{kOwn, "aPropertyTypeHit", {ByCode("propPropertyType"), ByScenario()}};
// The property type's hit is read from aPropertyTypeHit, a table of another
// name: a hit product it breaks names the loan's property type.
const Through kPropPropertyTypeHit{kOwn, "cPropPropertyTypeHit", "aPropertyTypeHit"};
const SlotRead kPropertyPurposeHit{kOwn, "aPropertyPurposeHit", {ByCode("propUse"), ByScenario()}};
// Each by the band of the seasoning (months since loanDateOrig) or of the
// remaining term (months to loanMaturityDate) and the next band.
const SlotRead kSeasoningHit{kOwn, "aSeasoningHit", {ByBand("loanDateOrig"), ByScenario()}};
const SlotRead kRTMHit{kOwn, "aRTMHit", {ByBand("loanMaturityDate"), ByScenario()}};
// The borrower's region is the one aMapZipToPPI gives the borrower's post
// code.
const SlotRead kPPIHit{kOwn, "aPPIHit", {ByCode("cBorrRegion")}};
const Through kBorrowerRegion{kOwn, "cBorrRegion", "borrPostCodeGer"};
const SlotRead kDefaultTableArrears{kOwn, "aDefaultTableArrears", {ByBand("loanArrsDays"), ByScenario()}};
}  // namespace ger_fof_reads

namespace {

constexpr double kMonthsPerYear = 12.0;
// A prior charge that is an exact multiple of the threshold counts one step
// less: only the steps strictly below the charge raise the hit.
constexpr double kPriorChargeStepBelow = 0.01;

// Whole months between two day numbers, counting 365 days a year.
int MonthsBetween(double fromDay, double toDay) {
    return RoundToInt((toDay - fromDay) / AlgoGER::kDaysPerYear * kMonthsPerYear);
}

}  // namespace

void AlgoGER::CalcEmploymentHit(int row) {
    DataContainerGER& dc = Ger();
    const loan_read::Index employment = loan_read::Code(LUMO_COLUMN(dc, borrEmplType, row), row);
    LUMO_COLUMN(dc, cEmploymentHit, row)
        .SetNumber(row, ger_fof_reads::kEmploymentTypeHit(assumptions_->aEmploymentTypeHit, employment,
                                                          loan_read::Scenario(Scenario()), row));
}

void AlgoGER::CalcPropPropertyTypeHit(int row) {
    DataContainerGER& dc = Ger();
    const loan_read::Index type = loan_read::Code(LUMO_COLUMN(dc, propPropertyType, row), row);
    LUMO_COLUMN(dc, cPropPropertyTypeHit, row)
        .SetNumber(row, ger_fof_reads::kPropertyTypeHit(German().aPropertyTypeHit, type,
                                                        loan_read::Scenario(Scenario()), row));
}

void AlgoGER::CalcPropPurposeTypeHit(int row) {
    DataContainerGER& dc = Ger();
    // The property's use, through the German table of the base name.
    const loan_read::Index use = loan_read::Code(LUMO_COLUMN(dc, propUse, row), row);
    LUMO_COLUMN(dc, cPropPurposeTypeHit, row)
        .SetNumber(row, ger_fof_reads::kPropertyPurposeHit(German().aPropertyPurposeHit, use,
                                                           loan_read::Scenario(Scenario()), row));
}

double AlgoGER::InterpolatedHit(const SpectrumClass* spectrum, const char* bandsName, const Matrix2D& hits,
                                const loan_read::SlotRead& read, double x, const DataFieldBase& figure, int row) const {
    const SpectrumClass& bands = BoundSpectrum(spectrum, bandsName, row);
    const int s = Scenario();
    // The band of x and the next one (the last band has no next); band IDs
    // count the bands from 1, and each point's x is its band's lower bound,
    // truncated.
    const double band = bands.GetBandID(x);
    const double next = band < bands.GetNumberOfBounds() ? std::trunc(band + 1) : std::trunc(band);
    double x1 = 0.0;
    double x2 = 0.0;
    Guarded(bandsName, row, [&] {
        x1 = std::trunc(bands.GetLowerBound(TruncatedIndex(band - 1)));
        x2 = std::trunc(bands.GetLowerBound(TruncatedIndex(next - 1)));
    });
    const double y1 = read(hits, loan_read::Band(band, &figure), loan_read::Scenario(s), row);
    const double y2 = read(hits, loan_read::Band(next, &figure), loan_read::Scenario(s), row);
    if (x1 == x2) return y1;

    // One buffer per thread: the step runs on many loans at once.
    thread_local RegressionPoints points;
    points.assign({{x1, y1}, {x2, y2}});
    RegressionResult line;
    LinearRegression(points, line);
    return x * line.slope + line.intercept;
}

void AlgoGER::CalcSeasoningHit(int row) {
    DataContainerGER& dc = Ger();
    const AssumptionsGER& a = German();
    const double runDay = a.aDateRun.GetDayNumber();

    const DataFieldBase& maturity = LUMO_COLUMN(dc, loanMaturityDate, row);
    const DataFieldBase& origination = LUMO_COLUMN(dc, loanDateOrig, row);
    const int remaining = MonthsBetween(runDay, maturity.GetNumber(row));
    LUMO_COLUMN(dc, cRTM, row).SetNumber(row, std::max(remaining, 1));
    const int seasoning = MonthsBetween(origination.GetNumber(row), runDay);
    LUMO_COLUMN(dc, cRptSeasonMonth, row).SetInt(row, seasoning);

    LUMO_COLUMN(dc, cSeasoningHit, row)
        .SetNumber(row, InterpolatedHit(a.lstSeasoning, "lstSeasoning", a.aSeasoningHit, ger_fof_reads::kSeasoningHit,
                                        seasoning, origination, row));
    // The remaining term as computed, not the one floored at 1.
    LUMO_COLUMN(dc, cRTMHit, row)
        .SetNumber(row,
                   InterpolatedHit(a.lstRTM, "lstRTM", a.aRTMHit, ger_fof_reads::kRTMHit, remaining, maturity, row));
}

void AlgoGER::CalcCountryFoFHits(int row) {
    DataContainerGER& dc = Ger();
    const AssumptionsGER& a = German();

    // One hit step per full threshold step of the prior charges (the
    // threshold is above 0: the set refuses any other after loading).
    const double priorCharges = LUMO_COLUMN(dc, loanPriorChargeAmt, row).GetNumber(row) +
                                LUMO_COLUMN(dc, loanInternalPriorCharge, row).GetNumber(row);
    const double threshold = a.aPriorChargeThres;
    DataFieldDecimal& priorChargeHit = LUMO_COLUMN(dc, cPriorChargeHit, row);
    if (threshold >= priorCharges) {
        priorChargeHit.SetNumber(row, 1.0);
    } else {
        const double counted =
            std::fmod(priorCharges, threshold) == 0 ? priorCharges - kPriorChargeStepBelow : priorCharges;
        priorChargeHit.SetNumber(row, std::trunc(counted / threshold) * (a.aPriorChargeHit - 1.0) + 1.0);
    }

    DataFieldDecimal& jumbo = LUMO_COLUMN(dc, cJumboAdj, row);
    jumbo.SetNumber(row, LUMO_COLUMN(dc, cPropMarketVal, row).GetValue(row) > a.aJumboThres ? a.aJumboHit : 1.0);
    DataFieldDecimal& ppi = LUMO_COLUMN(dc, cPPIHit, row);
    ppi.SetNumber(row, ger_fof_reads::kPPIHit(a.aPPIHit, loan_read::Code(LUMO_COLUMN(dc, cBorrRegion, row), row), row));

    const double purpose = LUMO_COLUMN(dc, cPropPurposeTypeHit, row).GetValue(row);
    const double propertyType = LUMO_COLUMN(dc, cPropPropertyTypeHit, row).GetValue(row);
    LUMO_COLUMN(dc, cRptPropAdjHit, row).SetNumber(row, (jumbo.GetValue(row) * purpose) * propertyType);

    // Replaces the base product; multiplied left to right.
    double total = priorChargeHit.GetValue(row);
    for (const double hit :
         {propertyType, LUMO_COLUMN(dc, cEmploymentHit, row).GetValue(row), ppi.GetValue(row), purpose,
          LUMO_COLUMN(dc, cPaymethodHit, row).GetValue(row), LUMO_COLUMN(dc, cIRHit, row).GetValue(row),
          LUMO_COLUMN(dc, cMortgageTypeHit, row).GetValue(row), LUMO_COLUMN(dc, cUnderwriterHit, row).GetValue(row),
          LUMO_COLUMN(dc, cSeasoningHit, row).GetValue(row), LUMO_COLUMN(dc, cRTMHit, row).GetValue(row),
          jumbo.GetValue(row)})
        total *= hit;
    LUMO_COLUMN(dc, cFoFHitTotal, row).SetNumber(row, total);
}

void AlgoGER::CalcFoFAdjperLoan(int row) {
    DataContainerGER& dc = Ger();
    const int s = Scenario();
    const double hitTotal = LUMO_COLUMN(dc, cFoFHitTotal, row).GetValue(row);

    // Loans in arrears take the arrears table's frequency, uncapped.
    const DataFieldBase& arrearsDays = LUMO_COLUMN(dc, loanArrsDays, row);
    double frequency;
    if (!arrearsDays.IsNull(row) && arrearsDays.GetNumber(row) != 0) {
        const SpectrumClass& classes =
            BoundSpectrum(assumptions_->lstCurrentArrearsClass, "lstCurrentArrearsClass", row);
        frequency = ger_fof_reads::kDefaultTableArrears(
            assumptions_->aDefaultTableArrears,
            loan_read::Band(classes.GetBandID(arrearsDays.GetNumber(row)), &arrearsDays), loan_read::Scenario(s), row);
    } else {
        frequency = std::min(LUMO_COLUMN(dc, cBaseFoF, row).GetValue(row) * hitTotal, 1.0);
    }
    // Only the report's scenario writes the report column; it keeps that
    // value through the later scenarios.
    if (s == assumptions_->aRptStressScenario)
        LUMO_COLUMN(dc, cRptFoFHitTotal, row).SetNumber(row, std::min(hitTotal, 1.0));

    DataFieldDecimal& adjusted = LUMO_COLUMN(dc, cFoFAdjperLoan, row);
    adjusted.SetNumber(row, frequency);
    LUMO_COLUMN(dc, cFoFAmtperLoan, row)
        .SetNumber(row, LUMO_COLUMN(dc, cTotalBalCurrLoan, row).GetValue(row) * adjusted.GetValue(row));
}
