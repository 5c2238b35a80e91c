#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/dates.h"
#include "engine/loan_read_findings.h"
#include "models/fra/testing/fra_test_support.h"

namespace {

using fratest::Chunk;

// Loan 1 (Lyon, post code 69003, key 69000: region "Rhone", band 2):
//   maturity = trunc(240 x 30.4375 + 2458850) = 2458850 + 7305 = 2466155;
//   cRTM = (2466155 - 2458850) / 30.4375 = 240; without a tape term cOTM =
//   RoundToInt((2466155 - 2457024) / 30.4375) = RoundToInt(299.99) = 300;
//   valuation 2018-03-15 is day 2458193, plus 90 days 2458283 = 2018-06-13;
//   run date 20200101 is date band 5, 20180613 band 3; index column 2:
//   current "2.5" 1.18, at valuation "2.3" 1.05; x = 1.18 / 1.05 > 1, so
//   factor = (x - 1) x 0.5 + 1 = 1.0619047619047619 (= 223 / 210);
//   cCLTVIndexed = 0.72 / factor = 0.67802690582959635;
//   revalued = 250000 x factor = 265476.19047619047;
//   jumbo value 250000 x 1.18 / 1.05 = 280952.38 is band 9 (275000 to
//   285000); jumbo offset of post-code band 2 is 3: column 2, whose band 9
//   holds the third percentile 1.1; adjusted 292023.80952380953;
//   after the decline of 0.35: 189815.47619047621.
// Loan 2 (post code 2A004: 2, key 0: "Paris", band 1, the Paris table):
//   current "1.5" 1.3, at valuation "1.3" 1.1; factor = (1.3 / 1.1 - 1) x 0.5
//   + 1 = 1.0909090909090908; jumbo value 295454.5 is band 12, offset 2:
//   column 1, band 12 = 1.1; 250000 x factor x 1.1 x (1 - 0.3) = 210000.
TEST(AlgoFRAPreparation, TheTwoLoansOfTheFixture) {
    Chunk c(2);
    c.LoanOne(0);
    c.LoanTwo(1);
    c.Prepare(0);
    c.Prepare(1);
    const DataContainerFRA& t = c.table;

    const double factor1 = (1.18 / 1.05 - 1) * 0.5 + 1;
    const double factor2 = (1.3 / 1.1 - 1) * 0.5 + 1;
    const struct {
        DataFieldDecimal* column;
        double loan1, loan2;
    } decimals[] = {
        {t.cPropPropertyValue, 250000, 250000},
        {t.cLoanOriginalBalance, 200000, 200000},
        {t.cOLTV, 0.8, 0.8},
        {t.cLoanCurrentBalance, 180000, 180000},
        {t.cCLTV, 0.72, 0.72},
        {t.cLoanOLTVless, 0.8 - 0.1, 0.8 - 0.1},
        {t.cPropCurrentIndex, 1.18, 1.3},
        {t.cPropIndexAtValuation, 1.05, 1.1},
        {t.cLoanRevaluationfactor, factor1, factor2},
        {t.cCLTVIndexed, 0.72 / factor1, 0.72 / factor2},
        {t.cPropRevaluatedPropValue, 250000 * factor1, 250000 * factor2},
        {t.cLoanBaseMVD, 0.35, 0.3},
        {t.cLoanJumboMiniHit, 1.1, 1.1},
        {t.cPropAdjpropValue, 250000 * factor1 * 1.1, 250000 * factor2 * 1.1},
        {t.cPropPropValueAfterIndexationMVD, 250000 * factor1 * 1.1 * (1 - 0.35), 250000 * factor2 * 1.1 * (1 - 0.3)},
        // Kept default steps on the base columns.
        {t.cRTM, 240, 240},
        {t.cOTM, 300, 300},
        {t.cTotalBalCurrLoan, 180000, 180000},
    };
    for (const auto& d : decimals) {
        EXPECT_DOUBLE_EQ(d.column->GetValue(0), d.loan1) << d.column->Name();
        EXPECT_DOUBLE_EQ(d.column->GetValue(1), d.loan2) << d.column->Name();
    }
    EXPECT_NEAR(t.cLoanRevaluationfactor->GetValue(0), 1.0619047619048, 1e-13);
    EXPECT_NEAR(t.cCLTVIndexed->GetValue(0), 0.6780269058296, 1e-13);
    EXPECT_NEAR(t.cPropPropValueAfterIndexationMVD->GetValue(0), 189815.47619048, 1e-8);
    EXPECT_NEAR(t.cPropPropValueAfterIndexationMVD->GetValue(1), 210000, 1e-9);
    // The base columns of the shadowed names are not the French steps'.
    EXPECT_EQ(t.DataContainer::cOLTV->GetValue(0), 0.0);
    EXPECT_EQ(t.DataContainer::cCLTVIndexed->GetValue(0), 0.0);

    for (int row : {0, 1}) {
        EXPECT_EQ(t.loanMaturityDate->GetNumber(row), 2466155);
        EXPECT_FALSE(t.loanMaturityDate->IsNull(row));
        EXPECT_EQ(t.cloanValuationDate->GetDate(row), 2458193);
        EXPECT_EQ(t.cloanValuationDatePlus90->GetDate(row), 2458283);
        EXPECT_EQ(t.cLoanValuationDateTT->GetText(row), "20180613");
        EXPECT_EQ(t.cLoanValuationDateT->GetText(row), "2018-3-15");
    }
    EXPECT_EQ(t.cPropRegionIndexKey->GetInt(0), 69000);
    EXPECT_EQ(t.cPropRegion->GetText(0), "Rhone");
    EXPECT_EQ(t.cPropRegionIndex->GetInt(0), 2);
    EXPECT_EQ(t.cPropRegionIndexKey->GetInt(1), 0);
    EXPECT_EQ(t.cPropRegion->GetText(1), "Paris");
    EXPECT_EQ(t.cPropRegionIndex->GetInt(1), 1);
}

TEST(AlgoFRAPreparation, TheRegionKeyIsThePostCodeInThousands) {
    const struct {
        const char* postCode;
        int key;
        const char* region;
    } cases[] = {
        {"2A004", 0, "Paris"},    {"97411", 97000, "Autre"}, {"75016", 75000, "Autre"},
        {"69003", 69000, "Rhone"}, {" 69999", 69000, "Rhone"}, {"-1500", -1000, "Paris"},
        {"CEDEX", 0, "Paris"},
    };
    for (const auto& k : cases) {
        Chunk c;
        c.LoanOne();
        c.Cell(c.table.borrPostCode, k.postCode);
        c.Prepare();
        EXPECT_EQ(c.table.cPropRegionIndexKey->GetInt(0), k.key) << k.postCode;
        EXPECT_EQ(c.table.cPropRegion->GetText(0), k.region) << k.postCode;
    }
}

TEST(AlgoFRAPreparation, ByDistrictOfParisTheKeyComesFromTheOverrideFile) {
    Chunk c;
    c.LoanOne();
    c.set.aMVDbyDistrictParis = true;
    // Not overridden: the column's value, still in thousands.
    c.table.cPropRegionIndexKey->SetInt(0, 69123);
    c.Prepare();
    EXPECT_EQ(c.table.cPropRegionIndexKey->GetInt(0), 69000);
    EXPECT_EQ(c.table.cPropRegion->GetText(0), "Rhone");
    // Overridden (read-only): the key as the file gives it.
    c.table.cPropRegionIndexKey->SetInt(0, 69999);
    c.table.cPropRegionIndexKey->SetReadOnly();
    c.Prepare();
    EXPECT_EQ(c.table.cPropRegionIndexKey->GetInt(0), 69999);
    EXPECT_EQ(c.table.cPropRegion->GetText(0), "Rhone");
}

TEST(AlgoFRAPreparation, WithoutIndexationBothIndexesAreOne) {
    Chunk c;
    c.LoanOne();
    c.set.aIndexingPropertyValueSystem = false;
    c.Prepare();
    const DataContainerFRA& t = c.table;
    EXPECT_EQ(t.cPropCurrentIndex->GetValue(0), 1.0);
    EXPECT_EQ(t.cPropIndexAtValuation->GetValue(0), 1.0);
    EXPECT_EQ(t.cLoanRevaluationfactor->GetValue(0), 1.0);
    EXPECT_EQ(t.cPropRevaluatedPropValue->GetValue(0), 250000);
    // The jumbo value 250000 is band 8 of jumbo column 2: the second
    // percentile, 1.05.
    EXPECT_EQ(t.cLoanJumboMiniHit->GetValue(0), 1.05);
}

TEST(AlgoFRAPreparation, ValuationIndexesByDateAndRounding) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        const char* valuationDate;
        const char* currentKey;  // "2.5" replaced by this value, "" to drop it
        double current, atValuation, factor;
    } cases[] = {
        // Before aIndexStartDate 2010-01-01: the first date band, "2.1" 0.9;
        // x = 1.18 / 0.9, factor (x - 1) x 0.5 + 1.
        {"before the tables", "2009-12-31", "1.18", 1.18, 0.9, (1.18 / 0.9 - 1) * 0.5 + 1},
        // On the start date the date band of 90 days later counts: 20100401
        // is band 1 again.
        {"on the start date", "2010-01-01", "1.18", 1.18, 0.9, (1.18 / 0.9 - 1) * 0.5 + 1},
        // 2016-01-01 plus 90 days is band 2: "2.2" is not in the table and
        // reads 0.0, so the ratio is infinite.
        {"missing index at valuation", "2016-01-01", "1.18", 1.18, 0.0, inf},
        // Both missing: not a number.
        {"both missing", "2016-01-01", "", 0.0, 0.0, nan},
        // Rounded to 12 decimals, half away from zero.
        {"rounded", "2018-03-15", "1.2345678901234567", 1.234567890123, 1.05,
         (1.234567890123 / 1.05 - 1) * 0.5 + 1},
        // A fall of the index counts whole (aIndexCreditDepreciation 1.0).
        {"depreciation", "2018-03-15", "0.945", 0.945, 1.05, 0.945 / 1.05},
        // No change: 1.0 whatever the credit.
        {"no change", "2018-03-15", "1.05", 1.05, 1.05, 1.0},
    };
    for (const auto& k : cases) {
        Chunk c;
        c.LoanOne();
        c.Cell(c.table.propAVMValuationDate, k.valuationDate);
        if (*k.currentKey)
            c.set.aIndexTable["2.5"] = std::stod(k.currentKey);
        else
            c.set.aIndexTable.erase("2.5");
        const std::size_t entries = c.set.aIndexTable.size();
        c.Prepare();
        const DataContainerFRA& t = c.table;
        EXPECT_EQ(t.cPropCurrentIndex->GetValue(0), k.current) << k.what;
        EXPECT_EQ(t.cPropIndexAtValuation->GetValue(0), k.atValuation) << k.what;
        const double factor = t.cLoanRevaluationfactor->GetValue(0);
        if (std::isnan(k.factor))
            EXPECT_TRUE(std::isnan(factor)) << k.what;
        else
            EXPECT_DOUBLE_EQ(factor, k.factor) << k.what;
        // A key that is not there is never entered.
        EXPECT_EQ(c.set.aIndexTable.size(), entries) << k.what;
    }
}

// A key an index table lacks reads an index of 0, as it always has (the
// factor then 0, inf or nan): the run says it, once per table and the loan's
// column the missing key comes from.
TEST(AlgoFRAPreparation, AnIndexKeyTheTableLacksIsSaidAndReadAsZero) {
    const double inf = std::numeric_limits<double>::infinity();
    const char* const atRunDate = ": its index at the run date is read as 0";
    const char* const atValuation = ": its index at valuation is read as 0";
    const struct {
        const char* what;
        bool paris;                // loan two (the Paris table), else loan one
        const char* dropped;       // the key taken from its table, "" for none
        const char* valuationDate;  // "" keeps the loan's
        double current, atValuation, factor;
        std::string finding;  // "" where nothing is said
    } cases[] = {
        // Loan one: "2.5" 1.18 over "2.3" 1.05, factor 223 / 210.
        {"every key there", false, "", "", 1.18, 1.05, 223.0 / 210.0, ""},
        // Without "2.5": 0 / 1.05 is a fall, credited whole (depreciation
        // 1.0): factor (0 - 1) x 1 + 1 = 0.
        {"no key at the run date", false, "2.5", "", 0.0, 1.05, 0.0,
         std::string("aIndexTable has no key the loan's borrPostCode gives") + atRunDate},
        // Valued 2016-01-01: 90 days later is date band 2, "2.2", which the
        // table lacks: 1.18 / 0 is inf.
        {"no key at valuation", false, "", "2016-01-01", 1.18, 0.0, inf,
         std::string("aIndexTable has no key the loan's propAVMValuationDate gives") + atValuation},
        // Loan two: "1.5" 1.3 over "1.3" 1.1; without "1.5" a fall to 0,
        // factor 0.
        {"Paris, no key at the run date", true, "1.5", "", 0.0, 1.1, 0.0,
         std::string("aIndexTableParisCorseDomTom has no key the loan's borrPostCode gives") + atRunDate},
        {"Paris, no key at valuation", true, "1.3", "", 1.3, 0.0, inf,
         std::string("aIndexTableParisCorseDomTom has no key the loan's propAVMValuationDate gives") +
             atValuation},
    };
    for (const auto& k : cases) {
        Chunk c;
        if (k.paris)
            c.LoanTwo();
        else
            c.LoanOne();
        if (*k.valuationDate) c.Cell(c.table.propAVMValuationDate, k.valuationDate);
        TextDoubleMap& table = k.paris ? c.set.aIndexTableParisCorseDomTom : c.set.aIndexTable;
        if (*k.dropped) {
            ASSERT_EQ(table.erase(k.dropped), 1u) << k.what;
        }
        LoanReadFindings findings;
        findings.Start(c.set, true);
        findings.SetLoans(c.table);
        {
            const LoanReadFindings::Publish published(findings);
            // Twice, as every scenario reads it: the loan is said once.
            c.Prepare();
            c.Prepare();
        }
        const DataContainerFRA& t = c.table;
        EXPECT_EQ(t.cPropCurrentIndex->GetValue(0), k.current) << k.what;
        EXPECT_EQ(t.cPropIndexAtValuation->GetValue(0), k.atValuation) << k.what;
        EXPECT_DOUBLE_EQ(t.cLoanRevaluationfactor->GetValue(0), k.factor) << k.what;
        const auto noted = findings.MissedNoted();
        if (k.finding.empty()) {
            EXPECT_TRUE(noted.empty()) << k.what;
            continue;
        }
        ASSERT_EQ(noted.size(), 1u) << k.what;
        EXPECT_EQ(noted[0].first, k.finding) << k.what;
        EXPECT_EQ(noted[0].second, 1) << k.what;
    }
}

TEST(AlgoFRAPreparation, ARegionNameTheListLacksTakesItsFirstCode) {
    Chunk c;
    c.LoanOne();
    c.set.aMVDTableRegion[2] = "Lyon";
    LookupList& list = c.set.GetLookupList("lstRegionIndex");
    const std::size_t names = list.NameTableCopy().size();
    c.Prepare();
    EXPECT_EQ(c.table.cPropRegion->GetText(0), "Lyon");
    EXPECT_EQ(c.table.cPropRegionIndex->GetInt(0), 1);
    EXPECT_EQ(list.NameTableCopy().size(), names);
}

TEST(AlgoFRAPreparation, AMissingOrEmptyRegionListStopsTheLoan) {
    for (bool empty : {false, true}) {
        Chunk c(3, false);
        if (empty) c.set.AddLookupList(c.Parse("<List><Code>lstRegionIndex</Code><Items></Items></List>"));
        c.algo.SetDataContainer(&c.table);
        c.LoanOne(2);
        try {
            c.Prepare(2);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "ASSUMPTION,lstRegionIndex,Loan: 2");
        }
    }
}

TEST(AlgoFRAPreparation, AnOverriddenMaturityDateStaysAsTheFileGivesIt) {
    Chunk c;
    c.LoanOne();
    c.table.loanMaturityDate->SetReadOnly();
    c.Prepare();
    // Still missing: the default term step finds no maturity.
    EXPECT_TRUE(c.table.loanMaturityDate->IsNull(0));
    EXPECT_EQ(c.table.loanMaturityDate->GetNumber(0), 0);
    EXPECT_EQ(c.table.cRTM->GetValue(0), 0);
}

TEST(AlgoFRAPreparation, TheOLTVForReportsOfAnAmortisingLoanIsItsOLTV) {
    Chunk c;
    c.LoanOne();
    c.Cell(c.table.loanNonAmortising, "0");
    c.Prepare();
    EXPECT_EQ(c.table.cLoanOLTVless->GetValue(0), 0.8);
}

TEST(AlgoFRAPreparation, AJumboTableReadOutsideItsSizeNamesTheTable) {
    Chunk c;
    c.LoanOne();
    c.set.aJumboOffset[2] = 9;
    try {
        c.Prepare();
        ADD_FAILURE() << "no failure";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ASSUMPTION,aJumboHits3DFRA,Loan: 0");
    }
}

TEST(AlgoFRAPreparation, DateDigitsOfTheIndexKeys) {
    char digits[16];
    EXPECT_EQ(AlgoFRA::DateDigits(2458850, digits), "20200101");
    EXPECT_EQ(AlgoFRA::DateDigits(Date("2018-12-31").GetDayNumber(), digits), "20181231");
}

}  // namespace
