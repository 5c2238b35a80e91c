// The US pool figures end to end: the report values of the deal result XML
// of the fixture, the logical groups, the two pool exceptions and a tape
// without a column the model reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/lumorun_us_support.h"

namespace {

using Values = std::vector<std::string>;

class LumorunUSPool : public ustest::LumorunUS {
protected:
    void SetUp() override {
        LumorunUS::SetUp();
        settings["@OUTPUTS@"] = e2e::VisibleFields({"cFoF", "cLS"});
        settings["@REPORTS@"] = e2e::ReadFile(ustest::kUsFixtures + "reports.xml");
    }
};

// L1 alone. Scenario figures (AAA, B): FoF 0.014975567577237 and
// 0.0059319343241817, severities 0.39164412069248 and 0.091811437016654;
// expected loss 0.39164412069248 x 0.014975567577237 x 180000 =
// 1055.7167392184 and 98.031494626476.
// One loan: N = 1; W = 10, so the weight is 0.9. AAA: p = 0.99 (z =
// 2.3263478740409), sd = (x (1 - x))^0.5, q = x + z sd below N:
// A = (q - x) x 0.9 + x = 0.26926734336585; B: p = 0.85 (z = 1.0364333894938):
// 0.0775611397. Factors A / x above 1; the expected loss over the FoF
// balance is the severity: 17.98 x 0.39164 = 7.0419348969 and 13.07 x
// 0.09181 = 1.2004515397. Geographic multiple: H = 1, g0 0.1, g1 0:
// (1 - 0.1) x 0 / 0.9 + 1 = 1, so the factors capped at 1 and the loss
// multiple of AAA against B the ratio of the severities, 4.2657443715.
// The base rate: 180000 x 0.0052245434041948 over 180000, at p = 0.5 (z = 0):
// the rate itself. AMORTSET(3.9, 0.02, 2, 0, 5): 0.02 + 0.14 x z x 0.9 =
// 0.31311983212915 under key 3, 2 x 5 / 2 = 5; AMORTSETCOMMON(0.02) the
// same rate. One originator record: no aggregator, 180000, one loan, hit
// 0.05; the record of the empty name after it.
TEST_F(LumorunUSPool, DealResultsOfL1) {
    ExpectOk(Lumorun());
    EXPECT_EQ(DealValues("rBalance"), Values{"180000.0000000000"});
    EXPECT_EQ(DealValues("rWAFF"), (Values{"0.0149755676", "0.0059319343"}));
    EXPECT_EQ(DealValues("rWALS"), (Values{"0.3916441207", "0.0918114370"}));
    EXPECT_EQ(DealValues("rExpectedLossAmount"), (Values{"1055.7167392184", "98.0314946265"}));
    EXPECT_EQ(DealValues("rWAN"), Values{"1.0000000000"});
    EXPECT_EQ(DealValues("rGeoMultiple"), Values{"1.0000000000"});
    EXPECT_EQ(DealValues("rFOFLoanConc"), (Values{"0.2692673434", "0.0775611397"}));
    EXPECT_EQ(DealValues("rELLoanConc"), (Values{"7.0419348969", "1.2004515397"}));
    EXPECT_EQ(DealValues("rFOFLoanGeoConc"), (Values{"1.0000000000", "1.0000000000"}));
    EXPECT_EQ(DealValues("rBLossMultiple"), (Values{"4.2657443715", "1.0000000000"}));
    EXPECT_EQ(DealValues("rFOFLoanConcBase"), Values{"0.0052245434"});
    EXPECT_EQ(DealValues("rOrigBalance"), (Values{"180000.0000000000", "0.0000000000"}));
    EXPECT_EQ(DealValues("rOrigLoans"), (Values{"1.0000000000", "0.0000000000"}));
    EXPECT_EQ(DealValues("rOrigHit"), (Values{"0.0500000000", "0.0000000000"}));
    EXPECT_EQ(DealValues("rStressScenario"), Values{"AAA"});
    EXPECT_EQ(DealValues("rWAFFAM"), Values{"0.3131198321"});
    EXPECT_EQ(DealValues("rWARRAM"), Values{"5.0000000000"});
    EXPECT_EQ(DealValues("rLossTotal"), Values{"0.3131198321"});
}

// The getters that adjust for the pool's size read one concentration factor
// per scenario, A(x) / x, worked out from the run's sums: the figures are
// those of DealResultsOfL1 whether the reports call the adjusted top
// frequency first and the figures that read the factor before the small-pool
// frequency, or in the fixture's order. (G = 1, so the adjusted top
// frequency is A(x) itself.)
TEST_F(LumorunUSPool, ThePoolFiguresDoNotDependOnTheOrderOfTheReports) {
    const std::vector<std::string> lines = e2e::SplitLines(e2e::ReadFile(ustest::kUsFixtures + "reports.xml"));
    auto line = [&](const std::string& code) {
        for (const std::string& l : lines)
            if (l.find("<Code>" + code + "</Code>") != std::string::npos) return l;
        ADD_FAILURE() << code;
        return std::string();
    };
    std::string top = line("rFOFLoanConc");
    top.replace(top.find("rFOFLoanConc"), 12, "rFOFAdjustedTop");
    top.replace(top.find("getUS_rFOFLoanConc"), 18, "getUS_rFOFAdjustedTop");
    const std::vector<std::string> readers = {"rFOFLoanGeoConc", "rELLoanConc", "rBLossMultiple"};
    std::string fixtureOrder, readersFirst = top + "\n";
    for (const std::string& code : readers) readersFirst += line(code) + "\n";
    for (const std::string& l : lines) {
        fixtureOrder += l + "\n";
        bool reader = false;
        for (const std::string& code : readers) reader = reader || l.find("<Code>" + code + "<") != std::string::npos;
        if (!reader) readersFirst += l + "\n";
    }
    fixtureOrder += top + "\n";
    const char* const codes[] = {"rFOFLoanConc", "rELLoanConc", "rFOFLoanGeoConc", "rBLossMultiple", "rFOFAdjustedTop"};
    std::map<std::string, Values> first;
    for (const std::string* reports : {&fixtureOrder, &readersFirst}) {
        settings["@REPORTS@"] = *reports;
        ExpectOk(Lumorun());
        EXPECT_EQ(DealValues("rFOFLoanConc"), (Values{"0.2692673434", "0.0775611397"}));
        EXPECT_EQ(DealValues("rELLoanConc"), (Values{"7.0419348969", "1.2004515397"}));
        EXPECT_EQ(DealValues("rFOFLoanGeoConc"), (Values{"1.0000000000", "1.0000000000"}));
        EXPECT_EQ(DealValues("rBLossMultiple"), (Values{"4.2657443715", "1.0000000000"}));
        EXPECT_EQ(DealValues("rFOFAdjustedTop"), (Values{"0.2692673434", "0.0775611397"}));
        for (const char* code : codes) {
            if (reports == &fixtureOrder)
                first[code] = DealValues(code);
            else
                EXPECT_EQ(DealValues(code), first[code]) << code;
        }
    }
}

// L3, a non-qualified adjustable-rate loan whose current coupon is written
// as a percent (4 for 0.04) in its fixed years, and L4, owing more than was
// lent without a modification, beside L1: the checks exclude both in AAA
// and again in B (L4 with the findings of AAA, though its balance, set to 0
// by the exclusion, passes the balance check in B). Every pool figure is
// L1's alone: the excluded loans are in no report sum (L3's severity over
// its zero balance in B is no number) and in none of the getters' sums.
TEST_F(LumorunUSPool, ExcludedLoansAreInNoPoolFigure) {
    const char* const codes[] = {"rBalance", "rWAFF", "rWALS", "rExpectedLossAmount", "rWAN", "rGeoMultiple",
                                 "rFOFLoanConc", "rELLoanConc", "rFOFLoanGeoConc", "rBLossMultiple",
                                 "rFOFLoanConcBase", "rOrigBalance", "rOrigLoans", "rOrigHit", "rStressScenario",
                                 "rWAFFAM", "rWARRAM", "rLossTotal"};
    ExpectOk(Lumorun());
    std::map<std::string, Values> alone;
    for (const char* code : codes) alone[code] = DealValues(code);
    settings["@TAPE@"] = "tape_excluded.csv";
    ExpectOk(Lumorun());
    for (const char* code : codes) EXPECT_EQ(DealValues(code), alone[code]) << code;
    EXPECT_EQ(DealValues("rWALS"), (Values{"0.3916441207", "0.0918114370"}));
    // The diagnostic rows; in B the warnings see the balance of 0.
    const std::string rate =
        "1. Current Rate (Field 36) isn't equal to Initial Rate (Field 27) for ARM loans (Amortization Type=2) and "
        "(Run Date - First Payment Date (Field 30)) (in months) is less than initial fixed rate reset (Field 45) "
        "with Number of Modifications (Field 157) = 0  ,";
    const std::string balance =
        "1. Current Loan Amount is greater than Original Loan Amount and loan hasn't been modified (Number of "
        "Modifications (Field 157) = 0) or Negam.  ,";
    for (const auto& [file, warning] : {std::pair<std::string, std::string>{"result_AAA.csv", ""},
                                        {"result_B.csv", "1. Current Loan Amount Outside acceptable Range  "}}) {
        const std::vector<std::string> rows = e2e::SplitLines(Read(file));
        ASSERT_EQ(rows.size(), 3u) << file;
        EXPECT_EQ(rows[0].substr(0, 2), "1,") << file;
        EXPECT_EQ(rows[1], rate + warning + ",L3") << file;
        EXPECT_EQ(rows[2], balance + warning + ",L4") << file;
    }
}

// "loanGroup" A (180000), B (90000) and empty (180000): the whole pool, then
// a run per named group, each from a fresh run state, so that its figures
// hold only its loans; the empty-named group is not run.
// Whole pool: N = 1 / (0.4^2 + 0.2^2 + 0.4^2) = 2.7777777778; one
// origination name, 450000 and three loans.
TEST_F(LumorunUSPool, LogicalGroupsStartFromAFreshState) {
    settings["@TAPE@"] = "tape_groups.csv";
    settings["@GROUPS@"] = "TRUE";
    ExpectOk(Lumorun());
    EXPECT_EQ(DealValues("rOrigBalance"), (Values{"450000.0000000000", "0.0000000000"}));
    EXPECT_EQ(DealValues("rOrigLoans"), (Values{"3.0000000000", "0.0000000000"}));
    EXPECT_EQ(DealValues("rWAN"), Values{"2.7777777778"});
    EXPECT_EQ(DealValues("rOrigBalance", "deal_A.xml"), (Values{"180000.0000000000", "0.0000000000"}));
    EXPECT_EQ(DealValues("rOrigLoans", "deal_A.xml"), (Values{"1.0000000000", "0.0000000000"}));
    EXPECT_EQ(DealValues("rWAN", "deal_A.xml"), Values{"1.0000000000"});
    EXPECT_EQ(DealValues("rOrigBalance", "deal_B.xml"), (Values{"90000.0000000000", "0.0000000000"}));
    EXPECT_EQ(DealValues("rBalance", "deal_B.xml"), Values{"90000.0000000000"});
    EXPECT_EQ(e2e::SplitLines(Read("result_AAA.csv")).size(), 3u);
    EXPECT_EQ(e2e::SplitLines(Read("result_AAA_A.csv")).size(), 1u);
    EXPECT_EQ(e2e::SplitLines(Read("result_AAA_B.csv")).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "deal_.xml"));
    EXPECT_FALSE(std::filesystem::exists(dir / "result_AAA_.csv"));
}

// Four loans, copies of L1, the fourth owing 120000 (its reserves credit,
// and so its frequency, differ), in one chunk and in chunks of three lines
// and one (PoolSizeThresholdGUI 2), against a minimum of 3.5 effective loans
// and the same-FoF limit 0.5. The first chunk is three loans of one
// frequency and 540000, the second one loan; the pool, N = 1 / (3 x (18 /
// 66)^2 + (12 / 66)^2) = 121 / 31 = 3.9032258065, is neither too small nor
// of one frequency: both runs end OK with the same files. A minimum of 4
// stops the pool at either chunk size.
TEST_F(LumorunUSPool, ThePoolChecksJudgeTheWholePoolWhateverTheChunks) {
    WriteNamedLoans({{}, {}, {}, {{"loanBalCurr", "120000"}}});
    settings["@MINCOUNT@"] = "3.5";
    settings["@FOFLIMIT@"] = "0.5";
    const std::vector<std::string> files = {"result_AAA.csv", "result_B.csv"};
    const std::vector<std::string> oneChunk = RunAndRead(0, files);
    EXPECT_EQ(DealValues("rWAN"), Values{"3.9032258065"});
    settings["@CHUNK@"] = "2";
    EXPECT_EQ(RunAndRead(0, files), oneChunk);
    EXPECT_EQ(DealValues("rWAN"), Values{"3.9032258065"});
    EXPECT_EQ(e2e::SplitLines(oneChunk[0]).size(), 4u);
    settings["@MINCOUNT@"] = "4";
    for (const char* chunk : {"300000", "2"}) {
        settings["@CHUNK@"] = chunk;
        const std::string log = (Lumorun(), Read("log.csv"));
        // In chunks, the first chunk's rows are written before the second
        // chunk stops the run: the record names the incomplete files.
        EXPECT_NE(log.find(",Error,Unable to create Pool Memo report. The pool doesn\x92t meet the minimum loan count "
                           "requirements"),
                  std::string::npos)
            << chunk;
    }
}

// A pool of one loan is all one frequency: 1 / 1 = 1 above the limit 0.5.
TEST_F(LumorunUSPool, TooManyLoansWithOneFrequencyStopTheRun) {
    settings["@FOFLIMIT@"] = "0.5";
    ExpectOnlyError(Lumorun(), "Unable to create Pool Memo report. Too many loans with similar attributes");
}

// One loan against a minimum of 2.
TEST_F(LumorunUSPool, TooFewLoansStopTheRun) {
    settings["@MINCOUNT@"] = "2";
    const e2e::RunResult r = Lumorun();
    EXPECT_EQ(r.exitCode, 0);
    const std::string log = Read("log.csv");
    const std::string text =
        ",Error,Unable to create Pool Memo report. The pool doesn\x92t meet the minimum loan count requirements\n";
    ASSERT_GE(log.size(), text.size());
    EXPECT_EQ(log.substr(log.size() - text.size()), text);
}

// A tape whose field definitions lack a column the model reads.
TEST_F(LumorunUSPool, AMissingColumnIsNamed) {
    const std::string field = "<Field><Code>applicationDate</Code><Datatype>TEXT</Datatype></Field>";
    const auto at = config.find(field);
    ASSERT_NE(at, std::string::npos);
    config.erase(at, field.size());
    // The tape keeps its cells: the field list is what lacks the column.
    ExpectOnlyError(Lumorun(), "The US loan tape has no column applicationDate, which the US model reads: the "
                               "field definitions leave it out (the tape's cells are read by the Fields of "
                               "RezaDedi/FieldsAndBaseValidation in order): add its Field at the place of its cells");
}

}  // namespace
