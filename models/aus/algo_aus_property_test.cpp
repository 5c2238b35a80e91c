#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "models/aus/testing/aus_test_support.h"

namespace {

using austest::ChangedLine;
using austest::Chunk;

// Runs the loan steps of the FF phase up to the loan-to-value.
void Index(Chunk& c, int row = 0) {
    c.algo.CalcPropIndex(row);
    c.algo.CalcIndexation(row);
    c.algo.CalcIndexedPropValue(row);
    c.algo.CalcLTVBand(row);
}

// The chunk's first scenario up to the loans' preparation.
void Prepare(Chunk& c) {
    c.set.aScenario = 1;
    c.algo.PrepareScenario(true);
    for (int row = 0; row < c.table->RowCount(); ++row) c.algo.CalcLoanPre(row);
}

// The fixture loan, a Perth house: valued at origination 2015-06-30 (key
// "Perth.2015.06", 100), closing at the index end 2020-03-31 ("Perth.2020.03",
// 110); a rise, so the credit 0.5 applies: 0.5 x (110 / 100 - 1) + 1 = 1.05;
// indexed value 1.05 x 500000 = 525000. Prime: CLTV 0.7 is band 2 of the
// prime bands; indexed 0.7 / 1.05 and 0.8 / 1.05; issuer 1 counts 0.9.
TEST(AlgoAUSProperty, TheFixtureLoanIsIndexedByItsAreaAndDates) {
    Chunk c(austest::TapeLines());
    Prepare(c);
    Index(c);
    const DataContainerAUS& t = *c.table;
    EXPECT_EQ(c.Value(t.cIndexOrig), 100);
    EXPECT_EQ(c.Value(t.cIndexClose), 110);
    EXPECT_EQ(c.Value(t.cPropIndexCredit), 0.5);
    EXPECT_DOUBLE_EQ(c.Value(t.cIndexation), 1.05);
    EXPECT_DOUBLE_EQ(c.Value(t.cIndexationForJH), 1.05);
    EXPECT_DOUBLE_EQ(c.Value(t.cIndexedPropValue), 525000);
    EXPECT_EQ(c.Value(t.cCLTV), 0.7);
    EXPECT_EQ(c.Value(t.cCLTVBand), 2);
    EXPECT_DOUBLE_EQ(c.Value(t.cCLTVIndexed), 0.7 / 1.05);
    EXPECT_EQ(c.Value(t.cOLTV), 0.8);
    EXPECT_DOUBLE_EQ(c.Value(t.cOLTVIndexed), 0.8 / 1.05);
    EXPECT_EQ(c.Value(t.cIssuerLmiQa), 0.9);
    EXPECT_EQ(c.Value(t.cOLTVBand), 2);  // the base's band of cOLTV
}

TEST(AlgoAUSProperty, UnitsTakeTheUnitTableOnlyInsideTheConfidenceRegions) {
    const struct {
        const char* postcode;
        const char* type;
        double original, closing, indexation;
    } cases[] = {
        // Perth unit: 100 -> 104, 0.5 x 0.04 + 1.
        {"6000", "U", 100, 104, 1.02},
        // Sydney unit: 100 -> 90, a fall counts whole.
        {"2000", "U", 100, 90, 0.9},
        // Sydney house: 100 -> 95.
        {"2000", "H", 100, 95, 0.95},
        // Canberra is no confidence region: its unit uses the house table.
        {"2600", "U", 100, 120, 1.1},
    };
    for (const auto& k : cases) {
        Chunk c({ChangedLine({{"propPostCodeInt", k.postcode}, {"propPropertyType", k.type}})});
        Prepare(c);
        Index(c);
        EXPECT_EQ(c.Value(c.table->cIndexOrig), k.original) << k.postcode << k.type;
        EXPECT_EQ(c.Value(c.table->cIndexClose), k.closing) << k.postcode << k.type;
        EXPECT_DOUBLE_EQ(c.Value(c.table->cIndexation), k.indexation) << k.postcode << k.type;
    }
}

TEST(AlgoAUSProperty, TheValuationDateComesFromTheTapeAndStaysInsideTheIndexDates) {
    const struct {
        const char* valuation;
        const char* origination;
        const char* key;  // the valuation entry the loan reads
    } cases[] = {
        {"2018-03-15", "2015-06-30", "Sydney.2018.03"},
        {"", "2016-01-31", "Sydney.2016.01"},
        // Before the index start: raised to 2000-01-01.
        {"", "1998-05-01", "Sydney.2000.01"},
        // After the run date: lowered to it, then to the index end.
        {"2021-01-01", "2015-06-30", "Sydney.2020.03"},
    };
    for (const auto& k : cases) {
        Chunk c({ChangedLine(
            {{"propPostCodeInt", "2000"}, {"loanValuationDate", k.valuation}, {"loanDateOrig", k.origination}})});
    Prepare(c);
        c.set.aIndexTableAustraliaH[k.key] = 77;
        Index(c);
        EXPECT_EQ(c.Value(c.table->cIndexOrig), 77) << k.key;
        // The closing date is the index end, 2020-03-31.
        EXPECT_EQ(c.Value(c.table->cIndexClose), std::string(k.key) == "Sydney.2020.03" ? 77 : 95) << k.key;
    }
}

TEST(AlgoAUSProperty, AnIndexKeyTheTableDoesNotHoldReadsZero) {
    Chunk c({ChangedLine({{"loanDateOrig", "2011-03-15"}})});
    Prepare(c);
    Index(c);
    // "Perth.2011.03" is not in the table: 0, and the factor that divides by
    // it is infinite, kept as the model gives it.
    EXPECT_EQ(c.Value(c.table->cIndexOrig), 0.0);
    EXPECT_TRUE(std::isinf(c.Value(c.table->cIndexation)));
    // With the entry (the month in two digits) the loan is indexed.
    c.set.aIndexTableAustraliaH["Perth.2011.03"] = 88;
    Index(c);
    EXPECT_EQ(c.Value(c.table->cIndexOrig), 88);
    EXPECT_DOUBLE_EQ(c.Value(c.table->cIndexation), 0.5 * (110.0 / 88 - 1) + 1);
}

TEST(AlgoAUSProperty, NonPrimeLoansAreBandedByTheBaseBandsAndIssuersAreChecked) {
    // CLTV 0.65: prime band 2, but band 1 of the base's OLTV bands. The
    // issuer vector has entries 0 to 3 (three cells given): issuer 4 has none.
    Chunk c({ChangedLine({{"loanCLTV", "0.65"}}),
                        ChangedLine({{"loanID", "L2"}, {"loanCLTV", "0.65"}, {"loanConforming", "NCPrime"}}),
                        ChangedLine({{"loanID", "L3"}, {"loanLMIIssuer", "4"}})});
    Prepare(c);
    Index(c, 0);
    Index(c, 1);
    EXPECT_EQ(c.Value(c.table->cCLTVBand, 0), 2);
    EXPECT_EQ(c.Value(c.table->cCLTVBand, 1), 1);
    EXPECT_EQ(c.Value(c.table->cIssuerLmiQa, 1), 0.9);
    try {
        Index(c, 2);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "invalid vector<T> subscript,assumption aIssuerLmiQaAdj,Loan: 2");
    }
}

TEST(AlgoAUSProperty, AUnitWithoutTheConfidenceRegionListEndsTheRun) {
    Chunk c({ChangedLine({}), ChangedLine({{"loanID", "L2"}, {"propPropertyType", "U"}})},
            {{"<Code>lstConfidenceRegions</Code>", "<Code>lstUnused</Code>"}});
    Prepare(c);
    Index(c, 0);  // a house needs no list
    EXPECT_DOUBLE_EQ(c.Value(c.table->cIndexation, 0), 1.05);
    try {
        Index(c, 1);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "invalid map<K, T> key");
    }
}

}  // namespace
