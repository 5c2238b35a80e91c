// LTM pools through lumorun end to end: every cell of the result row of a
// one-loan Mexican deal (tests/fixtures/ltm, written by make_fixtures.py),
// worked out by hand, and every pool figure of the deal result XML; the
// rating scale a run of value 17 fills; the ten model codes; the required
// closing date and a missing column; the zero-balance loan; and identical
// files whatever the chunks, the threads or the binary loan cache.
//
// The deal: the scenario values 1 (AAA) to 17 (EXP) sit at the positions 1
// to 17 of the complete rating scale; the runs here select EXP (17) and
// B_MNS (16). The loan: UDI 5 at origination and 6 now, appraised 1000000,
// lent 150000 on 2015-06-15 over 240 months, 120000 outstanding, paying
// 1000 a month on an income of 20000; asset type 1, region North (1 of 2),
// originator BancoUno (1), one day in arrears.
//
// Values: 1000000 / 5 = 200000 at origination, 1000000 / 6 =
// 166666.66666667 now.
// Index from 2015-01-01 by quarter: 100, 102, 110, 120. Origination
// 2015-06-15 is quarter (2015 - 2015) x 4 + (6 - 1) / 3 - 0 + 1 = 2 (102);
// the MVD date 2019-12-31 is quarter 20 and the closing date 2019-06-30
// (the deal's override) quarter 18, both limited to the last quarter 4
// (120): 120 / 102 = 1.1764705882353; indexed value 166666.67 x 120 / 102 =
// 196078.43137255.
// Ratios: 120000 / 166666.67 = 0.72 and 150000 / 200000 = 0.75 (bucket 1 of
// 0 | 0.8); PTI 1000 x 5 / 20000 = 0.25 (class 1 of 0 | 0.3): base PD of
// asset type 1 at (1, 1): 0.03.
// Exposure: the loan is the pool, all in North (population 0.6):
// max(0, 1 - 0.6) + max(0, 0 - 0.4) = 0.4; PD 0.03 x ((1 - 0.4) x 1.0 +
// 0.4 x 1.2) = 0.0324.
// Hits: performance 1.05; originator 1.1; 240 months (bucket 1 of 0 | 241)
// 1.1; origination year 2015 (bucket 2 of 0 | 2010 | 2018) 0.95; minimum
// wage of 2015 (bucket 1 of 0 | 2016) 2000, so 1000000 / 2000 = 500 wages
// (segment 2 of 0 | 400) 1.0; no subsidy, no collection form: 1.0 each.
// Product 1.05 x 1.1 x 1.1 x 0.95 = 1.206975; PD 0.0324 x 1.206975 =
// 0.03910599, above the arrears PD 0.017 (code 1 at scenario 17).
// Loss at EXP (decline 0.02 x 17 = 0.34): 196078.43 x 0.66 = 129411.76470588,
// x (1 - 0.1) = 116470.58823529; cost 10 %: 11647.058823529; net proceeds
// 104823.52941176; loss 120000 - 104823.53 = 15176.470588235; LGD
// 15176.47 / 120000 = 0.12647058823529.
// At B_MNS (decline 0.32): 196078.43 x 0.68 = 133333.33333333, x 0.9 =
// 120000, cost 12000, net 108000, loss 12000, LGD 0.1; the PD is the same.
//
// Pool: WAFF of a scenario = PD x balance / balance; WALGD = PD x LGD x
// balance / balance / WAFF = the LGD. The scale is filled in the run of
// value 17: each value's position takes its WAFF and WALGD; the positions
// strictly between two values' positions take WAFF 0 (never computed),
// WALGD 0, WARR = 1 - 0 and loss 0. Values that never ran take position 0,
// so a run of 17 alone fills positions 1 to 16 as in-between positions, and
// WARR at a value's own position stays 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_model.h"

namespace {

namespace fs = std::filesystem;
using e2e::Cells;
using e2e::JoinCells;
using e2e::Number;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

const std::string kLtmFixtures = std::string(FIXTURES_DIR) + "/ltm/";

const double kPd = 0.03910599;
const double kLgd = (120000 - 1000000.0 / 6 * 120 / 102 * 0.66 * 0.9 * 0.9) / 120000;

struct LtmColumn {
    const char* name;
    double exp, bmns;
};

// Every output column after the row number, at EXP (17) and B_MNS (16).
const std::vector<LtmColumn>& LtmExpected() {
    const double indexed = 1000000.0 / 6 * 120 / 102;
    static const std::vector<LtmColumn> columns = {
        {"pAssetType", 1, 1},
        {"pOrigYear", 2015, 2015},
        {"pOrigPropVal", 200000, 200000},
        {"pCurPropVal", 1000000.0 / 6, 1000000.0 / 6},
        {"pPropValAtMinWage", 0, 0},
        {"cOltv", 0.75, 0.75},
        {"cCltv", 0.72, 0.72},
        {"cOltvBucket", 1, 1},
        {"cCltvBucket", 1, 1},
        {"cPti", 0.25, 0.25},
        {"cPtiClass", 1, 1},
        {"cBasePd", 0.03, 0.03},
        {"cBasePdSS", 0.0324, 0.0324},
        {"cBasePdSSAdj", kPd, kPd},
        {"cOriginatorHit", 1.1, 1.1},
        {"cPerformanceHit", 1.05, 1.05},
        {"cOriginalTermBucket", 1, 1},
        {"cOriginalTermHit", 1.1, 1.1},
        {"cOriginationYearBucket", 2, 2},
        {"cOrigYearHit", 0.95, 0.95},
        {"cMinWageBucket", 1, 1},
        {"cMinWageAdj", 2000, 2000},
        {"cPropValAfterMinWage", 500, 500},
        {"cPropValAfterMinWageBucket", 2, 2},
        {"cPropSegmentHit", 1, 1},
        {"cSubsidyHit", 1, 1},
        {"cPmtFormHit", 1, 1},
        {"cDqPd", 0.017, 0.017},
        {"cModifiedLoanPd", 0.05, 0.05},
        {"cPdFloor", 0.017, 0.017},
        {"cFinalPd", kPd, kPd},
        {"pOrigHPI", 102, 102},
        {"pLatestHPI", 120, 120},
        // Written in the first pass only, on a table the scenario pass does
        // not use: the defaults.
        {"pRegionNumber", 0, 0},
        {"pGeoRegionCount", 0, 0},
        {"pQuarnIndexation", 120.0 / 102, 120.0 / 102},
        {"cPropValueIndexed", indexed, indexed},
        {"cHpd", 0.34, 0.32},
        {"cHpdAdjPropVal", indexed * 0.66, indexed * 0.68},
        {"cDistressedPropValue", indexed * 0.66 * 0.9, 120000},
        {"cForeclosureCost", indexed * 0.66 * 0.9 * 0.1, 12000},
        {"cNetProceedst", 104823.52941176, 108000},
        {"cLossAmount", 15176.470588235, 12000},
        {"cLgd", kLgd, 0.1},
        {"pDefaultFlag", 0, 0},
        {"pOriginator", 1, 1},
        {"cLoanCount", 1, 1},
        {"cFoFHitTotal", 1.206975, 1.206975},
    };
    return columns;
}

std::size_t LtmColumnOf(const std::string& name) {
    const auto& columns = LtmExpected();
    const auto at = std::find_if(columns.begin(), columns.end(), [&](const LtmColumn& c) { return name == c.name; });
    EXPECT_NE(at, columns.end()) << name;
    return static_cast<std::size_t>(at - columns.begin()) + 1;
}

class LumorunLtm : public e2e::ModelRun {
protected:
    LumorunLtm()
        : ModelRun(kLtmFixtures, {"tape.csv"},
                   {{"@CHUNK@", "300000"},
                    {"@TAPE@", "tape.csv"},
                    {"@COUNTRY@", "MXI"},
                    {"@SERIALIZE@", "FALSE"},
                    {"@USEBIN@", "FALSE"},
                    {"@RUN16@", "FALSE"},
                    {"@RUN17@", "TRUE"},
                    {"@OVERRIDDEN@", "TRUE"}}) {
        // Within the 14 significant digits of the result files.
        cellTolerance = 1e-11;
    }

    // The family runs its steps on one thread; the runs take one OpenMP
    // thread unless a test asks for more, which keeps them quick on a busy
    // machine (the thread test compares one and eight).
    e2e::RunResult Lumorun(int threads = 1) {
        // A scenario that does not run leaves no file of its own behind.
        for (const char* name : {"result_EXP.csv", "result_B_MNS.csv", "deal.xml"}) fs::remove(dir / name);
        return ModelRun::Lumorun(threads);
    }
    // A figure of the deal result XML: ten decimals, the expected values.
    void ExpectFigure(const std::string& code, const std::vector<double>& expected) {
        const auto values = DealValues(code);
        ASSERT_EQ(values.size(), expected.size()) << code;
        for (std::size_t k = 0; k < values.size(); ++k) {
            EXPECT_TRUE(std::regex_match(values[k], std::regex(R"(-?\d+\.\d{10})"))) << code << " " << values[k];
            EXPECT_NEAR(Number(values[k]), expected[k], 6e-11) << code << " cell " << k;
        }
    }
    // Every cell of a loan's row at EXP (exp) or B_MNS.
    void ExpectRow(const std::vector<std::string>& cells, bool exp, const std::string& where) {
        const auto& columns = LtmExpected();
        ASSERT_EQ(cells.size(), columns.size() + 1) << where;
        for (std::size_t c = 0; c < columns.size(); ++c)
            ExpectCell(exp ? columns[c].exp : columns[c].bmns, cells[c + 1], where + " " + columns[c].name);
    }
    // The place of a field among the tape's columns.
    std::size_t FieldPosition(const std::string& name) {
        const std::string definitions = config.substr(config.find("<FieldsAndBaseValidation>"));
        const std::regex field("<Field><Code>([A-Za-z0-9_]+)</Code><Datatype>");
        std::size_t position = 0;
        for (std::sregex_iterator it(definitions.begin(), definitions.end(), field), last; it != last; ++it, ++position)
            if ((*it)[1] == name) return position;
        ADD_FAILURE() << name;
        return 0;
    }
    // Leaves a field definition and its tape cells out.
    void DropField(const std::string& name) {
        const std::size_t position = FieldPosition(name);
        const std::regex line("\\s*<Field><Code>" + name + "</Code><Datatype>[^\n]*");
        config = std::regex_replace(config, line, "");
        std::string tape;
        for (const std::string& text : SplitLines(Read("tape.csv"))) {
            auto cells = Cells(text);
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(position));
            tape += JoinCells(cells) + "\n";
        }
        WriteFile(dir / "tape.csv", tape);
    }
    // The fixture's loan with some cells changed, by field name.
    std::string Loan(const std::map<std::string, std::string>& changes) {
        auto cells = Cells(SplitLines(ReadFile(kLtmFixtures + "tape.csv"))[0]);
        for (const auto& [name, value] : changes) cells[FieldPosition(name)] = value;
        return JoinCells(cells) + "\n";
    }
};

// The positions 0 to 17 of a scale figure: `filled` at 17, `between` at 1
// to 16, 0 at position 0.
std::vector<double> LtmScale(double between, double filled) {
    std::vector<double> values(18, between);
    values[0] = 0.0;
    values[17] = filled;
    return values;
}

TEST_F(LumorunLtm, EveryCellOfTheRowAndEveryPoolFigureIsTheHandWorkedOne) {
    ExpectOk(Lumorun());
    const auto rows = Rows("result_EXP.csv");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "1");
    ExpectRow(rows[0], true, "EXP");
    EXPECT_FALSE(fs::exists(dir / "result_B_MNS.csv"));

    ExpectFigure("rPoolBalance", {120000});
    EXPECT_EQ(DealValues("rLoanCount"), std::vector<std::string>{"1\n"});
    // Per scenario value 16 and 17 (16 did not run).
    ExpectFigure("rWAPd", {0, kPd});
    ExpectFigure("rWALgd", {0, kLgd});
    ExpectFigure("rGeoExposure", {0.4});
    // The scale: WAFF, WALGD and the WAFF without arrears at 17; WARR 1 at
    // the in-between positions 1 to 16 and 0 at 17; the arrears WAFF 1 at
    // the position that ran.
    ExpectFigure("rWAFF", LtmScale(0, kPd));
    ExpectFigure("rWALGD", LtmScale(0, kLgd));
    ExpectFigure("rWARR", LtmScale(1, 0));
    ExpectFigure("rWAFFPerforming", LtmScale(0, kPd));
    ExpectFigure("rWAFFArrear", LtmScale(0, 1));
    // At the positions of the values 16 (never ran: position 0) and 17; the
    // loss is (1 - WARR) x WAFF.
    ExpectFigure("rWAFFPerformingShort", {0, kPd});
    ExpectFigure("rWAFFArrearShort", {0, 1});
    ExpectFigure("rWAFFShort", {0, kPd});
    ExpectFigure("rWARRShort", {0, 0});
    ExpectFigure("rLossShort", {0, kPd});
}

TEST_F(LumorunLtm, ARunOf16And17FillsBothPositionsAndTheScaleBelow) {
    settings["@RUN16@"] = "TRUE";
    ExpectOk(Lumorun());
    const auto exp = Rows("result_EXP.csv"), bmns = Rows("result_B_MNS.csv");
    ASSERT_EQ(exp.size(), 1u);
    ASSERT_EQ(bmns.size(), 1u);
    ExpectRow(exp[0], true, "EXP");
    ExpectRow(bmns[0], false, "B_MNS");
    ExpectFigure("rWAPd", {kPd, kPd});
    ExpectFigure("rWALgd", {0.1, kLgd});
    // 16 and 17 are consecutive: nothing between them; 1 to 15 lie between
    // position 0 (values 1 to 15) and 16.
    std::vector<double> waff = LtmScale(0, kPd), walgd = LtmScale(0, kLgd), warr = LtmScale(1, 0);
    waff[16] = kPd;
    walgd[16] = 0.1;
    warr[16] = 0;
    ExpectFigure("rWAFF", waff);
    ExpectFigure("rWALGD", walgd);
    ExpectFigure("rWARR", warr);
    ExpectFigure("rWAFFShort", {kPd, kPd});
    ExpectFigure("rLossShort", {kPd, kPd});
    // The balance counts once, in the chunk's first scenario.
    ExpectFigure("rPoolBalance", {120000});
}

TEST_F(LumorunLtm, ARunWithoutValue17FillsNoScale) {
    settings["@RUN16@"] = "TRUE";
    settings["@RUN17@"] = "FALSE";
    ExpectOk(Lumorun());
    ExpectRow(Rows("result_B_MNS.csv")[0], false, "B_MNS");
    ExpectFigure("rWAPd", {kPd, 0});
    ExpectFigure("rWAFF", std::vector<double>(18, 0.0));
    ExpectFigure("rWALGD", std::vector<double>(18, 0.0));
    ExpectFigure("rWARR", std::vector<double>(18, 0.0));
    // Only the arrears WAFF of the position that ran is written outside the
    // scale.
    ExpectFigure("rWAFFPerforming", std::vector<double>(18, 0.0));
    ExpectFigure("rWAFFArrearShort", {1, 0});
}

TEST_F(LumorunLtm, TheTenLtmCodesRunTheFamily) {
    ExpectOk(Lumorun());
    const std::string rows = Read("result_EXP.csv");
    const auto waff = DealValues("rWAFF");
    for (const char* code : {"BRI", "BRN", "CLI", "CLN", "COI", "CON", "MXN", "PAI", "SVI"}) {
        settings["@COUNTRY@"] = code;
        const e2e::RunResult r = Lumorun();
        EXPECT_TRUE(e2e::EndedOk(r, dir.path())) << code;
        EXPECT_EQ(Read("result_EXP.csv"), rows) << code;
        EXPECT_EQ(DealValues("rWAFF"), waff) << code;
    }
}

TEST_F(LumorunLtm, TheDealMustOverrideTheClosingDate) {
    settings["@OVERRIDDEN@"] = "FALSE";
    ExpectOnlyError(Lumorun(), "UPDATE THESE ASSUMPTIONS:[Initial Cut-Off Date] is aClosingDate, which the deal "
        "does not override: the run stops before its first loan; override it in "
        "Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption "
        "with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
    EXPECT_FALSE(fs::exists(dir / "result_EXP.csv"));
}

TEST_F(LumorunLtm, AColumnNoStepReadsMayBeLeftOutButOneTheStepsReadEndsTheRunNamingIt) {
    ExpectOk(Lumorun());
    const std::string rows = Read("result_EXP.csv");
    DropField("iServicer");
    DropField("iMiFee");
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("result_EXP.csv"), rows);

    DropField("iTotalMonthlyIncome");
    ExpectOnlyError(Lumorun(), "TAPE COLUMN,iTotalMonthlyIncome,Loan: 0,tape row 1: the model reads this tape column, and the field "
        "definitions leave it out: add its Field to RezaDedi/FieldsAndBaseValidation (the model's "
        "page gives its Datatype) and its cells to the tape");
}

// A second loan without balance: its LGD is 0 (not 0 / 0), so the pool's
// WALGD stays the first loan's, 0.12647058823529. Its PD is the worked
// one (the exposure is 1 - 0.6 again: both loans in North).
TEST_F(LumorunLtm, ALoanWithoutBalanceHasLgdZeroAndLeavesThePoolFiguresDefined) {
    WriteFile(dir / "tape.csv", Loan({}) + Loan({{"rowNumber", "2"}, {"iLoanId", "MX0002"}, {"icurLoanAmt", "0"}}));
    ExpectOk(Lumorun());
    const auto rows = Rows("result_EXP.csv");
    ASSERT_EQ(rows.size(), 2u);
    ExpectRow(rows[0], true, "loan 1");
    ExpectCell(0, rows[1][LtmColumnOf("cCltv")], "loan 2");
    ExpectCell(0, rows[1][LtmColumnOf("cLossAmount")], "loan 2");
    ExpectCell(0, rows[1][LtmColumnOf("cLgd")], "loan 2");
    ExpectCell(kPd, rows[1][LtmColumnOf("cFinalPd")], "loan 2");
    ExpectCell(104823.52941176, rows[1][LtmColumnOf("cNetProceedst")], "loan 2");
    ExpectFigure("rWAFF", LtmScale(0, kPd));
    ExpectFigure("rWALGD", LtmScale(0, kLgd));
    ExpectFigure("rPoolBalance", {120000});
}

// Six loans, four in North and two in South: shares 4/6 and 2/6 against
// 0.6 and 0.4, exposure 4/6 - 0.6 = 1/15; every PD 0.03 x (14/15 x 1.0 +
// 1/15 x 1.2) = 0.0304, x 1.206975. Balances 60000 to 160000 (the LGDs
// differ, the WALGD weighs them).
TEST_F(LumorunLtm, ChunksThreadsAndTheLoanCacheLeaveEveryFileAsOneChunkWritesIt) {
    std::string tape;
    for (int k = 1; k <= 6; ++k)
        tape += Loan({{"rowNumber", std::to_string(k)},
                      {"iLoanId", "MX000" + std::to_string(k)},
                      {"iRegion", k % 3 == 0 ? "South" : "North"},
                      {"icurLoanAmt", std::to_string(40000 + 20000 * k)}});
    WriteFile(dir / "tape.csv", tape);
    settings["@RUN16@"] = "TRUE";
    ExpectOk(Lumorun());
    const std::string exp = Read("result_EXP.csv"), bmns = Read("result_B_MNS.csv"), deal = Read("deal.xml");
    ExpectFigure("rGeoExposure", {1.0 / 15});
    const auto rows = Rows("result_EXP.csv");
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) {
        ExpectCell(0.0304, row[LtmColumnOf("cBasePdSS")], "row " + row[0]);
        ExpectCell(0.0304 * 1.206975, row[LtmColumnOf("cFinalPd")], "row " + row[0]);
    }
    ExpectFigure("rWAFF", [] {
        std::vector<double> waff(18, 0.0);
        waff[16] = waff[17] = 0.0304 * 1.206975;
        return waff;
    }());

    // Chunks of 2 lines (blocks of 3, 2 and 1 lines) and of 1 line.
    for (const char* chunk : {"2", "1"}) {
        settings["@CHUNK@"] = chunk;
        ExpectOk(Lumorun());
        EXPECT_EQ(Read("result_EXP.csv"), exp) << chunk;
        EXPECT_EQ(Read("result_B_MNS.csv"), bmns) << chunk;
        EXPECT_EQ(Read("deal.xml"), deal) << chunk;
    }
    // One and eight threads.
    for (int threads : {1, 8}) {
        ExpectOk(Lumorun(threads));
        EXPECT_EQ(Read("result_EXP.csv"), exp) << threads;
        EXPECT_EQ(Read("deal.xml"), deal) << threads;
    }
    // The binary loan cache: written, then read with a tape that keeps only
    // the row numbers and loan ids.
    settings["@SERIALIZE@"] = "TRUE";
    ExpectOk(Lumorun());
    EXPECT_TRUE(fs::exists(dir / "lumobin" / "rmbs_0_0.lumobin"));
    EXPECT_EQ(Read("result_EXP.csv"), exp);
    e2e::WriteTapeUnderLoanCache(dir.path(), dir / "tape.csv", e2e::KeysOnly(tape, 2));
    settings["@SERIALIZE@"] = "FALSE";
    settings["@USEBIN@"] = "TRUE";
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("result_EXP.csv"), exp);
    EXPECT_EQ(Read("result_B_MNS.csv"), bmns);
    EXPECT_EQ(Read("deal.xml"), deal);
}

}  // namespace
