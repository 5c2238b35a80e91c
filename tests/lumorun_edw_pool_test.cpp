// EDW pools seen from outside: the pool figures of the one-loan Greek deal
// in the deal result XML (worked out by hand from the rows of
// lumorun_edw_rows_test.cpp), the driver's debug record, files that do not
// depend on chunks, threads or the loan cache, runs without all scenarios,
// every EDW model code, and the failures that end an EDW run.
//
// Pool figures of the one loan (balance 90000, frequency f_v = .0216 m_v x
// 1.334025 for the values v = 1 to 7, MVD 1 - (1 - h_v) x .9):
//   portfolio hit (1.1 - 1) x .5 + 1 = 1.05.
//   Adjustment factor: the simulated pool of 100000 over the remaining term
//   of 20 years with a CDR of .35 % (the deal's override), a CPR of 2 % and
//   3 % interest defaults 3452.923 (.0345292303); the EXP WAFF before the
//   factor is .02881494 x 1.05 = .0302556870; .0345292303 / .0302556870 =
//   1.1412 rounds to 1.14, inside the floor 1 and the cap 1.2 of the first
//   year after closing (2019-01-01): calculated and applied 1.14.
//   WAFF at the scale position of v: f_v x 1.05 x 1.14 (AAA .1724574159,
//   EXP .0344914832); the positions between two values are filled in
//   thirds from the upper one (position 2 from position 3, position 16 from
//   position 15).
//   WARR at v: the default-year weights .4, .3, .2, .1 of the years 0 to 3
//   on the year recovery rates min(.9, NP_v / balance_y), balance 90000,
//   86817.503, 83523.578, 80114.398 (AAA .7829669140); front: year 0; back:
//   years 3 and 4 at .5 each.
//   Loss (1 - WARR) x WAFF: AAA .0374289652 above its floor .02 x 1; EXP
//   .0034491483 below .02 x .4 = .008: floored loss .008 and floored WARR
//   1 - .008 / .0344914832 = .7680586840, which also scales the EXP year
//   rates (RR vector index 17: year 0, position 17).
//   Amortisation: month 1 keeps 90000 less the first principal of 240
//   monthly payments at 3.5 % / 12, 1 - 259.4735 / 90000 = .9971170695.
//   Timing of defaulted loans at AAA: 18 months: 4, 8, 12, 16 and 18.
//   No interest-only loans: period "-", test "No", IO WAFF 0.
#include "tests/lumorun_edw_support.h"

#include <algorithm>
#include <cmath>

namespace {

namespace fs = std::filesystem;
using edwe2e::EdwRun;

const int kPositions[] = {1, 3, 6, 9, 12, 15, 17};
const double kPoolMultiplier[] = {5, 4, 3, 2.5, 2, 1.5, 1};
const double kPoolDecline[] = {0.45, 0.40, 0.35, 0.30, 0.25, 0.20, 0.10};

double Frequency(int v) { return 0.0216 * kPoolMultiplier[v] * (1.1 * 1.05 * 1.1 * 1.05); }
double Proceeds(int v) { return 0.95 * 148500 * (1 - kPoolDecline[v]) * 0.9 - 2000; }
double PoolBalance(int years) {
    const double r = 0.035, g = std::pow(1 + r, years);
    return 90000 * g - 90000 * r / (1 - std::pow(1 + r, -20)) * (g - 1) / r;
}
double YearRate(int v, int year) { return std::min(0.9, Proceeds(v) / PoolBalance(year)); }
double Warr(int v) { return 0.4 * YearRate(v, 0) + 0.3 * YearRate(v, 1) + 0.2 * YearRate(v, 2) + 0.1 * YearRate(v, 3); }

// The 18 positions from the values' figures, the positions between two
// values filled in thirds downward from the upper one.
std::vector<double> PoolScale(double (*figure)(int)) {
    std::vector<double> r(18, 0.0);
    for (int v = 0; v < 7; ++v) {
        const int p = kPositions[v];
        r[static_cast<std::size_t>(p)] = figure(v);
        if (v == 0) continue;
        const int q = kPositions[v - 1];
        const double d = (r[static_cast<std::size_t>(q)] - r[static_cast<std::size_t>(p)]) / 3;
        for (int k = p - 1; k > q; --k) {
            const auto i = static_cast<std::size_t>(k);
            r[i] = k == 2 ? r[static_cast<std::size_t>(p)] + d
                   : k == 16 ? r[static_cast<std::size_t>(q)] - d
                             : r[i + 1] + d;
        }
    }
    return r;
}

double Waff(int v) { return Frequency(v) * 1.05 * 1.14; }
double Mvd(int v) { return 1 - (1 - kPoolDecline[v]) * 0.9; }

void ExpectDealFigures(const std::vector<std::string>& actual, const std::vector<double>& expected,
                       const std::string& code) {
    ASSERT_EQ(actual.size(), expected.size()) << code;
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(std::strtod(actual[k].c_str(), nullptr), expected[k], 6e-11) << code << " [" << k << "]";
}

TEST_F(EdwRun, DealResultXmlPoolFigures) {
    ExpectOk(Lumorun());
    const auto deal = DealResults();
    std::vector<double> fofBalance;
    for (int v = 0; v < 7; ++v) fofBalance.push_back(90000 * Frequency(v));
    ExpectDealFigures(deal.at("rFoFBalance"), fofBalance, "rFoFBalance");
    const std::vector<double> waff = PoolScale(Waff), warr = PoolScale(Warr), mvd = PoolScale(Mvd);
    ExpectDealFigures(deal.at("rWAFF"), std::vector<double>(waff.begin() + 1, waff.end()), "rWAFF");
    ExpectDealFigures(deal.at("rWARR"), std::vector<double>(warr.begin() + 1, warr.end()), "rWARR");
    ExpectDealFigures(deal.at("rWAMVD"), std::vector<double>(mvd.begin() + 1, mvd.end()), "rWAMVD");
    std::vector<double> byValue;
    for (int v = 0; v < 7; ++v) byValue.push_back(Waff(v));
    ExpectDealFigures(deal.at("rWAFFShort"), byValue, "rWAFFShort");
    const double floored17 = 1 - 0.008 / Waff(6);
    ExpectDealFigures(deal.at("rLoss"), {(1 - Warr(0)) * Waff(0), (1 - 0.9) * Waff(6)}, "rLoss");
    ExpectDealFigures(deal.at("rFlooredLoss"), {(1 - Warr(0)) * Waff(0), 0.008}, "rFlooredLoss");
    ExpectDealFigures(deal.at("rFlooredWARR"), {Warr(0), floored17}, "rFlooredWARR");
    ExpectDealFigures(deal.at("rWARRFront"), {YearRate(0, 0), 0.9}, "rWARRFront");
    ExpectDealFigures(deal.at("rWARRBack"), {0.5 * YearRate(0, 3) + 0.5 * YearRate(0, 4), 0.9}, "rWARRBack");
    // Indexes 1, 17, 18, 35: year 0 position 1, year 0 position 17, year 1
    // position 1, year 2 position 1.
    ExpectDealFigures(deal.at("rRRVec"), {YearRate(0, 0), floored17, YearRate(0, 1), YearRate(0, 2)}, "rRRVec");
    const double r = 0.035 / 12;
    const double firstPrincipal = 90000 * r / (1 - std::pow(1 + r, -240)) - 90000 * r;
    ExpectDealFigures(deal.at("rAmortisation"), {1, 1 - firstPrincipal / 90000, 0, 0}, "rAmortisation");
    const double timing[] = {4, 8, 12, 16, 18};
    for (int j = 1; j <= 5; ++j)
        ExpectDealFigures(deal.at("rTiming" + std::to_string(j)), {timing[j - 1]}, "rTiming" + std::to_string(j));
    ExpectDealFigures(deal.at("rIOConcentration"), {0, 0}, "rIOConcentration");
    ExpectDealFigures(deal.at("rAppliedPaf"), {1.14}, "rAppliedPaf");
    ExpectDealFigures(deal.at("rCalculatedPaf"), {1.14}, "rCalculatedPaf");
    ExpectDealFigures(deal.at("rPortfolioHit"), {1.05}, "rPortfolioHit");
    ExpectDealFigures(deal.at("rGeoExposure"), {0.4}, "rGeoExposure");
    ExpectDealFigures(deal.at("rMaxIOExposure"), {0}, "rMaxIOExposure");
    EXPECT_EQ(deal.at("rIOTexts"), (std::vector<std::string>{"-", "No"}));
    // The figures the worked example names, as the file prints them.
    EXPECT_EQ(deal.at("rWAFF")[0], "0.1724574159");
    EXPECT_EQ(deal.at("rWARR")[0], "0.7829669140");
    EXPECT_EQ(deal.at("rLoss")[0], "0.0374289652");
    EXPECT_EQ(deal.at("rWAFF")[16], "0.0344914832");
    EXPECT_EQ(deal.at("rFlooredWARR")[1], "0.7680586840");
    EXPECT_EQ(deal.at("rRRVec")[2], "0.7813185428");
    EXPECT_EQ(deal.at("rAmortisation")[1], "0.9971170695");
}

TEST_F(EdwRun, TheDriverWritesItsDebugRecordForEveryScenario) {
    ExpectOk(Lumorun());
    const auto r = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv", "-dlog", "true"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    const std::string log = Read("log.csv");
    std::size_t at = 0;
    for (int v = 1; v <= 7; ++v) {
        const std::string record = ",Debug,AlgoManagerEDW::Run,64,assumptions_->aScenario=" + std::to_string(v) + "\n";
        at = log.find(record, at);
        EXPECT_NE(at, std::string::npos) << record << log.substr(0, 2000);
    }
}

// The files of a run of the pool tape.
std::map<std::string, std::string> PoolOutputs(const fs::path& dir) {
    std::map<std::string, std::string> files;
    files["deal.xml"] = e2e::ReadFile(dir / "deal.xml");
    for (const std::string& s : edwe2e::kScenarios) {
        const std::string name = "result_" + s + ".csv";
        files[name] = e2e::ReadFile(dir / name);
    }
    return files;
}

TEST_F(EdwRun, TheFilesDoNotDependOnChunksThreadsOrTheLoanCache) {
    // Five borrowers in seven lines: arrears, a default, a restructuring,
    // interest-only and guaranteed loans, a jumbo property. The final steps
    // run in every chunk of the data file and must give the figures of one.
    settings["@TAPE@"] = "tape_pool.csv";
    ExpectOk(Lumorun());
    const auto whole = PoolOutputs(dir.path());
    ASSERT_EQ(Rows("result_AAA.csv").size(), 7u);
    EXPECT_NE(DealResults().at("rRRVec")[0], "0.0000000000");
    for (const char* chunk : {"1", "3"}) {
        settings["@CHUNK@"] = chunk;
        ExpectOk(Lumorun());
        EXPECT_EQ(PoolOutputs(dir.path()), whole) << "chunks of " << chunk;
    }
    settings["@CHUNK@"] = "100";
    for (int threads : {1, 8}) {
        ExpectOk(Lumorun(threads));
        EXPECT_EQ(PoolOutputs(dir.path()), whole) << threads << " threads";
    }
    settings["@CHUNK@"] = "2";
    settings["@SERIALIZE@"] = "TRUE";
    ExpectOk(Lumorun());
    settings["@SERIALIZE@"] = "FALSE";
    settings["@USEBIN@"] = "TRUE";
    ExpectOk(Lumorun());
    EXPECT_EQ(PoolOutputs(dir.path()), whole) << "loan cache";
}

TEST_F(EdwRun, WithoutScenarioValueSevenThereAreNoFinalResults) {
    settings["@RUN7@"] = "FALSE";
    ExpectOk(Lumorun());
    EXPECT_FALSE(fs::exists(dir / "result_EXP.csv"));
    EXPECT_EQ(Rows("result_AAA.csv").size(), 1u);
    const auto deal = DealResults();
    EXPECT_EQ(deal.at("rAppliedPaf"), std::vector<std::string>{"0.0000000000"});
    EXPECT_EQ(deal.at("rCalculatedPaf"), std::vector<std::string>{"0.0000000000"});
    EXPECT_EQ(deal.at("rWAFF"), std::vector<std::string>(17, "0.0000000000"));
    EXPECT_EQ(deal.at("rTiming1"), std::vector<std::string>{"0.0000000000"});
    // The per-scenario figures of the values that ran are there.
    EXPECT_EQ(deal.at("rPortfolioHit"), std::vector<std::string>{"1.0500000000"});
}

TEST_F(EdwRun, ValuesOneAndSevenAloneInterpolateOverTheAAAFigure) {
    // Kept as the model defines it: the values 2 to 6 that did not run read
    // scale position 0 (WAFF 0), and value 7 fills the positions 16 to 1 from
    // positions 0 and 17 in steps of (0 - WAFF_17) / 3: position 2 is
    // WAFF_17 x 2 / 3 and position 1 WAFF_17 / 3.
    for (int v = 2; v <= 6; ++v) settings["@RUN" + std::to_string(v) + "@"] = "FALSE";
    ExpectOk(Lumorun());
    const auto deal = DealResults();
    const double exp = Waff(6);
    ExpectDealFigures({deal.at("rWAFF")[0], deal.at("rWAFF")[1], deal.at("rWAFF")[16]}, {exp / 3, exp * 2 / 3, exp},
                      "rWAFF");
    ExpectDealFigures({deal.at("rWAFFShort")[0]}, {exp / 3}, "rWAFFShort");
    // The AAA rows themselves are the run's.
    EXPECT_EQ(Rows("result_AAA.csv")[0][1 + 22], "0.1440747");
}

TEST_F(EdwRun, EveryEdwModelCodeRunsTheFamily) {
    // AAA alone is enough to tell the family's rows.
    for (int v = 2; v <= 7; ++v) settings["@RUN" + std::to_string(v) + "@"] = "FALSE";
    ExpectOk(Lumorun());
    const std::string greek = Read("result_AAA.csv");
    for (const char* code : {"ESE", "PTE", "ITE", "NLE", "BEE", "IEE", "FRE", "BSP", "SKE", "SWI", "GEE"}) {
        settings["@CODE@"] = code;
        ExpectOk(Lumorun());
        EXPECT_EQ(Read("result_AAA.csv"), greek) << code;
    }
}

TEST_F(EdwRun, ADealThatDoesNotOverrideTheRequiredAssumptionsIsRefusedUnlessBespoke) {
    settings["@OVERRIDDEN@"] = "FALSE";
    ExpectError(Lumorun(), "UPDATE THESE ASSUMPTIONS:[Average CDR] [Transaction closing date] are "
        "aAverageCDR and aClosingDate, which the deal does not override: the run stops "
        "before its first loan; override each in "
        "Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption "
        "with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
    settings["@NAME@"] = "Bespoke";
    ExpectOk(Lumorun());
}

TEST_F(EdwRun, ATapeColumnTheStepsNeedIsNamedWhenTheConfigurationLacksIt) {
    settings["@BORROWER@"] = "<Field><Code>iBorrowerId</Code><Datatype>TEXT</Datatype></Field>";
    ExpectError(Lumorun(), "TAPE COLUMN,iBorr_id,Loan: 0,tape row 1: the model reads this tape column, and the field "
        "definitions leave it out: add its Field to RezaDedi/FieldsAndBaseValidation (the model's "
        "page gives its Datatype) and its cells to the tape");
}

TEST_F(EdwRun, AnExternalEdwTableIsRefusedWithOrWithoutItsBinaryCache) {
    settings["@HPD@"] =
        "<Assumption><Code>aHPDTable</Code><Datatype>MATRIX2D</Datatype><Matrix2D><CellDatatype>DECIMAL"
        "</CellDatatype><ExternalSource><File>hpd.csv</File></ExternalSource></Matrix2D></Assumption>";
    e2e::WriteFile(dir / "hpd.csv", "0.45\n0.4\n");
    for (const char* cache : {"FALSE", "TRUE"}) {
        SCOPED_TRACE(cache);
        settings["@LARGECACHE@"] = cache;
        ExpectError(Lumorun(), "CONFIG,aHPDTable: an external table is not supported by this model");
    }
}

}  // namespace
