/*
 * Checks how a leaf built from a getter name turns that name into a call on the algorithm. A fake
 * algorithm answers each call with a number or text that encodes the getter, index and id it
 * received, so an expected value shows the route taken as well as the result. The fixture tests
 * build leaves over that fake and compare the scalar, row, indexed, text and amortisation forms.
 * The remaining tests need no algorithm: they query the static name tables directly and pin each
 * name to its result id, in both directions for the numeric forms.
 */
#include "results/result_functor_algo_method.h"

#include "config/assumptions.h"
#include "results/algo_country_base_super.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives the algorithm an assumptions object with no behaviour of its own: nothing is reported
// missing and nothing is derived. The only value the tests set in it is aScenario.
class MethodSet : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
};

// Each getter answers a number that tells which call reached it.
class MethodAlgo : public AlgoCountryBaseSuper {
public:
    explicit MethodAlgo(Assumptions* a) : AlgoCountryBaseSuper(a) {}
    // The container is ignored, because the answers below are computed from the arguments alone
    // and need no loaded data.
    void SetCountryDataContainer(DataContainer*) override {}
    // Index and id can both be read back from the answer as long as ids stay below 1000; the
    // largest in the tables here is 134. So 5054 means index 5 with id 54, and 1054 the same id
    // with index 1.
    double GetDealResult(int index, int id) override { return index * 1000 + id; }
    // The sign separates this call from GetDealResult, since both receive the same kind of index
    // and id: index 5 with id 22 gives -5022 here and 5022 there. Index 0 with id 0 would give 0
    // from both, so that pair could not tell them apart.
    double GetDealResultComplete(int index, int id) override { return -(index * 1000 + id); }
    // The prefix tells the two text getters apart: "T79" came through this one, while "A4-115"
    // came through the indexed one with index 4 and id 115.
    std::string GetDealResultText(int id) override { return "T" + std::to_string(id); }
    std::string GetDealResultTextAt(int index, int id) override {
        return "A" + std::to_string(index) + "-" + std::to_string(id);
    }
    // The named getters use small offsets of their own, so their answers differ from the
    // index-times-1000 pattern: 107 can only be this getter with row 7.
    double getWAFF_AM(int i) override { return 100 + i; }
    double getLossTotal() override { return 42; }
    double getUS_rFOFLoanConc() override { return 7; }
    // A different base from the scalar getter's 7 shows that one name reaches two separate calls,
    // depending on the form.
    double getUS_rFOFLoanConcAt(int i) override { return 500 + i; }
    // Odd rows pass and even rows fail, so neighbouring rows prove that the row number really
    // arrives.
    bool get_UW_FILTER_RESULT(int row) override { return row % 2 == 1; }
    // Tripling makes the adjusted value differ both from the input and from the 0 of an unlisted
    // name.
    double getUS_FOFAdjusted(double x) override { return 3 * x; }
    std::string getEDW_MaxIOMaturityExposureYear(int i) override { return "Y" + std::to_string(i); }
    std::string getUS_rRptStressScenario() override { return "AAA"; }
    void AmortSet(double a, double b, double c, double d, double e) override { sets.push_back({a, b, c, d, e}); }
    void AmortSetCommon(double v) override { commons.push_back(v); }
    // Each amortisation call is recorded in order, with its arguments as one inner vector. The
    // fixture is rebuilt for each test, so both records start empty.
    std::vector<std::vector<double>> sets;
    std::vector<double> commons;
};

// Owns the assumptions and the algorithm that the leaves of a test point to. A leaf holds a plain
// pointer to algo, so it must not outlive the fixture; the tests keep leaves as locals or
// temporaries.
class AlgoMethod : public testing::Test {
protected:
    // The scenario is set after algo is constructed but before a test creates its first leaf. The
    // value 3 is what the scenario test expects back.
    AlgoMethod() : algo(&set) { set.aScenario = 3; }
    ResultFunctorAlgoMethod Leaf(const char* name) { return ResultFunctorAlgoMethod(&algo, name); }
    // Must stay declared before algo: members are built in declaration order and algo receives the
    // address of this one.
    MethodSet set;
    MethodAlgo algo;
};

// Covers three kinds of name: one with no scalar form, one whose single value serves the three
// numeric forms whatever the row, and one whose scalar and indexed forms call different getters.
TEST_F(AlgoMethod, NamesAnswerInTheFormsThatListThem) {
    auto waff = Leaf("getWAFF_AM");
    // Starts after the leaf is built, so the exact comparison below sees only what GetResult
    // writes for a name its form lacks.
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

// Traces names through the generic getters with row and index 5, which cannot be confused with the
// index 1 that scalar forms pass. For example getUK_IoMaturityTopConcFF has id 82, giving 1082 as
// a scalar and 5082 by row or index.
TEST_F(AlgoMethod, ResultIdsAndTheirIndexes) {
    // The columns hold the answers of GetResult, CalcDatarow(5) and GetResultAt(5). A 0 marks a
    // form that does not answer the name. The last row differs from getLossTotal only in case,
    // which shows that matching is case-sensitive.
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
    // Keeps the messages for unanswered forms out of the test log; their text is already checked
    // in the test above.
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        auto leaf = Leaf(c.name);
        EXPECT_EQ(leaf.GetResult(), c.whole) << c.name;
        EXPECT_EQ(leaf.CalcDatarow(5), c.row5) << c.name;
        EXPECT_EQ(leaf.GetResultAt(5), c.at5) << c.name;
    }
    // Ends the capture and drops the text. GoogleTest allows one stderr capture at a time, so
    // leaving it open would break the next test that starts one. The non-fatal EXPECT checks in
    // the loop make sure this line is reached.
    testing::internal::GetCapturedStderr();
}

TEST_F(AlgoMethod, FixedAnswersScenarioAndFilter) {
    auto scenario = Leaf("get_STRESS_SCENARIO");
    EXPECT_EQ(scenario.GetResult(), 3);
    EXPECT_EQ(scenario.CalcDatarow(9), 3);
    EXPECT_EQ(scenario.GetIntResult(), 3);
    EXPECT_EQ(scenario.CalcIntDatarow(9), 3);
    // The scenario has no indexed form, so the answer falls back to 0 although the scalar and row
    // forms give 3.
    EXPECT_EQ(scenario.GetResultAt(1), 0);

    auto filter = Leaf("get_UW_FILTER_RESULT");
    EXPECT_EQ(filter.GetResult(), 1);
    EXPECT_EQ(filter.GetIntResult(), 1);
    EXPECT_EQ(filter.CalcDatarow(2), 0);
    EXPECT_EQ(filter.CalcDatarow(3), 1);
    EXPECT_TRUE(filter.CalcBoolDatarow(3));
    EXPECT_FALSE(filter.CalcBoolDatarow(4));
    // A name that answers as a number still gives false in the boolean form, even though its value
    // of 42 is not zero.
    EXPECT_FALSE(Leaf("getLossTotal").CalcBoolDatarow(3));
}

TEST_F(AlgoMethod, TextsAdjustmentAndAmortisation) {
    EXPECT_EQ(Leaf("getUKIoTopConcentrationFirstText").GetTextResult(), "T79");
    // The index 4 is dropped: the UK texts go through the unindexed getter even in the indexed
    // form, otherwise this would read "A4-79".
    EXPECT_EQ(Leaf("getUKIoTopConcentrationFirstText").GetTextResultAt(4), "T79");
    EXPECT_EQ(Leaf("getAUSStaffLoanSSFlag").GetTextResult(), "T29");
    EXPECT_EQ(Leaf("getEDWIoTopConcentrationYearsDefault").GetTextResultAt(4), "A4-115");
    // This name has a getter of its own, so the answer is "Y2" rather than an index and id pair.
    EXPECT_EQ(Leaf("getEDW_MaxIOMaturityExposureYear").GetTextResultAt(2), "Y2");
    EXPECT_EQ(Leaf("getUS_rRptStressScenario").GetTextResult(), "AAA");
    EXPECT_EQ(Leaf("getLossTotal").GetTextResult(), "");

    EXPECT_EQ(Leaf("getUS_FOFAdjusted").AdjustValue(2), 6);
    EXPECT_EQ(Leaf("getLossTotal").AdjustValue(2), 0);

    // The name is in no table on purpose: amortisation values reach the algorithm whatever the
    // leaf is called.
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
    // Exact sizes catch a name added to or lost from these two tables; a deliberate change there
    // must update the numbers.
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
    // The text form does answer this name, but through its own getter, so there is no id to
    // report. -1 therefore does not mean that the name is unknown.
    EXPECT_EQ(ResultFunctorAlgoMethod::ResultId(AlgoGetter::Text, "getUS_rRptStressScenario"), -1);
    // No id is named twice for different numbers, and 9, 10, 24, 57, 89 carry no name.
    for (int unnamed : {9, 10, 24, 57, 89})
        for (const auto& n : ResultFunctorAlgoMethod::Names(AlgoGetter::At))
            EXPECT_NE(ResultFunctorAlgoMethod::ResultId(AlgoGetter::At, n), unnamed) << n;
}

// The ids every report definition and every model agree on, by name.
TEST(AlgoMethodNames, EveryResultNameReachesItsFixedId) {
    // Several names may share an id, as getEDW_Loss, getUKP_Loss and getLTM_WALGD share 120. Ids
    // absent here belong to the text tables or to "_Complete" names below, or carry no name.
    const std::pair<int, std::vector<const char*>> numbers[] = {
        {0, {"getAUS_WACE", "getAUS_WACE_AAA"}},
        {1, {"getAUS_WAFF", "getAUS_WAFF_AAA", "getEDW_WAFF", "getUKP_WAFF", "getLTM_WAFF"}},
        {2, {"getAUS_WAMVD", "getEDW_WAMVD", "getUKP_WAMVD"}},
        {3, {"getAUS_WARR", "getAUS_WARR_AAA", "getEDW_WARR", "getUKP_WARR"}},
        {4, {"getAUS_WALS", "getAUS_WALS_AAA", "getEDW_WALS"}}, {7, {"getAUS_WACE_NCC"}}, {8, {"getAUS_WACE_ECC"}},
        {11, {"getAUS_WALS_NCC"}}, {12, {"getAUS_WALS_ECC"}}, {13, {"getAUS_WACE_LMI", "getAUS_WACE_LMI_AAA"}},
        {14, {"getAUS_WACE_LMI_1"}}, {15, {"getAUS_WACE_LMI_2"}}, {16, {"getAUS_WACE_LMI_3"}},
        {17, {"getAUS_WACE_LMI_4"}}, {18, {"getAUS_WACE_LMI_5"}}, {19, {"getAUS_WARR_LMI"}},
        {20, {"getAUS_WACE_NCC_LMI"}}, {21, {"getAUS_WACE_LMI_ECC"}}, {22, {"getAUS_WARR_NCC_LMI"}},
        {25, {"getAUS_LMI_RECOVERY"}}, {26, {"getAUS_LMI_RECOVERY_ECC"}}, {27, {"getAUS_GROSS_LOSS"}},
        {28, {"getAUS_GROSS_LOSS_ECC"}}, {30, {"getAmortisationProfile"}}, {31, {"getAUS_ConcGroupLoanLS"}},
        {32, {"getAUS_ConcGroupLoanLS_LMI"}}, {33, {"getAUS_ConcMinGrossLoss"}},
        {34, {"getAUS_ConcMinGrossLoss_LMI"}}, {35, {"getAUS_ConcGroupLoanExpLoss"}},
        {36, {"getAUS_ConcGroupLoanExpLoss_LMI"}}, {37, {"getAUS_ConcGroupLoanExpLossPerc"}},
        {38, {"getAUS_ConcGroupLoanExpLossPerc_LMI"}}, {39, {"getAUS_ConcAvgExpLoss"}},
        {40, {"getAUS_ConcAvgExpLoss_LMI"}}, {41, {"getAUS_ConcAvgExpLossPerc"}},
        {42, {"getAUS_ConcAvgExpLossPerc_LMI"}}, {43, {"getAUS_ConcMaxConcentration"}},
        {44, {"getAUS_ConcMaxConcentration_LMI"}}, {45, {"getAUS_ConcMaxConcentrationPerc"}},
        {46, {"getAUS_ConcMaxConcentrationPerc_LMI"}}, {47, {"getAUS_ConcMinFloor_AAA"}},
        {48, {"getAUS_ConcMinFloor_LMI_AAA"}}, {49, {"getAUS_ConcMinFloorPerc_AAA"}},
        {50, {"getAUS_ConcMinFloorPerc_LMI_AAA"}}, {51, {"getAUS_WACE_LMI_AAA_0"}}, {52, {"getAUS_WACE_LMI_AAA_1"}},
        {53, {"getAUS_WACE_LMI_AAA_2"}}, {54, {"getAUS_WACE_LMI_AAA_3"}}, {55, {"getAUS_WACE_LMI_AAA_4"}},
        {56, {"getAUS_WACE_LMI_AAA_5"}}, {58, {"getNED_NHG_Compliance_ratio"}}, {59, {"getNED_NHG_RR"}},
        {60, {"getNED_NHG_RR_vector_AAA"}}, {61, {"getNED_NHG_RR_vector_AA"}}, {62, {"getNED_NHG_RR_vector_A"}},
        {63, {"getNED_NHG_RR_vector_BBB"}}, {64, {"getNED_NHG_RR_vector_BB"}}, {65, {"getNED_NHG_RR_vector_B"}},
        {66, {"getNED_NHG_LS"}}, {67, {"getNED_NHG_FF"}}, {68, {"getNED_NHG_CE"}}, {69, {"getUK_Vector_RR_AAA"}},
        {70, {"getUK_Vector_RR_AA"}}, {71, {"getUK_Vector_RR_A"}}, {72, {"getUK_Vector_RR_BBB"}},
        {73, {"getUK_Vector_RR_BB"}}, {74, {"getUK_Vector_RR_B"}}, {75, {"getUK_Vector_RR_EXP"}},
        {76, {"getUKIoTopConcentrationFirstVal"}}, {77, {"getUKIoTopConcentrationSecondVal"}},
        {78, {"getUKIoTopConcentrationThirdVal"}}, {82, {"getUK_IoMaturityTopConcFF"}}, {83, {"getUK_GeoConc_Adj"}},
        {84, {"getUK_GeoConc_Hit"}}, {85, {"getEDW_WAFFPerforming", "getUKP_WAFFPerforming"}},
        {86, {"getEDW_WAFFArrear", "getUKP_WAFFArrear"}},
        {87, {"getEDW_WAFFPerformingShort", "getUKP_WAFFPerformingShort"}},
        {88, {"getEDW_WAFFArrearShort", "getUKP_WAFFArrearShort"}}, {90, {"getEDW_WAFFShort", "getUKP_WAFFShort"}},
        {91, {"getEDW_WAMVDShort", "getUKP_WAMVDShort"}}, {92, {"getEDW_WARRShort", "getUKP_WARRShort"}},
        {93, {"getEDW_WALSShort"}}, {94, {"getEDW_RecTimingOutDefaultTime1", "getUKP_RecTimingOutDefaultTime1"}},
        {95, {"getEDW_RecTimingOutDefaultTime2", "getUKP_RecTimingOutDefaultTime2"}},
        {96, {"getEDW_RecTimingOutDefaultTime3", "getUKP_RecTimingOutDefaultTime3"}},
        {97, {"getEDW_RecTimingOutDefaultTime4", "getUKP_RecTimingOutDefaultTime4"}},
        {98, {"getEDW_RecTimingOutDefaultTime5", "getUKP_RecTimingOutDefaultTime5"}},
        {99, {"getEDW_RemRecoveriesOutDefaultTime1", "getUKP_RemRecoveriesOutDefaultTime1"}},
        {100, {"getEDW_RemRecoveriesOutDefaultTime2", "getUKP_RemRecoveriesOutDefaultTime2"}},
        {101, {"getEDW_RemRecoveriesOutDefaultTime3", "getUKP_RemRecoveriesOutDefaultTime3"}},
        {102, {"getEDW_RemRecoveriesOutDefaultTime4", "getUKP_RemRecoveriesOutDefaultTime4"}},
        {103, {"getEDW_RemRecoveriesOutDefaultTime5", "getUKP_RemRecoveriesOutDefaultTime5"}},
        {104, {"getEDW_RR_Vec"}}, {105, {"getEDW_LS_Vec"}}, {106, {"getEDW_SimplWALS"}},
        {107, {"getEDW_SimplWARR"}},
        {108, {"getEDW_RemRecoveriesOutDefaultTotal", "getUKP_RemRecoveriesOutDefaultTotal"}},
        {110, {"getEDWIoTopConcentrationDistr"}}, {111, {"getEDWIoTopConcentrationDistrExclDef"}},
        {112, {"getEDWIoTopConcentrationDistrArrears"}}, {113, {"getEDWIoTopConcentrationDistrDefault"}},
        {114, {"getEDWIoTopConcentrationDistrPerforming"}},
        {119, {"getEDWAmortizationProfile", "getUKPAmortizationProfile"}},
        {120, {"getEDW_Loss", "getUKP_Loss", "getLTM_WALGD"}}, {121, {"getEDW_LossShort", "getUKP_LossShort"}},
        {122, {"getEDW_WAFFConcentrationIO", "getUKP_WAFFConcentrationIO"}},
        {123, {"getEDW_FlooredWARR", "getUKP_FlooredWARR"}}, {124, {"getEDW_FlooredLoss", "getUKP_FlooredLoss"}},
        {125, {"getEDW_WARRFront", "getUKP_WARRFront"}}, {126, {"getEDW_WARRBack", "getUKP_WARRBack"}},
        {127, {"getUKPFixedLoansPerc"}}, {128, {"getUKPFloatingLoansPerc"}}, {129, {"getUKPWAFixedRate"}},
        {130, {"getUKPWAFloatingRateRising"}}, {131, {"getUKPWAFloatingRateSD"}}, {132, {"getUKP_RR_Vec"}},
        {133, {"getUKP_LS_Vec"}}, {134, {"getUKP_WAFFMax"}},
    };
    // Collects the names checked in the first loop, so the second can search the other way for
    // names the table does not mention.
    std::set<std::string> listed;
    for (const auto& [id, names] : numbers)
        for (const char* name : names) {
            listed.insert(name);
            // The four AAA names answer in the scalar getters only.
            const AlgoGetter form = ResultFunctorAlgoMethod::ResultId(AlgoGetter::At, name) == -1 ? AlgoGetter::Whole
                                                                                                  : AlgoGetter::At;
            EXPECT_EQ(ResultFunctorAlgoMethod::ResultId(form, name), id) << name;
        }
    // No numeric form reaches an id under a name the list lacks.
    for (AlgoGetter form : {AlgoGetter::Whole, AlgoGetter::Row, AlgoGetter::At}) {
        for (const std::string& name : ResultFunctorAlgoMethod::Names(form)) {
            // Names with id -1 have dedicated getters, such as getLossTotal, and the "_Complete"
            // names are compared separately below. Any other numeric name added to the code must
            // also be added to the table above, or this check fails.
            if (ResultFunctorAlgoMethod::ResultId(form, name) != -1 && name.find("_Complete") == std::string::npos) {
                EXPECT_EQ(listed.count(name), 1u) << name;
            }
        }
    }

    // A "_Complete" name may share its id with a plain one: 22 also belongs to
    // getAUS_WARR_NCC_LMI. The id alone does not show which getter is called; the -5022 case above
    // covers that. Ids 5, 6 and 23 appear only under these names. Id 21 has its words in another
    // order here than in the plain name.
    const std::pair<const char*, int> complete[] = {
        {"getAUS_WACE_Complete", 0},          {"getAUS_WAFF_Complete", 1},
        {"getAUS_WARR_Complete", 3},          {"getAUS_WALS_Complete", 4},
        {"getAUS_WALS_LMI_Complete", 5},      {"getAUS_WALS_ECC_LMI_Complete", 6},
        {"getAUS_WACE_NCC_Complete", 7},      {"getAUS_WACE_ECC_Complete", 8},
        {"getAUS_WALS_NCC_Complete", 11},     {"getAUS_WALS_ECC_Complete", 12},
        {"getAUS_WACE_LMI_Complete", 13},     {"getAUS_WARR_LMI_Complete", 19},
        {"getAUS_WACE_NCC_LMI_Complete", 20}, {"getAUS_WACE_ECC_LMI_Complete", 21},
        {"getAUS_WARR_NCC_LMI_Complete", 22}, {"getAUS_WARR_ECC_LMI_Complete", 23},
    };
    for (const auto& [name, id] : complete) EXPECT_EQ(ResultFunctorAlgoMethod::ResultId(AlgoGetter::At, name), id);

    const std::pair<const char*, int> texts[] = {
        {"getAUSStaffLoanSSFlag", 29},
        {"getUKIoTopConcentrationFirstText", 79},
        {"getUKIoTopConcentrationSecondText", 80},
        {"getUKIoTopConcentrationThirdText", 81},
    };
    for (const auto& [name, id] : texts) EXPECT_EQ(ResultFunctorAlgoMethod::ResultId(AlgoGetter::Text, name), id);
    // The three UK names repeat the ids of the scalar text table, while getAUSStaffLoanSSFlag is
    // checked only there. The ids are not consecutive: 109 is followed by 115 to 118, because 110
    // to 114 are numeric results.
    const std::pair<const char*, int> textsAt[] = {
        {"getEDWIoTopConcentrationYears", 109},
        {"getEDWIoTopConcentrationYearsDefault", 115},
        {"getEDWIoTopConcentrationYearsExclDef", 116},
        {"getEDWIoTopConcentrationYearsArrears", 117},
        {"getEDWIoTopConcentrationYearsPerforming", 118},
        {"getUKIoTopConcentrationFirstText", 79},
        {"getUKIoTopConcentrationSecondText", 80},
        {"getUKIoTopConcentrationThirdText", 81},
    };
    for (const auto& [name, id] : textsAt) EXPECT_EQ(ResultFunctorAlgoMethod::ResultId(AlgoGetter::TextAt, name), id);
}

}  // namespace
