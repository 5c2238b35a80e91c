// The Australian model through lumorun: the run driver's special cases of
// model code 12 (one data file, one chunk), the deal's required override of
// the bank bill swap rate, the stratification run mode, and the pre-loan
// figures of the fixture's loan in its result row.

#include <string>

#include "tests/lumorun_aus_support.h"

namespace {

using ause2e::AusRun;

TEST_F(AusRun, TheFixtureLoansPreLoanFiguresReachItsRow) {
    ExpectOk(Lumorun());
    const auto rows = Rows("result_AAA.csv");
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows[0];
    ASSERT_EQ(row.size(), ause2e::kColumns.size() + 1);
    EXPECT_EQ(row[0], "1");
    // Worked out in models/aus/algo_aus_preparation_test.cpp; 14 significant
    // digits.
    const std::pair<const char*, const char*> cells[] = {
        {"cStateClass", "2"}, {"cRegionClass", "2"}, {"cLoanIREffective", "0.08"},
        {"cQuarnRepayment", "3087.264877492"}, {"cRptSeasoning", "60.024640657084"},
        {"cTotalBalCurrLoan", "400000"}, {"cValidationMessage", "\"\""}, {"cGeographicConcentrationHit", "1.1"},
        {"cRegionConcentrationHit", "1.2"}, {"cPostcodeConcentrationHit", "1.3"}, {"cLoanTextOther2", "\"PoolA\""},
        {"cTotalMaxBal", "400000"},
    };
    for (const auto& [column, text] : cells) EXPECT_EQ(At(row, column), text) << column;
}

TEST_F(AusRun, WithoutTheDealsSwapRateTheRunEndsAskingForIt) {
    settings["@OVERRIDDEN@"] = "FALSE";
    ExpectOnlyError(Lumorun(), "UPDATE THESE ASSUMPTIONS:[Bank Bill Swap Rate(%)] is aBankBillSwapRate, which "
        "the deal does not override: the run stops before its first loan; override it in "
        "Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, an Assumption "
        "with its Code, <IsOverridden>TRUE</IsOverridden> and its value");
}

TEST_F(AusRun, AStratificationRunTakesItsOwnSwapRateAndChecksNothing) {
    settings["@OVERRIDDEN@"] = "FALSE";
    settings["@RUNMODE@"] = "RezadediStrats";
    ExpectOk(Lumorun());
    // max(0.05, 0.05 - 0.0175 + 0.04) = 0.0725.
    EXPECT_EQ(At(Rows("result_AAA.csv").at(0), "cLoanIREffective"), "0.0725");
}

TEST_F(AusRun, OneDataFileAndOneChunkOnly) {
    // A second tape (one tape twice is refused before the model is asked).
    e2e::WriteFile(dir / "tape_copy.csv", Read("tape.csv"));
    settings["@SECONDFILE@"] = "<DataFile><FileNameInput>tape_copy.csv</FileNameInput></DataFile>";
    ExpectOnlyError(Lumorun(), "Cannot process more than one file: the model reads one tape, and RunOptions/DataFiles "
                               "names 2 (./tape.csv and ./tape_copy.csv): keep one DataFile, and run each tape with "
                               "a configuration of its own");

    settings["@SECONDFILE@"] = "";
    settings["@CHUNK@"] = "1";
    settings["@TAPE@"] = "tape_two.csv";
    e2e::WriteFile(dir / "tape_two.csv", Read("tape.csv") + Read("tape.csv"));
    ExpectOnlyError(Lumorun(), "Cannot process more than 300000 loans in one file: the model reads its tape as one "
                               "chunk, and the tape holds 2 loans, more than General/PoolSizeThresholdGUI 1; give "
                               "PoolSizeThresholdGUI at least the tape's loan count");
    // One line within the threshold runs.
    settings["@TAPE@"] = "tape.csv";
    ExpectOk(Lumorun());
}

TEST_F(AusRun, ATapeColumnTheStepsReadButTheConfigurationLacksIsNamed) {
    // The salary is the tape's last-but-seven column: without its definition
    // the cells after it shift into the columns before.
    const std::string field = "<Field><Code>borrSalary</Code><Datatype>DECIMAL</Datatype></Field>";
    ASSERT_NE(config.find(field), std::string::npos);
    config.erase(config.find(field), field.size());
    ExpectOnlyError(Lumorun(), "TAPE COLUMN,borrSalary,Loan: 0,tape row 1: the model reads this tape column, and the field "
        "definitions leave it out: add its Field to RezaDedi/FieldsAndBaseValidation (the model's "
        "page gives its Datatype) and its cells to the tape");
}

}  // namespace
