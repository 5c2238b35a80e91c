/*
 * Checks the Irish assumption set in two stages: reading configuration elements into members, then
 * deriving the base hit tables from the Irish vectors. The reading tests pass XML text through the
 * fixture and look at the members, the lookup by name and the refusal texts. The derivation tests
 * assign the members directly, size the base tables and call SetDerivedAssumptions, which fills
 * tables but does not size them. Most expected values differ from slot to slot, so a value copied
 * to the wrong place shows.
 */
#include "config/testing/config_fragment.h"
#include "models/irl/assumptions_irl.h"

#include <stdexcept>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "core/matrix.h"
#include "models/common/testing/assumption_loading.h"

namespace {

// The reading tests use Load and Vector; the derivation tests start from SizeBaseTables and then
// change only the members they are about. All of them work on the fixture's member set.
class AssumptionsIRLTest : public modeltest::AssumptionLoading<AssumptionsIRL> {
protected:
    // A Matrix1D element with cells at IDX1 1, 2, ...
    void Vector(const std::string& name, const std::vector<std::string>& values) {
        // The Matrix1D element stays open here and is closed in the call to Load, after the cells
        // have been appended.
        std::string body = "<Code>" + name + "</Code><Datatype>MATRIX1D</Datatype><Matrix1D>";
        // Indexes start at 1, so slot 0 of the loaded vector stays 0: {"0.2", "0.4"} is read as
        // {0, 0.2, 0.4}.
        for (std::size_t i = 0; i < values.size(); ++i)
            body += "<Cell><IDX1>" + std::to_string(i + 1) + "</IDX1><Value>" + values[i] + "</Value></Cell>";
        // The vector takes its size from the cells loaded here, which the refusal test relies on.
        Load(body + "</Matrix1D>");
    }
    // The base tables the derivation fills, sized as a configuration would:
    // three scenarios (columns 0 to 3), a few rows.
    void SizeBaseTables() {
        // Three rows, 0 to 2, by four scenario columns, 0 to 3.
        for (Matrix2D* table : {&set.aUnderwriterHit, &set.aMortgageRepaymentType, &set.aBalloonRiskHit,
                                &set.aCCJAmountHit, &set.aCCJTimingHit, &set.aBOTimingHit, &set.aPriorMtgArrs1to6Hit,
                                &set.aPriorMtgArrs7to12Hit})
            *table = MakeMatrix2D(3, 4);
        // One entry for each of the three table rows. With fewer, the derivation throws, as the
        // last test shows.
        for (std::vector<double>* irish :
             {&set.aUnderwriterHitIRL, &set.aMortgageRepaymentTypeIRL, &set.aBalloonRiskHitIRL, &set.aCCJAmountHitIRL,
              &set.aCCJTimingHitIRL, &set.aBOTimingHitIRL, &set.aPriorMtgArrs1to6HitIRL, &set.aPriorMtgArrs7to12HitIRL})
            *irish = {0.0, 1.1, 1.4};
        // The start value -1 is no expected hit, so a slot the derivation left out would be
        // noticed, even where the hit is 0.
        for (std::vector<double>* base : {&set.aOther1Hit, &set.aOther2Hit, &set.aOther3Hit, &set.aOther4Hit,
                                          &set.aFTBHit, &set.aAdverseInfoMissingHit, &set.aDebtConsHit, &set.aRTBHit,
                                          &set.aPayHolidayHit})
            base->assign(4, -1.0);
        // Entries 1, 2 and 3 differ, so a mix-up of the three target vectors shows. The derivation
        // does not read entry 0.
        set.aMortgageTypeIRL = {1.0, 1.2, 1.5, 1.1};
        // The smallest size that passes: certification rows 1 and 2, employment columns 1 to 3.
        set.aEmplCertifHitIRL = MakeMatrix2D(3, 4);
        // Indexed by certification, employment code and scenario. Eleven middle slots are needed
        // for codes up to 10.
        set.aCertificationTypeHit = Matrix3D(3, MakeMatrix2D(11, 4));
    }
};

// Covers a scalar, a vector and a table, a base curve that the Irish binder binds, and a text that
// is not a number.
TEST_F(AssumptionsIRLTest, IrishNamesLandInTheirMembers) {
    Load("<Code>aFirstChargeStablisedMargin</Code><Datatype>DECIMAL</Datatype><Value>0.025</Value>");
    Load("<Code>aConstructionHit</Code><Datatype>DECIMAL</Datatype><Value>1.35</Value>");
    Load("<Code>aRTBDefaultCurve7to18</Code><Datatype>DECIMAL</Datatype><Value>0.4</Value>");
    Load("<Code>aIMHit</Code><Datatype>DECIMAL</Datatype><Value>abc</Value>");
    Vector("aTaxTable", {"0.2", "0.4"});
    // The second cell has no IDX1 and is expected in row 1, beside the first. The highest indexes,
    // 1 and 2, give a table of two rows and three columns.
    Load("<Code>aPropertyHaircutOLTV</Code><Datatype>Matrix2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>0.1</Value></Cell>"
         "<Cell><IDX2>2</IDX2><Value>0.15</Value></Cell></Matrix2D>");
    EXPECT_EQ(set.aFirstChargeStablisedMargin, 0.025);
    EXPECT_EQ(set.aConstructionHit, 1.35);
    EXPECT_EQ(set.aRTBDefaultCurve7to18, 0.4);
    EXPECT_EQ(set.aIMHit, 0.0);  // no leading number
    EXPECT_EQ(set.aTaxTable, (std::vector<double>{0, 0.2, 0.4}));
    EXPECT_EQ(set.aPropertyHaircutOLTV, (Matrix2D{{0, 0, 0}, {0, 0.1, 0.15}}));
    // Read by name for the reports.
    ASSERT_TRUE(std::holds_alternative<const double*>(set.FindAssumption("aConstructionHit")));
    // The assertion before this one matters: std::get throws if the variant holds another type.
    EXPECT_EQ(*std::get<const double*>(set.FindAssumption("aConstructionHit")), 1.35);
    ASSERT_TRUE(std::holds_alternative<const std::vector<double>*>(set.FindAssumption("aTaxTable")));
    // This name is not among the Irish macros, so the lookup must also reach the base set.
    EXPECT_TRUE(std::holds_alternative<const double*>(set.FindAssumption("aMaxCLTV")));
}

// A single-cell write must not enlarge a table that has already been loaded.
TEST_F(AssumptionsIRLTest, CellsOutsideTheSizedTableAreRefusedWithTheMatrixIndexText) {
    // One value gives slots 0 and 1, so index 2 is the first one past the end.
    Vector("aTaxTable", {"0.2"});
    // One cell at [1][1] gives a table of two rows and two columns, so [2][1] fails on the row and
    // [1][2] on the column.
    Load("<Code>aEmplCertifHitIRL</Code><Datatype>Matrix2D</Datatype><Matrix2D>"
         "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>1</Value></Cell></Matrix2D>");
    // For a vector the text still prints a second index, which is 0.
    struct Case {
        std::string name;
        int code, idx1, idx2;
        std::string text;
    } cases[] = {
        {"aTaxTable", 6, 2, 0, "ASSUMPTION MatrixIndex,Assumption: aTaxTable [2][0]"},
        {"aTaxTable", 6, -1, 0, "ASSUMPTION MatrixIndex,Assumption: aTaxTable [-1][0]"},
        {"aEmplCertifHitIRL", 7, 2, 1, "ASSUMPTION MatrixIndex,Assumption: aEmplCertifHitIRL [2][1]"},
        {"aEmplCertifHitIRL", 7, 1, 2, "ASSUMPTION MatrixIndex,Assumption: aEmplCertifHitIRL [1][2]"},
    };
    for (const Case& c : cases) {
        try {
            // The value 9 appears nowhere in the loaded data, so a write that got through would be
            // seen in the check after the loop.
            set.SetCountryMatrixCell(c.name, c.code, "9", c.idx1, c.idx2, 0);
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const std::out_of_range& error) {
            // The text is a std::string, so this compares characters and not pointers.
            EXPECT_EQ(error.what(), c.text);
        }
    }
    // The refused writes left the vector as it was loaded.
    EXPECT_EQ(set.aTaxTable, (std::vector<double>{0, 0.2}));
}

TEST_F(AssumptionsIRLTest, SpectraAreCopiedAndBoundByCode) {
    const char* xml =
        "<?xml version=\"1.0\"?><Spectrum><Code>lstIncomeTaxClassSingle</Code><Items>"
        "<Item><Name>low</Name><ID>1</ID><MinInclusive>0</MinInclusive></Item>"
        "<Item><Name>high</Name><ID>2</ID><MinInclusive>35300</MinInclusive></Item></Items></Spectrum>";
    set.SetSpectrum(config_test::Fragment(parser.ParseMemory(xml, "s")->getDocumentElement()));
    // Stops the test here if the binding failed, since the next line dereferences the pointer.
    ASSERT_NE(set.lstIncomeTaxClassSingle, nullptr);
    // 40000 lies above the second lower bound, 35300, so the band is the one with ID 2.
    EXPECT_EQ(set.lstIncomeTaxClassSingle->GetBandID(40000), 2.0);
    EXPECT_EQ(set.Spectra().size(), 2u);  // the base's and the Irish copy
    // Compares addresses: the lookup by name must return the very copy the member points to.
    EXPECT_EQ(set.FindSpectrum("lstIncomeTaxClassSingle"), set.lstIncomeTaxClassSingle);
}

// Each entry must reach all four slots of its vector, slot 0 included, in place of the -1 set
// before.
TEST_F(AssumptionsIRLTest, MortgageTypeEntriesBecomeTheScenarioHits) {
    SizeBaseTables();
    set.SetDerivedAssumptions();
    EXPECT_EQ(set.aDebtConsHit, (std::vector<double>(4, 1.2)));
    EXPECT_EQ(set.aRTBHit, (std::vector<double>(4, 1.5)));
    EXPECT_EQ(set.aPayHolidayHit, (std::vector<double>(4, 1.1)));
}

TEST_F(AssumptionsIRLTest, CertificationHitsSpreadOverEmploymentCodesAndScenarios) {
    SizeBaseTables();
    // Set after SizeBaseTables, which replaces the whole table. Slot 0 of the row is not read.
    set.aEmplCertifHitIRL[1] = {0, 1.0, 1.3, 1.6};
    set.aEmplCertifHitIRL[2] = {0, 2.0, 2.3, 2.6};
    set.SetDerivedAssumptions();
    // Indexed by employment code. Codes 1 and 2 take column 1 (1.0), code 4 takes column 2 (1.3),
    // and code 3 and codes 5 to 10 take column 3 (1.6).
    const double expected1[] = {0, 1.0, 1.0, 1.6, 1.3, 1.6, 1.6, 1.6, 1.6, 1.6, 1.6};
    const double expected2[] = {0, 2.0, 2.0, 2.6, 2.3, 2.6, 2.6, 2.6, 2.6, 2.6, 2.6};
    for (int e = 1; e <= 10; ++e) {
        EXPECT_EQ(set.aCertificationTypeHit[1][e], std::vector<double>(4, expected1[e])) << e;
        EXPECT_EQ(set.aCertificationTypeHit[2][e], std::vector<double>(4, expected2[e])) << e;
    }
    // Employment code 0 is outside the derivation's loop, so its row keeps the 0 it was created
    // with.
    EXPECT_EQ(set.aCertificationTypeHit[1][0], std::vector<double>(4, 0.0));
}

TEST_F(AssumptionsIRLTest, DerivationFillsScalarsRowsDatesAndIndexEnd) {
    SizeBaseTables();
    set.aOther2HitIRL = 1.25;
    set.aFTBHitIRL = 1.1;
    set.aCCJTimingHitIRL = {0, 1.3, 1.7, 9.9};  // longer than the table: the rest is unused
    // Rows 0 to 40, so the last index the derivation stores is 40, one less than the row count.
    set.aIndexTable = MakeMatrix2D(41, 3);
    set.aDateRun = Date("2024-06-30");
    set.SetDerivedAssumptions();
    // The slots held -1, so the 0 shows that an unset scalar is copied as well.
    EXPECT_EQ(set.aOther1Hit, std::vector<double>(4, 0.0));  // not configured: the initial 0
    EXPECT_EQ(set.aOther2Hit, std::vector<double>(4, 1.25));
    EXPECT_EQ(set.aFTBHit, std::vector<double>(4, 1.1));
    EXPECT_EQ(set.aCCJTimingHit, (Matrix2D{{0, 0, 0, 0}, {1.3, 1.3, 1.3, 1.3}, {1.7, 1.7, 1.7, 1.7}}));
    // Row 2 takes entry 2 of {0, 1.1, 1.4} in every scenario column.
    EXPECT_EQ(set.aUnderwriterHit[2], std::vector<double>(4, 1.4));
    EXPECT_EQ(set.minDateDay_, 2441957);
    EXPECT_EQ(set.indexTableLast_, 40);
    EXPECT_EQ(set.aToday.GetDayNumber(), set.aDateRun.GetDayNumber());
}

// Covers both directions: an Irish vector too short for its table, then a base table too small for
// the codes written to it.
TEST_F(AssumptionsIRLTest, DerivationRefusesIrishVectorsShorterThanTheirTables) {
    SizeBaseTables();
    // The table has rows 0 to 2, so row 2 finds no entry.
    set.aBalloonRiskHitIRL = {0.0, 1.1};
    try {
        set.SetDerivedAssumptions();
        // Unlike ADD_FAILURE, FAIL leaves the test at once.
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        // The text names the Irish vector and not the base table, as the derivation asks for with
        // kCountryVector.
        EXPECT_STREQ(error.what(), "ASSUMPTION MatrixIndex,Assumption: aBalloonRiskHitIRL [2][0]");
    }
    // Restores the full balloon vector. Otherwise the derivation would stop there again and never
    // reach the certification table.
    SizeBaseTables();
    // Five employment slots hold codes 0 to 4. Codes 1 to 4 are filled for certification 1, and
    // code 5 is the first refused, hence [1][5].
    set.aCertificationTypeHit = Matrix3D(3, MakeMatrix2D(5, 4));
    try {
        set.SetDerivedAssumptions();
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ASSUMPTION MatrixIndex,Assumption: aCertificationTypeHit [1][5]");
    }
}

}  // namespace
