// The bundled Irish example deal run end to end through lumorun: the
// example's configuration, as shipped, with a small hand-written tape.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace {

namespace fs = std::filesystem;

// The example's remaining loan-table columns after the Irish ones: the row
// number, the original valuation (28th after it) and its date; the rest empty.
std::string Remaining(int row, const std::string& valueOrig, const std::string& dateOrig) {
    return std::to_string(row) + std::string(28, ',') + valueOrig + "," + dateOrig + std::string(38, ',');
}

// Three loans in the column order of the example's field definitions: a
// plain owner-occupied loan, a buy-to-let interest-only loan with an interest
// cover ratio, and a restructured, self-employed loan with a satisfied
// judgement and arrears.
std::string IrlTape() {
    return "IE0000001,1,B0000001,P0000001,2015-3-20,2040-6-30,300,295500,274942.17,,,0,N,0,0,0,1,,REPAYMENT,1,N,N,N,"
           "0.0275,0.0515,1,,0,0,429000,2015-9-1,2,1,105500,62500,EMPLOYEE,2,0,N,0,0,0,N,N,N,N,N,,,0,0,0,0,Y,,,0,13,0," +
           Remaining(1, "380000", "2015-3-20") + "\n" +
           "IE0000002,1,B0000002,P0000002,2018-1-22,2038-6-30,240,138500,132269.75,,,0,N,0,0,0,1,,IO,2,Y,N,N,"
           ",0.0420,2,1.65,2,0,210000,2018-1-1,1,3,48000,0,EMPLOYEE,1,0,N,0,2,0,N,N,N,N,N,,,0,0,0,0,Y,,,0,13,0," +
           Remaining(2, "180000", "2018-1-22") + "\n" +
           "IE0000003,1,B0000003,P0000003,2007-11-5,2037-6-30,360,350000,301250.5,,,0,N,0,0,0,1,,REPAYMENT,3,N,Y,Y,"
           "0.0150,0.0380,1,,4,0,330000,2007-11-1,3,4,72000,0,SELFEMPLOYED,2,0,N,0,0,0,N,N,N,N,N,2500,,1,0,0,3,Y,"
           "2020-1-1,2022-4-1,5000,7,2," +
           Remaining(3, "420000", "2007-11-5") + "\n";
}

TEST(LumorunIrishExample, RunsTheBundledDealAndWritesOneResultRowPerLoanAndScenario) {
    e2e::ScratchDir dir;
    fs::copy(std::string(EXAMPLES_DIR) + "/irl", dir.path(), fs::copy_options::recursive);
    e2e::WriteFile(dir / "Pool_IrishExample.csv", IrlTape());

    const e2e::RunResult r = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv"}, dir.path());
    const std::string log = e2e::ReadFile(dir / "log.csv");
    EXPECT_EQ(r.exitCode, 0) << log << r.err;
    EXPECT_TRUE(std::regex_search(log, std::regex(",OK\\s*$"))) << log << r.err;

    for (const std::string scenario : {"B", "BBB", "AAA"}) {
        const fs::path result = dir / ("Result_IrishExample_" + scenario + ".csv");
        ASSERT_TRUE(fs::exists(result)) << scenario;
        const auto rows = e2e::SplitLines(e2e::ReadFile(result));
        ASSERT_EQ(rows.size(), 3u) << scenario << "\n" << e2e::ReadFile(result);
        // Each row starts with its loan's row number and carries the six
        // calculated columns of the example.
        for (int loan = 1; loan <= 3; ++loan) {
            const std::string& row = rows[loan - 1];
            EXPECT_EQ(row.substr(0, row.find(',')), std::to_string(loan)) << scenario << ": " << row;
            EXPECT_EQ(std::count(row.begin(), row.end(), ','), 6) << scenario << ": " << row;
        }
    }
    EXPECT_TRUE(fs::exists(dir / "Result_IrishExample_Deal.xml"));
}

// The Value texts of a report of the deal result XML, in document order.
std::vector<double> IrlDealValues(const std::string& deal, const std::string& code) {
    std::vector<double> values;
    const std::size_t start = deal.find("<Code>" + code + "</Code>");
    if (start == std::string::npos) return values;
    const std::size_t end = deal.find("</Result>", start);
    const std::regex value(R"(<Value>(-?\d+\.\d{10})</Value>)");
    for (std::sregex_iterator it(deal.begin() + static_cast<long>(start), deal.begin() + static_cast<long>(end), value), last;
         it != last; ++it)
        values.push_back(std::stod((*it)[1]));
    return values;
}

TEST(LumorunIrishExample, TheDealResultXmlCarriesThePoolFiguresOfTheResultRows) {
    e2e::ScratchDir dir;
    fs::copy(std::string(EXAMPLES_DIR) + "/irl", dir.path(), fs::copy_options::recursive);
    e2e::WriteFile(dir / "Pool_IrishExample.csv", IrlTape());
    const e2e::RunResult r = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string deal = e2e::ReadFile(dir / "Result_IrishExample_Deal.xml");

    // The current balances of the three loans of the tape.
    const double balances[3] = {274942.17, 132269.75, 301250.5};
    const double pool = balances[0] + balances[1] + balances[2];
    EXPECT_EQ(IrlDealValues(deal, "rPoolBalance"), std::vector<double>{pool});
    // A count is an integer, written without decimals.
    const std::size_t count = deal.find("<Code>rLoanCount</Code>");
    ASSERT_NE(count, std::string::npos);
    EXPECT_NE(deal.find("<Value>3\n</Value>", count), std::string::npos) << deal.substr(count, 400);

    // Per scenario, from the frequency, recovery rate and loss of each row
    // (the fourth to sixth calculated columns): the balance-weighted
    // frequency, the recovery rate weighted by the defaulting balance
    // (frequency x balance), loss over defaulting balance, and the loss as a
    // share of the pool and as an amount.
    const std::vector<double> waff = IrlDealValues(deal, "rWAFoF"), warr = IrlDealValues(deal, "rWARR"),
                              wals = IrlDealValues(deal, "rWALS"), share = IrlDealValues(deal, "rExpectedLoss"),
                              loss = IrlDealValues(deal, "rExpectedLossAmount");
    ASSERT_EQ(waff.size(), 3u) << deal;
    ASSERT_EQ(warr.size(), 3u);
    ASSERT_EQ(wals.size(), 3u);
    ASSERT_EQ(share.size(), 3u);
    ASSERT_EQ(loss.size(), 3u);
    const char* scenarios[3] = {"B", "BBB", "AAA"};
    for (int s = 0; s < 3; ++s) {
        const auto rows = e2e::SplitLines(e2e::ReadFile(dir / ("Result_IrishExample_" + std::string(scenarios[s]) + ".csv")));
        ASSERT_EQ(rows.size(), 3u);
        double defaulted = 0, recovered = 0, lost = 0;
        for (int loan = 0; loan < 3; ++loan) {
            std::vector<double> cells;
            std::stringstream in(rows[loan]);
            for (std::string cell; std::getline(in, cell, ',');) cells.push_back(std::stod(cell));
            ASSERT_EQ(cells.size(), 7u);
            defaulted += cells[4] * balances[loan];
            recovered += cells[5] * cells[4] * balances[loan];
            lost += cells[6];
        }
        EXPECT_GT(lost, 0) << scenarios[s];
        EXPECT_NEAR(waff[s], defaulted / pool, 1e-9) << scenarios[s];
        EXPECT_NEAR(warr[s], recovered / defaulted, 1e-9) << scenarios[s];
        EXPECT_NEAR(wals[s], lost / defaulted, 1e-9) << scenarios[s];
        EXPECT_NEAR(share[s], lost / pool, 1e-9) << scenarios[s];
        EXPECT_NEAR(loss[s], lost, 1e-6) << scenarios[s];
        // The pool's expected loss is its frequency times its loss severity.
        EXPECT_NEAR(share[s], waff[s] * wals[s], 1e-9) << scenarios[s];
    }
}

}  // namespace
