#pragma once
// The readers of the run configuration XML (and of the secured model file) and
// the writer of the deal result XML.
//
// A ConfigParser holds the configuration path and the document parsed from it
// when a reader first asks (RunDocument): every reader of the run takes its
// elements from that one parse, through the one accessor
// (config/config_element.h), and hands each value to the object passed in.
// The readers take what they fill as arguments, so the run driver, a chunk's
// run manager or a test can stand behind them.
//
// A document that cannot be read ends the run: the parse failure is written on
// standard error in the program's own words, then ConfigReadError is thrown
// for the caller's error record.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/calculated_fields.h"
#include "config/config_element.h"
#include "config/deal_results_writer.h"
#include "config/field_definition_list.h"
#include "config/report_definitions.h"
#include "config/run_selection.h"

#include <xercesc/util/XercesDefs.hpp>
XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
class DOMNode;
XERCES_CPP_NAMESPACE_END

class Assumptions;
class ConfigDocument;

namespace lumo::files {
class OutputFile;
}  // namespace lumo::files

// A configuration or secured model document that could not be read, or a
// deal result XML that could not be saved.
class ConfigReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fields of Model/OverriddenFields: the Codes of the entries of its
// InputFields and of its CalculatedFields, each in document order (an entry
// without a Code gives an empty code, which keeps its place, and is named).
struct OverriddenFieldCodes {
    std::vector<std::string> input, calculated;
};
// Reads them from a Model's OverriddenFields element.
OverriddenFieldCodes ReadOverriddenFieldCodes(const ConfigElement& overridden);

// A chunk's run manager as the model-definition readers feed it.
class ModelDefinitionReceiver {
public:
    virtual ~ModelDefinitionReceiver() = default;
    // The fields of "FieldsAndBaseValidation" (notVisible false) or
    // "FieldsNotVisible" (true).
    virtual void ReadFieldDefinitions(const std::vector<FieldDefinition>& fields, bool notVisible) = 0;
    virtual void ReadOverriddenFields(const OverriddenFieldCodes& codes) = 0;
    virtual void ReadCalculatedFields(const std::vector<CalculatedFieldSetting>& settings) = 0;
};

class ConfigParser {
public:
    explicit ConfigParser(std::string configPath) : configPath_(std::move(configPath)) {}

    const std::string& ConfigPath() const { return configPath_; }
    // The run configuration, parsed when a reader first asks for it: every
    // reader of the run reads this one document, so the run takes its
    // settings from one version of the file, parsed once.
    const ConfigDocument& RunDocument() const;

    // The country to run, its rating scenarios, the audit file and the loan
    // selection; stops at the first Country whose RunOptions select a scenario.
    void ReadRunOptions(RunSelection& model) const;

    // The pool figures, the Country of `modelCode` with its run options, data
    // files, filters, lists, spectra and borrower column, the values by
    // omission and the model and deal assumptions. `model` gives the scenario
    // table of the run (a result-file key of an unknown scenario enters it).
    void ReadCountryConfig(Assumptions& assumptions, int modelCode, RunSelection& model) const;
    // The model assumptions of the Country of `modelCode` in the secured file.
    void ReadSecureModelAssumptions(Assumptions& assumptions, int modelCode, const std::string& securePath) const;
    // Every Assumption of the "ModelAssumptions" and "DealAssumptions" groups
    // of an "Assumptions" element (null: nothing), in document order. `where`
    // ("Country GER") begins the place each element is reported at.
    static void ReadAssumptionGroups(const ConfigElement& assumptionsElement, Assumptions& assumptions,
                                     const std::string& where = "");
    // "<where>, Model/Assumptions/<section>/<group>": where the Assumptions
    // of a group stand in findings.
    static std::string AssumptionGroupPlace(const std::string& where, const std::string& section,
                                            const std::string& group);

    // The field definitions, overridden fields and calculated-field settings
    // of the Country of `modelCode` for one chunk's manager, read once a run
    // (below), whatever the number of chunks and passes. The report
    // definitions are read once a run too, with the Country's settings
    // (Assumptions::computedReports_).
    void ReadModelDefinition(ModelDefinitionReceiver& manager, int modelCode) const;
    // What the run Country of `modelCode` gives every chunk's manager and
    // the checks before the first loan, read once a run, each when first
    // asked for: the field definitions of RezaDedi's FieldsAndBaseValidation
    // (notVisible false) or FieldsNotVisible (true), Model/OverriddenFields
    // and RunOptions/CalculatedFields (config/calculated_fields.h; a
    // calculated field given twice is refused at every ask). None for a
    // section the Country does not have.
    const std::optional<std::vector<FieldDefinition>>& FieldDefinitions(int modelCode, bool notVisible) const;
    const std::optional<OverriddenFieldCodes>& OverriddenFields(int modelCode) const;
    const std::optional<std::vector<CalculatedFieldSetting>>& CalculatedFields(int modelCode) const;

    // Writes the deal result XML of the run of `assumptions` into the file
    // `open` gives: a copy of the Reports its reading took (every copy of the
    // element, as one) with the figures of `values` (null when the run has no
    // results) in the copies of the elements its filled reports took, and a
    // copy of its Country's Lists first; the run's document stays as
    // written. A figure that is not a finite number is kept as a finding
    // (config/name_findings.h), named with the scenarios of the run's
    // lstStressScenarios. Throws ConfigReadError "Cannot save the deal
    // result XML <resultPath>" when the file cannot be made or written.
    static void WriteDealResults(const Assumptions& assumptions, DealResultValues* values,
                                 const std::string& resultPath,
                                 const std::function<lumo::files::OutputFile&()>& open);
    // The text of the file that WriteDealResults writes, from the reading of
    // the Reports `reading` and the Lists `lists` (every copy of each).
    static std::string DealResultsText(const report_definitions::ReportDefinitions& reading,
                                       const ConfigElement& lists, DealResultValues* values,
                                       const DealFigureNames& names);
    // Writes `text` into the file that `open` gives and closes it. A failure
    // to open, write or close it is printed as the serialiser's failures are
    // and thrown as ConfigReadError "Cannot save the deal result XML
    // <resultPath>".
    static void SaveDocumentText(const std::string& text, const std::string& resultPath,
                                 const std::function<lumo::files::OutputFile&()>& open);
    // Serialises `node` with pretty printing into `text`; false after a
    // failure, whose text goes to standard output.
    static bool SerialiseDocument(const xercesc::DOMNode* node, std::string& text);
    // "Exception message is: " and the message on standard output.
    static void PrintSaveFailure(const std::string& message);


private:
    // The sections FieldDefinitions, OverriddenFields and CalculatedFields
    // read, by model code.
    struct CountryDefinitions;
    CountryDefinitions& DefinitionsOf(int modelCode) const;

    std::string configPath_;
    mutable std::shared_ptr<ConfigDocument> runDocument_;
    mutable std::map<int, std::shared_ptr<CountryDefinitions>> definitions_;
};
