// Spanish pools through lumorun end to end: every cell of the result rows of
// a one-loan deal (tests/fixtures/esp, written by its make_fixtures.py),
// worked out by hand, the pool figures of the deal result XML, the per-chunk
// concentration, the missing postcode list, and identical files on one and
// many threads and from the binary loan cache.
//
// The deal: run date 2020-01-01; scenarios BBB (value 1) and AAA (value 2).
// The loan: 150000 lent on 2015-01-01 (120000 outstanding) on a credit line of
// 165000, maturing 2045-01-01, at 2 % (margin 1 % over a reference rate of
// 0.5 %), worth 200000 on 2018-05-10, postcode 28001 (province
// 3, index region 1), "Housing", owner occupied, income 40000, resident,
// "ESP", mortgage insurance cover 10000.
//
// Preparation (both scenarios):
//   rate max(0.005 + 0.01, 0.02) = 0.02; the original balance is the credit
//   line max(165000, 150000); 1225 days from origination to valuation
//   (40.2464 months); seasoning 1826 / 30.4375; remaining term
//   RoundToInt(9132 / 30.4375) = 300; original term RoundToInt(10958 /
//   30.4375) = 360 (no tenor hit);
//   instalment max(A(0.02 / 12), A(0.015 / 12)) over 300 months on 120000 =
//   508.6252063728792; DTI 508.625 x 12 / 40000 = 0.15258756191186 (class 1).
//   Index: 2018 Q2 is row 2 (102), the end quarter row 4 (98); a fall counts
//   in full: 98 / 102 = 0.96078431372549; indexed value 192156.8627451.
//   OLTV 165000 / 200000 = 0.825 (band 2); CLTV 0.6.
//   Good performance: seasoning 59.99 months, band 2: 0.9 (not a factor).
// Frequency: aDefaultTable[2][1] = 0.2 x 1.0 (BBB) or 1.5 (AAA); the only
//   region of the chunk holds all of it, so region 1 takes 1.2; the base
//   product is 1; the Spanish product 1.2 x 1.1 (substitution) x 1.05 / 1.1
//   (a maturity not known to be fixed) = 1.386 / 1.452; frequency 0.2772 /
//   0.4356. The servicer credit is 0: 0 ^ 0.5 = 0 with credit.
// Decline: aMVDTable[1] 0.3 / 0.4 x province hit 1.1 = 0.33 / 0.44; jumbo
//   0.95 / 0.9; value after decline 192156.8627451 x 0.67 x 0.95 =
//   122307.84313725 / x 0.56 x 0.9 = 96847.058823529.
// Recovery: cover 10000 x 0.8 x 0.9 = 7200 / x 0.7 x 0.85 = 5950; carry
//   120000 x 1.5 / 2 x 0.04 = 7200 / 9600; foreclosure 200000 x 0.05 + 2000
//   = 12000 / x 0.06 + 3000 = 15000; drawn share 120000 / 165000;
//   net (122307.84313725 + 7200 - 12000) x 120000 / 165000 = 85460.249554367
//   / (96847.058823529 + 5950 - 15000) x ... = 63852.406417112;
//   recovery 0.71216874628639 / 0.53210338680927;
//   loss 0.2772 x (127200 - 85460.249554367) = 11570.258823529
//   / 0.4356 x (129600 - 63852.406417112) = 28639.651764706.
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

const std::string kEspPostcodes =
    "<List><Code>lstPostcode</Code><Items><Item><Name>28001</Name><ID>3</ID></Item>"
    "<Item><Name>08001</Name><ID>2</ID></Item></Items></List>";

// The output columns of the fixture, in result-file order after the row number.
const std::vector<std::string> kEspColumns = {
    "rowNumber", "cFoFAdjperLoan", "cMVDAdj", "cLoanRR", "cLoanLoss", "cLoanLS",
    "cTotalBalOrigLoan", "cTotalBalCurrLoan", "cEURIBOR", "cEffectiveLoanIR", "cPropValueOrig",
    "cRegionIndex", "cRegionMVD", "cRegionJumbo", "cRptPropMthValuationAndOrig", "cLoan1stLienBalOrig",
    "cLoan1stLienBalCurr", "cRptSeasoning", "cOTM", "cRTM", "cMDI", "cTotalBalOrigBorr", "cTotalBalCurrBorr",
    "cMaxCreditLine", "cTotalMDIBorr", "cDTIBorr", "cDTIClass", "cIndexOrig", "cIndexClose", "cIndexation",
    "cIndexedPropValue", "cOLTV", "cOLTVBand", "cCLTV", "cCLTVIndexed", "cRptUnadjustedCOLTVWA", "cBaseFoF",
    "cGeoConcentrationHit", "cSustitutionHit", "cNegotiableMaturityHit", "cMortgageTenorHit", "cNonResidentHit",
    "cForeignBorrowerHit", "cVPONonInfoSubsidy", "cRestructuredLoanClass", "cRestructuredLoanHit",
    "cIRResetFreqHit", "cRptGracePeriodMths", "cGoodPerformanceAdj", "cFoFHitTotal",
    "cFoFAdjperLoanWithServCredit", "cFoFAmtperLoan", "cBaseMVD", "cJumboAdj", "cMVDProvinceHit",
    "cMVDSecondHomeHit", "cMVDMultiAssetHit", "cCommercialMVDAdjustment", "cMVDHitTotal",
    "cIndexedPropValuePostMVDAdj", "cPropValueLatestPostMVDAdj", "cLoanMILoanMaxCoverAmtAdj",
    "cCarryTimeHorizon", "cCarryCostRate", "cLoanBalCurrForEAD", "cLoanCarryCost", "cLoanForeclosureCost",
    "cAdjPropValueforRR", "cLoanLossWithServCredit"};

const double kEspMDI = 0.02 / 12 / (1 - std::pow(1 + 0.02 / 12, -300)) * 120000;
const double kEspIndexation = 98.0 / 102;
const double kEspIndexed = 200000 * kEspIndexation;

// The loan's row in scenario s (0 BBB, 1 AAA).
std::vector<double> EspExpectedRow(int s) {
    const double scen[2] = {1.0, 1.5}, negotiable[2] = {1.05, 1.1}, mvd[2] = {0.3, 0.4}, jumbo[2] = {0.95, 0.9},
                 cover[2] = {0.8 * 0.9, 0.7 * 0.85}, horizon[2] = {1.5, 2.0}, variable[2] = {0.05, 0.06},
                 fixed[2] = {2000, 3000};
    const double hits = 1.2 * 1.1 * negotiable[s];
    const double fof = 0.2 * scen[s] * hits;
    const double decline = 1.1 * mvd[s];
    const double stressed = kEspIndexed * (1 - decline) * jumbo[s];
    const double carry = 120000 * horizon[s] * 0.04;
    const double foreclosure = 200000 * variable[s] + fixed[s];
    const double adjusted = stressed + 10000 * cover[s];
    const double net = (adjusted - foreclosure) * (120000.0 / 165000);
    return {1, fof, decline, net / 120000, fof * (carry + 120000 - net), 0,
            165000, 120000, 0.005, 0.02, 200000,
            1, 1, 1, 1225 / 30.4375, 150000,
            120000, 1826 / 30.4375, 360, 300, kEspMDI, 165000, 120000,
            165000, kEspMDI, kEspMDI * 12 / 40000, 1, 102, 98, kEspIndexation,
            kEspIndexed, 0.825, 2, 0.6, 0.6 / kEspIndexation, 0.825, 0.2 * scen[s],
            1.2, 1.1, negotiable[s], 1, 1,
            1, 1, 0, 1,
            1, 0, 0.9, hits,
            0, fof * 120000, mvd[s], jumbo[s], 1.1,
            1, 1, 1, 1.1,
            stressed, 200000 * (1 - decline), 10000 * cover[s],
            horizon[s], 0.04, 120000, carry, foreclosure,
            adjusted, 0};
}

std::size_t EspColumn(const std::string& name) { return e2e::ColumnOf(kEspColumns, name); }

class LumorunSpain : public e2e::ModelFixture {
protected:
    LumorunSpain() : ModelFixture("esp", {"tape.csv"}, {{"@POSTCODES@", kEspPostcodes}, {"@LOGICAL@", "FALSE"}}) {
        cellTolerance = 1e-11;
    }

    // A tape of the fixture's loan under other keys, postcodes and balances:
    // each loan's borrower is its property.
    void WriteLoans(const std::vector<std::vector<std::string>>& loans) {
        std::vector<std::map<std::string, std::string>> named;
        for (const auto& loan : loans)
            named.push_back({{"borrowerID", loan[0]}, {"propertyID", loan[0]}, {"propPostCode", loan[1]},
                             {"loanBalCurr", loan[2]}});
        WriteNamedLoans(named);
    }
};

TEST_F(LumorunSpain, EveryCellOfTheLoansRowsIsTheHandWorkedFigure) {
    ExpectOk(Lumorun());
    // The frequency, decline, recovery, loss and loss severity, as printed.
    const std::string bbb = Read("result_BBB.csv");
    EXPECT_EQ(bbb.rfind("1,0.2772,0.33,0.71216874628639,11570.258823529,0,", 0), 0u) << bbb;
    ExpectRows({"result_BBB.csv", "result_AAA.csv"}, kEspColumns, [](int s) { return Figures{EspExpectedRow(s)}; });
    const std::string aaa = Read("result_AAA.csv");
    EXPECT_EQ(aaa.rfind("1,0.4356,0.44,0.53210338680927,28639.651764706,0,", 0), 0u) << aaa;
}

TEST_F(LumorunSpain, TheDealResultXmlCarriesThePoolFigures) {
    // One loan: the frequency weighted by balance and the recovery rate
    // weighted by the defaulting balance are the loan's own.
    ExpectOk(Lumorun());
    ExpectTotalBalance("120000.0000000000");
    std::vector<PoolFigure> figures;
    for (const auto& [code, column] : {std::pair{"rWAFF", "cFoFAdjperLoan"}, {"rWARR", "cLoanRR"}, {"rLoss", "cLoanLoss"}})
        figures.push_back({code, {EspExpectedRow(0)[EspColumn(column)], EspExpectedRow(1)[EspColumn(column)]}});
    ExpectPoolFigures(figures, 1e-10, Within::kRelativeToPrinted);
}

TEST_F(LumorunSpain, TheConcentrationIsMeasuredChunkByChunkAndNeverLowered) {
    // Region 1 (postcode 28001) and region 2 (08001). In one chunk region 2
    // holds 200000 of 330000 and alone is concentrated. In chunks of two
    // loans, region 1 holds 120000 of 220000 in the first and is raised;
    // region 2 holds 100000 of 110000 in the second and is raised too, and
    // region 1 stays raised there although it holds 10000 only.
    WriteLoans({{"B1", "28001", "120000"}, {"B2", "08001", "100000"}, {"B3", "28001", "10000"},
                {"B4", "08001", "100000"}});
    const struct {
        const char* chunk;
        double hits[4];
    } cases[] = {{"300000", {1.0, 1.2, 1.0, 1.2}}, {"2", {1.2, 1.0, 1.2, 1.2}}};
    for (const auto& k : cases) {
        settings["@CHUNK@"] = k.chunk;
        ExpectOk(Lumorun());
        for (const char* file : {"result_BBB.csv", "result_AAA.csv"}) {
            const auto rows = Rows(file);
            ASSERT_EQ(rows.size(), 4u);
            for (int loan = 0; loan < 4; ++loan) {
                ExpectCell(k.hits[loan], rows[static_cast<std::size_t>(loan)][EspColumn("cGeoConcentrationHit")],
                           std::string(file) + " chunk " + k.chunk + " loan " + std::to_string(loan + 1));
                ExpectCell(loan % 2 ? 2 : 1, rows[static_cast<std::size_t>(loan)][EspColumn("cRegionIndex")], "region");
            }
        }
    }
}

TEST_F(LumorunSpain, APostcodeWithoutThePostcodeListEndsTheRunAtItsLoan) {
    // Without "lstPostcode" the first list of the run would give the
    // provinces; the run ends instead, naming the list and the loan.
    settings["@POSTCODES@"] = "";
    ExpectOnlyError(Lumorun(), "ASSUMPTION,lstPostcode,Loan: 0,tape row 1");
}

TEST_F(LumorunSpain, AColumnTheStepsReadThatTheTapeLacksEndsTheRunNamingIt) {
    config = FixtureConfig();
    const std::string field = "<Code>loanFlagRestructured</Code>";
    config.replace(config.find(field), field.size(), "<Code>loanFlagRestructuredOld</Code>");
    ExpectOnlyError(Lumorun(), "TAPE COLUMN,loanFlagRestructured,Loan: 0,tape row 1: the model reads this tape column, and the field "
        "definitions leave it out: add its Field to RezaDedi/FieldsAndBaseValidation (the model's "
        "page gives its Datatype) and its cells to the tape");
}

TEST_F(LumorunSpain, OneThreadManyThreadsAndTheLoanCacheWriteIdenticalFiles) {
    // Two hundred copies of the loan under new borrowers, in chunks of 70.
    std::vector<std::vector<std::string>> loans;
    for (int copy = 0; copy < 200; ++copy)
        loans.push_back({"B" + std::to_string(copy), copy % 3 ? "28001" : "08001", std::to_string(100000 + copy)});
    WriteLoans(loans);
    settings["@CHUNK@"] = "70";

    const auto files =
        SameFilesAtThreadsAndFromCache({"result_BBB.csv", "result_AAA.csv", "deal.xml"}, "rmbs_0_2.lumobin");
    EXPECT_EQ(SplitLines(files[0]).size(), 200u);
}

}  // namespace
