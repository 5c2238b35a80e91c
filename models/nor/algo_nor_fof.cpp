// The base foreclosure frequency, the Norwegian hits and their product.

#include <algorithm>
#include <cstddef>

#include "core/spectrum.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "models/nor/algo_nor.h"
#include "models/common/good_performance.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h).
namespace nor_fof_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsNOR::List;
// The three default tables share their axes, original loan-to-value band by debt-to-income class.
// CalcBaseFoF picks one through a pointer and passes the same two indexes whichever it is, so
// their axes must stay alike.
const SlotRead kDefaultTable{kOwn, "aDefaultTable", {ByBand("cOLTVBand"), ByBand("cDTIClass")}};
const SlotRead kDefaultTableBTL{kOwn, "aDefaultTableBTL", {ByBand("cOLTVBand"), ByBand("cDTIClass")}};
const SlotRead kDefaultTableSub{kOwn, "aDefaultTableSub", {ByBand("cOLTVBand"), ByBand("cDTIClass")}};
// One factor per scenario, chosen together with the default table of the same kind.
const SlotRead kDefaultScen{kOwn, "aDefaultScen", {ByScenario()}};
const SlotRead kDefaultScenBTL{kOwn, "aDefaultScenBTL", {ByScenario()}};
const SlotRead kDefaultScenSub{kOwn, "aDefaultScenSub", {ByScenario()}};
// Outside the arrears tables the run ends with the runtime's own text.
const SlotRead kDefaultTableArrears{
    kOwn, "aDefaultTableArrears", {ByBand("loanArrsMonths"), ByScenario()}, {.wording = Wording::kSubscript}};
const SlotRead kDefaultTableArrearsSub{
    kOwn, "aDefaultTableArrearsSub", {ByBand("loanArrsMonths"), ByScenario()}, {.wording = Wording::kSubscript}};
const SlotRead kBOTimingHit{kOwn, "aBOTimingHit", {ByBand("borrBOIVAYearDischarged"), ByScenario()}};
// The band names both value columns because the amount can be the sum of the satisfied and
// unsatisfied values.
const SlotRead kCCJAmountHit{
    kOwn, "aCCJAmountHit", {ByBand("borrCCJValue_satisfied|borrCCJValue_unsatisfied"), ByScenario()}};
const SlotRead kCCJTimingHit{kOwn, "aCCJTimingHit", {ByBand("borrCCJYears|borrCCJSatisfiedYears"), ByScenario()}};
// This table has no scenario axis, so a hit by number of judgements is the same in all scenarios.
const SlotRead kCCJTotalNumberHitNOR{
    kOwn, "aCCJTotalNumberHitNOR", {ByBand("borrCCJNo_satisfied|borrCCJNo_unsatisfied")}};
const SlotRead kBalloonRiskHit{kOwn, "aBalloonRiskHit", {ByBand("cRTM"), ByScenario()}};
// The remaining term the balloon step takes: the original term (or the
// configuration's) less the months since origination.
const Through kRemainingTermOfTerm{kOwn, "cRTM", "loanTermOrig"};
const Through kRemainingTermOfOrigination{kOwn, "cRTM", "loanDateOrig"};
const SlotRead kEmploymentTypeHit{kOwn, "aEmploymentTypeHit", {ByCode("borrEmplType"), ByScenario()}};
const SlotRead kCertificationTypeHit{
    kOwn, "aCertificationTypeHit", {ByCode("borrCertificationType"), ByCode("borrEmplType"), ByScenario()}};
// The purpose row is aPurchaseIDX or aRemortgageIDX, numbers of the
// configuration's.
const SlotRead kLoanPurposeHit{kOwn, "aLoanPurposeHit", {ByFixed(), ByScenario()}};
// Buy-to-let loans meet their certification type here, as CalcEmploymentHit gives them a neutral 1
// for both employment and certification.
const SlotRead kBTLHit{kOwn, "aBTLHit", {ByCode("borrCertificationType"), ByScenario()}};
const SlotRead kDebtConsHit{kOwn, "aDebtConsHit", {ByScenario()}};
const SlotRead kRTBHit{kOwn, "aRTBHit", {ByScenario()}};
const SlotRead kMortgageRepaymentType{kOwn, "aMortgageRepaymentType", {ByCode("loanMortgageType"), ByScenario()}};
// The hits that are no factor of the Norwegian product: no figure moves by
// what they read.
const Unmoved kUnmoved[] = {
    {kOwn, "aMortgageRepaymentType"}, {kOwn, "aPayFreqHit"},  {kOwn, "aPaymethodHit"},
    {kOwn, "aPropValuerHit"},         {kOwn, "aSeasoningHit"},
};
// The words that the steps below compare these columns with, each closed by a bar. Keep them in
// line with the Is calls.
const WordRead kProductType{kOwn, "loanProductType", "PRIME|"};
const WordRead kMortgageType{kOwn, "loanMortgageType", "IO|"};
const WordRead kCertificationType{kOwn, "borrCertificationType", "SELF_CERTIFIED|"};
const WordRead kPurposeType{kOwn, "loanPurposeType", "REMORTGAGE|PURCHASE|"};
}  // namespace nor_fof_reads

// Multiplies a table value by a scenario factor and keeps both stages: a table value of 0.10 and a
// factor of 1.5 give 0.10 in cBaseFoFPriorSS and 0.15 in cBaseFoF. cOLTVBand and cDTIClass must be
// filled before this step.
void AlgoNOR::CalcBaseFoF(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const int s = Scenario();

    // The tables by collateral, else by product; every choice but the two
    // prime ones counts as sub-prime, buy-to-let included.
    const Matrix2D* table = &a.aDefaultTableSub;
    // Table, factors and their two reads are switched as a set of four; changing one alone would
    // read a table under the name of another.
    const std::vector<double>* scenarios = &a.aDefaultScenSub;
    const loan_read::SlotRead* tableRead = &nor_fof_reads::kDefaultTableSub;
    const loan_read::SlotRead* scenarioRead = &nor_fof_reads::kDefaultScenSub;
    bool subPrime = true;
    // Tested first, so a buy-to-let loan takes its own tables even when the collateral type is
    // prime.
    if (IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row)) {
        table = &a.aDefaultTableBTL;
        scenarios = &a.aDefaultScenBTL;
        tableRead = &nor_fof_reads::kDefaultTableBTL;
        scenarioRead = &nor_fof_reads::kDefaultScenBTL;
    } else if (a.aTypeOfCollateral == a.aTypeOfCollateral_PRIME ||
               (a.aTypeOfCollateral != a.aTypeOfCollateral_NCSUBPRIME &&
                nor_fof_reads::kProductType.Is(ItemText(LUMO_COLUMN(dc, loanProductType, row), row), "PRIME"))) {
        // Reached when the collateral type is prime, or when it is neither of the two named types
        // and the loan's product is PRIME. Under the NCSUBPRIME type a PRIME product therefore
        // stays on the sub-prime tables.
        table = &a.aDefaultTable;
        scenarios = &a.aDefaultScen;
        tableRead = &nor_fof_reads::kDefaultTable;
        scenarioRead = &nor_fof_reads::kDefaultScen;
        subPrime = false;
    }
    const DataFieldDecimal& oltvBand = LUMO_COLUMN(dc, cOLTVBand, row);
    const DataFieldDecimal& dtiClass = LUMO_COLUMN(dc, cDTIClass, row);
    const double prior = (*tableRead)(*table, loan_read::Band(oltvBand.GetValue(row), &oltvBand),
                                      loan_read::Band(dtiClass.GetValue(row), &dtiClass), row);
    LUMO_COLUMN(dc, cBaseFoFPriorSS, row).SetNumber(row, prior);
    LUMO_COLUMN(dc, cBaseFoF, row).SetNumber(row, prior * (*scenarioRead)(*scenarios, loan_read::Scenario(s), row));

    const DataFieldBase& arrearsColumn = LUMO_COLUMN(dc, loanArrsMonths, row);
    const double arrears = arrearsColumn.GetNumber(row);
    // Without arrears nothing is written, and cBaseFoFWithArrears keeps what it held before.
    if (arrears > 0.0) {
        // The arrears tables have the scenario as their second axis, so their value is stored
        // without a further scenario factor. A buy-to-let loan reads the sub-prime one.
        const Matrix2D& arrearsTable = subPrime ? a.aDefaultTableArrearsSub : a.aDefaultTableArrears;
        const loan_read::SlotRead& arrearsRead =
            subPrime ? nor_fof_reads::kDefaultTableArrearsSub : nor_fof_reads::kDefaultTableArrears;
        const int arrearsClass = Band(a.lstCurrentArrearsClass, "lstCurrentArrearsClass", arrears, row);
        LUMO_COLUMN(dc, cBaseFoFWithArrears, row)
            .SetNumber(row, arrearsRead(arrearsTable, loan_read::Band(arrearsClass, &arrearsColumn),
                                        loan_read::Scenario(s), row));
    }
}

// Sets three results in turn: the bankruptcy hit, the legal case hit and the balloon hit. The
// second depends on the first, so their order matters; the balloon part uses neither.
void AlgoNOR::CalcBankrupcyOrderHit(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const int s = Scenario();

    DataFieldDecimal& bankruptcyHit = LUMO_COLUMN(dc, cBankrupcyOrderHit, row);
    // An unflagged borrower keeps the value already in cBankrupcyOrderHit. That value has to be 1
    // for the judgements below to count.
    if (IsTrue(LUMO_COLUMN(dc, borrFlagBOIVA, row), row)) {
        const DataFieldBase& discharged = LUMO_COLUMN(dc, borrBOIVAYearDischarged, row);
        const double timingClass =
            BandID(a.lstBOTimingClass, "lstBOTimingClass", discharged.GetNumber(row), row);
        LUMO_COLUMN(dc, cBOTimingClass, row).SetNumber(row, timingClass);
        bankruptcyHit.SetNumber(row, nor_fof_reads::kBOTimingHit(a.aBOTimingHit,
                                                                 loan_read::Band(timingClass, &discharged),
                                                                 loan_read::Scenario(s), row));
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
    // The comparison is exact: a flagged borrower whose table value is 1 still has the judgements
    // counted, while any other value leaves the legal case hit at 1.
    if (bankruptcyHit.GetValue(row) == 1) {
        DataFieldDecimal& legalClass = LUMO_COLUMN(dc, cLegalCaseHitClass, row);
        // Both helpers return the hit and hand the band back through the reference, because the
        // legal class is built from the bands and not from the hits.
        auto amountHit = [&](double amount, double& band) {
            band = BandID(a.lstCCJAmtClass, "lstCCJAmtClass", amount, row);
            return nor_fof_reads::kCCJAmountHit(a.aCCJAmountHit, loan_read::Band(band), loan_read::Scenario(s), row);
        };
        auto timingHit = [&](double years, double& band) {
            band = BandID(a.lstCCJTimingClass, "lstCCJTimingClass", years, row);
            return nor_fof_reads::kCCJTimingHit(a.aCCJTimingHit, loan_read::Band(band), loan_read::Scenario(s), row);
        };
        // Once the total is above 0, amounts and ages are ignored. One satisfied and two
        // unsatisfied judgements make 3, and the band of 3 picks the hit.
        if (total.GetValue(row) > 0) {
            const double band = BandID(a.lstCCJTotalNumClass, "lstCCJTotalNumClass", total.GetValue(row), row);
            // Here the class is the band itself, not turned round as in the case by amount and
            // age.
            legalClass.SetNumber(row, band);
            hit = nor_fof_reads::kCCJTotalNumberHitNOR(a.aCCJTotalNumberHitNOR, loan_read::Band(band), row);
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
                // With no unsatisfied number, only judgements satisfied less than three years ago
                // count. From exactly 3 years on the hit stays 1 and the class is not written.
                const double years = LUMO_COLUMN(dc, borrCCJSatisfiedYears, row).GetNumber(row);
                if (years < 3) {
                    double amountBand = 0, timingBand = 0;
                    const double byTiming = timingHit(years, timingBand);
                    const double byAmount = amountHit(valueSatisfied, amountBand);
                    hit = std::max(byTiming, byAmount);
                    // The timing band is turned round so that a low band gives a high class:
                    // timing band 2 becomes 4, and with amount band 3 the class is max(4, 3) = 4.
                    // The hit is likewise the larger of the two, not their product.
                    legalClass.SetNumber(row, std::max(6 - timingBand, amountBand));
                }
            }
        }
    }
    // Written in all cases, so CalcFoFHitTotal finds a neutral 1 when no judgement counted.
    LUMO_COLUMN(dc, cLegalCaseHit, row).SetNumber(row, hit);

    // Balloon risk of an interest-only loan by its remaining years.
    const DataFieldBase& dateOrigColumn = LUMO_COLUMN(dc, loanDateOrig, row);
    const int dateOrig = TruncatedIndex(dateOrigColumn.GetNumber(row));
    // A missing origination date, or one after aToday, is replaced by the default date. The
    // elapsed time below is measured to aDateRun instead.
    const int originated = dateOrigColumn.IsNull(row) || dateOrig > a.aToday.GetDayNumber()
                               ? a.aLoanDateOrigDef.GetDayNumber()
                               : dateOrig;
    const DataFieldBase& termColumn = LUMO_COLUMN(dc, loanTermOrig, row);
    // A missing term or one below 1 month takes the configured default.
    const double term =
        termColumn.IsNull(row) || termColumn.GetNumber(row) < 1 ? a.aLoanTermOrigDef : termColumn.GetNumber(row);
    DataFieldDecimal& remaining = LUMO_COLUMN(dc, cRTM, row);
    // In months: a term of 360 with 120 months gone leaves 240. The result is not limited, so a
    // loan past its term gets a negative number.
    remaining.SetNumber(row, term - (a.aDateRun.GetDayNumber() - originated) / kDaysPerMonth);
    // Only an IO loan whose loanICR is not above 0 qualifies. In this negated form a NaN would
    // qualify too.
    const bool interestOnly =
        !(LUMO_COLUMN(dc, loanICR, row).GetNumber(row) > 0) &&
        nor_fof_reads::kMortgageType.Is(ItemText(LUMO_COLUMN(dc, loanMortgageType, row), row), "IO");
    DataFieldDecimal& ioClass = LUMO_COLUMN(dc, cIOHitClass, row);
    // The band list works in years, so 240 months are looked up as 20. Other loans get class 1.
    ioClass.SetNumber(row, interestOnly ? BandID(a.lstIOHitClass, "lstIOHitClass", remaining.GetValue(row) / 12, row)
                                        : 1.0);
    // The table is read for other loans as well, at class 1, so that row also sets the balloon hit
    // of loans that are not interest-only.
    LUMO_COLUMN(dc, cBalloonHit, row)
        .SetNumber(row, nor_fof_reads::kBalloonRiskHit(a.aBalloonRiskHit,
                                                       loan_read::Band(ioClass.GetValue(row), &remaining),
                                                       loan_read::Scenario(s), row));
}

void AlgoNOR::CalcEmploymentHit(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const int s = Scenario();
    DataFieldDecimal& employment = LUMO_COLUMN(dc, cEmploymentHit, row);
    DataFieldDecimal& certification = LUMO_COLUMN(dc, cCertificationHit, row);
    // Both hits are set to 1 explicitly, since CalcFoFHitTotal takes the larger of the two for
    // buy-to-let loans as well.
    if (IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row)) {
        employment.SetNumber(row, 1.0);
        certification.SetNumber(row, 1.0);
        return;
    }
    const DataFieldBase& employmentColumn = LUMO_COLUMN(dc, borrEmplType, row);
    // The index is built once because the employment type also selects the second axis of the
    // certification table.
    const loan_read::Index employmentType = loan_read::Code(ValueCode(employmentColumn, row), employmentColumn);
    employment.SetNumber(row, nor_fof_reads::kEmploymentTypeHit(a.aEmploymentTypeHit, employmentType,
                                                                loan_read::Scenario(s), row));
    const DataFieldBase& certificationType = LUMO_COLUMN(dc, borrCertificationType, row);
    // The certification table is read for self-certified borrowers alone; for others the hit is 1
    // whatever the table holds.
    certification.SetNumber(
        row, nor_fof_reads::kCertificationType.Is(ItemText(certificationType, row), "SELF_CERTIFIED")
                 ? nor_fof_reads::kCertificationTypeHit(
                       a.aCertificationTypeHit, loan_read::Code(ValueCode(certificationType, row), certificationType),
                       employmentType, loan_read::Scenario(s), row)
                 : 1.0);
}

// Works out two parts, one for purchase or remortgage and one for the special purpose, and stores
// them apart as well as multiplied.
void AlgoNOR::CalcLoanPurposeHit(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    const int s = Scenario();
    const bool buyToLet = IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row);

    // A right-to-buy purchase lent above its price counts as a remortgage.
    int purpose = a.aPurchaseIDX;
    // A buy-to-let loan stays on the purchase row whatever its purpose type says, and so does a
    // loan whose type is neither of the two words.
    if (!buyToLet) {
        const std::string_view type = ItemText(LUMO_COLUMN(dc, loanPurposeType, row), row);
        if (nor_fof_reads::kPurposeType.Is(type, "REMORTGAGE")) {
            purpose = a.aRemortgageIDX;
        } else if (nor_fof_reads::kPurposeType.Is(type, "PURCHASE")) {
            const double price = LUMO_COLUMN(dc, loanRTBPurchPrice, row).GetNumber(row);
            // The test is strict: at a price of 100000 a balance of 100000 remains a purchase and
            // 100001 becomes a remortgage. A price of 0 or less is not compared.
            if (price > 0 && LUMO_COLUMN(dc, loanBalOrig, row).GetNumber(row) > price) purpose = a.aRemortgageIDX;
        }
    }
    DataFieldDecimal& purchaseOrRemortgage = LUMO_COLUMN(dc, ctmp_PurRemHit, row);
    purchaseOrRemortgage.SetNumber(
        row, nor_fof_reads::kLoanPurposeHit(a.aLoanPurposeHit, loan_read::Fixed(purpose), loan_read::Scenario(s), row));

    double purposeHit = 1.0;
    // The first flag that applies wins and the hits are not combined: a debt consolidation loan
    // that is also flagged loanFlagRTB takes only the debt consolidation hit.
    if (buyToLet) {
        const DataFieldBase& certification = LUMO_COLUMN(dc, borrCertificationType, row);
        purposeHit = nor_fof_reads::kBTLHit(a.aBTLHit, loan_read::Code(ValueCode(certification, row), certification),
                                            loan_read::Scenario(s), row);
    } else if (IsTrue(LUMO_COLUMN(dc, loanFlagDebtConsolidation, row), row)) {
        purposeHit = nor_fof_reads::kDebtConsHit(a.aDebtConsHit, loan_read::Scenario(s), row);
    } else if (IsTrue(LUMO_COLUMN(dc, loanFlagRTB, row), row)) {
        purposeHit = nor_fof_reads::kRTBHit(a.aRTBHit, loan_read::Scenario(s), row);
    }
    DataFieldDecimal& other = LUMO_COLUMN(dc, ctmp_PurposeHit, row);
    other.SetNumber(row, purposeHit);
    // CalcFoFHitTotal reads the two parts and not this product, because it may place the purpose
    // part inside the capped adverse credit.
    LUMO_COLUMN(dc, cLoanPurposeHit, row).SetNumber(row, purchaseOrRemortgage.GetValue(row) * other.GetValue(row));
}

// For buy-to-let and IO loans the step returns without writing, so cMortgageTypeHit keeps its
// earlier value. The column is no factor in CalcFoFHitTotal.
void AlgoNOR::CalcMortgageTypeHit(int row) {
    DataContainerNOR& dc = Nor();
    if (IsTrue(LUMO_COLUMN(dc, loanFlagBTL, row), row)) return;
    const DataFieldBase& type = LUMO_COLUMN(dc, loanMortgageType, row);
    if (nor_fof_reads::kMortgageType.Is(ItemText(type, row), "IO")) return;
    LUMO_COLUMN(dc, cMortgageTypeHit, row)
        .SetNumber(row, nor_fof_reads::kMortgageRepaymentType(Norwegian().aMortgageRepaymentType,
                                                              loan_read::Code(ValueCode(type, row), type),
                                                              loan_read::Scenario(Scenario()), row));
}

void AlgoNOR::CalcPriorMortgArrHit(int row) { CalcPriorMortgArrHitOfArrearsBands(row); }

// The adjustment is set only if all four tests pass. Otherwise cGoodPerformanceAdj stays as it
// was, and as it is a factor of the total it must hold a neutral value beforehand.
void AlgoNOR::CalcGoodPerformanceAdj(int row) {
    DataContainerNOR& dc = Nor();
    const AssumptionsNOR& a = Norwegian();
    if (!PerformedWell(dc, a, row)) return;
    // The teaser period must have ended before the run date; one that ends on that very day gets
    // no adjustment.
    if (!(LUMO_COLUMN(dc, loanTeaserPeriodEndDate, row).GetNumber(row) < a.aDateRun.GetDayNumber())) return;
    if (nor_fof_reads::kMortgageType.Is(ItemText(LUMO_COLUMN(dc, loanMortgageType, row), row), "IO")) return;
    if (IsTrue(LUMO_COLUMN(dc, loanIsFlexible, row), row)) return;
    SetGoodPerformanceAdj(dc, a, row);
}

// Multiplies the hits left in the row by the earlier steps, so those have to run first.
// Overlapping risks are not counted twice: of certification and employment only the larger enters,
// and current arrears add only what they exceed the prior arrears by, unless bankruptcy is above
// 1.5.
void AlgoNOR::CalcFoFHitTotal(int row) {
    DataContainerNOR& dc = Nor();
    const double bankruptcy = LUMO_COLUMN(dc, cBankrupcyOrderHit, row).GetValue(row);
    const bool debtConsolidation = IsTrue(LUMO_COLUMN(dc, loanFlagDebtConsolidation, row), row);
    const double purposeHit = LUMO_COLUMN(dc, ctmp_PurposeHit, row).GetValue(row);
    const std::string_view purpose = ItemText(LUMO_COLUMN(dc, loanPurposeType, row), row);
    // A purchase or remortgage without debt consolidation takes the purpose
    // hit as a factor of its own; otherwise it joins the adverse credit.
    const bool plainPurpose = (nor_fof_reads::kPurposeType.Is(purpose, "PURCHASE") ||
                               nor_fof_reads::kPurposeType.Is(purpose, "REMORTGAGE")) &&
                              !debtConsolidation;
    // For a debt consolidation loan the purpose hit goes into the adverse product and so falls
    // under its cap; as a separate factor it is not capped.
    const double adverseFactor = plainPurpose ? 1.0 : purposeHit;
    const double purposeFactor = plainPurpose ? purposeHit : 1.0;

    const double legalCase = LUMO_COLUMN(dc, cLegalCaseHit, row).GetValue(row);
    const double priorArrears = LUMO_COLUMN(dc, cPriorMortgArrHit, row).GetValue(row);
    const double arrears = LUMO_COLUMN(dc, cArrearHit, row).GetValue(row);
    // A bankruptcy hit above 1.5 stands alone and uncapped, so 3 stays 3. Up to and including 1.5
    // the hits are multiplied and capped: 1.2 * 1.5 * 1.6 = 2.88 becomes 2.5.
    const double adverse =
        bankruptcy > 1.5 ? bankruptcy
                         : std::min(bankruptcy * legalCase * priorArrears * (debtConsolidation ? adverseFactor : 1.0),
                                    2.5);
    // The prior arrears are already in the adverse product, so only the excess is added: prior 1.2
    // and current 1.8 give 1.5, and 1.2 * 1.5 is 1.8 again. With a bankruptcy above 1.5 they are
    // not in it, and the current hit counts in full. The prior hit is a divisor and must not be 0.
    const double arrearsFactor = bankruptcy > 1.5 ? arrears : std::max(priorArrears, arrears) / priorArrears;

    // Called before the product is formed, which reads cOther1Hit to cOther5Hit further down.
    CalcFlaggedOtherHits(row, kOtherHitCount);

    // Left to right, in this order; the product is not tested against 0.
    double product = LUMO_COLUMN(dc, cBalloonHit, row).GetValue(row) *
                     LUMO_COLUMN(dc, cUnderwriterHit, row).GetValue(row) *
                     std::max(LUMO_COLUMN(dc, cCertificationHit, row).GetValue(row),
                              LUMO_COLUMN(dc, cEmploymentHit, row).GetValue(row)) *
                     purposeFactor;
    // The factors are split into two lists so that the adverse and arrears factors fall between
    // them. Floating-point products depend on their order, so moving a factor can change the last
    // digits of the total.
    const DataFieldDecimal* beforeAdverse[] = {
        &LUMO_COLUMN(dc, cIRHit, row), &LUMO_COLUMN(dc, cPropPurposeTypeHit, row), &LUMO_COLUMN(dc, cFTBHit, row),
        &LUMO_COLUMN(dc, cPayHolidayHit, row), &LUMO_COLUMN(dc, ctmp_PurRemHit, row)};
    for (const DataFieldDecimal* factor : beforeAdverse) product *= factor->GetValue(row);
    product *= adverse;
    product *= arrearsFactor;
    // The good performance adjustment comes last and lies outside the adverse cap, so it acts in
    // full even when that cap applies.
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
