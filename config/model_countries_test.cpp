// The Countries of a configuration that a run of one model reads: two of
// them are refused before anything is read, naming both.

#include "config/model_countries.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "config/testing/assumptions_test_support.h"
#include "core/codes.h"

namespace {

const int kUK = CountryModelCode("UK");

// The refusal of a document of `countries` for `modelCode`; empty when it
// is accepted.
std::string Refusal(const std::string& countries, int modelCode) {
    assumptions_test::Fragments fragments;
    try {
        CheckOneCountryOfModel(fragments.Read("<Root><General/>" + countries + "</Root>"), modelCode);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

const std::string kRunsUK =
    "<Country><Code>UK</Code><RunOptions><StressScenarios><StressScenario><Code>AAA</Code><Value>1</Value>"
    "<Run>TRUE</Run></StressScenario></StressScenarios></RunOptions><Model><Assumptions/></Model></Country>";

TEST(ModelCountries, ASecondCountryOfTheModelIsRefusedNamingBoth) {
    const std::string tail =
        " belong to the model that runs: the run would mix their settings; keep one Country of the model "
        "(Countries are counted from 1 in document order)";
    const struct {
        const char* what;
        std::string countries;
        std::string refusal;
    } cases[] = {
        {"one Country", kRunsUK, ""},
        {"Countries of other models before and after it",
         "<Country><Code>NED</Code><RunOptions/></Country>" + kRunsUK + "<Country><Code>ESP</Code></Country>", ""},
        {"a copy without RunOptions", kRunsUK + "<Country><Code>UK</Code><Model><Assumptions/></Model></Country>",
         "CONFIG,Country 1 (Code UK) and Country 2 (Code UK) both" + tail},
        {"an earlier one that selects no scenario, of another Code of the model",
         "<Country><Code>UK_BOE</Code><RunOptions/></Country><Country><Code>NED</Code></Country>" + kRunsUK,
         "CONFIG,Country 1 (Code UK_BOE) and Country 3 (Code UK) both" + tail},
        {"a Country without Code after it, read under its Code", kRunsUK + "<Country><Model/></Country>",
         "CONFIG,Country 1 (Code UK) and Country 2 (no Code: it runs under the Code UK of a Country before it) "
         "both" + tail},
        // A Country's Code decides for all of it, wherever it stands.
        {"a Country whose elements before its Code are its own",
         kRunsUK + "<Country><Lists/><Code>NED</Code></Country>", ""},
        {"a Country whose Code stands last", "<Country><Lists/><Code>UK</Code></Country>" + kRunsUK,
         "CONFIG,Country 1 (Code UK) and Country 2 (Code UK) both" + tail},
        {"a Country of only a Code", kRunsUK + "<Country><Code>UK</Code></Country>" + kRunsUK,
         "CONFIG,Country 1 (Code UK), Country 2 (Code UK) and Country 3 (Code UK) all" + tail},
        // After a Country of another model, a Country without Code is that
        // model's.
        {"a Country without Code after one of another model",
         kRunsUK + "<Country><Code>NED</Code></Country><Country><Model/></Country>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(c.countries, kUK), c.refusal);
    }
    // The Countries of another model are not the run's.
    EXPECT_EQ(Refusal(kRunsUK + kRunsUK, CountryModelCode("NED")), "");
}

}  // namespace
