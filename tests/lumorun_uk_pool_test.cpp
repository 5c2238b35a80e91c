// UK pool runs seen from outside: the deal result XML figures, the line the
// UK deal-results step prints, chunks and threads that change nothing, and
// the failures that end a UK run. Figures are worked by hand on the
// seven-loan fixture (see lumorun_uk_figures_test.cpp for the loans).
#include <map>
#include <regex>

#include "tests/lumorun_uk_support.h"

namespace {

namespace fs = std::filesystem;
using uke2e::kSeconds;
using uke2e::kTimestamp;
using uke2e::UkRun;

TEST_F(UkRun, DealResultXmlPoolFigures) {
    ExpectOk(Lumorun());
    const auto deal = DealResults();
    const std::map<std::string, std::vector<std::string>> expected = {
        // 190,000 + 150,000 + 100,000 + 150,000 + 90,000 + 600,000 + 100,000.
        {"rTotalBalance", {"1380000.0000000000"}},
        // Sum of FoF x balance, AAA: 19,000 + 101,250 + 13,000 + 75,000 +
        // 90,000 + 78,000 + 14,000; BBB: 9,500 + 50,625 + 6,500 + 45,000 +
        // 90,000 + 39,000 + 7,000.
        {"rFoFBalance", {"390250.0000000000", "247625.0000000000"}},
        // Expected losses, AAA: 3,730 + 32,423.625 + 874.64 + 14,375 + 51,170 +
        // 0 + 434. BBB: 677.5 + 10,729.125 (0.3375 x 31,790) + loan 3 0.065 x
        // max(106,000 + 11,272 - 125,440, 0) = 0 + loan 4 0.3 x (156,750 +
        // 13,000 - 160,000) = 2,925 + loan 5 1 x (94,050 + 7,880 - 57,600) =
        // 44,330 + 0 + loan 7 0.07 x max(104,500 + 11,400 - 128,000, 0) = 0.
        {"rLoss", {"103007.2650000000", "58661.6250000000"}},
        // Region 1 holds four loans of seven, more than twice its population
        // share 0.2: its balance share (190,000 + 100,000 + 150,000 +
        // 100,000) / 1,380,000 is exposed. Regions 2 (2 / 7 against 0.5) and 3
        // are not. With a hit of 0 the factor stays 1.
        {"rGeoAdj", {"0.3913043478", "0.0000000000"}},
        {"rGeoHit", {"1.0000000000"}},
        // Interest-only balances mature in 2039 (150,000) and 2047 (90,000).
        // Windows of three years from 2039 to 2047: 2039 holds 150,000; 2045,
        // 2046 and 2047 hold 90,000 each, and of equal windows the latest
        // start comes first.
        {"rIOTopFirst", {"150000.0000000000"}},
        {"rIOTopSecond", {"90000.0000000000"}},
        {"rIOTopText", {"2039 - 2041", "2047 - 2049"}},
        // The weighted window: 2039 with 0.675 x 150,000 = 101,250 beats
        // 90,000; AAA share of the pool 101,250 / 1,380,000.
        {"rIOTopFF", {"0.0733695652"}},
        // Year recovery rates weighted by FoF x balance of the year (rates and
        // balances in lumorun_uk_figures_test.cpp):
        // year 1: loans 6 and 7 at their cap 0.895, loan 3 at 0.91, the rest
        // (value - costs) / balance; year 20: loan 2 has matured, loan 5 at
        // 0.68937, the rest at their caps; year 30: no loan has a balance.
        {"rVectorRRAAA", {"0.7488518688", "0.7464482741", "0.0000000000"}},
        // BBB year 1: caps 0.945 (0.96 buy-to-let); loan 2 124,960 / 150,000,
        // loan 5 49,720 / 90,000, weighted by the BBB FoF.
        {"rVectorRRBBB", {"0.7776045516"}},
    };
    for (const auto& [code, values] : expected) {
        ASSERT_TRUE(deal.count(code)) << code;
        EXPECT_EQ(deal.at(code), values) << code;
    }
}

TEST_F(UkRun, ARunWithoutScenarioOneComputesNoMaturityWindows) {
    settings["@AAARUN@"] = "FALSE";
    const auto r = Lumorun();
    ExpectOk(r);
    // No "1" line: only scenario 1 prints it and ranks the windows.
    EXPECT_TRUE(std::regex_match(r.out, std::regex(kTimestamp + ",OK\n" + kSeconds + "\n"))) << r.out;
    EXPECT_FALSE(fs::exists(dir / "res_AAA.csv"));
    const auto deal = DealResults();
    EXPECT_EQ(deal.at("rIOTopFirst"), std::vector<std::string>{"0.0000000000"});
    // No window, no label: both cells are empty (<Value/>, no text to
    // read), not the placeholders.
    EXPECT_EQ(deal.at("rIOTopText"), std::vector<std::string>{});
    // The weighted window is then the years 0 to 2, which hold nothing; and
    // scenario 1 has no figures.
    EXPECT_EQ(deal.at("rIOTopFF"), std::vector<std::string>{"0.0000000000"});
    EXPECT_EQ(deal.at("rFoFBalance"), (std::vector<std::string>{"0.0000000000", "247625.0000000000"}));
    EXPECT_EQ(deal.at("rVectorRRAAA").at(0), "0.0000000000");
    // BBB is now the chunk's first scenario and computes the balances
    // itself: the same year-1 rate as after AAA.
    EXPECT_EQ(deal.at("rVectorRRBBB"), std::vector<std::string>{"0.7776045516"});
    ExpectFigures("res_BBB.csv", {{1, "cFoFAdjperLoan", 0.05}, {1, "cLoanCurrBalRRVectorSce1", 184174.36047},
                                  {2, "cFoFAdjperLoan", 0.3375}, {5, "cFoFAdjperLoan", 1}});
}

TEST_F(UkRun, RegionalConcentrationRaisesEveryLoansHits) {
    settings["@GEOHIT@"] = "0.5";
    ExpectOk(Lumorun());
    // Factor 1 + 0.5 x 540,000 / 1,380,000 = 1.1956521739, on every loan:
    // loan 1 0.1 x f; loan 2 0.675 x f; loan 4 stays at its arrears floor 0.5;
    // loan 5 stays capped.
    const double f = 1 + 0.5 * 540000.0 / 1380000.0;
    ExpectFigures("res_AAA.csv", {
        {1, "cFoFHitTotal", f}, {1, "cFoFAdjperLoan", 0.1 * f}, {2, "cFoFHitTotal", 2.25 * f},
        {2, "cFoFAdjperLoan", 0.675 * f}, {4, "cFoFAdjperLoan", 0.5}, {5, "cFoFAdjperLoan", 1},
    });
    EXPECT_EQ(DealResults().at("rGeoHit"), std::vector<std::string>{"1.1956521739"});
}

TEST_F(UkRun, StandardOutputHasTheUKLineOncePerChunk) {
    auto r = Lumorun();
    ExpectOk(r);
    // The deal-results step of scenario 1 prints "1" for the one chunk.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("1\n" + kTimestamp + ",OK\n" + kSeconds + "\n"))) << r.out;
    const std::string aaa = Read("res_AAA.csv"), bbb = Read("res_BBB.csv"), deal = Read("deal.xml");

    // Three loans a chunk: the first block holds lines 1 to 4, the second
    // lines 5 to 7. Every figure is the same; the pool figures after the
    // last chunk cover the whole pool.
    settings["@CHUNK@"] = "3";
    r = Lumorun();
    ExpectOk(r);
    EXPECT_TRUE(std::regex_match(r.out, std::regex("1\n1\n" + kTimestamp + ",OK\n" + kSeconds + "\n"))) << r.out;
    EXPECT_EQ(Read("res_AAA.csv"), aaa);
    EXPECT_EQ(Read("res_BBB.csv"), bbb);
    EXPECT_EQ(Read("deal.xml"), deal);
}

TEST_F(UkRun, TheBinaryLoanCacheCarriesTheUKColumns) {
    settings["@CHUNK@"] = "3";
    settings["@SERIALIZE@"] = "TRUE";
    ExpectOk(Lumorun());
    EXPECT_TRUE(fs::exists(dir / "lumobin" / "rmbs_0_0.lumobin"));
    EXPECT_TRUE(fs::exists(dir / "lumobin" / "rmbs_0_1.lumobin"));
    const std::string aaa = Read("res_AAA.csv"), bbb = Read("res_BBB.csv"), deal = Read("deal.xml");

    // The tape is indexed again, but its rows come from the cache: a changed
    // balance, under a record made to take the changed tape, does not reach
    // the results.
    std::string tape = Read("tape.csv");
    tape.replace(tape.find(",190000,"), 8, ",100001,");
    e2e::WriteTapeUnderLoanCache(dir.path(), dir / "tape.csv", tape);
    settings["@SERIALIZE@"] = "FALSE";
    settings["@USEBIN@"] = "TRUE";
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("res_AAA.csv"), aaa);
    EXPECT_EQ(Read("res_BBB.csv"), bbb);
    EXPECT_EQ(Read("deal.xml"), deal);
}

TEST_F(UkRun, OneThreadAndManyThreadsWriteIdenticalFiles) {
    // The seven loans thirty times over, each copy its own borrower and
    // property, in chunks of 100 lines.
    const auto lines = e2e::SplitLines(Read("tape.csv"));
    std::string tape;
    int row = 0;
    for (int copy = 0; copy < 30; ++copy) {
        for (const std::string& line : lines) {
            // Cells: row number, loanID, borrowerID, propertyID, the rest.
            std::vector<std::string> cells;
            std::size_t start = 0;
            for (int cell = 0; cell < 4; ++cell) {
                const std::size_t comma = line.find(',', start);
                cells.push_back(line.substr(start, comma - start));
                start = comma + 1;
            }
            const std::string suffix = "_" + std::to_string(copy);
            tape += std::to_string(++row) + "," + cells[1] + suffix + "," + cells[2] + suffix + "," + cells[3] + suffix +
                    "," + line.substr(start) + "\n";
        }
    }
    e2e::WriteFile(dir / "tape.csv", tape);
    settings["@CHUNK@"] = "100";
    std::string files[2][3];
    const int threads[2] = {1, 8};
    for (int k = 0; k < 2; ++k) {
        ExpectOk(Lumorun(threads[k]));
        files[k][0] = Read("res_AAA.csv");
        files[k][1] = Read("res_BBB.csv");
        files[k][2] = Read("deal.xml");
    }
    EXPECT_EQ(e2e::SplitLines(files[0][0]).size(), 210u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(files[0][i], files[1][i]) << i;
    // Thirty copies of each loan: thirty times the one-copy pool figures.
    const auto deal = DealResults();
    EXPECT_EQ(deal.at("rTotalBalance"), std::vector<std::string>{"41400000.0000000000"});
    EXPECT_EQ(deal.at("rVectorRRAAA").at(0), "0.7488518688");
}

TEST_F(UkRun, ACollateralTypeThatIsNeitherPrimeNorSubPrimeEndsTheRun) {
    // The first loan that reads the type names it, whatever the threads.
    const struct {
        const char* uk;
        const char* btl;
        const char* text;
    } cases[] = {
        {"MIXED", "PRIME", "ASSUMPTION,aTypeOfCollateralUK,Loan: 0,tape row 1"},
        // Only loan 3 (row 2) is buy-to-let.
        {"PRIME", "MIXED", "ASSUMPTION,aTypeOfCollateralBTL,Loan: 2,tape row 3"},
    };
    for (const auto& c : cases) {
        settings["@COLLATERAL_UK@"] = c.uk;
        settings["@COLLATERAL_BTL@"] = c.btl;
        for (int threads : {1, 8}) {
            SCOPED_TRACE(std::string(c.text) + " threads " + std::to_string(threads));
            ExpectError(Lumorun(threads), c.text);
        }
    }
}

TEST_F(UkRun, ADealThatDoesNotOverrideTheCollateralTypesIsRefused) {
    settings["@OVERRIDDEN@"] = "FALSE";
    ExpectError(Lumorun(), "UPDATE THESE ASSUMPTIONS:[Type of Collateral BTL] [Type of Collateral] are "
        "aTypeOfCollateralBTL and aTypeOfCollateralUK, which the deal does not override: "
        "the run stops before its first loan; override each in "
        "Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption "
        "with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
}

TEST_F(UkRun, StratificationRunsTreatEveryDealAsPrime) {
    // "RezadediStrats" needs no override and sets both collateral types to
    // prime itself, even over a deal's sub-prime override.
    settings["@RUNMODE@"] = "RezadediStrats";
    settings["@COLLATERAL_UK@"] = "SUBPRIME";
    settings["@COLLATERAL_BTL@"] = "SUBPRIME";
    for (const char* overridden : {"FALSE", "TRUE"}) {
        SCOPED_TRACE(overridden);
        settings["@OVERRIDDEN@"] = overridden;
        ExpectOk(Lumorun());
        ExpectFigures("res_AAA.csv", {{1, "cFoFAdjperLoan", 0.1}, {3, "cBTLHit", 1.3}, {3, "cFoFAdjperLoan", 0.13},
                                      {4, "cFoFAdjperLoan", 0.5}, {7, "cDebtConsolidationHit", 1}});
    }
}

}  // namespace
