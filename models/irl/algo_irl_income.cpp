// Levy, income tax and national insurance of the two borrowers, net incomes
// and the debt-to-income class.

#include <algorithm>

#include "engine/algo_step_checks.h"
#include "models/irl/algo_irl.h"

namespace {

// The joint assessment: the standard-rate band grows by what the lower income
// falls short of it, up to a ceiling; allowances come off before it.
constexpr double kJointStandardBand = 32800;
constexpr double kJointStandardBandMax = 41800;
constexpr double kAllowanceSelfEmployed = 8250;
constexpr double kAllowanceEmployee = 16500;
// The self-employed levy: a share of the income with a minimum.
constexpr double kSelfEmployedLevyRate = 0.04;
constexpr double kSelfEmployedLevyMin = 253;

}  // namespace

void AlgoIRL::CalcIncomeTax(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();

    const double primary = LUMO_COLUMN(dc, borrPrimaryGrossIncome, row).GetNumber(row);
    const double secondary = LUMO_COLUMN(dc, borrSecondaryGrossIncome, row).GetNumber(row);
    const bool joint = primary > 0 && secondary > 0;
    // The higher earner is always treated as the primary borrower.
    const double high = std::max(primary, secondary);
    const double low = std::min(primary, secondary);
    LUMO_COLUMN(dc, cBorrPrimaryGrossIncomeAdj, row).SetNumber(row, high);
    LUMO_COLUMN(dc, cBorrSecondaryGrossIncomeAdj, row).SetNumber(row, low);

    const std::string employment = LUMO_COLUMN(dc, borrEmplType, row).GetText(row);
    const bool self = employment == "SELFEMPLOYED";
    const double standardBand =
        std::min(kJointStandardBand + std::max(kJointStandardBand - low, 0.0), kJointStandardBandMax);
    auto entry = [row](const std::vector<double>& table, int index, std::string_view name) {
        return TableEntry(table, index, name, row);
    };

    double nationalInsurance = 0.0;
    if (high > 0) {
        double levy = 0.0;
        if (self) {
            levy = std::max(kSelfEmployedLevyRate * high, kSelfEmployedLevyMin);
        } else {
            const int b = Band(a.lstIncomeTaxClassLevy, "lstIncomeTaxClassLevy", high, row);
            levy = (high - entry(a.aTaxTableCumulLevy, b, "aTaxTableCumulLevy")) *
                   entry(a.aTaxTableLevy, b, "aTaxTableLevy");
        }

        double tax = 0.0;
        if (!joint) {
            const int b = Band(a.lstIncomeTaxClassSingle, "lstIncomeTaxClassSingle", high, row);
            const int bound = std::max(LowerBoundOfBand(a.lstIncomeTaxClassSingle, "lstIncomeTaxClassSingle", b, row), 0);
            const double cumulative = self ? entry(a.aTaxTableCumulSelfEmp, b, "aTaxTableCumulSelfEmp")
                                           : entry(a.aTaxTableCumulSingle, b, "aTaxTableCumulSingle");
            tax = (high - bound) * entry(a.aTaxTable, b, "aTaxTable") + cumulative;
        } else {
            const double allowance = self ? kAllowanceSelfEmployed : kAllowanceEmployee;
            tax = entry(a.aTaxTable, 1, "aTaxTable") * std::min(standardBand - allowance, high - allowance) +
                  entry(a.aTaxTable, 2, "aTaxTable") * std::max(high - standardBand, 0.0);
        }
        tax = std::max(tax, 0.0);

        if (self) {
            const int b = Band(a.lstIncomeNISelfEmplClass, "lstIncomeNISelfEmplClass", high, row);
            if (b != 1)
                nationalInsurance =
                    (high - LowerBoundOfBand(a.lstIncomeNISelfEmplClass, "lstIncomeNISelfEmplClass", b, row)) *
                        entry(a.aNISelfEmplTable, b, "aNISelfEmplTable") +
                    entry(a.aNISelfEmplTableCumul, b, "aNISelfEmplTableCumul");
        } else {
            const int b = Band(a.lstIncomeNIEmplClass, "lstIncomeNIEmplClass", high, row);
            if (b != 1) {
                const int bound = std::max(LowerBoundOfBand(a.lstIncomeNIEmplClass, "lstIncomeNIEmplClass", b, row), 0);
                nationalInsurance = (high - bound) * entry(a.aNIEmplTable, b, "aNIEmplTable") +
                                    entry(a.aNIEmplTableCumul, b, "aNIEmplTableCumul");
            }
        }
        nationalInsurance = std::max(nationalInsurance, 0.0);
        LUMO_COLUMN(dc, cPriBorrTax, row).SetNumber(row, tax + levy + nationalInsurance);
    }

    if (low > 0) {
        // The lower earner: no self-employed rules, the employee allowance.
        const int levyBand = Band(a.lstIncomeTaxClassLevy, "lstIncomeTaxClassLevy", low, row);
        const double levy = std::max((low - entry(a.aTaxTableCumulLevy, levyBand, "aTaxTableCumulLevy")) *
                                         entry(a.aTaxTableLevy, levyBand, "aTaxTableLevy"),
                                     0.0);
        const double tax = std::max(
            entry(a.aTaxTable, 1, "aTaxTable") *
                    std::max(std::min(standardBand - kAllowanceEmployee, low - kAllowanceEmployee), 0.0) +
                entry(a.aTaxTable, 2, "aTaxTable") * std::max(low - standardBand, 0.0),
            0.0);
        double secondInsurance = nationalInsurance;
        if (!employment.empty()) {
            secondInsurance = 0.0;
            const int b = Band(a.lstIncomeNIEmplClass, "lstIncomeNIEmplClass", low, row);
            if (b != 1)
                secondInsurance =
                    (low - LowerBoundOfBand(a.lstIncomeNIEmplClass, "lstIncomeNIEmplClass", b, row)) *
                        entry(a.aNIEmplTable, b, "aNIEmplTable") +
                    entry(a.aNIEmplTableCumul, b, "aNIEmplTableCumul");
            secondInsurance = std::max(secondInsurance, 0.0);
        }
        LUMO_COLUMN(dc, cSecBorrTax, row).SetNumber(row, tax + levy + secondInsurance);
    }

    LUMO_COLUMN(dc, cPriGuarTax, row).SetNumber(row, 0.0);
}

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

void AlgoIRL::CalcDTIClass(int row) {
    DataContainerIRL& dc = Irl();
    const AssumptionsIRL& a = Irish();

    const double netIncome = LUMO_COLUMN(dc, cNetPriBorrIncome, row).GetValue(row) +
                             LUMO_COLUMN(dc, cNetSecBorrIncome, row).GetValue(row);
    const double monthly = netIncome / 12;
    const double totalMDI = LUMO_COLUMN(dc, cTotalMDIBorr, row).GetValue(row);
    double dti = monthly > 1 ? totalMDI / monthly : totalMDI / 1;
    if (dti < a.aBorrDTIMinLimit || dti > a.aBorrDTIMaxLimit || netIncome < a.aBorrTotalNetIncomeMinLimit)
        dti = a.aBorrDTIReplaceValue;
    LUMO_COLUMN(dc, cDTIBorr, row).SetNumber(row, dti);

    const int dtiClass = IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row)
                             ? Band(a.lstICRClass, "lstICRClass", LUMO_COLUMN(dc, loanICR, row).GetNumber(row), row)
                             : Band(a.lstDTIClass, "lstDTIClass", dti, row);
    LUMO_COLUMN(dc, cDTIClass, row).SetNumber(row, dtiClass);
}
