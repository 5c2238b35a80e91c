// The configuration readers of a chunk's run manager: the loan table's input
// columns from the field definitions, the output and investor-visibility
// marks, the overridden fields, and the chunk's result catalogue.

#include <string>

#include "config/assumptions.h"
#include "config/calculated_fields.h"
#include "config/field_definition_list.h"
#include "config/name_findings.h"
#include "core/codes.h"
#include "core/data_container.h"
#include "engine/algo_manager.h"
#include "engine/report_set_reader.h"
#include "results/result_catalog.h"

void AlgoManager::ReadFieldDefinitions(const ConfigElement& section, bool notVisible) {
    int count = 0;
    for (const FieldDefinition& field : ReadFieldSection(section)) {
        ++count;
        (notVisible ? dataContainer_->hiddenFieldCount_ : dataContainer_->visibleFieldCount_) = count;
        AddInputField(field.datatypeCode, field.code, assumptions_->GetValueByOmission(field.code), field.listCode);
    }
}

void AlgoManager::ReadCalculatedFields(const ConfigElement& element) {
    for (const CalculatedFieldSetting& setting : ::ReadCalculatedFields(element)) {
        if (setting.visible) AddOutputField(setting.code);
        if (setting.riVisible) dataContainer_->SetFieldRIVisible(setting.code, true);
    }
}

namespace {

// A field of an override file is the field of its place among the Fields:
// one without a Code (commented out) keeps its place, which no column takes,
// so that the later fields still reach their own columns.
std::string OverriddenCode(const ConfigElement& field, const std::string& kind) {
    if (field.Has("Code")) return field.ChildText("Code");
    name_findings::Add("AlgoManager::ReadOverriddenFields", __LINE__,
                       field.Place() + ": the field has no Code: its field of the " + kind +
                           " override file is skipped, and the later fields keep their places");
    return {};
}

}  // namespace

void AlgoManager::ReadOverriddenFields(const ConfigElement& element) {
    for (const ConfigElement& field : element.Child("InputFields").Children())
        AddOverriddenInputField(OverriddenCode(field, "input"));
    for (const ConfigElement& field : element.Child("CalculatedFields").Children())
        AddOverriddenCalculatedField(OverriddenCode(field, "calculated"));
}

void AlgoManager::ReadReports(const ConfigElement& reports) {
    resultCatalog_ = std::make_unique<ResultCatalog>(dataContainer_.get(), assumptions_, algorithm_);
    // A configuration without the list counts no stress scenarios.
    const LookupList* scenarios = assumptions_->FindFieldList("lstStressScenarios");
    assumptions_->stressScenarioCount_ = scenarios ? scenarios->ItemCount() : 0;
    report_sets::ReadInto(*resultCatalog_, reports, assumptions_->runMode_);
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
