// The texts the models read in vocabularies of their own, end to end on the
// model fixtures: a list item a model looks a text up in (a report scenario,
// a region, a rating, a scenario of the scale), the few words its steps
// compare a text with (a repayment profile, a foreclosure type, the
// Country's Sector and Name), and the keys and zones of a map it reads
// itself. Each slip is named in the debug log with its place and what the
// run takes instead, counted on standard error, and gives the figures of
// the text as the model reads it; or it ends the run with an Error that
// names what was written, where no figure can be right.
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/lumorun_ger_support.h"

// The sources of the test program are compiled in batches: the helpers
// here keep to a namespace of their own.
namespace lumorun_model_vocabulary {
namespace {

namespace fs = std::filesystem;

// The lambda runs once, while the program's static objects are set up, so every run of the tests
// uses the same executable. A variable that is set but empty counts as unset: without the test of
// *chosen, an empty path would be run instead of LUMORUN_EXE.
const std::string kLumorun = [] {
    const char* chosen = std::getenv("LUMO_TEST_LUMORUN");
    return chosen && *chosen ? std::string(chosen) : std::string(LUMORUN_EXE);
}();

using Edits = std::vector<std::pair<std::string, std::string>>;
using Files = std::map<std::string, std::string>;

// A model's fixture: its folder below tests/fixtures, the files a run
// reads beside the configuration, and the placeholders of its template;
// the folder of tables a run reads, copied too, is the setting "@TABLES@".
struct Model {
    // Joined to FIXTURES_DIR to find config.xml and the inputs, and put before the slip's name in
    // the trace of a failing expectation.
    std::string folder;
    // These names do two jobs in RunModel: they are the files copied into the run's folder, and
    // the files left out when its outputs are gathered. A file the run reads has to be listed
    // here, or the run will not find it beside its configuration.
    std::vector<std::string> inputs;
    // Keys are whole placeholders with both @ signs. They are filled after a slip's edits have
    // been made, so an edit has to match the template's text, placeholder included, as the Greek
    // case does with <Name>@NAME@</Name>. A value must not contain its own key, as RunModel
    // replaces a key until it finds none.
    std::map<std::string, std::string> settings;
    // Empty for a model without a folder of tables; RunModel then copies no folder and sets no
    // "@TABLES@".
    std::string tables{};
};

// The cases fill this with designated initializers, which have to follow the order of declaration:
// a new field goes where the cases can name it in that order. The fields after the first have
// defaults, so a case names just those it needs. RunSlips looks at error first, then at check, and
// at same and sameFileEdits last.
struct Slip {
    // Shown in the trace of a failed expectation, as in "ger: a repayment profile of no kind", so
    // it should be unique within its model.
    std::string what;
    // The edits of the fixture's configuration, and of its other files by
    // name, that make the slip.
    Edits slip{};
    // A key has to be one of the model's inputs: RunModel looks the edits up by the names of the
    // inputs it copies, so edits under another name are not applied.
    std::map<std::string, Edits> fileEdits{};
    // The Warning texts the slip adds to the fixture's own.
    std::vector<std::string> findings{};
    // The edits whose run the slip's gives, file for file (none: the
    // fixture's own files); unused with `check`.
    Edits same{};
    // Either this or same being filled is enough for RunSlips to make a reference run. The German
    // post-code case fills this one alone, since its slip is in zip_hpi.csv and not in the
    // configuration.
    std::map<std::string, Edits> sameFileEdits{};
    // The figures worked out by hand instead: the slip's files against the
    // fixture's own.
    std::function<void(const Files& slip, const Files& clean)> check{};
    // The Error record the run ends with; it then writes no file.
    std::string error{};
    // The slip is in Lists, which the deal result XML copies as written:
    // only its figures are compared.
    bool dealCopiesLists = false;
};

// The two zip files are inputs beside the tapes because the model's post-code maps are read from
// files; a case edits zip_hpi.csv through fileEdits. The text for @DIA@ is built by gere2e::DIA
// instead of being written out here.
Model Ger() {
    return {"ger",
            {"tape.csv", "tape_pool.csv", "zip_hpi.csv", "zip_ppi.csv"},
            {{"@CHUNK@", "300000"},
             {"@TAPE@", "tape.csv"},
             {"@SERIALIZE@", "FALSE"},
             {"@USEBIN@", "FALSE"},
             {"@SERIALIZELARGE@", "FALSE"},
             {"@USEBINLARGE@", "FALSE"},
             {"@INTERNAL@", "TRUE"},
             {"@DIA@", gere2e::DIA(24)}}};
}

// The region list is a file of its own, put in at @REGIONLIST@. The French cases that rename a
// region replace the placeholder with an edited copy of that file, and this setting then finds
// nothing left to fill.
Model Fra() {
    return {"fra",
            {"tape.csv"},
            {{"@CHUNK@", "300000"},
             {"@TAPE@", "tape.csv"},
             {"@SERIALIZE@", "FALSE"},
             {"@USEBIN@", "FALSE"},
             {"@REGIONLIST@", e2e::ReadFile(std::string(FIXTURES_DIR) + "/fra/region_list.xml")}}};
}

// An empty value, as for @SECONDFILE@, takes the placeholder out of the configuration and leaves
// nothing in its place.
Model Aus() {
    return {"aus",
            {"tape.csv"},
            {{"@CHUNK@", "300000"},
             {"@TAPE@", "tape.csv"},
             {"@SERIALIZE@", "FALSE"},
             {"@USEBIN@", "FALSE"},
             {"@SECONDFILE@", ""},
             {"@RUNMODE@", "StandardModel"},
             {"@OVERRIDDEN@", "TRUE"},
             {"@MORE@", "FALSE"},
             {"@FILTERRUN@", "TRUE"}}};
}

// The code UKP set here is the one the findings open with ("Country UKP, ..."), so changing it
// means changing the expected texts of the cases.
Model Ukp() {
    Model m{"ukp",
            {"tape.csv"},
            {{"@CODE@", "UKP"},
             {"@CHUNK@", "300000"},
             {"@TAPE@", "tape.csv"},
             {"@SERIALIZE@", "FALSE"},
             {"@USEBIN@", "FALSE"},
             {"@OVERRIDDEN@", "TRUE"},
             {"@HPD@", e2e::ReadFile(std::string(FIXTURES_DIR) + "/ukp/hpd.xml")}}};
    // Fills the placeholders @RUN1@ to @RUN7@, all with TRUE.
    for (int v = 1; v <= 7; ++v) m.settings["@RUN" + std::to_string(v) + "@"] = "TRUE";
    return m;
}

// The Bespoke case replaces the whole <Name>@NAME@</Name> of the template, so Greece stands in the
// fixture's own run and not in the slip's. The code stays GRE in both, and the finding names the
// country by it.
Model Edw() {
    Model m{"edw",
            {"tape.csv"},
            {{"@CHUNK@", "100"},
             {"@TAPE@", "tape.csv"},
             {"@SERIALIZE@", "FALSE"},
             {"@USEBIN@", "FALSE"},
             {"@LARGECACHE@", "FALSE"},
             {"@CODE@", "GRE"},
             {"@NAME@", "Greece"},
             {"@OVERRIDDEN@", "TRUE"},
             {"@HPD@", e2e::ReadFile(std::string(FIXTURES_DIR) + "/edw/hpd.xml")},
             {"@BORROWER@", e2e::ReadFile(std::string(FIXTURES_DIR) + "/edw/iborr_id.xml")}}};
    // Fills the placeholders @RUN1@ to @RUN7@, all with TRUE, as for UKP.
    for (int s = 1; s <= 7; ++s) m.settings["@RUN" + std::to_string(s) + "@"] = "TRUE";
    return m;
}

// The country's code is a setting here but its name is not: the Bespoke case edits the literal
// <Name>Mexico</Name> of the template.
Model Ltm() {
    return {"ltm",
            {"tape.csv"},
            {{"@CHUNK@", "300000"},
             {"@TAPE@", "tape.csv"},
             {"@COUNTRY@", "MXI"},
             {"@SERIALIZE@", "FALSE"},
             {"@USEBIN@", "FALSE"},
             {"@RUN16@", "FALSE"},
             {"@RUN17@", "TRUE"},
             {"@OVERRIDDEN@", "TRUE"}}};
}

// The last element, "tables", is the folder of tables. "@TABLES@" is missing from the settings on
// purpose, as its value is a path in the run's own folder, which RunModel knows once it has made
// that folder.
Model Us() {
    return {"us",
            {"tape.csv"},
            {{"@CHUNK@", "300000"},
             {"@TAPE@", "tape.csv"},
             {"@SERIALIZE@", "FALSE"},
             {"@USEBIN@", "FALSE"},
             {"@SERLARGE@", "FALSE"},
             {"@USELARGE@", "FALSE"},
             {"@BRUN@", "TRUE"},
             {"@OUTPUTS@", ""},
             {"@EXCLUSION@", "TRUE"},
             {"@GROUPS@", "FALSE"},
             {"@MINCOUNT@", "1"},
             {"@FOFLIMIT@", "1"},
             {"@REPORTS@", ""}},
            "tables"};
}

Model Uk() {
    return {"uk",
            {"tape.csv"},
            {{"@CHUNK@", "100"},
             {"@TAPE@", "tape.csv"},
             {"@SERIALIZE@", "FALSE"},
             {"@USEBIN@", "FALSE"},
             {"@COLLATERAL_UK@", "PRIME"},
             {"@COLLATERAL_BTL@", "PRIME"},
             {"@OVERRIDDEN@", "TRUE"},
             {"@GEOHIT@", "0"},
             {"@BOE@", "FALSE"},
             {"@REPAYTEXT@", "REPAY"},
             {"@DRAWN@", "FALSE"},
             {"@AAARUN@", "TRUE"},
             {"@RUNMODE@", "StandardModel"}}};
}

Model Irl() {
    return {"irl",
            {"tape.csv"},
            {{"@CHUNK@", "300000"},
             {"@TAPE@", "tape.csv"},
             {"@SERIALIZE@", "FALSE"},
             {"@USEBIN@", "FALSE"},
             {"@EURIBOR@", "-0.005"},
             {"@DRAWN@", "FALSE"},
             {"@FADVMAX@", "0"},
             {"@REGION2@", "2"}}};
}

using e2e::WarningTexts;

// The texts of `of` that `minus` does not hold.
std::vector<std::string> Added(const std::vector<std::string>& of, const std::vector<std::string>& minus) {
    // The order of `of` is kept, so findings can be compared as a list. A text is looked up by
    // presence and not by count: {A, B, B} less {A} gives {B, B}, while {A, A} less {A} gives
    // nothing.
    std::vector<std::string> added;
    for (const std::string& text : of)
        if (std::find(minus.begin(), minus.end(), text) == minus.end()) added.push_back(text);
    return added;
}

// The values standard error counts as not read as written.
int ValuesCounted(const std::string& err) {
    // Handles both the singular and the plural, with or without the "in <name>" part: "1 value is
    // not read as written" gives 1, and "3 values in config.xml are not read as written" gives 3.
    // Text about cells does not match, which is why RunSlips leaves the tape's findings out of the
    // number it expects. With no such sentence the count is 0, and with several the first one
    // counts.
    std::smatch match;
    if (!std::regex_search(err, match, std::regex(R"((\d+) values? (in \S+ )?(is|are) not read as written)"))) return 0;
    return std::stoi(match[1]);
}

// Makes the edits in order on a copy of the text, each at the first place where its text stands.
// Later edits therefore see the result of earlier ones, and the text to find has to carry enough
// of its surroundings to pick the right place: <IDX1>1</IDX1><Value>Annuity</Value> instead of
// just Annuity.
std::string Edited(std::string text, const Edits& edits) {
    for (const auto& [from, to] : edits) {
        const std::size_t at = text.find(from);
        // A text that is not found fails the test and is named, since a slip that was never made
        // could otherwise pass as one that changes no figure. It is an EXPECT because gtest's
        // ASSERT macros need a function that returns void.
        EXPECT_NE(at, std::string::npos) << from;
        // After the failure above the text is left as it is; std::string::replace at npos would
        // throw and end the test before the other edits are tried.
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

// One run of a model's fixture in a folder of its own.
struct ModelRun {
    // The exit code and the text of standard error are what RunSlips reads from it.
    e2e::RunResult result;
    // The text of log.csv. It is held apart from outputs so that comparing the outputs of two runs
    // does not compare their logs, which carry times and depend on whether the debug log is on.
    std::string log;
    // Every file the run wrote, by name.
    Files outputs;
};

class ModelVocabulary : public ::testing::Test {
protected:
    // Builds a complete folder for one run, starts lumorun on it and gathers what it wrote. With
    // empty edits it is the fixture's own run. It checks nothing about the run's success; RunSlips
    // does that from the returned log and exit code.
    ModelRun RunModel(const Model& model, const Edits& edits, const std::map<std::string, Edits>& fileEdits,
                      bool debug) {
        const std::string fixtures = std::string(FIXTURES_DIR) + "/" + model.folder + "/";
        // A new number for each run, starting at 1, keeps the files of one run from being taken
        // for the outputs of the next.
        const fs::path folder = scratch_.path() / std::to_string(++runs_);
        fs::create_directories(folder);
        for (const std::string& name : model.inputs) {
            const auto edited = fileEdits.find(name);
            const std::string text = e2e::ReadFile(fixtures + name);
            e2e::WriteFile(folder / name, edited == fileEdits.end() ? text : Edited(text, edited->second));
        }
        std::map<std::string, std::string> settings = model.settings;
        // fs::copy without options copies the files directly in the folder, not those of folders
        // inside it. The setting points to the copy, so the run reads its tables from its own
        // folder and not from the fixtures.
        if (!model.tables.empty()) {
            fs::copy(fixtures + model.tables, folder / model.tables);
            settings["@TABLES@"] = (folder / model.tables).string();
        }
        // The slip's edits come before the placeholders are filled. That lets a case replace a
        // placeholder itself, as the French and Greek cases do; it also means that an edit cannot
        // match text that comes from a setting.
        std::string config = Edited(e2e::ReadFile(fixtures + "config.xml"), edits);
        // Fills all places of a key, not just the first. Because keys end with @, @RUN1@ does not
        // match inside @RUN16@. The settings go in key order, so a placeholder inside an inserted
        // value is filled only if its key sorts after the one being inserted.
        for (const auto& [key, value] : settings)
            for (std::size_t at; (at = config.find(key)) != std::string::npos;) config.replace(at, key.size(), value);
        e2e::WriteFile(folder / "config.xml", config);
        std::vector<std::string> args{"config.xml", "log.csv"};
        // This switch is the whole difference between the run whose log names the findings and the
        // run whose standard error counts them.
        if (debug) args.insert(args.end(), {"-dlog", "true"});
        ModelRun run;
        run.result = e2e::Run(kLumorun, args, folder);
        run.log = e2e::ReadFile(folder / "log.csv");
        // An output is whatever is left in the folder once the inputs, config.xml and log.csv are
        // set aside, so a result file of a new name is gathered without a change here. The test
        // for a regular file drops the copied folder of tables.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const bool input = std::find(model.inputs.begin(), model.inputs.end(), name) != model.inputs.end();
            if (!input && name != "config.xml" && name != "log.csv" && entry.is_regular_file())
                run.outputs[name] = e2e::ReadFile(entry.path());
        }
        return run;
    }

    // Makes two runs of the unedited fixture, then up to three runs for each slip: the slip with
    // the debug log, the reference it should equal, and the slip without the debug log. It returns
    // void so that ASSERT can be used, and an ASSERT that fails inside the loop also skips the
    // slips after it.
    void RunSlips(const Model& model, const std::vector<Slip>& slips) {
        const ModelRun clean = RunModel(model, {}, {}, true);
        // The fixture has to run through and write files before a slip can be judged against it.
        // If it wrote nothing, a slip that wrote nothing would pass the comparison of files below.
        ASSERT_NE(clean.log.find(",Info,main,129,OK"), std::string::npos) << clean.log;
        ASSERT_FALSE(clean.outputs.empty());
        // The fixture may give Warnings of its own; these are taken off each slip's, so a case
        // lists just what its slip adds.
        const std::vector<std::string> cleanWarnings = WarningTexts(clean.log);
        // This run is made without the debug log because the count stands on standard error in
        // that mode alone: with the debug log, standard error is expected to be empty. It is the
        // base to which a slip's own findings are added.
        const int cleanValues = ValuesCounted(RunModel(model, {}, {}, false).result.err);
        for (const Slip& s : slips) {
            SCOPED_TRACE(model.folder + ": " + s.what);
            const ModelRun slip = RunModel(model, s.slip, s.fileEdits, true);
            // This holds for the slips that end in an Error as well: such a run also exits with 0,
            // and it is the last record of the log that tells it from a run that went through.
            EXPECT_EQ(slip.result.exitCode, 0);
            EXPECT_EQ(slip.result.err, "");
            // An Error is checked by its record and by the lack of results alone; the Warnings,
            // the figures and the run without the debug log are not looked at for such a slip.
            if (!s.error.empty()) {
                // The Error is the log's last record, and no result is written.
                const std::vector<std::string> lines = e2e::SplitLines(slip.log);
                // Needed before lines.back(), which must not be called on an empty list.
                ASSERT_FALSE(lines.empty());
                // The pattern checks that the record is a time followed by Error, and the rest,
                // from 7 characters after the start of ",Error,", is compared as plain text. The
                // brackets and dots of the expected message thus need no escaping. The pattern has
                // to come first: without a match, find could give npos and the position would wrap
                // round to 6.
                EXPECT_TRUE(std::regex_match(lines.back(), std::regex(e2e::kSeconds + ",Error,.*")) &&
                            lines.back().substr(lines.back().find(",Error,") + 7) == s.error)
                    << lines.back();
                EXPECT_EQ(slip.outputs, Files{});
                continue;
            }
            EXPECT_NE(slip.log.find(",Info,main,129,OK"), std::string::npos) << slip.log;
            // The lists have to agree in order too, so a case with several findings writes them in
            // the order of the log: for the insurer GENWORTH, the tape's cell comes before the
            // list.
            EXPECT_EQ(Added(WarningTexts(slip.log), cleanWarnings), s.findings);
            // The other direction: a slip must not make one of the fixture's own Warnings
            // disappear. A Warning whose text merely changed would show up in both comparisons.
            EXPECT_EQ(Added(cleanWarnings, WarningTexts(slip.log)), std::vector<std::string>{});
            if (s.check) {
                s.check(slip.outputs, clean.outputs);
            } else {
                // With no reference edits the slip is held against the fixture's own files, which
                // is the case where the text is read as what the fixture already says. Otherwise
                // the reference configuration is run as well, and nothing but its outputs is used:
                // its own Warnings may differ from the slip's.
                const Files same = s.same.empty() && s.sameFileEdits.empty()
                                       ? clean.outputs
                                       : RunModel(model, s.same, s.sameFileEdits, true).outputs;
                for (const auto& [name, text] : same) {
                    // Stops here if the file is missing, since outputs.at(name) would throw below.
                    ASSERT_EQ(slip.outputs.count(name), 1u) << name;
                    if (s.dealCopiesLists && name == "deal.xml")
                        EXPECT_EQ(e2e::ResultValues(slip.outputs.at(name)), e2e::ResultValues(text));
                    else
                        EXPECT_TRUE(slip.outputs.at(name) == text)
                            << name << " differs from the file of the text as it is read";
                }
                // The loop above goes through the reference's files and so finds one that is
                // missing; the equal number also finds one that the slip's run wrote in addition.
                EXPECT_EQ(slip.outputs.size(), same.size());
            }
            // Without the debug log, standard error counts them: the
            // configuration's among the values, the tape's cells apart.
            const ModelRun plain = RunModel(model, s.slip, s.fileEdits, false);
            // A finding about tape cells starts with the file, as "./tape.csv: 1 cell ...", and is
            // not among the counted values. The GENWORTH slip has two findings, one of them of
            // this kind, so it adds 1. The finding on zip_hpi.csv starts with "Country GER"
            // although it names a file, and it is counted.
            const auto values = std::count_if(s.findings.begin(), s.findings.end(),
                                              [](const std::string& finding) { return !finding.starts_with("./"); });
            EXPECT_EQ(ValuesCounted(plain.result.err), cleanValues + static_cast<int>(values)) << plain.result.err;
            // Switching the debug log on or off must not change a result file, so these are
            // compared whole, deal.xml included.
            EXPECT_TRUE(plain.outputs == slip.outputs);
        }
    }

private:
    // gtest makes a new fixture object for each test, so each test has a scratch folder and a
    // count of runs of its own.
    e2e::ScratchDir scratch_;
    int runs_ = 0;
};

// The middle of the place a finding names, between the country and the assumption. It ends with a
// space so that a case can add the assumption's code directly: "Country US, " + kModel +
// "aRunType: ".
const std::string kModel = "Model/Assumptions/ModelAssumptions/AssumptionGroup, assumption ";

// The cells of a result file that differ from another's, as "row r, cell c:
// <clean> -> <slip>".
std::vector<std::string> ChangedCells(const std::string& slip, const std::string& clean) {
    // Rows are reported from 1 and cells from 0, so "row 1, cell 35: 2 -> 1" is the 36th cell of
    // the first line. Note the order: the slip's text is the first argument, but the change is
    // written from the fixture's value to the slip's.
    const std::vector<std::string> slipLines = e2e::SplitLines(slip), cleanLines = e2e::SplitLines(clean);
    std::vector<std::string> changed;
    // A different number of lines or cells fails the test by itself; the loops then stop at the
    // shorter of the two, so that the cells both files have are still compared.
    EXPECT_EQ(slipLines.size(), cleanLines.size());
    for (std::size_t r = 0; r < slipLines.size() && r < cleanLines.size(); ++r) {
        const std::vector<std::string> a = e2e::SplitCells(slipLines[r]), b = e2e::SplitCells(cleanLines[r]);
        EXPECT_EQ(a.size(), b.size()) << "row " << r + 1;
        for (std::size_t c = 0; c < a.size() && c < b.size(); ++c)
            if (a[c] != b[c])
                changed.push_back("row " + std::to_string(r + 1) + ", cell " + std::to_string(c) + ": " + b[c] +
                                  " -> " + a[c]);
    }
    return changed;
}

TEST_F(ModelVocabulary, GermanReportScenariosRepaymentProfilesAndHousePriceRegions) {
    const std::string place = "Country GER, " + kModel;
    // The code of the assumption is part of the text to find, since <Value>AAA</Value> alone could
    // stand elsewhere in the configuration.
    const std::string scenario = "<Code>aRptStressScenario</Code><Datatype>LIST</Datatype><ListCode>lstStressScenarios"
                                 "</ListCode><Value>AAA</Value>";
    // The inner edit swaps the value inside the fragment and keeps the closing tag, the outer one
    // puts the changed fragment in the configuration: "BBB-" gives <Value>BBB-</Value> in place of
    // <Value>AAA</Value>.
    const auto scenarioAs = [&](const std::string& text) {
        return Edits{{scenario, Edited(scenario, {{"<Value>AAA", "<Value>" + text}})}};
    };
    // Adds the item BBB to a scenario list after AA. It is applied to the slip and to its
    // reference alike: were the item in one of them alone, the files would differ by the extra
    // scenario and not by how the text is read.
    const auto withBbb = [](Edits edits) {
        edits.emplace_back("<Name>AA</Name><ID>2</ID></Item>",
                           "<Name>AA</Name><ID>2</ID></Item><Item><Name>BBB</Name><ID>4</ID></Item>");
        return edits;
    };
    // Cell 1 holds the profile of mortgage type 1, the type of the fixture's loan, so a wrong text
    // here is met by that loan and ends the run.
    const std::string profile = "<IDX1>1</IDX1><Value>Annuity</Value>";
    const auto profileAs = [&](const std::string& text) {
        return Edits{{profile, "<IDX1>1</IDX1><Value>" + text + "</Value>"}};
    };
    // The second case needs no reference edits, as its text is read as AAA, which is what the
    // fixture says. The post-code case does need them: berlin is read as the first region,
    // Hamburg, so its reference writes Hamburg in the file. The slip is in a file and not in
    // Lists, so deal.xml is compared whole.
    RunSlips(Ger(),
             {
                 // What the report scenario decodes to is the first item,
                 // the fixture's own AAA.
                 // With a BBB scenario the run reads AAA's figures as well.
                 {.what = "a report scenario in another letter case",
                  .slip = withBbb(scenarioAs("Bbb")),
                  .findings = {place + "aRptStressScenario: <Value>Bbb</Value> names no item of lstStressScenarios: "
                                       "it is read as its first item, AAA (the item BBB differs only in letter case)"},
                  .same = withBbb(scenarioAs("AAA"))},
                 {.what = "a report scenario of no item",
                  .slip = scenarioAs("BBB-"),
                  .findings = {place + "aRptStressScenario: <Value>BBB-</Value> names no item of lstStressScenarios: "
                                       "it is read as its first item, AAA"}},
                 // The fixture's loan is of mortgage type 1.
                 {.what = "a repayment profile in another letter case",
                  .slip = profileAs("annuity"),
                  .error = "Invalid mortgage type for loan: 0: " + place +
                           "aAmmortiser, Cell [1]: <Value>annuity</Value> is none of Annuity, Interest Only and "
                           "Linear: mortgage type 1 has no repayment profile (Annuity differs only in letter case)"},
                 {.what = "a repayment profile of no kind",
                  .slip = profileAs("French annuity"),
                  .error = "Invalid mortgage type for loan: 0: " + place +
                           "aAmmortiser, Cell [1]: <Value>French annuity</Value> is none of Annuity, Interest Only "
                           "and Linear: mortgage type 1 has no repayment profile"},
                 // The loan's post code 10115 stands on the file's first
                 // line; row 1 of the index tables is Hamburg's.
                 {.what = "a house-price region of the post-code file in another letter case",
                  .fileEdits = {{"zip_hpi.csv", {{"10115,Berlin", "10115,berlin"}}}},
                  .findings = {place + "aMapZipToHPI, file ./zip_hpi.csv, line 1: the value berlin names no item "
                                       "of lstRegionIndex: it is read as its first item, Hamburg (the item Berlin "
                                       "differs only in letter case)"},
                  .sameFileEdits = {{"zip_hpi.csv", {{"10115,Berlin", "10115,Hamburg"}}}}},
             });
}

TEST_F(ModelVocabulary, FrenchRegionsOfTheMarketValueDeclineTable) {
    const std::string place = "Country FRA, " + kModel + "aMVDTableRegion, Cell [2]: ";
    // Loan 1's post code falls in band 2, Rhone (ID 2), outside the Paris
    // group: a text of no item takes the first item's ID, Paris's 1, and
    // keeps the house-price index of the other regions. Only its region
    // columns change.
    const auto rhoneAs = [](const std::string& text) {
        // The inner lambda is kept in Slip::check and called later by RunSlips, so it takes its
        // own copy of the text; a reference to the parameter of rhoneAs would no longer be valid
        // by then.
        return [text](const Files& slip, const Files& clean) {
            for (const std::string file : {"result_AAA.csv", "result_AA.csv"})
                EXPECT_EQ(ChangedCells(slip.at(file), clean.at(file)),
                          (std::vector<std::string>{"row 1, cell 34: \"Rhone\" -> \"" + text + "\"",
                                                    "row 1, cell 35: 2 -> 1"}))
                    << file;
            // The deal result copies the list as written.
            EXPECT_EQ(e2e::ResultValues(slip.at("deal.xml")), e2e::ResultValues(clean.at("deal.xml")));
        };
    };
    // Cell 2 is the row of band 2, the band of loan 1, which makes the slip visible in that loan's
    // row.
    const std::string rhone = "<IDX1>2</IDX1><Value>Rhone</Value>";
    // The list names band 2's region `item` where it names Rhone, and the
    // table writes it `text`.
    const std::string regions = e2e::ReadFile(std::string(FIXTURES_DIR) + "/fra/region_list.xml");
    // Changes both sides of the lookup. The list has to be edited by replacing its placeholder,
    // because <Name>Rhone</Name> is not yet in the template when edits are made. For ("Provence",
    // "provence") the list then holds Provence, the table asks for provence, and the lookup fails
    // just by the letter case.
    const auto regionAs = [&](const std::string& item, const std::string& text) {
        return Edits{{"@REGIONLIST@", Edited(regions, {{"<Name>Rhone</Name>", "<Name>" + item + "</Name>"}})},
                     {rhone, "<IDX1>2</IDX1><Value>" + text + "</Value>"}};
    };
    // These cases use check and not a reference run, because the result files write the region's
    // text as the table gives it: no other text could give the same file. The findings for hyphens
    // and accents carry no hint about letter case, since Ile-de-France and Ile de France differ in
    // more than that. The accented letters are written as UTF-8 bytes.
    RunSlips(Fra(), {
                        {.what = "a region in another letter case",
                         .slip = {{rhone, "<IDX1>2</IDX1><Value>rhone</Value>"}},
                         .findings = {place + "<Value>rhone</Value> names no item of lstRegionIndex: its loans take "
                                              "the ID of its first item, Paris (1), and the house-price index of the "
                                              "other regions (aIndexTable) (the item Rhone differs only in letter "
                                              "case)"},
                         .check = rhoneAs("rhone")},
                        {.what = "a region the list does not hold",
                         .slip = {{rhone, "<IDX1>2</IDX1><Value>Rh\xC3\xB4ne-Alpes</Value>"}},
                         .findings = {place + "<Value>Rh\xC3\xB4ne-Alpes</Value> names no item of lstRegionIndex: its "
                                              "loans take the ID of its first item, Paris (1), and the house-price "
                                              "index of the other regions (aIndexTable)"},
                         .check = rhoneAs("Rh\xC3\xB4ne-Alpes")},
                        {.what = "a region the list spells in capitals",
                         .slip = regionAs("Provence", "provence"),
                         .findings = {place + "<Value>provence</Value> names no item of lstRegionIndex: its loans "
                                              "take the ID of its first item, Paris (1), and the house-price index "
                                              "of the other regions (aIndexTable) (the item Provence differs only in "
                                              "letter case)"},
                         .check = rhoneAs("provence")},
                        // Meant as the list's Ile de France, of the Paris
                        // group: read as no item, the loans keep the index
                        // of the other regions, as Rhone's do.
                        {.what = "a region of the Paris group with hyphens",
                         .slip = regionAs("Ile de France", "Ile-de-France"),
                         .findings = {place + "<Value>Ile-de-France</Value> names no item of lstRegionIndex: its "
                                              "loans take the ID of its first item, Paris (1), and the house-price "
                                              "index of the other regions (aIndexTable)"},
                         .check = rhoneAs("Ile-de-France")},
                        {.what = "a region of the Paris group with its accent",
                         .slip = regionAs("Ile de France", "\xC3\x8Ele de France"),
                         .findings = {place + "<Value>\xC3\x8Ele de France</Value> names no item of lstRegionIndex: "
                                              "its loans take the ID of its first item, Paris (1), and the "
                                              "house-price index of the other regions (aIndexTable)"},
                         .check = rhoneAs("\xC3\x8Ele de France")},
                    });
}

TEST_F(ModelVocabulary, AustralianInsurerRatingsAndHighRiskZones) {
    const std::string place = "Country AUS, " + kModel;
    // Cell 1 is AA in the fixture, a rating other than the first item. A misread text that falls
    // back to AAA therefore takes a different rating from the one meant, and each case needs
    // ratingAs("AAA") as its reference.
    const std::string rating = "<IDX1>1</IDX1><Value>AA</Value>";
    const auto ratingAs = [&](const std::string& text) {
        return Edits{{rating, "<IDX1>1</IDX1><Value>" + text + "</Value>"}};
    };
    const std::string zone = "<KeyValue><Key1>6000</Key1><Value>1</Value></KeyValue>";
    // Replaces the whole entry of postcode 6000 by any number of entries, so that a case can
    // change the key, change the zone or give the postcode twice.
    const auto zoneAs = [&](const std::string& entries) { return Edits{{zone, entries}}; };
    // In the case of a postcode given twice, the first entry gives zone 1 and the second zone 0;
    // the later one wins, so the reference has the single entry with 0. For WA6000 the key becomes
    // 0 while the zone stays 1, so the reference moves the entry to postcode 0 and does not drop
    // it.
    RunSlips(Aus(),
             {
                 // A rating of no item is rating 1, AAA.
                 {.what = "a rating in another letter case",
                  .slip = ratingAs("aa"),
                  .findings = {place + "aMortInsurerRating, Cell [1]: <Value>aa</Value> names no item of "
                                       "lstRatingsList: it is read as rating 1, AAA (the item AA differs only in "
                                       "letter case)"},
                  .same = ratingAs("AAA")},
                 {.what = "a rating of another agency's scale",
                  .slip = ratingAs("Aa2"),
                  .findings = {place + "aMortInsurerRating, Cell [1]: <Value>Aa2</Value> names no item of "
                                       "lstRatingsList: it is read as rating 1, AAA"},
                  .same = ratingAs("AAA")},
                 {.what = "a rating of a long-term scale",
                  .slip = ratingAs("A2"),
                  .findings = {place + "aMortInsurerRating, Cell [1]: <Value>A2</Value> names no item of "
                                       "lstRatingsList: it is read as rating 1, AAA"},
                  .same = ratingAs("AAA")},
                 // Zone 0 is no high-risk zone.
                 {.what = "a zone written as a word",
                  .slip = zoneAs("<KeyValue><Key1>6000</Key1><Value>one</Value></KeyValue>"),
                  .findings = {place + "aHighRiskPostcodeToZone, postcode 6000: <Value>one</Value> is not a whole "
                                       "number: it is read as 0: the postcode is not high-risk"},
                  .same = zoneAs("<KeyValue><Key1>6000</Key1><Value>0</Value></KeyValue>")},
                 {.what = "a postcode with its state",
                  .slip = zoneAs("<KeyValue><Key1>WA6000</Key1><Value>1</Value></KeyValue>"),
                  .findings = {place + "aHighRiskPostcodeToZone: <Key1>WA6000</Key1> is not a whole number: it is "
                                       "read as 0, and its zone goes to postcode 0"},
                  .same = zoneAs("<KeyValue><Key1>0</Key1><Value>1</Value></KeyValue>")},
                 {.what = "a postcode given twice",
                  .slip = zoneAs(zone + "<KeyValue><Key1>6000</Key1><Value>0</Value></KeyValue>"),
                  .findings = {place + "aHighRiskPostcodeToZone, postcode 6000: it is given again: the later zone, "
                                       "<Value>0</Value>, is read in place of <Value>1</Value>"},
                  .same = zoneAs("<KeyValue><Key1>6000</Key1><Value>0</Value></KeyValue>")},
             });
}

TEST_F(ModelVocabulary, UkpSectorAndTheScenarioScale) {
    const std::string sector = "<Sector>RMBS</Sector>";
    // The common end of both Sector findings: what follows from a pool that is not taken as
    // buy-to-let, whichever way BTL was misspelt.
    const std::string slip = ": the pool is not read as buy-to-let: the base frequency takes the debt-to-income "
                             "class, not the interest cover class, and rSector stays 0";
    // The Sector cases have no reference edits because the fixture's RMBS leads to the same
    // reading. The scale case uses Zzz, a name that matches BBB in no letter case, to show that
    // Bbb is treated like a wholly unknown name. Bbb and Zzz both end up in the copied list, so
    // deal.xml is compared by its figures.
    RunSlips(Ukp(),
             {
                 // The fixture's Sector, RMBS, is not BTL either.
                 {.what = "a Sector of BTL in another letter case",
                  .slip = {{sector, "<Sector>Btl</Sector>"}},
                  .findings = {"Country UKP, Sector: <Sector>Btl</Sector> is not read as BTL, which it spells "
                               "otherwise" + slip}},
                 {.what = "a Sector of buy to let in words",
                  .slip = {{sector, "<Sector>Buy-to-let</Sector>"}},
                  .findings = {"Country UKP, Sector: <Sector>Buy-to-let</Sector> is not read as BTL, which it spells "
                               "otherwise" + slip}},
                 // The scale's BBB spelt otherwise: BBB takes the position
                 // of AAA, as for any name the scale does not hold.
                 {.what = "a scenario the scale spells otherwise",
                  .slip = {{"<Name>BBB</Name><ID>9</ID>", "<Name>Bbb</Name><ID>9</ID>"}},
                  .findings = {"Country UKP, Lists/List lstStressScenarios/Items/Item BBB: <Name>BBB</Name> names no "
                               "item of lstStressScenariosComplete: the scenario takes the scale position of its "
                               "first item, AAA (ID 1) (the item Bbb differs only in letter case)"},
                  .same = {{"<Name>BBB</Name><ID>9</ID>", "<Name>Zzz</Name><ID>9</ID>"}},
                  .dealCopiesLists = true},
             });
}

TEST_F(ModelVocabulary, EdwAndLtmBespokeDeals) {
    // The end of the finding names the overrides that the run goes on to require although the deal
    // was meant as Bespoke. The fixture gives them, so the run goes through and the figures stay
    // those of the fixture.
    const std::string edw = ": the deal's overrides of aAverageCDR and aClosingDate are required";
    Model greece = Edw();
    RunSlips(greece, {
                         // The fixture's deal gives both overrides.
                         {.what = "Bespoke in lower case",
                          .slip = {{"<Name>@NAME@</Name>", "<Name>bespoke</Name>"}},
                          .findings = {"Country GRE, Name: <Name>bespoke</Name> is not read as Bespoke, which it "
                                       "spells otherwise" + edw}},
                     });
    // Neither this case nor the Greek one has reference edits: a name that is not read as Bespoke
    // is read like any other country name, so the fixture's own files are the ones to match.
    RunSlips(Ltm(), {
                        {.what = "Bespoke in capitals",
                         .slip = {{"<Name>Mexico</Name>", "<Name>BESPOKE</Name>"}},
                         .findings = {"Country MXI, Name: <Name>BESPOKE</Name> is not read as Bespoke, which it "
                                      "spells otherwise: the deal's override of aClosingDate is required"}},
                    });
}

TEST_F(ModelVocabulary, UsRunTypeAdvancingCapAggregatorAndForeclosureTexts) {
    const std::string place = "Country US, " + kModel;
    // US_P is both the fixture's value and the first item of the list. The fallback for us_p thus
    // gives the fixture's own files, and the case needs no reference.
    const std::string runType = "<ListCode>lstRunType</ListCode><Value>US_P</Value>";
    // The list code is kept in the fragment, so that the edit lands on the advancing cap.
    const std::string cap = "<ListCode>lstAdvancingCap</ListCode><Value>Until Non-Recoverable</Value>";
    // Used for three texts: one that cannot be read and ends the run, one with a leading number,
    // "24 months", and the plain "24" that is the reference for the second.
    const auto capAs = [&](const std::string& text) {
        return Edits{{cap, "<ListCode>lstAdvancingCap</ListCode><Value>" + text + "</Value>"}};
    };
    // The fixture's value is the empty text, so the reference has to set an unknown aggregator of
    // its own: "Nobody" takes the same path as "harbor aggregation", which the fixture's files
    // would not show.
    const std::string aggregator = "<ListCode>lstMersDescription</ListCode><Value></Value>";
    const auto aggregatorAs = [&](const std::string& text) {
        return Edits{{aggregator, "<ListCode>lstMersDescription</ListCode><Value>" + text + "</Value>"}};
    };
    // This fragment and the next both address cell 2, of two different tables; the value inside is
    // what tells them apart, J for the foreclosure type and HCU for the state.
    const std::string judicial = "<IDX1>2</IDX1><Value>J</Value>";
    const std::string hcu = "<IDX1>2</IDX1><Value>HCU</Value>";
    // The event type is changed in two places, the item of the list and the value that names it.
    // The value thus still names an item, and what fails is the comparison with the fixed words
    // Actual Loss. The reference renames both to Principal Loss, an item the model has no rule
    // for.
    const std::string event = "<ListCode>lstCrtCreditEventType</ListCode><Value>Actual Loss</Value>";
    const std::string eventItem = "<Name>Actual Loss</Name>";
    // The error text of the advancing cap begins with "CONFIG,": RunSlips compares all that
    // follows ",Error,", commas included. Of these cases, the one on the credit event type edits
    // Lists, which is why it alone compares deal.xml by its figures.
    RunSlips(Us(),
             {
                 {.what = "a run type in another letter case",
                  .slip = {{runType, "<ListCode>lstRunType</ListCode><Value>us_p</Value>"}},
                  .findings = {place + "aRunType: <Value>us_p</Value> names no item of lstRunType: it is read as its "
                                       "first item, US_P, and the names of that variant are read (the item US_P "
                                       "differs only in letter case)"}},
                 {.what = "an advancing cap in another letter case",
                  .slip = capAs("until non-recoverable"),
                  .error = "CONFIG," + place +
                           "aAdvancingCap: <Value>until non-recoverable</Value> is neither Until Non-Recoverable nor "
                           "a whole number of months: the advancing cap cannot be read (Until Non-Recoverable "
                           "differs only in letter case)"},
                 {.what = "an advancing cap with its unit",
                  .slip = capAs("24 months"),
                  .findings = {place + "aAdvancingCap: <Value>24 months</Value> is not a whole number: it is read as "
                                       "24 months"},
                  .same = capAs("24")},
                 // An aggregator the list does not hold reads as any other
                 // such text.
                 {.what = "an aggregator in another letter case",
                  .slip = aggregatorAs("harbor aggregation"),
                  .findings = {place + "aAggregator: <Value>harbor aggregation</Value> names no item of "
                                       "lstMersDescription: a loan without an aggregator of its own takes no "
                                       "aggregator's adjustment, and the deal's quality is that of its first item, "
                                       "First Coast Lending (the item Harbor Aggregation differs only in letter "
                                       "case)"},
                  .same = aggregatorAs("Nobody")},
                 {.what = "a foreclosure type in another letter case",
                  .slip = {{judicial, "<IDX1>2</IDX1><Value>j</Value>"}},
                  .findings = {place + "aFCType_P, Cell [2]: <Value>j</Value> is none of J and NJ: it is read as NJ, "
                                       "a non-judicial foreclosure (J differs only in letter case)"},
                  .same = {{judicial, "<IDX1>2</IDX1><Value>NJ</Value>"}}},
                 {.what = "an HCU state in another letter case",
                  .slip = {{hcu, "<IDX1>2</IDX1><Value>Hcu</Value>"}},
                  .findings = {place + "aHCU_P, Cell [2]: <Value>Hcu</Value> is none of HCU and the empty text: the "
                                       "state is read as not HCU (HCU differs only in letter case)"},
                  .same = {{hcu, "<IDX1>2</IDX1><Value></Value>"}}},
                 // The list spells the event type otherwise, and the value
                 // names its item: the term is not shortened, as for an
                 // item of another name.
                 {.what = "a credit event type the list spells otherwise",
                  .slip = {{eventItem, "<Name>Actual loss</Name>"},
                           {event, "<ListCode>lstCrtCreditEventType</ListCode><Value>Actual loss</Value>"}},
                  .findings = {place + "aCrtCreditEventType: <Value>Actual loss</Value> is none of Actual Loss and "
                                       "Fixed Severity: the deal's term is not shortened by 30 months and the "
                                       "severity is not fixed (Actual Loss differs only in letter case)"},
                  .same = {{eventItem, "<Name>Principal Loss</Name>"},
                           {event, "<ListCode>lstCrtCreditEventType</ListCode><Value>Principal Loss</Value>"}},
                  .dealCopiesLists = true},
             });
}

// The names a model looks up in a list of the configuration itself: a list
// that lacks one, or spells it otherwise, gives the figures of its first
// item, as a list renamed to another name does.
TEST_F(ModelVocabulary, ListsThatLackATextTheModelLooksUp) {
    // Slip and reference rename the same item, one to a near spelling and one to a name that
    // resembles nothing. In both runs the text the model looks up is missing, so the figures must
    // agree. The names themselves differ in the list copied to deal.xml, hence dealCopiesLists.
    RunSlips(Uk(), {
                       {.what = "the item of unknown postcodes in another letter case",
                        .slip = {{"<Name>INVALID POSTCODE</Name>", "<Name>Invalid Postcode</Name>"}},
                        .findings = {"Country UK, Lists/List lstRegionIndex: it has no item INVALID POSTCODE, which "
                                     "the model reads: its first item, North, takes the largest sustainable "
                                     "discount, meant for the loans without a known postcode (the item Invalid "
                                     "Postcode differs only in letter case)"},
                        .same = {{"<Name>INVALID POSTCODE</Name>", "<Name>Nowhere</Name>"}},
                        .dealCopiesLists = true},
                       {.what = "a property type of the QSA index in lower case",
                        .slip = {{"<Name>Maisonette</Name>", "<Name>maisonette</Name>"}},
                        .findings = {"Country UK, Lists/List lstPropertyIndexQSA: it has no item Maisonette, which "
                                     "the model reads: a loan of property type Maisonette takes the QSA haircut of "
                                     "its first item, House (the item maisonette differs only in letter case)"},
                        .same = {{"<Name>Maisonette</Name>", "<Name>Nowhere</Name>"}},
                        .dealCopiesLists = true},
                   });
    // The model looks for "greater then 2 years", spelt just so. A list with the spelling put
    // right no longer holds that text, so the lookup falls to the first item. The finding has no
    // hint about letter case, as the two texts differ by a letter.
    RunSlips(Irl(), {
                        {.what = "the restructuring type of long ago spelt right",
                         .slip = {{"<Name>greater then 2 years</Name>", "<Name>greater than 2 years</Name>"}},
                         .findings = {"Country IRL, Lists/List lstRestructureType: it has no item greater then 2 "
                                      "years, which the model reads: a loan whose restructuring ended more than two "
                                      "years before the run takes its first item, split mortgage, and its "
                                      "aRestructureHit"},
                         .same = {{"<Name>greater then 2 years</Name>", "<Name>Zzz</Name>"}},
                         .dealCopiesLists = true},
                    });
    // Canberra stands with ID 3 in two lists. What follows the ID tells the items apart: the one
    // of lstCapitalCity is closed at once, the one of lstMVDArea goes on with a <Value>.
    // Shortening either fragment could send the edit to the wrong list.
    const std::string capital = "<Name>Canberra</Name><ID>3</ID></Item>";
    const std::string area = "<Name>Canberra</Name><ID>3</ID><Value>";
    // The first case has two findings because the renamed insurer is looked up twice, by the
    // tape's cell and by the model itself; the tape's one is left out of the count on standard
    // error. The other two cases break the same link between capital city and MVD area from either
    // side, and each has a reference that renames the same item to Zzz.
    RunSlips(Aus(),
             {
                 {.what = "an insurer the reports read in capitals",
                  .slip = {{"<Name>Genworth</Name>", "<Name>GENWORTH</Name>"}},
                  // The fixture's loan names its insurer Genworth too.
                  .findings = {"./tape.csv: 1 cell of the LIST column loanMIProvider is not read as written, as a "
                               "text that names no item of lstLoanMIProvider (by its name or an alias, in their "
                               "letter case) is read as its first item, GENWORTH: line 1 (\"Genworth\" read as "
                               "GENWORTH, which it names in other letter case)",
                               "Country AUS, Lists/List lstLoanMIProvider: it has no item Genworth, which the model "
                               "reads: aSensitivityGenworthOrig reads the insurer rating of its first item, GENWORTH "
                               "(the item GENWORTH differs only in letter case)"},
                  .same = {{"<Name>Genworth</Name>", "<Name>Zzz</Name>"}},
                  .dealCopiesLists = true},
                 {.what = "a listed capital city in capitals",
                  .slip = {{capital, "<Name>CANBERRA</Name><ID>3</ID></Item>"}},
                  .findings = {"Country AUS, Lists/List lstCapitalCity/Items/Item CANBERRA: <Name>CANBERRA</Name> is "
                               "not read as Canberra, which it spells otherwise: its loans take the illiquidity area "
                               "of their MVD area, not the area of lstMVDArea of that name"},
                  .same = {{capital, "<Name>Zzz</Name><ID>3</ID></Item>"}},
                  .dealCopiesLists = true},
                 {.what = "an MVD area list without a listed capital city",
                  .slip = {{area, "<Name>Canberra region</Name><ID>3</ID><Value>"}},
                  .findings = {"Country AUS, Lists/List lstMVDArea: it has no item Canberra, which the model reads: "
                               "the loans of the capital city Canberra take the illiquidity area of its first item, "
                               "Sydney"},
                  .same = {{area, "<Name>Zzz</Name><ID>3</ID><Value>"}},
                  .dealCopiesLists = true},
             });
}

}  // namespace
}  // namespace lumorun_model_vocabulary
