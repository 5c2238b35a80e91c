/*
 * Holds the shape of the run configuration as constant tables and answers look-ups in them. Each
 * table lists the children known under one kind of element and points to the tables of those
 * children, from the leaves up to the document element, so a look-up moves down one tag at a time.
 * AtPath repeats Find along a path, while callers that already hold a section use Find directly.
 * The tables are built when the program starts and do not change afterwards, so the pointers and
 * references given out stay valid while it runs.
 */
#include "config/config_schema.h"

#include "config/result_file_keys.h"

namespace config_schema {

namespace {

// Turns the look-up's pointer into the yes or no that the alsoKnown member of a section expects.
bool IsResultFileKey(std::string_view tag) { return ScenarioOfResultKey(tag) != nullptr; }

// From the leaves up.
const Section kFile{{{"File"}}};
const Section kDimension{{{"ListCode"}}};
const Section kIndexes{{{"Dim1", &kDimension}, {"Dim2", &kDimension}}};
const Section kCell{{{"IDX1"}, {"IDX2"}, {"IDX3"}, {"MinInclusive"}, {"Value"}}};
const Section kKeyValue{{{"Key1"}, {"Key2"}, {"Value"}}};
// One section serves the matrices and the maps of an assumption, so a child added here becomes
// known under all six of their tags. Cell and KeyValue may repeat; Indexes and ExternalSource
// stand once.
const Section kTable{{{"CellDatatype"},
                      {"Cell", &kCell, true},
                      {"KeyValue", &kKeyValue, true},
                      {"ExternalSource", &kFile},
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
// The closing true sets namedByCode: a place inside the group names an assumption by its Code and
// not just by its tag, which many siblings share.
const Section kAssumptionGroup{{{"Assumption", &kAssumption, true}}, true};
const Section kAssumptionSection{
    {{"AssumptionGroup", &kAssumptionGroup, true}, {"AllowedToOverrideAssumptions", &kAssumptionGroup, true}}};
const Section kAssumptions{{{"ModelAssumptions", &kAssumptionSection}, {"DealAssumptions", &kAssumptionSection}}};

const Section kCodeValue{{{"Code"}, {"Value"}}};
// The tags of these entries are free, so "*" takes them all. No tag can be unknown at this level;
// unknown ones show up only among the children of an entry.
const Section kValuesByOmission{{{"*", &kCodeValue, true}}, true};
const Section kCodeOnly{{{"Code"}}};
const Section kOverriddenGroup{{{"*", &kCodeOnly, true}}, true};
const Section kOverriddenFields{{{"InputFields", &kOverriddenGroup}, {"CalculatedFields", &kOverriddenGroup}}};

// An argument may hold an argument list of its own. Each child of an Arg
// but its Operator is an argument of the calculation: two stand for two.
extern const Section kArgList;
// Only the address of the argument list is stored, so it may be taken before that section is
// defined. Together the two form a cycle: code that follows the shape itself, rather than a
// document, would never reach an end.
const Section kArg{{{"Var", nullptr, true},
                    {"Val", nullptr, true},
                    {"ValText", nullptr, true},
                    {"Assumption", nullptr, true},
                    {"AlgoMethod", nullptr, true},
                    {"List", nullptr, true},
                    {"Spectrum", nullptr, true},
                    {"SubResult", nullptr, true},
                    {"Result", nullptr, true},
                    {"Operator"},
                    {"Args", &kArgList, true}}};
const Section kArgList{{{"Arg", &kArg, true}}};
// Args is not marked as repeating here, unlike in an Arg. Two Args under a Calculation are read as
// one list, while two under an Arg are two arguments.
const Section kCalculation{{{"Code"}, {"Trigger"}, {"Operator"}, {"Args", &kArgList}}};
const Section kCalculations{{{"ExecuteFor"}, {"Calculation", &kCalculation, true}}, true};
const Section kResultCell{{{"IDX1"}, {"IDX2"}, {"Value"}}};
const Section kResultMatrix{{{"CellDatatype"}, {"Cell", &kResultCell, true}}};
const Section kResult{{{"Code"},
                       {"Run"},
                       {"Datatype"},
                       {"Calculations", &kCalculations},
                       {"Value"},
                       {"Matrix1D", &kResultMatrix},
                       {"Matrix2D", &kResultMatrix}}};
const Section kResultSet{{{"Result", &kResult, true}}, true};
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

const Section kAliases{{{"AliasName", nullptr, true}}};
const Section kListItem{{{"Name"}, {"ID"}, {"Value"}, {"Aliases", &kAliases}}};
const Section kListItems{{{"Item", &kListItem, true}, {"ExternalSource", &kFile}}};
const Section kList{{{"Code"}, {"Items", &kListItems}}};
const Section kSpectrumItem{{{"Name"}, {"ID"}, {"MinInclusive"}, {"MinExclusive"}, {"IsNull"}}};
const Section kSpectrumItems{{{"Item", &kSpectrumItem, true}}};
const Section kSpectrum{{{"Code"}, {"Items", &kSpectrumItems}}};
const Section kLists{{{"List", &kList, true}, {"Spectrum", &kSpectrum, true}}, true};

const Section kField{{{"Code"}, {"Datatype"}, {"ListCode"}}};
const Section kFields{{{"*", &kField, true}}, true};
const Section kRezaDedi{{{"FieldsAndBaseValidation", &kFields}, {"FieldsNotVisible", &kFields}}};

const Section kStressScenario{{{"Code"}, {"Value"}, {"Run"}}};
// StressScenario repeats, but its parent does not in the run options. Two StressScenarios elements
// are therefore read as one that holds the scenarios of both.
const Section kStressScenarios{{{"StressScenario", &kStressScenario, true}}, true};
const Section kAuditMode{{{"FileNameAudit"}, {"LoansSelected"}}};
// The false keeps namedByCode off and is written out only to reach the third member. That function
// lets the result-file keys through, which are matched by a rule and not listed here.
const Section kDataFile{{{"FileNameInput"},
                         {"FileNameInputOverride"},
                         {"FileNameCalculatedOverride"},
                         {"PoolTotalSizeBytes"},
                         {"CountLoans"},
                         {"CountryCode"}},
                        false,
                        IsResultFileKey};
const Section kDataFiles{{{"DataFile", &kDataFile, true}}};
const Section kFilter{{{"Name"}, {"Run"}, {"ResultRef", nullptr, true}}};
const Section kFilters{{{"Filter", &kFilter, true}}};
const Section kCalculatedField{{{"Code"}, {"IsVisible"}, {"IsRIVisible"}, {"Datatype"}}};
const Section kCalculatedFields{{{"*", &kCalculatedField, true}}, true};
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
// General stands once and Country may repeat. The tag of the document element itself appears
// nowhere, so it is not checked by a look-up.
const Section kRoot{{{"General", &kGeneral}, {"Country", &kCountry, true}}};

}  // namespace

// The sections hold vectors filled at program start, so a static initialiser in another source
// file must not rely on their contents.
const Section& Root() { return kRoot; }
const Section& Country() { return kCountry; }
const Section& List() { return kList; }

// "Country/Lists/List" goes from the root through kCountry and kLists to kList. "Country/Code"
// gives null, because Code is a leaf without a section, and so does anything below a leaf or an
// unknown tag. An empty path never enters the loop and gives the root.
const Section* AtPath(std::string_view path) {
    const Section* section = &kRoot;
    while (!path.empty() && section != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view tag = path.substr(0, slash);
        const Child* child = Find(*section, tag);
        section = child == nullptr ? nullptr : child->section;
        // Without a further slash the path becomes empty, which ends the loop with the section
        // just found. Testing for npos first matters, as adding 1 to it would wrap to 0 and take
        // the same tag again.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return section;
}

// The first match in list order wins, so a tag listed after "*" in the same section would never be
// found. The pointer leads into the section's own vector and is not the caller's to free.
const Child* Find(const Section& section, std::string_view tag) {
    for (const Child& child : section.children)
        if (child.tag == tag || child.tag == "*") return &child;
    // Shared by all sections that know tags by a rule. Its tag is empty, so a caller has to keep
    // the tag it asked for. It counts as a leaf that stands once.
    static const Child kAlsoKnownLeaf{"", nullptr, false};
    if (section.alsoKnown != nullptr && section.alsoKnown(tag)) return &kAlsoKnownLeaf;
    return nullptr;
}

}  // namespace config_schema
