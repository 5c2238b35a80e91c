/*
 * Stops a pool run before its first loan when a scenario it runs would read a list, spectrum or
 * table cell that the configuration lacks. CheckStepReads takes the declared reads first: a list
 * or spectrum is checked on the spot, so a missing one is thrown before any table is examined,
 * while tables are only gathered. It then adds the tables that loan readers index by scenario, and
 * measures the gathered ones against the scenario values. The first failure throws, so one run
 * reports one problem.
 */
#include "engine/step_reads_check.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "config/assumption_list.h"
#include "config/assumptions.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/spectrum.h"

namespace {

bool Runs(const std::vector<int>& scenarios, int value) {
    return std::find(scenarios.begin(), scenarios.end(), value) != scenarios.end();
}

// "scenario EXP (Value 7)", as lstStressScenarios names the value.
std::string ScenarioText(const Assumptions& a, int value) {
    const LookupList* scenarios = a.FindFieldList("lstStressScenarios");
    bool named = false;
    if (scenarios != nullptr) {
        const std::vector<int>& codes = scenarios->ValueCodes();
        named = std::find(codes.begin(), codes.end(), value) != codes.end();
    }
    // The name is looked up only for a value the list holds; otherwise the text is "the scenario
    // (Value 7)".
    return (named ? "scenario " + scenarios->GetNameOfValue(value) + " " : std::string("the scenario ")) + "(Value " +
           IntToString(value) + ")";
}

// " (lstX differs only in letter case)" when a list or spectrum of Lists
// has a Code that does.
std::string LetterCaseHint(const Assumptions& a, std::string_view code) {
    // A Code that matches exactly is passed over, because the caller may have found it under the
    // other kind and reports that separately. Lists come before spectra, and only the first near
    // match is named.
    for (const auto& list : a.LookupLists())
        if (list->GetCode() != code && value_reading::SameIgnoringCase(list->GetCode(), code))
            return " (" + list->GetCode() + " differs only in letter case)";
    for (const auto& spectrum : a.Spectra())
        if (spectrum->GetCode() != code && value_reading::SameIgnoringCase(spectrum->GetCode(), code))
            return " (" + spectrum->GetCode() + " differs only in letter case)";
    return {};
}

void CheckListOrSpectrum(const Assumptions& a, const StepRead& read, const std::vector<int>& scenarios) {
    // A scenarioValue of 0 stands for every scenario, so the read matters as soon as one runs. Any
    // other value matters only when it runs itself: a read for 7 is ignored in a run of 1 and 2.
    if (read.scenarioValue == 0 ? scenarios.empty() : !Runs(scenarios, read.scenarioValue)) return;
    const std::string code(read.code);
    const bool list = read.kind == StepRead::Kind::kList;
    if (list ? a.FindFieldList(code) != nullptr : a.FindSpectrum(code) != nullptr) return;
    const std::string kind = list ? "List" : "Spectrum";
    std::string text = "CONFIG," + name_findings::CountryPlace(a.countryCode_) + ", Lists: no " + kind +
                       " has the Code " + code + ", which the model reads in the run of " +
                       (read.scenarioValue == 0 ? std::string("every scenario")
                                                : ScenarioText(a, read.scenarioValue) + ", a scenario the run runs");
    if (!read.what.empty()) text += " (" + std::string(read.what) + ")";
    if (list ? a.FindSpectrum(code) != nullptr : a.FindFieldList(code) != nullptr)
        text += std::string(": Lists gives a ") + (list ? "Spectrum" : "List") + " of this Code, which is no " + kind;
    text += LetterCaseHint(a, code);
    text += ": the run stops before its first loan; give the " + kind + " in Lists";
    if (read.scenarioValue != 0) text += ", or set that StressScenario's Run to FALSE";
    throw std::runtime_error(text);
}

// The number of slots of a table's dimension, and whether the
// configuration gave the table any cell; nullopt for a member that is no
// table of numbers (or a dimension it does not have).
struct Extent {
    std::size_t slots = 0;
    bool given = false;
};

// Inner dimensions are measured by their widest part. For a Matrix2D with rows of 3 and 5 numbers,
// dimension 1 has 5 slots: value 4 passes although the first row is too short for it, and value 5
// is refused. Where this gives nullopt, CheckTable leaves the table alone.
std::optional<Extent> ExtentOf(const AssumptionMember& member, int dimension) {
    if (const auto* vector = std::get_if<const std::vector<double>*>(&member)) {
        if (dimension != 0) return std::nullopt;
        return Extent{(*vector)->size(), !(*vector)->empty()};
    }
    if (const auto* vector = std::get_if<const std::vector<int>*>(&member)) {
        if (dimension != 0) return std::nullopt;
        return Extent{(*vector)->size(), !(*vector)->empty()};
    }
    if (const auto* table = std::get_if<const Matrix2D*>(&member)) {
        const Matrix2D& rows = **table;
        if (dimension == 0) return Extent{rows.size(), !rows.empty()};
        if (dimension != 1) return std::nullopt;
        // A read of any row past the widest fails.
        std::size_t widest = 0;
        for (const std::vector<double>& row : rows) widest = std::max(widest, row.size());
        return Extent{widest, widest > 0};
    }
    if (const auto* cube = std::get_if<const Matrix3D*>(&member)) {
        const Matrix3D& layers = **cube;
        if (dimension == 0) return Extent{layers.size(), !layers.empty()};
        std::size_t widest = 0;
        for (const Matrix2D& layer : layers) {
            // Dimension 1 is the largest number of rows in a layer, dimension 2 the longest row of
            // any layer.
            if (dimension == 1) widest = std::max(widest, layer.size());
            if (dimension == 2)
                for (const std::vector<double>& row : layer) widest = std::max(widest, row.size());
        }
        if (dimension > 2) return std::nullopt;
        return Extent{widest, widest > 0};
    }
    return std::nullopt;
}

// The value is written unshifted, as CheckTable compares it with the slot count: dimension 1 and
// value 7 ask for IDX2 7, with IDX1 left open because each row needs its own cell.
std::string CellToGive(int dimension, int value) {
    const std::string v = IntToString(value);
    if (dimension == 0) return "<Cell><IDX1>" + v + "</IDX1><Value>...</Value></Cell>";
    if (dimension == 1) return "<Cell><IDX1>...</IDX1><IDX2>" + v + "</IDX2><Value>...</Value></Cell> for each IDX1";
    return "<Cell><IDX1>...</IDX1><IDX2>...</IDX2><IDX3>" + v +
           "</IDX3><Value>...</Value></Cell> for each IDX1 and IDX2";
}

// A table read at the scenario value in its dimension `dimension`; one
// `evenAbsent` is read whatever the configuration gives, another only
// where the configuration gives it.
struct ScenarioTable {
    std::string name;
    int dimension = 0;
    std::string what;
    bool evenAbsent = false;
    // Read in the run of this scenario value only; 0: of every scenario.
    int onlyValue = 0;
};

void CheckTable(const Assumptions& a, const ScenarioTable& table, const std::vector<int>& scenarios) {
    const std::optional<Extent> extent = ExtentOf(a.FindAssumption(table.name), table.dimension);
    // An empty table that is read even when absent goes on with 0 slots, so the first value tested
    // below that is not negative is refused.
    if (!extent || (!extent->given && !table.evenAbsent)) return;
    for (const int value : scenarios) {
        // Slots count from 0, so with 4 slots value 3 passes and value 4 throws. Negative values
        // must be skipped before the cast, which would turn them into huge slot numbers and refuse
        // them here.
        if ((table.onlyValue != 0 && value != table.onlyValue) || value < 0 ||
            static_cast<std::size_t>(value) < extent->slots)
            continue;
        throw std::out_of_range("ASSUMPTION," + table.name + ": it has no cell of " + ScenarioText(a, value) +
                                ", a scenario the run runs and " + table.what +
                                ": the run stops before its first loan; give " +
                                CellToGive(table.dimension, value) + " in " + table.name +
                                ", or set that StressScenario's Run to FALSE");
    }
}

}  // namespace

void CheckStepReads(const Assumptions& a, const StepReads& declared, const std::vector<int>& scenarios,
                    int scenarioValuesWithFigures, const ScenarioDimensionsOf& scenarioDimensions) {
    std::vector<ScenarioTable> tables;
    std::set<std::string> declaredTables;
    for (const StepRead& read : declared) {
        if (read.kind != StepRead::Kind::kTable) {
            CheckListOrSpectrum(a, read, scenarios);
            continue;
        }
        declaredTables.insert(std::string(read.code));
        tables.push_back(
            {std::string(read.code), read.scenarioDimension, std::string(read.what), true, read.scenarioValue});
    }
    // The tables the steps' loan readers read by the scenario's value,
    // where the configuration gives them.
    for (const AssumptionListEntry& entry : a.ModelAssumptionList().Entries()) {
        // A declared table is already gathered, with its own wording and scenario value, and is
        // not added a second time from the model's list.
        if (entry.absent != WhenAbsent::kEndsRun || declaredTables.count(std::string(entry.name)) != 0) continue;
        // The function is optional, and calling an empty std::function would throw; without one,
        // only the declared tables are checked.
        const std::optional<std::vector<int>> byReaders =
            scenarioDimensions ? scenarioDimensions(entry.name) : std::nullopt;
        if (!byReaders) continue;
        std::string what = "whose steps read it";
        if (!entry.note.empty()) what += " (" + std::string(entry.note) + ")";
        // A table read by scenario in two dimensions gets two entries, each measured on its own.
        for (const int dimension : *byReaders) tables.push_back({std::string(entry.name), dimension, what, false});
    }
    std::vector<int> withFigures;
    // A limit of 16 keeps values 0 to 15, and 0 sets no limit. This narrows the table checks only;
    // lists and spectra were held against all the scenarios above.
    for (const int value : scenarios)
        if (scenarioValuesWithFigures == 0 || value < scenarioValuesWithFigures) withFigures.push_back(value);
    for (const ScenarioTable& table : tables) CheckTable(a, table, withFigures);
}
