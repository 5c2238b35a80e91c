// German pools through lumorun end to end: every cell of the result rows of
// a one-loan deal (tests/fixtures/ger, written by make_fixtures.py) in both
// scenarios, its pool figures and amortisation result file, worked out by
// hand; a pool of 120 loans that gives the same files on one and many
// threads, in small and large chunks and from both binary caches; the
// failures that end a German run.
//
// The loan (run date 2020-01-01, scenario AAA = 1 runs first, then AA = 2):
// - Regions: post code 10115 is Berlin, row 2 of "lstRegionIndex" (index
//   region 2), MVD region 2, state 11; the borrower lives there too.
// - Market value 240000 / 0.8 = 300000 (no propValueOrig); balances with
//   prior charges 150000 + 30000 + 20000 = 200000. Index 2018 (valued
//   2018-06-30; column 2018 - 2015 + 1 = 4), region 2: 1.14.
// - OLTV (200000 + 30000 + 20000) / 300000 = 0.83333333333333 (band 3);
//   prior charges 50000 / 300000; CLTV 200000 / 300000 = 0.66666666666667,
//   indexed / 1.14 = 0.58479532163743. DTI 0.25: class 2.
// - Remaining term 547 days, 547 / 365 x 12 = 17.98: 18 months; seasoning
//   184 days: 6. Seasoning hit 1.3 - 6 x 0.2 / 12 = 1.2; remaining-term hit
//   1.1 - 6 x 0.2 / 48 = 1.075; prior charges 50000 over steps of 20000: two
//   steps, 1.1; jumbo (300000 > 250000) 1.05; PPI of region 2 1.05.
// - AAA: base 0.05 x 2 = 0.1; hit total 1.1 x 1.1 x 1.02 x 1.05 x 1.03 x 1 x
//   1 x 1 x 1.1 x 1.2 x 1.075 x 1.05 = 1.988766337635; frequency
//   0.1988766337635, 29831.495064525 of the balance. AA: base 0.075, the
//   underwriter 0.4 instead of 1.1: total 0.72318775914; the report's hit
//   total stays AAA's 1 (AA does not write it).
// - AAA recovery: 342000 less 45 % = 188100; costs max(5000, 17100) =
//   17100; time 1.5; carry 150000 x 0.03 x 1.5 = 6750 and 30000 x 0.035 x
//   1.5 = 1575; net 188100 - 17100 - 1575 - 30000 - 20000 = 119425; loss
//   37325 (0.24883333333333); recovery 0.75116666666667, without the loan's
//   carry 0.79616666666667; loss without it max(30575, 6750) / 150000 =
//   0.20383333333333.
// - AA recovery: less 35 % = 222300; costs max(4000, 13680) = 13680; time
//   1.0; carry 4500 and 1050; net 157570, above the balance: loss 0,
//   recovery 1, without the loan's carry min(157570, 154500) / 150000 =
//   1.03, loss without it max(-7570, 4500) / 150000 = 0.03.
// - Amortisation (added once, in AAA): see models/ger/algo_ger_result_sets_test.cpp:
//   getWAFF_AM 0.035785841863476, getWAGL_AM 0.0077750129784076,
//   getWAGLInclCC_AM 0.0097757864701982, getWARR_AM 0.63957319804881,
//   getWARRInclCC_AM 0.54682320610957.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/lumorun_ger_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::Cells;
using e2e::JoinCells;
using e2e::Number;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

// The output columns of the fixture, in result-file order.
const std::vector<std::string> kGerColumns = {
    "rowNumber", "cRegionIndex", "cRegionMVD", "cPropRegionState", "cBorrRegion", "cBorrRegionRpt",
    "cBorrRegionState", "cPropertyIndex", "cPropMarketVal", "cLoanBalCurrInclPrior", "cTotalBalCurrLoan",
    "cIndexation", "cOLTV", "cOLTVPriorCharges", "cCLTV", "cCLTVIndexed", "cOLTVBand", "cDTIBorr", "cDTIClass",
    "cRTM", "cRptSeasonMonth",
    // per scenario from here
    "cBaseFoF", "cUnderwriterHit", "cEmploymentHit", "cPropPropertyTypeHit", "cPropPurposeTypeHit", "cPPIHit",
    "cSeasoningHit", "cRTMHit", "cPriorChargeHit", "cJumboAdj", "cRptPropAdjHit", "cFoFHitTotal", "cRptFoFHitTotal",
    "cFoFAdjperLoan", "cFoFAmtperLoan", "cBaseMVD", "cIndexedPropValue", "cDisPropValue",
    "cIndexedPropValuePostMVDAdj", "cLoanForeclosureCost", "cForecloseTime", "cCarrySecurePart", "cCarryInternal",
    "cCarryExternal", "cBorrowerLoss", "cLoanLoss", "cLoanRR", "cLoanRRExclCarryCost",
    "cBorrowerLossExclCarryCosts", "cLoanLS", "cLoanAmort", "cWeight"};

// The columns that do not depend on the scenario, rowNumber .. cRptSeasonMonth.
std::vector<double> GerLoanPart() {
    return {1, 2, 2, 11, 2, 2, 11, 2, 300000, 200000, 150000, 1.14, 250000.0 / 300000, 50000.0 / 300000,
            200000.0 / 300000, 200000.0 / 300000 / 1.14, 3, 0.25, 2, 18, 6};
}

// The hit total with the scenario's underwriter hit, left to right.
double HitTotal(double underwriter) {
    double total = 1.1;
    for (double hit : {1.1, 1.02, 1.05, 1.03, 1.0, 1.0, 1.0, underwriter, 1.2, 1.075, 1.05}) total *= hit;
    return total;
}

struct Scenario {
    double baseFoF, underwriter, decline, fixedCost, costRate, time;
};

std::vector<double> GerScenarioPart(const Scenario& s) {
    const double total = HitTotal(s.underwriter);
    const double frequency = std::min(s.baseFoF * total, 1.0);
    const double value = 300000 * 1.14;
    const double discounted = (1 - s.decline) * value;
    const double cost = std::max(s.fixedCost, s.costRate * value);
    const double carryLoan = 150000 * 0.03 * s.time, carryInternal = 30000 * 0.035 * s.time;
    const double net = std::max(discounted - cost - carryInternal - 0 - 30000 - 20000, 0.0);
    const double loss = std::max(150000 + carryLoan - net, 0.0);
    return {s.baseFoF, s.underwriter, 1.02, 1.1, 1.03, 1.05, 1.2, 1.075, 1.1, 1.05, 1.05 * 1.03 * 1.1, total,
            // the report's hit total is AAA's, capped at 1
            std::min(HitTotal(1.1), 1.0), frequency, 150000 * frequency, s.decline, value, discounted, discounted,
            cost, s.time, carryLoan, carryInternal, 0, loss, loss / 150000, std::min((net - carryLoan) / 150000, 1.0),
            std::min(net / 150000, (150000 + carryLoan) / 150000), std::max(150000 - net, carryLoan) / 150000, 0, 0,
            0};
}

const Scenario kGerScenarios[2] = {{0.1, 1.1, 0.45, 5000, 0.05, 1.5}, {0.075, 0.4, 0.35, 4000, 0.04, 1.0}};

std::vector<double> GerExpectedRow(int scenario) {
    std::vector<double> row = GerLoanPart();
    const std::vector<double> part = GerScenarioPart(kGerScenarios[scenario]);
    row.insert(row.end(), part.begin(), part.end());
    return row;
}

std::size_t GerColumn(const std::string& name) { return e2e::ColumnOf(kGerColumns, name); }

using gere2e::DIA;

const char* const kResultFiles[2] = {"result_AAA.csv", "result_AA.csv"};
const char* const kAmortisationFile = "Amortisation ResultsAAA.csv";

class LumorunGermany : public e2e::ModelFixture {
protected:
    LumorunGermany()
        : ModelFixture("ger", {"tape.csv", "tape_pool.csv", "zip_hpi.csv", "zip_ppi.csv"},
                       {{"@SERIALIZELARGE@", "FALSE"},
                        {"@USEBINLARGE@", "FALSE"},
                        {"@INTERNAL@", "TRUE"},
                        {"@DIA@", DIA(24)}}) {}

    // The text of the log's error record.
    void ExpectError(const std::string& text) {
        const e2e::RunResult r = Lumorun();
        EXPECT_EQ(r.exitCode, 0);
        const std::string log = Read("log.csv");
        EXPECT_NE(log.find(",Error," + text), std::string::npos) << text << "\n" << log;
    }
};

TEST_F(LumorunGermany, EveryCellOfTheOneLoanIsTheHandWorkedFigure) {
    ExpectOk(Lumorun());
    ExpectRows({kResultFiles[0], kResultFiles[1]}, kGerColumns, [](int s) { return Figures{GerExpectedRow(s)}; });
    // The figures of the task, as the 14 significant digits print them.
    const auto aaa = Rows(kResultFiles[0])[0];
    const std::pair<const char*, const char*> printed[] = {
        {"cOLTV", "0.83333333333333"},         {"cCLTV", "0.66666666666667"},
        {"cCLTVIndexed", "0.58479532163743"},  {"cFoFHitTotal", "1.988766337635"},
        {"cFoFAdjperLoan", "0.1988766337635"}, {"cFoFAmtperLoan", "29831.495064525"},
        {"cRTMHit", "1.075"},                  {"cBorrowerLoss", "37325"},
        {"cLoanLoss", "0.24883333333333"},     {"cLoanRR", "0.75116666666667"},
        {"cLoanRRExclCarryCost", "0.79616666666667"}, {"cBorrowerLossExclCarryCosts", "0.20383333333333"},
        {"cRptFoFHitTotal", "1"},              {"cDisPropValue", "188100"},
    };
    for (const auto& [column, text] : printed) EXPECT_EQ(aaa[GerColumn(column)], text) << column;
    EXPECT_EQ(Rows(kResultFiles[1])[0][GerColumn("cRptFoFHitTotal")], "1");
}

TEST_F(LumorunGermany, TheDealResultXmlCarriesTheAmortisationFigures) {
    ExpectOk(Lumorun());
    EXPECT_EQ(DealValues("rTotalBalance"), (std::vector<std::string>{"150000.0000000000"}));
    const auto waff = DealValues("rWAFF");
    ASSERT_EQ(waff.size(), 2u);
    EXPECT_NEAR(Number(waff[0]), 0.1 * HitTotal(1.1), 1e-10);
    EXPECT_NEAR(Number(waff[1]), 0.075 * HitTotal(0.4), 1e-10);
    const std::pair<const char*, double> getters[] = {
        {"rgetWAFF_AM", 0.035785841863476},  {"rgetWAGL_AM", 0.0077750129784076},
        {"rgetWAGLInclCC_AM", 0.0097757864701982}, {"rgetWARR_AM", 0.63957319804881},
        {"rgetWARRInclCC_AM", 0.54682320610957},
    };
    for (const auto& [code, value] : getters) {
        const auto values = DealValues(code);
        ASSERT_EQ(values.size(), 1u) << code;
        EXPECT_NEAR(Number(values[0]), value, 6e-11) << code;
    }
    EXPECT_EQ(DealValues("rAmortCommon"), (std::vector<std::string>{"0.0000000000"}));

    // The file of key 1 ("AAA"): the header and the months 0 to 24.
    const auto lines = SplitLines(Read(kAmortisationFile));
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0].rfind("Portfolio Amortisation Profile,Cummulative Installment,", 0), 0u);
    EXPECT_EQ(lines[0].back(), ',');
    EXPECT_EQ(lines[1].rfind("1.00000000000000000000,0.00000000000000000000,150000.00000000000000000000,", 0), 0u)
        << lines[1];
    // Month 1: the principal 8157.650112969681 and the EAD profile
    // 0.94561566591354; the loan was added once, in AAA.
    const auto month1 = Cells(lines[2]);
    ASSERT_EQ(month1.size(), 13u);
    EXPECT_EQ(Number(month1[1]), 8157.650112969681);
    EXPECT_NEAR(Number(month1[3]), 0.94561566591354, 1e-14);
    EXPECT_NEAR(Number(Cells(lines[25])[11]), 0.0077750129784076, 1e-16);
}

TEST_F(LumorunGermany, WithoutTheInternalSwitchThereIsNoAmortisationFile) {
    settings["@INTERNAL@"] = "yes";
    ExpectOk(Lumorun());
    EXPECT_FALSE(fs::exists(dir / kAmortisationFile));
    EXPECT_NEAR(Number(DealValues("rgetWAGL_AM")[0]), 0.0077750129784076, 6e-11);
}

TEST_F(LumorunGermany, OneThreadManyThreadsAndSmallChunksWriteIdenticalFiles) {
    settings["@TAPE@"] = "tape_pool.csv";
    const char* const files[] = {"result_AAA.csv", "result_AA.csv", "deal.xml", kAmortisationFile};
    std::vector<std::string> first;
    const struct {
        int threads;
        const char* chunk;
    } runs[] = {{1, "300000"}, {8, "300000"}, {8, "40"}};
    for (const auto& run : runs) {
        settings["@CHUNK@"] = run.chunk;
        ExpectOk(Lumorun(run.threads));
        for (std::size_t f = 0; f < std::size(files); ++f) {
            const std::string text = Read(files[f]);
            if (first.size() < std::size(files)) {
                first.push_back(text);
                continue;
            }
            // The pool figures of smaller chunks are summed chunk by chunk:
            // only the amortisation file, whose loans are added one by one
            // in tape order whatever the chunks, is compared then.
            if (std::string(run.chunk) != "300000" && f != 3) continue;
            EXPECT_EQ(text, first[f]) << files[f] << " threads " << run.threads << " chunk " << run.chunk;
        }
    }
    EXPECT_EQ(SplitLines(first[0]).size(), 120u);
    EXPECT_EQ(SplitLines(first[3]).size(), 26u);
}

TEST_F(LumorunGermany, TheBinaryCachesCarryTheGermanColumnsAndPostCodeMaps) {
    settings["@TAPE@"] = "tape_pool.csv";
    settings["@CHUNK@"] = "60";
    settings["@SERIALIZE@"] = "TRUE";
    settings["@SERIALIZELARGE@"] = "TRUE";
    ExpectOk(Lumorun());
    const std::string aaa = Read("result_AAA.csv"), aa = Read("result_AA.csv"), deal = Read("deal.xml"),
                      amortisation = Read(kAmortisationFile);
    for (const char* name : {"aMapZipToHPI.dat", "aMapZipToPPI.dat", "aMapZipToState.dat"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;

    // The tape keeps only its keys and the maps their cache files: every
    // figure comes from the caches.
    e2e::WriteTapeUnderLoanCache(dir.path(), dir / "tape_pool.csv",
                                 e2e::KeysOnly(ReadFile(gere2e::kFixtures + "tape_pool.csv")));
    fs::remove(dir / "zip_hpi.csv");
    fs::remove(dir / "zip_ppi.csv");
    settings["@SERIALIZE@"] = "FALSE";
    settings["@SERIALIZELARGE@"] = "FALSE";
    settings["@USEBIN@"] = "TRUE";
    settings["@USEBINLARGE@"] = "TRUE";
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("result_AAA.csv"), aaa);
    EXPECT_EQ(Read("result_AA.csv"), aa);
    EXPECT_EQ(Read("deal.xml"), deal);
    EXPECT_EQ(Read(kAmortisationFile), amortisation);
}

// The fixture's tape line with one cell changed.
std::string TapeWith(std::size_t column, const std::string& text) {
    const std::string tape = ReadFile(gere2e::kFixtures + "tape.csv");
    auto cells = Cells(tape.substr(0, tape.find('\n')));
    cells.at(column) = text;
    std::string line = JoinCells(cells);
    return line + "\n";
}

TEST_F(LumorunGermany, FailuresThatEndAGermanRun) {
    // A DIA adjustment shorter than the curve: the report that asks for the
    // pool figures names itself.
    settings["@DIA@"] = DIA(19);
    ExpectError("REPORTCALC,rAmortCommon");
    settings["@DIA@"] = DIA(24);

    WriteFile(dir / "tape.csv", TapeWith(16, "4"));  // loanMortgageType 4: "Balloon"
    ExpectError("Invalid mortgage type for loan: 0");
    WriteFile(dir / "tape.csv", TapeWith(0, "1"));

    config = std::regex_replace(config, std::regex("aPriorChargeThres</Code><Datatype>DECIMAL</Datatype><Value>20000"),
                                "aPriorChargeThres</Code><Datatype>DECIMAL</Datatype><Value>0");
    ExpectError("ASSUMPTION Loading,Assumption:: aPriorChargeThres");
    config = ReadFile(gere2e::kFixtures + "config.xml");
    config = std::regex_replace(config, std::regex("<Code>propPostCodeGer</Code><Datatype>INTEGER"),
                                "<Code>propPostCodeGer</Code><Datatype>TEXT");
    ExpectError("The German post-code column propPostCodeGer must be defined as INTEGER");
}

TEST_F(LumorunGermany, UnderTheDebugLogAFailedIndexOrDIAReadNamesItsTable) {
    // The records of these failures name no table of the configuration; the
    // -dlog log says which one lacks the cell, before the record.
    const auto debugLog = [this] {
        Lumorun();  // writes the configuration
        e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv", "-dlog", "true"}, dir.path());
        return Read("log.csv");
    };
    const auto lastLine = [](const std::string& log) {
        const std::vector<std::string> lines = SplitLines(log);
        return lines.empty() ? std::string() : lines.back();
    };

    // Valued in 2021 with the index ending in 2021: column 2021 - 2015 + 1 =
    // 7 of the house table, which holds the years 1 to 5.
    config = std::regex_replace(config, std::regex("(<Code>aIndexEndDate</Code><Datatype>DATE</Datatype><Value>)2019-12-31"),
                                "$012021-12-31");
    WriteFile(dir / "tape.csv", TapeWith(e2e::TapeColumn(config, "propValueDateLatest"), "2021-06-30"));
    std::string log = debugLog();
    EXPECT_NE(log.find(",Warning,AlgoGER::CalcPropIndex,"), std::string::npos) << log;
    EXPECT_NE(log.find("assumption aIndexTableHouse has no index of the valuation year column 7 and the house-price "
                       "region 2"),
              std::string::npos)
        << log;
    EXPECT_NE(lastLine(log).find(",Error,ASSUMPTION,aIndexTablePropType,Loan: 0"), std::string::npos) << log;

    // The DIA adjustment stops at month 19 of a curve of 24 months.
    config = FixtureConfig();
    WriteFile(dir / "tape.csv", TapeWith(0, "1"));
    settings["@DIA@"] = DIA(19);
    log = debugLog();
    EXPECT_NE(log.find("assumption aDIAAdj has no entry for month 20 of the long-term average curve"),
              std::string::npos)
        << log;
    EXPECT_NE(lastLine(log).find(",Error,REPORTCALC,rAmortCommon"), std::string::npos) << log;
}

}  // namespace
