// The French foreclosure frequency: sixteen French hits (the hits of the
// default steps are computed but not multiplied in), the base frequency of
// the French default table and the frequency of a loan in arrears. The
// columns "cOLTV" and "cBaseFoF" named here are the French ones.

#include <algorithm>
#include <cmath>

#include "config/assumptions.h"
#include "core/rounding.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/fra/algo_fra.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace fra_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsFRA::List;
const SlotRead kDefaultTable{kOwn, "aDefaultTable", {ByBand("cOLTV"), ByBand("cLoanDebtToIncome")}};
const SlotRead kRatingScenarioMultiple{kOwn, "aRatingScenarioMultiple", {ByScenario()}};
// By the months in arrears (1 to 4), a loan with an arrears balance at
// least 1.
const SlotRead kFFoFLoansInArrears{kOwn, "aFFoFLoansInArrears", {ByScenario(), ByBand("loanArrsMonths")}};
// The base steps' hits and adjustments that are no factor of the French
// product or recovery: no figure moves by what they read.
const Unmoved kUnmoved[] = {
    {kOwn, "aUnderwriterHit"}, {kOwn, "aFXHit"},          {kOwn, "aArrearHit"},    {kOwn, "aIRHit"},
    {kOwn, "aPaymethodHit"},   {kOwn, "aPropValuerHit"},  {kOwn, "aSeasoningHit"}, {kOwn, "aAggressiveLendingHit"},
    {kOwn, "aJRegions"},       {kOwn, "aJumboAdj"},
};
}  // namespace fra_fof_reads

namespace {

// The French hits in the order of their product (the base column
// cPayFreqHit among them).
constexpr DataFieldDecimal* DataContainerFRA::*kHitProduct[] = {
    &DataContainerFRA::cBorrUnderwritingAndServicingQualityHit,
    &DataContainerFRA::cBorrEmployeeHit,
    &DataContainerFRA::cBorrSelfEmployedHit,
    &DataContainerFRA::cBorrCivilServantHit,
    &DataContainerFRA::cBorrNonResidentsHit,
    &DataContainerFRA::cBorrUnemployedHit,
    &DataContainerFRA::cLoanNonCappedFloatersHit,
    &DataContainerFRA::cLoanInterestOnlyHit,
    &DataContainerFRA::cPayFreqHit,
    &DataContainerFRA::cSpecificFFIncreaseHit,
    &DataContainerFRA::cLoanFirstLienMortgageHit,
    &DataContainerFRA::cLoanSecondLienMortgageHit,
    &DataContainerFRA::cLoanMutualInsuranceGuaranteeHit,
    &DataContainerFRA::cPropFirstHomeHit,
    &DataContainerFRA::cPropSecondHomeHit,
    &DataContainerFRA::cPropInvestmentPropertiesHit,
};
static_assert(std::size(kHitProduct) == 16, "the sixteen French hits");

// Security types, payment frequencies and purposes as the French tape codes
// them (the borrower profiles: AlgoFRA::BorrowerProfile).
enum SecurityType { kFirstLien = 1, kSecondLien = 2 };
enum PayFrequency { kMonthly = 1, kQuarterly = 2, kSemiAnnual = 3, kAnnual = 4 };
constexpr int kResident = 1;
constexpr int kFloatingProduct = 2;
constexpr int kNotCapped = 2;
constexpr int kInterestOnly = 1;
constexpr int kFirstHome = 1;
constexpr int kSecondHome = 2;
constexpr int kInvestment = 2;
// The highest arrears status, in months.
constexpr double kMaxArrearsStatus = 4.0;

}  // namespace

void AlgoFRA::CalcFoFHitTotal(int row) {
    DataContainerFRA& dc = Fra();
    const AssumptionsFRA& a = French();
    // The base column; the hits of the default steps stay out of it.
    DataFieldDecimal& total = LUMO_COLUMN(dc, cFoFHitTotal, row);
    total.SetNumber(row, 1.0);

    const int security = LUMO_COLUMN(dc, loanSecurityType, row).GetInt(row);
    const int profile = LUMO_COLUMN(dc, borrProfile, row).GetInt(row);
    const auto hit = [row](DataFieldDecimal* column, bool applies, double value) {
        column->SetNumber(row, applies ? value : 1.0);
    };
    hit(dc.cBorrUnderwritingAndServicingQualityHit, true,
        security == kGuaranteed ? a.aUnderWritingServicingQualityHit * a.aUnderWritingCautions
                                : a.aUnderWritingServicingQualityHit);
    hit(dc.cBorrEmployeeHit, profile == kEmployee, a.aEmployeeHit);
    hit(dc.cBorrSelfEmployedHit, profile == kSelfEmployed, a.aSelfEmployeeHit);
    hit(dc.cBorrCivilServantHit, profile == kCivilServant, a.aCivilServantHit);
    hit(dc.cBorrNonResidentsHit, LUMO_COLUMN(dc, borrResident, row).GetInt(row) != kResident,
        a.aForeignResidentHit);
    hit(dc.cBorrUnemployedHit, profile == kUnemployed, a.aUnemployedHit);
    hit(dc.cLoanNonCappedFloatersHit,
        LUMO_COLUMN(dc, loanProductType, row).GetInt(row) == kFloatingProduct &&
            LUMO_COLUMN(dc, loanIsCapped, row).GetInt(row) == kNotCapped,
        a.aNocappedFloatersHit);
    hit(dc.cLoanInterestOnlyHit, LUMO_COLUMN(dc, loanNonAmortising, row).GetInt(row) == kInterestOnly, a.aIOHit);
    double payFrequencyHit = 1.0;
    switch (LUMO_COLUMN(dc, loanPayFreq, row).GetInt(row)) {
        case kQuarterly:
            payFrequencyHit = a.aPaymentQuarterlyHit;
            break;
        case kSemiAnnual:
            payFrequencyHit = a.aPaymentSemiAnnualHit;
            break;
        case kAnnual:
            payFrequencyHit = a.aPaymentAnnualHit;
            break;
        default:  // monthly and any other code
            break;
    }
    hit(&LUMO_COLUMN(dc, cPayFreqHit, row), true, payFrequencyHit);
    hit(dc.cSpecificFFIncreaseHit, true, 1 + LUMO_COLUMN(dc, specificFFIncrease, row).GetNumber(row));
    hit(dc.cLoanFirstLienMortgageHit, security == kFirstLien, a.aFirstLienMortgageHit);
    hit(dc.cLoanSecondLienMortgageHit, security == kSecondLien, a.aSecondLienMortgageHit);
    hit(dc.cLoanMutualInsuranceGuaranteeHit, security == kGuaranteed, a.aInsuranceGuaranteeHit);
    const int propertyPurpose = LUMO_COLUMN(dc, propPurposeType, row).GetInt(row);
    hit(dc.cPropFirstHomeHit, propertyPurpose == kFirstHome, a.aFirstHomeHit);
    hit(dc.cPropSecondHomeHit, propertyPurpose == kSecondHome, a.aSecondHomeHit);
    hit(dc.cPropInvestmentPropertiesHit, LUMO_COLUMN(dc, loanPurposeType, row).GetInt(row) == kInvestment,
        a.aInvestmentPropHit);

    // Left to right; the sign of the product is not checked.
    double product = total.GetValue(row);
    for (DataFieldDecimal* DataContainerFRA::*column : kHitProduct) product *= (dc.*column)->GetValue(row);
    total.SetNumber(row, product);
}

void AlgoFRA::CalcFoFAdjperLoan(int row) {
    DataContainerFRA& dc = Fra();
    const AssumptionsFRA& a = French();
    const int s = Scenario();

    // The base spectrum of debt-to-income classes, the French one of OLTV
    // classes, with the OLTV rounded to 8 decimals first.
    const int dtiClass = Band(a.lstDTIClass, "lstDTIClass", dc.cLoanDebtToIncome->GetValue(row), row);
    const int oltvClass = Band(a.lstOLTVClass, "lstOLTVClass", RoundDecimals(8, dc.cOLTV->GetValue(row)), row);
    DataFieldDecimal& baseFoF = *dc.cBaseFoF;
    baseFoF.SetNumber(row, fra_fof_reads::kDefaultTable(a.aDefaultTable, loan_read::Band(oltvClass, dc.cOLTV),
                                                        loan_read::Band(dtiClass, dc.cLoanDebtToIncome), row) *
                               fra_fof_reads::kRatingScenarioMultiple(a.aRatingScenarioMultiple,
                                                                      loan_read::Scenario(s), row));

    // A loan with an arrears balance counts at least one month in arrears.
    const double withBalance = LUMO_COLUMN(dc, loanArrsBalance, row).GetNumber(row) > 0 ? 1.0 : 0.0;
    DataFieldDecimal& status = *dc.cLoanArrearsStatus;
    const DataFieldBase& arrearsMonths = LUMO_COLUMN(dc, loanArrsMonths, row);
    status.SetNumber(row, std::min(std::max(arrearsMonths.GetNumber(row), withBalance), kMaxArrearsStatus));
    DataFieldDecimal& arrearsFoF = *dc.cLoanArrearsSpecificFoF;
    arrearsFoF.SetNumber(row, status.GetValue(row) == 0.0
                                  ? 0.0
                                  : fra_fof_reads::kFFoFLoansInArrears(
                                        a.aFFoFLoansInArrears, loan_read::Scenario(s),
                                        loan_read::Band(status.GetValue(row), &arrearsMonths), row));

    // Not capped at 1.
    dc.cLoanAdjustedFoF->SetNumber(row, std::max(LUMO_COLUMN(dc, cFoFHitTotal, row).GetValue(row) *
                                                     baseFoF.GetValue(row),
                                                 arrearsFoF.GetValue(row)));
}
