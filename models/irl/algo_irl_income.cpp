// Levy, income tax and national insurance of the two borrowers, net incomes
// and the debt-to-income class.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/irl/algo_irl.h"

// What the tax steps read by a loan's value (engine/loan_reads.h): the
// bands of the higher and the lower of the two gross incomes.
namespace irl_income_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsIRL::List;
// Both columns are named because the same tables are read once with the higher and once with the
// lower income.
constexpr Dim kIncomeBand = ByBand("borrPrimaryGrossIncome|borrSecondaryGrossIncome");
const SlotRead kTaxTableCumulLevy{kOwn, "aTaxTableCumulLevy", {kIncomeBand}};
const SlotRead kTaxTableLevy{kOwn, "aTaxTableLevy", {kIncomeBand}};
const SlotRead kTaxTableCumulSelfEmp{kOwn, "aTaxTableCumulSelfEmp", {kIncomeBand}};
const SlotRead kTaxTableCumulSingle{kOwn, "aTaxTableCumulSingle", {kIncomeBand}};
const SlotRead kTaxTable{kOwn, "aTaxTable", {kIncomeBand}};
const SlotRead kNISelfEmplTable{kOwn, "aNISelfEmplTable", {kIncomeBand}};
const SlotRead kNISelfEmplTableCumul{kOwn, "aNISelfEmplTableCumul", {kIncomeBand}};
const SlotRead kNIEmplTable{kOwn, "aNIEmplTable", {kIncomeBand}};
const SlotRead kNIEmplTableCumul{kOwn, "aNIEmplTableCumul", {kIncomeBand}};
const WordRead kEmplType{kOwn, "borrEmplType", "SELFEMPLOYED|"};
}  // namespace irl_income_reads

namespace {

// The joint assessment: the standard-rate band grows by what the lower income
// falls short of it, up to a ceiling; allowances come off before it.
constexpr double kJointStandardBand = 32800;
// The ceiling takes effect once the lower income is 23800 or less. At 30000 the band is 32800 +
// 2800 = 35600; at 10000 the sum of 55600 is cut to 41800.
constexpr double kJointStandardBandMax = 41800;
// The allowances apply to joint assessment only. A single assessment deducts none and adds a
// cumulative table entry instead.
constexpr double kAllowanceSelfEmployed = 8250;
constexpr double kAllowanceEmployee = 16500;
// The self-employed levy: a share of the income with a minimum.
constexpr double kSelfEmployedLevyRate = 0.04;
// The minimum decides for incomes below 253 / 0.04 = 6325.
constexpr double kSelfEmployedLevyMin = 253;

}  // namespace

// Orders the two incomes, stores them in the adjusted columns and then writes tax, levy and
// insurance as one sum per borrower. GrossIncome reads the adjusted columns, so this step must run
// before it. A borrower's tax column is written only if that income is above 0; otherwise it keeps
// its earlier content.
void AlgoIRL::CalcIncomeTax(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();

    const double primary = LUMO_COLUMN(dc, borrPrimaryGrossIncome, row).GetNumber(row);
    const double secondary = LUMO_COLUMN(dc, borrSecondaryGrossIncome, row).GetNumber(row);
    // Both incomes must be positive for a joint assessment; with one of them at 0 the other is
    // taxed as single, whichever column it came from.
    const bool joint = primary > 0 && secondary > 0;
    // The higher earner is always treated as the primary borrower.
    const double high = std::max(primary, secondary);
    const double low = std::min(primary, secondary);
    LUMO_COLUMN(dc, cBorrPrimaryGrossIncomeAdj, row).SetNumber(row, high);
    LUMO_COLUMN(dc, cBorrSecondaryGrossIncomeAdj, row).SetNumber(row, low);

    const std::string employment = LUMO_COLUMN(dc, borrEmplType, row).GetText(row);
    // The one employment text goes with the higher income, even if that is the second borrower's.
    // The match is exact: "SelfEmployed" counts as an employee.
    const bool self = irl_income_reads::kEmplType.Is(employment, "SELFEMPLOYED");
    // Matters only for joint incomes, since the single branch below does not use it.
    const double standardBand =
        std::min(kJointStandardBand + std::max(kJointStandardBand - low, 0.0), kJointStandardBandMax);
    // The entry of a table at an income band, or at a fixed row.
    auto entry = [row](const loan_read::SlotRead& read, const std::vector<double>& table, int index) {
        return read(table, loan_read::Band(index), row);
    };

    // Declared outside the block because the lower earner's part may take this value over.
    double nationalInsurance = 0.0;
    if (high > 0) {
        double levy = 0.0;
        if (self) {
            levy = std::max(kSelfEmployedLevyRate * high, kSelfEmployedLevyMin);
        } else {
            const int b = Band(a.lstIncomeTaxClassLevy, "lstIncomeTaxClassLevy", high, row);
            // The cumulative entry is an amount taken off the income before the rate applies, not
            // a levy added to it: (60000 - 1000) x 0.02 = 1180.
            levy = (high - entry(irl_income_reads::kTaxTableCumulLevy, a.aTaxTableCumulLevy, b)) *
                   entry(irl_income_reads::kTaxTableLevy, a.aTaxTableLevy, b);
        }

        double tax = 0.0;
        if (!joint) {
            const int b = Band(a.lstIncomeTaxClassSingle, "lstIncomeTaxClassSingle", high, row);
            // A band that starts below zero is counted from 0, so the taxed part never exceeds the
            // income.
            const int bound = std::max(LowerBoundOfBand(a.lstIncomeTaxClassSingle, "lstIncomeTaxClassSingle", b, row), 0);
            // This entry may be negative and then works as a credit: 25000 x 0.2 - 3400 = 1600.
            const double cumulative = self ? entry(irl_income_reads::kTaxTableCumulSelfEmp, a.aTaxTableCumulSelfEmp, b)
                                           : entry(irl_income_reads::kTaxTableCumulSingle, a.aTaxTableCumulSingle, b);
            tax = (high - bound) * entry(irl_income_reads::kTaxTable, a.aTaxTable, b) + cumulative;
        } else {
            const double allowance = self ? kAllowanceSelfEmployed : kAllowanceEmployee;
            // Joint tax reads the fixed rows 1 and 2 of aTaxTable as standard and higher rate,
            // without a band lookup. For 60000 with a band of 35600: 0.2 x (35600 - 16500) + 0.4 x
            // (60000 - 35600) = 13580.
            tax = entry(irl_income_reads::kTaxTable, a.aTaxTable, 1) *
                      std::min(standardBand - allowance, high - allowance) +
                  entry(irl_income_reads::kTaxTable, a.aTaxTable, 2) * std::max(high - standardBand, 0.0);
        }
        // An income below its allowance, or a credit above the tax, gives a negative sum; it must
        // not reduce the levy and insurance added later.
        tax = std::max(tax, 0.0);

        if (self) {
            const int b = Band(a.lstIncomeNISelfEmplClass, "lstIncomeNISelfEmplClass", high, row);
            // Band 1 is exempt, so the insurance stays 0 there.
            if (b != 1)
                nationalInsurance =
                    (high - LowerBoundOfBand(a.lstIncomeNISelfEmplClass, "lstIncomeNISelfEmplClass", b, row)) *
                        entry(irl_income_reads::kNISelfEmplTable, a.aNISelfEmplTable, b) +
                    entry(irl_income_reads::kNISelfEmplTableCumul, a.aNISelfEmplTableCumul, b);
        } else {
            const int b = Band(a.lstIncomeNIEmplClass, "lstIncomeNIEmplClass", high, row);
            if (b != 1) {
                const int bound = std::max(LowerBoundOfBand(a.lstIncomeNIEmplClass, "lstIncomeNIEmplClass", b, row), 0);
                // Only the part above the band's bound is charged: (60000 - 18304) x 0.04 =
                // 1667.84.
                nationalInsurance = (high - bound) * entry(irl_income_reads::kNIEmplTable, a.aNIEmplTable, b) +
                                    entry(irl_income_reads::kNIEmplTableCumul, a.aNIEmplTableCumul, b);
            }
        }
        nationalInsurance = std::max(nationalInsurance, 0.0);
        LUMO_COLUMN(dc, cPriBorrTax, row).SetNumber(row, tax + levy + nationalInsurance);
    }

    // As low is the smaller income, a positive value means a joint assessment, and standardBand
    // applies to both earners.
    if (low > 0) {
        // The lower earner: no self-employed rules, the employee allowance.
        const int levyBand = Band(a.lstIncomeTaxClassLevy, "lstIncomeTaxClassLevy", low, row);
        // Held at 0 because a small income can lie below the amount taken off for its band.
        const double levy =
            std::max((low - entry(irl_income_reads::kTaxTableCumulLevy, a.aTaxTableCumulLevy, levyBand)) *
                         entry(irl_income_reads::kTaxTableLevy, a.aTaxTableLevy, levyBand),
                     0.0);
        // The standard-rate part is held at 0 before the higher-rate part is added. For 30000 it
        // is min(19100, 13500) x 0.2 = 2700.
        const double tax = std::max(
            entry(irl_income_reads::kTaxTable, a.aTaxTable, 1) *
                    std::max(std::min(standardBand - kAllowanceEmployee, low - kAllowanceEmployee), 0.0) +
                entry(irl_income_reads::kTaxTable, a.aTaxTable, 2) * std::max(low - standardBand, 0.0),
            0.0);
        // With an empty employment text the lower earner is charged the insurance computed for the
        // higher one. Any other text leads to a calculation from the lower income by the employee
        // table.
        double secondInsurance = nationalInsurance;
        if (!employment.empty()) {
            secondInsurance = 0.0;
            const int b = Band(a.lstIncomeNIEmplClass, "lstIncomeNIEmplClass", low, row);
            if (b != 1)
                secondInsurance =
                    (low - LowerBoundOfBand(a.lstIncomeNIEmplClass, "lstIncomeNIEmplClass", b, row)) *
                        entry(irl_income_reads::kNIEmplTable, a.aNIEmplTable, b) +
                    entry(irl_income_reads::kNIEmplTableCumul, a.aNIEmplTableCumul, b);
            secondInsurance = std::max(secondInsurance, 0.0);
        }
        LUMO_COLUMN(dc, cSecBorrTax, row).SetNumber(row, tax + levy + secondInsurance);
    }

    LUMO_COLUMN(dc, cPriGuarTax, row).SetNumber(row, 0.0);
}

// Gives the net income calculation the ordered incomes in place of the raw columns, so that each
// tax is deducted from the income it was computed on. The guarantor has no adjusted column and is
// left to the base class.
double AlgoIRL::GrossIncome(Earner earner, int row) {
    DataContainerIRL& dc = Irl();
    switch (earner) {
        case Earner::kPrimary:
            return LUMO_COLUMN(dc, cBorrPrimaryGrossIncomeAdj, row).GetValue(row);
        case Earner::kSecondary:
            return LUMO_COLUMN(dc, cBorrSecondaryGrossIncomeAdj, row).GetValue(row);
        case Earner::kGuarantor:
            break;
    }
    return AlgoCountryBase::GrossIncome(earner, row);
}

// Needs the net incomes and cTotalMDIBorr of the row. The ratio is stored for each loan, even
// where the class comes from another figure.
void AlgoIRL::CalcDTIClass(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();

    const double netIncome = LUMO_COLUMN(dc, cNetPriBorrIncome, row).GetValue(row) +
                             LUMO_COLUMN(dc, cNetSecBorrIncome, row).GetValue(row);
    const double monthly = netIncome / 12;
    const double totalMDI = LUMO_COLUMN(dc, cTotalMDIBorr, row).GetValue(row);
    // Monthly incomes of 1 or less, zero and negative ones included, are replaced by 1 as divisor.
    // A net income of 6 gives 0.5 a month, so 1000 is divided by 1.
    double dti = monthly > 1 ? totalMDI / monthly : totalMDI / 1;
    // The limits themselves are still accepted. A net income below the floor leads to the
    // replacement value however plausible the ratio is.
    if (dti < a.aBorrDTIMinLimit || dti > a.aBorrDTIMaxLimit || netIncome < a.aBorrTotalNetIncomeMinLimit)
        dti = a.aBorrDTIReplaceValue;
    LUMO_COLUMN(dc, cDTIBorr, row).SetNumber(row, dti);

    // Buy-to-let loans are classed by loanICR with its own spectrum, but the class goes into the
    // same column, so its readers need not tell the two apart.
    const int dtiClass = IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row)
                             ? Band(a.lstICRClass, "lstICRClass", LUMO_COLUMN(dc, loanICR, row).GetNumber(row), row)
                             : Band(a.lstDTIClass, "lstDTIClass", dti, row);
    LUMO_COLUMN(dc, cDTIClass, row).SetNumber(row, dtiClass);
}
