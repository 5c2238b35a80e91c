/*
 * Turns the report elements of the parsed configuration into ReportDefinitions: per Result its
 * place, calculations, nested arguments and output cells, and for all of them together the names
 * of the assumptions their arguments use. Read walks the sets in order and hands a Result to
 * ReadReport when its set is FilterResults or is selected by the run mode; from the others it
 * takes the assumption names alone. CheckCodes then compares the Codes over all sets. Input that
 * still has a usable reading is read on and noted in name_findings, while input that would leave a
 * figure misplaced or without a home throws std::runtime_error. CheckScenarioCells is a separate
 * step for later, because it needs the number of scenarios.
 */
#include "config/report_definitions.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "config/assumption_text.h"
#include "config/config_element.h"
#include "config/execute_for.h"
#include "config/name_findings.h"
#include "config/report_sets.h"
#include "config/value_reading.h"
#include "core/int_text.h"

namespace report_definitions {

namespace {

using Kind = Argument::Kind;

struct ArgumentTag {
    std::string_view tag;
    Kind kind;
};

// Args and Operator are absent because ReadArguments deals with them itself. A tag not listed here
// gives no argument, so an Arg holding only such a tag ends in the "holds no argument" error,
// whose text repeats this list and has to be kept in step with it.
constexpr ArgumentTag kArgumentTags[] = {
    {"Var", Kind::kVar},
    {"Val", Kind::kVal},
    {"ValText", Kind::kValText},
    {"Assumption", Kind::kAssumption},
    {"AlgoMethod", Kind::kAlgoMethod},
    {"List", Kind::kList},
    {"Spectrum", Kind::kSpectrum},
    {"SubResult", Kind::kSubResult},
    {"Result", Kind::kResult},
};

// A Val is a number, or TRUE or FALSE: read by the rule of every number of
// the configuration, a text it does not read whole named with what it reads.
void ReadVal(const ConfigElement& arg, Argument& val) {
    // ReadArguments has stored the text already; this function adds the number, and for TRUE or
    // FALSE the flag as well.
    const std::string& text = val.text;
    if (text == "TRUE" || text == "FALSE") {
        val.flag = text == "TRUE";
        // The number goes with the flag, so that TRUE can also be used as 1 and FALSE as 0.
        val.number = val.flag ? 1.0 : 0.0;
        return;
    }
    // Stored before the checks below, so a text that draws a finding still has a number and the
    // reading goes on.
    val.number = AtofLike(text);
    if (text.empty()) {
        name_findings::AddValue("report_definitions::ReadVal", __LINE__,
                                arg.Place() + ": its Val is empty: it is read as 0");
        return;
    }
    const std::string slip = value_reading::NumberSlip(text);
    if (slip.empty()) return;
    // The exact words have returned above, so only other letter cases match here. "true" draws a
    // switch finding saying that it is read as FALSE, 0; "false" draws none, since it is read as
    // what it says.
    if (value_reading::SameIgnoringCase(text, "TRUE") || value_reading::SameIgnoringCase(text, "FALSE")) {
        name_findings::CheckSwitch("report_definitions::ReadVal", __LINE__, arg.Place(), "Val", text, false, "0");
        return;
    }
    name_findings::AddValue("report_definitions::ReadVal", __LINE__,
                            arg.Place() + ": " + value_reading::Element("Val", text) + " " + slip);
}

// The arguments of an "Args" element, nested operators included. `full`:
// the Result is computed, its values are read and named; otherwise only the
// names of its Assumption arguments are taken.
std::vector<Argument> ReadArguments(const ConfigElement& args, bool full, std::set<std::string>& assumptionNames) {
    std::vector<Argument> read;
    int number = 0;
    for (const ConfigElement& arg : args.Children("Arg")) {
        // Counts each Arg of this list, so that the error below can name the position; a nested
        // Args starts again from 1.
        ++number;
        // An Arg's Operator is the operator of its Args alone.
        if (full && arg.Has("Operator") && !arg.Has("Args"))
            name_findings::Add("report_definitions::ReadArguments", __LINE__,
                               arg.Place() + ": " + value_reading::Element("Operator", arg.ChildText("Operator")) +
                                   " is not read: the Arg holds no Args for it to apply to, it is ignored");
        bool holdsArgument = false;
        for (const ConfigElement& child : arg.Children()) {
            const std::string tag = child.Tag();
            Argument argument;
            // The operator text is taken from the Arg, where it stands beside the Args element.
            // The recursion passes on `full` and the same name set, so assumptions deep inside an
            // expression are gathered too.
            if (tag == "Args") {
                argument.kind = Kind::kOperator;
                argument.text = arg.ChildText("Operator");
                argument.args = ReadArguments(child, full, assumptionNames);
            } else {
                const auto known = std::find_if(std::begin(kArgumentTags), std::end(kArgumentTags),
                                                [&tag](const ArgumentTag& t) { return t.tag == tag; });
                // The operator of a nested expression goes with its Args.
                if (known == std::end(kArgumentTags)) continue;
                argument.kind = known->kind;
                argument.text = child.Text();
                // Done whether or not `full` is set; the set keeps a name used by several
                // arguments once.
                if (argument.kind == Kind::kAssumption) assumptionNames.insert(argument.text);
                if (argument.kind == Kind::kVal && full) ReadVal(arg, argument);
            }
            holdsArgument = true;
            // Without `full` the returned list stays empty, and the name set is the only result.
            if (full) read.push_back(std::move(argument));
        }
        // An operator takes its arguments by their places: an Arg that gives
        // none would have the ones after it take its place.
        if (full && !holdsArgument)
            throw std::runtime_error(
                "CONFIG," + arg.Place() + " " + IntToString(number) + " (counted from 1): the Arg holds no argument " +
                "(no Var, Val, ValText, Assumption, AlgoMethod, List, Spectrum, SubResult, Result or Args): the " +
                "arguments after it would take its place; give it its argument, or take it out");
    }
    return read;
}

// Reads with `full` off, so an Arg without an argument or a badly written Val in a Result that is
// not computed neither stops the run nor leaves a finding. The lists that ReadArguments returns
// are dropped.
void ReadAssumptionNames(const ConfigElement& result, std::set<std::string>& names) {
    for (const ConfigElement& calculation : result.Child("Calculations").Children("Calculation"))
        ReadArguments(calculation.Child("Args"), false, names);
}

// Gives the trigger the calculation is read with. The three words must match letter for letter:
// "endmodel" comes back empty with `misspelt` true, while a Trigger that is empty or not given
// comes back empty with `misspelt` false, which keeps the two apart.
std::string ReadTrigger(const ConfigElement& calculation, bool& misspelt) {
    const std::string trigger = calculation.ChildText("Trigger");
    misspelt = false;
    if (trigger.empty() || trigger == "EndDatarow" || trigger == "StartDatarow" || trigger == "EndModel")
        return trigger;
    misspelt = true;
    name_findings::Add("report_definitions::ReadTrigger", __LINE__,
                       calculation.Place() + ": " + value_reading::Element("Trigger", trigger) +
                           " is none of EndDatarow, StartDatarow and EndModel: the calculation is read without a "
                           "trigger, evaluated when the figure is written");
    return {};
}

// A SubResult names the last Calculation of its Code before it: a Code
// given twice hides the first from every later SubResult.
void NameRepeatedCalculationCodes(const ConfigElement& calculations, const std::vector<Calculation>& read) {
    std::map<std::string, int> first;
    for (std::size_t i = 0; i < read.size(); ++i) {
        // Calculations without a Code cannot repeat one, so any number of them may stand side by
        // side.
        if (read[i].code.empty()) continue;
        // emplace leaves an existing entry alone, so `at` holds the first position throughout: a
        // Code at Calculations 1, 3 and 4 gives one finding for 1 and 3 and another for 1 and 4.
        const auto [at, added] = first.emplace(read[i].code, static_cast<int>(i) + 1);
        if (added) continue;
        name_findings::Add("report_definitions::NameRepeatedCalculationCodes", __LINE__,
                           calculations.Place() + ": Calculation " + IntToString(at->second) + " and Calculation " +
                               IntToString(static_cast<int>(i) + 1) + " (counted from 1) have the Code " +
                               read[i].code + ": a SubResult " + read[i].code +
                               " after both reads the later one, and the earlier is read by none after it");
    }
}

// A whole-number index of a Cell (its element `index` of tag `tag`), named
// when it is not wholly one.
int ReadIndex(const ConfigElement& cell, const ConfigElement& index, std::string_view tag) {
    const std::string text = index.Text();
    const std::string slip = value_reading::WholeNumberSlip(text);
    if (!slip.empty())
        name_findings::AddValue("report_definitions::ReadIndex", __LINE__,
                                cell.Place() + ": " + value_reading::Element(tag, text) + " " + slip);
    // The number is used even after a finding. The later checks for repeated cells and for
    // scenarios work on it, not on the text.
    return AtoiLike(text);
}

// Words the indexes for the error messages of ReadCells, such as "IDX1 2, IDX2 5" for a Matrix2D
// and "IDX1 2" for a Matrix1D.
std::string Indexes(const Cell& cell, bool twoIndexes) {
    return "IDX1 " + IntToString(cell.idx1) + (twoIndexes ? ", IDX2 " + IntToString(cell.idx2) : std::string());
}

// The cells of a filled Result's matrix: each stands for one figure, so
// each needs its indexes, its own, and a Value to write the figure into.
void ReadCells(const ConfigElement& matrix, bool twoIndexes, Report& report) {
    const char* const indexes = twoIndexes ? "IDX1 and IDX2" : "IDX1";
    // From the indexes of a Cell to its position, counted from 1, so that an error can name both
    // Cells. A Matrix1D leaves idx2 unread, and IDX1 alone tells its Cells apart.
    std::map<std::pair<int, int>, int> taken;
    int number = 0;
    for (const ConfigElement& element : matrix.Children("Cell")) {
        ++number;
        const std::string nth = "Cell " + IntToString(number);
        // Tested before the indexes are read, so the message can name the Cell by its position
        // only. When a Matrix2D Cell lacks both, IDX1 is the one named.
        if (!element.Has("IDX1") || (twoIndexes && !element.Has("IDX2")))
            throw std::runtime_error("CONFIG," + matrix.Place() + ": " + nth + " (counted from 1) has no " +
                                     (element.Has("IDX1") ? "IDX2" : "IDX1") +
                                     ": no figure belongs to it, and the writer would give it the figure of the "
                                     "Cell before it; give each Cell its " + indexes);
        Cell cell;
        // The element is kept beside the numbers because CheckScenarioCells takes the index text
        // as written from it for its message.
        cell.element = element;
        cell.idx1Element = element.Child("IDX1");
        cell.idx1 = ReadIndex(element, cell.idx1Element, "IDX1");
        if (twoIndexes) cell.idx2 = ReadIndex(element, element.Child("IDX2"), "IDX2");
        // The key is made of the numbers as read, so two different texts that read as the same
        // number clash as well.
        const auto [before, added] = taken.emplace(std::make_pair(cell.idx1, cell.idx2), number);
        if (!added)
            throw std::runtime_error("CONFIG," + matrix.Place() + ": Cell " + IntToString(before->second) + " and " +
                                     nth + " (counted from 1) have the same " + Indexes(cell, twoIndexes) +
                                     ": both would show one figure; give each Cell " +
                                     (twoIndexes ? "indexes" : "an IDX1") + " of its own");
        if (!element.Has("Value"))
            throw std::runtime_error("CONFIG," + matrix.Place() + ": " + nth + " (" + Indexes(cell, twoIndexes) +
                                     ") has no Value: its figure would be written nowhere; give it a <Value/>");
        cell.value = element.Child("Value");
        report.cells.push_back(std::move(cell));
    }
}

// Takes the first output it finds in the order Matrix1D, Matrix2D, Value and passes over the
// others. A Result with none of them keeps the target its Report was made with and gets no cells.
void ReadTarget(const ConfigElement& result, Report& report) {
    report.dataType = result.ChildText("Datatype");
    if (const ConfigElement matrix = result.Child("Matrix1D")) {
        report.target = Report::Target::kMatrix1D;
        report.cellDataType = matrix.ChildText("CellDatatype");
        ReadCells(matrix, false, report);
    } else if (const ConfigElement grid = result.Child("Matrix2D")) {
        report.target = Report::Target::kMatrix2D;
        ReadCells(grid, true, report);
    } else if (result.Has("Value")) {
        report.target = Report::Target::kValue;
        report.value = result.Child("Value");
    }
}

void NameRowFilterOfEveryScenario(const ConfigElement& calculations, const Report& report) {
    if (!report.allScenarios) return;
    for (const Calculation& calculation : report.calculations) {
        // ReadTrigger has emptied a misspelt trigger by now, so only an exact StartDatarow is
        // found.
        if (calculation.trigger != "StartDatarow") continue;
        name_findings::Add("report_definitions::NameRowFilterOfEveryScenario", __LINE__,
                           calculations.Place() + ": Calculation " + calculation.code +
                               " has the Trigger StartDatarow, but the report is one of every scenario "
                               "(<ExecuteFor>AllScenarios</ExecuteFor>): it filters no loan, and its StartDatarow "
                               "calculations are never evaluated");
        // One finding is enough for a report, as its text speaks for all the StartDatarow
        // calculations.
        return;
    }
}

// A Result of a set the run reads: what the catalogues compute and, for a
// set the run mode fills, where the writer puts its figure.
void ReadReport(const ConfigElement& result, const Settings& settings, bool fills, Report& report,
                std::set<std::string>& assumptionNames) {
    // Read ahead of the early returns, so that FilterReport can find a Result by its Code even
    // when its calculations are left unread.
    report.code = result.ChildText("Code");
    // A Result without a Run element runs; Switch is asked only when there is one.
    if (result.Has("Run") &&
        !result.Switch("Run", report.filter ? "the row filter is not read" : "the report is not computed")) {
        report.runs = false;
        ReadAssumptionNames(result, assumptionNames);
        return;
    }
    const ConfigElement calculations = result.Child("Calculations");
    const std::vector<ConfigElement> items = calculations.Children("Calculation");
    report.hasCalculation = !items.empty();
    // A row filter without calculations returns without a finding, since no figure was expected of
    // it.
    if (items.empty()) {
        // No figure: the deal result XML keeps what the Result holds.
        if (!report.filter)
            name_findings::Add("report_definitions::ReadReport", __LINE__,
                               result.Place() +
                                   ": the Result has no Calculation: it has no figure, and the deal result XML keeps "
                                   "it as written");
        return;
    }
    // A calculation needs the report of its ExecuteFor.
    if (!calculations.Has("ExecuteFor")) throw std::runtime_error("REPORTCALCDEF," + report.code);
    report.executeFor = ReadExecuteFor(calculations);
    report.allScenarios = report.executeFor == "AllScenarios";
    // A row filter of FilterResults is read when the Filters switch it on.
    if (report.filter && !report.allScenarios &&
        !(settings.filterSwitch && settings.filterResultRefs.count(report.code) != 0)) {
        // Reached by a row filter when filterSwitch is off or its Code is not among
        // filterResultRefs. One of every scenario does not come here: it is read in full whatever
        // the Filters say, which lets NameRowFilterOfEveryScenario tell that it filters nothing.
        ReadAssumptionNames(result, assumptionNames);
        return;
    }
    for (const ConfigElement& item : items) {
        Calculation calculation;
        calculation.trigger = ReadTrigger(item, calculation.triggerMisspelt);
        calculation.code = item.ChildText("Code");
        calculation.op = item.ChildText("Operator");
        calculation.place = item.Place();
        // An empty Args and no Args both leave `args` empty; hasArgs is what tells them apart.
        if (const ConfigElement args = item.Child("Args")) {
            calculation.hasArgs = true;
            calculation.args = ReadArguments(args, true, assumptionNames);
        }
        report.calculations.push_back(std::move(calculation));
    }
    // Both checks look at the complete list of calculations, so they have to follow the loop.
    NameRepeatedCalculationCodes(calculations, report.calculations);
    NameRowFilterOfEveryScenario(calculations, report);
    // Each early return above comes before this line, so `computed` marks a report whose
    // calculations were read in full; CheckCodes and FilterReport go by it. `filled` is narrower:
    // a row filter can be computed in a run mode that does not fill its set, and then its output
    // elements are not read.
    report.computed = true;
    report.filled = fills;
    if (fills) ReadTarget(result, report);
}

// Two Results that both run under one Code would show one figure under
// both; one without a Code, a figure under no name.
void CheckCodes(const ConfigElement& reports, const std::vector<Report>& read) {
    // One map for all sets, so the same Code in two sets that are both read is a clash. It points
    // into `read`, which must not change while the map is in use.
    std::map<std::string, const Report*> first;
    for (const Report& report : read) {
        // Results that are not computed may share a Code with a computed one or have none, because
        // no figure comes from them.
        if (!report.computed) continue;
        const std::string place = report.set + "/Result " + IntToString(report.position);
        if (report.code.empty())
            throw std::runtime_error("CONFIG," + reports.Place() + ": " + place +
                                     " (counted from 1 in its set) has no Code: the run would compute a figure that "
                                     "no name writes into the deal result XML and no Result can ask for; give it a "
                                     "Code");
        const auto [at, added] = first.emplace(report.code, &report);
        if (added) continue;
        throw std::runtime_error("CONFIG," + reports.Place() + ": " + at->second->set + "/Result " +
                                 IntToString(at->second->position) + " and " + place +
                                 " (counted from 1 in their sets) have the same Code " + report.code +
                                 ": the deal result XML would show one report's figures under both; give each "
                                 "Result a Code of its own");
    }
}

}  // namespace

// Goes by the triggers as read, so a report whose calculations were left unread gives false, and
// so does one whose StartDatarow is misspelt.
bool Report::HasStartDatarow() const {
    return std::any_of(calculations.begin(), calculations.end(),
                       [](const Calculation& c) { return c.trigger == "StartDatarow"; });
}

// Prefers a computed report: if a Result that is switched off and a later computed one share the
// Code, the later one is returned. Without a computed one the first match is given, and null if no
// row filter has the Code. The pointer leads into `reports` and holds only while that list is
// unchanged.
const Report* ReportDefinitions::FilterReport(const std::string& code) const {
    const Report* found = nullptr;
    for (const Report& report : reports) {
        if (!report.filter || report.code != code) continue;
        if (report.computed) return &report;
        if (found == nullptr) found = &report;
    }
    return found;
}

// Spares the caller a null check by giving a shared empty reading instead. The reference does not
// keep the reading alive, so the caller has to hold the shared pointer for as long as it uses it.
const ReportDefinitions& Held(const std::shared_ptr<const ReportDefinitions>& reading) {
    static const ReportDefinitions none;
    return reading ? *reading : none;
}

ReportDefinitions Read(const ConfigElement& reports, const Settings& settings) {
    ReportDefinitions read;
    read.element = reports;
    for (const ConfigElement& set : reports.Children()) {
        // Serves as the pattern for its set: each Result starts as a copy with the set's name and
        // filter mark. Only the position counts on, so the third Result has position 3 even if the
        // first two do not run.
        Report report;
        report.set = set.Tag();
        report.filter = report.set == "FilterResults";
        const bool fills = report_sets::IsSelected(settings.runMode, report.set);
        for (const ConfigElement& result : set.Children("Result")) {
            Report one = report;
            ++report.position;
            one.position = report.position;
            one.place = result.Place();
            // A set the run mode does not read is not looked at, but for the
            // names its reports read.
            if (report.filter || fills)
                ReadReport(result, settings, fills, one, read.assumptionNames);
            else
                ReadAssumptionNames(result, read.assumptionNames);
            // Unread Results are added too, so the list follows the order of the configuration.
            read.reports.push_back(std::move(one));
        }
    }
    CheckCodes(reports, read.reports);
    return read;
}

// To be called once the number of scenarios is known. It throws at the first Cell whose scenario
// index lies outside 1 to scenarioCount: with 3 scenarios, 0 and 4 both fail, and with none every
// Cell does. `scenarios` is a piece of text that goes into the message unchecked.
void CheckScenarioCells(const ReportDefinitions& reading, int scenarioCount, const std::string& scenarios) {
    for (const Report& report : reading.reports) {
        if (!report.filled || !report.allScenarios) continue;
        const bool twoIndexes = report.target == Report::Target::kMatrix2D;
        // A single Value or a report without a target has no Cell index to compare.
        if (!twoIndexes && report.target != Report::Target::kMatrix1D) continue;
        for (std::size_t c = 0; c < report.cells.size(); ++c) {
            const Cell& cell = report.cells[c];
            // In a Matrix2D the scenario is the second index; the first is not checked here.
            const int scenario = twoIndexes ? cell.idx2 : cell.idx1;
            if (scenario >= 1 && scenario <= scenarioCount) continue;
            const char* const index = twoIndexes ? "IDX2" : "IDX1";
            // As written, and as read where that is another number.
            const std::string written = cell.element.ChildText(index);
            const std::string number = IntToString(scenario);
            throw std::runtime_error(
                "CONFIG," + report.place + (twoIndexes ? "/Matrix2D" : "/Matrix1D") + ": Cell " +
                IntToString(static_cast<int>(c) + 1) + " (counted from 1) has the " +
                value_reading::Element(index, written) + (written == number ? "" : " (read as " + number + ")") +
                ", which is no scenario's: the report is one of every scenario " +
                "(<ExecuteFor>AllScenarios</ExecuteFor>), whose " + index + " is a scenario Value, and " + scenarios +
                "; its figure could not be written once every loan is through: give each Cell the " + index +
                " of a scenario");
        }
    }
}

}  // namespace report_definitions
