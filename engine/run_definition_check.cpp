/*
 * Checks a country's configuration against its model once the assumptions are filled, as the last
 * checks of the model's set-up. CheckRunDefinition first compares the selected scenarios with the
 * scenario list, then looks at the tapes, and then gathers the field definitions and builds a data
 * container to learn which fields and tape columns the model knows. The helpers above it compare
 * these with one another. Some clashes end the run by an exception, while the others are added as
 * findings and let the set-up go on, so the order decides which findings exist when a check
 * throws.
 */
#include "engine/run_definition_check.h"

#include <memory>
#include <set>

#include "config/assumptions.h"
#include "config/config_document.h"
#include "config/config_parser.h"
#include "config/data_file_check.h"
#include "config/definition_names.h"
#include "config/field_definition_list.h"
#include "config/fields_defined_twice.h"
#include "config/name_findings.h"
#include "config/report_definitions.h"
#include "config/scenario_check.h"
#include "core/codes.h"
#include "config/value_reading.h"
#include "core/data_container.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "engine/country_registry.h"

namespace {

// One finding listing every column of `declared` that the run's settings have
// the model read and the definitions leave out, each once, with what the run
// does without it.
void ReportTapeColumnsLeftOut(const TapeColumnsRead& declared, const ListSource* settings,
                              const std::vector<FieldDefinition>& definitions, const std::string& where) {
    // The codes are matched exactly, letter case included.
    std::set<std::string> defined;
    for (const FieldDefinition& definition : definitions) defined.insert(definition.code);
    std::string list;
    std::size_t count = 0;
    std::set<std::string_view> named;
    for (const TapeColumnRead& column : declared) {
        if (defined.count(std::string(column.name)) != 0) continue;
        // A column without a condition counts as read in every run; one with a condition counts
        // only when the run's settings meet it.
        if (column.readIn != nullptr && !column.readIn(settings)) continue;
        // The name is recorded only after the condition holds. Recorded earlier, a declaration
        // that does not apply would hide a later one of the same column that does.
        if (!named.insert(column.name).second) continue;
        list += (count == 0 ? "" : ", ") + std::string(column.name) + " (" + std::string(WithoutText(column)) + ")";
        ++count;
    }
    if (count == 0) return;
    // The whole list makes one finding, and the count goes along with it. With two columns A and B
    // left out, the text says "2 tape columns" and lists A and B, each with its effect in
    // brackets.
    name_findings::AddAbsentColumns("CheckRunDefinition", __LINE__,
                                    where + ", RezaDedi: the field definitions leave out " +
                                        LongToString(static_cast<long>(count)) +
                                        (count == 1 ? " tape column" : " tape columns") + " the model reads: " + list,
                                    count);
}

// Names each column the model reads as a date of eight digits whose
// definition gives it another Datatype than TEXT: its cells print otherwise
// than they are written, and every date reads as no date to the model.
void NameTextDatesDefinedOtherwise(const TapeColumnsRead& declared, const std::vector<FieldDefinition>& definitions,
                                   const std::string& where) {
    // A column without a definition gives nothing here, since ReportTapeColumnsLeftOut names it. A
    // code defined in several sections gives one finding for each definition that is not TEXT.
    for (const TapeColumnRead& column : declared) {
        if (!column.dateText) continue;
        for (const FieldDefinition& definition : definitions) {
            if (definition.code != column.name || definition.datatypeCode == DataTypeCode("TEXT")) continue;
            name_findings::Add("CheckRunDefinition", __LINE__,
                               where + ", RezaDedi/" + definition.section + ": " + definition.code +
                                   " is not defined TEXT, and the model reads its text as a date of eight digits, "
                                   "year, month and day (20180315): a cell of another Datatype does not read so, "
                                   "and every date of the column is no date (day number 0) to the model; define "
                                   "it TEXT and write its dates in eight digits");
        }
    }
}

// The list of the run's scenarios written with its Code in another letter
// case ("LstStressScenarios"): the run finds no list of its scenarios.
const LookupList* ScenarioListInOtherCase(const Assumptions& assumptions) {
    // A list under the exact Code settles the matter, even if another one differs from it only in
    // letter case.
    if (assumptions.FindFieldList("lstStressScenarios") != nullptr) return nullptr;
    for (const auto& list : assumptions.LookupLists())
        if (value_reading::SameIgnoringCase(list->GetCode(), "lstStressScenarios")) return list.get();
    // Null thus has two meanings, the exact list was found or no spelling of it exists; the caller
    // tells them apart by its own `scenarios` pointer.
    return nullptr;
}

// Says a scenario list named in another letter case, and refuses, before
// the first loan, a cell of a report of every scenario that stands for no
// scenario of the list.
void CheckScenarioCellsOfReports(const Assumptions& assumptions, const LookupList* scenarios,
                                 const std::string& where) {
    // The finding is added before the cells are checked, so it is already recorded if a cell is
    // refused.
    const LookupList* otherCase = ScenarioListInOtherCase(assumptions);
    if (otherCase != nullptr)
        name_findings::Add("CheckRunDefinition", __LINE__,
                           where + ", Lists/List " + otherCase->GetCode() + ": its Code differs from "
                           "lstStressScenarios only in letter case: the run has no list of its scenarios, and its "
                           "reports of every scenario have no cell of any; write the Code lstStressScenarios");
    // This text explains the permitted Values to the reader of a refusal. For a list of 16 items
    // it says "the Values 1 to 16"; without a list it says why there are none, and names the list
    // in another letter case if there is one.
    std::string count;
    if (scenarios != nullptr)
        count = "the scenarios are the Values 1 to " + IntToString(scenarios->ItemCount()) +
                ", the items of lstStressScenarios";
    else
        count = "the configuration has no List lstStressScenarios, so the run has no scenario of such a Value" +
                (otherCase != nullptr ? " (Lists/List " + otherCase->GetCode() + " differs from it only in letter "
                                        "case)" : std::string());
    // Without a list the number of scenarios is 0, the same as for an empty list; only the text
    // tells the two cases apart.
    report_definitions::CheckScenarioCells(report_definitions::Held(assumptions.writtenReports_),
                                           scenarios != nullptr ? scenarios->ItemCount() : 0, count);
}

}  // namespace

void CheckRunDefinition(const ConfigParser& configuration, int modelCode, const RunSelection& selection,
                        Assumptions& assumptions, const CountryClasses& classes) {
    const LookupList* scenarios = assumptions.FindFieldList("lstStressScenarios");
    // Here a missing list is passed as -1, so that it differs from a list that is present but has
    // no items, which gives 0.
    CheckScenarioValues(selection, scenarios ? scenarios->ItemCount() : -1);
    CheckScenarioValuesOfModel(selection, classes.scenarioValuesWithFigures);
    CheckScenarioList(selection, scenarios);
    ReportUnknownScenarioCodes(selection);

    const std::string where = name_findings::CountryPlace(assumptions.countryCode_);
    CheckScenarioCellsOfReports(assumptions, scenarios, where);
    CheckSomeTapeIsRun(SelectedCountry(ConfigElement::Root(configuration.RunDocument()), modelCode).Child("RunOptions"),
                       assumptions.dataFileInputs_, where);
    CheckEachTapeOnce(assumptions.dataFileInputs_, where);
    std::vector<FieldDefinition> definitions;
    // Both kinds of definition go into one list, those for notVisible false first. A column
    // defined only as not visible therefore still counts as defined in the checks below.
    for (const bool notVisible : {false, true})
        if (const auto& fields = configuration.FieldDefinitions(modelCode, notVisible))
            definitions.insert(definitions.end(), fields->begin(), fields->end());
    // This container serves only to ask the model what it knows and is freed at the end of the
    // function. A country that registers no maker has no table, and the checks of its tape columns
    // are skipped.
    const std::unique_ptr<DataContainer> table =
        classes.makeDataContainer ? classes.makeDataContainer(&assumptions, 0) : nullptr;
    // The calculated fields must exist before their codes are looked up below; otherwise overrides
    // of them would count as unknown.
    if (table) table->CreateCalculatedFields(assumptions.runMode_);
    if (const auto& overridden = configuration.OverriddenFields(modelCode)) {
        std::set<std::string> inputColumns;
        for (const FieldDefinition& definition : definitions) inputColumns.insert(definition.code);
        NameOverrideFilesLeftOut(
            *overridden,
            [&](bool input, const std::string& code) {
                // An input override is known by the code of a field definition, a calculated one
                // by a field of the table. Without a table no calculated code is known.
                return input ? inputColumns.count(code) != 0 : table && table->GetCalculatedField(code) != nullptr;
            },
            assumptions.dataFileInputs_, assumptions.inputOverrideFiles_, assumptions.calculatedOverrideFiles_, where);
    }
    // A calculated field given twice is refused before any loan is read.
    configuration.CalculatedFields(modelCode);
    // The definitions are passed on as gathered, repeats included, so that NameFieldsDefinedTwice
    // can find a code given both as visible and as not visible.
    ReportDefinitionNames(definitions, assumptions, where);
    NameFieldsDefinedTwice(definitions, where);
    // The assumptions serve as the settings that a column's condition is asked against, so they
    // have to be fully read by now.
    if (table) ReportTapeColumnsLeftOut(table->TapeColumnsTheModelReads(), &assumptions, definitions, where);
    if (table) NameTextDatesDefinedOtherwise(table->TapeColumnsTheModelReads(), definitions, where);
}
