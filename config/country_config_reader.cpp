// Filling a country's assumption set from the run configuration and from the
// secured model file.

#include <set>
#include <string_view>

#include "config/assumptions.h"
#include "config/config_document.h"
#include "config/config_parser.h"
#include "config/config_vocabulary.h"
#include "config/list_shapes.h"
#include "config/model_countries.h"
#include "config/name_findings.h"
#include "config/result_file_keys.h"
#include "core/checked_read.h"
#include "core/codes.h"
#include "core/int_text.h"
#include "core/path_join.h"

namespace {

using xercesc::DOMElement;

// The deal's name inside an input file name: after the first "_" and before
// the first ".csv".
std::string DealNameOf(const std::string& fileName) {
    const std::size_t underscore = fileName.find('_');
    const std::size_t begin = underscore == std::string::npos ? 0 : underscore + 1;
    const std::size_t csv = fileName.find(".csv");
    if (csv == std::string::npos || csv < begin) return fileName.substr(begin);
    return fileName.substr(begin, csv - begin);
}

// The names the "Assumption" arguments of a Reports element read, at any
// depth of its results and calculations.
void CollectReportAssumptionNames(const DOMElement* element, std::set<std::string>& names) {
    for (const DOMElement* child : xmldom::Children(element)) {
        if (xmldom::Name(child) == "Assumption")
            names.insert(xmldom::FirstChildText(child));
        else
            CollectReportAssumptionNames(child, names);
    }
}

// The entry of the current data file in a per-data-file list. A DataFile
// beyond the count that "DataFiles" sized the lists with (a second
// "DataFiles" element goes on counting) is refused instead of written past
// the lists.
template <class T>
T& DataFileEntry(std::vector<T>& list, int dataFile) {
    if (dataFile < 0 || static_cast<std::size_t>(dataFile) >= list.size())
        throw std::out_of_range("CONFIG,DataFile " + IntToString(dataFile + 1) + " is outside the " +
                                IntToString(static_cast<int>(list.size())) + " data files of DataFiles");
    return list[static_cast<std::size_t>(dataFile)];
}

class CountryConfigReader {
public:
    CountryConfigReader(Assumptions& assumptions, int modelCode, RunSelection& model)
        : a_(assumptions), modelCode_(modelCode), model_(model) {}

    void Read(const DOMElement* root) {
        for (const DOMElement* child : xmldom::Children(root)) {
            const std::string tag = xmldom::Name(child);
            if (tag == "General") {
                ReadGeneral(child);
            } else if (tag == "Country") {
                ReadCountryFirstPass(child);
                ReadCountrySecondPass(child);
            }
        }
        if (assumptionsCountry_.empty()) assumptionsCountry_ = countryCode_;
        a_.countryCode_ = assumptionsCountry_;
        const std::string where = name_findings::CountryPlace(assumptionsCountry_);
        ConfigParser::ReadAssumptionGroups(assumptionsElement_, a_, where);
        ReportUnknownElements(root, modelCode_);
        ReportListShapes(root, modelCode_);
        // With a secured model file the set is complete once its assumptions are read too.
        if (a_.modelSecureFile_.empty()) a_.ReportNamesWithoutEffect(where);
    }

private:
    void ReadPoolFigure(const std::string& tag, const DOMElement* element) {
        if (tag == "PoolTotalSizeBytes") {
            a_.poolTotalSizeBytes_.push_back(Stoi(xmldom::FirstChildText(element)));
        } else if (tag == "CountLoans") {
            a_.countLoans_.push_back(Stoi(xmldom::FirstChildText(element)));
        }
    }

    void ReadGeneral(const DOMElement* general) {
        for (const DOMElement* child : xmldom::Children(general)) {
            const std::string tag = xmldom::Name(child);
            const std::string text = xmldom::FirstChildText(child);
            ReadPoolFigure(tag, child);
            if (tag == "PoolSizeThresholdGUI") {
                a_.poolSizeThresholdGUI_ = Stoi(text);
            } else if (tag == "VersionInternalPackageID") {
                a_.modelVersionName_ = text.size() < 2 ? text : text.substr(0, text.size() - 2);
            } else if (tag == "SerializeLargeAssumptionsData") {
                a_.serializeLargeAssumptionsData_ = IsTrueSetting(text);
                CheckSwitch("General", tag, text);
            } else if (tag == "UseBinaryLargeAssumptionsData") {
                a_.useBinaryLargeAssumptionsData_ = IsTrueSetting(text);
                CheckSwitch("General", tag, text);
            }
        }
    }

    // The run options come first, so the lists of the second pass find their
    // folders whatever the document order.
    void ReadCountryFirstPass(const DOMElement* country) {
        for (const DOMElement* child : xmldom::Children(country)) {
            const std::string tag = xmldom::Name(child);
            if (tag == "Code") {
                const std::string text = xmldom::FirstChildText(child);
                selected_ = CountryModelCode(text) == modelCode_;
                a_.countryName_ = text;
                if (selected_) countryCode_ = text;
            } else if (tag == "Name") {
                a_.countryName_ = xmldom::FirstChildText(child);
            } else if (tag == "Sector") {
                a_.sector_ = xmldom::FirstChildText(child);
            } else if (tag == "VersionID") {
                a_.countryVersionName_ = xmldom::FirstChildText(child);
            } else if (tag == "RunOptions" && selected_) {
                ReadRunOptions(child);
            }
        }
    }

    void ReadCountrySecondPass(const DOMElement* country) {
        for (const DOMElement* child : xmldom::Children(country)) {
            if (!selected_) continue;
            const std::string tag = xmldom::Name(child);
            if (tag == "Lists") {
                for (const DOMElement* entry : xmldom::Children(child)) {
                    const std::string entryTag = xmldom::Name(entry);
                    if (entryTag == "List") {
                        a_.AddLookupList(entry);
                    } else if (entryTag == "Spectrum") {
                        a_.SetSpectrum(entry);
                        CheckNullBands(entry);
                    }
                }
            } else if (tag == "RezaDedi") {
                if (const DOMElement* fields = xmldom::FirstChild(child, "FieldsAndBaseValidation"))
                    a_.borrowerIdColumn_ = ConfigParser::FindChildIndexByCode(fields, "borrowerID");
            } else if (tag == "Model") {
                for (const DOMElement* part : xmldom::Children(child)) {
                    const std::string partTag = xmldom::Name(part);
                    if (partTag == "Assumptions") {
                        assumptionsElement_ = part;
                        assumptionsCountry_ = countryCode_;
                    } else if (partTag == "ValuesByOmission") {
                        a_.LoadValuesByOmission(part);
                    } else if (partTag == "Reports") {
                        CollectReportAssumptionNames(part, a_.reportAssumptionNames_);
                    }
                }
            }
        }
    }

    // Joins a file name of the run options to the folder "FilesPath".
    std::string InFilesPath(const DOMElement* element) const {
        return JoinConfiguredPath(filesPath_, xmldom::FirstChildText(element));
    }

    void ReadRunOptions(const DOMElement* options) {
        for (const DOMElement* child : xmldom::Children(options)) {
            const std::string tag = xmldom::Name(child);
            if (tag == "FilesPath") {
                filesPath_ = xmldom::FirstChildText(child);
                a_.filesPath_ = filesPath_;
            } else if (tag == "LargeAssumptionFilesPath") {
                a_.largeAssumptionFilesPath_ = xmldom::FirstChildText(child);
            } else if (tag == "ResultDealFilePath") {
                a_.resultDealFilePath_ = xmldom::FirstChildText(child);
            } else if (tag == "ResultDealFile") {
                const std::string& folder = a_.resultDealFilePath_.empty() ? filesPath_ : a_.resultDealFilePath_;
                a_.resultDealFile_ = JoinConfiguredPath(folder, xmldom::FirstChildText(child));
            } else if (tag == "ModelSecureFile") {
                if (child->hasChildNodes()) a_.modelSecureFile_ = InFilesPath(child);
            } else if (tag == "SerializeBinaryLoanData") {
                a_.serializeBinaryLoanData_ = IsTrueSetting(xmldom::FirstChildText(child));
                CheckSwitch(InCountry("RunOptions"), tag, xmldom::FirstChildText(child));
            } else if (tag == "UseBinaryLoanData") {
                a_.useBinaryLoanData_ = IsTrueSetting(xmldom::FirstChildText(child));
                CheckSwitch(InCountry("RunOptions"), tag, xmldom::FirstChildText(child));
            } else if (tag == "RunMode") {
                a_.runMode_ = RunModeCode(xmldom::FirstChildText(child));
            } else if (tag == "DataFiles") {
                ReadDataFiles(child);
            } else if (tag == "Filters") {
                ReadFilters(child);
            }
        }
    }

    void ReadDataFiles(const DOMElement* dataFiles) {
        const std::size_t n = static_cast<std::size_t>(ConfigParser::CountElementChildren(dataFiles));
        const std::size_t positions = static_cast<std::size_t>(model_.highestScenarioValue) + 1;
        a_.resultFileNames_.assign(n, std::vector<std::string>(positions));
        a_.dataFileInputs_.assign(n, std::string());
        a_.inputOverrideFiles_.assign(n, std::string());
        a_.calculatedOverrideFiles_.assign(n, std::string());
        a_.dataFileCountryCodes_.assign(n, std::string());
        for (const DOMElement* dataFile : xmldom::Children(dataFiles, "DataFile")) {
            ++dataFileIndex_;
            for (const DOMElement* child : xmldom::Children(dataFile)) {
                const std::string tag = xmldom::Name(child);
                ReadPoolFigure(tag, child);
                if (tag == "FileNameInput") {
                    DataFileEntry(a_.dataFileInputs_, dataFileIndex_) = InFilesPath(child);
                    a_.dealName_ = DealNameOf(xmldom::FirstChildText(child));
                } else if (const std::string_view* scenario = ScenarioOfResultKey(tag)) {
                    // A scenario the StressScenarios do not list enters the
                    // table with Value 0.
                    const int position = model_.scenarioValues.emplace(std::string(*scenario), 0).first->second;
                    ResultFileEntry(tag, position) = InFilesPath(child);
                } else if (tag == "FileNameInputOverride") {
                    DataFileEntry(a_.inputOverrideFiles_, dataFileIndex_) = InFilesPath(child);
                } else if (tag == "FileNameCalculatedOverride") {
                    DataFileEntry(a_.calculatedOverrideFiles_, dataFileIndex_) = InFilesPath(child);
                } else if (tag == "CountryCode") {
                    DataFileEntry(a_.dataFileCountryCodes_, dataFileIndex_) = InFilesPath(child);
                }
            }
        }
    }

    // The result list of a data file has one entry per scenario Value up to
    // the largest one; a Code whose Value lies beyond it (the scenario table
    // keeps the first Value of a Code, the size comes from the last
    // StressScenarios read) is refused instead of written past the list.
    std::string& ResultFileEntry(const std::string& key, int position) {
        std::vector<std::string>& files = DataFileEntry(a_.resultFileNames_, dataFileIndex_);
        if (position < 0 || static_cast<std::size_t>(position) >= files.size())
            throw std::out_of_range("CONFIG," + key + " of DataFile " + IntToString(dataFileIndex_ + 1) +
                                    ": scenario position " + IntToString(position) + " is outside the " +
                                    IntToString(static_cast<int>(files.size())) + " result files");
        return files[static_cast<std::size_t>(position)];
    }

    void ReadFilters(const DOMElement* filters) {
        bool firstRunSeen = false;
        for (const DOMElement* filter : xmldom::Children(filters, "Filter")) {
            std::string name;
            for (const DOMElement* child : xmldom::Children(filter)) {
                const std::string tag = xmldom::Name(child);
                if (tag == "Name") {
                    name = xmldom::FirstChildText(child);
                } else if (tag == "Run") {
                    const bool runs = IsTrueSetting(xmldom::FirstChildText(child));
                    CheckSwitch(InCountry("RunOptions/Filters/Filter" + (name.empty() ? "" : " " + name)), tag,
                                xmldom::FirstChildText(child));
                    if (!firstRunSeen) {
                        a_.filterPreLoanEnable_ = !runs;
                        firstRunSeen = true;
                    }
                    if (!runs) break;
                } else if (tag == "ResultRef") {
                    const std::string ref = xmldom::FirstChildText(child);
                    if (ref.empty()) continue;
                    if (ref == "fUnderwriter") a_.underwriterFilterNames_.push_back(name);
                    a_.filterResultRefs_.insert(ref);
                }
            }
        }
    }

    // "Country <Code>, <path>" of the Country being read.
    std::string InCountry(const std::string& path) const {
        return name_findings::CountryPlace(countryCode_) + ", " + path;
    }

    // A switch is on only for "TRUE"; any other text but FALSE is reported.
    static void CheckSwitch(const std::string& place, const std::string& tag, const std::string& text) {
        name_findings::CheckSwitch("CountryConfigReader::CheckSwitch", __LINE__, place, tag, text,
                                   IsTrueSetting(text));
    }

    // The null band of a spectrum is the item whose "IsNull" is "TRUE".
    void CheckNullBands(const DOMElement* spectrum) const {
        const std::string code = xmldom::ChildText(spectrum, "Code");
        for (const DOMElement* items : xmldom::Children(spectrum, "Items"))
            for (const DOMElement* item : xmldom::Children(items, "Item"))
                for (const DOMElement* isNull : xmldom::Children(item, "IsNull"))
                    CheckSwitch(InCountry("Lists/Spectrum " + code + "/Items/Item"), "IsNull",
                                xmldom::Text(isNull));
    }

    Assumptions& a_;
    int modelCode_;
    RunSelection& model_;
    // Set by every Country's Code, never cleared between Countries.
    bool selected_ = false;
    // The Code text of the last selected Country, and of the one whose
    // assumptions are read.
    std::string countryCode_;
    std::string assumptionsCountry_;
    std::string filesPath_;
    // Counts DataFile elements over the whole document.
    int dataFileIndex_ = -1;
    const DOMElement* assumptionsElement_ = nullptr;
};

}  // namespace

void ConfigParser::ReadCountryConfig(Assumptions& assumptions, int modelCode, RunSelection& model) const {
    const ConfigDocument& document = RunDocument();
    // Before anything is read: the settings of two Countries of the model
    // would mix.
    CheckOneCountryOfModel(document.Root(), modelCode);
    CountryConfigReader(assumptions, modelCode, model).Read(document.Root());
}

void ConfigParser::ReadSecureModelAssumptions(Assumptions& assumptions, int modelCode,
                                              const std::string& securePath) const {
    const ConfigDocument document = ConfigDocument::FromSecureModelFile(securePath, securePath);
    const std::string where = "secured model file " + securePath;
    ForEachSelectedCountryChild(document.Root(), modelCode, [&](const std::string& tag, DOMElement* child) {
        if (tag != "Model") return;
        for (const DOMElement* section : xmldom::Children(child, "Assumptions"))
            ReadAssumptionGroups(section, assumptions, where);
        // The run's reports come from this file.
        for (const DOMElement* reports : xmldom::Children(child, "Reports"))
            CollectReportAssumptionNames(reports, assumptions.reportAssumptionNames_);
    });
    assumptions.ReportNamesWithoutEffect(name_findings::CountryPlace(assumptions.countryCode_));
}
