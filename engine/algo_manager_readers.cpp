// The configuration readers of a chunk's run manager: the loan table's input
// columns from the field definitions, the output and investor-visibility
// marks, the overridden fields, and the chunk's result catalogue.

#include <string>

#include "config/assumptions.h"
#include "config/calculated_fields.h"
#include "config/field_definition_list.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/codes.h"
#include "core/data_container.h"
#include "engine/algo_manager.h"
#include "engine/report_set_reader.h"
#include "results/result_catalog.h"

void AlgoManager::ReadFieldDefinitions(const std::vector<FieldDefinition>& fields, bool notVisible) {
    int count = 0;
    for (const FieldDefinition& field : fields) {
        ++count;
        (notVisible ? dataContainer_->hiddenFieldCount_ : dataContainer_->visibleFieldCount_) = count;
        AddInputField(field.datatypeCode, field.code, assumptions_->GetValueByOmission(field.code), field.listCode);
    }
}

void AlgoManager::ReadCalculatedFields(const std::vector<CalculatedFieldSetting>& settings) {
    for (const CalculatedFieldSetting& setting : settings) {
        // A code of no column would leave the column out of the result
        // files, whose later columns would stand in one another's places.
        if ((setting.visible || setting.riVisible) && dataContainer_->GetField(setting.code) == nullptr)
            name_findings::Add("AlgoManager::ReadCalculatedFields", __LINE__,
                               setting.place + ": " + value_reading::Element("Code", setting.code) +
                                   " names no calculated column: it is not written");
        if (setting.visible) AddOutputField(setting.code);
        if (setting.riVisible) dataContainer_->SetFieldRIVisible(setting.code, true);
    }
}

void AlgoManager::ReadOverriddenFields(const OverriddenFieldCodes& codes) {
    for (const std::string& code : codes.input) AddOverriddenInputField(code);
    for (const std::string& code : codes.calculated) AddOverriddenCalculatedField(code);
}

void AlgoManager::ReadReports(const report_definitions::ReportDefinitions& reports) {
    resultCatalog_ = std::make_unique<ResultCatalog>(dataContainer_.get(), assumptions_, algorithm_);
    // A configuration without the list counts no stress scenarios.
    const LookupList* scenarios = assumptions_->FindFieldList("lstStressScenarios");
    assumptions_->stressScenarioCount_ = scenarios ? scenarios->ItemCount() : 0;
    report_sets::ReadInto(*resultCatalog_, reports);
}

void AlgoManager::AddInputField(int datatypeCode, const std::string& code, const std::string& defaultText,
                                const std::string& listCode) {
    fieldDefinitions_.AddField(datatypeCode, code, defaultText, listCode,
                               listCode.empty() ? nullptr : assumptions_->FindFieldList(listCode));
    const int position = dataContainer_->AddInputField(datatypeCode, code, defaultText, listCode);
    // Table data types create no column, so there is nothing to bind.
    if (position >= 0) dataContainer_->BindInputField(code, position);
}

void AlgoManager::AddOutputField(const std::string& code) { dataContainer_->AddOutputField(code); }

// An override code that names no column would otherwise override the column
// at position 0 with the override file's values. It is skipped and reported;
// its place in the list stays taken by a position that names no column, so
// that the later fields of the override file still reach their own columns.
namespace {

constexpr int kNoColumn = -1;

// True when the code names a column; otherwise the place is kept and the
// code named among the names of the configuration that take no effect
// (config/name_findings.h), counted like the others and kept once although
// every chunk manager of both passes reads the overridden fields.
bool NamesColumn(const std::map<std::string, int>& index, const std::string& code, std::vector<int>& positions,
                 int& count, const char* function, const std::string& kind) {
    if (!code.empty() && index.count(code)) return true;
    if (!code.empty())
        name_findings::Add(function, __LINE__,
                           "Overridden " + kind + " field " + code + " names no " + kind + " column; it is skipped");
    positions.push_back(kNoColumn);
    ++count;
    return false;
}

}  // namespace

void AlgoManager::AddOverriddenInputField(const std::string& code) {
    fieldDefinitions_.AddOverridden(true, code);
    DataContainer& t = *dataContainer_;
    if (NamesColumn(t.inputIndex_, code, t.overriddenInput_, t.overriddenInputCount_,
                    "AlgoManager::AddOverriddenInputField", "input"))
        t.AddOverriddenInputField(code);
}

void AlgoManager::AddOverriddenCalculatedField(const std::string& code) {
    fieldDefinitions_.AddOverridden(false, code);
    DataContainer& t = *dataContainer_;
    if (NamesColumn(t.calculatedIndex_, code, t.overriddenCalculated_, t.overriddenCalculatedCount_,
                    "AlgoManager::AddOverriddenCalculatedField", "calculated"))
        t.AddOverriddenCalculatedField(code);
}
