// The bundled UK example deal run end to end through lumorun: the example's
// configuration, as shipped, with a small hand-written tape whose columns
// follow the configuration's own field definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_support.h"
#include "tests/generated_examples.h"

namespace {

namespace fs = std::filesystem;

// The run scenarios of the example with their scenario values; the notched
// codes are listed in the configuration but not run.
const std::vector<std::string> kRunScenarios = {"AAA", "AA", "A", "BBB", "BB", "B", "EXP"};
const std::vector<std::string> kNotched = {"AA_PLS", "AA_MNS", "A_PLS", "A_MNS", "BBB_PLS",
                                           "BBB_MNS", "BB_PLS", "BB_MNS", "B_PLS", "B_MNS"};
// Calculated columns of the example's result files, after the row number.
const std::vector<std::string> kOutput = {"cPropRegion2", "cIndexedPropValue", "cCLTV", "cSLTV", "cDTIClass",
                                          "cBaseFoF", "cFoFHitTotal", "cFoFAdjperLoan", "cMVDAdj",
                                          "cIndexedPropValuePostMVDAdj", "cLoanRR", "cLoanLossSeverity", "cLoanLoss"};

// The tape columns in the order the configuration's field definitions give.
std::vector<std::string> TapeColumns(const std::string& config) {
    const auto start = config.find("<FieldsAndBaseValidation>");
    const auto end = config.find("</FieldsAndBaseValidation>");
    const std::string section = config.substr(start, end - start);
    std::vector<std::string> columns;
    const std::regex code("<Field><Code>([^<]+)</Code>");
    for (auto it = std::sregex_iterator(section.begin(), section.end(), code); it != std::sregex_iterator(); ++it)
        columns.push_back((*it)[1]);
    return columns;
}

using Loan = std::map<std::string, std::string>;

// Four loans: an owner-occupied London flat with a further advance (two
// loan parts on one property), a Manchester buy-to-let interest-only loan,
// and a seasoned self-certified Scottish loan three months in arrears with a
// court judgement and prior arrears, whose postcode the postcode list does
// not know (the tape region places it).
std::vector<Loan> Loans() {
    const Loan common = {{"loanDenominationCurrency", "GBP"}, {"loanPayFreq", "1"}, {"loanPayHoliday", "N"},
                         {"loanFlagFTB", "N"}, {"loanFlagDebtConsolidation", "N"}, {"loanPriorChargeAmt", "0"},
                         {"loanMaxDrawableAmt", "0"}, {"loanArrsMonths", "0"}, {"borrFlagBOIVA", "N"},
                         {"borrCCJNo_satisfiedUK", "0"}, {"borrCCJNo_unsatisfiedUK", "0"},
                         {"borrPriorMortgageArr_upto6MUK", "0"}, {"borrPriorMortgageArr_above6MUK", "0"},
                         {"loanOther1", "N"}, {"loanOther2", "N"}, {"loanOther3", "N"}, {"loanOther4", "N"},
                         {"loanOther5", "N"}, {"propValuationTypeLatest", "FULL"}, {"borrRentalIncome", "0"},
                         {"borrEmplType", "EMPLOYED"}, {"borrCertificationType", "VERIFIED"}};
    auto with = [&](const Loan& own) {
        Loan loan = common;
        for (const auto& [column, value] : own) loan[column] = value;
        return loan;
    };
    const Loan london = {{"borrowerID", "B1"}, {"propertyID", "P1"}, {"loanFlagBTLUK", "N"},
                         {"loanMortgageType", "REPAY"}, {"loanIRType", "FIXED"}, {"loanIRIndex", "FIXED"},
                         {"loanIRMargin", "0.02"}, {"loanCurrCoupon", "0.025"}, {"loanOriginator", "1"},
                         {"propPropertyType", "4"}, {"propPostCode", "SW11 1AA"}, {"geoRegion", "London"},
                         {"propValueLatest", "520000"}, {"propValueDateLatest", "2016-03-15"},
                         {"borrPrimaryGrossIncome", "90000"}, {"borrSecondaryGrossIncome", "40000"}};
    Loan first = with(london);
    first.insert({{"rowNumber", "1"}, {"loanID", "L1"}, {"loanPartID", "1"}, {"loanDateOrig", "2016-03-15"},
                  {"loanTermOrig", "300"}, {"loanBalOrig", "400000"}, {"loanBalCurr", "330000.00"}});
    Loan further = with(london);
    further.insert({{"rowNumber", "4"}, {"loanID", "L4"}, {"loanPartID", "2"}, {"loanDateOrig", "2020-09-01"},
                    {"loanTermOrig", "240"}, {"loanBalOrig", "50000"}, {"loanBalCurr", "42000.00"}});
    const Loan btl = with({{"rowNumber", "2"}, {"loanID", "L2"}, {"loanPartID", "1"}, {"borrowerID", "B2"},
                           {"propertyID", "P2"}, {"loanDateOrig", "2019-05-01"}, {"loanTermOrig", "300"},
                           {"loanBalOrig", "150000"}, {"loanBalCurr", "150000.00"}, {"loanFlagBTLUK", "Y"},
                           {"loanMortgageType", "IO"}, {"loanIRType", "TRACKER"}, {"loanIRIndex", "SONIA"},
                           {"loanIRMargin", "0.015"}, {"loanCurrCoupon", "0.067"}, {"loanOriginator", "2"},
                           {"propPropertyType", "3"}, {"propPostCode", "M14 5TQ"}, {"geoRegion", "North West"},
                           {"propValueLatest", "220000"}, {"propValueDateLatest", "2019-05-01"},
                           {"borrPrimaryGrossIncome", "55000"}, {"borrSecondaryGrossIncome", "0"},
                           {"borrRentalIncome", "11000"}});
    const Loan arrears = with({{"rowNumber", "3"}, {"loanID", "L3"}, {"loanPartID", "1"}, {"borrowerID", "B3"},
                               {"propertyID", "P3"}, {"loanDateOrig", "2007-06-20"}, {"loanTermOrig", "300"},
                               {"loanBalOrig", "180000"}, {"loanBalCurr", "95000.00"}, {"loanFlagBTLUK", "N"},
                               {"loanMortgageType", "REPAY"}, {"loanIRType", "SVR"}, {"loanIRIndex", "SVR"},
                               {"loanIRMargin", "0.023"}, {"loanCurrCoupon", "0.075"}, {"loanOriginator", "3"},
                               {"loanArrsMonths", "3"}, {"dateLastArrears", "2024-06-30"},
                               {"propPropertyType", "2"}, {"propPostCode", "ZZ9 9ZZ"}, {"geoRegion", "Scotland"},
                               {"propValueLatest", "200000"}, {"propValueDateLatest", "2007-06-20"},
                               {"borrPrimaryGrossIncome", "48000"}, {"borrSecondaryGrossIncome", "0"},
                               {"borrEmplType", "SELFEMPLOYED"}, {"borrCertificationType", "SELFCERT"},
                               {"borrCCJNo_unsatisfiedUK", "1"}, {"borrPriorMortgageArr_upto6MUK", "2"}});
    return {first, btl, arrears, further};
}

std::string UkTape(const std::vector<std::string>& columns) {
    std::string tape;
    for (const Loan& loan : Loans()) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) tape += ',';
            const auto it = loan.find(columns[i]);
            if (it != loan.end()) tape += it->second;
        }
        tape += '\n';
    }
    return tape;
}

std::vector<double> UkNumbers(const std::string& row) {
    std::vector<double> cells;
    std::size_t start = 0;
    while (start <= row.size()) {
        const std::size_t comma = std::min(row.find(',', start), row.size());
        cells.push_back(std::strtod(row.substr(start, comma - start).c_str(), nullptr));
        start = comma + 1;
    }
    return cells;
}

// The Value texts of a report's Matrix1D cells, in cell order, or its single
// Value; the deal result XML is small enough for a pattern.
std::vector<std::string> UkReportValues(const std::string& deal, const std::string& code) {
    const auto start = deal.find("<Code>" + code + "</Code>");
    if (start == std::string::npos) return {};
    const auto end = deal.find("</Result>", start);
    const std::string report = deal.substr(start, end - start);
    std::vector<std::string> values;
    const std::regex value("<Value>([^<]*)</Value>");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), value); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

class LumorunUkExample : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(std::string(EXAMPLES_DIR) + "/uk", dir_.path(), fs::copy_options::recursive);
        e2e::WriteFile(dir_ / "Pool_UKExample.csv", UkTape(TapeColumns(e2e::ReadFile(dir_ / "config.xml"))));
        run_ = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv"}, dir_.path());
        log_ = e2e::ReadFile(dir_ / "log.csv");
        ASSERT_EQ(run_.exitCode, 0) << log_ << run_.err;
    }

    // Per scenario, the calculated columns by name of the loan whose row
    // number is `loan` (rows come in borrower order, not tape order).
    std::map<std::string, double> Row(const std::string& scenario, int loan) const {
        for (const std::string& row : e2e::SplitLines(e2e::ReadFile(dir_ / ("Result_UKExample_" + scenario + ".csv")))) {
            const std::vector<double> cells = UkNumbers(row);
            if (cells.at(0) != loan) continue;
            std::map<std::string, double> named;
            for (std::size_t i = 0; i < kOutput.size(); ++i) named[kOutput[i]] = cells.at(i + 1);
            return named;
        }
        ADD_FAILURE() << scenario << ": no row " << loan;
        return {};
    }

    e2e::ScratchDir dir_;
    e2e::RunResult run_;
    std::string log_;
};

TEST_F(LumorunUkExample, RunsEveryUkScenarioWithOneResultRowPerLoan) {
    EXPECT_TRUE(std::regex_search(log_, std::regex(",OK\\s*$"))) << log_ << run_.err;
    // The UK deal-results step announces the AAA scenario on standard output.
    EXPECT_TRUE(std::regex_search(run_.out, std::regex("(^|\\n)1\\n"))) << run_.out;

    for (const std::string& scenario : kRunScenarios) {
        const fs::path result = dir_ / ("Result_UKExample_" + scenario + ".csv");
        ASSERT_TRUE(fs::exists(result)) << scenario;
        const auto rows = e2e::SplitLines(e2e::ReadFile(result));
        ASSERT_EQ(rows.size(), 4u) << scenario << "\n" << e2e::ReadFile(result);
        // Each row starts with its loan's row number and carries the
        // example's calculated columns; a borrower's loans come together.
        std::vector<std::string> numbers;
        for (const std::string& row : rows) {
            numbers.push_back(row.substr(0, row.find(',')));
            EXPECT_EQ(static_cast<std::size_t>(std::count(row.begin(), row.end(), ',')), kOutput.size())
                << scenario << ": " << row;
        }
        EXPECT_EQ(numbers, (std::vector<std::string>{"1", "4", "2", "3"})) << scenario;
    }
    for (const std::string& scenario : kNotched)
        EXPECT_FALSE(fs::exists(dir_ / ("Result_UKExample_" + scenario + ".csv"))) << scenario;
}

TEST_F(LumorunUkExample, LoanFiguresStayInRangeAndEaseFromAaaToTheExpectedCase) {
    // Regions: London by postcode; the unknown postcode falls back to the
    // tape region (Scotland, 11); the further advance shares its property.
    EXPECT_EQ(Row("AAA", 1).at("cPropRegion2"), 7);
    EXPECT_EQ(Row("AAA", 2).at("cPropRegion2"), 2);
    EXPECT_EQ(Row("AAA", 3).at("cPropRegion2"), 11);
    EXPECT_EQ(Row("AAA", 4).at("cIndexedPropValue"), Row("AAA", 1).at("cIndexedPropValue"));
    for (int loan = 1; loan <= 4; ++loan) {
        SCOPED_TRACE("loan " + std::to_string(loan));
        double previousFoF = 2.0;
        double previousMVD = 2.0;
        for (const std::string& scenario : kRunScenarios) {
            SCOPED_TRACE(scenario);
            const auto row = Row(scenario, loan);
            EXPECT_GT(row.at("cFoFAdjperLoan"), 0.0);
            EXPECT_LE(row.at("cFoFAdjperLoan"), 1.0);
            EXPECT_LT(row.at("cFoFAdjperLoan"), previousFoF);
            EXPECT_GT(row.at("cMVDAdj"), 0.0);
            EXPECT_LT(row.at("cMVDAdj"), 1.0);
            EXPECT_LT(row.at("cMVDAdj"), previousMVD);
            EXPECT_GE(row.at("cLoanRR"), 0.0);
            EXPECT_GE(row.at("cLoanLossSeverity"), 0.0);
            EXPECT_LE(row.at("cLoanLossSeverity"), 1.0);
            previousFoF = row.at("cFoFAdjperLoan");
            previousMVD = row.at("cMVDAdj");
        }
    }
    // Three months in arrears: the AAA arrears floor (band 3) of 0.75 holds.
    EXPECT_GE(Row("AAA", 3).at("cFoFAdjperLoan"), 0.75);
}

TEST_F(LumorunUkExample, DealResultXmlHoldsThePoolFigures) {
    const std::string deal = e2e::ReadFile(dir_ / "Result_UKExample_Deal.xml");
    EXPECT_EQ(UkReportValues(deal, "rLoanCount"), std::vector<std::string>{"4\n"});
    // 330,000 + 150,000 + 95,000 + 42,000.
    EXPECT_EQ(UkReportValues(deal, "rPoolBalance"), std::vector<std::string>{"617000.0000000000"});
    for (const std::string code : {"rWAFoF", "rWAMVD", "rWALS", "rExpectedLoss"}) {
        const auto values = UkReportValues(deal, code);
        ASSERT_EQ(values.size(), 7u) << code;
        for (std::size_t s = 0; s < values.size(); ++s) {
            const double v = std::strtod(values[s].c_str(), nullptr);
            EXPECT_GE(v, 0.0) << code << " " << kRunScenarios[s];
            EXPECT_LT(v, 1.0) << code << " " << kRunScenarios[s];
            if (s == 0) {
                EXPECT_GT(v, 0.0) << code << " AAA";
            } else {
                EXPECT_LE(v, std::strtod(values[s - 1].c_str(), nullptr)) << code << " " << kRunScenarios[s];
            }
        }
    }
    ASSERT_EQ(UkReportValues(deal, "rWARR").size(), 7u);
    ASSERT_EQ(UkReportValues(deal, "rRRVectorAAA").size(), 30u);
    // The one interest-only loan (150,000, originated 2019-05-01 for 300
    // months) matures in 2044: one window, 2044 to 2046, holding its balance.
    EXPECT_EQ(UkReportValues(deal, "rIOTopConcentrationYears").at(0), "2044 - 2046");
    EXPECT_EQ(UkReportValues(deal, "rIOTopConcentration").at(0), "150000.0000000000");
    // Four loans in three regions: each region's share of the loans (London
    // 2 of 4, North West and Scotland 1 of 4) exceeds twice its population
    // share, so every region counts: the factor is 1 + 0.15 x 1 and each
    // region's excess exposure is its balance share.
    EXPECT_EQ(UkReportValues(deal, "rGeoConcentrationHit").at(0), "1.1500000000");
    const auto exposure = UkReportValues(deal, "rGeoConcentrationExposure");
    ASSERT_EQ(exposure.size(), 12u);
    EXPECT_EQ(exposure.at(6), "0.6029173400");   // London: 372,000 / 617,000
    EXPECT_EQ(exposure.at(1), "0.2431118300");   // North West: 150,000 / 617,000
    EXPECT_EQ(exposure.at(10), "0.1539708300");  // Scotland: 95,000 / 617,000
    EXPECT_EQ(exposure.at(0), "0.0000000000");
}

// The pool's loss figures are sums over the result rows: the expected loss
// is the loans' losses, as an amount and over the pool balance; the loss
// severity and recovery rate are weighted by the defaulting balance (FoF x
// balance), so that the expected loss is the frequency times the severity.
TEST_F(LumorunUkExample, PoolLossFiguresAreSumsOverTheResultRows) {
    const std::string deal = e2e::ReadFile(dir_ / "Result_UKExample_Deal.xml");
    const std::map<int, double> balance = {{1, 330000}, {2, 150000}, {3, 95000}, {4, 42000}};
    const double pool = 617000;
    auto numbers = [&](const std::string& code) {
        std::vector<double> out;
        for (const std::string& v : UkReportValues(deal, code)) out.push_back(std::strtod(v.c_str(), nullptr));
        return out;
    };
    const auto fof = numbers("rWAFoF"), rr = numbers("rWARR"), ls = numbers("rWALS"), floored = numbers("rWALSFloored"),
               share = numbers("rExpectedLoss"), amount = numbers("rExpectedLossAmount");
    for (const auto* v : {&fof, &rr, &ls, &floored, &share, &amount}) ASSERT_EQ(v->size(), 7u);
    for (std::size_t s = 0; s < kRunScenarios.size(); ++s) {
        SCOPED_TRACE(kRunScenarios[s]);
        double defaulting = 0, lost = 0, recovered = 0, severity = 0;
        for (const auto& [loan, b] : balance) {
            const auto row = Row(kRunScenarios[s], loan);
            defaulting += row.at("cFoFAdjperLoan") * b;
            lost += row.at("cLoanLoss");
            recovered += row.at("cLoanRR") * row.at("cFoFAdjperLoan") * b;
            severity += row.at("cLoanLossSeverity") * row.at("cFoFAdjperLoan") * b;
        }
        // Rows carry 14 significant digits, the report cells 10 decimals.
        EXPECT_NEAR(amount[s], lost, 1e-6);
        EXPECT_NEAR(share[s], lost / pool, 1e-9);
        EXPECT_NEAR(fof[s], defaulting / pool, 1e-9);
        EXPECT_NEAR(ls[s], lost / defaulting, 1e-9);
        EXPECT_NEAR(rr[s], recovered / defaulting, 1e-9);
        EXPECT_NEAR(floored[s], severity / defaulting, 1e-9);
        EXPECT_NEAR(share[s], fof[s] * ls[s], 1e-9);
    }
}

// Loan 1 of the demo's 10,000-loan tape, worked through by hand in
// docs/models/uk.md ("Loan 1, worked through"): the whole pool is run, since
// the regional concentration factor depends on it (no region holds twice its
// population share of the loans, so the factor is 1).
TEST(LumorunUkExampleGenerator, DemoLoanOneIsTheWorkedExampleOfTheUkModelPage) {
    const std::string python = e2e::FindPython();
    if (python.empty()) GTEST_SKIP() << "python3 not found";
    e2e::ScratchDir dir;
    ASSERT_EQ(e2e::CopyGeneratedExample("uk", {"10000"}, dir.path()), 0);
    const e2e::RunResult r = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;

    auto loanOne = [&](const std::string& scenario) {
        for (const std::string& row : e2e::SplitLines(e2e::ReadFile(dir / ("Result_UKExample_" + scenario + ".csv"))))
            if (row.rfind("1,", 0) == 0) return UkNumbers(row);
        ADD_FAILURE() << scenario << ": no loan 1";
        return std::vector<double>{};
    };
    // Tape: balance B = 286,900 (interest-only, no prior charge), originated
    // 2005-06-12 for 300 months by originator 3, first-time buyer, employed
    // and self-certified, last arrears 2024-01-28, valued 302,000 (FULL) on
    // 2005-06-12 in CB1 (East of England, region 6), margin 2.61 %.
    // Indexed value: 302,000 x 338,000 / 158,907 (region 6 in 2024 Q1 and
    // 2005 Q2) = 642,363.14322; CLTV 286,900 / 642,363.14 = 0.44663.
    // Sustainable value: 6.8 x 38,500 = 261,800 against 338,000, a discount
    // o = 0.2254438, so 642,363.14 x (1 - o) = 497,546.36 and SLTV 0.57663.
    // FoF (AAA): aDefaultTable[SLTV band 2][DTI class 3] = 0.0575 x 1.0;
    // hits 1.15 (originator 3) x 1.05 (interest-only, CLTV class 1, 71
    // months left) x 1.245 (self-certified 1.35 seasoned: 0.35 x 0.7 + 1) x
    // 1.1 (first-time buyer) x 1.5 (arrears 5 months ago) = 2.480506875;
    // FoF 0.1426291453.
    // MVD (AAA): 1 - (1 - o) x (1 - 0.35) = 0.4965385; stressed value
    // 642,363.14 x 0.5034615 = 323,405.136.
    // Carry: B x (5.2 % + 2.61 %) / 12 x 18 months = 33,610.335; sale
    // costs 323,405.136 x 6 % + 6,000 = 25,404.308; proceeds 298,000.828.
    // LS: (33,610.335 + 286,900 - 298,000.828) / 286,900 = 0.0784577,
    // floored at 0.15; RR = 1 - 0.15 + 33,610.335 / 286,900 = 0.96715.
    // Loss: 0.1426291453 x (286,900 + 33,610.335 + 25,404.308 - 323,405.136)
    // = 0.1426291453 x 22,509.507 = 3,210.5117.
    const std::vector<double> aaa = loanOne("AAA");
    ASSERT_EQ(aaa.size(), kOutput.size() + 1);
    const std::vector<double> expectedAaa = {1,     6,     642363.14322214, 0.44663210059,   0.57662967914,
                                             3,     0.0575, 2.480506875,    0.1426291453125, 0.49653846154,
                                             323405.13633761, 0.96715, 0.15, 3210.5117223731};
    for (std::size_t i = 0; i < aaa.size(); ++i)
        EXPECT_NEAR(aaa[i], expectedAaa[i], 1e-9 * std::max(1.0, std::fabs(expectedAaa[i]))) << "AAA cell " << i;
    // EXP: base 0.0575 x 0.08, FoF 0.011410331625; MVD 1 - (1 - o + 0.08) x
    // 0.95 = 0.1881716; stressed value 521,488.644; carry 12 months 22,406.89;
    // costs 521,488.644 x 4.5 % + 4,000 = 27,466.989: the proceeds exceed the
    // balance and carry, LS is its floor 0, RR = 1 + 22,406.89 / 286,900 =
    // 1.0781 and the loss 0.
    const std::vector<double> exp = loanOne("EXP");
    ASSERT_EQ(exp.size(), kOutput.size() + 1);
    EXPECT_NEAR(exp[6], 0.0046, 1e-12);
    EXPECT_NEAR(exp[8], 0.011410331625, 1e-12);
    EXPECT_NEAR(exp[9], 0.18817159763314, 1e-12);
    EXPECT_NEAR(exp[10], 521488.64430138, 1e-6);
    EXPECT_NEAR(exp[11], 1.0781, 1e-12);
    EXPECT_EQ(exp[12], 0.0);
    EXPECT_EQ(exp[13], 0.0);
}

// The example's own tape generator and configuration belong together: a
// generated tape runs through every scenario with one finite row per loan,
// and the same count gives the same tape.
TEST(LumorunUkExampleGenerator, GeneratedTapeRunsWithOneFiniteRowPerLoan) {
    const std::string python = e2e::FindPython();
    if (python.empty()) GTEST_SKIP() << "python3 not found";
    e2e::ScratchDir dir;
    fs::copy(std::string(EXAMPLES_DIR) + "/uk", dir.path(), fs::copy_options::recursive);
    ASSERT_EQ(e2e::Run(python, {"generate_tape.py", "300"}, dir.path()).exitCode, 0);
    ASSERT_EQ(e2e::Run(python, {"generate_tape.py", "300", "again.csv"}, dir.path()).exitCode, 0);
    EXPECT_EQ(e2e::ReadFile(dir / "Pool_UKExample.csv"), e2e::ReadFile(dir / "again.csv"));
    EXPECT_EQ(e2e::SplitLines(e2e::ReadFile(dir / "Pool_UKExample.csv")).size(), 300u);

    const e2e::RunResult r = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv"}, dir.path());
    const std::string log = e2e::ReadFile(dir / "log.csv");
    ASSERT_EQ(r.exitCode, 0) << log << r.err;
    EXPECT_TRUE(std::regex_search(log, std::regex(",OK\\s*$"))) << log << r.err;
    for (const std::string& scenario : kRunScenarios) {
        const auto rows = e2e::SplitLines(e2e::ReadFile(dir / ("Result_UKExample_" + scenario + ".csv")));
        ASSERT_EQ(rows.size(), 300u) << scenario;
        for (const std::string& row : rows) {
            const std::vector<double> cells = UkNumbers(row);
            ASSERT_EQ(cells.size(), kOutput.size() + 1) << scenario << ": " << row;
            for (double cell : cells) ASSERT_TRUE(std::isfinite(cell)) << scenario << ": " << row;
            // FoF (column 9) between 0 and 1.
            EXPECT_GE(cells[8], 0.0) << scenario << ": " << row;
            EXPECT_LE(cells[8], 1.0) << scenario << ": " << row;
        }
    }
    EXPECT_EQ(UkReportValues(e2e::ReadFile(dir / "Result_UKExample_Deal.xml"), "rLoanCount"),
              std::vector<std::string>{"300\n"});
}

}  // namespace
