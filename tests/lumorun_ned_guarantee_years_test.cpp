// The year lines of the Dutch guarantee files through lumorun: each year's
// recovery rate and loss severity is the mean of the borrowers' own, each
// weighted by its balance outstanding in that year times its frequency, so
// it lies between them, whatever associated balances a borrower has.
//
// The deal, on the fixture configuration (tests/fixtures/ned) with the
// capital built up for borrowers without the guarantee too
// ("aNHGApplyCapBuiltUpForNonNHG" TRUE); run 2020-01-01, scenario AAA; both
// annuities at the interest table's 3.5 % (R = 0.035 a year):
//
// B21, no guarantee: originated 2018-03-01, maturing 2048-03-01 (10287 days,
// 338 months, 28 years left); 100000 originated, 95000 outstanding, and an
// associated loan of 20000 originated and 15000 outstanding. The capital
// accumulation amortises 95000 + 15000 = 110000 over the 28 years, the
// outstanding balance is 95000 less it: below 0 from year 26 on (-3171.95
// in year 26, -15000 in year 28). Value 160000 (OLTV 120000 / 160000, band
// 1), indexed 144000, stressed 100800, costs 7040: net 93760, 75008 after
// the other claims' 20 %. Frequency 0.02 x 5 x 1.386 = 0.1386; carry
// 1.5 x 110000 x 0.035 = 5775, 5.25 % of the balance.
//
// B23, guaranteed: originated 2019-01-01 for 360 months, maturing 2049-01-01
// (10593 days, 348 months, 29 years left; seasoned 1 year); 200000
// originated, 195000 outstanding. Value 240000: net 141640, 113312 after the
// other claims. Frequency 0.04 x 0.8 x 5 x 1.386 = 0.22176; carry 10237.5,
// 5.25 % of the balance. Guaranteed balance: a 30-year annuity of 200000
// after 1 + k years; payout (0.95 x outstanding - 141640 + the part of the
// outstanding balance above the guaranteed one) x 0.9f, at least 0.
#include "tests/lumorun_ned_support.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

namespace nedyears {

using nede2e::NedRun;

const double kR = 0.035;
const double kF = static_cast<double>(0.9f);  // the reduced payout factor
constexpr int kYearLines = 31;

// The capital of an annuity of `balance` over `years` yearly periods repaid
// after k of them.
double Repaid(double balance, int years, int k) {
    return balance * (std::pow(1 + kR, k) - 1) / (std::pow(1 + kR, years) - 1);
}

// A borrower's figures of year k: weight, recovery rate, loss severity.
struct Year {
    double weight, rr, ls;
};

// Recovery and loss of a year with `owed` outstanding, `paid` the payout and
// the proceeds, a carry of 5.25 % of it and the cap of 1. Within a cent of 0
// the balance is repaid (rates of 0); more than a cent below 0, it is no
// balance and weighs nothing.
Year Rates(double owed, double paid, double frequency) {
    if (!(owed > 0.01)) return {owed < -0.01 ? 0.0 : owed * frequency, 0, 0};
    const double carried = owed * 0.0525;
    return {owed * frequency, std::min({paid / owed, (owed + carried) / owed, 1.0}),
            std::max((owed + carried - paid) / owed, 0.0)};
}

Year B21(int k, double associated) {
    const double owed = k <= 28 ? 95000 - Repaid(95000 + associated, 28, k) : 0;
    return Rates(owed, 75008, 0.1386);
}

Year B23(int k) {
    const double owed = k <= 29 ? 195000 - Repaid(195000, 29, k) : 0;
    const double guaranteed = 200000 * (std::pow(1 + kR, 30) - std::pow(1 + kR, 1 + k)) / (std::pow(1 + kR, 30) - 1);
    const double mismatch = std::min(guaranteed - owed, 0.0);
    const double payout = std::max((owed * 0.95 - 141640 + mismatch) * kF, 0.0);
    return Rates(owed, payout + 113312, 0.22176);
}

std::string Printed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The figure of a year line of scenario value 1 (AAA, the first column).
double LineFigure(const std::string& line) { return std::strtod(e2e::SplitCells(line).at(1).c_str(), nullptr); }

class NedGuaranteeYears : public NedRun {
protected:
    void SetUp() override {
        NedRun::SetUp();
        const std::string off = "aNHGApplyCapBuiltUpForNonNHG</Code><Datatype>BOOLEAN</Datatype><Value>FALSE";
        const std::size_t at = config.find(off);
        ASSERT_NE(at, std::string::npos);
        config.replace(at + off.size() - 5, 5, "TRUE");
    }

    // The loans of the borrowers named ("B21", "B23"), in that order.
    void WriteBorrowers(const std::vector<std::string>& borrowers, const std::string& associatedOrig = "20000",
                        const std::string& associatedCurr = "15000") {
        std::vector<std::map<std::string, std::string>> loans;
        for (const std::string& borrower : borrowers) {
            if (borrower == "B21")
                loans.push_back({{"borrowerID", "B21"}, {"loanDateOrig", "2018-03-01"},
                                 {"loanMaturityDate", "2048-03-01"}, {"loanBalOrig", "100000"},
                                 {"loanBalCurr", "95000"}, {"loanAssoLoanBalOrig", associatedOrig},
                                 {"loanAssoLoanBalCurr", associatedCurr}, {"loanNHGguarantee", "N"},
                                 {"propValueOrig", "160000"}});
            else
                loans.push_back({{"borrowerID", "B23"}, {"loanDateOrig", "2019-01-01"},
                                 {"loanMaturityDate", "2049-01-01"}, {"loanBalOrig", "200000"},
                                 {"loanBalCurr", "195000"}});
        }
        WriteNamedLoans(loans);
    }

    // The year lines of the two files, recovery rate first.
    std::array<std::vector<std::string>, 2> YearLines() {
        std::array<std::vector<std::string>, 2> lines;
        const char* const names[] = {"Result_NHG_RR.csv", "Result_NHG_LS.csv"};
        for (std::size_t f = 0; f < 2; ++f) {
            const auto all = e2e::SplitLines(Read(names[f]));
            EXPECT_EQ(all.size(), 33u) << names[f];
            if (all.size() == 33u) lines[f].assign(all.begin() + 2, all.end());
        }
        return lines;
    }
};

// Every year default timing curve on a year in which B21 owes less than
// nothing: curve 1 on year 26, curve 2 on year 27, curve 3 on year 28.
std::string LateCurves() {
    std::string xml;
    for (int i = 1; i <= kYearLines; ++i)
        for (int j = 1; j <= 3; ++j)
            xml += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><IDX2>" + std::to_string(j) + "</IDX2><Value>" +
                   (i == 26 + j ? "1" : "0") + "</Value></Cell>";
    return xml;
}

TEST_F(NedGuaranteeYears, EveryYearLineOfTwoBorrowersAsWorkedOutByHand) {
    settings["@DISTRIBUTION@"] = LateCurves();
    settings["@FIELDS@"] = nede2e::Fields({"cNHGOutstandingBalanceTotal26", "cNHGWeightSceTotal26",
                                           "cNHGOutstandingBalanceTotal28", "cNHGWeightSceTotal28"});
    WriteBorrowers({"B21", "B23"});
    ExpectOk(Lumorun());
    // B21 owes less than nothing in years 26 to 28 and weighs nothing there.
    const auto rows = RowsByNumber("res_AAA.csv");
    ASSERT_EQ(rows.size(), 2u);
    ExpectCell(95000 - Repaid(110000, 28, 26), rows.at(1)[0], "B21 outstanding in year 26");  // -3171.95
    EXPECT_EQ(rows.at(1)[1], "0");
    ExpectCell(-15000, rows.at(1)[2], "B21 outstanding in year 28");
    EXPECT_EQ(rows.at(1)[3], "0");
    ExpectCell((195000 - Repaid(195000, 29, 26)) * 0.22176, rows.at(2)[1], "B23 weight in year 26");

    const auto lines = YearLines();
    ASSERT_EQ(lines[0].size(), static_cast<std::size_t>(kYearLines));
    for (int k = 0; k < kYearLines; ++k) {
        const Year a = B21(k, 15000), b = B23(k);
        const double weight = a.weight + b.weight;
        const double rr = weight > 1e-13 ? (a.weight * a.rr + b.weight * b.rr) / weight : 0;
        const double ls = weight > 1e-13 ? (a.weight * a.ls + b.weight * b.ls) / weight : 0;
        const std::string year = "Year " + std::to_string(k) + " ,";
        EXPECT_EQ(lines[0][static_cast<std::size_t>(k)], year + Printed(rr) + ",0,0,0,0,0");
        EXPECT_EQ(lines[1][static_cast<std::size_t>(k)], year + Printed(ls) + ",0,0,0,0,0");
    }
    // Years 26 to 28: B23's own figures alone, a recovery of 1 (capped) and
    // no loss.
    EXPECT_EQ(lines[0][26], "Year 26 ,1,0,0,0,0,0");
    EXPECT_EQ(lines[0][28], "Year 28 ,1,0,0,0,0,0");
    // Year 0: 0.784043, between B21's 75008 / 95000 (0.789558) and B23's
    // 0.782364.
    EXPECT_EQ(lines[0][0], "Year 0 ,0.784043,0,0,0,0,0");
    // Every curve on those years: the weighted averages are theirs.
    EXPECT_EQ(e2e::SplitLines(Read("Result_NHG_RR.csv"))[0], "WA RR (incl. NHG benefit),1,0,0,0,0,0");
    EXPECT_EQ(e2e::SplitLines(Read("Result_NHG_LS.csv"))[0], "WA LS (incl. NHG benefit),0,0,0,0,0,0");
    EXPECT_EQ(DealValues("rNHGRR"), (std::vector<std::string>{"1.0000000000", "0.0000000000"}));
}

TEST_F(NedGuaranteeYears, EachYearLiesBetweenTheBorrowersOwnFigures) {
    // With and without the associated loan of B21: each year of the two
    // borrowers lies between the years of each alone (six significant
    // digits printed).
    const struct {
        const char* name;
        const char* orig;
        const char* curr;
    } cases[] = {{"associated loan", "20000", "15000"}, {"no associated loan", "0", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::array<std::vector<std::string>, 2>> files;
        for (const auto& borrowers : std::vector<std::vector<std::string>>{{"B21"}, {"B23"}, {"B21", "B23"}}) {
            WriteBorrowers(borrowers, c.orig, c.curr);
            ExpectOk(Lumorun());
            files[borrowers.size() == 2 ? "both" : borrowers[0]] = YearLines();
        }
        for (std::size_t f = 0; f < 2; ++f) {
            ASSERT_EQ(files["both"][f].size(), static_cast<std::size_t>(kYearLines));
            ASSERT_EQ(files["B21"][f].size(), static_cast<std::size_t>(kYearLines));
            ASSERT_EQ(files["B23"][f].size(), static_cast<std::size_t>(kYearLines));
            for (std::size_t k = 0; k < static_cast<std::size_t>(kYearLines); ++k) {
                const double own[] = {LineFigure(files["B21"][f][k]), LineFigure(files["B23"][f][k])};
                const double mean = LineFigure(files["both"][f][k]);
                const double low = std::min(own[0], own[1]), high = std::max(own[0], own[1]);
                EXPECT_TRUE(mean >= low * (1 - 1e-5) && mean <= high * (1 + 1e-5))
                    << (f == 0 ? "RR" : "LS") << " year " << k << ": " << mean << " outside " << low << " to " << high;
            }
        }
    }
}

}  // namespace nedyears
