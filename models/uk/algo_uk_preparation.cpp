// Loan preparation, terms and affordability of the UK model.

#include <algorithm>
#include <cmath>

#include "core/checked_read.h"
#include "core/dates.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/uk/algo_uk.h"

// Expands to code that uses a variable named row, so it works only where the caller has one in
// scope; this is why the group loops below call their variable row.
#define UK_COLUMN(member) LUMO_COLUMN(UK(), member, row)

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace uk_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsUK::List;
// The code may come from either of the two columns named here; CalcLoanPre passes along the one it
// actually used.
const SlotRead kInterestRateIndexRate{kOwn, "aInterestRateIndexRate", {ByCode("interestIndexRevised|loanIRIndex")}};
}  // namespace uk_preparation_reads

namespace {

// Days per month of the maturity date.
constexpr double kMaturityDaysPerMonth = 30.4375;

// The summary valuation type of a tape valuation type code.
int SummaryValuationType(int code) {
    // Codes 2 and 3 share type 3, and a code not listed gives 9. Applying the mapping to its own
    // result changes nothing.
    switch (code) {
        case 1: return 1;
        case 2:
        case 3: return 3;
        case 4: return 4;
        case 5: return 5;
        case 6: return 6;
        default: return 9;
    }
}

}  // namespace

// Brings the two input templates, told apart by aBOEFlag, to one set of derived columns, then
// works out rates, dates and region from these. CalcLoanTerm reads the cWAIR set here and
// CalcGroupSumMthlyIntPmt the monthly interest, so this step comes before both.
void AlgoUK::CalcLoanPre(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    if (a.aBOEFlag) {
        // aLIBOR was set from the index-rate vector with the table.
        if (UK_COLUMN(loanFlagFTBList).GetInt(row) == 1) t.cLoanFlagFTB->SetBool(row, true);
        if (UK_COLUMN(occupancyType).GetInt(row) == 3) t.cLoanFlagBTL->SetBool(row, true);
        t.cInterestRevisionYear->SetNumber(row, YearOfDayNumber(UK_COLUMN(interestRevisionDate).GetInt(row)));
        const DataFieldBase* indexColumn = &UK_COLUMN(interestIndexRevised);
        int index = indexColumn->GetInt(row);
        // Index 13 sends the look-up to loanIRIndex. The column pointer moves with the value so
        // that the rate look-up below receives the column the code came from.
        if (index == 13) {
            indexColumn = &UK_COLUMN(loanIRIndex);
            index = indexColumn->GetInt(row);
        }
        t.cInterestRateIndex->SetNumber(row, index);
        const int k = static_cast<int>(t.cInterestRateIndex->GetNumber(row));
        // Restates the margin from the loan's own index to LIBOR. The index rate and aLIBOR are
        // divided by 100, the tape margin is not: 0.02 with an index rate of 0.5 and a LIBOR of
        // 0.75 gives 0.02 + 0.005 - 0.0075 = 0.0175.
        t.cLoanIRMargin->SetNumber(
            row, UK_COLUMN(loanIRMargin).GetNumber(row) +
                     uk_preparation_reads::kInterestRateIndexRate(a.aInterestRateIndexRate,
                                                                  loan_read::Code(k, *indexColumn), row) / 100 -
                     a.aLIBOR / 100);
        t.cPropValueDateLatest->SetDate(row, UK_COLUMN(propValueDateLatest).GetInt(row));
        if (UK_COLUMN(loanPurposeType).GetInt(row) == 6) t.cLoanFlagDebtConsolidation->SetBool(row, true);
        const int summary = SummaryValuationType(UK_COLUMN(propValuationTypeLatest).GetInt(row));
        t.cSumPropValuationTypeLatest->SetInt(row, summary);
        // The summary type also replaces the tape code in the input column, so later readers of
        // that column see the summary type.
        t.propValuationTypeLatest->StoreNumber(row, summary);
    } else {
        t.cInterestRateIndex->SetNumber(row, UK_COLUMN(loanIRIndex).GetInt(row));
        t.cLoanIRMargin->SetNumber(row, UK_COLUMN(loanIRMargin).GetNumber(row));
        t.cPropValueDateLatest->SetDate(row, UK_COLUMN(propValueDateLatest).GetInt(row));
        if (UK_COLUMN(loanFlagBTLUK).GetInt(row) == 1) t.cLoanFlagBTL->SetBool(row, true);
        t.cLoanFlagDebtConsolidation->SetBool(row, UK_COLUMN(loanFlagDebtConsolidation).GetNumber(row) != 0);
        t.cLoanFlagFTB->SetBool(row, UK_COLUMN(loanFlagFTB).GetNumber(row) != 0);
    }
    t.cLIBOR->SetNumber(row, flooredLibor_);
    const double balance = UK_COLUMN(loanBalCurr).GetNumber(row);
    // With aDrawnToMaxDrawAmt set, the amount is never below the current balance: 80 drawable on a
    // balance of 100 counts as 100. Otherwise it equals the balance.
    t.cLoanMaxDrawableAmt->SetNumber(
        row, a.aDrawnToMaxDrawAmt ? std::max(UK_COLUMN(loanMaxDrawableAmt).GetNumber(row), balance) : balance);
    // In this template the AVM value is kept only where currentValuation is 4; elsewhere it is
    // overwritten with 0.
    if (a.aBOEFlag && UK_COLUMN(currentValuation).GetInt(row) != 4) UK_COLUMN(propAVMValue).StoreNumber(row, 0.0);
    const int originated = UK_COLUMN(loanDateOrig).GetInt(row);
    t.cOriginationYear->SetInt(row, YearOfDayNumber(originated));
    t.cBorrCombinedGrossIncome->SetNumber(
        row, UK_COLUMN(borrPrimaryGrossIncome).GetNumber(row) + UK_COLUMN(borrSecondaryGrossIncome).GetNumber(row));
    // Dates are day numbers and the cast drops the part day: 120 months are 3652.5 days, so the
    // date lies 3652 days after origination.
    t.cMaturityDate->SetDate(
        row, static_cast<std::int32_t>(originated + UK_COLUMN(loanTermOrig).GetNumber(row) * kMaturityDaysPerMonth));
    const auto index = static_cast<std::size_t>(row);
    // A value of -1 means the region has not been looked up yet. PrepareScenario resets the
    // entries in the first scenario, and later scenarios reuse the region found then; a row
    // outside the vector is looked up each time.
    int region = index < rowRegions_.size() ? rowRegions_[index] : -1;
    if (region < 0) {
        region = LoanRegion(row);
        if (index < rowRegions_.size()) rowRegions_[index] = region;
    }
    t.cPropRegion2->SetInt(row, region);
    UK_COLUMN(cRegionIndex).SetInt(row, t.cPropRegion2->GetInt(row));
    // Needs cLIBOR and cLoanIRMargin, both set above for either template.
    UK_COLUMN(cEffectiveLoanIR).SetNumber(row, t.cLIBOR->GetNumber(row) + t.cLoanIRMargin->GetNumber(row));
    t.cPriorChargeIR->SetNumber(row, t.cLIBOR->GetNumber(row) + a.aFirstChargeStablisedMargin);
    const double original = UK_COLUMN(loanBalOrig).GetNumber(row);
    const double prior = UK_COLUMN(loanPriorChargeAmt).GetNumber(row);
    // Weighted by the original balance and the prior charge: 100 at 4% with a prior charge of 50
    // at 7% gives 7.5 / 150 = 5%.
    t.cWAIR->SetNumber(row, (t.cEffectiveLoanIR->GetNumber(row) * original + prior * t.cPriorChargeIR->GetNumber(row)) /
                                (prior + original));
    t.cCurrentMthlyIntPmt->SetNumber(row, t.cWAIR->GetNumber(row) * (balance + prior) / 12);
}

void AlgoUK::CalcLoanTerm(int row) {
    DataContainerUK& t = UK();
    UK_COLUMN(cOTM).SetNumber(row, UK_COLUMN(loanTermOrig).GetNumber(row));
    const double prior = UK_COLUMN(loanPriorChargeAmt).GetNumber(row);
    // A prior charge is repaid over five more years than the loan itself.
    const double n = prior > 0 ? t.cOTM->GetNumber(row) + 60 : t.cOTM->GetNumber(row);
    // The original term has already been stored by now, so a loan with a given instalment still
    // gets its cOTM.
    if (UK_COLUMN(cMDI).GetNumber(row) > 0) return;  // filled from the override file
    const double principal = prior + UK_COLUMN(loanBalOrig).GetNumber(row);
    const double r = t.cWAIR->GetNumber(row) / 12;
    double instalment = 0.0;
    // Level annuity payment: 1200 over 12 months at 1% a month gives about 106.62. At a zero rate
    // the formula would divide zero by zero, so the principal is spread evenly, 100 a month;
    // without a positive term the instalment stays 0.
    if (n > 0) instalment = r > 0 ? r / (1 - std::pow(1 + r, -n)) * principal : principal / n;
    t.cMDI->SetNumber(row, instalment);
}

// Sums the whole group before writing, so that each loan of the group carries the same totals.
void AlgoUK::CalcGroupTotalBalBorr(const LoanGroup& group) {
    DataContainerUK& t = UK();
    double original = 0.0;
    double current = 0.0;
    for (int row : group) {
        original += UK_COLUMN(loanBalOrig).GetNumber(row);
        current += UK_COLUMN(loanBalCurr).GetNumber(row);
    }
    for (int row : group) {
        UK_COLUMN(cTotalBalOrigBorr).SetNumber(row, original);
        t.cTotalBalCurrBorr->SetNumber(row, current);
    }
}

// Needs CalcLoanPre done for every loan of the group. CalcDTIClass divides rental income by this
// sum.
void AlgoUK::CalcGroupSumMthlyIntPmt(const LoanGroup& group) {
    DataContainerUK& t = UK();
    double sum = 0.0;
    for (int row : group) sum += t.cCurrentMthlyIntPmt->GetNumber(row);
    for (int row : group) t.cSumMthlyIntPmt->SetNumber(row, sum);
}

void AlgoUK::CalcGroupTotalMDIBorr(const LoanGroup& group) {
    // An empty group has no last loan to mark, and back() on it would be undefined.
    if (group.empty()) return;
    DataContainerUK& t = UK();
    const int last = group.back();
    // Marks exactly one loan per group, the last, while the instalment total below goes to all of
    // them.
    LUMO_COLUMN(t, cOneRecordBorr, last).SetNumber(last, 1.0);
    double sum = 0.0;
    for (int row : group) sum += UK_COLUMN(cMDI).GetNumber(row);
    for (int row : group) UK_COLUMN(cTotalMDIBorr).SetNumber(row, sum);
}

// Splits one person's gross income into bands and returns income tax and national insurance
// separately through the two references.
void AlgoUK::TaxOf(double gross, double& tax, double& ni) const {
    const AssumptionsUK& a = *ukAssumptions_;
    // The personal allowance tapers by half of the income above its limit.
    const double allowance =
        std::max(a.aTaxPersonalAllowance - 0.5 * std::max(gross - a.aTaxPersonalAllowanceLimit, 0.0), 0.0);
    // The thresholds apply to income after the allowance. With thresholds of 30 and 100, a taxable
    // 120 splits into 20 at the top rate, 70 at the higher and 30 at the basic rate.
    const double top = std::max(gross - allowance - a.aTaxTopRateThreshold, 0.0);
    const double higher = std::min(std::max(gross - allowance - a.aTaxBasicRateThreshold, 0.0),
                                   a.aTaxTopRateThreshold - a.aTaxBasicRateThreshold);
    // Negative when the income is below the allowance; the max in the next step then brings the
    // tax to 0.
    const double basic = std::min(gross - allowance, a.aTaxBasicRateThreshold);
    tax = std::max(a.aTaxTopRate * top + a.aTaxHigherRate * higher + a.aTaxBasicRate * basic, 0.0);
    // National insurance is charged on gross income with its own thresholds, regardless of the
    // tapered allowance. Both formulas agree at the upper threshold, so there is no jump there.
    if (gross < a.aNIAllowance) {
        ni = 0.0;
    } else if (gross < a.aNIUpperThreshold) {
        ni = (gross - a.aNIAllowance) * a.aNIRateBelowUpEarningLimit;
    } else {
        ni = (gross - a.aNIUpperThreshold) * a.aNIRateAboveUpEarningLimit +
             (a.aNIUpperThreshold - a.aNIAllowance) * a.aNIRateBelowUpEarningLimit;
    }
}

// Taxes the two borrowers separately, each with a full allowance and bands of their own, instead
// of taxing the household sum.
void AlgoUK::CalcNetIncome(int row) {
    DataContainerUK& t = UK();
    const double primary = UK_COLUMN(borrPrimaryGrossIncome).GetNumber(row);
    const double secondary = UK_COLUMN(borrSecondaryGrossIncome).GetNumber(row);
    UK_COLUMN(cGrossHouseholdIncome).SetNumber(row, primary + secondary);
    double tax = 0.0;
    double ni = 0.0;
    TaxOf(primary, tax, ni);
    t.cPriBorrNI->SetNumber(row, ni);
    // The tax column holds income tax plus national insurance, so the net income below subtracts
    // just this one column. It is written before the second TaxOf call overwrites tax and ni.
    UK_COLUMN(cPriBorrTax).SetNumber(row, ni + tax);
    TaxOf(secondary, tax, ni);
    t.cSecBorrNI->SetNumber(row, ni);
    UK_COLUMN(cSecBorrTax).SetNumber(row, ni + tax);
    UK_COLUMN(cPriGuarTax).SetNumber(row, 0.0);
    UK_COLUMN(cNetPriBorrIncome).SetNumber(row, primary - t.cPriBorrTax->GetNumber(row));
    UK_COLUMN(cNetSecBorrIncome).SetNumber(row, secondary - t.cSecBorrTax->GetNumber(row));
}

// Runs after CalcNetIncome and the group sums, whose columns it reads. Each loan first gets a
// class from debt to income; a buy-to-let loan then has it replaced by a class from its interest
// cover.
void AlgoUK::CalcDTIClass(int row) {
    DataContainerUK& t = UK();
    const AssumptionsUK& a = *ukAssumptions_;
    double monthly = (UK_COLUMN(cNetPriBorrIncome).GetNumber(row) + UK_COLUMN(cNetSecBorrIncome).GetNumber(row)) / 12;
    // A floor of 1 keeps the ratio finite and positive for missing income: an instalment of 500
    // gives 0.25 on a net 2000 a month, and 500 on none.
    if (monthly < 1) monthly = 1;
    UK_COLUMN(cDTIBorr).SetNumber(row, UK_COLUMN(cTotalMDIBorr).GetNumber(row) / monthly);
    const SpectrumClass& dti = BoundSpectrum(a.lstDTIClass, "lstDTIClass", row);
    UK_COLUMN(cDTIClass).SetNumber(row, std::trunc(dti.GetBandID(t.cDTIBorr->GetNumber(row))));
    if (t.cLoanFlagBTL->GetBool(row)) {
        // Monthly rent over the monthly interest of the whole group: 12000 a year against 800 a
        // month gives 1.25. Without rent the cover is 0 and the assumed value takes its place
        // before the class is read.
        double cover = (UK_COLUMN(borrRentalIncome).GetNumber(row) / 12) / t.cSumMthlyIntPmt->GetNumber(row);
        if (cover == 0) cover = a.aMissingICRForBTL;
        t.cLoanICR->SetNumber(row, cover);
        const SpectrumClass& icr = BoundSpectrum(a.lstICRClass, "lstICRClass", row);
        t.cDTIClass->SetNumber(row, std::trunc(icr.GetBandID(t.cLoanICR->GetNumber(row))));
    } else if (t.cLoanICR->GetNumber(row) == 0) {
        // Only fills an empty cover; a figure already there stays, and the debt-to-income class is
        // left as it is.
        t.cLoanICR->SetNumber(row, a.aMissingICRForNotBTL);
    }
}
