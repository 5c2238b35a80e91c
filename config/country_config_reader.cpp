// Filling a country's assumption set from the run configuration and from the
// secured model file.

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "config/assumptions.h"
#include "config/definition_repeats.h"
#include "config/config_document.h"
#include "config/config_parser.h"
#include "config/field_definition_list.h"
#include "config/list_reading.h"
#include "config/model_countries.h"
#include "config/name_findings.h"
#include "config/report_definitions.h"
#include "config/result_file_keys.h"
#include "config/value_reading.h"
#include "core/checked_read.h"
#include "core/codes.h"
#include "core/int_text.h"
#include "core/path_join.h"
#include "core/run_modes_table.h"

namespace {

// The deal's name inside an input file name: after the first "_" and before
// the first ".csv".
std::string DealNameOf(const std::string& fileName) {
    const std::size_t underscore = fileName.find('_');
    const std::size_t begin = underscore == std::string::npos ? 0 : underscore + 1;
    const std::size_t csv = fileName.find(".csv");
    if (csv == std::string::npos || csv < begin) return fileName.substr(begin);
    return fileName.substr(begin, csv - begin);
}

// A Reports element read as the run's run mode and Filters read it; the
// names its Assumption arguments read take effect in the assumption set.
// The reading keeps the document, whose elements its reports took.
std::shared_ptr<const report_definitions::ReportDefinitions> ReadRunReports(
    const ConfigElement& reports, Assumptions& assumptions, std::shared_ptr<const ConfigDocument> document) {
    auto read = std::make_shared<report_definitions::ReportDefinitions>(report_definitions::Read(
        reports, {assumptions.runMode_, assumptions.filterPreLoanEnable_, assumptions.filterResultRefs_}));
    read->document = std::move(document);
    assumptions.reportAssumptionNames_.insert(read->assumptionNames.begin(), read->assumptionNames.end());
    return read;
}

// The number of a run option read as C's stoi reads it: a text that is not
// wholly a whole number is named with what it is read as.
int WholeNumberOption(const ConfigElement& parent, std::string_view tag) {
    const std::string text = parent.ChildText(tag);
    const int value = Stoi(text);
    const std::string slip = value_reading::WholeNumberSlip(text);
    if (!slip.empty())
        name_findings::AddValue("CountryConfigReader", __LINE__,
                                parent.Place() + ": " + value_reading::Element(tag, text) + " " + slip);
    return value;
}

class CountryConfigReader {
public:
    CountryConfigReader(const ConfigParser& parser, Assumptions& assumptions, int modelCode, RunSelection& model,
                        std::shared_ptr<const ConfigDocument> document)
        : parser_(parser), a_(assumptions), modelCode_(modelCode), model_(model), document_(std::move(document)) {}

    void Read(const ConfigElement& root) {
        if (const ConfigElement general = root.Child("General")) ReadGeneral(general);
        const ConfigElement country = SelectedCountry(root, modelCode_);
        if (country) ReadCountry(country);
        a_.countryCode_ = countryCode_;
        const std::string where = name_findings::CountryPlace(countryCode_);
        const ConfigElement assumptions = country.Child("Model").Child("Assumptions");
        // The deal's overrides, for a set that needs one while it reads the
        // model's assumptions, here or in the secured model file.
        a_.dealOverrides_ = {assumptions.Child("DealAssumptions"),
                             ConfigParser::AssumptionGroupPlace(where, "DealAssumptions", "AllowedToOverrideAssumptions")};
        ConfigParser::ReadAssumptionGroups(assumptions, a_, where);
        // With a secured model file the set is complete once its assumptions are read too.
        if (a_.modelSecureFile_.empty()) a_.ReportNamesWithoutEffect(where);
    }

private:
    void ReadPoolFigures(const ConfigElement& element) {
        if (element.Has("PoolTotalSizeBytes"))
            a_.poolTotalSizeBytes_.push_back(WholeNumberOption(element, "PoolTotalSizeBytes"));
        if (element.Has("CountLoans")) a_.countLoans_.push_back(WholeNumberOption(element, "CountLoans"));
    }

    void ReadGeneral(const ConfigElement& general) {
        ReadPoolFigures(general);
        if (general.Has("PoolSizeThresholdGUI"))
            a_.poolSizeThresholdGUI_ = WholeNumberOption(general, "PoolSizeThresholdGUI");
        if (general.Has("VersionInternalPackageID")) {
            const std::string text = general.ChildText("VersionInternalPackageID");
            a_.modelVersionName_ = text.size() < 2 ? text : text.substr(0, text.size() - 2);
        }
        if (general.Has("SerializeLargeAssumptionsData"))
            a_.serializeLargeAssumptionsData_ = general.Switch("SerializeLargeAssumptionsData");
        if (general.Has("UseBinaryLargeAssumptionsData"))
            a_.useBinaryLargeAssumptionsData_ = general.Switch("UseBinaryLargeAssumptionsData");
    }

    void ReadCountry(const ConfigElement& country) {
        countryCode_ = country.ChildText("Code");
        a_.countryName_ = country.Has("Name") ? country.ChildText("Name") : countryCode_;
        if (country.Has("Sector")) a_.sector_ = country.ChildText("Sector");
        if (country.Has("VersionID")) a_.countryVersionName_ = country.ChildText("VersionID");
        // The run options come first, so the lists find their folders.
        if (const ConfigElement options = country.Child("RunOptions")) ReadRunOptions(options);
        ListRepeats repeats;
        a_.countryLists_ = country.Child("Lists");
        for (const ConfigElement& entry : a_.countryLists_.Children()) {
            repeats.Note(entry);
            if (entry.Tag() == "List")
                a_.AddLookupList(ReadList(entry));
            else
                a_.SetSpectrum(ReadSpectrum(entry));
        }
        // The tape index groups a borrower's loans by the cell the column
        // borrowerID reads: that of the definition binding it, as the one
        // reading of the field list gives it (the first cell without one).
        const auto& visible = parser_.FieldDefinitions(modelCode_, false);
        const auto& hidden = parser_.FieldDefinitions(modelCode_, true);
        a_.borrowerIdColumn_ =
            std::max(0, BindingTapeCell(visible ? &*visible : nullptr, hidden ? &*hidden : nullptr, "borrowerID"));
        const ConfigElement definitions = country.Child("Model");
        if (const ConfigElement omitted = definitions.Child("ValuesByOmission")) a_.LoadValuesByOmission(omitted);
        ReadReports(definitions.Child("Reports"));
        CheckOverrideFilesAreRead(definitions.Child("OverriddenFields"));
    }

    // Joins a file name of the run options to the folder "FilesPath".
    std::string InFilesPath(const std::string& name) const { return JoinConfiguredPath(filesPath_, name); }

    void ReadRunOptions(const ConfigElement& options) {
        filesPath_ = options.ChildText("FilesPath");
        a_.filesPath_ = filesPath_;
        a_.largeAssumptionFilesPath_ = options.ChildText("LargeAssumptionFilesPath");
        a_.resultDealFilePath_ = options.ChildText("ResultDealFilePath");
        if (options.Has("ResultDealFile")) {
            const std::string& folder = a_.resultDealFilePath_.empty() ? filesPath_ : a_.resultDealFilePath_;
            a_.resultDealFile_ = JoinConfiguredPath(folder, options.ChildText("ResultDealFile"));
        }
        if (const std::string secure = options.ChildText("ModelSecureFile"); !secure.empty())
            a_.modelSecureFile_ = InFilesPath(secure);
        if (options.Has("SerializeBinaryLoanData"))
            a_.serializeBinaryLoanData_ = options.Switch("SerializeBinaryLoanData");
        if (options.Has("UseBinaryLoanData")) a_.useBinaryLoanData_ = options.Switch("UseBinaryLoanData");
        if (options.Has("RunMode")) ReadRunMode(options);
        ReadDataFiles(options.Child("DataFiles"));
        ReadFilters(options.Child("Filters"));
    }

    // The run mode is a closed vocabulary: a text it does not know runs the
    // standard mode, and is named with the texts it knows.
    void ReadRunMode(const ConfigElement& options) {
        const std::string text = options.ChildText("RunMode");
        a_.runMode_ = RunModeCode(text);
        for (const std::string_view mode : run_modes::kNames)
            if (mode == text) return;
        std::string known;
        for (const std::string_view mode : run_modes::kNames) known += (known.empty() ? "" : ", ") + std::string(mode);
        name_findings::Add("CountryConfigReader::ReadRunMode", __LINE__,
                           options.Place() + ": " + value_reading::Element("RunMode", text) + " is none of " + known +
                               ": the run takes StandardModel");
    }

    void ReadDataFiles(const ConfigElement& dataFiles) {
        const std::vector<ConfigElement> files = dataFiles.Children("DataFile");
        const std::size_t n = files.size();
        const std::size_t positions = static_cast<std::size_t>(model_.highestScenarioValue) + 1;
        a_.resultFileNames_.assign(n, std::vector<std::string>(positions));
        a_.dataFileInputs_.assign(n, std::string());
        a_.inputOverrideFiles_.assign(n, std::string());
        a_.calculatedOverrideFiles_.assign(n, std::string());
        a_.dataFileCountryCodes_.assign(n, std::string());
        for (std::size_t f = 0; f < n; ++f) {
            const ConfigElement& dataFile = files[f];
            ReadPoolFigures(dataFile);
            if (dataFile.Has("FileNameInput")) {
                const std::string input = dataFile.ChildText("FileNameInput");
                a_.dataFileInputs_[f] = InFilesPath(input);
                a_.dealName_ = DealNameOf(input);
            }
            for (const auto& [key, scenario] : kResultFileKeys) {
                if (!dataFile.Has(key)) continue;
                // A scenario the StressScenarios do not list enters the
                // table with Value 0.
                const int position = model_.scenarioValues.emplace(std::string(scenario), 0).first->second;
                ResultFileEntry(f, std::string(key), position) = InFilesPath(dataFile.ChildText(key));
            }
            if (dataFile.Has("FileNameInputOverride"))
                a_.inputOverrideFiles_[f] = InFilesPath(dataFile.ChildText("FileNameInputOverride"));
            if (dataFile.Has("FileNameCalculatedOverride"))
                a_.calculatedOverrideFiles_[f] = InFilesPath(dataFile.ChildText("FileNameCalculatedOverride"));
            if (dataFile.Has("CountryCode")) a_.dataFileCountryCodes_[f] = InFilesPath(dataFile.ChildText("CountryCode"));
            dataFilePlaces_.push_back(dataFile.Place() + " " + IntToString(static_cast<int>(f + 1)));
        }
    }

    // The result list of a data file has one entry per scenario Value up to
    // the largest one; a Code whose Value lies beyond it is refused instead
    // of written past the list.
    std::string& ResultFileEntry(std::size_t dataFile, const std::string& key, int position) {
        std::vector<std::string>& files = a_.resultFileNames_[dataFile];
        if (position < 0 || static_cast<std::size_t>(position) >= files.size())
            throw std::out_of_range("CONFIG," + key + " of DataFile " + IntToString(static_cast<int>(dataFile + 1)) +
                                    ": scenario position " + IntToString(position) + " is outside the " +
                                    IntToString(static_cast<int>(files.size())) + " result files");
        return files[static_cast<std::size_t>(position)];
    }

    // An override file whose fields Model/OverriddenFields does not name is
    // not read: its columns would reach no field, so the run neither opens it
    // nor ends for want of it.
    void CheckOverrideFilesAreRead(const ConfigElement& overridden) {
        const struct {
            std::vector<std::string>& files;
            const char* key;
            const char* group;
        } kinds[] = {{a_.inputOverrideFiles_, "FileNameInputOverride", "InputFields"},
                     {a_.calculatedOverrideFiles_, "FileNameCalculatedOverride", "CalculatedFields"}};
        for (const auto& kind : kinds) {
            if (!overridden.Child(kind.group).Children().empty()) continue;
            for (std::size_t f = 0; f < kind.files.size(); ++f) {
                if (kind.files[f].empty()) continue;
                name_findings::Add("CountryConfigReader::CheckOverrideFilesAreRead", __LINE__,
                                   dataFilePlaces_[f] + ": " + kind.key + " " + kind.files[f] +
                                       " is not read: Model/OverriddenFields/" + kind.group +
                                       " names no field of it");
                kind.files[f].clear();
            }
        }
    }

    void ReadFilters(const ConfigElement& filters) {
        bool firstRunSeen = false;
        for (const ConfigElement& filter : filters.Children("Filter")) {
            const std::string name = filter.ChildText("Name");
            const std::string place = filter.Place() + (name.empty() ? "" : " " + name);
            bool runs = true;
            if (filter.Has("Run")) {
                // Read as a switch is, named at the Filter's own place: the
                // Filter element is asked once, so that what it holds that
                // no reader knows is named once.
                const std::string run = filter.ChildText("Run");
                runs = run == "TRUE";
                name_findings::CheckSwitch("CountryConfigReader::ReadFilters", __LINE__, place, "Run", run, runs);
                if (!firstRunSeen) {
                    a_.filterPreLoanEnable_ = !runs;
                    firstRunSeen = true;
                }
            }
            if (!runs) continue;
            for (const ConfigElement& refElement : filter.Children("ResultRef")) {
                const std::string ref = refElement.Text();
                if (ref.empty()) continue;
                if (ref == "fUnderwriter") {
                    a_.underwriterFilterNames_.push_back(name);
                } else {
                    filterRefPlaces_.emplace_back(place, ref);
                }
                a_.filterResultRefs_.insert(ref);
            }
        }
    }

    // The run's one reading of the Reports: the result catalogues and the
    // deal result XML take it.
    void ReadReports(const ConfigElement& reports) {
        const auto read = ReadRunReports(reports, a_, document_);
        a_.writtenReports_ = read;
        a_.computedReports_ = read;
        // With a secured model file the row filters are that file's.
        if (a_.modelSecureFile_.empty()) NameFilterRefsThatFilterNoLoan(*read);
    }

    // A running Filter's ResultRef switches a row filter of FilterResults
    // on: one that would filter no loan is named with why.
    void NameFilterRefsThatFilterNoLoan(const report_definitions::ReportDefinitions& reports) const {
        for (const auto& [place, ref] : filterRefPlaces_) {
            const report_definitions::Report* report = reports.FilterReport(ref);
            std::string why;
            if (report == nullptr)
                why = "names no Result of Model/Reports/FilterResults";
            else if (!report->runs)
                why = "names a Result of FilterResults whose Run is not TRUE";
            else if (report->allScenarios && report->hasCalculation)
                // A StartDatarow calculation there is named with the report.
                why = report->HasStartDatarow()
                          ? std::string()
                          : "names a report of every scenario (<ExecuteFor>AllScenarios</ExecuteFor>)";
            else if (!report->hasCalculation)
                why = "names a Result of FilterResults without Calculation";
            else if (!a_.filterPreLoanEnable_)
                why = "names a row filter of FilterResults, but the pre-loan filter switch is off (the first "
                      "Filter's Run is TRUE)";
            else if (!report->IsRowFilter())
                why = "names a Result of FilterResults without a StartDatarow calculation";
            if (why.empty()) continue;
            name_findings::Add("CountryConfigReader::NameFilterRefsThatFilterNoLoan", __LINE__,
                               place + ": " + value_reading::Element("ResultRef", ref) + " " + why +
                                   ": it filters no loan");
        }
    }

    const ConfigParser& parser_;
    Assumptions& a_;
    int modelCode_;
    RunSelection& model_;
    std::shared_ptr<const ConfigDocument> document_;
    std::string countryCode_;
    std::string filesPath_;
    // "Country UK, RunOptions/DataFiles/DataFile 2": each data file's place.
    std::vector<std::string> dataFilePlaces_;
    // The place of each running Filter and a ResultRef of it that names a
    // row filter, in document order.
    std::vector<std::pair<std::string, std::string>> filterRefPlaces_;
};

}  // namespace

void ConfigParser::ReadCountryConfig(Assumptions& assumptions, int modelCode, RunSelection& model) const {
    const ConfigElement root = ConfigElement::Root(RunDocument());
    // Before anything is read: the settings of two Countries of the model
    // would mix.
    CheckOneCountryOfModel(root, modelCode);
    CountryConfigReader(*this, assumptions, modelCode, model, runDocument_).Read(root);
}

void ConfigParser::ReadSecureModelAssumptions(Assumptions& assumptions, int modelCode,
                                              const std::string& securePath) const {
    const auto document =
        std::make_shared<const ConfigDocument>(ConfigDocument::FromSecureModelFile(securePath, securePath));
    const std::string where = "secured model file " + securePath;
    const ConfigElement definitions = SelectedCountry(ConfigElement::Root(*document, where), modelCode).Child("Model");
    ReadAssumptionGroups(definitions.Child("Assumptions"), assumptions, where);
    // The run's reports come from this file; the deal result XML is the
    // configuration's Reports filled with their figures.
    assumptions.computedReports_ = ReadRunReports(definitions.Child("Reports"), assumptions, document);
    assumptions.ReportNamesWithoutEffect(name_findings::CountryPlace(assumptions.countryCode_));
}
