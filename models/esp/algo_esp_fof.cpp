// The Spanish foreclosure-frequency hits, their product and the floor of a
// restructured or defaulted loan.

#include <algorithm>
#include <cmath>

#include "core/rounding.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/esp/algo_esp.h"
#include "models/common/good_performance.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace esp_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsESP::List;
// Each read names its assumption and what indexes it; calls pass the indices in the order
// declared, as band then scenario for kDefaultTableArrears.
const SlotRead kAggressiveLendingHit{kOwn, "aAggressiveLendingHit", {ByCode("loanUWSource")}};
const SlotRead kBorrowerFromMultiFamilyHit{kOwn, "aBorrowerFromMultiFamilyHit", {ByScenario()}};
const SlotRead kForeignBorrowerHit{kOwn, "aForeignBorrowerHit", {ByScenario()}};
const SlotRead kNonResidentHit{kOwn, "aNonResidentHit", {ByScenario()}};
const SlotRead kGeoConcentrationHit{kOwn, "aGeoConcentrationHit", {ByCode("cRegionIndex")}};
const SlotRead kSustitutionHit{kOwn, "aSustitutionHit", {ByScenario()}};
const SlotRead kNegotiableMaturityHit{kOwn, "aNegotiableMaturityHit", {ByScenario()}};
// Two columns are named because the band comes from the later of these dates.
const SlotRead kRestructuringLoanHit{
    kOwn, "aRestructuringLoanHit", {ByBand("lastDateArrearsAfterRestructuring|restructDate")}};
// These reads fail with the vector's own text, as the analysts know it.
const SlotRead kDefaultTableArrears{
    kOwn, "aDefaultTableArrears", {ByBand("loanArrsMonths"), ByScenario()}, {.wording = Wording::kSubscript}};
const WordRead kNationality{kOwn, "borrNationality", "ESP|"};
const WordRead kMortgageType{kOwn, "loanMortgageType", "IO|"};
}  // namespace esp_fof_reads

// The two hits are independent, and a loan can take both. A column whose condition fails is left
// as it was, and neither is among the factors CalcCountryFoFHits lists.
void AlgoESP::CalcGracePeriodLoanHit(int row) {
    DataContainerESP& dc = Esp();
    const AssumptionsESP& a = Spanish();
    if (IsTrue(LUMO_COLUMN(dc, loanFlagPrincGracePeriod, row), row))
        LUMO_COLUMN(dc, cGracePeriodLoanHit, row).SetNumber(row, a.aGracePeriodLoanHit);
    if (LUMO_COLUMN(dc, loanPayHolidayMths, row).GetNumber(row) >= 1)
        LUMO_COLUMN(dc, cJokerPayOptionHit, row).SetNumber(row, a.aJokerPayOptionHit);
}

void AlgoESP::CalcAggressiveLendingHit(int row) {
    DataContainerESP& dc = Esp();
    // The Spanish table, by underwriting source (not the base's by scenario).
    const DataFieldBase& source = LUMO_COLUMN(dc, loanUWSource, row);
    // Written without a condition, unlike the hits around it. ValueCode truncates the source to an
    // integer, and a value no int holds becomes code -1.
    LUMO_COLUMN(dc, cAggressiveLendingHit, row)
        .SetNumber(row, esp_fof_reads::kAggressiveLendingHit(Spanish().aAggressiveLendingHit,
                                                             loan_read::Code(ValueCode(source, row), source), row));
}

void AlgoESP::CalcBorrowerFromMultiFamilyHit(int row) {
    DataContainerESP& dc = Esp();
    if (LUMO_COLUMN(dc, borrNumberOfFamilyUnit, row).GetNumber(row) > 2)
        LUMO_COLUMN(dc, cBorrowerFromMultiFamilyHit, row)
            .SetNumber(row, esp_fof_reads::kBorrowerFromMultiFamilyHit(Spanish().aBorrowerFromMultiFamilyHit,
                                                                       loan_read::Scenario(Scenario()), row));
}

// Nationality and residence are tested separately, so a loan can take both hits. Of the two, only
// cNonResidentHit is a factor listed in CalcCountryFoFHits.
void AlgoESP::CalcForeignBorrowerHit(int row) {
    DataContainerESP& dc = Esp();
    const AssumptionsESP& a = Spanish();
    if (!esp_fof_reads::kNationality.Is(PrintedText(LUMO_COLUMN(dc, borrNationality, row), row), "ESP"))
        LUMO_COLUMN(dc, cForeignBorrowerHit, row)
            .SetNumber(row, esp_fof_reads::kForeignBorrowerHit(a.aForeignBorrowerHit, loan_read::Scenario(Scenario()),
                                                               row));
    if (!IsTrue(LUMO_COLUMN(dc, borrFlagResident, row), row))
        LUMO_COLUMN(dc, cNonResidentHit, row)
            .SetNumber(row,
                       esp_fof_reads::kNonResidentHit(a.aNonResidentHit, loan_read::Scenario(Scenario()), row));
}

// Each test that rules the loan out returns early and leaves the adjustment to its earlier value.
// The teaser test is strict: a rate taking effect on the run date itself still rules the loan out.
void AlgoESP::CalcGoodPerformanceAdj(int row) {
    const AssumptionsESP& a = Spanish();
    DataContainerESP& dc = Esp();
    if (!PerformedWell(dc, a, row)) return;
    if (esp_fof_reads::kMortgageType.Is(PrintedText(LUMO_COLUMN(dc, loanMortgageType, row), row), "IO")) return;
    if (IsTrue(LUMO_COLUMN(dc, loanIsFlexible, row), row)) return;
    // A teaser rate counts against the loan until it has taken effect.
    if (IsTrue(LUMO_COLUMN(dc, loanFlagTeaserRate, row), row) &&
        !(a.aDateRun.GetDayNumber() > LUMO_COLUMN(dc, loanTeaserRateEffective, row).GetNumber(row)))
        return;
    SetGoodPerformanceAdj(dc, a, row);
}

namespace {

// The later of the two restructuring dates (a missing one is day 0).
double LastRestructuringDay(const DataFieldBase& lastArrears, const DataFieldBase& restructured, int row) {
    return std::max(lastArrears.GetNumber(row), restructured.GetNumber(row));
}

}  // namespace

// Fills this step's hit columns, then multiplies them into cFoFHitTotal, which AdjustFoFAdjperLoan
// reads afterwards. Several hits are written only when they apply, but the product reads their
// columns either way, so they need a value beforehand.
void AlgoESP::CalcCountryFoFHits(int row) {
    DataContainerESP& dc = Esp();
    const AssumptionsESP& a = Spanish();
    const loan_read::Index s = loan_read::Scenario(Scenario());

    DataFieldDecimal& term = LUMO_COLUMN(dc, cOTM, row);
    const DataFieldBase& dateOrig = LUMO_COLUMN(dc, loanDateOrig, row);
    const DataFieldBase& maturity = LUMO_COLUMN(dc, loanMaturityDate, row);
    // Without both dates cOTM keeps its earlier value, and the tenor test uses that. The rounding
    // matters: 30 years can span 10958 days, or 360.02 months, which round to 360 and take no
    // tenor hit.
    if (!dateOrig.IsNull(row) && !maturity.IsNull(row))
        term.SetNumber(row, RoundToInt((maturity.GetNumber(row) - dateOrig.GetNumber(row)) / kDaysPerMonth));
    if (term.GetValue(row) > kLongTenorMonths)
        LUMO_COLUMN(dc, cMortgageTenorHit, row).SetNumber(row, a.aMortgageTenorHit);

    // The entry of the loan's region after this chunk's concentration step.
    LUMO_COLUMN(dc, cGeoConcentrationHit, row)
        .SetNumber(row, esp_fof_reads::kGeoConcentrationHit(
                            a.aGeoConcentrationHit, loan_read::Code(LUMO_COLUMN(dc, cRegionIndex, row), row), row));
    LUMO_COLUMN(dc, cSustitutionHit, row).SetNumber(row, esp_fof_reads::kSustitutionHit(a.aSustitutionHit, s, row));

    if (IsTrue(LUMO_COLUMN(dc, propFlagVPO, row), row) && LUMO_COLUMN(dc, propUpFrontSubsidy, row).IsNull(row))
        LUMO_COLUMN(dc, cVPONonInfoSubsidy, row).SetNumber(row, a.aVPONonInfoSubsidy);

    // A maturity not known to be fixed counts as negotiable.
    const DataFieldBase& negotiable = LUMO_COLUMN(dc, loanNegotiableMaturity, row);
    if (negotiable.IsNull(row) || IsTrue(negotiable, row))
        LUMO_COLUMN(dc, cNegotiableMaturityHit, row)
            .SetNumber(row, esp_fof_reads::kNegotiableMaturityHit(a.aNegotiableMaturityHit, s, row));

    const DataFieldBase& lastArrears = LUMO_COLUMN(dc, lastDateArrearsAfterRestructuring, row);
    const DataFieldBase& restructured = LUMO_COLUMN(dc, restructDate, row);
    // One date is enough, as a missing one counts as day 0 and loses to the other. An age of 607
    // days is 607 / 30.3475 = 20.002 months, where 30.4375 would give 19.94, so the divisor can
    // decide the band.
    if (!lastArrears.IsNull(row) || !restructured.IsNull(row)) {
        // This age counts months of 30.3475 days, not the usual 30.4375.
        const double months =
            (a.aDateRun.GetDayNumber() - LastRestructuringDay(lastArrears, restructured, row)) /
            kRestructuringDaysPerMonth;
        const SpectrumClass& bands =
            BoundSpectrum(a.lstRestructuredLoanThresholds, "lstRestructuredLoanThresholds", row);
        // The class is stored whether or not the loan is flagged as restructured. For flagged
        // loans, classes above 1 take the hit here, while class 1 can get the arrears floor in
        // AdjustFoFAdjperLoan instead.
        DataFieldInteger& loanClass = LUMO_COLUMN(dc, cRestructuredLoanClass, row);
        loanClass.SetInt(row, TruncatedIndex(bands.GetBandID(months)));
        if (loanClass.GetInt(row) > 1 && IsRestructured(row))
            LUMO_COLUMN(dc, cRestructuredLoanHit, row)
                .SetNumber(row, esp_fof_reads::kRestructuringLoanHit(a.aRestructuringLoanHit,
                                                                     loan_read::Band(loanClass.GetInt(row)), row));
    }

    // Has to run before the product, which reads cOther1Hit to cOther5Hit.
    CalcFlaggedOtherHits(row, kOtherHitCount);

    // Left to right, in this order.
    DataFieldDecimal& total = LUMO_COLUMN(dc, cFoFHitTotal, row);
    // Not every factor is written in this step: cNonResidentHit comes from CalcForeignBorrowerHit,
    // which has to run first.
    const DataFieldDecimal* factors[] = {
        &LUMO_COLUMN(dc, cOther1Hit, row),        &LUMO_COLUMN(dc, cOther2Hit, row),
        &LUMO_COLUMN(dc, cOther3Hit, row),        &LUMO_COLUMN(dc, cOther4Hit, row),
        &LUMO_COLUMN(dc, cOther5Hit, row),        &LUMO_COLUMN(dc, cIRResetFreqHit, row),
        &LUMO_COLUMN(dc, cSustitutionHit, row),   &LUMO_COLUMN(dc, cVPONonInfoSubsidy, row),
        &LUMO_COLUMN(dc, cNonResidentHit, row),   &LUMO_COLUMN(dc, cNegotiableMaturityHit, row),
        &LUMO_COLUMN(dc, cMortgageTenorHit, row), &LUMO_COLUMN(dc, cRestructuredLoanHit, row),
    };
    // The total is a factor of its own replacement, so hits already in it are kept. Running the
    // step twice would count these factors twice: with a regional hit of 1.1 and the others at 1,
    // a total of 1.2 becomes 1.32 and then 1.452.
    double product = LUMO_COLUMN(dc, cGeoConcentrationHit, row).GetValue(row) * total.GetValue(row);
    // The last digits of a floating-point product depend on the order of its factors, so
    // reordering the list can shift results.
    for (const DataFieldDecimal* factor : factors) product *= factor->GetValue(row);
    total.SetNumber(row, product);
}

// Starts from the hits times the base frequency, raises that to the arrears floors that apply and
// caps it at 1. It needs cFoFHitTotal and cRestructuredLoanClass from CalcCountryFoFHits.
void AlgoESP::AdjustFoFAdjperLoan(int row) {
    DataContainerESP& dc = Esp();
    const AssumptionsESP& a = Spanish();
    const loan_read::Index s = loan_read::Scenario(Scenario());
    const double frequency =
        LUMO_COLUMN(dc, cFoFHitTotal, row).GetValue(row) * LUMO_COLUMN(dc, cBaseFoF, row).GetValue(row);

    // A loan in arrears takes at least the arrears table's frequency. These
    // reads fail with the vector's own text, as the analysts know it.
    double fof = frequency;
    const double arrears = LUMO_COLUMN(dc, loanArrsMonths, row).GetNumber(row);
    if (arrears > 0) {
        const SpectrumClass& classes = BoundSpectrum(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", row);
        fof = esp_fof_reads::kDefaultTableArrears(
            a.aDefaultTableArrears,
            loan_read::Band(classes.GetBandIDInt(arrears), &LUMO_COLUMN(dc, loanArrsMonths, row)), s, row);
    }
    // The table is a floor, not a replacement: hits of 1.5 on a base of 0.04 give 0.06, which a
    // table value of 0.25 overrides and one of 0.05 does not. Without arrears both sides are
    // equal.
    fof = std::max(fof, frequency);

    // A recently restructured loan counts as in arrears for the assumed months.
    if (IsRestructured(row) && LUMO_COLUMN(dc, cRestructuredLoanClass, row).GetInt(row) == 1 &&
        a.aDateRun.GetDayNumber() >= LastRestructuringDay(LUMO_COLUMN(dc, lastDateArrearsAfterRestructuring, row),
                                                         LUMO_COLUMN(dc, restructDate, row), row)) {
        // The date condition keeps out a restructuring after the run date, whose age would be
        // negative. The band is looked up from the assumed months, not the loan's own arrears, and
        // a higher frequency found above is kept.
        const SpectrumClass& classes = BoundSpectrum(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", row);
        fof = std::max(fof, esp_fof_reads::kDefaultTableArrears(
                                a.aDefaultTableArrears,
                                loan_read::Band(classes.GetBandIDInt(a.aAssumedRestructuringMonthArrear)), s, row));
    }
    // The cap comes last: a product such as 40 * 0.03 = 1.2 is stored as 1.0, while cFoFHitTotal
    // itself stays uncapped.
    LUMO_COLUMN(dc, cFoFAdjperLoan, row).SetNumber(row, std::min(fof, 1.0));
}
