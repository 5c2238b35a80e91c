#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/assumptions.h"
#include "engine/algo_state.h"
#include "engine/country_registry.h"
#include "engine/model.h"
#include "engine/testing/run_test_support.h"

namespace {

namespace fs = std::filesystem;

// SVI and PAI are model codes 38 and 37; the tests stand their own classes in.
constexpr int kWithState = 38;
constexpr int kWithoutState = 37;

class ModelSetup : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of one another's
        // config.xml.
        dir_ = fs::temp_directory_path() / ("runfw_model_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Config(const std::string& countries) {
        const auto path = dir_ / "config.xml";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned. A second call in one test would overwrite the first
        // configuration.
        std::ofstream(path) << "<?xml version=\"1.0\"?><RunConfiguration><General>"
                               "<PoolSizeThresholdGUI>250</PoolSizeThresholdGUI></General>"
                            << countries << "</RunConfiguration>";
        return path.string();
    }
    fs::path dir_;
    // The registrations are members, so they outlive the Model that a test body holds as a local.
    runtest::ScopedTestCountry withState_{kWithState, true};
    runtest::ScopedTestCountry withoutState_{kWithoutState, false};
};

std::string Country(const std::string& code, const std::string& scenarios) {
    return "<Country><Code>" + code + "</Code><RunOptions><FilesPath>/f</FilesPath><StressScenarios>" + scenarios +
           "</StressScenarios><DataFiles><DataFile><FileNameInput>t.csv</FileNameInput></DataFile></DataFiles>"
           "</RunOptions></Country>";
}
std::string Scenario(const std::string& code, const std::string& value, const std::string& run) {
    return "<StressScenario><Code>" + code + "</Code><Value>" + value + "</Value><Run>" + run + "</Run></StressScenario>";
}

// PAI stands first but its one scenario has Run FALSE, so it is passed over and SVI, code 38, is
// selected.
TEST_F(ModelSetup, TheFirstCountryThatSelectsAScenarioIsRun) {
    Model model(Config(Country("PAI", Scenario("AAA", "0", "FALSE")) +
                       Country("SVI", Scenario("AAA", "0", "TRUE") + Scenario("AA", "2", "FALSE") +
                                          Scenario("EXP", "16", "TRUE"))));
    const RunSelection& s = model.Selection();
    EXPECT_EQ(s.countryCodes, (std::vector<int>{kWithState}));
    // AAA (0) and EXP (16) have Run TRUE. AA (2) is not selected, yet its value is still recorded,
    // as the count below shows.
    EXPECT_EQ(s.selectedScenarios, (std::vector<std::vector<int>>{{0, 16}}));
    EXPECT_EQ(s.highestScenarioValue, 16);
    EXPECT_EQ(s.scenarioValues.count("AA"), 1u);
    EXPECT_EQ(s.scenarioValues.at("EXP"), 16);
}

TEST_F(ModelSetup, CountrySpecificsCreateAndLoadTheRegisteredClasses) {
    const std::string path = Config(Country("SVI", Scenario("AAA", "0", "TRUE")));
    Model model(path);
    model.SetCountrySpecifics(kWithState);
    Assumptions* assumptions = model.GetAssumptions();
    ASSERT_NE(assumptions, nullptr);
    EXPECT_EQ(assumptions->poolSizeThresholdGUI_, 250);  // read by the country reader
    ASSERT_NE(model.GetAlgoState(), nullptr);
    ASSERT_NE(model.GetAlgorithm(), nullptr);
    EXPECT_EQ(model.GetAlgorithm()->GetAssumptions(), assumptions);
    EXPECT_EQ(model.GetAlgorithm()->GetAlgoState(), model.GetAlgoState());
}

TEST_F(ModelSetup, ACountryWithoutRunStateKeepsTheOneHeld) {
    Model model(Config(Country("SVI", Scenario("AAA", "0", "TRUE")) + Country("PAI", Scenario("AAA", "0", "FALSE"))));
    model.SetCountrySpecifics(kWithState);
    AlgoState* first = model.GetAlgoState();
    Assumptions* firstAssumptions = model.GetAssumptions();
    model.SetCountrySpecifics(kWithoutState);
    EXPECT_EQ(model.GetAlgoState(), first);
    // The new assumptions are made before the assignment lets go of the old ones, so the two
    // addresses differ.
    EXPECT_NE(model.GetAssumptions(), firstAssumptions);
    // The model keeps the earlier run state, but the algorithm is handed only a state made in its
    // own set-up, here none.
    EXPECT_EQ(model.GetAlgorithm()->GetAlgoState(), nullptr);
    EXPECT_EQ(model.GetAlgorithm()->GetAssumptions(), model.GetAssumptions());
}

TEST_F(ModelSetup, AnUnknownOrUnavailableModelCodeStopsTheSetUpWithItsNumber) {
    // Without a Country element there is no code text to add, so the message holds the number
    // alone.
    Model model(Config(""));
    for (int code : {255, 5, -3}) {
        try {
            model.SetCountrySpecifics(code);
            FAIL() << code;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "model code " + std::to_string(code) + " is not available");
        }
    }
    // The refusal comes before anything is replaced, so the model still holds no assumptions.
    EXPECT_EQ(model.GetAssumptions(), nullptr);
}

}  // namespace
