// Brazilian pools through lumorun end to end: the result row of a one-loan
// deal (tests/fixtures/bra, written by its make_fixtures.py) with the five
// columns of the worked example and with every Brazilian column, its pool
// figures in the deal result XML, the failures a configuration can cause, and
// identical files on one and eight threads and from the binary loan cache.
//
// The deal: scenario AAA (value 1), run date 2020-06-30. The loan: 400000 lent
// on 2012-03-15 over 360 months with 260 left (300000), property worth 500000
// in SP (state 2, region 2), income 12000 and instalment 3000, asset type 1,
// bureau score 700, one month in arrears, lender BANCO (type 1).
//
//  1. year 2012 is code 3 of "lstYearPropValueIndexator".
//  3. maturity 360 x 365 / 12 = 10950 days after 2456002: 2466952 (2042-03-08).
//  4. seasoning 360 - 260 = 100 (the base column: 99.515400410678).
//  5. cOTM 360, cRTM 260. 6. region 2. 7. cOLTV 0.8, cCLTV 0.6.
//  8. payment-to-income 3000 / 12000 = 0.25. 10. one month. 11. 0.2.
// 12. occupancy 1, region 1.1, LTV band 2: -0.1 + 1 = 0.9 (seasoning above
//     48), term band 2: 1.05, lender 0.95 (type 1), servicer 1 (type 3),
//     bureau band 3: 0.9, lien 0.95, amortisation 1.02.
// 13. product 1.1 x 0.9 x 1.05 x 0.95 x 0.9 x 0.95 x 1.02 = 0.8612205525.
// 14. seasoning class 2. 15. (0.4 + 1) x 0.25 = 0.35: class 3.
// 16. LTV band 3, column 2: 0.02 x 4 = 0.08.
// 17. 0.08 x 0.8612205525 = 0.0688976442 above the one-month rate 0.03.
// 18. 1 - 0.9 x (1 - 0.35) = 0.415.
// 19. 0.9 x 0.65 x 0.9 x 0.9 / 0.6 = 0.78975: LGD 0.21025.
// 20. banks' rates from class 2: 0.06, 0.07, 0.08, 0.08.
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

namespace {

namespace fs = std::filesystem;
using e2e::Cells;
using e2e::JoinCells;
using e2e::Number;
using e2e::ReadFile;
using e2e::SplitLines;
using e2e::WriteFile;

const std::string kBraFixtures = std::string(FIXTURES_DIR) + "/bra/";

std::string BraVisible(const std::vector<std::string>& columns) { return e2e::VisibleFields(columns, "\n"); }

// Every Brazilian column and the base columns the model writes, with the
// hand-worked figure of the loan.
const std::vector<std::pair<std::string, double>> kBraEveryColumn = {
    {"cPropertyValue", 500000}, {"cRegion", 2}, {"cMortgagePayment2Income", 0.25}, {"cTotalDti", 0.25},
    {"cLumpyInstallmentCategory", 0}, {"cloanArrsMonths", 1}, {"cOLTV_CLTV", 0.2}, {"cEmplTypeAdj", 1},
    {"cCreditPurpAdj", 1}, {"cOccupancyAdj", 1}, {"cStateAdj", 1.1}, {"cPropValAdj", 1}, {"cTypeIRAdj", 1},
    {"cLTVSeasonAdj", 0.9}, {"cOrigTermAdj", 1.05}, {"cInfonativAdj", 1}, {"cLenderAdj", 0.95},
    {"cServiceAdj", 1}, {"cCreditBureauAdj", 0.9}, {"cFiduciaryAdj", 0.95}, {"cAmortTypeAdj", 1.02},
    {"cTotalAdj", 0.8612205525}, {"cLenderType", 1}, {"cServicerType", 3}, {"cLoanYearOrig", 3},
    {"cYearMaturity", 2042}, {"cSeasoningClass", 2}, {"cMiTotalCoverage", 0}, {"cRptSeasoning", 100},
    {"cDtiClassSsc", 3}, {"cFofSsc", 0.08}, {"cFinFofSsc", 0.0688976442}, {"cLgdNoMi", 0.21025},
    {"cCprY1", 0.06}, {"cCprY2", 0.07}, {"cCprY3", 0.08}, {"cCprY4", 0.08}, {"cMVD", 0.415},
    // base columns
    {"cOTM", 360}, {"cRTM", 260}, {"cOLTV", 0.8}, {"cCLTV", 0.6}, {"cTotalBalOrigLoan", 400000},
    {"cTotalBalCurrLoan", 300000}, {"cTotalBalOrigBorr", 400000}, {"cTotalBalCurrBorr", 300000},
    {"cMaxCreditLine", 400000}, {"cOneRecordBorr", 1}, {"cMDI", 0}, {"cTotalMDIBorr", 0},
};

class LumorunBrazil : public e2e::ModelFixture {
protected:
    LumorunBrazil()
        : ModelFixture("bra", {"tape.csv"},
                       {{"@COLUMNS@", BraVisible({"cFinFofSsc", "cMVD", "cLgdNoMi", "cTotalAdj", "cCprY1"})},
                        {"@YEARS@", ReadFile(kBraFixtures + "years.xml")},
                        {"@STATEFIELD@", ReadFile(kBraFixtures + "state_field.xml")}}) {}
};

// Tape positions of the cells the tests vary.
constexpr int kDateOrig = 4, kBalCurr = 7, kLender = 14, kLumpy = 22, kTermRemaining = 25, kState = 26,
              kArrears = 28;

TEST_F(LumorunBrazil, TheWorkedExamplesRowIsItsFiveFigures) {
    ExpectOk(Lumorun());
    EXPECT_EQ(Read("result_AAA.csv"), "1,0.0688976442,0.415,0.21025,0.8612205525,0.06\n");
}

TEST_F(LumorunBrazil, EveryColumnOfTheRowIsTheHandWorkedFigure) {
    EXPECT_FALSE(ExpectEveryColumn("@COLUMNS@", "result_AAA.csv", kBraEveryColumn, 1e-13).empty());
}

TEST_F(LumorunBrazil, TheDealResultXmlCarriesThePoolFigures) {
    ExpectOk(Lumorun());
    EXPECT_EQ(DealValue("rTotalBalance"), "300000.0000000000");
    // A report naming "cRptSeasoning" reads the Brazilian column (terms), not
    // the base one (99.52 months from the dates).
    EXPECT_EQ(DealValue("rSeasoning"), "100.0000000000");
    // The tape had no maturity date: the step wrote 2042-03-08 into it.
    EXPECT_EQ(DealValue("rMaturity"), "2466952.0000000000");
    EXPECT_EQ(DealValue("rWAFinFoF"), "0.0688976442");
    // "aLenderFactor" entry 2 read by name from the Brazilian set.
    EXPECT_EQ(DealValue("rLenderFactor2"), "1.1000000000");
}

TEST_F(LumorunBrazil, ConfigurationFaultsEndTheRunNamingWhatIsMissing) {
    {
        SCOPED_TRACE("no state column");
        settings["@STATEFIELD@"] = "<Field><Code>PropState</Code><Datatype>TEXT</Datatype></Field>";
        ExpectLoggedError(Lumorun(), "TAPE COLUMN,PropCountryState,Loan: 0,tape row 1: the model reads this tape column, and "
                                     "the field definitions leave it out: add its Field to "
                                     "RezaDedi/FieldsAndBaseValidation (the model's page gives its Datatype) and its "
                                     "cells to the tape");
        settings["@STATEFIELD@"] = ReadFile(kBraFixtures + "state_field.xml");
    }
    {
        SCOPED_TRACE("no year list");
        settings["@YEARS@"] = "";
        ExpectLoggedError(Lumorun(), "ASSUMPTION,lstYearPropValueIndexator,Loan: 0,tape row 1");
        settings["@YEARS@"] = ReadFile(kBraFixtures + "years.xml");
    }
}

TEST_F(LumorunBrazil, PaidOffLoansAndYearsTheListLacksRunThrough) {
    // A paid-off loan keeps its defaults; a loan of 2005, a year the list
    // lacks, takes the first year's code (1).
    WriteLoans({{{kBalCurr, "0"}}, {{kDateOrig, "2005-05-05"}}});
    settings["@COLUMNS@"] = BraVisible({"cFinFofSsc", "cDtiClassSsc", "cLoanYearOrig", "cLgdNoMi", "cCprY1"});
    ExpectOk(Lumorun());
    const auto lines = SplitLines(Read("result_AAA.csv"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1,0,0,3,0,0");
    // 2005: seasoning and every other figure as the example but the
    // indexator of year code 1, region 2: 1.05 x 0.65 x 0.9 x 0.9 / 0.6 =
    // 0.921375, LGD 0.078625.
    const auto cells = Cells(lines[1]);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0], "2");
    EXPECT_EQ(cells[3], "1");
    EXPECT_NEAR(Number(cells[4]), 0.078625, 1e-13);
}

TEST_F(LumorunBrazil, OneThreadManyThreadsAndTheLoanCacheWriteIdenticalFiles) {
    // Two hundred copies of the loan with varied balances, states, lenders,
    // arrears, terms and years (2005 and 2006 missing from the year list), in
    // chunks of 70.
    std::vector<std::map<int, std::string>> loans;
    const char* dates[] = {"2012-03-15", "2005-07-01", "2013-01-31", "2006-10-10", "2010-06-30"};
    for (int copy = 0; copy < 200; ++copy)
        loans.push_back({{kBalCurr, copy % 11 == 0 ? "0" : std::to_string(200000 + 1000 * copy)},
                         {kState, copy % 3 ? "SP" : "RJ"},
                         {kLender, copy % 4 ? "BANCO" : "CONSTRUTORA"},
                         {kArrears, std::to_string(copy % 8)},
                         {kLumpy, copy % 13 == 0 ? "1000" : "0"},
                         {kTermRemaining, std::to_string(100 + copy % 250)},
                         {kDateOrig, dates[copy % 5]}});
    WriteLoans(loans);
    settings["@CHUNK@"] = "70";
    settings["@COLUMNS@"] = BraVisible({"cFinFofSsc", "cMVD", "cLgdNoMi", "cTotalAdj", "cCprY1", "cCprY4",
                                        "cLoanYearOrig", "cDtiClassSsc", "cRptSeasoning", "cOneRecordBorr"});

    const auto files = SameFilesAtThreadsAndFromCache({"result_AAA.csv", "deal.xml"}, "rmbs_0_2.lumobin");
    EXPECT_EQ(SplitLines(files[0]).size(), 200u);
}

}  // namespace
