// The slips of a configuration document that cannot give its figures are
// refused before the run, naming what the user wrote, on the small deals of
// four models (tests/fixtures/uk, esp, ned, bel): two Countries of the
// running model, one tape in two data files, two scenarios of one Code, a
// scenario list out of step with the scenarios that run. A refusal writes its
// one Error record and nothing else: every file an earlier run left stays as
// it was. A name that takes no effect (a misspelt overridden field, an
// assumption of another model) is counted on standard error and named with
// -dlog in every model alike, the figures the clean run's; a loan whose
// frequency hits multiply to 0 or less and a report whose column the field
// definitions lack end with a record that names what broke.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/lumorun_ned_support.h"

// A named namespace: the end-to-end tests are compiled in unity batches.
namespace config_refusals {

namespace fs = std::filesystem;

// A loan whose frequency hits multiply to 0: the tape column emptied on the
// first loan, or else the text of the template replaced, and what the record
// says after the loan's tape row.
struct HitCase {
    std::string column;
    std::string from, to;
    std::string record;
};

// A slip of one model only: the text replaced in the template and the
// refusal's Error record.
struct OwnRefusal {
    std::string what, from, to, error;
};

struct ModelCase {
    std::string fixture;  // folder under tests/fixtures
    std::string code;     // the Country's Code
    std::vector<std::string> copied;
    std::map<std::string, std::string> settings;
    // The running scenario of Value 1 (the first item of lstStressScenarios)
    // and the item after it.
    std::string firstScenario, secondItem;
    // A base assumption that no step of this model reads.
    std::string otherModelsAssumption;
    // The report whose column loanBalCurr the definitions lose when it is
    // misspelt; empty where a step reads the column first (the record names
    // it then already).
    std::string balanceReport;
    std::vector<HitCase> hits;
    std::vector<OwnRefusal> ownRefusals;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The element `tag` that starts at or after `from` in `text`, whole.
std::string ElementAt(const std::string& text, const std::string& tag, std::size_t from = 0) {
    const std::size_t start = text.find("<" + tag + ">", from);
    const std::size_t end = text.find("</" + tag + ">", start);
    EXPECT_NE(end, std::string::npos) << tag;
    if (end == std::string::npos) return {};
    return text.substr(start, end + tag.size() + 3 - start);
}

// The number of names standard error counts as taking no effect.
int NamesCounted(const std::string& err) {
    std::smatch match;
    if (!std::regex_search(err, match, std::regex(R"((\d+) names? in config\.xml took no effect)"))) return 0;
    return std::stoi(match[1]);
}

ModelCase Uk() {
    return {"uk",
            "UK",
            {"tape.csv"},
            {{"@CHUNK@", "100"},
             {"@COLLATERAL_UK@", "PRIME"},
             {"@COLLATERAL_BTL@", "PRIME"},
             {"@OVERRIDDEN@", "TRUE"},
             {"@GEOHIT@", "0"},
             {"@BOE@", "FALSE"},
             {"@REPAYTEXT@", "REPAY"},
             {"@DRAWN@", "FALSE"},
             {"@AAARUN@", "TRUE"},
             {"@RUNMODE@", "StandardModel"}},
            "AAA",
            "AA",
            "aEURIBOR",
            "rTotalBalance",
            {},
            {
                // Two running scenarios of one Code: AAA's rows would take BBB's.
                {"two running scenarios of one Code",
                 "<Code>BBB</Code><Value>4</Value>",
                 "<Code>AAA</Code><Value>4</Value>",
                 "CONFIG,Country UK, RunOptions/StressScenarios: StressScenario AAA of Value 1 and StressScenario AAA "
                 "of Value 4 have the same Code AAA: each scenario needs a Code of its own"},
                // IDs 1, 2, 3, 5, 6, 7, 8: the deal result XML would carry
                // BBB's figures under 4 and call BB's BBB's.
                {"a list that skips the ID 4",
                 "<Item><Name>BBB</Name><ID>4</ID></Item><Item><Name>BB</Name><ID>5</ID></Item><Item><Name>B</Name>"
                 "<ID>6</ID></Item><Item><Name>EXP</Name><ID>7</ID></Item>",
                 "<Item><Name>BBB</Name><ID>5</ID></Item><Item><Name>BB</Name><ID>6</ID></Item><Item><Name>B</Name>"
                 "<ID>7</ID></Item><Item><Name>EXP</Name><ID>8</ID></Item>",
                 "CONFIG,Country UK, Lists/List lstStressScenarios: item BBB has ID 5, but StressScenario BBB "
                 "(RunOptions/StressScenarios) has Value 4, and the deal result XML names the per-scenario figures "
                 "by these IDs: BBB's figures would stand under ID 4, which no item has; give each item the ID of "
                 "its scenario's Value"},
            }};
}

ModelCase Esp() {
    const std::string postcodes =
        "<List><Code>lstPostcode</Code><Items><Item><Name>28001</Name><ID>3</ID></Item>"
        "<Item><Name>08001</Name><ID>2</ID></Item></Items></List>";
    return {"esp",
            "ESP",
            {"tape.csv"},
            {{"@POSTCODES@", postcodes}, {"@LOGICAL@", "FALSE"}},
            "BBB",
            "AAA",
            "aTaxBasicRate",
            "rTotalBalance",
            // An empty payment frequency is ID 0, the row the table lacks: 0.
            {{"loanPayFreq",
              "",
              "",
              ",loan ID L1: the hit product is 0, the factors of 0 or less or no number: cPayFreqHit 0, the entry "
              "of aPayFreqHit at loanPayFreq empty"}},
            {{"two running scenarios of one Code",
              "<Code>AAA</Code><Value>2</Value>",
              "<Code>BBB</Code><Value>2</Value>",
              "CONFIG,Country ESP, RunOptions/StressScenarios: StressScenario BBB of Value 1 and StressScenario BBB "
              "of Value 2 have the same Code BBB: each scenario needs a Code of its own"}}};
}

ModelCase Ned() {
    return {"ned",
            "NED",
            {"tape.csv", "tape_pool.csv"},
            {{"@CHUNK@", "100"},
             {"@AARUN@", "FALSE"},
             {"@BADRUN@", "FALSE"},
             {"@FIELDS@", nede2e::Fields({"cFoFAdjperLoan"})},
             {"@COMPLIANCE@", nede2e::VectorCells({{1, "0.95"}, {2, "0.9"}})},
             {"@DISTRIBUTION@", nede2e::Distribution()}},
            "AAA",
            "AA",
            "aTaxBasicRate",
            "",
            {{"loanPayFreq",
              "",
              "",
              ",loan ID NL01: the hit product is 0, the factors of 0 or less or no number: cPayFreqHit 0, the entry "
              "of aPayFreqHit at loanPayFreq empty"}},
            {}};
}

ModelCase Bel() {
    return {"bel",
            "BEL",
            {"tape.csv", "override.csv"},
            {{"@CHUNK@", "100"},
             {"@OVERRIDE@", "<FileNameCalculatedOverride>override.csv</FileNameCalculatedOverride>"},
             {"@FIELDS@", e2e::VisibleFields({"cFoFHitTotal", "cFoFAdjperLoan", "cLoanLoss"})}},
            "AAA",
            "AA",
            "aTaxBasicRate",
            "rTotalBalance",
            // An empty mortgage type is the list's ID 0, the row the table
            // lacks; a misspelt hit of the model's own step is 0 for the
            // borrower with prior charges.
            {{"loanMortgageType",
              "",
              "",
              ",loan ID BE01: the hit product is 0, the factors of 0 or less or no number: cMortgageTypeHit 0, the "
              "entry of aMortgageRepaymentType at loanMortgageType empty (ID 0)"},
             {"",
              "<Code>aSecondChargeLoanBELHit</Code>",
              "<Code>aSecondChargeLoanBelHit</Code>",
              ",loan ID BE01: the hit product is 0, the factors of 0 or less or no number: cSecurityTypeHit 0 (the "
              "configuration leaves out aSecondChargeLoanBELHit, whose absence makes a hit 0)"}},
            {}};
}

// A model's case as its code, in the names and failures of the tests.
void PrintTo(const ModelCase& m, std::ostream* out) { *out << m.code; }

class LumorunConfigRefusals : public e2e::ModelFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    LumorunConfigRefusals() : ModelFixture(GetParam().fixture, GetParam().copied, GetParam().settings) {}

    // Every file of the run's folder but the configuration and the log, by
    // name.
    std::map<std::string, std::string> Outputs() {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "config.xml" && name != "log.csv") files[name] = e2e::ReadFile(entry.path());
        }
        return files;
    }

    // Runs the clean configuration: its files are the ones every refusal
    // leaves and every name without effect keeps.
    void RunClean() {
        clean = config;
        const e2e::RunResult r = Lumorun();
        ExpectOk(r);
        cleanErr = r.err;
        cleanOutputs = Outputs();
        ASSERT_GT(cleanOutputs.size(), GetParam().copied.size()) << "the clean run wrote no file";
    }

    // `edited` refused before the run with `error`, nothing else written.
    void ExpectRefused(const std::string& what, const std::string& edited, const std::string& error) {
        SCOPED_TRACE(what);
        config = edited;
        const e2e::RunResult r = Lumorun();
        ExpectOnlyError(r, error);
        // What the reading found before the refusal is counted as the clean
        // run counts it, or not at all where the refusal came first.
        EXPECT_TRUE(r.err.empty() || r.err == cleanErr) << r.err;
        EXPECT_TRUE(Outputs() == cleanOutputs) << "a file of the earlier run changed";
    }

    // `edited` runs to the clean run's figures, standard error counts one
    // name more than the clean run's, and the debug log names it: `warning`.
    void ExpectNamed(const std::string& what, const std::string& edited, const std::string& warning) {
        SCOPED_TRACE(what);
        config = edited;
        const e2e::RunResult r = Lumorun();
        ExpectOk(r);
        EXPECT_TRUE(Outputs() == cleanOutputs) << "the figures changed";
        EXPECT_EQ(NamesCounted(r.err), NamesCounted(cleanErr) + 1) << r.err;
        const e2e::RunResult debug = e2e::Run(LUMORUN_EXE, {"config.xml", "log.csv", "-dlog", "true"}, dir.path());
        EXPECT_EQ(debug.exitCode, 0);
        const std::string log = Read("log.csv");
        EXPECT_NE(log.find("," + warning + "\n"), std::string::npos) << log;
        EXPECT_TRUE(Outputs() == cleanOutputs) << "the debug log changed the figures";
    }

    std::string clean, cleanErr;
    std::map<std::string, std::string> cleanOutputs;
};

TEST_P(LumorunConfigRefusals, WhatCannotGiveTheFiguresIsRefusedNamingTheElements) {
    const ModelCase& m = GetParam();
    RunClean();
    const std::string country = ElementAt(clean, "Country");
    const std::size_t countryAt = clean.find(country);
    const std::size_t countryEnd = countryAt + country.size();
    const std::string tail = " belong to the model that runs: the run would mix their settings; keep one Country of "
                             "the model (Countries are counted from 1 in document order)";
    const std::string both = "CONFIG,Country 1 (Code " + m.code + ") and Country 2 (Code " + m.code + ") both" + tail;

    // A whole copy of the Country without its RunOptions: its assumptions
    // and reports would replace the first's.
    const std::string options = ElementAt(country, "RunOptions");
    std::string copy = Replaced(country, options, "");
    ExpectRefused("a copy without RunOptions", clean.substr(0, countryEnd) + copy + clean.substr(countryEnd), both);
    // Only assumptions of its own.
    ExpectRefused("a Country of Model assumptions only",
                  clean.substr(0, countryEnd) + "<Country><Code>" + m.code +
                      "</Code><Model><Assumptions><ModelAssumptions/></Assumptions></Model></Country>" +
                      clean.substr(countryEnd),
                  both);
    // A copy before it that selects no scenario: the run takes the second,
    // and the readers of the model read both.
    std::string idle = country;
    for (std::size_t at; (at = idle.find("<Run>TRUE</Run>")) != std::string::npos;) idle.replace(at, 15, "<Run>FALSE</Run>");
    ExpectRefused("a copy before it that selects no scenario",
                  clean.substr(0, countryAt) + idle + clean.substr(countryAt), both);
    // After it, its data files went on counting ("DataFile 2 is outside the
    // 1 data files of DataFiles").
    ExpectRefused("a copy after it that selects no scenario",
                  clean.substr(0, countryEnd) + idle + clean.substr(countryEnd), both);
    // A Country without Code after it runs under its Code.
    ExpectRefused("a Country without Code after it",
                  clean.substr(0, countryEnd) + "<Country><Model><Assumptions/></Model></Country>" +
                      clean.substr(countryEnd),
                  "CONFIG,Country 1 (Code " + m.code + ") and Country 2 (no Code: it runs under the Code " + m.code +
                      " of a Country before it) both" + tail);

    // The same tape twice, spelt otherwise.
    const std::string dataFile = ElementAt(clean, "DataFile");
    ExpectRefused("one tape in two data files",
                  Replaced(clean, dataFile, dataFile + Replaced(dataFile, "<FileNameInput>@TAPE@", "<FileNameInput>./@TAPE@")),
                  "CONFIG,Country " + m.code +
                      ", RunOptions/DataFiles: DataFile 1 (FileNameInput ./tape.csv) and DataFile 2 (FileNameInput "
                      "././tape.csv) name one tape: each of its loans would count twice; name each tape once");

    // A scenario that does not run, of the Code of one that runs: the result
    // file of the Code would be written for one of them only.
    const std::string first = ElementAt(clean, "StressScenario", clean.find("<StressScenario><Code>" + m.firstScenario));
    ExpectRefused("a second scenario of a running Code",
                  Replaced(clean, first,
                           first + "<StressScenario><Code>" + m.firstScenario +
                               "</Code><Value>3</Value><Run>FALSE</Run></StressScenario>"),
                  "CONFIG,Country " + m.code + ", RunOptions/StressScenarios: StressScenario " + m.firstScenario +
                      " of Value 1 and StressScenario " + m.firstScenario +
                      " of Value 3 have the same Code " + m.firstScenario + ": each scenario needs a Code of its own");

    // The first two items of the scenario list swapped: the deal result XML
    // would call the figures of Value 1 those of the second item.
    const std::string list = ElementAt(clean, "List", clean.find("<List><Code>lstStressScenarios</Code>"));
    std::string swapped = Replaced(list, "<ID>1</ID>", "<ID>two</ID>");
    swapped = Replaced(Replaced(swapped, "<ID>2</ID>", "<ID>1</ID>"), "<ID>two</ID>", "<ID>2</ID>");
    ExpectRefused("two items of the scenario list swapped", Replaced(clean, list, swapped),
                  "CONFIG,Country " + m.code + ", Lists/List lstStressScenarios: item " + m.firstScenario +
                      " has ID 2, but StressScenario " + m.firstScenario +
                      " (RunOptions/StressScenarios) has Value 1, and the deal result XML names the per-scenario "
                      "figures by these IDs: " + m.firstScenario + "'s figures would stand under ID 1, the item " +
                      m.secondItem + "; give each item the ID of its scenario's Value");

    for (const OwnRefusal& own : m.ownRefusals) ExpectRefused(own.what, Replaced(clean, own.from, own.to), own.error);

    // Countries of other models are passed over as ever: one before it that
    // selects nothing (its scenario of the Code that runs at Value 1, under
    // another Value, leaves the run's result files where they were), a copy
    // of it under another model's Code after it.
    {
        SCOPED_TRACE("Countries of other models");
        const std::string other = m.code == "NED" ? "ESP" : "NED";
        config = clean.substr(0, countryAt) + "<Country><Code>" + other +
                 "</Code><RunOptions><StressScenarios><StressScenario><Code>" + m.firstScenario +
                 "</Code><Value>2</Value><Run>FALSE</Run></StressScenario></StressScenarios></RunOptions></Country>" +
                 clean.substr(countryAt, country.size()) +
                 Replaced(country, "<Code>" + m.code + "</Code>", "<Code>" + other + "</Code>") +
                 clean.substr(countryEnd);
        // Nothing of the clean run stays to stand in for a file not written.
        for (const auto& [name, text] : cleanOutputs)
            if (std::find(m.copied.begin(), m.copied.end(), name) == m.copied.end()) fs::remove(dir / name);
        ExpectOk(Lumorun());
        EXPECT_TRUE(Outputs() == cleanOutputs) << "the figures changed";
    }
}

TEST_P(LumorunConfigRefusals, NamesWithoutEffectAreCountedAlikeInEveryModel) {
    const ModelCase& m = GetParam();
    RunClean();
    // A misspelt code under OverriddenFields, after the codes the
    // configuration overrides (a code keeps its place among the fields of
    // the override file, named or not).
    const std::string misspelt = "<CalculatedFields><Field><Code>cNoSuchColumnHit</Code></Field></CalculatedFields>";
    ExpectNamed("a misspelt overridden field",
                clean.find("</OverriddenFields>") != std::string::npos
                    ? Replaced(clean, "</OverriddenFields>", misspelt + "</OverriddenFields>")
                    : Replaced(clean, "<Model>", "<Model><OverriddenFields>" + misspelt + "</OverriddenFields>"),
                "Overridden calculated field cNoSuchColumnHit names no calculated column; it is skipped");
    // An assumption of another model, which the shared set binds for all.
    ExpectNamed("an assumption of another model",
                Replaced(clean, "<AssumptionGroup>",
                         "<AssumptionGroup><Assumption><Code>" + m.otherModelsAssumption +
                             "</Code><Datatype>DECIMAL</Datatype><Value>0.2</Value></Assumption>"),
                "Country " + m.code + ", Model/Assumptions/ModelAssumptions/AssumptionGroup, assumption " +
                    m.otherModelsAssumption + ": the model reads no assumption of this name: it is ignored");
}

TEST_P(LumorunConfigRefusals, AFailureNamesWhatTheUserWrote) {
    const ModelCase& m = GetParam();
    clean = config;
    // A misspelt field definition: the report that reads the column names it.
    if (!m.balanceReport.empty()) {
        SCOPED_TRACE("a misspelt field definition");
        const std::size_t fields = config.find("<FieldsAndBaseValidation>");
        config.replace(config.find("<Code>loanBalCurr</Code>", fields), 24, "<Code>loanBalCur</Code>");
        ExpectError(Lumorun(), "REPORTCALCDEF," + m.balanceReport +
                                   ",Var loanBalCurr names no column of the loan table: no field of RezaDedi and no "
                                   "calculated column of the model has this Code");
        config = clean;
    }
    const std::string tape = e2e::ReadFile(fixtures + "tape.csv");
    for (const HitCase& hit : m.hits) {
        if (hit.column.empty()) {
            SCOPED_TRACE(hit.to);
            config = Replaced(clean, hit.from, hit.to);
            ExpectError(Lumorun(), "CALC,cFoFHitTotal<=0,Loan: 0,tape row 1" + hit.record);
            config = clean;
            continue;
        }
        SCOPED_TRACE(hit.column);
        std::vector<std::string> lines = e2e::SplitLines(tape);
        std::vector<std::string> cells = e2e::SplitCells(lines[0]);
        cells[e2e::TapeColumn(config, hit.column)] = "";
        lines[0] = e2e::JoinCells(cells);
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        e2e::WriteFile(dir / "tape.csv", text);
        ExpectError(Lumorun(), "CALC,cFoFHitTotal<=0,Loan: 0,tape row 1" + hit.record);

        // A header line read as a loan says what it is.
        std::string header;
        const std::size_t fields = config.find("<FieldsAndBaseValidation>");
        const std::size_t end = config.find("</FieldsAndBaseValidation>");
        const std::regex code(R"(<Field>\s*<Code>([^<]*)</Code>)");
        for (auto it = std::sregex_iterator(config.begin() + static_cast<long>(fields),
                                            config.begin() + static_cast<long>(end), code);
             it != std::sregex_iterator(); ++it)
            header += (header.empty() ? "" : ",") + (*it)[1].str();
        e2e::WriteFile(dir / "tape.csv", header + "\n" + tape);
        const e2e::RunResult r = Lumorun();
        EXPECT_EQ(r.exitCode, 0);
        const std::string log = Read("log.csv");
        EXPECT_NE(log.find(",Error,CALC,cFoFHitTotal<=0,Loan: 0,tape row 0 (a header line, not a loan: its loanID "
                           "cell reads loanID),loan ID loanID: the hit product is 0, the factors of 0 or less or no "
                           "number: "),
                  std::string::npos)
            << log;
        e2e::WriteFile(dir / "tape.csv", tape);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, LumorunConfigRefusals, ::testing::Values(Uk(), Esp(), Ned(), Bel()),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.code; });

}  // namespace config_refusals
