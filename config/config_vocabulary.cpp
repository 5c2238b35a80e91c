/*
 * Compares a run configuration with the elements the readers know and records a finding for each
 * one that would be ignored. ReportUnknownElements chooses the parts of the document that matter
 * for one model, and Walk goes down through them, following the document and the section tables
 * side by side. On the way Walk also passes certain on/off settings to a check, together with what
 * reading them as FALSE would mean. Results leave only through name_findings; the document is not
 * changed and nothing is returned. The tables are separate from those in config/config_schema.cpp,
 * so a newly read element has to be added in both.
 */
#include "config/config_vocabulary.h"

#include <string>
#include <string_view>
#include <vector>

#include "config/config_document.h"
#include "config/name_findings.h"
#include "config/result_file_keys.h"
#include "core/codes.h"
#include "core/xml_dom.h"

namespace {

using xercesc::DOMElement;

// Declared ahead because a Child points to a Section while a Section holds Child objects by value;
// a pointer needs no more than the name.
struct Section;

// A child the readers know: its tag ("*": any tag), the section its own
// children form (null: their content is not read by name), and, for a
// switch that only "TRUE" turns on, what reading it as FALSE means.
struct Child {
    // A view, not a copy: the text must outlive the table, as the string literals used here do.
    std::string_view tag;
    const Section* section = nullptr;
    // Left empty for a child that is no switch, or whose value this walk does not check. The text
    // is the consequence that the finding tells the user.
    std::string_view switchOff{};
};

struct Section {
    std::vector<Child> children;
    // A child of the section is named in the place by its "Code" text.
    bool namedByCode = false;
};

// The sections, from the leaves up. Where a reader takes every child of a
// section whatever its tag, the section holds "*".
const Section kFile{{{"File"}}};
const Section kDimension{{{"ListCode"}}};
const Section kIndexes{{{"Dim1", &kDimension}, {"Dim2", &kDimension}}};
const Section kCell{{{"IDX1"}, {"IDX2"}, {"IDX3"}, {"MinInclusive"}, {"Value"}}};
const Section kKeyValue{{{"Key1"}, {"Key2"}, {"Value"}}};
const Section kTable{{{"CellDatatype"}, {"Cell", &kCell}, {"KeyValue", &kKeyValue}, {"ExternalSource", &kFile},
                      {"Indexes", &kIndexes}}};
const Section kAssumption{{{"Code"},
                           {"Name"},
                           {"Datatype"},
                           {"ListCode"},
                           {"IsOverridden"},
                           {"Value"},
                           {"Matrix1D", &kTable},
                           {"Matrix2D", &kTable},
                           {"Matrix3D", &kTable},
                           {"Matrix1DSpectrum", &kTable},
                           {"Map1D", &kTable},
                           {"Map2D", &kTable}}};
const Section kAssumptionGroup{{{"Assumption", &kAssumption}}, true};
const Section kAssumptionSection{
    {{"AssumptionGroup", &kAssumptionGroup}, {"AllowedToOverrideAssumptions", &kAssumptionGroup}}};
const Section kAssumptions{{{"ModelAssumptions", &kAssumptionSection}, {"DealAssumptions", &kAssumptionSection}}};

const Section kCodeValue{{{"Code"}, {"Value"}}};
const Section kValuesByOmission{{{"*", &kCodeValue}}, true};
const Section kCodeOnly{{{"Code"}}};
const Section kOverriddenGroup{{{"*", &kCodeOnly}}, true};
const Section kOverriddenFields{{{"InputFields", &kOverriddenGroup}, {"CalculatedFields", &kOverriddenGroup}}};

// An argument may hold an argument list of its own.
extern const Section kArgList;
// Var to Operator have no section, so whatever is written inside them is not looked at. Args leads
// back to the argument list; the walk still ends, because it goes only as deep as the document
// does.
const Section kArg{{{"Var"},
                    {"Val"},
                    {"ValText"},
                    {"Assumption"},
                    {"AlgoMethod"},
                    {"List"},
                    {"Spectrum"},
                    {"SubResult"},
                    {"Result"},
                    {"Operator"},
                    {"Args", &kArgList}}};
const Section kArgList{{{"Arg", &kArg}}};
const Section kCalculation{{{"Code"}, {"Trigger"}, {"Operator"}, {"Args", &kArgList}}};
const Section kCalculations{{{"ExecuteFor"}, {"Calculation", &kCalculation}}, true};
const Section kResultCell{{{"IDX1"}, {"IDX2"}, {"Value"}}};
const Section kResultMatrix{{{"CellDatatype"}, {"Cell", &kResultCell}}};
// Run carries the consequence of being off, so a spelling that is not taken as TRUE can be
// reported together with its effect on the report.
const Section kResult{{{"Code"},
                       {"Run", nullptr, "the report is not computed"},
                       {"Datatype"},
                       {"Calculations", &kCalculations},
                       {"Value"},
                       {"Matrix1D", &kResultMatrix},
                       {"Matrix2D", &kResultMatrix}}};
const Section kResultSet{{{"Result", &kResult}}, true};
const Section kReports{{{"SharedResults", &kResultSet},
                        {"MainResults", &kResultSet},
                        {"SurveillianceResults", &kResultSet},
                        {"BaseRunLumoInvestorResults", &kResultSet},
                        {"UserRunLumoInvestorResults", &kResultSet},
                        {"FilterResults", &kResultSet}}};
const Section kModel{{{"Assumptions", &kAssumptions},
                      {"ValuesByOmission", &kValuesByOmission},
                      {"OverriddenFields", &kOverriddenFields},
                      {"Reports", &kReports}}};

const Section kAliases{{{"AliasName"}}};
const Section kListItem{{{"Name"}, {"ID"}, {"Value"}, {"Aliases", &kAliases}}};
const Section kListItems{{{"Item", &kListItem}, {"ExternalSource", &kFile}}};
const Section kList{{{"Code"}, {"Items", &kListItems}}};
const Section kSpectrumItem{{{"Name"}, {"ID"}, {"MinInclusive"}, {"MinExclusive"}, {"IsNull"}}};
const Section kSpectrumItems{{{"Item", &kSpectrumItem}}};
const Section kSpectrum{{{"Code"}, {"Items", &kSpectrumItems}}};
const Section kLists{{{"List", &kList}, {"Spectrum", &kSpectrum}}, true};

const Section kField{{{"Code"}, {"Datatype"}, {"ListCode"}}};
const Section kFields{{{"*", &kField}}, true};
const Section kRezaDedi{{{"FieldsAndBaseValidation", &kFields}, {"FieldsNotVisible", &kFields}}};

// Run has no consequence text here, so this walk does not check it. The scenario reader names a
// missing Run itself.
const Section kStressScenario{{{"Code"}, {"Value"}, {"Run"}}};
const Section kStressScenarios{{{"StressScenario", &kStressScenario}}, true};
const Section kAuditMode{{{"FileNameAudit"}, {"LoansSelected"}}};
// The result-file keys are matched apart (IsResultFileKey).
const Section kDataFile{{{"FileNameInput"},
                         {"FileNameInputOverride"},
                         {"FileNameCalculatedOverride"},
                         {"PoolTotalSizeBytes"},
                         {"CountLoans"},
                         {"CountryCode"}}};
const Section kDataFiles{{{"DataFile", &kDataFile}}};
const Section kFilter{{{"Name"}, {"Run"}, {"ResultRef"}}};
const Section kFilters{{{"Filter", &kFilter}}};
// The two switches have different effects, so each brings its own wording: one concerns the column
// as such, the other only the BaseRunLumoInvestor output.
const Section kCalculatedField{{{"Code"},
                                {"IsVisible", nullptr, "the column is not written"},
                                {"IsRIVisible", nullptr, "the column is not written in BaseRunLumoInvestor"},
                                {"Datatype"}}};
const Section kCalculatedFields{{{"*", &kCalculatedField}}, true};
const Section kRunOptions{{{"FilesPath"},
                           {"LargeAssumptionFilesPath"},
                           {"ResultDealFilePath"},
                           {"ResultDealFile"},
                           {"ModelSecureFile"},
                           {"SerializeBinaryLoanData"},
                           {"UseBinaryLoanData"},
                           {"RunMode"},
                           {"StressScenarios", &kStressScenarios},
                           {"AuditMode", &kAuditMode},
                           {"DataFiles", &kDataFiles},
                           {"Filters", &kFilters},
                           {"CalculatedFields", &kCalculatedFields}}};
// Looked up one level at a time by ReportUnknownElements and not handed to Walk, since the
// selected Country can change from one part to the next.
const Section kCountry{{{"Code"},
                        {"Name"},
                        {"Sector"},
                        {"VersionID"},
                        {"RunOptions", &kRunOptions},
                        {"Lists", &kLists},
                        {"RezaDedi", &kRezaDedi},
                        {"Model", &kModel}}};
const Section kGeneral{{{"PoolSizeThresholdGUI"},
                        {"PoolTotalSizeBytes"},
                        {"CountLoans"},
                        {"VersionInternalPackageID"},
                        {"SerializeLargeAssumptionsData"},
                        {"UseBinaryLargeAssumptionsData"}}};

// Returns the first match in list order, or null for an unknown tag. Result-file keys also come
// back as null here; Walk sorts them out afterwards.
const Child* KnownChild(const Section& section, const std::string& tag) {
    for (const Child& child : section.children)
        if (child.tag == tag || child.tag == "*") return &child;
    return nullptr;
}

// Visits the children of one element and calls itself for those that have a section of their own.
// The place is the readable path so far and opens each finding made at this level.
void Walk(const DOMElement* element, const Section& section, const std::string& place) {
    for (const DOMElement* child : xmldom::Children(element)) {
        const std::string tag = xmldom::Name(child);
        const Child* known = KnownChild(section, tag);
        // The section is recognised by its address, so the rule holds for a DataFile alone: the
        // same key under another element is reported as unknown.
        if (known == nullptr && &section == &kDataFile && ScenarioOfResultKey(tag) != nullptr) continue;
        if (known == nullptr) {
            name_findings::Add("ReportUnknownElements", __LINE__,
                               place + ": element " + tag + " is not read: it is ignored");
            // The content of an unknown element is not entered, so a whole ignored block yields
            // one finding and not one for each element in it.
            continue;
        }
        // The check gets both the text as written and the value the program takes it for, so it
        // can tell a real FALSE from a spelling that merely fails to count as TRUE.
        if (!known->switchOff.empty()) {
            const std::string text = xmldom::Text(child);
            name_findings::CheckSwitch("ReportUnknownElements", __LINE__, place, tag, text, IsTrueSetting(text),
                                       known->switchOff);
        }
        // Most elements are the leaves of tables: no place is made for them.
        if (known->section == nullptr) continue;
        // Below the place "Country UK, RunOptions", a scenario with Code AAA becomes "Country UK,
        // RunOptions/StressScenarios/StressScenario AAA". The Code is added only where the parent
        // section asks for it.
        std::string childPlace = place + "/" + tag;
        if (section.namedByCode) {
            const std::string code = xmldom::ChildText(child, "Code");
            // An element without a Code, or with an empty one, keeps the bare tag, which avoids a
            // trailing blank in the place.
            if (!code.empty()) childPlace += " " + code;
        }
        Walk(child, *known->section, childPlace);
    }
}

}  // namespace

// Without a document element there is nothing to compare, so a null root ends the call without a
// finding. The model code limits the Country parts only; General and stray elements are reported
// for any model.
void ReportUnknownElements(const DOMElement* root, int modelCode) {
    if (root == nullptr) return;
    const std::string rootTag = xmldom::Name(root);
    // As the readers select them: a Code decides for the children after it,
    // in its Country and the next ones, until another Code.
    bool selected = false;
    // Children are taken in document order, which the selection depends on because it carries over
    // from one Country to the next.
    for (const DOMElement* child : xmldom::Children(root)) {
        const std::string tag = xmldom::Name(child);
        if (tag == "General") {
            // General belongs to no Country, so it is walked whatever has been selected so far.
            Walk(child, kGeneral, "General");
        } else if (tag == "Country") {
            for (const DOMElement* part : xmldom::Children(child)) {
                const std::string partTag = xmldom::Name(part);
                // With the codes NED and then UK and a run for UK, the first Code leaves the flag
                // off and the parts after it are skipped; the second turns it on. A later Code of
                // another country turns it off again, so each Code decides afresh.
                if (partTag == "Code") selected = CountryModelCode(xmldom::FirstChildText(part)) == modelCode;
                if (!selected) continue;
                // Takes the Code from the Country itself and not from the selection, so a Country
                // that runs under an earlier Code is not given that Code in its place.
                const std::string place = name_findings::CountryPlace(xmldom::ChildText(child, "Code"));
                // A known leaf such as Name falls through both branches below: it is neither
                // reported nor walked.
                const Child* known = KnownChild(kCountry, partTag);
                if (known == nullptr) {
                    name_findings::Add("ReportUnknownElements", __LINE__,
                                       place + ": element " + partTag + " is not read: it is ignored");
                } else if (known->section != nullptr) {
                    // The first step under a Country is joined with a comma and deeper ones with a
                    // slash, the same form the readers' own findings use.
                    Walk(part, *known->section, place + ", " + partTag);
                }
            }
        } else {
            // Anything beside General and Country is named under the document element's actual
            // tag, since that tag may be any.
            name_findings::Add("ReportUnknownElements", __LINE__,
                               rootTag + ": element " + tag + " is not read: it is ignored");
        }
    }
}
