#pragma once
// A small Australian chunk for the unit tests: the assumption set loaded from
// the configuration of the end-to-end fixture (tests/fixtures/aus/config.xml,
// its placeholders filled as the tests choose), a chunk manager of model code
// 12 whose Australian loan table has the fixture's field definitions and
// tape lines, and the algorithm and run state bound to both.
//
// The fixture's loan (tests/fixtures/aus/tape.csv): Perth 6000, a house of
// 500000 (CLTV 0.7), 400000 lent on 2015-06-30 until 2045-06-30, 350000
// owed, at 5 %, a first-home buyer on a salary of 120000, prime, insured by
// Genworth (rated "AA", code 3) through issuer 1, "loanOther1" set. Run date
// 2020-06-30; the deal overrides the bank bill swap rate with 0.01.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "config/config_parser.h"
#include "core/parallel_groups.h"
#include "core/xml_dom.h"
#include "engine/algo_manager.h"
#include "models/aus/algo_aus.h"
#include "models/aus/register_aus.h"

namespace austest {

constexpr int kAustralia = 12;

inline std::filesystem::path FixtureDir() {
    return std::filesystem::path(LUMO_SOURCE_DIR) / "tests" / "fixtures" / "aus";
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a fixture tape, without their line ends.
inline std::vector<std::string> TapeLines(const std::string& name = "tape.csv") {
    std::vector<std::string> lines;
    std::stringstream in(ReadText(FixtureDir() / name));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

using Settings = std::map<std::string, std::string>;

// The placeholders as the fixture's deal runs them: AAA only, the deal's
// override of the bank bill swap rate, the first filter switched on.
inline Settings DefaultSettings() {
    return {{"@CHUNK@", "300000"}, {"@TAPE@", "tape.csv"}, {"@SECONDFILE@", ""}, {"@RUNMODE@", "StandardModel"},
            {"@OVERRIDDEN@", "TRUE"}, {"@MORE@", "FALSE"}, {"@FILTERRUN@", "TRUE"},
            {"@SERIALIZE@", "FALSE"}, {"@USEBIN@", "FALSE"}};
}

inline std::string FilledConfig(Settings settings) {
    std::string text = ReadText(FixtureDir() / "config.xml");
    for (const auto& [key, value] : settings)
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

// A configuration file in a folder of its own, removed with the object.
class ConfigFile {
public:
    explicit ConfigFile(const std::string& text)
        : folder_(std::filesystem::temp_directory_path() /
                  ("lumo_aus_" + std::to_string(::getpid()) + "_" + std::to_string(Next()))) {
        std::filesystem::create_directories(folder_);
        std::ofstream(Path(), std::ios::binary) << text;
    }
    ~ConfigFile() { std::filesystem::remove_all(folder_); }
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;
    std::string Path() const { return (folder_ / "config.xml").string(); }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    static int Next() {
        static int counter = 0;
        return ++counter;
    }
    std::filesystem::path folder_;
};

// The assumption set as the run driver fills it from the configuration.
struct LoadedSet {
    explicit LoadedSet(const Settings& changes = {}) : config(Filled(changes)) {
        ConfigParser parser(config.Path());
        parser.ReadRunOptions(selection);
        parser.ReadCountryConfig(set, kAustralia, selection);
        set.RegisterLargeAssumptions();
        set.SetDerivedAssumptions();
    }
    static std::string Filled(const Settings& changes) {
        Settings settings = DefaultSettings();
        for (const auto& [key, value] : changes) settings[key] = value;
        return FilledConfig(settings);
    }
    ConfigFile config;
    RunSelection selection;
    AssumptionsAUS set;
};

// One chunk of the fixture's field definitions holding `lines`.
struct Chunk : LoadedSet {
    explicit Chunk(const std::vector<std::string>& lines = TapeLines(), const Settings& changes = {})
        : LoadedSet(changes), algo(&set, &state) {
        // One thread unless a test asks for more: the loops of a chunk of a
        // few rows gain nothing from a team of threads on a busy machine.
        parallel_groups::SetThreadCount(1);
        if (country_registry::Find(kAustralia) == nullptr) country_registry::Register(kAustralia, AusCountryClasses());
        manager = std::make_unique<AlgoManager>(&set, &algo, static_cast<int>(lines.size()), kAustralia);
        xercesc::DOMDocument* document = parser.Parse(config.Path());
        const xercesc::DOMElement* country = xmldom::FirstChild(document->getDocumentElement(), "Country");
        manager->ReadFieldDefinitions(
            ReadFieldSection(ConfigElement::Fragment(
                xmldom::FirstChild(xmldom::FirstChild(country, "RezaDedi"), "FieldsAndBaseValidation"),
                "Country/RezaDedi/FieldsAndBaseValidation")),
            false);
        table = dynamic_cast<DataContainerAUS*>(manager->GetDataContainer());
        algo.SetDataContainer(table);
        for (const std::string& line : lines) manager->AddDataRow(line + "\n");
    }

    // One scenario run of the chunk's pipeline at the scenario slot; the
    // columns are reset before every run but the chunk's first, as the run
    // driver does.
    void Run(int slot) {
        set.aScenario = slot;
        if (!first) table->ResetCalculatedFields();
        manager->Run(first, 0);
        first = false;
    }

    // A tape cell of a row, from its text.
    void Cell(DataFieldBase* column, const std::string& text, int row = 0) { column->SetText(text, row); }
    double Value(const DataFieldBase* column, int row = 0) const { return column->GetNumber(row); }

    xmldom::SafeParser parser;
    AlgoStateAUS state;
    AlgoAUS algo;
    std::unique_ptr<AlgoManager> manager;
    DataContainerAUS* table = nullptr;
    bool first = true;
};

// A tape line of the fixture's loan with some cells changed (by column name).
inline std::string ChangedLine(const std::map<std::string, std::string>& cells, const std::string& base = TapeLines()[0]) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        const std::string text = ReadText(FixtureDir() / "config.xml");
        const std::string start = "<FieldsAndBaseValidation>", end = "</FieldsAndBaseValidation>";
        const std::string fields = text.substr(text.find(start), text.find(end) - text.find(start));
        for (std::size_t at = fields.find("<Code>"); at != std::string::npos; at = fields.find("<Code>", at + 1))
            out.push_back(fields.substr(at + 6, fields.find("</Code>", at) - at - 6));
        return out;
    }();
    std::vector<std::string> values;
    std::stringstream in(base);
    for (std::string value; std::getline(in, value, ',');) values.push_back(value);
    values.resize(names.size());
    for (const auto& [name, value] : cells)
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) values[i] = value;
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + values[i];
    return line;
}

}  // namespace austest
