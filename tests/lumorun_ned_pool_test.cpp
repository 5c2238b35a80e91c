// Dutch pools through lumorun: the run's files do not depend on the thread
// count, the chunk size or the binary loan cache, and the failures that end
// a Dutch run. The pool (tests/fixtures/ned/tape_pool.csv, see
// make_fixtures.py) holds nine borrowers in fourteen lines: guaranteed and
// not, one to three loans, annuity, linear, savings, life and interest-only
// loans, a perpetual loan, arrears, other claims, a new build and a loan
// without current balance; scenarios AAA and AA.
#include "tests/lumorun_ned_support.h"

namespace {

namespace fs = std::filesystem;
using nede2e::NedRun;

// Columns that reach every phase of the model, the year series included.
const std::vector<std::string> kPoolColumns = {
    "cFoFAdjperLoan", "cBorrowerRR", "cBorrowerLS", "cLoanRR", "cLoanLS", "cIsNHGTotal", "cAmortProfile", "cMDI",
    "cDTIBorr", "cIndexation", "cOTM", "cRTM", "cIR_MDI", "cNHGCapitalAccumulation3",
    "cNHGCapitalAccumulationTotal10", "cNHGRRVectorTotal0", "cNHGLSVectorTotal5", "cNHGGuaranteedBalanceSceTotal2",
    "cNHGPayoutSceTotal4", "cNHGWeightSceTotal7", "cMortgageTypeHit", "cFoFHitTotal", "cMVDHaircutNewBuild",
    "cConstructionDepositHit", "cBorrowerNHGCover", "cPropForeclosureValueTotal", "cMortgageDebtRatioPostNHG"};

const char* const kRunFiles[] = {"res_AAA.csv", "res_AA.csv", "Result_NHG_LS.csv", "Result_NHG_RR.csv"};

// The configuration without the Assumption element of `name`.
std::string WithoutAssumption(const std::string& config, const std::string& name) {
    const std::size_t at = config.find("<Assumption><Code>" + name + "</Code>");
    const std::string close = "</Assumption>";
    const std::size_t end = config.find(close, at);
    if (at == std::string::npos || end == std::string::npos) return config;
    return config.substr(0, at) + config.substr(end + close.size());
}

class NedPoolRun : public NedRun {
protected:
    void SetUp() override {
        NedRun::SetUp();
        settings["@TAPE@"] = "tape_pool.csv";
        settings["@AARUN@"] = "TRUE";
        settings["@FIELDS@"] = nede2e::Fields(kPoolColumns);
    }
    // The run's result files and the guarantee figures of its deal result.
    std::map<std::string, std::string> Files() {
        std::map<std::string, std::string> files;
        for (const char* name : kRunFiles) files[name] = Read(name);
        const auto deal = DealResults();
        for (const auto& [code, values] : deal)
            for (const std::string& value : values) files["deal " + code] += value + ";";
        return files;
    }
    // One thread unless asked: the figures do not depend on it (see below),
    // and a loaded machine makes the loops' barriers slow.
    std::map<std::string, std::string> RunFiles(int threads = 1) {
        const e2e::RunResult r = Lumorun(threads);
        EXPECT_TRUE(e2e::EndedOk(r, dir.path()));
        std::map<std::string, std::string> files = Files();
        for (const char* name : kRunFiles) fs::remove(dir / name);
        return files;
    }
};

TEST_F(NedPoolRun, OneAndEightThreadsWriteIdenticalRowsAndFiles) {
    const auto one = RunFiles(1);
    const auto eight = RunFiles(8);
    EXPECT_EQ(one, eight);
    // The pool has its figures: both scenarios, fourteen rows, guaranteed
    // borrowers in both files.
    EXPECT_EQ(e2e::SplitLines(one.at("res_AA.csv")).size(), 14u);
    EXPECT_EQ(one.at("Result_NHG_RR.csv").rfind("WA RR (incl. NHG benefit),0.", 0), 0u);
    EXPECT_NE(one.at("deal rNHGRR").substr(0, 12), "0.0000000000");
}

TEST_F(NedPoolRun, ChunksOfFourLinesGiveTheFiguresOfOneChunk) {
    const auto whole = RunFiles();
    // Four lines a chunk, borrowers kept whole: the guarantee files are
    // written after every chunk from the sums so far, and the last writing
    // holds every borrower, added in the same order.
    settings["@CHUNK@"] = "4";
    const auto chunked = RunFiles();
    EXPECT_EQ(whole, chunked);
}

TEST_F(NedPoolRun, TheBinaryLoanCacheChangesNothing) {
    const auto plain = RunFiles();
    settings["@SERIALIZE@"] = "TRUE";
    const auto written = RunFiles();
    settings["@SERIALIZE@"] = "FALSE";
    settings["@USEBIN@"] = "TRUE";
    ASSERT_TRUE(fs::exists(dir / "lumobin"));
    const auto read = RunFiles();
    EXPECT_EQ(plain, written);
    EXPECT_EQ(plain, read);
}

TEST_F(NedPoolRun, ATableTheConfigurationLeavesOutIsNamedInTheErrorRecord) {
    // Each is read only for some loans: the guarantee factor for a fully
    // guaranteed borrower, the arrears table for a loan in arrears, the
    // rating tables for a loan with a servicer. The run ends at the first
    // such loan, and its record names the table, not another one.
    const struct {
        const char* name;
        const char* record;
    } cases[] = {
        {"aNHGPDadj",
         "ASSUMPTION,aNHGPDadj,Loan: 0,tape row 1: IDX1 1 of aNHGPDadj is a slot of an empty table; IDX1 is the "
         "scenario value of the scenario being run, AAA"},
        {"aDefaultTableArrears",
         "ASSUMPTION,aDefaultTableArrears,Loan: 5,tape row 6: IDX1 2 of aDefaultTableArrears is a slot of an empty "
         "table; the loan's IDX1 is its arrears band of loanArrsMonths (lstCurrentArrearsClass): loanArrsMonths 4"},
        {"aPrimaryServicerRating",
         "ASSUMPTION,aPrimaryServicerRating,Loan: 5,tape row 6: IDX1 1 of aPrimaryServicerRating is a slot of an "
         "empty table; the loan's IDX1 is its servicer code (loanPrimaryServicer): loanPrimaryServicer 1"},
        {"aSpecialServicerRating",
         "ASSUMPTION,aSpecialServicerRating,Loan: 5,tape row 6: IDX1 2 of aSpecialServicerRating is a slot of an "
         "empty table; the loan's IDX1 is its servicer code (loanSpecialServicer): loanSpecialServicer 2"},
    };
    const std::string whole = config;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        config = WithoutAssumption(whole, k.name);
        ASSERT_NE(config, whole);
        ExpectError(Lumorun(), k.record);
    }
}

TEST_F(NedRun, AGuaranteeFileThatCannotBeWrittenEndsTheRunInError) {
    fs::create_directory(dir / "Result_NHG_LS.csv");
    ExpectError(Lumorun(), "Cannot write file Result_NHG_LS.csv: Is a directory");
}

TEST_F(NedRun, AScenarioValueBeyondTheDutchFiguresEndsTheRunInError) {
    settings["@BADRUN@"] = "TRUE";
    // A scenario list of seven admits the Value 7: the Dutch figures, which
    // hold the Values 0 to 6, refuse it before the first loan, nothing
    // written.
    const std::string last = "<Item><Name>AA</Name><ID>2</ID></Item>";
    std::string items;
    for (int value = 3; value <= 7; ++value)
        items += "<Item><Name>S" + std::to_string(value) + "</Name><ID>" + std::to_string(value) + "</ID></Item>";
    config.replace(config.find(last), last.size(), last + items);
    ExpectError(Lumorun(), "CONFIG,Country NED, RunOptions/StressScenarios/StressScenario BAD: Value 7 has no figures "
                           "in the model, whose per-scenario figures hold the Values up to 6: the run would stop at it "
                           "once every loan is through; set that StressScenario's Run to FALSE");
    EXPECT_FALSE(fs::exists(dir / "res_AAA.csv"));
}

TEST_F(NedRun, ADefaultTimingTableWithoutRow31IsRefusedAfterLoading) {
    settings["@DISTRIBUTION@"] = nede2e::Distribution(30);
    ExpectError(Lumorun(), "ASSUMPTION MatrixIndex,Assumption: aNHGDefaultDistribution [31][3]");
    EXPECT_FALSE(fs::exists(dir / "res_AAA.csv"));
}

TEST_F(NedRun, AGapInTheConfiguredIndexesEndsWithTheMatrixIndexText) {
    settings["@COMPLIANCE@"] = nede2e::VectorCells({{1, "0.95"}, {2, "0.9"}, {5, "0.9"}});
    // The Error names the index that is missing, not the one that falls outside.
    ExpectError(Lumorun(), "ASSUMPTION MatrixIndex,Assumption: aNHGComplianceRatio: no Cell gives IDX1 3: the table is "
                           "sized by the 3 values of IDX1 it gives, and IDX1 5 falls outside it");
}

}  // namespace
