// The slips of a configuration's values, end to end on the UK, Spanish and
// South African fixtures: each slip is either read as the value meant,
// giving the figures of the configuration written without it, or named in
// the debug log with its place and what the run takes instead and counted on
// standard error, or it ends the run with an Error that names it. Never other
// figures with an OK log and nothing said.
//
// LUMO_TEST_LUMORUN runs another build of lumorun on the same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_model.h"

// The sources of the test program are compiled in batches: the helpers
// here keep to a namespace of their own.
namespace lumorun_config_slips {
namespace {

namespace fs = std::filesystem;
using e2e::SplitLines;

const std::string kLumorun = [] {
    const char* chosen = std::getenv("LUMO_TEST_LUMORUN");
    return chosen && *chosen ? std::string(chosen) : std::string(LUMORUN_EXE);
}();

using Edits = std::vector<std::pair<std::string, std::string>>;

// The kinds of slip, each a test of its own on every model.
enum class Kind { kBlanks, kNumbers, kDates, kListValues, kTables, kShapes };

struct Slip {
    std::string what;
    // The edits of the fixture's configuration that make the slip.
    Edits slip;
    // A slip read as the value meant: the edits whose run it must equal
    // (none: the fixture's configuration itself). Only when it is named by
    // nothing.
    Edits same{};
    // The Warning records it adds, counted as values not read as written,
    // and those counted as assumptions left out.
    std::vector<std::string> values{};
    std::vector<std::string> absent{};
    // The Error record the run ends with; empty when it ends OK.
    std::string error{};
    // The run ends before the names of the configuration are reported: it
    // reports none, not even the fixture's own.
    bool endsBeforeReport = false;
    Kind kind = Kind::kBlanks;
    // A variant of a slip that the other cases show on every model: tried
    // on the first model only, to keep the runs few.
    bool firstModelOnly = false;
    // The Warning records of the pool figures that are no finite numbers.
    std::vector<std::string> figures{};
    // The deal result XML copies the edited text as it is written: only its
    // figures are compared.
    bool dealCopiesText = false;
};

using e2e::WarningTexts;

// The texts of `of` that `minus` does not hold, each as often as it is
// missing there, sorted.
std::vector<std::string> Without(std::vector<std::string> of, std::vector<std::string> minus) {
    std::sort(of.begin(), of.end());
    std::sort(minus.begin(), minus.end());
    std::vector<std::string> rest;
    std::set_difference(of.begin(), of.end(), minus.begin(), minus.end(), std::back_inserter(rest));
    return rest;
}

// The lines standard error carries for these counts (config/name_findings.h).
std::string SummaryLine(std::size_t names, std::size_t values, std::size_t absent, std::size_t figures) {
    const auto counted = [](std::size_t n, const std::string& one, const std::string& many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::vector<std::string> clauses;
    if (names > 0) clauses.push_back(counted(names, "name", "names") + " in config.xml took no effect");
    if (values > 0)
        clauses.push_back(counted(values, "value", "values") + (clauses.empty() ? " in config.xml" : "") +
                          (values == 1 ? " is" : " are") + " not read as written");
    if (absent > 0)
        clauses.push_back((clauses.empty() ? "config.xml" : "it") + std::string(" leaves out ") +
                          counted(absent, "assumption", "assumptions") + " the model reads");
    std::string lines;
    for (std::size_t i = 0; i < clauses.size(); ++i)
        lines += (i == 0 ? "" : i + 1 == clauses.size() ? " and " : ", ") + clauses[i];
    if (!clauses.empty())
        lines += ": run with -dlog true to list " + std::string(names + values + absent == 1 ? "it" : "them") + "\n";
    if (figures > 0)
        lines += counted(figures, "pool figure of the deal result XML is not a finite number",
                         "pool figures of the deal result XML are not finite numbers") +
                 ": run with -dlog true to list " + (figures == 1 ? "it" : "them") + "\n";
    return lines;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The text of the element of a configuration that starts with `open` and
// ends with the first `close` after it.
std::string ElementText(const std::string& config, const std::string& open, const std::string& close) {
    const std::size_t start = config.find(open);
    EXPECT_NE(start, std::string::npos) << open;
    if (start == std::string::npos) return open;
    const std::size_t end = config.find(close, start);
    return config.substr(start, end + close.size() - start);
}

// The edit of `element` that replaces `from` in it by `to`.
std::pair<std::string, std::string> Within(const std::string& element, const std::string& from, const std::string& to) {
    std::string edited = element;
    const std::size_t at = edited.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << element;
    if (at != std::string::npos) edited.replace(at, from.size(), to);
    return {element, edited};
}

// What one model's fixture gives the slips to work on.
struct Elements {
    std::string country;
    // The names and assumptions the fixture's own run reports and counts.
    std::size_t names = 0, absent = 0;
    // A DECIMAL assumption the figures depend on, its Value as written and
    // another value.
    std::string decimal, decimalValue, decimalOther;
    // aDateRun as written, another date of the run, month-13 and month-0
    // texts with the dates they roll over to, what the model's list says of
    // day number 0 and the Error the run then ends with (empty: none).
    std::string date, dateOther, month13, month13Read, month0, month0Read, dateNote, dateError;
    // A LIST value the figures depend on: the element's text before its
    // Value, its Value as the template writes it and as it reads, an item
    // of its list other than the first with its ID, the list and its first
    // item, and the place of the element.
    std::string listElement, listValue, listValueRead, listOther, listOtherId, listCode, listFirst, listPlace;
    // A model element's LIST value with its ListCode, and the first list of
    // Lists with its first item.
    std::string listCodeElement, firstList, firstListItem;
    // A Matrix2D the figures depend on, whose Cell [2][1] follows a Cell
    // [1][n], and that Cell's Value.
    std::string table, tableCellValue;
    // A table whose Cell `readCell` (written with IDX1, a single digit,
    // first) the fixture's loans read.
    std::string readTable, readCell;
    // A Matrix2D of three rows or more, the Cells of its second row and its
    // number of rows.
    std::string rowTable, rowTableRow2;
    int rowTableRows = 0;
    // A Matrix1D indexed by scenario value.
    std::string scenarioTable;
    // A spectrum of Lists, its second item's name, ID and bound, and the
    // first item's bound.
    std::string spectrum, spectrumItemName, spectrumItemId, spectrumBound, spectrumFirstBound;
    // The places of the LIST values that name `listOther`, which a list
    // without that item leaves naming nothing.
    std::vector<std::string> listOtherUsers{};
    // The pool figures that a DECIMAL of NaN leaves no finite number.
    std::vector<std::string> nanFigures{};
};

// Each slip of the configuration's values on the fixture `e` describes, as
// edits of its configuration `config`.
std::vector<Slip> Slips(const Elements& e, const std::string& config) {
    const std::string model = "Country " + e.country + ", Model/Assumptions/ModelAssumptions/AssumptionGroup, assumption ";
    const std::string decimal = "<Code>" + e.decimal + "</Code><Datatype>DECIMAL</Datatype>";
    const std::string decimalValue = decimal + "<Value>" + e.decimalValue + "</Value>";
    const auto decimalAs = [&](const std::string& text) {
        return Edits{{decimalValue, decimal + "<Value>" + text + "</Value>"}};
    };
    const auto decimalSlip = [&](const std::string& text, const std::string& says) {
        return model + e.decimal + ": <Value>" + text + "</Value> " + says;
    };
    const std::string date = "<Code>aDateRun</Code><Datatype>DATE</Datatype>";
    const std::string dateValue = date + "<Value>" + e.date + "</Value>";
    const auto dateAs = [&](const std::string& text) { return Edits{{dateValue, date + "<Value>" + text + "</Value>"}}; };
    const auto noDate = [&](const std::string& text) {
        return Slip{"the date " + text,
                    dateAs(text),
                    {},
                    {model + "aDateRun: <Value>" + text +
                     "</Value> is not a date (year-month-day): it is read as no date (day number 0), as if it were "
                     "left out: " +
                     e.dateNote},
                    {},
                    e.dateError};
    };
    const std::string listValue = e.listElement + "<Value>" + e.listValue + "</Value>";
    const auto listAs = [&](const std::string& text) {
        return Edits{{listValue, e.listElement + "<Value>" + text + "</Value>"}};
    };
    const std::string list = ElementText(config, "<List><Code>" + e.listCode + "</Code>", "</List>");
    const std::string listItem = "<Name>" + e.listOther + "</Name><ID>" + e.listOtherId + "</ID>";
    const std::string listsPlace = "Country " + e.country + ", Lists/List " + e.listCode;

    const std::string table = ElementText(config, "<Code>" + e.table + "</Code><Datatype>", "</Assumption>");
    const std::string cell = "<Cell><IDX1>2</IDX1><IDX2>1</IDX2><Value>" + e.tableCellValue + "</Value></Cell>";
    const std::string cellValue = "<Value>" + e.tableCellValue + "</Value>";
    const std::string cellPlace = model + e.table + ", Cell [2][1]";
    const auto cellAs = [&](const std::string& text) { return Edits{Within(table, cell, text)}; };
    const std::string readTable = ElementText(config, "<Code>" + e.readTable + "</Code><Datatype>", "</Assumption>");

    const std::string spectrum = ElementText(config, "<Spectrum><Code>" + e.spectrum + "</Code>", "</Spectrum>");
    const std::string item = "<Name>" + e.spectrumItemName + "</Name><ID>" + e.spectrumItemId +
                             "</ID><MinInclusive>" + e.spectrumBound + "</MinInclusive>";
    const std::string spectrumPlace = "Country " + e.country + ", Lists/Spectrum " + e.spectrum;
    const std::string itemPlace = spectrumPlace + "/Items/Item " + e.spectrumItemName;
    const auto itemAs = [&](const std::string& text) { return Edits{Within(spectrum, item, text)}; };

    // The scenario table with every IDX1 one lower.
    const std::string scenarios = ElementText(config, "<Code>" + e.scenarioTable + "</Code><Datatype>", "</Assumption>");
    std::string fromZero;
    {
        const std::regex index("<IDX1>(\\d+)</IDX1>");
        auto from = scenarios.cbegin();
        for (std::sregex_iterator it(scenarios.begin(), scenarios.end(), index), last; it != last; ++it) {
            fromZero.append(from, (*it)[0].first);
            fromZero += "<IDX1>" + std::to_string(std::stoi((*it)[1]) - 1) + "</IDX1>";
            from = (*it)[0].second;
        }
        fromZero.append(from, scenarios.cend());
    }
    const std::string listCodeName =
        e.listCodeElement.substr(6, e.listCodeElement.find("</Code>") - 6);

    // The kind of each slip and whether its case is a variant.
    const auto kind = [](Kind k, std::vector<Slip> slips) {
        for (Slip& slip : slips) slip.kind = k;
        return slips;
    };
    const auto variant = [](Slip slip) {
        slip.firstModelOnly = true;
        return slip;
    };
    const std::string mixedKind =
        spectrum.find("<MinInclusive>", spectrum.find(item) + item.size()) == std::string::npos ? "MinExclusive"
                                                                                                  : "MinInclusive";
    std::vector<std::vector<Slip>> kinds = {
        kind(Kind::kBlanks,
             {
                 {"a comment before a DECIMAL value",
                  decimalAs("<!-- " + e.decimalOther + " until 2023 -->" + e.decimalValue)},
                 variant({"a comment before a Code",
                          {{decimalValue, "<Code><!-- was aX -->" + e.decimal + "</Code><Datatype>DECIMAL</Datatype><Value>" +
                                              e.decimalValue + "</Value>"}}}),
                 {"a comment before a DATE value", dateAs("<!-- " + e.dateOther + " -->" + e.date)},
                 {"a DATE value pretty-printed over lines", dateAs("\r\n          " + e.date + "\r\n        ")},
                 {"a LIST value with a blank after it", listAs(e.listOther + " "), listAs(e.listOther)},
                 variant({"a LIST value on a line of its own", listAs("\n  " + e.listOther + "\n"), listAs(e.listOther)}),
                 {"a comment before a LIST value", listAs("<!-- " + e.listFirst + " -->" + e.listOther),
                  listAs(e.listOther)},
                 [&] {
                     Slip slip{"a list item's Name with blanks around it",
                               {Within(list, "<Name>" + e.listOther + "</Name>", "<Name> " + e.listOther + "\n</Name>"),
                                listAs(e.listOther)[0]},
                               listAs(e.listOther)};
                     slip.dealCopiesText = true;
                     return slip;
                 }(),
                 {"a comment before a table cell's Value",
                  {Within(readTable, e.readCell, e.readCell.substr(0, e.readCell.find("<Value>") + 7) + "<!-- 0.9 -->" +
                                                 e.readCell.substr(e.readCell.find("<Value>") + 7))}},
                 variant({"a comment before an IDX", {Within(readTable, e.readCell, "<Cell><IDX1><!-- 3 -->" +
                                                                                    e.readCell.substr(12))}}),
             }),
        kind(Kind::kNumbers,
             {
                 {"a decimal comma", decimalAs(e.decimalOther + ",5"), {},
                  {decimalSlip(e.decimalOther + ",5", "is not wholly a number: it is read as " + e.decimalOther)}},
                 variant({"a thousands separator", decimalAs("12,570"), {},
                          {decimalSlip("12,570", "is not wholly a number: it is read as 12")}}),
                 variant({"a Unicode minus", decimalAs("\u2212" + e.decimalOther), {},
                          {decimalSlip("\u2212" + e.decimalOther, "is not a number: it is read as 0")}}),
                 variant({"a hexadecimal number", decimalAs("0x10"), {},
                          {decimalSlip("0x10", "is not wholly a number: it is read as 0")}}),
                 variant({"a blank between thousands", decimalAs("61 000"), {},
                          {decimalSlip("61 000", "is not wholly a number: it is read as 61")}}),
                 variant({"a per cent sign", decimalAs("0.5%"), {},
                          {decimalSlip("0.5%", "is not wholly a number: it is read as 0.5")}}),
                 [&] {
                     Slip slip{"NaN", decimalAs("NaN"), {}, {decimalSlip("NaN", "is not a finite number: it is read as nan")}};
                     slip.figures = e.nanFigures;
                     return slip;
                 }(),
                 variant({"inf", decimalAs("inf"), {}, {decimalSlip("inf", "is not a finite number: it is read as inf")}}),
                 {"an empty DECIMAL value", decimalAs(""), {}, {}, {model + e.decimal + ": its Value is empty: it is read as 0"}},
                 {"a table cell not wholly a number",
                  cellAs("<Cell><IDX1>2</IDX1><IDX2>1</IDX2><Value>0,5</Value></Cell>"), {},
                  {cellPlace + ": <Value>0,5</Value> is not wholly a number: it is read as 0"}},
                 variant({"an index not wholly a whole number",
                          cellAs("<Cell><IDX1>2.0</IDX1><IDX2>1</IDX2>" + cellValue + "</Cell>"), {},
                          {cellPlace + ": <IDX1>2.0</IDX1> is not a whole number: it is read as 2"}}),
             }),
        kind(Kind::kDates,
             {
                 noDate("2020-06-31"),
                 variant(noDate("30/06/2020")),
                 variant(noDate("20200630")),
                 noDate(e.date + "T00:00:00"),
                 {"a month 13", dateAs(e.month13), {},
                  {model + "aDateRun: <Value>" + e.month13 + "</Value> has no month 13: it is read as " + e.month13Read}},
                 variant({"a month 0", dateAs(e.month0), {},
                          {model + "aDateRun: <Value>" + e.month0 + "</Value> has no month 0: it is read as " +
                           e.month0Read}}),
             }),
        kind(Kind::kListValues,
             {
                 {"a LIST value in another letter case", listAs(Lower(e.listOther)), {},
                  {e.listPlace + ": <Value>" + Lower(e.listOther) + "</Value> names no item of " + e.listCode +
                   ": it is read as its first item, " + e.listFirst + " (the item " + e.listOther +
                   " differs only in letter case)"}},
                 variant({"a LIST value of no item", listAs(e.listOther + "X"), {},
                          {e.listPlace + ": <Value>" + e.listOther + "X</Value> names no item of " + e.listCode +
                           ": it is read as its first item, " + e.listFirst}}),
                 [&] {
                     Slip slip{"a ListCode that names no list",
                               {Within(e.listCodeElement, "</ListCode>", "X</ListCode>")},
                               {},
                               {model + listCodeName + ": <ListCode>" + e.listCode +
                                "X</ListCode> names no list of Lists: the value is looked up in the first list, " +
                                e.firstList}};
                     // The first list may not name the value either.
                     if (e.firstList != e.listCode)
                         slip.values.push_back(model + listCodeName + ": <Value>" + e.listValueRead +
                                               "</Value> names no item of " + e.firstList +
                                               ": it is read as its first item, " + e.firstListItem);
                     return slip;
                 }(),
             }),
        kind(Kind::kTables,
             {
                 {"a missing cell", cellAs(""), {}, {cellPlace + " is missing: it reads 0"}},
                 {"a cell given twice", cellAs(cell + "<Cell><IDX1>2</IDX1><IDX2>1</IDX2><Value>0.5</Value></Cell>"), {},
                  {cellPlace + " is given 2 times: the last, <Value>0.5</Value>, is read"}},
                 {"a cell with two Values",
                  cellAs("<Cell><IDX1>2</IDX1><IDX2>1</IDX2>" + cellValue + "<Value>0.5</Value></Cell>"), {},
                  {cellPlace + ": it holds 2 Values: the last, <Value>0.5</Value>, is read"}},
                 // A Cell is read whole: its Value is stored at its own
                 // indexes wherever they stand, the figures of the Cell as
                 // the fixture writes it.
                 {"a cell's Value before its IDX1", cellAs("<Cell><IDX2>1</IDX2>" + cellValue + "<IDX1>2</IDX1></Cell>")},
                 {"a missing middle row",
                  {Within(ElementText(config, "<Code>" + e.rowTable + "</Code><Datatype>", "</Assumption>"),
                          e.rowTableRow2, "")},
                  {},
                  {},
                  {},
                  "ASSUMPTION MatrixIndex,Assumption: " + e.rowTable + ": no Cell gives IDX1 2:"
                  " the table is sized by the " +
                      std::to_string(e.rowTableRows - 1) + " values of IDX1 it gives, and IDX1 " +
                      std::to_string(e.rowTableRows) + " falls outside it",
                  true},
                 {"a scenario table numbered from 0",
                  {{scenarios, fromZero}},
                  {},
                  {model + e.scenarioTable +
                   ": IDX1 starts at 0, but IDX1 is a scenario's value, and the scenarios are numbered from 1: each "
                   "scenario reads the Cells of its own value, and the Cells of IDX1 0 are read by none"}},
                 {"an assumption given twice",
                  {{decimalValue,
                    decimalValue + "</Assumption><Assumption>" + decimal + "<Value>" + e.decimalOther + "</Value>"}},
                  {},
                  {model + e.decimal + ": it is given by 2 Assumption elements: the last, <Value>" + e.decimalOther +
                   "</Value>, is read"}},
             }),
        kind(Kind::kShapes,
             {
                 {"a spectrum whose bounds do not ascend",
                  itemAs("<Name>" + e.spectrumItemName + "</Name><ID>" + e.spectrumItemId +
                         "</ID><MinInclusive>-1</MinInclusive>"),
                  {},
                  {itemPlace + ": <MinInclusive>-1</MinInclusive> is not above " + e.spectrumFirstBound +
                   ", the bound of the item before it: the bands are searched in the order written, a value taking "
                   "the band before the first bound above it"}},
                 {"one MinExclusive among MinInclusive bounds",
                  itemAs("<Name>" + e.spectrumItemName + "</Name><ID>" + e.spectrumItemId + "</ID><MinExclusive>" +
                         e.spectrumBound + "</MinExclusive>"),
                  {},
                  {spectrumPlace + ": its bounds mix MinInclusive and MinExclusive: every bound is read as " +
                   mixedKind + ", the kind of the last one"}},
                 {"a band without its ID",
                  itemAs("<Name>" + e.spectrumItemName + "</Name><MinInclusive>" + e.spectrumBound + "</MinInclusive>"),
                  {},
                  {itemPlace + ": the item has no ID: it is left out, its values fall in the band before it"}},
                 {"a band without its bound",
                  itemAs("<Name>" + e.spectrumItemName + "</Name><ID>" + e.spectrumItemId + "</ID>"),
                  {},
                  {itemPlace + ": the item has no MinInclusive or MinExclusive: it is left out, its values fall in "
                               "the band before it"}},
                 [&] {
                     Slip slip{"a list item without its ID",
                               {Within(list, listItem, "<Name>" + e.listOther + "</Name>")},
                               {},
                               {listsPlace + "/Items/Item " + e.listOther +
                                ": the item has no ID: it is left out, and the text " + e.listOther +
                                " reads as the first item, " + e.listFirst}};
                     for (const std::string& user : e.listOtherUsers)
                         slip.values.push_back(user + ": <Value>" + e.listOther + "</Value> names no item of " +
                                               e.listCode + ": it is read as its first item, " + e.listFirst);
                     return slip;
                 }(),
             }),
    };
    std::vector<Slip> slips;
    for (std::vector<Slip>& some : kinds) slips.insert(slips.end(), some.begin(), some.end());
    return slips;
}

// Runs every slip of a fixture.
class ConfigSlips : public e2e::ModelFixture {
protected:
    ConfigSlips(const std::string& code, const Settings& own, std::vector<std::string> files)
        : ModelFixture(code, {"tape.csv"}, own), files_(std::move(files)) {}

    void RemoveFiles() {
        for (const std::string& name : files_) fs::remove(dir / name);
        fs::remove(dir / "log.csv");
    }

    // The files of a run of `edits` of the fixture's configuration with the
    // debug log, its Warning texts after them.
    std::vector<std::string> DebugRun(const std::string& clean, const Edits& edits) {
        config = Edited(clean, edits);
        e2e::WriteFile(dir / "config.xml", Filled(config));
        RemoveFiles();
        const e2e::RunResult r = e2e::Run(kLumorun, {"config.xml", "log.csv", "-dlog", "true"}, dir.path());
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        std::vector<std::string> texts = ReadAll(files_);
        const std::vector<std::string> warnings = WarningTexts(Read("log.csv"));
        texts.insert(texts.end(), warnings.begin(), warnings.end());
        return texts;
    }

    std::string Filled(std::string text) const {
        for (const auto& [key, value] : settings)
            for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
        return text;
    }

    static std::string Edited(std::string text, const Edits& edits) {
        for (const auto& [from, to] : edits) {
            const std::size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return text;
    }

    // Every slip of `kind` on the fixture `e` describes; `variants`: its
    // variants too.
    void RunSlips(const Elements& e, Kind kind, bool variants) {
        const std::string clean = config;
        const std::vector<std::string> cleanRun = DebugRun(clean, {});
        ASSERT_NE(Read("log.csv").find(",Info,main,129,OK"), std::string::npos) << Read("log.csv");
        const std::vector<std::string> cleanFiles(cleanRun.begin(), cleanRun.begin() + static_cast<long>(files_.size()));
        const std::vector<std::string> cleanWarnings(cleanRun.begin() + static_cast<long>(files_.size()), cleanRun.end());
        std::map<Edits, std::vector<std::string>> sameRuns;
        for (const Slip& s : Slips(e, clean)) {
            if (s.kind != kind || (s.firstModelOnly && !variants)) continue;
            SCOPED_TRACE(e.country + ": " + s.what);
            // With the debug log: each finding with its place, and the
            // figures of the configuration meant where nothing is named.
            const std::vector<std::string> run = DebugRun(clean, s.slip);
            const std::string log = Read("log.csv");
            const std::vector<std::string> files(run.begin(), run.begin() + static_cast<long>(files_.size()));
            const std::vector<std::string> warnings(run.begin() + static_cast<long>(files_.size()), run.end());
            std::vector<std::string> expected = s.values;
            expected.insert(expected.end(), s.absent.begin(), s.absent.end());
            expected.insert(expected.end(), s.figures.begin(), s.figures.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(Without(warnings, cleanWarnings), expected);
            if (!s.error.empty()) {
                EXPECT_NE(log.find(",Error," + s.error), std::string::npos) << log;
            } else {
                EXPECT_NE(log.find(",Info,main,129,OK"), std::string::npos) << log;
                EXPECT_EQ(Without(cleanWarnings, warnings), std::vector<std::string>{});
            }
            if (s.error.empty() && expected.empty()) {
                if (!s.same.empty() && sameRuns.count(s.same) == 0) {
                    const std::vector<std::string> same = DebugRun(clean, s.same);
                    sameRuns[s.same].assign(same.begin(), same.begin() + static_cast<long>(files_.size()));
                }
                const std::vector<std::string>& meant = s.same.empty() ? cleanFiles : sameRuns[s.same];
                for (std::size_t f = 0; f < files_.size(); ++f) {
                    if (s.dealCopiesText && files_[f] == "deal.xml")
                        EXPECT_EQ(e2e::ResultValues(files[f]), e2e::ResultValues(meant[f])) << files_[f];
                    else
                        EXPECT_TRUE(files[f] == meant[f]) << files_[f] << " differs from the run written without the slip";
                }
                continue;
            }
            // Without the debug log: the log as ever, and the count on
            // standard error (what is read as meant says nothing there).
            config = Edited(clean, s.slip);
            RemoveFiles();
            const e2e::RunResult plain = e2e::RunOnConfig(kLumorun, config, settings, dir.path());
            const std::size_t names = s.endsBeforeReport ? 0 : e.names;
            const std::size_t absent = (s.endsBeforeReport ? 0 : e.absent) + s.absent.size();
            EXPECT_EQ(plain.err, SummaryLine(names, s.values.size(), absent, s.figures.size()));
            if (s.error.empty())
                EXPECT_TRUE(e2e::EndedOk(plain, dir.path()));
            else
                ExpectError(plain, s.error);
        }
    }

private:
    std::vector<std::string> files_;
};

class UkSlips : public ConfigSlips {
protected:
    UkSlips()
        : ConfigSlips("uk",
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
                      {"res_AAA.csv", "res_BBB.csv", "deal.xml"}) {}
};

Elements UkElements() {
    Elements e;
    e.country = "UK";
    e.decimal = "aBOHit";
    e.decimalValue = "2.0";
    e.decimalOther = "3";
    e.date = "2024-6-30";
    e.dateOther = "2023-12-31";
    e.month13 = "2023-13-30";
    e.month13Read = "2024-1-30";
    e.month0 = "2024-00-30";
    // The day-number formula gives month 0 a month of 30.6 days before January.
    e.month0Read = "2023-12-29";
    // Without a date the run ends naming the index table, after the date.
    e.dateNote = "the quarter of day 0 lies before aIndexTable: the run ends naming aIndexTable";
    e.dateError = "invalid vector<T> subscript,assumption aIndexTable";
    // The deal's override of the collateral type.
    e.listElement = "<Code>aTypeOfCollateralUK</Code><IsOverridden>@OVERRIDDEN@</IsOverridden>";
    e.listValue = "@COLLATERAL_UK@";
    e.listValueRead = "PRIME";
    e.listOther = "SUBPRIME";
    e.listOtherId = "2";
    e.listCode = "lstTypeOfCollateral";
    e.listFirst = "PRIME";
    e.listPlace = "Country UK, Model/Assumptions/DealAssumptions/AllowedToOverrideAssumptions, assumption "
                  "aTypeOfCollateralUK";
    e.listCodeElement = "<Code>aTypeOfCollateralUK</Code><Datatype>LIST</Datatype><ListCode>lstTypeOfCollateral</ListCode>";
    e.firstList = "lstTypeOfCollateral";
    e.firstListItem = "PRIME";
    e.table = "aDefaultTable";
    e.tableCellValue = "0.04";
    e.readTable = "aDefaultTable";
    e.readCell = "<Cell><IDX1>1</IDX1><IDX2>1</IDX2><Value>0.02</Value></Cell>";
    e.rowTable = "aDefaultTable";
    e.rowTableRow2 = "<Cell><IDX1>2</IDX1><IDX2>1</IDX2><Value>0.04</Value></Cell><Cell><IDX1>2</IDX1><IDX2>2</IDX2>"
                     "<Value>0.06</Value></Cell>";
    e.rowTableRows = 3;
    e.scenarioTable = "aDefaultScen";
    e.spectrum = "lstDTIClass";
    e.spectrumItemName = "DTIClass2";
    e.spectrumItemId = "2";
    e.spectrumBound = "0.4";
    e.spectrumFirstBound = "0";
    return e;
}

TEST_F(UkSlips, CommentsAndWhiteSpaceAroundAValueChangeNothing) { RunSlips(UkElements(), Kind::kBlanks, true); }
TEST_F(UkSlips, NumbersNotWhollyANumberOrNotFiniteOrEmptyAreNamed) { RunSlips(UkElements(), Kind::kNumbers, true); }
TEST_F(UkSlips, DatesNotAPlainYearMonthDayAreNamed) { RunSlips(UkElements(), Kind::kDates, true); }
TEST_F(UkSlips, ListValuesThatNameNoItemAreNamed) { RunSlips(UkElements(), Kind::kListValues, true); }
TEST_F(UkSlips, TablesOfBrokenShapeAreNamedOrRefused) { RunSlips(UkElements(), Kind::kTables, true); }
TEST_F(UkSlips, ListsAndSpectraOfBrokenShapeAreNamed) { RunSlips(UkElements(), Kind::kShapes, true); }

class SpainSlips : public ConfigSlips {
protected:
    SpainSlips()
        : ConfigSlips("esp",
                      {{"@POSTCODES@",
                        "<List><Code>lstPostcode</Code><Items><Item><Name>28001</Name><ID>3</ID></Item>"
                        "<Item><Name>08001</Name><ID>2</ID></Item></Items></List>"},
                       {"@LOGICAL@", "FALSE"}},
                      {"result_AAA.csv", "result_BBB.csv", "deal.xml"}) {}
};

Elements SpainElements() {
    Elements e;
    e.country = "ESP";
    e.decimal = "aEURIBOR";
    e.decimalValue = "0.005";
    e.decimalOther = "4";
    e.date = "2020-01-01";
    e.dateOther = "2019-06-30";
    e.month13 = "2019-13-01";
    e.month13Read = "2020-1-1";
    e.month0 = "2020-00-01";
    e.month0Read = "2019-11-30";
    // Without a date the run goes on, every loan aged from day 0.
    e.dateNote = "every loan is aged from day 0";
    e.listElement = "<Code>aMIORQ</Code><Datatype>LIST</Datatype><ListCode>lstMIRating</ListCode>";
    e.listValue = "AA";
    e.listValueRead = "AA";
    e.listOther = "A";
    e.listOtherId = "3";
    e.listCode = "lstMIRating";
    e.listFirst = "AAA";
    e.listPlace = "Country ESP, Model/Assumptions/ModelAssumptions/AssumptionGroup, assumption aMIORQ";
    e.listCodeElement = e.listElement;
    e.firstList = "lstStressScenarios";
    e.firstListItem = "BBB";
    e.table = "aDefaultTable";
    e.tableCellValue = "0.2";
    e.readTable = "aDefaultTable";
    e.readCell = "<Cell><IDX1>2</IDX1><IDX2>1</IDX2><Value>0.2</Value></Cell>";
    e.rowTable = "aDefaultTableArrears";
    e.rowTableRow2 = "<Cell><IDX1>2</IDX1><IDX2>1</IDX2><Value>0.5</Value></Cell><Cell><IDX1>2</IDX1><IDX2>2</IDX2>"
                     "<Value>0.6</Value></Cell>";
    e.rowTableRows = 3;
    e.scenarioTable = "aCarryTimeHorizon";
    e.listOtherUsers = {"Country ESP, Model/Assumptions/ModelAssumptions/AssumptionGroup, assumption aMIIFSR"};
    e.spectrum = "lstDTIClass";
    e.spectrumItemName = "DTIClass2";
    e.spectrumItemId = "2";
    e.spectrumBound = "0.3";
    e.spectrumFirstBound = "0";
    return e;
}

TEST_F(SpainSlips, CommentsAndWhiteSpaceAroundAValueChangeNothing) { RunSlips(SpainElements(), Kind::kBlanks, false); }
TEST_F(SpainSlips, NumbersNotWhollyANumberOrNotFiniteOrEmptyAreNamed) { RunSlips(SpainElements(), Kind::kNumbers, false); }
TEST_F(SpainSlips, DatesNotAPlainYearMonthDayAreNamed) { RunSlips(SpainElements(), Kind::kDates, false); }
TEST_F(SpainSlips, ListValuesThatNameNoItemAreNamed) { RunSlips(SpainElements(), Kind::kListValues, false); }
TEST_F(SpainSlips, TablesOfBrokenShapeAreNamedOrRefused) { RunSlips(SpainElements(), Kind::kTables, false); }
TEST_F(SpainSlips, ListsAndSpectraOfBrokenShapeAreNamed) { RunSlips(SpainElements(), Kind::kShapes, false); }

class SouthAfricaSlips : public ConfigSlips {
protected:
    SouthAfricaSlips()
        : ConfigSlips("zaf",
                      {{"@ALLOCATION@", "PrincipalFirst"},
                       {"@COLUMNS@", e2e::VisibleFields({"cRatingSceFinalDefProb", "cMVD", "cLoanRR", "cLoanLS",
                                                         "cLoanLossPerc"},
                                                        "\n")}},
                      {"result_AAA.csv", "deal.xml"}) {}
};

Elements SouthAfricaElements() {
    Elements e;
    e.country = "ZAF";
    // The fixture leaves out aPayHolidayHit, which no loan of it reads, and
    // gives six hits that the South African model does not read (aOther1Hit
    // to aOther4Hit, aAdverseInfoMissingHit, aArrsMonthsforDefault).
    e.absent = 1;
    e.names = 6;
    e.decimal = "aRateOfAccrualOnDefaultLoans";
    e.decimalValue = "0.1";
    e.decimalOther = "3";
    e.date = "2020-06-30";
    e.dateOther = "2019-12-31";
    e.month13 = "2019-13-30";
    e.month13Read = "2020-1-30";
    e.month0 = "2020-00-30";
    e.month0Read = "2019-12-29";
    // Without a date the run ends before its first loan, naming the run date.
    e.dateNote = "the run date's quarter lies before aIndexTable: the run stops before its first loan, naming "
                 "aDateRun, and no loan is aged";
    e.dateError = "ASSUMPTION,aDateRun: the run date is no date (day number 0), which lies before the first quarter of "
                  "aIndexTable (that of aIndexStartDate 2015-1-1), where every loan's index at the run date would be "
                  "read: the run stops before its first loan; give aDateRun, year-month-day, in "
                  "Model/Assumptions/ModelAssumptions";
    e.listElement = "<Code>aRecoveryAllocation</Code><Datatype>LIST</Datatype><ListCode>lstRecoveryAllocation</ListCode>";
    e.listValue = "@ALLOCATION@";
    e.listValueRead = "PrincipalFirst";
    e.listOther = "PrincipalFirst";
    e.listOtherId = "2";
    e.listCode = "lstRecoveryAllocation";
    e.listFirst = "InterestFirst";
    e.listPlace = "Country ZAF, Model/Assumptions/ModelAssumptions/AssumptionGroup, assumption aRecoveryAllocation";
    e.listCodeElement = e.listElement;
    e.firstList = "lstStressScenarios";
    e.firstListItem = "AAA";
    e.table = "aDefaultTable";
    e.tableCellValue = "0.01";
    e.readTable = "aAVMHaircut";
    e.readCell = "<Cell><IDX1>1</IDX1><Value>0.03</Value></Cell>";
    e.rowTable = "aDefaultTable";
    e.rowTableRow2 = "<Cell><IDX1>2</IDX1><IDX2>1</IDX2><Value>0.01</Value></Cell><Cell><IDX1>2</IDX1><IDX2>2</IDX2>"
                     "<Value>0.02</Value></Cell><Cell><IDX1>2</IDX1><IDX2>3</IDX2><Value>0.03</Value></Cell>";
    e.rowTableRows = 4;
    e.scenarioTable = "aForeclosureSellingCost";
    e.listOtherUsers = {"Country ZAF, Model/Assumptions/ModelAssumptions/AssumptionGroup, assumption aRecoveryAllocation"};
    e.nanFigures = {"Pool figure rWALoss of ./deal.xml, scenario AAA (ExecuteFor FirstScenario): nan, not a finite number"};
    e.spectrum = "lstDTIClass";
    e.spectrumItemName = "DTIClass2";
    e.spectrumItemId = "2";
    e.spectrumBound = "0.3";
    e.spectrumFirstBound = "0";
    return e;
}

TEST_F(SouthAfricaSlips, CommentsAndWhiteSpaceAroundAValueChangeNothing) { RunSlips(SouthAfricaElements(), Kind::kBlanks, false); }
TEST_F(SouthAfricaSlips, NumbersNotWhollyANumberOrNotFiniteOrEmptyAreNamed) { RunSlips(SouthAfricaElements(), Kind::kNumbers, false); }
TEST_F(SouthAfricaSlips, DatesNotAPlainYearMonthDayAreNamed) { RunSlips(SouthAfricaElements(), Kind::kDates, false); }
TEST_F(SouthAfricaSlips, ListValuesThatNameNoItemAreNamed) { RunSlips(SouthAfricaElements(), Kind::kListValues, false); }
TEST_F(SouthAfricaSlips, TablesOfBrokenShapeAreNamedOrRefused) { RunSlips(SouthAfricaElements(), Kind::kTables, false); }
TEST_F(SouthAfricaSlips, ListsAndSpectraOfBrokenShapeAreNamed) { RunSlips(SouthAfricaElements(), Kind::kShapes, false); }

}  // namespace
}  // namespace lumorun_config_slips
