// A run with logical groups: each group's run starts from the configured
// concentration table, not from the entries the runs before it raised. The
// Spanish model keeps the base's empty group key, so the test stands in a
// Spanish algorithm that groups loans by "borrProfile" and runs the deal of
// tests/fixtures/esp in this process.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/country_registry.h"
#include "engine/model.h"
#include "models/esp/algo_esp.h"
#include "models/esp/register_esp.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(LUMO_SOURCE_DIR) + "/tests/fixtures/esp/";

class GroupedAlgoESP : public AlgoESP {
public:
    using AlgoESP::AlgoESP;
    std::string GetLogicalGroupKey(int row) override { return Esp().borrProfile->GetText(row); }
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

// The position of a code among the configuration's elements that start with
// `opening`, counted from the section `section`.
std::size_t Position(const std::string& config, const std::string& section, const std::string& opening,
                     const std::string& code) {
    const std::size_t start = config.find(section);
    const std::size_t at = config.find("<Code>" + code + "</Code>", start);
    std::size_t count = 0;
    for (std::size_t p = config.find(opening, start); p < at; p = config.find(opening, p + 1)) ++count;
    return count - 1;
}

class SpanishLogicalGroups : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lumo_esp_groups_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        CountryClasses grouped = EspCountryClasses();
        grouped.makeAlgorithm = [](Assumptions& a, AlgoState*) -> std::unique_ptr<AlgoCountryBaseSuper> {
            return std::make_unique<GroupedAlgoESP>(&dynamic_cast<AssumptionsESP&>(a));
        };
        country_registry::Unregister(2);
        country_registry::Register(2, grouped);
    }
    void TearDown() override {
        country_registry::Unregister(2);
        country_registry::Register(2, EspCountryClasses());
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(SpanishLogicalGroups, EachGroupStartsFromTheConfiguredConcentrationTable) {
    std::string config = ReadText(kFixtures + "config.xml");
    ASSERT_FALSE(config.empty());
    const std::map<std::string, std::string> settings = {
        {"@FILESPATH@", dir_.string()}, {"@CHUNK@", "300000"}, {"@TAPE@", "tape.csv"},
        {"@SERIALIZE@", "FALSE"}, {"@USEBIN@", "FALSE"}, {"@LOGICAL@", "TRUE"},
        {"@POSTCODES@", "<List><Code>lstPostcode</Code><Items><Item><Name>28001</Name><ID>3</ID></Item>"
                        "<Item><Name>08001</Name><ID>2</ID></Item></Items></List>"}};
    for (const auto& [key, value] : settings)
        for (std::size_t at; (at = config.find(key)) != std::string::npos;) config.replace(at, key.size(), value);
    std::ofstream(dir_ / "config.xml", std::ios::binary) << config;

    // Loan 1 (group A) in region 1 with 120000; loans 2 and 3 (group B) in
    // region 2 with 100000 and region 1 with 10000.
    const auto cells = Split(Split(ReadText(kFixtures + "tape.csv"), '\n')[0], ',');
    auto field = [&](const std::string& name) {
        return Position(config, "<FieldsAndBaseValidation>", "<Field>", name);
    };
    const std::vector<std::vector<std::string>> loans = {
        {"A", "28001", "120000"}, {"B", "08001", "100000"}, {"B", "28001", "10000"}};
    std::string tape;
    for (std::size_t k = 0; k < loans.size(); ++k) {
        auto line = cells;
        line[field("rowNumber")] = std::to_string(k + 1);
        line[field("loanID")] = line[field("borrowerID")] = line[field("propertyID")] = "L" + std::to_string(k + 1);
        line[field("borrProfile")] = loans[k][0];
        line[field("propPostCode")] = loans[k][1];
        line[field("loanBalCurr")] = loans[k][2];
        for (std::size_t c = 0; c < line.size(); ++c) tape += (c ? "," : "") + line[c];
        tape += "\n";
    }
    std::ofstream(dir_ / "tape.csv", std::ios::binary) << tape;

    Model model((dir_ / "config.xml").string());
    model.RunModel();
    model.CommitOutputs();  // the files take their names, as the program's end does

    // The whole pool: region 1 holds 130000 of 230000 and is raised.
    // Group A: region 1 alone, raised. Group B: region 2 holds 100000 of
    // 110000 and is raised; region 1 holds 10000 and keeps the configured
    // 1.0 (it would keep 1.2 from the runs before without the restoring).
    const std::size_t hit = Position(config, "<CalculatedFields>", "<Field>", "cGeoConcentrationHit") + 1;
    const struct {
        const char* file;
        std::vector<std::pair<std::string, std::string>> rows;  // rowNumber, hit
    } files[] = {
        {"result_BBB.csv", {{"1", "1.2"}, {"2", "1"}, {"3", "1.2"}}},
        {"result_AAA.csv", {{"1", "1.2"}, {"2", "1"}, {"3", "1.2"}}},
        {"result_BBB_A.csv", {{"1", "1.2"}}},
        {"result_AAA_A.csv", {{"1", "1.2"}}},
        {"result_BBB_B.csv", {{"2", "1.2"}, {"3", "1"}}},
        {"result_AAA_B.csv", {{"2", "1.2"}, {"3", "1"}}},
    };
    for (const auto& f : files) {
        const auto lines = Split(ReadText(dir_ / f.file), '\n');
        ASSERT_EQ(lines.size(), f.rows.size()) << f.file;
        for (std::size_t r = 0; r < lines.size(); ++r) {
            const auto row = Split(lines[r], ',');
            ASSERT_GT(row.size(), hit) << f.file;
            EXPECT_EQ(row[0], f.rows[r].first) << f.file;
            EXPECT_EQ(row[hit], f.rows[r].second) << f.file << " row " << row[0];
        }
    }
    EXPECT_TRUE(fs::exists(dir_ / "deal_A.xml"));
    EXPECT_TRUE(fs::exists(dir_ / "deal_B.xml"));
    // After the runs the table is as group B left it.
    const auto& spanish = dynamic_cast<const AssumptionsESP&>(*model.GetAssumptions());
    EXPECT_EQ(spanish.aGeoConcentrationHit, (std::vector<double>{0, 1.0, 1.2}));
}

}  // namespace
