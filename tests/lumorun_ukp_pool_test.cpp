// UKP pools through lumorun: the three model codes of the family, a pool
// whose files do not depend on the chunks, the threads or the binary loan
// cache, and the failures that end a UKP run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/lumorun_ukp_support.h"

namespace {

using ukpe2e::UkpRun;

TEST_F(UkpRun, TheThreeCodesRunTheSameFamily) {
    ExpectOk(Lumorun());
    const auto ukp = Outputs();
    for (const char* code : {"UKB", "UKN"}) {
        settings["@CODE@"] = code;
        ExpectOk(Lumorun());
        EXPECT_EQ(Outputs(), ukp) << code;
    }
}

TEST_F(UkpRun, ThePoolsFilesDoNotDependOnChunksThreadsOrTheLoanCache) {
    settings["@TAPE@"] = "tape_pool.csv";
    ExpectOk(Lumorun(1));
    const auto whole = Outputs();
    // Every result file holds the pool's eight loans.
    EXPECT_EQ(e2e::SplitLines(whole.at("result_AAA.csv")).size(), 8u);
    ExpectOk(Lumorun(8));
    EXPECT_EQ(Outputs(), whole) << "8 threads";
    // Chunks of 2 and 3 tape lines (a borrower is never split): the final
    // steps run in every chunk and end with the whole pool's figures.
    for (const char* chunk : {"2", "3"}) {
        settings["@CHUNK@"] = chunk;
        ExpectOk(Lumorun());
        EXPECT_EQ(Outputs(), whole) << "chunks of " << chunk;
    }
    // Written to the binary loan cache, then read from it.
    settings["@SERIALIZE@"] = "TRUE";
    ExpectOk(Lumorun());
    EXPECT_EQ(Outputs(), whole) << "writing the cache";
    settings["@SERIALIZE@"] = "FALSE";
    settings["@USEBIN@"] = "TRUE";
    ExpectOk(Lumorun());
    EXPECT_EQ(Outputs(), whole) << "reading the cache";
}

TEST_F(UkpRun, ADealThatDoesNotOverrideTheRequiredAssumptionsIsRefused) {
    settings["@OVERRIDDEN@"] = "FALSE";
    ExpectError(Lumorun(), "UPDATE THESE ASSUMPTIONS:[Average CDR] [Initial Cut-Off Date] [Interest Rate "
        "Index] are aAverageCDR, aClosingDate and aInterestRateIndexValuesMatrix, which "
        "the deal does not override: the run stops before its first loan; override each "
        "in Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an "
        "Assumption with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
}

TEST_F(UkpRun, AnExternalHousePriceTableIsRefused) {
    settings["@HPD@"] =
        "<Assumption><Code>aHPDTable</Code><Datatype>MATRIX2D</Datatype><Matrix2D><CellDatatype>DECIMAL</CellDatatype>"
        "<ExternalSource><File>hpd.csv</File></ExternalSource></Matrix2D></Assumption>";
    e2e::WriteFile(dir / "hpd.csv", "1,1,0.45\n");
    ExpectError(Lumorun(), "CONFIG,aHPDTable: an external table is not supported by this model");
}

TEST_F(UkpRun, AStepRateLoanWithoutItsFinalStepDateStopsTheFirstPass) {
    // The worked loan with rate type 5 (cell 36 of its line) and no final
    // step date; the line's last cell (empty) is not split off.
    std::string tape = e2e::ReadFile(ukpe2e::kFixtures + "tape.csv");
    auto cells = e2e::Cells(tape.substr(0, tape.find('\n')));
    cells[36] = "5";
    e2e::WriteFile(dir / "tape.csv", e2e::JoinCells(cells) + ",\n");
    ExpectError(Lumorun(),
                "Final Step Date field must be filled when interest rate type is 5 or when interest rate index is 12!,"
                "Loan: 0,tape row 1: iInt_rate_type 5, iCurr_int_rate_index 1, iFinal_step_date empty");
    EXPECT_FALSE(std::filesystem::exists(dir / "result_AAA.csv"));
}

}  // namespace
