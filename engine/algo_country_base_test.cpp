/*
 * Runs the default steps of AlgoCountryBase on small in-memory tables of loans and compares the
 * calculated columns with values worked out by hand. A fixture builds the table, binds the input
 * columns and hands it to an algorithm that records which country hooks were called and in what
 * order. Steps read columns that earlier steps wrote, so a test either runs the steps in sequence
 * or writes those columns itself. Failures are tested by their exact text, since that text names
 * the assumption and the row. The foreclosure frequency tests share a second fixture with tables
 * set up for scenario 3.
 */
#include "config/testing/config_fragment.h"
#include "engine/algo_country_base.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/parallel_groups.h"
#include "core/spectrum.h"
#include "core/xml_dom.h"

namespace {

// Data type codes of the configuration's field definitions.
constexpr int kDecimal = 0;
constexpr int kInteger = 1;
constexpr int kDate = 2;
constexpr int kText = 3;
constexpr int kBoolean = 5;

// Reports nothing missing and derives nothing, so a test can set just the tables its step reads
// and leave the others empty.
class TestAssumptions : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}

    // A spectrum of inclusive lower bounds ("" opens the first band) and IDs.
    SpectrumClass* Spectrum(const std::vector<std::pair<std::string, std::string>>& bands) {
        // Ownership passes to the assumptions in RegisterSpectrum, so the returned pointer is only
        // borrowed. With bounds "", 0.25 and 0.5 a value of 0.35 falls into the second band.
        auto spectrum = std::make_unique<SpectrumClass>(static_cast<int>(bands.size()));
        for (const auto& [bound, id] : bands) spectrum->AddBand(bound, id);
        return RegisterSpectrum(std::move(spectrum));
    }

    // Takes the list as XML text and passes its root element on, so a test can show the codes,
    // names and IDs it relies on next to its checks.
    void AddList(const std::string& xml) {
        xmldom::SafeParser parser;
        AddLookupList(config_test::Fragment(parser.ParseMemory(xml, "list")->getDocumentElement()));
    }
};

// The three operations every country provides, doing nothing; every call of
// a hook is recorded by its slot.
class TestAlgo : public AlgoCountryBase {
public:
    using AlgoCountryBase::AlgoCountryBase;
    using AlgoCountryBase::CalcFlaggedOtherHits;

    // Slots in the order of the calls, added without a lock. Steps that loop on several threads
    // therefore need an algorithm that records nothing, such as QuietAlgo.
    std::vector<int> hooks;
    std::vector<LoanGroup> meanPropValueGroups;
    // CalcCountryFoFHits multiplies this into the hit product; 1.0 leaves the product as it is,
    // and a negative value lets a test provoke the failure for a product that is not positive.
    double countryHitFactor = 1.0;

    void SetCountryDataContainer(DataContainer*) override {}
    void CalcPropIndex(int) override {}
    void CalcLoanRecovery(int, bool) override {}

    void CalcLoanPreCountry(int row) override {
        Record(AlgoSlot::CalcLoanPreCountry);
        // The hook runs before the base fills the adjusted balances.
        seenBalOrigAdjNull = GetDataContainer()->loanBalOrigAdj->IsNull(row);
    }
    void CalcLoanPreCountryEnd(int) override { Record(AlgoSlot::CalcLoanPreCountryEnd); }
    // An override that replaces a default calculation records the call and then runs the base
    // version, so a test can check both the call and the result.
    void CalcMDI(int row) override {
        Record(AlgoSlot::CalcMDI);
        AlgoCountryBase::CalcMDI(row);
    }
    void CalcGroupMeanPropValue(const LoanGroup& group) override {
        Record(AlgoSlot::CalcGroupMeanPropValue);
        meanPropValueGroups.push_back(group);
        AlgoCountryBase::CalcGroupMeanPropValue(group);
    }
    void CalcGroupMeanPropValueCountry(const LoanGroup&) override {
        Record(AlgoSlot::CalcGroupMeanPropValueCountry);
    }
    void CalcGroupTotalBalBorrCountry(const LoanGroup&) override { Record(AlgoSlot::CalcGroupTotalBalBorrCountry); }
    void CalcGroupTotalPropValueBorrCountry(const LoanGroup&) override {
        Record(AlgoSlot::CalcGroupTotalPropValueBorrCountry);
    }
    void CalcGroupTotalMDIBorrCountry(const LoanGroup&) override { Record(AlgoSlot::CalcGroupTotalMDIBorrCountry); }
    void CalcIncomeTax(int row) override {
        Record(AlgoSlot::CalcIncomeTax);
        AlgoCountryBase::CalcIncomeTax(row);
    }
    void CalcLTV(int row) override {
        Record(AlgoSlot::CalcLTV);
        AlgoCountryBase::CalcLTV(row);
    }
    void CalcCountryFoFHits(int row) override {
        Record(AlgoSlot::CalcCountryFoFHits);
        // Changes the running product in place, the way a country adds factors of its own, so the
        // effect shows in the column that the base step checks afterwards.
        DataFieldDecimal& total = *GetDataContainer()->cFoFHitTotal;
        total.SetNumber(row, total.GetValue(row) * countryHitFactor);
    }
    void AdjustFoFAdjperLoan(int) override { Record(AlgoSlot::AdjustFoFAdjperLoan); }
    void CalcServicerCredit(int) override { Record(AlgoSlot::CalcServicerCredit); }

    // Stays false until CalcLoanPreCountry has run, so a true value also proves that the hook was
    // called.
    bool seenBalOrigAdjNull = false;

private:
    void Record(AlgoSlot slot) { hooks.push_back(static_cast<int>(slot)); }
};

// The recorder keeps plain integers, so expected slots are converted the same way before they are
// compared.
int Slot(AlgoSlot slot) { return static_cast<int>(slot); }

// The input columns the default steps read, with the types they expect.
const std::vector<std::pair<int, std::string>> kInputFields = {
    {kInteger, "rowNumber"},          {kText, "loanID"},
    {kText, "propertyID"},            {kText, "borrowerID"},
    {kDecimal, "loanBalOrig"},        {kDecimal, "loanBalCurr"},
    {kDecimal, "loanBalOrigAdj"},     {kDecimal, "loanBalCurrAdj"},
    {kDecimal, "loanAssoLoanBalOrig"}, {kDecimal, "loanAssoLoanBalCurr"},
    {kDecimal, "loanPriorChargeAmt"}, {kDecimal, "loanPayInstallment"},
    {kDecimal, "propValueOrig"},      {kDecimal, "propValueLatest"},
    {kDecimal, "borrPrimaryGrossIncome"}, {kDecimal, "borrSecondaryGrossIncome"},
    {kDecimal, "guarGrossIncome"},    {kDecimal, "loanOLTV"},
    {kDecimal, "loanCLTV"},           {kDecimal, "borrDTI"},
    {kDecimal, "loanArrsMonths"},     {kInteger, "loanPayFreq"},
    {kInteger, "loanTermOrig"},       {kInteger, "loanTermMaturity"},
    {kInteger, "loanOriginator"},     {kInteger, "loanDenominationCurrency"},
    {kInteger, "borrCertificationType"}, {kInteger, "borrEmplType"},
    {kInteger, "loanPurposeType"},    {kInteger, "loanMortgageType"},
    {kInteger, "loanIRType"},         {kInteger, "propPurposeType"},
    {kDate, "loanDateOrig"},          {kDate, "loanMaturityDate"},
    {kBoolean, "loanFlagFTB"},        {kBoolean, "loanPayHoliday"},
    {kBoolean, "loanOther1"},         {kBoolean, "loanOther2"},
};

class AlgoCountryBaseTest : public ::testing::Test {
protected:
    // A chunk of `rows` rows with every input column above except `skip`.
    void Build(int rows, const std::string& skip = "") {
        // Replaces the table of an earlier call; pointers to its columns must not be kept across
        // two calls.
        table = std::make_unique<DataContainer>(&assumptions, rows);
        table->CreateCalculatedFields(0);
        for (const auto& [type, name] : kInputFields) {
            // A skipped name is neither added nor bound, which is how a test gets a tape without
            // that column.
            if (name == skip) continue;
            table->BindInputField(name, table->AddInputField(type, name, "", ""));
            // Every cell starts as an empty tape cell.
            for (int row = 0; row < rows; ++row) table->GetField(name)->SetText("", row);
        }
        // The algorithm works on the table given here, so it has to be told of the new one before
        // a step runs.
        algo.SetDataContainer(table.get());
    }

    // Writes a cell as text, the way a tape delivers it, so the column's own type does the
    // conversion.
    void Set(const std::string& column, int row, const std::string& text) {
        table->GetField(column)->SetText(text, row);
    }
    double Get(const std::string& column, int row) const { return table->GetField(column)->GetNumber(row); }
    // Writes a calculated column directly, in place of the step that would normally fill it.
    void SetNumber(DataFieldDecimal* column, int row, double value) { column->SetNumber(row, value); }

    // Declared first because the algorithm and the table both take its address: members are built
    // in this order and destroyed in reverse, so it outlives both.
    TestAssumptions assumptions;
    TestAlgo algo{&assumptions};
    std::unique_ptr<DataContainer> table;
};

// --- Filing hooks, keys and the underwriter filter ---------------------------

TEST_F(AlgoCountryBaseTest, FilingSetsLoanCountAndExcludedBalanceIsCleared) {
    Build(2);
    Set("loanBalCurr", 0, "500");
    Set("loanBalCurr", 1, "600");
    algo.IncludeLoan(0);
    algo.ExcludeLoan(1);
    EXPECT_EQ(table->cLoanCount->GetInt(0), 1);
    EXPECT_EQ(table->cLoanCount->GetInt(1), 0);
    // The step is called for both rows, but just the excluded loan loses its balance: 500 stays
    // and 600 becomes 0.
    algo.ClearExcludedLoanBal(0);
    algo.ClearExcludedLoanBal(1);
    EXPECT_EQ(Get("loanBalCurr", 0), 500.0);
    EXPECT_EQ(Get("loanBalCurr", 1), 0.0);
}

TEST_F(AlgoCountryBaseTest, EveryGroupingKeyIsTheBorrower) {
    Build(1);
    Set("borrowerID", 0, "B7");
    // A property that differs from the borrower shows that the property key does not come from
    // this column: the expected key is B7, not P3.
    Set("propertyID", 0, "P3");
    EXPECT_EQ(algo.GetDTIGroupKey(0), "B7");
    EXPECT_EQ(algo.GetBorrowerGroupKey(0), "B7");
    EXPECT_EQ(algo.GetPropertyGroupKey(0), "B7");
    EXPECT_EQ(algo.GetLogicalGroupKey(0), "");
}

TEST_F(AlgoCountryBaseTest, UnderwriterFilterComparesTheOriginatorsItemName) {
    Build(2);
    // The cell holds an item's ID, while the filter holds names; the list lstUnderwriter connects
    // the two.
    Set("loanOriginator", 0, "1");
    Set("loanOriginator", 1, "2");
    // No filter names: false without looking for the list.
    EXPECT_FALSE(algo.get_UW_FILTER_RESULT(0));

    // From here on the step has to look up the list, which has not been added yet, so the next
    // call must throw.
    assumptions.underwriterFilterNames_ = {"Other", "BankB"};
    try {
        algo.get_UW_FILTER_RESULT(0);
        FAIL() << "a run with filter names needs the list";
    } catch (const std::out_of_range& e) {
        // This is the wording of Microsoft's std::map::at. The text is compared exactly, so a
        // change in how the list is found must keep it.
        EXPECT_STREQ(e.what(), "invalid map<K, T> key");
    }

    assumptions.AddList(
        "<List><Code>lstUnderwriter</Code><Items>"
        "<Item><Name>BankA</Name><ID>1</ID></Item><Item><Name>BankB</Name><ID>2</ID></Item>"
        "</Items></List>");
    // ID 1 resolves to BankA, which is not among the filter names; ID 2 resolves to BankB, which
    // is.
    EXPECT_FALSE(algo.get_UW_FILTER_RESULT(0));
    EXPECT_TRUE(algo.get_UW_FILTER_RESULT(1));
}

// --- Property groups and borrower totals -------------------------------------

TEST_F(AlgoCountryBaseTest, PropertyValueIsSpreadOverThePropertysLoans) {
    Build(4);
    // Property "b": two loans of 100 at origination, one latest value.
    Set("propertyID", 0, "b");
    Set("propValueOrig", 0, "100");
    Set("propValueLatest", 0, "120");
    // Both loans state the same original value of 100, and each ends up with 100 / 2 = 50, so that
    // the property counts once when the rows are added up.
    Set("propertyID", 1, "b");
    Set("propValueOrig", 1, "100");
    // Properties "A" and "a" hold one loan each.
    Set("propertyID", 2, "a");
    Set("propValueOrig", 2, "80");
    Set("propValueLatest", 2, "90");
    // Differs from the row before only in case and has no values. It must form its own group, and
    // its mean stays 0.
    Set("propertyID", 3, "A");

    algo.CalcPropertyGroups(4);

    EXPECT_EQ(Get("cMeanPropValueOrig", 0), 50.0);
    EXPECT_EQ(Get("cMeanPropValueOrig", 1), 50.0);
    EXPECT_EQ(Get("cMeanPropValueLatest", 0), 120.0);  // the only loan with a latest value
    // The row without a latest value gets 0 and not a share of the 120, so the sum over the
    // property is still 120.
    EXPECT_EQ(Get("cMeanPropValueLatest", 1), 0.0);
    EXPECT_EQ(Get("cMeanPropValueOrig", 2), 80.0);    // a single loan keeps its value
    EXPECT_EQ(Get("cMeanPropValueLatest", 2), 90.0);
    EXPECT_EQ(Get("cMeanPropValueOrig", 3), 0.0);

    // Ascending byte order of the property, each group's two hooks in turn.
    const std::vector<LoanGroup> order{{3}, {2}, {0, 1}};
    // In byte order "A" comes before "a" and "a" before "b", which gives row 3, then row 2, then
    // rows 0 and 1 together.
    EXPECT_EQ(algo.meanPropValueGroups, order);
    const int mean = Slot(AlgoSlot::CalcGroupMeanPropValue);
    const int country = Slot(AlgoSlot::CalcGroupMeanPropValueCountry);
    EXPECT_EQ(algo.hooks, (std::vector<int>{mean, country, mean, country, mean, country}));

    // A borrower holding both loans of property "b" holds its value once.
    SetNumber(table->cTotalBalCurrLoan, 0, 70);
    SetNumber(table->cTotalBalCurrLoan, 1, 30);
    // Drops the property hooks recorded so far, so that the last check sees the borrower step
    // alone.
    algo.hooks.clear();
    // Adds up the shares written by CalcPropertyGroups: 50 + 50 = 100 at origination and 120 + 0 =
    // 120 for the latest value. Without that earlier step there would be nothing to add.
    algo.CalcGroupTotalPropValueBorr({0, 1});
    for (int row : {0, 1}) {
        EXPECT_EQ(Get("cTotalPropValueOrigBorr", row), 100.0);
        EXPECT_EQ(Get("cTotalPropValueLatestBorr", row), 120.0);
    }
    // The loan weight is the loan's own current balance, here the 70 and 30 set above.
    EXPECT_EQ(Get("cLoanCharWT", 0), 70.0);
    EXPECT_EQ(Get("cLoanCharWT", 1), 30.0);
    EXPECT_EQ(Get("cPropCharWT", 0), 120.0);  // the latest value when positive
    EXPECT_EQ(Get("cPropCharWT", 1), 50.0);   // else the value at origination
    EXPECT_EQ(algo.hooks, std::vector<int>{Slot(AlgoSlot::CalcGroupTotalPropValueBorrCountry)});
}

// The base steps alone, recording nothing: their loops may run on any thread.
class QuietAlgo : public AlgoCountryBase {
public:
    using AlgoCountryBase::AlgoCountryBase;
    void SetCountryDataContainer(DataContainer*) override {}
    void CalcPropIndex(int) override {}
    void CalcLoanRecovery(int, bool) override {}
};

// Checks that the grouping gives identical results however many threads share the work, with
// enough rows to form 1002 properties.
TEST_F(AlgoCountryBaseTest, ManyPropertiesSpreadTheirValuesAlikeOnAnyNumberOfThreads) {
    // Rows r, r + 1000 and r + 2000 share property "P<r>" (r < 1000), whose
    // values are r + 0.5, r + 1000.5 and r + 2000.5: each loan carries a
    // third of its own value. Rows 3000 and 3001 are a property of one loan.
    constexpr int kRows = 3002;
    Build(kRows);
    for (int row = 0; row < kRows; ++row) {
        Set("propertyID", row, row < 3000 ? "P" + std::to_string(row % 1000) : "Q");
        // Halves have an exact binary form, so the expected thirds can be compared for equality,
        // without a tolerance.
        Set("propValueOrig", row, std::to_string(row) + ".5");
    }
    // Overwrites the "Q" given in the loop, so rows 3000 and 3001 are two properties with one loan
    // each.
    Set("propertyID", 3001, "R");
    QuietAlgo quiet(&assumptions);
    quiet.SetDataContainer(table.get());
    for (int threads : {1, 4, 8}) {
        parallel_groups::SetThreadCount(threads);
        // Clears the results of the previous round; otherwise values left over from one thread
        // would let a failing round with more threads pass.
        for (int row = 0; row < kRows; ++row) table->cMeanPropValueOrig->SetNumber(row, 0.0);
        quiet.CalcPropertyGroups(kRows);
        // Rows 1, 1001 and 2001 share "P1" and expect 1.5 / 3, 1001.5 / 3 and 2001.5 / 3. The
        // assertion stops at the first wrong row, and its message gives the thread count and the
        // row.
        for (int row = 0; row < 3000; ++row)
            ASSERT_EQ(Get("cMeanPropValueOrig", row), (row + 0.5) / 3) << threads << " " << row;
        EXPECT_EQ(Get("cMeanPropValueOrig", 3000), 3000.5) << threads;
        EXPECT_EQ(Get("cMeanPropValueOrig", 3001), 3001.5) << threads;
    }
    // The thread count is set outside the fixture and outlasts the test, so it is set to 0 again
    // for the tests that follow.
    parallel_groups::SetThreadCount(0);
}

// Checks that a borrower's sums are written to each of the loans, not just to one, because later
// steps read them row by row.
TEST_F(AlgoCountryBaseTest, BorrowerBalanceAndInstalmentTotalsReachEveryRow) {
    Build(3);
    const double balOrig[] = {1000, 500, 250};
    const double prior[] = {10, 0, 5};
    const double balCurr[] = {900, 400, 200};
    const double assoOrig[] = {50, 0, 0};
    const double assoCurr[] = {40, 0, 0};
    const double mdi[] = {100, 200, 50};
    for (int row = 0; row < 3; ++row) {
        SetNumber(table->cTotalBalOrigLoan, row, balOrig[row]);
        // std::to_string writes six decimals, which is exact for these whole amounts.
        Set("loanPriorChargeAmt", row, std::to_string(prior[row]));
        SetNumber(table->cTotalBalCurrLoan, row, balCurr[row]);
        Set("loanAssoLoanBalOrig", row, std::to_string(assoOrig[row]));
        Set("loanAssoLoanBalCurr", row, std::to_string(assoCurr[row]));
        SetNumber(table->cMDI, row, mdi[row]);
    }
    algo.CalcGroupTotalBalBorr({0, 1, 2});
    algo.CalcGroupTotalMDIBorr({0, 1, 2});
    for (int row = 0; row < 3; ++row) {
        // 1000 + 500 + 250 = 1750; the prior charges of 10 + 0 + 5 are kept apart in their own
        // total.
        EXPECT_EQ(Get("cTotalBalOrigBorr", row), 1750.0);
        EXPECT_EQ(Get("cTotalPriorChargeAmtBorr", row), 15.0);
        EXPECT_EQ(Get("cTotalBalCurrBorr", row), 1500.0);
        EXPECT_EQ(Get("cTotalAssoLoanBalOrig", row), 50.0);
        EXPECT_EQ(Get("cTotalAssoLoanBalCurr", row), 40.0);
        // Equals the total at origination, 1750, which here is above the current total of 900 +
        // 400 + 200 = 1500.
        EXPECT_EQ(Get("cMaxCreditLine", row), 1750.0);
        EXPECT_EQ(Get("cTotalMDIBorr", row), 350.0);
    }
    // One record per borrower: its last row.
    EXPECT_EQ(Get("cOneRecordBorr", 0), 0.0);
    // Marking a single row lets a sum over rows count the borrower once, although the totals are
    // repeated on each row.
    EXPECT_EQ(Get("cOneRecordBorr", 1), 0.0);
    EXPECT_EQ(Get("cOneRecordBorr", 2), 1.0);
    EXPECT_EQ(algo.hooks, (std::vector<int>{Slot(AlgoSlot::CalcGroupTotalBalBorrCountry),
                                            Slot(AlgoSlot::CalcGroupTotalMDIBorrCountry)}));
}

// --- Loan preparation and terms ----------------------------------------------

TEST_F(AlgoCountryBaseTest, LoanPreFillsBalancesKeysAndSeasoningBetweenItsHooks) {
    Build(1);
    assumptions.aDateRun = Date("2020-01-31");
    Set("loanID", 0, "L1");
    Set("loanBalOrig", 0, "1000");
    Set("loanBalCurr", 0, "800");
    // Differs from the current balance of 800, so the checks can tell whether the given adjusted
    // balance was kept or replaced.
    Set("loanBalCurrAdj", 0, "700");
    Set("loanAssoLoanBalOrig", 0, "50");
    Set("loanAssoLoanBalCurr", 0, "40");
    Set("loanDateOrig", 0, "2019-01-31");

    algo.CalcLoanPre(0);

    EXPECT_TRUE(algo.seenBalOrigAdjNull);
    EXPECT_EQ(Get("loanBalOrigAdj", 0), 1000.0);
    EXPECT_EQ(Get("loanBalCurrAdj", 0), 700.0);  // present: kept
    // The adjusted balance plus the associated loan: 1000 + 50 here, and 700 + 40 = 740 for the
    // current balance. The 740 shows that the adjusted 700 is used and not the 800.
    EXPECT_EQ(Get("cTotalBalOrigLoan", 0), 1050.0);
    EXPECT_EQ(Get("cTotalBalCurrLoan", 0), 740.0);
    // Without a property or borrower on the tape the loan ID takes their place, so such a loan
    // forms a group of its own and is not pooled with other loans lacking a key.
    EXPECT_EQ(table->GetField("propertyID")->GetText(0), "L1");
    EXPECT_EQ(table->GetField("borrowerID")->GetText(0), "L1");
    // The filled-in text does not clear the null mark, so IsNull still tells that the tape gave no
    // borrower.
    EXPECT_TRUE(table->GetField("borrowerID")->IsNull(0));  // the text only
    // 2019-01-31 to 2020-01-31 is 365 days. A month counts as 365.25 / 12 = 30.4375 days, which
    // gives about 11.99 months, not rounded.
    EXPECT_DOUBLE_EQ(Get("cRptSeasoning", 0), 365 / 30.4375);
    EXPECT_EQ(algo.hooks,
              (std::vector<int>{Slot(AlgoSlot::CalcLoanPreCountry), Slot(AlgoSlot::CalcLoanPreCountryEnd)}));
}

TEST_F(AlgoCountryBaseTest, MonthCountsAndInstalments) {
    struct Case {
        const char* what;
        const char* payFreq;
        const char* instalment;
        const char* termOrig;
        const char* dateOrig;
        const char* maturity;
        double rate;      // cEffectiveLoanIR
        double balance;   // cTotalBalOrigLoan
        // The term already in the column before the step, needed to show that it survives when a
        // date is missing.
        double otmBefore;
        // Expected values. The instalment is monthly: 900 every 3 months is 300, and 120000 over
        // 240 months without interest is 500. For the annuity, 12 % a year is 1 % a month, so 1200
        // over 12 months costs about 106.62.
        double mdi, otm, rtm;
    };
    // Run date 2020-01-31; 2020 is a leap year.
    const Case cases[] = {
        {"instalment per payment period", "3", "900", "240", "", "", 0.05, 120000, 0, 300, 240, 0},
        {"no instalment, no rate", "0", "", "240", "", "", 0.0, 120000, 0, 500, 240, 0},
        {"annuity at 1% a month", "", "", "12", "", "", 0.12, 1200,
         0, 1200 * 0.01 / (1 - std::pow(1.01, -12)), 12, 0},
        {"46 days round to 2 months", "", "", "", "2020-01-01", "2020-02-16", 0, 0, 0, 0, 2, 1},
        // 16 days to maturity round to 1 month, 15 days to none.
        {"45 days round to 1 month", "", "", "", "2020-01-01", "2020-02-15", 0, 0, 0, 0, 1, 0},
        {"remaining term from the run date", "", "", "", "2019-04-01", "2020-04-01", 0, 0, 0, 0, 12, 2},
        {"missing dates keep the term", "", "", "", "2019-04-01", "", 0, 0, 7, 0, 7, 0},
        {"no term left", "", "", "0", "", "", 0.03, 1000, 0, 0, 0, 0},
    };
    // One row per case, so that the cases cannot affect each other through their columns.
    Build(static_cast<int>(std::size(cases)));
    // Remaining terms count from this date. To 2020-02-16 it is 16 days, 16 / 30.4375 = 0.53,
    // rounded to 1; to 2020-02-15 it is 15 days, 0.49, rounded to 0. To 2020-04-01 it is 61 days,
    // which is 2 months.
    assumptions.aDateRun = Date("2020-01-31");
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const Case& c = cases[row];
        Set("loanPayFreq", row, c.payFreq);
        Set("loanPayInstallment", row, c.instalment);
        Set("loanTermOrig", row, c.termOrig);
        Set("loanDateOrig", row, c.dateOrig);
        Set("loanMaturityDate", row, c.maturity);
        SetNumber(table->cEffectiveLoanIR, row, c.rate);
        SetNumber(table->cTotalBalOrigLoan, row, c.balance);
        SetNumber(table->cOTM, row, c.otmBefore);
        // Starts at a value that no case expects, so an expected remaining term of 0 proves that
        // the step wrote it.
        SetNumber(table->cRTM, row, 99);
        algo.CalcLoanTerm(row);
        // The annuity goes through std::pow, so the instalment gets a tolerance; the month counts
        // are whole numbers and must match exactly.
        EXPECT_NEAR(Get("cMDI", row), c.mdi, 1e-9) << c.what;
        EXPECT_EQ(Get("cOTM", row), c.otm) << c.what;
        EXPECT_EQ(Get("cRTM", row), c.rtm) << c.what;
    }
    // CalcMDI is called once per loan, also for loans with a given instalment or with no term
    // left.
    EXPECT_EQ(algo.hooks, std::vector<int>(std::size(cases), Slot(AlgoSlot::CalcMDI)));
}

// --- Income and debt-to-income ------------------------------------------------

TEST_F(AlgoCountryBaseTest, DebtToIncomeFromTheTapeOrFromNetIncome) {
    Build(4);
    // The first band is open downwards, so a ratio of 0 still gets class 1.
    assumptions.lstDTIClass = assumptions.Spectrum({{"", "1"}, {"0.25", "2"}, {"0.5", "3"}});
    // Row 0: a given ratio. Row 1: ratio 0 and no positive income.
    // Row 2: net income 36000 a year, a negative second income.
    // Row 3: a negative given ratio falls back to income and is floored.
    Set("borrDTI", 0, "0.35");
    Set("borrDTI", 1, "0");
    Set("borrPrimaryGrossIncome", 1, "-100");
    Set("borrPrimaryGrossIncome", 2, "36000");
    Set("borrSecondaryGrossIncome", 2, "-5000");
    Set("guarGrossIncome", 2, "1000");
    Set("borrDTI", 3, "-1");
    Set("borrPrimaryGrossIncome", 3, "12000");
    // The negative instalment total on row 3 would give -500 / (12000 / 12) = -0.5, which is what
    // the floor has to catch.
    for (int row = 0; row < 4; ++row) SetNumber(table->cTotalMDIBorr, row, row == 3 ? -500 : 900);

    for (int row = 0; row < 4; ++row) {
        // The order matters: the ratio reads the net income and the class reads the ratio.
        algo.CalcNetIncome(row);
        algo.CalcDTIBorr(row);
        algo.CalcDTIClass(row);
    }
    EXPECT_EQ(Get("cDTIBorr", 0), 0.35);
    EXPECT_EQ(Get("cDTIClass", 0), 2.0);
    EXPECT_EQ(Get("cDTIBorr", 1), 0.0);
    EXPECT_EQ(Get("cNetPriBorrIncome", 1), 0.0);
    // With a ratio of 0 and no income there is nothing to divide by; the result is 0 and the class
    // the lowest one.
    EXPECT_EQ(Get("cDTIClass", 1), 1.0);
    EXPECT_EQ(Get("cNetSecBorrIncome", 2), 0.0);
    EXPECT_EQ(Get("cNetGuarIncome", 2), 1000.0);
    // 36000 a year is 3000 a month and 900 / 3000 = 0.3, which is class 2. The guarantor's 1000 is
    // kept as net income but is not part of this divisor.
    EXPECT_DOUBLE_EQ(Get("cDTIBorr", 2), 900 / (36000.0 / 12));
    EXPECT_EQ(Get("cDTIClass", 2), 2.0);
    EXPECT_EQ(Get("cDTIBorr", 3), 0.0);
    EXPECT_EQ(algo.hooks, std::vector<int>(4, Slot(AlgoSlot::CalcIncomeTax)));
}

// --- Indexation and loan-to-value --------------------------------------------

TEST_F(AlgoCountryBaseTest, IndexationAndLoanToValue) {
    Build(2);
    // Half of a gain is credited but the whole of a loss: an index up 10 % gives 1 + 0.1 * 0.5 =
    // 1.05, an index down 20 % gives 0.8.
    assumptions.aIndexCreditAppreciation = 0.5;
    assumptions.aIndexCreditDepreciation = 1.0;
    // A separate credit for the value used in the jumbo test: the same 10 % gain gives 1 + 0.1 *
    // 0.8 = 1.08. A loss gives 0.8 in both.
    assumptions.aIndexCreditAppreciationJHTest = 0.8;
    assumptions.lstOLTVClass = assumptions.Spectrum({{"", "1"}, {"0.6", "2"}, {"0.85", "3"}});
    // Row 0 gained 10 % on its index, row 1 lost 20 %.
    SetNumber(table->cIndexOrig, 0, 100);
    SetNumber(table->cIndexClose, 0, 110);
    SetNumber(table->cIndexOrig, 1, 100);
    SetNumber(table->cIndexClose, 1, 80);
    Set("propValueLatest", 0, "1000");
    Set("propValueLatest", 1, "1000");
    // Row 0 has no original ratio and no original property value, so the ratio is worked out as
    // 800 / 1000, with the latest value as divisor.
    Set("loanBalOrigAdj", 0, "800");
    Set("loanCLTV", 0, "0.9");
    Set("loanOLTV", 1, "0.5");
    Set("loanBalCurrAdj", 1, "600");
    Set("loanAssoLoanBalCurr", 1, "100");
    Set("loanPriorChargeAmt", 1, "100");

    for (int row = 0; row < 2; ++row) {
        // Each step reads the previous one's result: the index factor, then the indexed value,
        // then the ratios built on it.
        algo.CalcIndexation(row);
        algo.CalcIndexedPropValue(row);
        algo.CalcLTVBand(row);
    }
    EXPECT_DOUBLE_EQ(Get("cIndexation", 0), 1.05);
    EXPECT_DOUBLE_EQ(Get("cIndexationForJH", 0), 1.08);
    EXPECT_EQ(Get("cPropIndexCredit", 0), 0.5);
    EXPECT_DOUBLE_EQ(Get("cIndexation", 1), 0.8);
    EXPECT_DOUBLE_EQ(Get("cIndexationForJH", 1), 0.8);
    EXPECT_DOUBLE_EQ(Get("cIndexedPropValue", 0), 1050.0);
    EXPECT_DOUBLE_EQ(Get("cIndexedPropValueForJH", 0), 1080.0);
    EXPECT_DOUBLE_EQ(Get("cOLTV", 0), 0.8);
    // 0.8 lies between the bounds 0.6 and 0.85 and so belongs to band 2.
    EXPECT_EQ(Get("cOLTVBand", 0), 2.0);
    EXPECT_EQ(Get("cCLTV", 0), 0.9);
    // Indexing changes the property value and not the debt, so the given ratio of 0.9 is divided
    // by 1.05, about 0.857.
    EXPECT_DOUBLE_EQ(Get("cCLTVIndexed", 0), 0.9 / 1.05);
    EXPECT_EQ(Get("cOLTV", 1), 0.5);
    // No current ratio is given, so it adds up the debt: (600 + 100 associated + 100 prior charge)
    // / 1000 = 0.8.
    EXPECT_DOUBLE_EQ(Get("cCLTV", 1), 0.8);
    EXPECT_EQ(Get("cOLTVBand", 1), 1.0);
    EXPECT_EQ(algo.hooks, std::vector<int>(2, Slot(AlgoSlot::CalcLTV)));
}

// --- Foreclosure frequency -----------------------------------------------------

class FoFTest : public AlgoCountryBaseTest {
protected:
    // Sets up the smallest tables that still tell the indices apart. Scenario 3 is the last entry
    // of each scenario row, so a shorter row leads to a failed look-up.
    void SetUp() override {
        Build(8);
        assumptions.aScenario = 3;
        // First index the OLTV band, second the DTI class; row and column 0 are fillers because
        // the classes start at 1.
        assumptions.aDefaultTable = {{0, 0, 0}, {0, 0.02, 0.03}, {0, 0.04, 0.05}};
        // Multiplier by scenario: scenario 3 takes 2.5.
        assumptions.aDefaultScen = {0, 1, 2, 2.5};
        assumptions.aDefaultTableArrears = {{0, 0, 0, 0}, {0, 0, 0, 0.3}, {0, 0, 0, 0.6}};
        // Loans below 2 months in arrears get band 1, others band 2, which is the first index of
        // the table above.
        assumptions.lstCurrentArrearsClass = assumptions.Spectrum({{"", "1"}, {"2", "2"}});
    }

    // Runs one step on one row and demands the exact message. The flag separates the two kinds of
    // failure: out_of_range for an index beyond a table, runtime_error for a missing spectrum or a
    // failed calculation.
    void ExpectFailure(void (TestAlgo::*step)(int), int row, const std::string& text, bool outOfRange) {
        try {
            (algo.*step)(row);
            ADD_FAILURE() << "no failure for " << text;
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(outOfRange) << text;
            EXPECT_EQ(e.what(), text);
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(outOfRange) << text;
            EXPECT_EQ(e.what(), text);
        }
    }
};

TEST_F(FoFTest, BaseFrequencyFromTheDefaultTables) {
    // OLTV band 1.6 is taken to the nearest band, 2.
    SetNumber(table->cOLTVBand, 0, 1.6);
    SetNumber(table->cDTIClass, 0, 1);
    SetNumber(table->cOLTVBand, 1, 1);
    SetNumber(table->cDTIClass, 1, 2);
    // Three months fall into arrears band 2, so the arrears frequency is the 0.6 of scenario 3.
    Set("loanArrsMonths", 1, "3");
    algo.CalcBaseFoF(0);
    algo.CalcBaseFoF(1);
    // The frequency before the scenario multiplier: band 2 and class 1 give 0.04, and 0.04 * 2.5 =
    // 0.1 is the base frequency.
    EXPECT_EQ(Get("cBaseFoFPriorSS", 0), 0.04);
    EXPECT_DOUBLE_EQ(Get("cBaseFoF", 0), 0.1);
    EXPECT_EQ(Get("cBaseFoFWithArrears", 0), 0.0);
    // Band 1 and class 2 give 0.03, times 2.5 is 0.075; the arrears value is kept in its own
    // column and does not replace it.
    EXPECT_DOUBLE_EQ(Get("cBaseFoF", 1), 0.075);
    EXPECT_EQ(Get("cBaseFoFWithArrears", 1), 0.6);
}

TEST_F(FoFTest, LookUpsOutsideTheTablesNameTheAssumptionAndTheRow) {
    // The guarded tables.
    SetNumber(table->cOLTVBand, 7, 5);
    ExpectFailure(&TestAlgo::CalcBaseFoF, 7, "ASSUMPTION,aDefaultTable or aDefaultScen,Loan: 7", true);
    // A negative band has to fail just like one beyond the end, and not wrap round to a large
    // index.
    SetNumber(table->cOLTVBand, 6, -1);
    ExpectFailure(&TestAlgo::CalcBaseFoF, 6, "ASSUMPTION,aDefaultTable or aDefaultScen,Loan: 6", true);
    // A loan in arrears whose arrears table is missing, or too short for its
    // band, is told by that table's name, not by the default table's.
    SetNumber(table->cOLTVBand, 5, 1);
    SetNumber(table->cDTIClass, 5, 1);
    Set("loanArrsMonths", 5, "3");
    // Holds rows 0 and 1 while three months in arrears need row 2. Band and class are valid, so
    // the default table cannot be the one that fails.
    assumptions.aDefaultTableArrears = {{0, 0, 0, 0}, {0, 0, 0, 0.3}};
    ExpectFailure(&TestAlgo::CalcBaseFoF, 5, "ASSUMPTION,aDefaultTableArrears,Loan: 5", true);
    assumptions.aDefaultTableArrears.clear();
    ExpectFailure(&TestAlgo::CalcBaseFoF, 5, "ASSUMPTION,aDefaultTableArrears,Loan: 5", true);
    // Has a row for code 0 only, so originator 1 is just past the end.
    assumptions.aUnderwriterHit = {{1, 1, 1, 1}};
    Set("loanOriginator", 2, "1");
    ExpectFailure(&TestAlgo::CalcUnderwriterHit, 2, "ASSUMPTION,aUnderwriterHit,Loan: 2", true);

    // Tables read without a bounds test by the original steps.
    assumptions.aFXHit = {{1, 1, 1, 1}};
    Set("loanDenominationCurrency", 1, "4");
    ExpectFailure(&TestAlgo::CalcFXHit, 1, "ASSUMPTION,aFXHit,Loan: 1", true);
    assumptions.aCertificationTypeHit = {{{1, 1}}};  // no entry for scenario 3
    ExpectFailure(&TestAlgo::CalcEmploymentHit, 3, "ASSUMPTION,aCertificationTypeHit,Loan: 3", true);
    assumptions.aPaymethodHit = {1, 1};  // no entry for scenario 3
    ExpectFailure(&TestAlgo::CalcPaymethodHit, 4, "ASSUMPTION,aPaymethodHit,Loan: 4", true);
    // No test data sets this table, so it is empty and even the first region fails.
    ExpectFailure(&TestAlgo::CalcBaseMVD, 5, "ASSUMPTION,aMVDTable,Loan: 5", true);

    // Unset spectra.
    ExpectFailure(&TestAlgo::CalcLTVBand, 0, "ASSUMPTION,lstOLTVClass,Loan: 0", false);
    // A spectrum that was not set fails as a runtime_error, unlike an index outside a table.
    ExpectFailure(&TestAlgo::CalcSeasoningHit, 0, "ASSUMPTION,lstSeasoning,Loan: 0", false);
    // Takes back the spectrum set in SetUp. The loan needs months in arrears for the spectrum to
    // matter and a valid OLTV band so that the default table is not what fails.
    assumptions.lstCurrentArrearsClass = nullptr;
    Set("loanArrsMonths", 0, "1");
    SetNumber(table->cOLTVBand, 0, 1);
    ExpectFailure(&TestAlgo::CalcBaseFoF, 0, "ASSUMPTION,lstCurrentArrearsClass,Loan: 0", false);
}

TEST_F(FoFTest, HitStepsReadTheirTablesByCodeAndScenario) {
    assumptions.aUnderwriterHit = {{0, 0, 0, 0}, {0, 0, 0, 1.1}};
    // Three indices: certification type, employment type, scenario. The 1.3 is found only with 1,
    // 1 and 3 in that order.
    assumptions.aCertificationTypeHit = {{{0, 0, 0, 0}}, {{0, 0, 0, 0}, {0, 0, 0, 1.3}}};
    assumptions.aEmploymentTypeHit = {{0, 0, 0, 0}, {0, 0, 0, 1.2}};
    assumptions.aLoanPurposeHit = {{0, 0, 0, 0}, {0, 0, 0, 1.4}};
    assumptions.aArrearHit = {{0, 0, 0, 0}, {0, 0, 0, 1.0}, {0, 0, 0, 1.6}};
    assumptions.aFTBHit = {0, 0, 0, 1.7};
    // The table offers 1.8 for scenario 3, so the expected 1.0 shows that the loan's flag decides
    // and not the table alone.
    assumptions.aPayHolidayHit = {0, 0, 0, 1.8};
    assumptions.aSeasoningHit = {{0, 0, 0, 0}, {0, 0, 0, 0.9}, {0, 0, 0, 0.8}};
    // Seasoning is the original less the remaining term: 300 - 270 = 30 months, which is at or
    // above 24 and so band 2.
    assumptions.lstSeasoning = assumptions.Spectrum({{"", "1"}, {"24", "2"}});
    Set("loanOriginator", 0, "1");
    Set("borrCertificationType", 0, "1");
    Set("borrEmplType", 0, "1");
    Set("loanPurposeType", 1, "1");
    // Exactly on the bound of 2, which is inclusive, so the loan belongs to band 2 and gets 1.6.
    Set("loanArrsMonths", 0, "2");
    Set("loanFlagFTB", 0, "Y");
    Set("loanTermOrig", 0, "300");
    Set("loanTermMaturity", 0, "270");

    algo.CalcUnderwriterHit(0);
    algo.CalcEmploymentHit(0);
    // Row 0 has no loan purpose and reads the row of code 0, where the cell is 0. Taken as it
    // stands, it would make the whole hit product 0.
    algo.CalcLoanPurposeHit(0);  // a 0 cell becomes 1.0
    algo.CalcLoanPurposeHit(1);
    algo.CalcArrearHit(0);
    algo.CalcFTBHit(0);
    algo.CalcSeasoningHit(0);
    algo.CalcDiffVintageHit(0);
    EXPECT_EQ(Get("cUnderwriterHit", 0), 1.1);
    EXPECT_EQ(Get("cCertificationHit", 0), 1.3);
    EXPECT_EQ(Get("cEmploymentHit", 0), 1.2);
    EXPECT_EQ(Get("cLoanPurposeHit", 0), 1.0);
    EXPECT_EQ(Get("cLoanPurposeHit", 1), 1.4);
    EXPECT_EQ(Get("cArrearHit", 0), 1.6);
    EXPECT_EQ(Get("cFTBHit", 0), 1.7);
    EXPECT_EQ(Get("cPayHolidayHit", 0), 1.0);  // no payment holiday: unchanged
    EXPECT_EQ(Get("cSeasoningHit", 0), 0.8);   // 30 months seasoned
    EXPECT_EQ(Get("cDiffVintageHit", 0), 1.0);
}

TEST_F(FoFTest, FlaggedOtherHitsTakeTheScenarioValueWhereTheFlagIsTrue) {
    assumptions.aOther1Hit = {0, 0, 0, 1.3};
    assumptions.aOther2Hit = {0, 0, 0, 1.6};
    Set("loanOther1", 0, "Y");
    Set("loanOther2", 0, "N");
    // A value that neither the table nor the default holds, so it can be told whether the step
    // left the column alone.
    SetNumber(table->cOther2Hit, 0, 0.7);
    Set("loanOther2", 1, "Y");
    algo.CalcFlaggedOtherHits(0, 2);
    // The count is 1, so the second flag is not looked at although it is set.
    algo.CalcFlaggedOtherHits(1, 1);
    EXPECT_EQ(Get("cOther1Hit", 0), 1.3);
    EXPECT_EQ(Get("cOther2Hit", 0), 0.7);  // flag not true: kept
    EXPECT_EQ(Get("cOther2Hit", 1), 1.0);  // beyond the count: not read

    const struct {
        int row, count;
        const char* text;
    } failures[] = {
        {1, 3, "ASSUMPTION,loanOther3,Loan: 1"},  // a flag the tape does not define names itself
        {2, 2, "ASSUMPTION,aOther1Hit,Loan: 2"},  // no entry for scenario 3
    };
    Set("loanOther1", 2, "Y");
    // Shortened for both failures, but row 1 does not set the first flag and so gets as far as the
    // third, which is not among the input columns.
    assumptions.aOther1Hit = {1, 1};
    for (const auto& k : failures) {
        try {
            algo.CalcFlaggedOtherHits(k.row, k.count);
            ADD_FAILURE() << "no failure for " << k.text;
        } catch (const std::exception& e) {
            // Only the text is compared here, so either kind of exception will do.
            EXPECT_STREQ(e.what(), k.text);
        }
    }
}

TEST_F(FoFTest, HitProductAndItsFailure) {
    // Entry value 2 (a country step set it), two factors, then the country hook.
    SetNumber(table->cFoFHitTotal, 0, 2);
    SetNumber(table->cFXHit, 0, 1.2);
    SetNumber(table->cIRHit, 0, 0.5);
    SetNumber(table->cDiffVintageHit, 0, 1.5);
    SetNumber(table->cGoodPerformanceAdj, 0, 0.1);  // not a factor
    SetNumber(table->cOther1Hit, 0, 0.1);           // not a factor
    // The hook multiplies after the base factors: 2 * 1.2 * 0.5 * 1.5 = 1.8, and 1.8 * 0.5 = 0.9.
    algo.countryHitFactor = 0.5;
    algo.CalcFoFHitTotal(0);
    EXPECT_DOUBLE_EQ(Get("cFoFHitTotal", 0), 2 * 1.2 * 0.5 * 1.5 * 0.5);
    EXPECT_EQ(algo.hooks, std::vector<int>{Slot(AlgoSlot::CalcCountryFoFHits)});

    // An aFXHit cell of 0 for the loan's currency.
    assumptions.aFXHit = {{1, 1, 1, 1}, {1, 1, 1, 0}};
    Set("loanDenominationCurrency", 3, "1");
    // Unlike the loan purpose step, this one passes a 0 cell on unchanged, which then makes the
    // product 0.
    algo.CalcFXHit(3);
    algo.countryHitFactor = 1.0;
    // The record names the factor that broke the product (the test set runs
    // no step of a model's list, so no source is named, and the row has no
    // loan ID).
    ExpectFailure(&TestAlgo::CalcFoFHitTotal, 3,
                  "CALC,cFoFHitTotal<=0,Loan: 3: the hit product is 0, the factors of 0 or less or no number: "
                  "cFXHit 0",
                  false);
    // A country hook that turns the product non-positive fails as well; no
    // hit column holds the factor it multiplied in.
    algo.countryHitFactor = -1.0;
    ExpectFailure(&TestAlgo::CalcFoFHitTotal, 4,
                  "CALC,cFoFHitTotal<=0,Loan: 4: the hit product is -1, though no hit column holds 0 or less", false);
    // A hit below 0 is named with its value, the others not; a loan ID is
    // named where the row has one.
    Set("loanID", 5, "L5");
    SetNumber(table->cFXHit, 5, 3);
    SetNumber(table->cIRHit, 5, -2);
    // Must go back to 1.0: with the -1.0 from above the product of 3 and -2 would turn into 6 and
    // nothing would fail.
    algo.countryHitFactor = 1.0;
    ExpectFailure(&TestAlgo::CalcFoFHitTotal, 5,
                  "CALC,cFoFHitTotal<=0,Loan: 5,loan ID L5: the hit product is -6, the factors of 0 or less or no "
                  "number: cIRHit -2",
                  false);
    // A hit the calculated override file gives (a header line of the file
    // reads 0) says so.
    SetNumber(table->cPayHolidayHit, 6, 0);
    table->AddOverriddenCalculatedField("cPayHolidayHit");
    // The 0 is already in the column when it is registered and locked, and the message can then
    // add where the value came from.
    table->LockOverriddenFields();
    ExpectFailure(&TestAlgo::CalcFoFHitTotal, 6,
                  "CALC,cFoFHitTotal<=0,Loan: 6: the hit product is 0, the factors of 0 or less or no number: "
                  "cPayHolidayHit 0, from the calculated override file",
                  false);
}

TEST_F(FoFTest, AdjustedFrequencyIsCappedAndWeighted) {
    // Splits the servicer credit of 0.81: a ratio of 0.5 gives its square root, 0.9, to the
    // frequency, while the ratio of 0 leaves the full 0.81 to the loss side.
    assumptions.aServicerCreditRatioFoF = 0.5;
    assumptions.aServicerCreditRatioLS = 0.0;
    const struct {
        const char* balance;
        const char* arrears;
        double baseFoF, hitTotal, withArrears, expected;
    } cases[] = {
        {"100", "", 0.13, 10, 0, 1.0},   // 1.3 is capped
        {"0", "", 0.13, 10, 0, 0.0},     // no balance left
        {"100", "2", 0.13, 2, 0.4, 0.4}, // in arrears
        {"100", "", 0.05, 2, 0, 0.1},
    };
    for (int row = 0; row < 4; ++row) {
        Set("loanBalCurr", row, cases[row].balance);
        Set("loanArrsMonths", row, cases[row].arrears);
        SetNumber(table->cBaseFoF, row, cases[row].baseFoF);
        SetNumber(table->cFoFHitTotal, row, cases[row].hitTotal);
        SetNumber(table->cBaseFoFWithArrears, row, cases[row].withArrears);
        SetNumber(table->cServicerCredit, row, 0.81);
        // Differs from the balance on the tape, so the amounts show which one they are weighted
        // with: a frequency of 0.1 gives 20, or 18 after the credit.
        SetNumber(table->cTotalBalCurrLoan, row, 200);
        algo.CalcFoFAdjperLoan(row);
        EXPECT_DOUBLE_EQ(Get("cFoFAdjperLoan", row), cases[row].expected) << row;
        // This column keeps the capped product without the later rules: the loan with no balance
        // left still shows 1.0, and the one in arrears shows 0.26 and not 0.4.
        EXPECT_DOUBLE_EQ(Get("cFoFAdjperLoanPreYr2010", row),
                         std::min(cases[row].baseFoF * cases[row].hitTotal, 1.0)) << row;
        EXPECT_DOUBLE_EQ(Get("cServicerCreditFoF", row), 0.9) << row;
        EXPECT_DOUBLE_EQ(Get("cServicerCreditLS", row), 0.81) << row;
        EXPECT_DOUBLE_EQ(Get("cFoFAdjperLoanWithServCredit", row), cases[row].expected * 0.9) << row;
        EXPECT_DOUBLE_EQ(Get("cFoFAmtperLoan", row), cases[row].expected * 200) << row;
        EXPECT_DOUBLE_EQ(Get("cFoFAmtperLoanWithServCredit", row), cases[row].expected * 0.9 * 200) << row;
    }
    const int adjust = Slot(AlgoSlot::AdjustFoFAdjperLoan);
    const int credit = Slot(AlgoSlot::CalcServicerCredit);
    // For each loan the adjustment hook runs before the credit is calculated, so a country can
    // still change the frequency that the credit is applied to.
    EXPECT_EQ(algo.hooks, (std::vector<int>{adjust, credit, adjust, credit, adjust, credit, adjust, credit}));
}

// --- Market value decline, recovery and loss -----------------------------------

TEST_F(AlgoCountryBaseTest, JumboAdjustmentIsWeightedByPropertyValue) {
    Build(4);
    assumptions.aScenario = 1;
    // Region codes start at 1, so entry 0 is a filler without bands.
    assumptions.aJRegions.emplace_back(0);
    assumptions.aJRegions.emplace_back(2);
    assumptions.aJRegions[1].AddBand("", "1");
    assumptions.aJRegions[1].AddBand("500000", "2");
    // First index the class, second the scenario; with scenario 1 class 1 gives 1.0 and class 2
    // gives 1.2.
    assumptions.aJumboAdj = {{0, 0}, {0, 1.0}, {0, 1.2}};
    const double valueForJH[] = {100000, 600000, 100000, 100000};
    const double weight[] = {100, 300, 0, 0};
    const double baseMvd[] = {0.2, 0.3, 0.25, 0.1};
    for (int row = 0; row < 4; ++row) {
        table->cRegionJumbo->SetInt(row, 1);
        SetNumber(table->cIndexedPropValueForJH, row, valueForJH[row]);
        SetNumber(table->cPropCharWT, row, weight[row]);
        SetNumber(table->cBaseMVD, row, baseMvd[row]);
        // Set beforehand so that the second group, whose weights add up to 0, can be seen to keep
        // it.
        SetNumber(table->cWAJumboAdj, row, 0.7);
    }
    algo.CalcJumboAdj({0, 1});
    algo.CalcJumboAdj({2, 3});  // no property weight
    EXPECT_EQ(Get("cJumboAdjClass", 0), 1.0);
    EXPECT_EQ(Get("cJumboAdjClass", 1), 2.0);
    EXPECT_EQ(Get("cJumboAdj", 1), 1.2);
    for (int row : {0, 1}) {
        // The weighting pulls the result towards the larger property: 1.15, where a plain mean
        // would be 1.1. Both loans get the same value.
        EXPECT_DOUBLE_EQ(Get("cWAJumboAdj", row), (100 * 1.0 + 300 * 1.2) / 400);
        EXPECT_EQ(Get("cMaxBaseMVD", row), 0.3);
    }
    for (int row : {2, 3}) {
        EXPECT_EQ(Get("cWAJumboAdj", row), 0.7);
        // The maximum does not depend on the weights, so it is written even for the group that
        // keeps its jumbo adjustment.
        EXPECT_EQ(Get("cMaxBaseMVD", row), 0.25);
    }
}

TEST_F(AlgoCountryBaseTest, ValueAfterMarketValueDeclineAndLossSeverity) {
    Build(2);
    for (int row = 0; row < 2; ++row) {
        // The province hit is not set and counts as 1, so the hits multiply to 1.1 * 1.2 = 1.32.
        SetNumber(table->cMVDSecondHomeHit, row, 1.1);
        SetNumber(table->cMVDPropTypeHit, row, 1.2);
        SetNumber(table->cBaseMVD, row, 0.25);
        SetNumber(table->cIndexedPropValue, row, 1000);
        SetNumber(table->cWAJumboAdj, row, 0.9);
        algo.CalcMVDHitTotal(row);
        algo.CalcMVDAdj(row);
    }
    // Only row 0 gets a latest value, so the two rows take the two different ways through the
    // step.
    Set("propValueLatest", 0, "800");
    algo.CalcPropValuePostMVDAdj(0);
    algo.CalcPropValuePostMVDAdj(1);  // no latest value
    const double adj = 1.1 * 1.2 * 0.25;
    EXPECT_DOUBLE_EQ(Get("cMVDHitTotal", 0), 1.1 * 1.2);
    EXPECT_DOUBLE_EQ(Get("cMVDAdj", 0), adj);
    EXPECT_DOUBLE_EQ(Get("cIndexedPropValuePostMVDAdj", 0), 1000 * (1 - adj) * 0.9);
    EXPECT_DOUBLE_EQ(Get("cIndexedPropValueMVDAdj", 0), adj * 1000);
    // The latest value takes the decline but not the jumbo adjustment: 800 * 0.67 = 536.
    EXPECT_DOUBLE_EQ(Get("cPropValueLatestPostMVDAdj", 0), 800 * (1 - adj));
    EXPECT_DOUBLE_EQ(Get("cPropValueLatestPostMVDAdj", 1), 1000 * (1 - adj) * 0.9 * (1 - adj) * 0.9);

    SetNumber(table->cAdjPropValueforRR, 0, 80);
    SetNumber(table->cLoanForeclosureCost, 0, 10);
    SetNumber(table->cLoanCarryCost, 0, 5);
    SetNumber(table->cLoanBalCurrForEAD, 0, 100);
    SetNumber(table->cLoanBalCurrForRR, 0, 100);
    SetNumber(table->cServicerCreditLS, 0, 0.9);
    // After costs 80 - 10 = 70 is left against an exposure of 5 + 100 = 105. Over the balance of
    // 100 that is a recovery of 0.7 and a loss of 0.35; the two add up to 1.05 because the carry
    // cost is in the exposure but not in the balance.
    algo.CalcLoanRRAndLS(0);
    EXPECT_DOUBLE_EQ(Get("cLoanRR", 0), 0.7);
    EXPECT_DOUBLE_EQ(Get("cLoanLS", 0), 0.35);
    EXPECT_DOUBLE_EQ(Get("cLoanLSWithServCredit", 0), 0.315);
}

// --- Guards and replaceable steps --------------------------------------------

TEST_F(AlgoCountryBaseTest, AnUnboundInputColumnNamesItselfAndTheRow) {
    // Five rows, so that the row in the message, 4, cannot be mistaken for a default of 0.
    Build(5, "borrDTI");
    try {
        algo.CalcDTIBorr(4);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,borrDTI,Loan: 4");
    }
}

TEST_F(AlgoCountryBaseTest, AnEmptyOverrideSwitchesADefaultStepOff) {
    class NoPreparation : public TestAlgo {
    public:
        explicit NoPreparation(Assumptions* a) : TestAlgo(a) {}
        // Replaces the recording version as well, so neither the hooks nor the base calculation
        // run.
        void CalcLoanPre(int) override {}
        void CalcIncomeTax(int) override {}
    };
    NoPreparation quiet(&assumptions);
    Build(1);
    // This algorithm is separate from the fixture's and needs the table handed over by itself.
    quiet.SetDataContainer(table.get());
    Set("loanBalOrig", 0, "1000");
    Set("borrPrimaryGrossIncome", 0, "500");
    // The default tax step would decide this column; with it switched off the 100 stays, and the
    // net income is 500 - 100 = 400.
    SetNumber(table->cPriBorrTax, 0, 100);
    quiet.CalcLoanPre(0);
    quiet.CalcNetIncome(0);
    EXPECT_TRUE(table->GetField("loanBalOrigAdj")->IsNull(0));
    EXPECT_EQ(Get("cTotalBalOrigLoan", 0), 0.0);
    EXPECT_EQ(Get("cNetPriBorrIncome", 0), 400.0);  // the tax was left in place
}

TEST_F(AlgoCountryBaseTest, ReadOnlyColumnsKeepTheirValues) {
    Build(1);
    Set("loanBalOrigAdj", 0, "900");
    SetNumber(table->cTotalBalOrigLoan, 0, 5);
    // The value goes in before the column is locked, since later writes have no effect.
    // CalcLoanPre would otherwise put the balance of 900 in place of the 5, and it must neither do
    // that nor fail.
    table->cTotalBalOrigLoan->SetReadOnly();
    algo.CalcLoanPre(0);
    EXPECT_EQ(Get("cTotalBalOrigLoan", 0), 5.0);
}

}  // namespace
