#include "results/result_functor_algo_method.h"

#include "config/assumptions.h"
#include "results/algo_country_base_super.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class MethodSet : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
};

// Each getter answers a number that tells which call reached it.
class MethodAlgo : public AlgoCountryBaseSuper {
public:
    explicit MethodAlgo(Assumptions* a) : AlgoCountryBaseSuper(a) {}
    void SetCountryDataContainer(DataContainer*) override {}
    double GetDealResult(int index, int id) override { return index * 1000 + id; }
    double GetDealResultComplete(int index, int id) override { return -(index * 1000 + id); }
    std::string GetDealResultText(int id) override { return "T" + std::to_string(id); }
    std::string GetDealResultTextAt(int index, int id) override {
        return "A" + std::to_string(index) + "-" + std::to_string(id);
    }
    double getWAFF_AM(int i) override { return 100 + i; }
    double getLossTotal() override { return 42; }
    double getUS_rFOFLoanConc() override { return 7; }
    double getUS_rFOFLoanConcAt(int i) override { return 500 + i; }
    bool get_UW_FILTER_RESULT(int row) override { return row % 2 == 1; }
    double getUS_FOFAdjusted(double x) override { return 3 * x; }
    std::string getEDW_MaxIOMaturityExposureYear(int i) override { return "Y" + std::to_string(i); }
    std::string getUS_rRptStressScenario() override { return "AAA"; }
    void AmortSet(double a, double b, double c, double d, double e) override { sets.push_back({a, b, c, d, e}); }
    void AmortSetCommon(double v) override { commons.push_back(v); }
    std::vector<std::vector<double>> sets;
    std::vector<double> commons;
};

class AlgoMethod : public testing::Test {
protected:
    AlgoMethod() : algo(&set) { set.aScenario = 3; }
    ResultFunctorAlgoMethod Leaf(const char* name) { return ResultFunctorAlgoMethod(&algo, name); }
    MethodSet set;
    MethodAlgo algo;
};

TEST_F(AlgoMethod, NamesAnswerInTheFormsThatListThem) {
    auto waff = Leaf("getWAFF_AM");
    testing::internal::CaptureStderr();
    EXPECT_EQ(waff.GetResult(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can t process result getWAFF_AM\n");
    EXPECT_EQ(waff.GetResultAt(2), 102);
    EXPECT_EQ(waff.CalcDatarow(7), 107);

    auto loss = Leaf("getLossTotal");
    EXPECT_EQ(loss.GetResult(), 42);
    EXPECT_EQ(loss.CalcDatarow(3), 42);
    EXPECT_EQ(loss.GetResultAt(3), 42);

    auto conc = Leaf("getUS_rFOFLoanConc");
    EXPECT_EQ(conc.GetResult(), 7);
    EXPECT_EQ(conc.GetResultAt(4), 504);
}

TEST_F(AlgoMethod, ResultIdsAndTheirIndexes) {
    const struct {
        const char* name;
        double whole, row5, at5;
    } cases[] = {
        {"getAUS_WAFF_AAA", 1001, 1001, 1001},        // index 1 in every getter
        {"getAUS_WACE_LMI_AAA_3", 1054, 0, 5054},     // index passed on by index
        {"getUK_IoMaturityTopConcFF", 1082, 5082, 5082},  // the row is the index per row
        {"getUKIoTopConcentrationSecondVal", 1077, 1077, 1077},
        {"getAUS_WACE_AAA", 1000, 0, 0},              // scalar getters only
        {"getEDW_WAFF", 0, 0, 5001},
        {"getUKP_RecTimingOutDefaultTime3", 0, 0, 5096},
        {"getAmortisationProfile", 0, 0, 5030},
        {"getAUS_WARR_NCC_LMI_Complete", 0, 0, -5022},
        {"getNED_NHG_FF_Reduction", 0, 0, 1},
        {"getlosstotal", 0, 0, 0},
    };
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        auto leaf = Leaf(c.name);
        EXPECT_EQ(leaf.GetResult(), c.whole) << c.name;
        EXPECT_EQ(leaf.CalcDatarow(5), c.row5) << c.name;
        EXPECT_EQ(leaf.GetResultAt(5), c.at5) << c.name;
    }
    testing::internal::GetCapturedStderr();
}

TEST_F(AlgoMethod, FixedAnswersScenarioAndFilter) {
    auto scenario = Leaf("get_STRESS_SCENARIO");
    EXPECT_EQ(scenario.GetResult(), 3);
    EXPECT_EQ(scenario.CalcDatarow(9), 3);
    EXPECT_EQ(scenario.GetIntResult(), 3);
    EXPECT_EQ(scenario.CalcIntDatarow(9), 3);
    EXPECT_EQ(scenario.GetResultAt(1), 0);

    auto filter = Leaf("get_UW_FILTER_RESULT");
    EXPECT_EQ(filter.GetResult(), 1);
    EXPECT_EQ(filter.GetIntResult(), 1);
    EXPECT_EQ(filter.CalcDatarow(2), 0);
    EXPECT_EQ(filter.CalcDatarow(3), 1);
    EXPECT_TRUE(filter.CalcBoolDatarow(3));
    EXPECT_FALSE(filter.CalcBoolDatarow(4));
    EXPECT_FALSE(Leaf("getLossTotal").CalcBoolDatarow(3));
}

TEST_F(AlgoMethod, TextsAdjustmentAndAmortisation) {
    EXPECT_EQ(Leaf("getUKIoTopConcentrationFirstText").GetTextResult(), "T79");
    EXPECT_EQ(Leaf("getUKIoTopConcentrationFirstText").GetTextResultAt(4), "T79");
    EXPECT_EQ(Leaf("getAUSStaffLoanSSFlag").GetTextResult(), "T29");
    EXPECT_EQ(Leaf("getEDWIoTopConcentrationYearsDefault").GetTextResultAt(4), "A4-115");
    EXPECT_EQ(Leaf("getEDW_MaxIOMaturityExposureYear").GetTextResultAt(2), "Y2");
    EXPECT_EQ(Leaf("getUS_rRptStressScenario").GetTextResult(), "AAA");
    EXPECT_EQ(Leaf("getLossTotal").GetTextResult(), "");

    EXPECT_EQ(Leaf("getUS_FOFAdjusted").AdjustValue(2), 6);
    EXPECT_EQ(Leaf("getLossTotal").AdjustValue(2), 0);

    auto leaf = Leaf("anything");
    leaf.AmortSet(1, 2, 3, 4, 5);
    leaf.AmortSetCommon(0.5);
    EXPECT_EQ(algo.sets, (std::vector<std::vector<double>>{{1, 2, 3, 4, 5}}));
    EXPECT_EQ(algo.commons, (std::vector<double>{0.5}));
}

TEST(AlgoMethodNames, TablesPerGetter) {
    auto has = [](AlgoGetter g, const char* name) {
        auto names = ResultFunctorAlgoMethod::Names(g);
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_EQ(ResultFunctorAlgoMethod::Names(AlgoGetter::Whole).size(), 35u);
    EXPECT_EQ(ResultFunctorAlgoMethod::Names(AlgoGetter::Row).size(), 14u);
    EXPECT_TRUE(has(AlgoGetter::At, "getUKP_WAFFMax"));
    EXPECT_FALSE(has(AlgoGetter::At, "getAUS_WALS_AAA"));
    EXPECT_FALSE(has(AlgoGetter::Whole, "getWAFF_AM"));
    EXPECT_EQ(ResultFunctorAlgoMethod::ResultId(AlgoGetter::At, "getLTM_WALGD"), 120);
    EXPECT_EQ(ResultFunctorAlgoMethod::ResultId(AlgoGetter::At, "getUKP_RemRecoveriesOutDefaultTime5"), 103);
    EXPECT_EQ(ResultFunctorAlgoMethod::ResultId(AlgoGetter::At, "getAUS_WALS_ECC_LMI_Complete"), 6);
    EXPECT_EQ(ResultFunctorAlgoMethod::ResultId(AlgoGetter::Whole, "getUK_GeoConc_Hit"), 84);
    EXPECT_EQ(ResultFunctorAlgoMethod::ResultId(AlgoGetter::TextAt, "getEDWIoTopConcentrationYearsArrears"), 117);
    EXPECT_EQ(ResultFunctorAlgoMethod::ResultId(AlgoGetter::Text, "getUS_rRptStressScenario"), -1);
    // No id is named twice for different numbers, and 9, 10, 24, 57, 89 carry no name.
    for (int unnamed : {9, 10, 24, 57, 89})
        for (const auto& n : ResultFunctorAlgoMethod::Names(AlgoGetter::At))
            EXPECT_NE(ResultFunctorAlgoMethod::ResultId(AlgoGetter::At, n), unnamed) << n;
}

}  // namespace
