// How the readers of the configuration take what an analyst writes, end to
// end on the bundled deals: every slip is read as the text meant (the
// figures of the deal written without it), or named in the debug log with
// its place and what the run takes instead, or refused with an Error that
// names the elements. Each slip is tried on the model where it was first
// seen and on one or two more (in the sanitized build, on the first alone).
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e_model.h"
#include "tests/e2e_support.h"
#include "tests/example_deal.h"
#include "tests/sanitized_build.h"

// The sources of the test program are compiled in batches: the helpers
// here keep to a namespace of their own.
namespace lumorun_config_reading {
namespace {

namespace fs = std::filesystem;

// Chosen once, when the program's globals are initialised, so setting the variable later in a test
// has no effect. A variable that is unset or set to an empty text gives the path compiled in as
// LUMORUN_EXE.
const std::string kLumorun = [] {
    const char* chosen = std::getenv("LUMO_TEST_LUMORUN");
    // The null test must stand first: getenv returns null for an unset variable, and neither
    // reading *chosen nor building a std::string from it is defined then.
    return chosen && *chosen ? std::string(chosen) : std::string(LUMORUN_EXE);
}();

// The loans of each deal's tape: the configuration's reading is the same
// for any number, but the US deal's pool report needs 100 loans that it
// counts (aMinLoanCount).
int LoansOf(const std::string& example) { return example == "us" ? 200 : 30; }

// The Country Code of each example.
std::string CountryOf(const std::string& example) {
    std::string code = example;
    // The lambda takes an unsigned char because toupper is undefined for a negative char value.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    // Most examples are named after their Code, so "uk" gives UK. Two are not: "edw" gives ESE and
    // "ltm" gives MXI. The findings and the edits of a Country's Code both rest on this mapping,
    // so a new example whose name is not its Code needs an entry here.
    return code == "EDW" ? "ESE" : code == "LTM" ? "MXI" : code;
}

// A configuration text and the edits a case makes of it.
class Config {
public:
    explicit Config(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

    // Replaces the first `from` at or after the first `after` (empty: the
    // start).
    void Replace(const std::string& from, const std::string& to, const std::string& after = "") {
        // The ASSERTs leave only this method, not the case that called it. An edit that finds no
        // place marks the test failed and leaves the text as it was, and the case goes on to run
        // the unedited text.
        const std::size_t start = after.empty() ? 0 : text_.find(after);
        ASSERT_NE(start, std::string::npos) << after;
        // The search starts on the first character of `after`, not behind it, so `from` may be the
        // anchor itself or begin with it. Only this one occurrence is replaced; a later one of the
        // same text stays.
        const std::size_t at = text_.find(from, start);
        ASSERT_NE(at, std::string::npos) << from << " after " << after;
        text_.replace(at, from.size(), to);
    }
    // The first match of `pattern` at or after `after`.
    std::smatch Find(const std::string& pattern, const std::string& after = "") const {
        // A method that returns a value cannot use ASSERT, so a missing anchor is recorded with
        // EXPECT and answered with an empty match, which Rewrite tests for. The match returned
        // holds iterators into text_: it is good only while this Config lives and is not edited.
        const std::size_t start = after.empty() ? 0 : text_.find(after);
        std::smatch match;
        EXPECT_NE(start, std::string::npos) << after;
        if (start == std::string::npos) return match;
        EXPECT_TRUE(std::regex_search(text_.cbegin() + static_cast<std::ptrdiff_t>(start), text_.cend(), match,
                                      std::regex(pattern)))
            << pattern;
        return match;
    }
    // The text from the first `open` at or after `after` to the end of the
    // first `close` after it. Found without a pattern: a pattern spanning a
    // whole section recurses once per character matched.
    std::string Between(const std::string& open, const std::string& close, const std::string& after = "") const {
        const std::size_t start = after.empty() ? 0 : text_.find(after);
        EXPECT_NE(start, std::string::npos) << after;
        // With the anchor missing the search starts at the end of the text, where `open` cannot be
        // found, so the failure passes down through `from` and `to` to the empty return instead of
        // reaching substr with a bad position.
        const std::size_t from = text_.find(open, start == std::string::npos ? text_.size() : start);
        EXPECT_NE(from, std::string::npos) << open << " after " << after;
        // The first `close` ends the piece, so an element that holds another of its own tag would
        // be cut at the inner end tag.
        const std::size_t to = from == std::string::npos ? from : text_.find(close, from);
        EXPECT_NE(to, std::string::npos) << close << " after " << open;
        if (to == std::string::npos) return {};
        // Both tags are part of the result. With `open` at 10 and an 11-character `close` at 50,
        // the length is 50 + 11 - 10 = 51. Callers rely on this when they hand the piece to
        // Replace to remove, move or double a whole element.
        return text_.substr(from, to + close.size() - from);
    }
    // Replaces the first match of `pattern` after `after` by `format`.
    void Rewrite(const std::string& pattern, const std::string& format, const std::string& after = "") {
        const std::smatch match = Find(pattern, after);
        // Find has already recorded the failure, so there is nothing more to say; the text stays
        // unedited.
        if (match.empty()) return;
        // The new text is built, and the offset below taken, before text_ changes: the match
        // points into text_, and its iterators are no longer valid after the replacement. `format`
        // uses the $1, $2 notation for the groups of the pattern.
        const std::string replaced = match.format(format);
        const auto at = static_cast<std::size_t>(match[0].first - text_.cbegin());
        text_.replace(at, static_cast<std::size_t>(match.length(0)), replaced);
    }

private:
    std::string text_;
};

// What a run of a case gives: its result files by name, its Warning texts,
// its log and standard error.
struct Outcome {
    // Keyed by file name without the folder, so the files of two runs can be paired by name.
    std::map<std::string, std::string> files;
    // Kept sorted, which Without requires of both of its arguments.
    std::vector<std::string> warnings;
    std::string log;
    std::string err;
};

// The Warning texts of a debug log, sorted.
std::vector<std::string> WarningTexts(const std::string& log) {
    std::vector<std::string> texts = e2e::WarningTexts(log);
    // set_difference in Without works on sorted ranges only. Sorting also makes the comparison of
    // two runs independent of the order in which they logged their findings.
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The texts of `of` that `minus` does not hold.
std::vector<std::string> Without(const std::vector<std::string>& of, const std::vector<std::string>& minus) {
    std::vector<std::string> rest;
    // Repeated texts are counted, not merged: a finding that stands three times in `of` and twice
    // in `minus` is left once. A slip that makes the run repeat a known warning is therefore still
    // seen as adding one.
    std::set_difference(of.begin(), of.end(), minus.begin(), minus.end(), std::back_inserter(rest));
    return rest;
}

// One example deal in a scratch folder, run as a case edits it.
class Deal {
public:
    explicit Deal(const std::string& example) : example_(example), deal_(example, LoansOf(example)) {
        // Read before the first Run, which overwrites config.xml in the folder. From then on this
        // copy is the source of the unedited text.
        original_ = e2e::ReadFile(deal_.Folder() / "config.xml");
    }
    const std::string& Example() const { return example_; }
    // The findings place themselves by this prefix, such as "Country UK, RunOptions: ...", so the
    // expected texts begin with it.
    std::string Country() const { return "Country " + CountryOf(example_); }
    // A new Config each time, so the edits of one case do not carry over into the next one on the
    // same deal.
    Config Original() const { return Config(original_); }
    const fs::path& Folder() const { return deal_.Folder(); }

    // Runs lumorun on `config` in the deal's folder and collects what it wrote. The contents are
    // read into the Outcome, so an earlier Outcome stays usable after a later Run has replaced the
    // files. The folder's config.xml stays as this run read it until the next Run, and some of the
    // cases' error functions read it back.
    Outcome Run(const Config& config) {
        // The folder is shared by the runs of a deal. Without this, a run that stops before it
        // writes its results would be credited with those of the run before. rfind with position 0
        // tests the start of the name alone.
        for (const auto& entry : fs::directory_iterator(Folder()))
            if (entry.path().filename().string().rfind("Result_", 0) == 0) fs::remove(entry.path());
        // The old log goes too, so that the OK or Error record of an earlier run cannot answer for
        // this one.
        fs::remove(Folder() / "log.csv");
        e2e::WriteFile(Folder() / "config.xml", config.Text());
        const e2e::RunResult r = e2e::Run(kLumorun, {"config.xml", "log.csv", "-dlog", "true"}, Folder());
        Outcome outcome;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Result_", 0) == 0) outcome.files[name] = e2e::ReadFile(entry.path());
        }
        outcome.log = e2e::ReadFile(Folder() / "log.csv");
        outcome.warnings = WarningTexts(outcome.log);
        // Of the process's own result only standard error is kept. Whether the run ended well is
        // judged from the log, by EndsOk.
        outcome.err = r.err;
        return outcome;
    }
    const Outcome& Clean() {
        // The unedited deal is run on first use and its Outcome kept, so several cases on one deal
        // pay for it once. That first call also puts the original text back into config.xml, which
        // is why RunCases makes it before it runs a slip.
        if (!clean_) clean_ = std::make_unique<Outcome>(Run(Original()));
        return *clean_;
    }

private:
    std::string example_;
    e2e::ExampleDeal deal_;
    std::string original_;
    std::unique_ptr<Outcome> clean_;
};

// What a result file says. The deal result XML is the document as written
// with the figures filled in, so a slip of white space stands in it as
// written: its figures and words are compared, not its blanks.
std::string Figures(const std::string& name, std::string text) {
    // The size is tested first because size() - 4 would wrap round for a shorter name, and compare
    // throws on a position past the end. Files of other kinds come back unchanged and are compared
    // to the character.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
        text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
    return text;
}

// The record is matched literally. Should lumorun write it differently, the cases fail at the
// check of the clean run in RunCases, not at their slips.
bool EndsOk(const std::string& log) { return log.find(",Info,main,129,OK") != std::string::npos; }

// A slip of the configuration and what the run must make of it.
struct Case {
    // Shown after the example's name in the trace of a failure, as in "uk: a report Code with a
    // blank after it".
    std::string what;
    // The model where the slip was seen first, and two more.
    std::vector<std::string> examples;
    // The cases fill these fields by position, and a {} leaves a function unset, which RunCases
    // tests for. This field and the next have the same type, so two edits given in the wrong order
    // still compile, and the text meant would then be run as the slip.
    std::function<void(Deal&, Config&)> slip;
    // The edits of the text meant; none: the deal as written. Compared when
    // the slip is named by nothing and refused by nothing.
    std::function<void(Deal&, Config&)> meant{};
    // Texts that the findings the slip adds hold, each held by one of
    // them (what the slip makes of the figures may add more). With `meant`
    // too, the slip is read as meant and named all the same.
    std::function<std::vector<std::string>(Deal&)> named{};
    // The Error record the run ends with (what follows ",Error,"); empty:
    // the run ends OK.
    std::function<std::string(Deal&)> error{};
    // The deal result XML copies the report definitions as the slip writes
    // them: only its figures are compared with the text meant's.
    bool dealFiguresOnly = false;
};

// Runs each case on its examples and compares the slipped run with the deal's clean one. What is
// checked follows from the functions a case sets: `error` asks for that Error record and no OK,
// `named` for added findings, and neither of the two for complete silence. The result files are
// compared when the run should succeed and the slip is either unnamed or has a `meant`.
void RunCases(const std::vector<Case>& cases) {
    // One Deal per example for the whole call, created when a case first needs it, so that its
    // scratch folder and clean run are shared by the cases of a test.
    std::map<std::string, std::unique_ptr<Deal>> deals;
    for (const Case& c : cases) {
        // The sanitized programs look for memory faults of the readers,
        // which one model's run reaches.
        const std::size_t tried = e2e::kSanitized ? 1 : c.examples.size();
        for (std::size_t e = 0; e < tried; ++e) {
            const std::string& example = c.examples[e];
            SCOPED_TRACE(example + ": " + c.what);
            std::unique_ptr<Deal>& deal = deals[example];
            if (!deal) deal = std::make_unique<Deal>(example);
            const Outcome& clean = deal->Clean();
            // This leaves RunCases altogether, so the remaining cases of the test are not run:
            // without a clean run there is nothing to measure a slip against.
            ASSERT_TRUE(EndsOk(clean.log)) << clean.log;
            Config slipped = deal->Original();
            c.slip(*deal, slipped);
            const Outcome run = deal->Run(slipped);
            // The bundled deals may give warnings of their own; only what the slip adds counts
            // against the case or for it.
            const std::vector<std::string> added = Without(run.warnings, clean.warnings);
            // An unset function and one that returns an empty text differ. Unset, the run must end
            // OK. With an empty text the search below is for ",Error," alone, so the run must end
            // in an Error whose wording is left open.
            if (c.error) {
                // Asked after the slipped run and before a `meant` run, because some of these
                // functions read config.xml from the folder and expect the slipped text there.
                const std::string error = c.error(*deal);
                EXPECT_NE(run.log.find(",Error," + error), std::string::npos) << "\n" << run.log;
                EXPECT_FALSE(EndsOk(run.log));
            } else {
                EXPECT_TRUE(EndsOk(run.log)) << run.log;
            }
            if (c.named) {
                const std::vector<std::string> texts = c.named(*deal);
                // A text need only be part of a finding. Where a message holds something that
                // differs by deal, such as a field's name or a path, the case gives the fixed
                // pieces on either side as separate texts, and these may be found in one finding
                // or in several.
                for (const std::string& text : texts) {
                    const bool held = std::any_of(added.begin(), added.end(), [&](const std::string& finding) {
                        return finding.find(text) != std::string::npos;
                    });
                    EXPECT_TRUE(held) << "no finding holds: " << text << "\nadded: " << testing::PrintToString(added);
                }
            } else if (!c.error) {
                // Read as meant: nothing said.
                EXPECT_EQ(added, std::vector<std::string>{});
                // The other direction: a slip that makes a warning of the clean run disappear has
                // changed the reading as well.
                EXPECT_EQ(Without(clean.warnings, run.warnings), std::vector<std::string>{});
                EXPECT_EQ(run.err, clean.err);
            }
            // A slip that is named but has no `meant` is not compared, since the run takes
            // something other than the text meant and its figures may rightly differ. A case with
            // an `error` is not compared either, whatever else it sets.
            if (!c.error && (!c.named || c.meant)) {
                // The figures of the text meant.
                std::map<std::string, std::string> meant = clean.files;
                // Unset, the clean run's files stand for the text meant. A function that edits
                // nothing is not the same as an unset one: in a case with `named` it is what asks
                // for the comparison, against a further run of the deal as written.
                if (c.meant) {
                    Config meantConfig = deal->Original();
                    c.meant(*deal, meantConfig);
                    // This run replaces the files and config.xml in the folder. `run` is not
                    // affected, as it holds its files in memory.
                    meant = deal->Run(meantConfig).files;
                }
                // Without this, two runs that both wrote nothing would count as equal: the loop
                // below would have nothing to compare and the sizes would agree at 0.
                EXPECT_FALSE(run.files.empty());
                for (const auto& [name, text] : meant) {
                    const auto found = run.files.find(name);
                    const bool xml = name.size() >= 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
                    // A file that is missing from the slipped run fails here, and the order of the
                    // test keeps found->second from being read in that case.
                    EXPECT_TRUE(found != run.files.end() &&
                                (c.dealFiguresOnly && xml
                                     ? e2e::ResultValues(found->second) == e2e::ResultValues(text)
                                     : Figures(name, found->second) == Figures(name, text)))
                        << name << " differs from the run of the text meant";
                }
                // The loop goes through the files of the text meant, so it cannot see one that the
                // slip added. With A and B meant and A, B and C written, the loop passes and 3
                // against 2 fails here.
                EXPECT_EQ(run.files.size(), meant.size());
            }
        }
    }
}

// ---- Edits the cases share ----

// Pads the text of the first `<tag>text</tag>` after `after` onto lines of
// its own, as an editor's pretty printing does.
void OnALineOfItsOwn(Config& config, const std::string& tag, const std::string& after = "") {
    // The pattern takes an element without attributes that holds text alone.
    // <Var>loanBalCurr</Var> becomes three lines, with the name on the middle one between blanks
    // and line ends.
    config.Rewrite("<" + tag + ">([^<]*)</" + tag + ">", "<" + tag + ">\n            $1\n          </" + tag + ">",
                   after);
}

// The opening of a report, used both as an anchor and as the text to edit. The end tag of Code is
// part of it, so a Code that merely begins with the same letters does not match. It no longer
// matches once a slip has changed that report's Code.
std::string Result(const std::string& code) { return "<Result><Code>" + code + "</Code>"; }

// The ValuesByOmission section of a Model, with `entries`.
void GiveValuesByOmission(Config& config, const std::string& entries) {
    // The section goes in as the first child of the first Model of the text.
    config.Replace("<Model>", "<Model><ValuesByOmission>" + entries + "</ValuesByOmission>");
}
std::string ValueByOmission(const std::string& code, const std::string& value) {
    return "<ValueByOmission><Code>" + code + "</Code><Value>" + value + "</Value></ValueByOmission>";
}

// The path by which findings place the model's own assumption definitions; the expected texts put
// it after the Country prefix.
const std::string kGroup = "Model/Assumptions/ModelAssumptions/AssumptionGroup";

// ---- Readers that took the raw text ----

TEST(ConfigReading, TextsWithWhiteSpaceAroundThemReadAsMeant) {
    // These cases set neither `meant` nor `named`, so each must give the clean run's figures, add
    // or drop no warning and leave standard error as it was. Blanks in the deal result XML are
    // allowed for by Figures.
    RunCases({
        {"a report Code with a blank after it", {"uk", "ita", "irl"},
         [](Deal&, Config& c) { c.Replace(Result("rPoolBalance"), "<Result><Code>rPoolBalance </Code>"); }},
        {"a report Code on a line of its own", {"ita", "uk", "ger"},
         [](Deal&, Config& c) { OnALineOfItsOwn(c, "Code", Result("rWAOLTV")); }},
        {"an ExecuteFor with a blank after it", {"irl", "uk", "ger"},
         [](Deal&, Config& c) { c.Replace("<ExecuteFor>AllScenarios</ExecuteFor>", "<ExecuteFor>AllScenarios </ExecuteFor>",
                                          Result("rWAFoF")); }},
        {"a report's Run with a blank after it", {"uk", "ita", "aus"},
         [](Deal&, Config& c) { c.Replace("<Run>TRUE</Run>", "<Run>TRUE </Run>", Result("rWAOLTV")); }},
        {"a Trigger and an Operator on lines of their own", {"uk", "irl", "nor"},
         [](Deal&, Config& c) {
             // Both edits use the same anchor. That works because the first one changes a Trigger
             // inside the report and leaves its opening, which the second searches for, as it was.
             OnALineOfItsOwn(c, "Trigger", Result("rPoolBalance"));
             OnALineOfItsOwn(c, "Operator", Result("rPoolBalance"));
         }},
        {"a Var argument on a line of its own", {"ita", "por", "fra"},
         [](Deal&, Config& c) { OnALineOfItsOwn(c, "Var", Result("rPoolBalance")); }},
        {"an AlgoMethod argument on a line of its own", {"aus", "uk", "ukp"},
         [](Deal&, Config& c) { OnALineOfItsOwn(c, "AlgoMethod"); }},
        {"a field's Datatype with a blank after it", {"uk", "ita", "por"},
         [](Deal&, Config& c) {
             // The Code is part of the text replaced, which ties the edit to this one field; other
             // fields may have the Datatype DATE as well.
             c.Replace("<Code>loanDateOrig</Code><Datatype>DATE</Datatype>",
                       "<Code>loanDateOrig</Code><Datatype>DATE </Datatype>");
         }},
        {"a field's Code on a line of its own", {"uk", "irl", "ita"},
         [](Deal&, Config& c) { OnALineOfItsOwn(c, "Code", "<FieldsAndBaseValidation>"); }},
        {"a calculated field's Code on a line of its own", {"uk", "irl", "nor"},
         [](Deal&, Config& c) { OnALineOfItsOwn(c, "Code", "<CalculatedFields>"); }},
        {"every calculated field's Code with a blank after it", {"irl", "ita", "ger"},
         [](Deal&, Config& c) {
             const std::string start = "<CalculatedFields>";
             std::string text = c.Text();
             // The section is cut out first so that the pattern below changes the Codes of the
             // calculated fields and not those of reports, lists or assumptions. The deal must
             // have the section: substr throws if its start is not found.
             const std::size_t from = text.find(start), to = text.find("</CalculatedFields>");
             std::string section = text.substr(from, to - from);
             section = std::regex_replace(section, std::regex("<Code>([^<]*)</Code>"), "<Code>$1 </Code>");
             // The cut text begins with the section's own start tag, so Replace finds it at the
             // place it was taken from.
             c.Replace(text.substr(from, to - from), section);
         }},
    });
}

// ---- Closed vocabularies ----

TEST(ConfigReading, TextsOfAClosedVocabularyThatItDoesNotKnowAreNamed) {
    // With `named` set and no `meant`, these cases check that the finding is given and that the
    // run still ends OK. They do not compare figures, because the value the run takes instead may
    // change them.
    RunCases({
        {"a field's Datatype in another letter case", {"por", "uk", "ita"},
         [](Deal&, Config& c) {
             // Only the letter case differs, yet the column is then read as text. That is why the
             // finding is expected to point to DECIMAL as the near match.
             c.Replace("<Code>loanBalCurr</Code><Datatype>DECIMAL</Datatype>",
                       "<Code>loanBalCurr</Code><Datatype>Decimal</Datatype>");
         },
         {},
         [](Deal& d) {
             return std::vector<std::string>{
                 d.Country() + ", RezaDedi/FieldsAndBaseValidation/Field loanBalCurr: <Datatype>Decimal</Datatype> is "
                               "none of DECIMAL, INTEGER, DATE, BOOLEAN, LIST and TEXT: the column is read as a text "
                               "column (TEXT) (DECIMAL differs only in letter case)"};
         }},
        {"a field without Datatype after a DATE field", {"por", "uk", "irl"},
         [](Deal&, Config& c) {
             // The group keeps the loanDateOrig field whole and the next field up to its Code, and
             // the Datatype after it is dropped. The next field then stands without one directly
             // behind a DATE field, the one Datatype it can take over.
             c.Rewrite("(<Field><Code>loanDateOrig</Code><Datatype>DATE</Datatype></Field>\\s*<Field><Code>[A-Za-z0-9_]+"
                       "</Code>)<Datatype>[A-Z]+</Datatype>",
                       "$1");
         },
         {},
         [](Deal& d) {
             // Two pieces, because the name of the field after loanDateOrig stands between them
             // and differs from deal to deal.
             return std::vector<std::string>{d.Country() + ", RezaDedi/FieldsAndBaseValidation/Field ",
                                             ": the field has no Datatype: it takes DATE, the Datatype of the field "
                                             "before it"};
         }},
        {"an ExecuteFor of another spelling", {"irl", "uk", "ita"},
         [](Deal&, Config& c) {
             // One letter short of AllScenarios. The expected finding says what this costs: the
             // report gives the figure of the first scenario in place of all of them.
             c.Replace("<ExecuteFor>AllScenarios</ExecuteFor>", "<ExecuteFor>AllScenario</ExecuteFor>", Result("rWAFoF"));
         },
         {},
         [](Deal& d) {
             return std::vector<std::string>{
                 d.Country() + ", Model/Reports/MainResults/Result rWAFoF/Calculations: "
                               "<ExecuteFor>AllScenario</ExecuteFor> is none of AllScenarios, FirstScenario, "
                               "SecondScenario ... FifteenthScenario and LastScenario: it is read as FirstScenario, "
                               "the figure of scenario value 1"};
         }},
        {"a Trigger in another letter case", {"uk", "irl", "ger"},
         [](Deal&, Config& c) {
             // EndDataRow for EndDatarow: the names of this vocabulary are compared with their
             // letter case, so a capital in the middle is enough to lose the trigger.
             c.Replace("<Trigger>EndDatarow</Trigger>", "<Trigger>EndDataRow</Trigger>", Result("rPoolBalance"));
         },
         {},
         [](Deal& d) {
             return std::vector<std::string>{
                 d.Country() + ", Model/Reports/MainResults/Result rPoolBalance/Calculations/Calculation value: "
                               "<Trigger>EndDataRow</Trigger> is none of EndDatarow, StartDatarow and EndModel: the "
                               "calculation is read without a trigger, evaluated when the figure is written"};
         }},
        {"a RunMode in another letter case", {"ita", "aus", "ger"},
         [](Deal&, Config& c) { c.Rewrite("<RunMode>[A-Za-z]*</RunMode>", "<RunMode>BaseRunLumoinvestor</RunMode>"); },
         {},
         [](Deal& d) {
             // The finding lists the vocabulary in full, so adding a RunMode to the program
             // changes this text.
             return std::vector<std::string>{
                 d.Country() + ", RunOptions: <RunMode>BaseRunLumoinvestor</RunMode> is none of StandardModel, "
                               "BaseRunLumoInvestor, UserRunLumoInvestor, FullResultsRun, RezadediStrats: the run "
                               "takes StandardModel"};
         }},
    });
}

// ---- The order of children and sections ----

TEST(ConfigReading, ChildrenAndSectionsInAnyOrderReadAsMeant) {
    // Children or sections are moved here without changing a value, so nothing may be said and the
    // figures must be the clean run's.
    RunCases({
        {"a StressScenario's Run before its Value", {"irl", "ita", "ltm"},
         [](Deal&, Config& c) {
             // The first scenario that is switched on is rewritten with Run in front. The pattern
             // asks for TRUE, since a scenario that is not run would show no difference if its Run
             // were lost.
             c.Rewrite("<StressScenario><Code>([A-Z_]+)</Code><Value>([0-9]+)</Value><Run>TRUE</Run></StressScenario>",
                       "<StressScenario><Run>TRUE</Run><Code>$1</Code><Value>$2</Value></StressScenario>");
         }},
        {"StressScenarios written in two", {"irl", "uk", "ger"},
         [](Deal&, Config& c) {
             // The section is closed and opened again between two neighbouring scenarios. A reader
             // that stopped at the first StressScenarios, or let the second replace it, would run
             // fewer scenarios and give other figures.
             c.Rewrite("</StressScenario>(\\s*)<StressScenario>",
                       "</StressScenario></StressScenarios>$1<StressScenarios><StressScenario>");
         }},
        {"an override's Value before IsOverridden and IsOverridden before Code", {"aus", "uk", "ltm"},
         [](Deal&, Config& c) {
             // The anchor keeps the edit to the deal's overrides; the definitions of the model are
             // Assumption elements too. The Value now comes before both the flag that applies it
             // and the Code that says what it belongs to.
             c.Rewrite("<Assumption><Code>([A-Za-z0-9_]+)</Code><IsOverridden>TRUE</IsOverridden><Value>([^<]*)</Value>",
                       "<Assumption><Value>$2</Value><IsOverridden>TRUE</IsOverridden><Code>$1</Code>",
                       "<AllowedToOverrideAssumptions>");
         }},
        {"a definition's Code after its Value", {"irl", "ita", "ger"},
         [](Deal&, Config& c) {
             c.Rewrite("<Assumption><Code>([A-Za-z0-9_]+)</Code><Datatype>DECIMAL</Datatype><Value>([^<]*)</Value>",
                       "<Assumption><Datatype>DECIMAL</Datatype><Value>$2</Value><Code>$1</Code>");
         }},
        {"a definition's Datatype after its Value", {"uk", "irl", "ger"},
         [](Deal&, Config& c) {
             // The Value is met before the Datatype, so a reader that converted it at once would
             // not yet know that it is a date.
             c.Rewrite("<Code>aDateRun</Code><Datatype>DATE</Datatype><Value>([^<]*)</Value>",
                       "<Code>aDateRun</Code><Value>$1</Value><Datatype>DATE</Datatype>");
         }},
        {"DealAssumptions before ModelAssumptions", {"aus", "uk", "ukp"},
         [](Deal&, Config& c) {
             const std::string text = c.Between("<DealAssumptions>", "</DealAssumptions>");
             // The section is taken out before it is put back. The other way round, this Replace
             // would find the new copy first and remove that, and the order would be as before.
             c.Replace(text, "");
             c.Replace("<ModelAssumptions>", text + "<ModelAssumptions>");
         }},
        {"two Assumptions elements", {"aus", "uk", "irl"},
         [](Deal&, Config& c) {
             // The group is closed after the line of aDateRun, together with ModelAssumptions and
             // Assumptions, and a second set is opened for the rest. The end tags already in the
             // text then close the second set, so the document stays well formed.
             c.Rewrite("(<Code>aDateRun</Code>[^\\n]*</Assumption>\\s*)(<Assumption>)",
                       "$1</AssumptionGroup></ModelAssumptions></Assumptions><Assumptions><ModelAssumptions>"
                       "<AssumptionGroup>$2");
         }},
        {"a Country's Code after its other children", {"ita", "irl", "nor"},
         [](Deal& d, Config& c) {
             const std::string code = "<Code>" + CountryOf(d.Example()) + "</Code>";
             // Anchored at the Country because elements of other kinds have a Code as well. The
             // Code is then put back directly before the Country's end tag, as its last child.
             c.Replace(code, "", "<Country>");
             c.Replace("</Country>", code + "</Country>");
         }},
    });
}

TEST(ConfigReading, OverridesThatAreNotAppliedAreNamed) {
    // An override that has no effect changes the run without a trace in the figures themselves, so
    // each case asks for a finding. The first is refused as well, and there the finding and the
    // Error record are both checked.
    RunCases({
        {"an override without IsOverridden", {"aus", "edw", "ltm"},
         [](Deal&, Config& c) {
             // The pattern needs the flag to be TRUE, so the override that loses it is one that
             // was being applied.
             c.Rewrite("(<Assumption><Code>[A-Za-z0-9_]+</Code>)<IsOverridden>TRUE</IsOverridden>", "$1",
                       "<AllowedToOverrideAssumptions>");
         },
         {},
         [](Deal&) {
             return std::vector<std::string>{": it has no IsOverridden: the override is not applied"};
         },
         // Each deal's overrides are ones the model requires.
         [](Deal&) { return std::string("UPDATE THESE ASSUMPTIONS:["); }},
        {"an override of a Matrix1DSpectrum", {"uk", "ita", "por"},
         [](Deal&, Config& c) {
             const std::string override =
                 "<Assumption><Code>aJRegions</Code><IsOverridden>TRUE</IsOverridden><Matrix1DSpectrum><Cell><IDX1>1"
                 "</IDX1><Value>1</Value></Cell></Matrix1DSpectrum></Assumption>";
             // Not each deal has overrides. One without the section gets it directly after
             // ModelAssumptions; otherwise the new override goes in front of those already there.
             if (c.Text().find("<AllowedToOverrideAssumptions>") != std::string::npos)
                 c.Replace("<AllowedToOverrideAssumptions>", "<AllowedToOverrideAssumptions>" + override);
             else
                 c.Replace("</ModelAssumptions>", "</ModelAssumptions><DealAssumptions><AllowedToOverrideAssumptions>" +
                                                      override + "</AllowedToOverrideAssumptions></DealAssumptions>");
         },
         {},
         [](Deal& d) {
             return std::vector<std::string>{
                 d.Country() + ", Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, assumption "
                               "aJRegions: a Matrix1DSpectrum is not overridden: its cells are ignored, the model's "
                               "spectra stand"};
         }},
        {"an Assumption whose Code is an attribute", {"ita", "ger"},
         [](Deal&, Config& c) {
             // Only the start tag changes, so the element's end tag still fits and the document
             // stays well formed. The date is still there to a reader's eye, but no longer as a
             // child element.
             c.Rewrite("<Assumption><Code>(aDateRun)</Code>", "<Assumption Code=\"$1\">");
         },
         {},
         [](Deal& d) {
             // One slip, three findings: the attribute that is not read, the Assumption left
             // without a Code, and the assumption the model then misses. The run is still expected
             // to end OK.
             return std::vector<std::string>{
                 d.Country() + ", " + kGroup + "/Assumption: attribute Code=\"aDateRun\" is not read: attributes are "
                               "never read, it is ignored",
                 d.Country() + ", " + kGroup + ", an Assumption element has no Code: it is ignored",
                 "assumption aDateRun is not in the configuration"};
         }},
    });
}

// ---- Duplicates ----

TEST(ConfigReading, TwoEntriesThatCannotBothBeRightAreRefused) {
    // These cases set `error` alone, so the run must end in the Error given here and must not log
    // OK.
    RunCases({
        {"two Results of one Code", {"uk", "irl", "ita"},
         [](Deal&, Config& c) { c.Replace(Result("rWAOLTV"), Result("rPoolBalance")); },
         {},
         {},
         [](Deal& d) {
             // The places 2 and 3 are part of the expected text, so rPoolBalance and rWAOLTV must
             // stay the second and third Result of MainResults in the examples tried.
             return "CONFIG," + d.Country() +
                    ", Model/Reports: MainResults/Result 2 and MainResults/Result 3 (counted from 1 in their sets) "
                    "have the same Code rPoolBalance: the deal result XML would show one report's figures under both; "
                    "give each Result a Code of its own";
         }},
        {"a calculated field given twice", {"uk", "irl", "ita"},
         [](Deal&, Config& c) {
             // The first calculated field is doubled in place, which makes the two copies entries
             // 1 and 2, the numbers the refusal below gives.
             const std::string first = c.Between("<Field>", "</Field>", "<CalculatedFields>");
             c.Replace(first, first + first, "<CalculatedFields>");
         },
         {},
         {},
         [](Deal& d) {
             // The folder still holds the slipped text at this point, as RunCases asks for the
             // error directly after that run. The Config needs a name of its own here: the match
             // below points into its text and would outlive a temporary.
             const Config written(e2e::ReadFile(d.Folder() / "config.xml"));
             const std::smatch code = written.Find("<Field><Code>([^<]*)</Code>", "<CalculatedFields>");
             return "CONFIG," + d.Country() + ", RunOptions/CalculatedFields: the calculated field " + code.str(1) +
                    " is given 2 times (entries 1 and 2, counted from 1): its column would be written twice and every "
                    "later column would stand in another's place; give each calculated field once";
         }},
        {"two list items of one name", {"ita", "uk", "irl"},
         [](Deal&, Config& c) {
             // The new item goes to the end of the list, so the one already named AAA remains the
             // earlier of the two, and its ID is the first that the search below finds.
             c.Replace("</Items></List>", "<Item><Name>AAA</Name><ID>9</ID></Item></Items></List>",
                       "<List><Code>lstStressScenarios</Code>");
         },
         {},
         {},
         [](Deal& d) {
             const Config written(e2e::ReadFile(d.Folder() / "config.xml"));
             const std::smatch id = written.Find("<Name>AAA</Name><ID>([0-9]+)</ID>", "<List><Code>lstStressScenarios</Code>");
             return "CONFIG," + d.Country() + ", Lists/List lstStressScenarios: two items are named AAA, of ID " +
                    id.str(1) + " and of ID 9: a text of the list would read as the later one only; give each item a "
                                "name of its own";
         }},
    });
}

TEST(ConfigReading, EntriesGivenTwiceAreNamedWithTheOneRead) {
    RunCases({
        {"a band whose ID is another band's", {"uk", "ita", "irl"},
         [](Deal&, Config& c) {
             // The first Spectrum of the text is changed apart from the document and put back
             // whole.
             const std::string spectrum = c.Between("<Spectrum>", "</Spectrum>");
             // The pattern takes two neighbouring items and gives the second the ID of the first:
             // bands of ID 1 and 2 become two bands of ID 1. Only the first such pair is changed;
             // otherwise the IDs further on would be changed as well.
             const std::string bands = std::regex_replace(
                 spectrum, std::regex("(<Item><Name>[^<]*</Name><ID>([0-9]+)</ID>(?:<[A-Za-z]+>[^<]*</[A-Za-z]+>)*</Item><Item><Name>[^<]*</Name><ID>)[0-9]+(</ID>)"),
                 "$1$2$3", std::regex_constants::format_first_only);
             // regex_replace returns the text unchanged when nothing matches, without any sign of
             // it. This check reports a spectrum whose form the pattern does not fit, which would
             // otherwise run unslipped.
             ASSERT_NE(bands, spectrum);
             c.Replace(spectrum, bands);
         },
         {},
         [](Deal&) { return std::vector<std::string>{"</ID> is the ID of the band ", " too: the values of both bands read as that ID"}; }},
        {"a value by omission given twice", {"uk", "irl", "por"},
         [](Deal&, Config& c) {
             // The two values differ so that the finding shows which entry was read: it must quote
             // 200, the later one.
             GiveValuesByOmission(c, ValueByOmission("loanBalCurr", "100") + ValueByOmission("loanBalCurr", "200"));
         },
         {},
         [](Deal& d) {
             return std::vector<std::string>{
                 d.Country() + ", Model/ValuesByOmission/ValueByOmission loanBalCurr: the Code loanBalCurr is given a "
                               "value by omission more than once: the last, <Value>200</Value>, is read"};
         }},
        {"a leaf of the run options written twice", {"ita", "aus", "ger"},
         [](Deal&, Config& c) { c.Rewrite("(<RunMode>[A-Za-z]*</RunMode>)", "$1$1"); },
         {},
         [](Deal& d) {
             // The text quotes StandardModel, so it holds for examples whose own RunMode is that;
             // both copies carry the same value.
             return std::vector<std::string>{d.Country() + ", RunOptions: it holds 2 RunModes: the last, "
                                                           "<RunMode>StandardModel</RunMode>, is read"};
         }},
    });
}

// ---- Values, tables and settings ----

TEST(ConfigReading, ValuesTablesAndSettingsThatTakeNoEffectAreNamed) {
    // The settings here are read as something other than what was written, or not at all. Each
    // must be named with what the run takes instead, and some of them also stop the run.
    RunCases({
        {"a value by omission that is not wholly a number", {"irl", "uk", "ita"},
         [](Deal&, Config& c) { GiveValuesByOmission(c, ValueByOmission("loanBalCurr", "0,015")); },
         {},
         [](Deal& d) {
             // A comma in place of the decimal point: 0,015 gives 0, as the number ends at the
             // comma. The value fills the empty cells of a whole column, hence the finding's last
             // words.
             return std::vector<std::string>{
                 d.Country() + ", Model/ValuesByOmission, Code loanBalCurr: <Value>0,015</Value> is not wholly a "
                               "number: it is read as 0, in each empty cell of the DECIMAL column"};
         }},
        {"a spectrum table's Cell without its Value", {"uk", "irl", "nor"},
         [](Deal&, Config& c) {
             // The second group begins directly after the Value, so the Cell keeps its index and
             // lower bound and loses the Value alone.
             c.Rewrite("(<Cell><IDX1>[0-9]+</IDX1><MinInclusive>[^<]*</MinInclusive>)<Value>[^<]*</Value>(</Cell>)",
                       "$1$2", "<Matrix1DSpectrum>");
         },
         {},
         [](Deal&) { return std::vector<std::string>{": the Cell has no Value: it is left out"}; }},
        {"a Cell of two IDX1 and two Values", {"uk", "irl"},
         [](Deal&, Config& c) {
             // Two neighbouring Cells become one with both pairs in it. The last of each is read,
             // so the first index no longer has a value, and the run is also expected to end in
             // the matrix index Error.
             c.Rewrite("<Cell><IDX1>([0-9]+)</IDX1><Value>([^<]*)</Value></Cell><Cell><IDX1>([0-9]+)</IDX1><Value>([^<]*)"
                       "</Value></Cell>",
                       "<Cell><IDX1>$1</IDX1><Value>$2</Value><IDX1>$3</IDX1><Value>$4</Value></Cell>", "<Matrix1D>");
         },
         {},
         [](Deal&) {
             return std::vector<std::string>{"IDX1s: the last, <IDX1>", "Values: the last, <Value>"};
         },
         [](Deal&) { return std::string("ASSUMPTION MatrixIndex,Assumption: "); }},
        {"a calculated override file without the fields it overrides", {"uk", "irl", "ita"},
         [](Deal&, Config& c) {
             c.Replace("</FileNameInput>", "</FileNameInput><FileNameCalculatedOverride>calc.csv</FileNameCalculatedOverride>");
         },
         {},
         [](Deal& d) {
             // Split before the file name, so that whatever path the program writes in front of
             // calc.csv is not part of the check.
             return std::vector<std::string>{
                 d.Country() + ", RunOptions/DataFiles/DataFile 1: FileNameCalculatedOverride ",
                 "calc.csv is not read: Model/OverriddenFields/CalculatedFields names no field of it"};
         }},
        {"an element of DataFiles that is no DataFile", {"uk", "ita", "irl"},
         [](Deal&, Config& c) { c.Replace("</DataFiles>", "<Note>second tape to come</Note></DataFiles>"); },
         {},
         [](Deal& d) {
             return std::vector<std::string>{d.Country() + ", RunOptions/DataFiles: element Note is not read: it is "
                                                           "ignored"};
         }},
        {"a chunk size with a thousands separator", {"uk", "ita", "aus"},
         [](Deal&, Config& c) { c.Rewrite("<PoolSizeThresholdGUI>[0-9]+</PoolSizeThresholdGUI>",
                                          "<PoolSizeThresholdGUI>300,000</PoolSizeThresholdGUI>"); },
         {},
         [](Deal&) {
             // The digits before the separator are what is read: 300,000 gives 300, a chunk size a
             // thousand times smaller than the one meant.
             return std::vector<std::string>{"General: <PoolSizeThresholdGUI>300,000</PoolSizeThresholdGUI> is not a "
                                             "whole number: it is read as 300"};
         }},
        {"a date of a two-digit year", {"uk", "irl"},
         [](Deal&, Config& c) {
             c.Rewrite("<Code>aDateRun</Code><Datatype>DATE</Datatype><Value>[^<]*</Value>",
                       "<Code>aDateRun</Code><Datatype>DATE</Datatype><Value>24-06-30</Value>");
         },
         {},
         [](Deal& d) {
             // The finding must show the date as it was understood, the year 24 and not 2024. The
             // `error` below returns an empty text, so the run must also end in an Error,
             // whichever it is.
             return std::vector<std::string>{d.Country() + ", " + kGroup + ", assumption aDateRun: <Value>24-06-30</Value> "
                                                                           "has a year of 2 digits: it is read as "
                                                                           "24-6-30, in the year 24"};
         },
         [](Deal&) { return std::string(); }},
        {"a table given as a Value", {"uk", "irl", "ita"},
         [](Deal&, Config& c) {
             // The spectrum is replaced by a plain Value while the Datatype before it stays. That
             // is why the finding names MATRIX1DSPECTRUM on both sides and tells them apart by "a
             // Value" and "a table".
             c.Replace(c.Between("<Matrix1DSpectrum>", "</Matrix1DSpectrum>", "<Code>aJRegions</Code>"), "<Value>1</Value>",
                       "<Code>aJRegions</Code>");
         },
         {},
         [](Deal& d) {
             return std::vector<std::string>{d.Country() + ", " + kGroup + ", assumption aJRegions is given as "
                                                                           "MATRIX1DSPECTRUM (a Value), the model reads "
                                                                           "it as MATRIX1DSPECTRUM (a table): it is "
                                                                           "ignored",
                                             "assumption aJRegions"};
         },
         [](Deal&) { return std::string(); }},
    });
}

// ---- The shape closed both ways ----

// The first table of tag `tag` after `after`, written in two: its first
// Cell in one element, the others in a second.
void SplitTable(Config& c, const std::string& tag, const std::string& after) {
    const std::string table = c.Between("<" + tag + ">", "</" + tag + ">", after);
    // The 7 is the length of "</Cell>", so the cut falls directly behind the first Cell. A table
    // of the Cells A, B and C becomes one holding A followed by one holding B and C, in the same
    // order.
    const std::size_t cut = table.find("</Cell>") + 7;
    c.Replace(table, table.substr(0, cut) + "</" + tag + "><" + tag + ">" + table.substr(cut), after);
}

TEST(ConfigReading, AnElementWhereATextStandsOrATextWhereElementsStandIsNamed) {
    // Where the run can tell what was meant, a case sets `meant` and `named` together: the slip
    // must be reported and the figures must still be those of the text meant. The text inside a
    // section is the exception, being named alone.
    RunCases({
        {"a field's ListCode written as an element", {"uk", "por"},
         [](Deal&, Config& c) {
             c.Replace("<ListCode>lstMortgageType</ListCode>", "<ListCode><Code>lstMortgageType</Code></ListCode>",
                       "<Code>loanMortgageType</Code>");
         },
         [](Deal&, Config&) {},
         [](Deal& d) {
             return std::vector<std::string>{
                 d.Country() + ", RezaDedi/FieldsAndBaseValidation/Field loanMortgageType/ListCode: ListCode holds the "
                               "element <Code>lstMortgageType</Code> where its text stands: it is read as "
                               "<ListCode>lstMortgageType</ListCode>"};
         }},
        {"the loan selected written as an element", {"uk", "ger"},
         [](Deal&, Config& c) {
             c.Replace("</RunOptions>", "<AuditMode><LoansSelected><Line>3</Line></LoansSelected></AuditMode></RunOptions>");
         },
         [](Deal&, Config& c) {
             // The text meant adds the section too, so both runs select a loan. Compared with the
             // deal as written, the selection itself could show as a difference.
             c.Replace("</RunOptions>", "<AuditMode><LoansSelected>3</LoansSelected></AuditMode></RunOptions>");
         },
         [](Deal& d) {
             return std::vector<std::string>{d.Country() + ", RunOptions/AuditMode/LoansSelected: LoansSelected holds "
                                                           "the element <Line>3</Line> where its text stands: it is "
                                                           "read as <LoansSelected>3</LoansSelected>"};
         }},
        {"two elements where a text stands", {"uk", "ger"},
         [](Deal&, Config& c) {
             // A single element can be taken for the text it holds, but two leave open which was
             // meant. Both are ignored, so the text meant is an empty LoansSelected.
             c.Replace("</RunOptions>",
                       "<AuditMode><LoansSelected><Line>3</Line><Line>4</Line></LoansSelected></AuditMode></RunOptions>");
         },
         [](Deal&, Config& c) { c.Replace("</RunOptions>", "<AuditMode><LoansSelected/></AuditMode></RunOptions>"); },
         [](Deal& d) {
             return std::vector<std::string>{d.Country() + ", RunOptions/AuditMode/LoansSelected: element Line is not "
                                                           "read: LoansSelected holds a text, not elements: it is "
                                                           "ignored"};
         }},
        {"an external table's file written without File", {"ger", "us"},
         [](Deal&, Config& c) {
             // The file name is left standing directly in ExternalSource. The Datatype serves as
             // the anchor, so the source changed belongs to a MAP1D table.
             c.Rewrite("<ExternalSource><File>([^<]*)</File></ExternalSource>", "<ExternalSource>$1</ExternalSource>",
                       "<Datatype>MAP1D</Datatype>");
         },
         [](Deal&, Config&) {},
         [](Deal&) {
             return std::vector<std::string>{"/ExternalSource: ExternalSource holds the text ",
                                             " where its File stands: it is read as <File>"};
         }},
        {"a text inside a section", {"uk", "ger"},
         [](Deal&, Config& c) { c.Replace("<StressScenarios>", "<StressScenarios>AAA only"); },
         {},
         [](Deal& d) {
             return std::vector<std::string>{d.Country() + ", RunOptions/StressScenarios: the text AAA only is not "
                                                           "read: StressScenarios holds elements, not a text: it is "
                                                           "ignored"};
         }},
    });
}

TEST(ConfigReading, ASectionWrittenTwiceIsReadWholeByEveryReaderAndTheWriter) {
    // The first two cases split a section and expect silence and the clean figures. The others put
    // something that disagrees beside a table, and must be named with the part that is read.
    RunCases({
        // The deal result XML carries every List of both copies.
        {"Lists written in two", {"uk", "ger"},
         [](Deal&, Config& c) { c.Rewrite("</List>(\\s*)<List>", "</List></Lists>$1<Lists><List>", "<Lists>"); }},
        {"a table written in two parts", {"uk", "ger"},
         [](Deal&, Config& c) { SplitTable(c, "Matrix1D", "<Datatype>MATRIX1D</Datatype>"); }},
        {"a stale copy of a table after it", {"uk", "ger"},
         [](Deal&, Config& c) {
             const std::string table = c.Between("<Matrix1D>", "</Matrix1D>", "<Datatype>MATRIX1D</Datatype>");
             // The copy has the same Cells with 9 for each Value and stands after the original, so
             // each index is given twice and the 9 is the one read. The figures are not those of
             // the deal, and the case does not compare them.
             c.Replace(table, table + std::regex_replace(table, std::regex("<Value>[^<]*</Value>"), "<Value>9</Value>"),
                       "<Datatype>MATRIX1D</Datatype>");
         },
         {},
         [](Deal&) { return std::vector<std::string>{", Cell [", "] is given 2 times: the last, <Value>9</Value>, is read"}; }},
        {"a table of another kind beside it", {"uk", "ger"},
         [](Deal&, Config& c) {
             // The Map1D goes in front of the Matrix1D because the last table is the one read. The
             // deal's own table still counts, so the unedited deal is the text meant.
             c.Replace("<Datatype>MATRIX1D</Datatype><Matrix1D>",
                       "<Datatype>MATRIX1D</Datatype><Map1D><KeyValue><Key1>a</Key1><Value>1</Value></KeyValue></Map1D>"
                       "<Matrix1D>");
         },
         [](Deal&, Config&) {},
         [](Deal&) {
             return std::vector<std::string>{": it holds a Map1D and a Matrix1D: the last, the Matrix1D, is read, the "
                                             "Map1D is ignored"};
         }},
    });
}

// The US deal's product variant, which the model section reads, is the
// deal section's: the one reader of the overrides, by its rule, in the run's
// Country alone.
TEST(ConfigReading, TheDealsOverridesAreReadByTheOneReader) {
    const auto overrides = [](Config& c, const std::string& assumptions) {
        // The section must already be in the text, so the US cases call usDeal first. The new
        // overrides go in at its front, in the order given.
        c.Replace("<AllowedToOverrideAssumptions>", "<AllowedToOverrideAssumptions>" + assumptions);
    };
    const auto runType = [](const std::string& flag, const std::string& value) {
        return "<Assumption><Code>aRunType</Code><IsOverridden>" + flag + "</IsOverridden><Value>" + value +
               "</Value></Assumption>";
    };
    const auto usDeal = [](Config& c) {
        // Adds an empty section to a deal that has none and leaves others alone, so it can be
        // called without knowing which kind the example is.
        if (c.Text().find("<DealAssumptions>") == std::string::npos)
            c.Replace("</ModelAssumptions>", "</ModelAssumptions><DealAssumptions><AllowedToOverrideAssumptions>"
                                             "</AllowedToOverrideAssumptions></DealAssumptions>");
    };
    // The example is of the prime variant (its names end in _P): a model
    // section of another variant takes the deal's override of US_P.
    const auto nonPrimeModel = [](Config& c) {
        // The ListCode is part of the text replaced, so this reaches the model's definition and
        // not an override that runType writes, which has no ListCode.
        c.Replace("<ListCode>lstRunType</ListCode><Value>US_P</Value>", "<ListCode>lstRunType</ListCode><Value>US_NP</Value>");
    };
    // The cases capture the helpers above by reference. That holds because RunCases calls them
    // before this test body ends.
    RunCases({
        {"two overrides of the variant, the last of the deal's own", {"us"},
         [&](Deal&, Config& c) {
             usDeal(c);
             // The override to be ignored comes first and names another variant, so a reader that
             // took the first would run US_NP and its figures would differ from those of US_P.
             overrides(c, runType("TRUE", "US_NP") + runType("TRUE", "US_P"));
         },
         [&](Deal&, Config& c) {
             usDeal(c);
             overrides(c, runType("TRUE", "US_P"));
         },
         [](Deal&) {
             return std::vector<std::string>{"assumption aRunType: it is given by 2 Assumption elements: the last, "
                                             "<Value>US_P</Value>, is read"};
         }},
        {"an override of the variant that is True", {"us"},
         [&](Deal&, Config& c) {
             // The model section must be of another variant here. If it already said US_P, an
             // override that was ignored because of its "True" would give the same figures, and
             // the case would show nothing.
             nonPrimeModel(c);
             usDeal(c);
             overrides(c, runType("True", "US_P"));
         },
         [&](Deal&, Config& c) {
             nonPrimeModel(c);
             usDeal(c);
             overrides(c, runType("TRUE", "US_P"));
         }},
        {"an override in a Country the run passes over", {"us", "uk"},
         [&](Deal&, Config& c) {
             // The second Country holds nothing but an override of the variant. The case sets no
             // `meant` or `named`, so the run must pass over it in silence and keep the figures of
             // the deal as written.
             c.Replace("</Country>", "</Country><Country><Code>NED</Code><Model><Assumptions><DealAssumptions>"
                                     "<AllowedToOverrideAssumptions>" + runType("TRUE", "US_AltA") +
                                         "</AllowedToOverrideAssumptions></DealAssumptions></Assumptions></Model>"
                                         "</Country>");
         }},
    });
}

TEST(ConfigReading, KnownTextsThatTakeNoEffectAreNamed) {
    RunCases({
        {"a calculated field of no column", {"por", "ltm"},
         [](Deal& d, Config& c) {
             // The two examples have different calculated fields, so each gets a near miss of one
             // of its own: cMDl ends in a small L where the column has a capital I, and
             // cNetProceeds lacks the last letter.
             if (d.Example() == "por")
                 c.Replace("<Code>cMDI</Code>", "<Code>cMDl</Code>", "<CalculatedFields>");
             else
                 c.Replace("<Code>cNetProceedst</Code>", "<Code>cNetProceeds</Code>", "<CalculatedFields>");
         },
         {},
         [](Deal& d) {
             // Must repeat the spelling the slip wrote for the same example, since the finding
             // quotes it.
             const std::string code = d.Example() == "por" ? "cMDl" : "cNetProceeds";
             return std::vector<std::string>{d.Country() + ", RunOptions/CalculatedFields/Field " + code + ": <Code>" +
                                             code + "</Code> names no calculated column: it is not written"};
         }},
        {"a bound in a Cell of a table that is no spectrum", {"uk", "ger"},
         [](Deal&, Config& c) {
             // The bound goes into the first Cell of a plain matrix directly after its index. Only
             // spectra have bands, so it is named and ignored.
             c.Rewrite("<Datatype>MATRIX1D</Datatype><Matrix1D><Cell><IDX1>([0-9]+)</IDX1>",
                       "<Datatype>MATRIX1D</Datatype><Matrix1D><Cell><IDX1>$1</IDX1><MinInclusive>0.5</MinInclusive>");
         },
         {},
         [](Deal&) {
             return std::vector<std::string>{
                 "<MinInclusive>0.5</MinInclusive> is not read: a MATRIX1D has no bands, it is ignored"};
         }},
        {"an argument's Operator without Args", {"uk", "ger"},
         [](Deal&, Config& c) {
             // The Operator is put on an argument that is a single Var. There is nothing beneath
             // it to combine, so it cannot change the figure, and the finding has to say so.
             c.Replace("<Arg><Var>loanBalCurr</Var></Arg>", "<Arg><Operator>*</Operator><Var>loanBalCurr</Var></Arg>",
                       Result("rPoolBalance"));
         },
         {},
         [](Deal& d) {
             return std::vector<std::string>{
                 d.Country() + ", Model/Reports/MainResults/Result rPoolBalance/Calculations/Calculation value/Args/Arg: "
                               "<Operator>*</Operator> is not read: the Arg holds no Args for it to apply to, it is "
                               "ignored"};
         }},
        {"an override's Datatype and ListCode", {"uk", "ltm"},
         [](Deal&, Config& c) {
             // Only white space may stand between the section's start and the Assumption, so it is
             // the first override that gets the two extra children.
             c.Rewrite("(<AllowedToOverrideAssumptions>\\s*<Assumption><Code>[A-Za-z]+</Code>)",
                       "$1<Datatype>TEXT</Datatype><ListCode>lstStressScenarios</ListCode>");
         },
         {},
         [](Deal&) {
             // The first text stops at "as " because the type that follows is the one of the
             // deal's own assumption and differs between the examples.
             return std::vector<std::string>{"<Datatype>TEXT</Datatype> is not read: an override is read as the model's "
                                             "assumption is, as ",
                                             "<ListCode>lstStressScenarios</ListCode> is not read: "};
         }},
        // Each element of an Arg is an argument: two in one Arg are two
        // arguments, as in two Args.
        {"two Assumption arguments in one Arg", {"aus"},
         [](Deal&, Config& c) {
             // The slip leaves both arguments in one Arg, while the text meant below closes the
             // Arg between them. The two documents differ in their tags and not just in blanks, so
             // the case sets dealFiguresOnly as its last field.
             c.Replace("<Assumption>aCustomText1</Assumption>",
                       "<Assumption>aCustomText1</Assumption><Assumption>aSensitivityGenworthOrig</Assumption>");
         },
         [](Deal&, Config& c) {
             c.Replace("<Assumption>aCustomText1</Assumption></Arg>",
                       "<Assumption>aCustomText1</Assumption></Arg><Arg><Assumption>aSensitivityGenworthOrig"
                       "</Assumption></Arg>");
         },
         {},
         {},
         true},
    });
}

// ---- Messages that name what was written ----

TEST(ConfigReading, RefusalsNameWhatWasWritten) {
    RunCases({
        {"a Country Code in another letter case", {"irl", "uk", "ita"},
         [](Deal& d, Config& c) {
             const std::string code = CountryOf(d.Example());
             std::string lower = code;
             // Starts at the second letter, so IRL becomes Irl and UK becomes Uk.
             std::transform(lower.begin() + 1, lower.end(), lower.begin() + 1, [](unsigned char ch) { return std::tolower(ch); });
             c.Replace("<Code>" + code + "</Code>", "<Code>" + lower + "</Code>", "<Country>");
         },
         {},
         {},
         [](Deal& d) {
             // The same lowering as in the slip: the refusal quotes the Code as it was written,
             // not in capitals.
             std::string lower = CountryOf(d.Example());
             std::transform(lower.begin() + 1, lower.end(), lower.begin() + 1, [](unsigned char ch) { return std::tolower(ch); });
             return "model code 255 is not available (the Country's <Code>" + lower +
                    "</Code> names no model: Codes are written in capitals, such as UK, IRL, NED)";
         }},
        {"a chunk size below the tape of a model that reads it in one chunk", {"aus"},
         [](Deal&, Config& c) {
             // 25 is below the 30 loans that LoansOf gives this example, so the tape does not fit
             // in one chunk.
             c.Rewrite("<PoolSizeThresholdGUI>[0-9]+</PoolSizeThresholdGUI>", "<PoolSizeThresholdGUI>25</PoolSizeThresholdGUI>");
         },
         {},
         {},
         [](Deal&) {
             // The 30 in this text is the loan count from LoansOf and the 25 is the threshold
             // written above. A change of either has to be made here too.
             return std::string("Cannot process more than 300000 loans in one file: the model reads its tape as one "
                                "chunk, and the tape holds 30 loans, more than General/PoolSizeThresholdGUI 25; give "
                                "PoolSizeThresholdGUI at least the tape's loan count");
         }},
    });
}

}  // namespace
}  // namespace lumorun_config_reading
