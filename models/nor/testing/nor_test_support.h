/*
 * Gives tests of the Norwegian steps a chunk that is ready to run, one fully described loan and a
 * function that takes it through a scenario. The Chunk constructor adds the lists, defines the
 * columns, creates the calculated columns and binds the algorithm last. SetUpFixtureLoan then
 * writes the assumptions straight into the set, without running the derivation, and fills one row
 * of the table. A test can change cells or assumptions after that and call RunLoan, or call single
 * steps on the algorithm.
 */
#pragma once
// A small Norwegian chunk for the unit tests: a Norwegian assumption set with
// lists and spectra given as configuration elements, a Norwegian loan table
// with every column the Norwegian and default steps read, and the algorithm
// bound to both.
//
// The list columns carry display texts that differ from their item names, so
// that a step which compared display texts would miss.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/spectrum.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "engine/loan_fof_steps.h"
#include "models/common/testing/model_chunk.h"
#include "models/nor/algo_nor.h"

namespace nortest {

using namespace modeltest::datatypes;

using assumptions_test::SpectrumXml;

// The lists of the chunk: (code, items of name, ID and display text).
inline std::string ListXml(const std::string& code, const std::vector<loantabletest::ListItem>& items) {
    // Names and display texts are inserted without escaping, so they must not contain markup
    // characters.
    std::string xml = "<List><Code>" + code + "</Code><Items>";
    for (const auto& item : items)
        xml += "<Item><Name>" + item.name + "</Name><ID>" + std::to_string(item.id) + "</ID><Value>" + item.value +
               "</Value></Item>";
    return xml + "</Items></List>";
}

// The set comes from the base class and is therefore constructed before the table and the
// algorithm, which both keep to its address. A copy of a chunk would still refer to the set of the
// first one.
struct Chunk : modeltest::ChunkSet<AssumptionsNOR> {
    // Without the Norwegian columns, the four members for them stay null in the table, which lets
    // a test run the steps against a tape that lacks them.
    explicit Chunk(int rows = 1, bool withNorwegianColumns = true) : table(&set, rows), algo(&set) {
        // The list columns defined further down refer to these lists by their codes.
        List(ListXml("lstMortgageType", {{"REPAYMENT", 1, "Repayment"}, {"IO", 2, "Interest only"}}));
        List(ListXml("lstPurpose", {{"PURCHASE", 1, "Purchase"}, {"REMORTGAGE", 2, "Remortgage"},
                                    {"OTHER", 3, "Other"}}));
        List(ListXml("lstValuation", {{"FULL", 1, "Full"}, {"AVM", 2, "Automated"}, {"INDEX", 3, "Indexed"}}));
        List(ListXml("lstCertification", {{"VERIFIED", 1, "Verified"}, {"SELF_CERTIFIED", 2, "Self certified"},
                                          {"FAST_TRACK", 3, "Fast track"}}));
        List(ListXml("lstMIProvider", {{"None", 1, "No insurer"}, {"Insurer A", 2, "A"}}));
        // Pairs of data type and column name. The five list columns are left out because they also
        // need a list code, and the four Norwegian ones because they are optional.
        const std::vector<std::pair<int, std::string>> columns = {
            {kText, "loanID"}, {kText, "borrowerID"}, {kText, "propertyID"},
            {kDate, "loanDateOrig"}, {kDate, "loanMaturityDate"}, {kInteger, "loanTermOrig"},
            {kInteger, "loanTermMaturity"}, {kDecimal, "loanBalOrig"}, {kDecimal, "loanBalOrigAdj"},
            {kDecimal, "loanBalCurr"}, {kDecimal, "loanBalCurrAdj"}, {kDecimal, "loanPriorChargeAmt"},
            {kDecimal, "loanAssoLoanBalOrig"}, {kDecimal, "loanAssoLoanBalCurr"}, {kBoolean, "loanIsFlexible"},
            {kDecimal, "loanMaxDrawableAmt"}, {kInteger, "loanPayFreq"}, {kDecimal, "loanPayInstallment"},
            {kBoolean, "loanFlagBTL"}, {kBoolean, "loanFlagFTB"}, {kBoolean, "loanPayHoliday"},
            {kInteger, "loanIRType"}, {kDecimal, "loanIRMargin"}, {kInteger, "loanOriginator"},
            {kDecimal, "loanICR"}, {kDecimal, "loanArrsMonths"}, {kDecimal, "loanMIAttachmentFloor"},
            {kDecimal, "propValueOrig"}, {kDecimal, "propValueLatest"}, {kDate, "propValueDateLatest"}, {kDecimal, "propAVMValuationConfidence"},
            {kInteger, "propRegion2"}, {kText, "propPostCode"}, {kInteger, "propPurposeType"},
            {kDecimal, "propAVMValue"}, {kDate, "propAVMValuationDate"}, {kInteger, "propAVMProvider"},
            {kDecimal, "borrPrimaryGrossIncome"}, {kDecimal, "borrSecondaryGrossIncome"},
            {kInteger, "borrEmplType"}, {kDecimal, "guarGrossIncome"}, {kBoolean, "borrFlagBOIVA"},
            {kDecimal, "borrBOIVAYearDischarged"}, {kDecimal, "borrCCJValue_satisfied"},
            {kDecimal, "borrCCJValue_unsatisfied"}, {kInteger, "borrCCJNo_satisfied"},
            {kInteger, "borrCCJNo_unsatisfied"}, {kDecimal, "borrCCJYears"}, {kDecimal, "borrCCJSatisfiedYears"},
            {kDecimal, "borrPriorMortgageArr_upto6M"}, {kDecimal, "borrPriorMortgageArr_above6M"},
            {kText, "loanProductType"}, {kDecimal, "loanCurrCoupon"}, {kBoolean, "loanFlagDebtConsolidation"},
            {kBoolean, "loanFlagRTB"}, {kDecimal, "loanRTBPurchPrice"}, {kText, "loanRTBDiscountProtect"},
            {kDate, "loanRTBPurchDate"}, {kBoolean, "loanOther1"}, {kBoolean, "loanOther2"},
            {kBoolean, "loanOther3"}, {kBoolean, "loanOther4"}, {kBoolean, "loanOther5"},
            {kDate, "loanTeaserPeriodEndDate"}, {kDecimal, "loanWorstArrearsLast5yAmt"},
        };
        for (const auto& [code, name] : columns) loantabletest::Define(table, code, name);
        loantabletest::Define(table, kList, "loanMortgageType", "", "lstMortgageType");
        loantabletest::Define(table, kList, "loanPurposeType", "", "lstPurpose");
        loantabletest::Define(table, kList, "propValuationTypeLatest", "", "lstValuation");
        loantabletest::Define(table, kList, "borrCertificationType", "", "lstCertification");
        loantabletest::Define(table, kList, "loanMIProvider", "", "lstMIProvider");
        if (withNorwegianColumns) {
            loantabletest::Define(table, kDecimal, "propAVMValuationConfidLatest");
            loantabletest::Define(table, kInteger, "propAVMProviderLatest");
            loantabletest::Define(table, kDecimal, "borrPrimaryNetncome");
            loantabletest::Define(table, kDecimal, "borrSecondaryNetIncome");
        }
        // The calculated columns must exist before the steps write to them, and the algorithm is
        // bound when the table is complete.
        table.CreateCalculatedFields(0);
        algo.SetDataContainer(&table);
    }

    void List(const std::string& xml) { set.AddLookupList(Parse(xml)); }
    // Sets an input cell from its tape text, as a fresh chunk would read it
    // (an empty cell holds 0 or the empty text).
    void Cell(DataFieldBase* column, const std::string& text, int row = 0) {
        // An empty cell does not go through the text parser. A text column gets an empty string;
        // any other column, whether date, flag or list, gets the number 0.
        if (text.empty()) {
            if (auto* textColumn = dynamic_cast<DataFieldText*>(column))
                textColumn->SetString(row, "");
            else
                column->StoreNumber(row, 0.0);
        }
        // The column parses the text by its own type, so list columns take the item's name, such
        // as "REPAYMENT", and not its display text.
        column->SetText(text, row);
    }
    // Rebinds the chunk after a list or the postcode list was added.
    void Rebind() { algo.SetDataContainer(&table); }

    // Declared before the algorithm, so the table is destroyed after it.
    DataContainerNOR table;
    AlgoNOR algo;
};

// A per-scenario table of `rows` rows and scenario columns 0 to 6, every cell `value`.
inline Matrix2D Flat(int rows, double value) { return Matrix2D(static_cast<std::size_t>(rows), std::vector<double>(7, value)); }

// The one loan of the end-to-end fixture and the assumptions it meets, as the
// derivation leaves them (scenario 1; per-scenario tables run to scenario 6).
// Run 2020-01-01; the quarterly index from 2015 Q1 (row 1) to 2019 Q4 (row
// 20), region 2 at 100 + 2 x row; reference rate 0.02, prior charge margin
// 0.01. The loan: 2000000 lent on 2016-06-01 for 300 months (1800000 left)
// behind a prior charge of 200000, margin 0.015, coupon 0.035; valued 3000000
// on 2016-05-15 ("FULL"), postcode "0150 OSLO" (region 2), incomes 800000 and
// 0, "PURCHASE", "REPAYMENT", employment type 1, originator 1.
inline void SetUpFixtureLoan(Chunk& c, int row = 0) {
    // Each call sets these assumptions again, also when it is made for another row. A test's own
    // changes to them belong after its last call.
    AssumptionsNOR& a = c.set;
    a.aScenario = 1;
    a.aDateRun = Date("2020-01-01");
    // This and the next value are normally set by the derivation, so they are given by hand here.
    a.aToday = a.aDateRun;
    a.minDateDay_ = Date("1973-10-01").GetDayNumber();
    a.aIndexStartDate = Date("2015-01-01");
    a.aIndexEndDate = Date("2019-12-31");
    // Row 0 and column 0 are unused, since quarters and regions count from 1. Five years of four
    // quarters make the 20 rows.
    a.aIndexTable = Matrix2D(21, std::vector<double>(3, 0.0));
    for (int r = 1; r <= 20; ++r) {
        // Region 1 rises by 1 a quarter and region 2 by 2, so a lookup in the wrong region gives a
        // different ratio. The valuation of 2016-05-15 lies in the second quarter of 2016, row 6,
        // where region 2 stands at 112. Against 140 in row 20 that is a factor of 1.25.
        a.aIndexTable[static_cast<std::size_t>(r)][1] = 100 + r;
        a.aIndexTable[static_cast<std::size_t>(r)][2] = 100 + 2 * r;
    }
    // Must stay the index of the table's last row; it changes with the number of quarters above.
    a.indexTableLast_ = 20;
    a.aIndexCredit50 = true;
    a.aIndexCreditAppreciation = 0.5;
    a.aIndexCreditDepreciation = 1.0;
    a.aLIBOR = 0.02;
    a.aFirstChargeStablisedMargin = 0.01;
    a.aOrigTermDef = 300;
    a.aTaxPersonalAllowance = 50000;
    a.aTaxBasicRateThreshold = 200000;
    a.aTaxHigherRateThreshold = 600000;
    a.aTaxStartingRate = 0.1;
    a.aTaxBasicRate = 0.22;
    a.aTaxHigherRate = 0.35;
    a.aNIPrimaryThreshold = 1000;
    a.aNIAdditionalThreshold = 10000;
    a.aUpEarningLimit = 12000;
    a.aNIRateBelowUpEarningLimit = 0.08;
    a.aNIRateAboveUpEarningLimit = 0.02;
    a.aBorrDTIMinLimit = 0;
    a.aBorrDTIMaxLimit = 10;
    a.aBorrTotalNetIncomeMinLimit = 1000;
    a.aBorrDTIReplaceValue = 0.5;
    a.aMaxOLTV = 2;
    a.aMaxCLTV = 2;
    // Regions 1 to 3 all map to jumbo region 1, which is why only that one gets bands below.
    a.aRegionsToJRegions = {0, 1, 1, 1};
    // The collateral code equals the prime code and differs from the sub-prime one, so the loan
    // counts as prime.
    a.aTypeOfCollateral = 1;
    a.aTypeOfCollateral_PRIME = 1;
    a.aTypeOfCollateral_NCSUBPRIME = 2;
    a.aDefaultTable = Matrix2D(5, std::vector<double>(4, 0.02));
    // One cell differs from the rest, so a lookup that lands in another row or column returns 0.02
    // and not 0.03.
    a.aDefaultTable[3][2] = 0.03;
    a.aDefaultScen = std::vector<double>(7, 3.0);
    a.aDefaultTableArrears = Flat(4, 0.3);
    a.aPropertyHaircutCLTV = Matrix2D(3, std::vector<double>(7, 0.05));
    a.aPropertyHaircutOLTV = Matrix2D(3, std::vector<double>(7, 0.03));
    a.aUnderwriterHit = Flat(3, 1.1);
    a.aPurchaseIDX = 1;
    a.aRemortgageIDX = 2;
    a.aLoanPurposeHit = Flat(3, 1.05);
    // The remortgage row differs from the purchase row, so a change of the loan's purpose shows in
    // the result.
    a.aLoanPurposeHit[2] = std::vector<double>(7, 1.15);
    a.aEmploymentTypeHit = Flat(11, 1.1);
    // The values follow the employment groups of the derivation: codes 1 and 2 are group 1, code 4
    // is group 2, and the remaining codes keep 1.1 as group 3.
    a.aEmploymentTypeHit[1] = a.aEmploymentTypeHit[2] = std::vector<double>(7, 0.95);
    a.aEmploymentTypeHit[4] = std::vector<double>(7, 1.2);
    // Four certification codes, eleven employment codes and seven scenarios, all with the same
    // hit, so the certification code makes no difference until a test changes a cell.
    a.aCertificationTypeHit = Matrix3D(4, Flat(11, 1.3));
    a.aBTLHit = Flat(4, 1.4);
    // From here on, many hits are 1.0, the neutral value. A test can raise one of them and see its
    // effect alone.
    a.aDebtConsHit = a.aRTBHit = a.aPayHolidayHit = std::vector<double>(7, 1.0);
    a.aMortgageRepaymentType = Flat(3, 1.0);
    a.aBalloonRiskHit = Flat(4, 1.0);
    a.aCCJAmountHit = a.aCCJTimingHit = a.aBOTimingHit = Flat(7, 1.0);
    a.aPriorMtgArrs1to6Hit = a.aPriorMtgArrs7to12Hit = Flat(4, 1.0);
    a.aArrearHit = Flat(4, 1.0);
    a.aPayFreqHit = a.aPropertyPurposeHit = a.aSeasoningHit = Flat(4, 1.0);
    a.aIRHit = Flat(3, 1.04);
    a.aFTBHit = a.aPaymethodHit = a.aPropValuerHit = a.aAggressiveLendingHit = std::vector<double>(7, 1.0);
    a.aOther1Hit = a.aOther2Hit = a.aOther3Hit = a.aOther4Hit = a.aOther5Hit = std::vector<double>(7, 1.0);
    a.aMVDTable = Flat(3, 0.3);
    a.aMVDTable[2] = std::vector<double>(7, 0.4);
    // Jumbo region 1: values from 5000000 take the second band.
    a.aJRegions.assign(1, SpectrumClass(0));
    // Entry 0 is only a filler, so that the index equals the jumbo region. The new entry is made
    // for the two bands added next.
    a.aJRegions.emplace_back(2);
    a.aJRegions[1].AddBand("0", "1");
    a.aJRegions[1].AddBand("5000000", "2");
    // Row 2 holds a lower factor than row 1, so crossing into the second band is visible. The
    // fixture's 3000000 lies below the 5000000 where that band starts.
    a.aJumboAdj = Flat(3, 0.95);
    a.aJumboAdj[2] = std::vector<double>(7, 0.9);
    a.aMonthsCarry = std::vector<double>(7, 18);
    a.aMonthsCarryBTL = std::vector<double>(7, 24);
    a.aForeclosureCostVariable = std::vector<double>(7, 0.02);
    a.aForeclosureCostFixed = std::vector<double>(7, 20000);
    a.acInsurerFinancStrengthRating = 1;
    a.aMIIFSRPercent = Flat(3, 0.9);
    a.aMIORQPercent = Flat(3, 0.8);
    a.aMIProviderRating = {0, 0, 1};
    a.aMIGAttachmentCapPercentage = 0.8;
    a.aMIGMaxClaimAmtCoveredPercentage = 1;
    a.aServicerCreditRatioFoF = 1;
    a.aServicerCreditRatioLS = 1;
    // Each pair is a lower bound and a band ID. The loan alone gives 2000000 / 3000000 = 0.667,
    // which is in band 2. With the prior charge it is 2200000 / 3000000 = 0.733, which is in band
    // 3, so leaving out the prior charge changes the band.
    c.Spectrum("lstOLTVClass", {{0, 1}, {0.5, 2}, {0.7, 3}, {0.9, 4}});
    c.Spectrum("lstDTIClass", {{0, 1}, {0.15, 2}, {0.3, 3}});
    c.Spectrum("lstICRClass", {{0, 1}, {1.5, 2}});
    c.Spectrum("lstCurrentArrearsClass", {{0, 1}, {1, 2}, {3, 3}});
    // From 2016-06-01 to the run date are 43 months, which is past the bound of 36 and so in band
    // 2.
    c.Spectrum("lstSeasoning", {{0, 1}, {36, 2}});
    c.Spectrum("lstIOHitClass", {{0, 1}, {5, 2}, {10, 3}});
    c.Spectrum("lstPriorArrsClass1to6Class", {{0, 1}, {1, 2}});
    c.Spectrum("lstPriorArrsClass7to12Class", {{0, 1}, {1, 2}});
    c.List(ListXml("lstPostcode", {{"0150", 2, "Oslo sentrum"}, {"5003", 3, "Bergen"}}));
    // The constructor bound the algorithm before the postcode list existed, so it has to be bound
    // again.
    c.Rebind();

    DataContainerNOR& t = c.table;
    // The three identifiers are built from the row number, so loans in different rows share
    // neither borrower nor property unless a test makes them.
    c.Cell(t.loanID, "L" + std::to_string(row + 1), row);
    c.Cell(t.borrowerID, "B" + std::to_string(row + 1), row);
    c.Cell(t.propertyID, "P" + std::to_string(row + 1), row);
    c.Cell(t.loanDateOrig, "2016-06-01", row);
    // 25 years after the origination date, in agreement with the term of 300 months.
    c.Cell(t.loanMaturityDate, "2041-06-01", row);
    c.Cell(t.loanTermOrig, "300", row);
    c.Cell(t.loanTermMaturity, "252", row);
    c.Cell(t.loanBalOrig, "2000000", row);
    c.Cell(t.loanBalCurr, "1800000", row);
    // The adjusted balances are left at 0, so the amounts are found only in the unadjusted
    // columns.
    c.Cell(t.loanBalOrigAdj, "", row);
    c.Cell(t.loanBalCurrAdj, "", row);
    c.Cell(t.loanPriorChargeAmt, "200000", row);
    c.Cell(t.loanIRMargin, "0.015", row);
    // Equal to the reference rate of 0.02 plus the margin of 0.015.
    c.Cell(t.loanCurrCoupon, "0.035", row);
    c.Cell(t.loanMortgageType, "REPAYMENT", row);
    c.Cell(t.loanPurposeType, "PURCHASE", row);
    c.Cell(t.loanFlagDebtConsolidation, "N", row);
    c.Cell(t.loanFlagBTL, "N", row);
    c.Cell(t.loanICR, "", row);
    c.Cell(t.loanOriginator, "1", row);
    c.Cell(t.loanIRType, "1", row);
    c.Cell(t.loanPayFreq, "0", row);
    c.Cell(t.loanArrsMonths, "0", row);
    // Empty means 0, which is the ID of no item in the provider list.
    c.Cell(t.loanMIProvider, "", row);
    c.Cell(t.propValueLatest, "3000000", row);
    c.Cell(t.propValueDateLatest, "2016-05-15", row);
    c.Cell(t.propValuationTypeLatest, "FULL", row);
    c.Cell(t.propAVMValue, "", row);
    // The region is left empty, so region 2 can come only from the postcode: "0150" at its start
    // is the list entry with ID 2.
    c.Cell(t.propRegion2, "", row);
    c.Cell(t.propPostCode, "0150 OSLO", row);
    c.Cell(t.propPurposeType, "1", row);
    c.Cell(t.borrPrimaryGrossIncome, "800000", row);
    c.Cell(t.borrSecondaryGrossIncome, "0", row);
    c.Cell(t.borrSecondaryNetIncome, "", row);
    c.Cell(t.borrEmplType, "1", row);
    c.Cell(t.borrCertificationType, "VERIFIED", row);
    c.Cell(t.loanProductType, "PRIME", row);
    c.Cell(t.loanRTBPurchPrice, "", row);
    c.Cell(t.loanRTBDiscountProtect, "", row);
}

// The steps of a scenario in the framework's order, for one loan that is its
// own borrower, property and debt-to-income group.
inline void RunLoan(Chunk& c, int row = 0) {
    AlgoNOR& algo = c.algo;
    // A group of one: the group steps add up this row alone, even if the table holds more loans.
    const LoanGroup group{row};
    // The order matters, because the steps pass values on through the calculated columns. Terms
    // and group totals come first, then income and its ratio, then the property value and its
    // indexation, and the loan-to-value band after these.
    algo.CalcLoanPre(row);
    algo.CalcLoanTerm(row);
    algo.CalcGroupTotalBalBorr(group);
    // Takes the number of rows, not a loan or a group, so it covers the whole table even when a
    // single loan is run.
    algo.CalcPropertyGroups(c.table.RowCount());
    algo.CalcGroupTotalPropValueBorr(group);
    algo.CalcGroupTotalMDIBorr(group);
    algo.CalcNetIncome(row);
    algo.CalcDTIBorr(row);
    algo.CalcDTIClass(row);
    algo.CalcPropValueLatestAdj(row);
    algo.CalcPropIndex(row);
    algo.CalcIndexation(row);
    algo.CalcIndexedPropValue(row);
    algo.CalcLTVBand(row);
    // The frequency steps in the run's own order, so that a step the
    // engine adds is run here too.
    RunLoanFoFSteps(algo, row);
    // The steps from here on deal with the fall in property value and the recovery, and they come
    // after the default frequency steps.
    algo.CalcBaseMVD(row);
    algo.CalcJumboAdj(group);
    algo.CalcMVDHitTotal(row);
    algo.CalcMVDAdj(row);
    algo.CalcPropValuePostMVDAdj(row);
    algo.CalcLoanRecovery(row, true);
    // Comes last, after the recovery has been calculated for the same row.
    algo.CalcLoanRRAndLS(row);
}

}  // namespace nortest
