// The base foreclosure frequency, the Norwegian hits and their product.

#include <algorithm>
#include <cstddef>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/nor/algo_nor.h"
#include "models/common/good_performance.h"

void AlgoNOR::CalcBaseFoF(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const int s = Scenario();

    // The tables by collateral, else by product; every choice but the two
    // prime ones counts as sub-prime, buy-to-let included.
    const Matrix2D* table = &a.aDefaultTableSub;
    const std::vector<double>* scenarios = &a.aDefaultScenSub;
    std::string_view tableName = "aDefaultTableSub", scenarioName = "aDefaultScenSub";
    bool subPrime = true;
    if (IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row)) {
        table = &a.aDefaultTableBTL;
        scenarios = &a.aDefaultScenBTL;
        tableName = "aDefaultTableBTL";
        scenarioName = "aDefaultScenBTL";
    } else if (a.aTypeOfCollateral == a.aTypeOfCollateral_PRIME ||
               (a.aTypeOfCollateral != a.aTypeOfCollateral_NCSUBPRIME &&
                ItemTextIs(LUMO_COLUMN(dc, loanProductType, row), row, "PRIME"))) {
        table = &a.aDefaultTable;
        scenarios = &a.aDefaultScen;
        tableName = "aDefaultTable";
        scenarioName = "aDefaultScen";
        subPrime = false;
    }
    const double prior = TableEntry(*table, TruncatedIndex(LUMO_COLUMN(dc, cOLTVBand, row).GetValue(row)),
                                    TruncatedIndex(LUMO_COLUMN(dc, cDTIClass, row).GetValue(row)), tableName, row);
    LUMO_COLUMN(dc, cBaseFoFPriorSS, row).SetNumber(row, prior);
    LUMO_COLUMN(dc, cBaseFoF, row).SetNumber(row, prior * TableEntry(*scenarios, s, scenarioName, row));

    const double arrears = LUMO_COLUMN(dc, loanArrsMonths, row).GetNumber(row);
    if (arrears > 0.0) {
        // Outside the arrears table the run ends with the runtime's own text.
        const Matrix2D& arrearsTable = subPrime ? a.aDefaultTableArrearsSub : a.aDefaultTableArrears;
        const int arrearsClass = Band(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", arrears, row);
        LUMO_COLUMN(dc, cBaseFoFWithArrears, row)
            .SetNumber(row, SubscriptEntry(arrearsTable, arrearsClass, s,
                                           subPrime ? "aDefaultTableArrearsSub" : "aDefaultTableArrears", row));
    }
}

void AlgoNOR::CalcBankrupcyOrderHit(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const int s = Scenario();

    DataFieldDecimal& bankruptcyHit = LUMO_COLUMN(dc, cBankrupcyOrderHit, row);
    if (IsTrue(LUMO_COLUMN(dc, borrFlagBOIVA, row), row)) {
        const double timingClass = BandID(a.lstBOTimingClass, "lstBOTimingClass",
                                          LUMO_COLUMN(dc, borrBOIVAYearDischarged, row).GetNumber(row), row);
        LUMO_COLUMN(dc, cBOTimingClass, row).SetNumber(row, timingClass);
        bankruptcyHit.SetNumber(row, TableEntry(a.aBOTimingHit, TruncatedIndex(timingClass), s, "aBOTimingHit", row));
    }

    const double numberSatisfied = LUMO_COLUMN(dc, borrCCJNo_satisfied, row).GetNumber(row);
    const double numberUnsatisfied = LUMO_COLUMN(dc, borrCCJNo_unsatisfied, row).GetNumber(row);
    const double valueSatisfied = LUMO_COLUMN(dc, borrCCJValue_satisfied, row).GetNumber(row);
    const double valueUnsatisfied = LUMO_COLUMN(dc, borrCCJValue_unsatisfied, row).GetNumber(row);
    DataFieldDecimal& total = LUMO_COLUMN(dc, cBorrCCJNo_total, row);
    total.SetNumber(row, numberSatisfied + numberUnsatisfied);
    const double value = valueSatisfied + valueUnsatisfied;

    // Judgements count only without a bankruptcy hit: by their number when
    // one is given, else by amount and age.
    double hit = 1.0;
    if (bankruptcyHit.GetValue(row) == 1) {
        DataFieldDecimal& legalClass = LUMO_COLUMN(dc, cLegalCaseHitClass, row);
        auto amountHit = [&](double amount, double& band) {
            band = BandID(a.lstCCJAmtClass, "lstCCJAmtClass", amount, row);
            return TableEntry(a.aCCJAmountHit, TruncatedIndex(band), s, "aCCJAmountHit", row);
        };
        auto timingHit = [&](double years, double& band) {
            band = BandID(a.lstCCJTimingClass, "lstCCJTimingClass", years, row);
            return TableEntry(a.aCCJTimingHit, TruncatedIndex(band), s, "aCCJTimingHit", row);
        };
        if (total.GetValue(row) > 0) {
            const double band = BandID(a.lstCCJTotalNumClass, "lstCCJTotalNumClass", total.GetValue(row), row);
            legalClass.SetNumber(row, band);
            hit = TableEntry(a.aCCJTotalNumberHitNOR, TruncatedIndex(band), "aCCJTotalNumberHitNOR", row);
        } else if (valueUnsatisfied != 0 || numberUnsatisfied != 0 || valueSatisfied != 0 || numberSatisfied != 0) {
            if (numberUnsatisfied > 0) {
                if (valueUnsatisfied == 0) {
                    hit = a.aCCJMaxHit;
                    legalClass.SetNumber(row, 5);
                } else {
                    double amountBand = 0, timingBand = 0;
                    const double byAmount = amountHit(value, amountBand);
                    const double byTiming =
                        timingHit(LUMO_COLUMN(dc, borrCCJYears, row).GetNumber(row), timingBand);
                    hit = std::max(byAmount, byTiming);
                    legalClass.SetNumber(row, std::max(6 - timingBand, amountBand));
                }
            } else if (numberUnsatisfied == 0) {
                const double years = LUMO_COLUMN(dc, borrCCJSatisfiedYears, row).GetNumber(row);
                if (years < 3) {
                    double amountBand = 0, timingBand = 0;
                    const double byTiming = timingHit(years, timingBand);
                    const double byAmount = amountHit(valueSatisfied, amountBand);
                    hit = std::max(byTiming, byAmount);
                    legalClass.SetNumber(row, std::max(6 - timingBand, amountBand));
                }
            }
        }
    }
    LUMO_COLUMN(dc, cLegalCaseHit, row).SetNumber(row, hit);

    // Balloon risk of an interest-only loan by its remaining years.
    const DataFieldBase& dateOrigColumn = LUMO_COLUMN(dc, loanDateOrig, row);
    const int dateOrig = TruncatedIndex(dateOrigColumn.GetNumber(row));
    const int originated = dateOrigColumn.IsNull(row) || dateOrig > a.aToday.GetDayNumber()
                               ? a.aLoanDateOrigDef.GetDayNumber()
                               : dateOrig;
    const DataFieldBase& termColumn = LUMO_COLUMN(dc, loanTermOrig, row);
    const double term =
        termColumn.IsNull(row) || termColumn.GetNumber(row) < 1 ? a.aLoanTermOrigDef : termColumn.GetNumber(row);
    DataFieldDecimal& remaining = LUMO_COLUMN(dc, cRTM, row);
    remaining.SetNumber(row, term - (a.aDateRun.GetDayNumber() - originated) / kDaysPerMonth);
    const bool interestOnly = !(LUMO_COLUMN(dc, loanICR, row).GetNumber(row) > 0) &&
                              ItemTextIs(LUMO_COLUMN(dc, loanMortgageType, row), row, "IO");
    DataFieldDecimal& ioClass = LUMO_COLUMN(dc, cIOHitClass, row);
    ioClass.SetNumber(row, interestOnly ? BandID(a.lstIOHitClass, "lstIOHitClass", remaining.GetValue(row) / 12, row)
                                        : 1.0);
    LUMO_COLUMN(dc, cBalloonHit, row)
        .SetNumber(row, TableEntry(a.aBalloonRiskHit, TruncatedIndex(ioClass.GetValue(row)), s, "aBalloonRiskHit", row));
}

void AlgoNOR::CalcEmploymentHit(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const int s = Scenario();
    DataFieldDecimal& employment = LUMO_COLUMN(dc, cEmploymentHit, row);
    DataFieldDecimal& certification = LUMO_COLUMN(dc, cCertificationHit, row);
    if (IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row)) {
        employment.SetNumber(row, 1.0);
        certification.SetNumber(row, 1.0);
        return;
    }
    const int employmentType = ValueCode(LUMO_COLUMN(dc, borrEmplType, row), row);
    employment.SetNumber(row, TableEntry(a.aEmploymentTypeHit, employmentType, s, "aEmploymentTypeHit", row));
    const DataFieldBase& certificationType = LUMO_COLUMN(dc, borrCertificationType, row);
    certification.SetNumber(row, ItemTextIs(certificationType, row, "SELF_CERTIFIED")
                                     ? TableEntry(a.aCertificationTypeHit, ValueCode(certificationType, row),
                                                  employmentType, s, "aCertificationTypeHit", row)
                                     : 1.0);
}

void AlgoNOR::CalcLoanPurposeHit(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const int s = Scenario();
    const bool buyToLet = IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row);

    // A right-to-buy purchase lent above its price counts as a remortgage.
    int purpose = a.aPurchaseIDX;
    if (!buyToLet) {
        const std::string_view type = ItemText(LUMO_COLUMN(dc, loanPurposeType, row), row);
        if (type == "REMORTGAGE") {
            purpose = a.aRemortgageIDX;
        } else if (type == "PURCHASE") {
            const double price = LUMO_COLUMN(dc, loanRTBPurchPrice, row).GetNumber(row);
            if (price > 0 && LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row) > price) purpose = a.aRemortgageIDX;
        }
    }
    DataFieldDecimal& purchaseOrRemortgage = LUMO_COLUMN(dc, ctmp_PurRemHit, row);
    purchaseOrRemortgage.SetNumber(row, TableEntry(a.aLoanPurposeHit, purpose, s, "aLoanPurposeHit", row));

    double purposeHit = 1.0;
    if (buyToLet)
        purposeHit = TableEntry(a.aBTLHit, ValueCode(LUMO_COLUMN(dc, borrCertificationType, row), row), s, "aBTLHit", row);
    else if (IsTrue(LUMO_COLUMN(dc, loanFlagDebtConsolidation, row), row))
        purposeHit = TableEntry(a.aDebtConsHit, s, "aDebtConsHit", row);
    else if (IsTrue(LUMO_COLUMN(dc, loanFlagRTB, row), row))
        purposeHit = TableEntry(a.aRTBHit, s, "aRTBHit", row);
    DataFieldDecimal& other = LUMO_COLUMN(dc, ctmp_PurposeHit, row);
    other.SetNumber(row, purposeHit);
    LUMO_COLUMN(dc, cLoanPurposeHit, row).SetNumber(row, purchaseOrRemortgage.GetValue(row) * other.GetValue(row));
}

// What the mortgage type hit reads by a loan's value (engine/loan_reads.h).
namespace nor_fof_reads {
const loan_read::SlotRead kMortgageRepaymentType{
    &AssumptionsNOR::List, "aMortgageRepaymentType", {loan_read::ByCode("loanMortgageType"), loan_read::ByScenario()}};
// The hits that are no factor of the Norwegian product: no figure moves by
// what they read.
const loan_read::Unmoved kUnmoved[] = {
    {&AssumptionsNOR::List, "aMortgageRepaymentType"}, {&AssumptionsNOR::List, "aPayFreqHit"},
    {&AssumptionsNOR::List, "aPaymethodHit"},          {&AssumptionsNOR::List, "aPropValuerHit"},
    {&AssumptionsNOR::List, "aSeasoningHit"},
};
}  // namespace nor_fof_reads

void AlgoNOR::CalcMortgageTypeHit(int row) {
    DataContainerNOR& dc = Nor();
    if (IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row)) return;
    const DataFieldBase& type = LUMO_COLUMN(dc, loanMortgageType, row);
    if (ItemTextIs(type, row, "IO")) return;
    LUMO_COLUMN(dc, cMortgageTypeHit, row)
        .SetNumber(row, nor_fof_reads::kMortgageRepaymentType(Norwegian().aMortgageRepaymentType,
                                                              loan_read::Code(ValueCode(type, row), type),
                                                              loan_read::Scenario(Scenario()), row));
}

void AlgoNOR::CalcPriorMortgArrHit(int row) { CalcPriorMortgArrHitOfArrearsBands(row); }

void AlgoNOR::CalcGoodPerformanceAdj(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    if (!PerformedWell(dc, a, row)) return;
    if (!(LUMO_COLUMN(dc, loanTeaserPeriodEndDate, row).GetNumber(row) < a.aDateRun.GetDayNumber())) return;
    if (ItemTextIs(LUMO_COLUMN(dc, loanMortgageType, row), row, "IO")) return;
    if (IsTrue(LUMO_COLUMN(dc, loanIsFlexible, row), row)) return;
    SetGoodPerformanceAdj(dc, a, row);
}

void AlgoNOR::CalcFoFHitTotal(int row) {
    DataContainerNOR& dc = Nor();
    const double bankruptcy = LUMO_COLUMN(dc, cBankrupcyOrderHit, row).GetValue(row);
    const bool debtConsolidation = IsTrue(LUMO_COLUMN(dc, loanFlagDebtConsolidation, row), row);
    const double purposeHit = LUMO_COLUMN(dc, ctmp_PurposeHit, row).GetValue(row);
    const std::string_view purpose = ItemText(LUMO_COLUMN(dc, loanPurposeType, row), row);
    // A purchase or remortgage without debt consolidation takes the purpose
    // hit as a factor of its own; otherwise it joins the adverse credit.
    const bool plainPurpose = (purpose == "PURCHASE" || purpose == "REMORTGAGE") && !debtConsolidation;
    const double adverseFactor = plainPurpose ? 1.0 : purposeHit;
    const double purposeFactor = plainPurpose ? purposeHit : 1.0;

    const double legalCase = LUMO_COLUMN(dc, cLegalCaseHit, row).GetValue(row);
    const double priorArrears = LUMO_COLUMN(dc, cPriorMortgArrHit, row).GetValue(row);
    const double arrears = LUMO_COLUMN(dc, cArrearHit, row).GetValue(row);
    const double adverse =
        bankruptcy > 1.5 ? bankruptcy
                         : std::min(bankruptcy * legalCase * priorArrears * (debtConsolidation ? adverseFactor : 1.0),
                                    2.5);
    const double arrearsFactor = bankruptcy > 1.5 ? arrears : std::max(priorArrears, arrears) / priorArrears;

    CalcFlaggedOtherHits(row, kOtherHitCount);

    // Left to right, in this order; the product is not tested against 0.
    double product = LUMO_COLUMN(dc, cBalloonHit, row).GetValue(row) *
                     LUMO_COLUMN(dc, cUnderwriterHit, row).GetValue(row) *
                     std::max(LUMO_COLUMN(dc, cCertificationHit, row).GetValue(row),
                              LUMO_COLUMN(dc, cEmploymentHit, row).GetValue(row)) *
                     purposeFactor;
    const DataFieldDecimal* beforeAdverse[] = {
        &LUMO_COLUMN(dc, cIRHit, row), &LUMO_COLUMN(dc, cPropPurposeTypeHit, row), &LUMO_COLUMN(dc, cFTBHit, row),
        &LUMO_COLUMN(dc, cPayHolidayHit, row), &LUMO_COLUMN(dc, ctmp_PurRemHit, row)};
    for (const DataFieldDecimal* factor : beforeAdverse) product *= factor->GetValue(row);
    product *= adverse;
    product *= arrearsFactor;
    const DataFieldDecimal* afterArrears[] = {
        &LUMO_COLUMN(dc, cAdverseRemortgageHit, row), &LUMO_COLUMN(dc, cAdverseInfoMissingHit, row),
        &LUMO_COLUMN(dc, cSecurityTypeHit, row),      &LUMO_COLUMN(dc, cCLTVAbove80Hit, row),
        &LUMO_COLUMN(dc, cCLTVAbove90Hit, row),       &LUMO_COLUMN(dc, cOther1Hit, row),
        &LUMO_COLUMN(dc, cOther2Hit, row),            &LUMO_COLUMN(dc, cOther3Hit, row),
        &LUMO_COLUMN(dc, cOther4Hit, row),            &LUMO_COLUMN(dc, cOther5Hit, row),
        &LUMO_COLUMN(dc, cDiffVintageHit, row),       &LUMO_COLUMN(dc, cGoodPerformanceAdj, row)};
    for (const DataFieldDecimal* factor : afterArrears) product *= factor->GetValue(row);
    LUMO_COLUMN(dc, cFoFHitTotal, row).SetNumber(row, product);
}
