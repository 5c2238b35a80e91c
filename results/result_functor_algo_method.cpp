#include "results/result_functor_algo_method.h"

#include "config/assumptions.h"
#include "results/algo_country_base_super.h"
#include "results/row_output.h"

#include <algorithm>
#include <iostream>
#include <unordered_map>

using Algo = AlgoCountryBaseSuper;

struct ResultFunctorAlgoMethod::NumberBinding {
    enum Kind { Method, DealResult, DealResultComplete, StressScenario, One, FilterRow } kind;
    double (*method)(Algo&, int) = nullptr;
    int id = 0;
    bool indexOne = false;  // the result is read at index 1 whatever the index
};

struct ResultFunctorAlgoMethod::TextBinding {
    enum Kind { Method, Text, TextAt } kind;
    std::string (*method)(Algo&, int) = nullptr;
    int id = 0;
};

namespace {

using NumberBinding = ResultFunctorAlgoMethod::NumberBinding;
using TextBinding = ResultFunctorAlgoMethod::TextBinding;
using NumberTable = std::unordered_map<std::string, NumberBinding>;
using TextTable = std::unordered_map<std::string, TextBinding>;

NumberBinding Call(double (*method)(Algo&, int)) { return {NumberBinding::Method, method}; }
NumberBinding Deal(int id, bool indexOne = false) { return {NumberBinding::DealResult, nullptr, id, indexOne}; }
NumberBinding Complete(int id) { return {NumberBinding::DealResultComplete, nullptr, id}; }
NumberBinding Fixed(NumberBinding::Kind kind) { return {kind, nullptr}; }

#define SCALAR(fn) {#fn, Call([](Algo& a, int) { return a.fn(); })}
#define INDEXED(fn) {#fn, Call([](Algo& a, int i) { return a.fn(i); })}

// The names that stand for a result id of GetDealResult; the indexed form
// passes its index on unless the name is read at index 1 everywhere.
const std::vector<std::pair<const char*, int>>& DealResultIds() {
    static const std::vector<std::pair<const char*, int>> ids = {
        {"getAUS_WACE", 0}, {"getAUS_WACE_AAA", 0}, {"getAUS_WAFF", 1}, {"getAUS_WAFF_AAA", 1}, {"getEDW_WAFF", 1},
        {"getUKP_WAFF", 1}, {"getLTM_WAFF", 1}, {"getAUS_WAMVD", 2}, {"getEDW_WAMVD", 2}, {"getUKP_WAMVD", 2},
        {"getAUS_WARR", 3}, {"getAUS_WARR_AAA", 3}, {"getEDW_WARR", 3}, {"getUKP_WARR", 3}, {"getAUS_WALS", 4},
        {"getAUS_WALS_AAA", 4}, {"getEDW_WALS", 4}, {"getAUS_WACE_NCC", 7}, {"getAUS_WACE_ECC", 8},
        {"getAUS_WALS_NCC", 11}, {"getAUS_WALS_ECC", 12}, {"getAUS_WACE_LMI", 13}, {"getAUS_WACE_LMI_AAA", 13},
        {"getAUS_WACE_LMI_1", 14}, {"getAUS_WACE_LMI_2", 15}, {"getAUS_WACE_LMI_3", 16}, {"getAUS_WACE_LMI_4", 17},
        {"getAUS_WACE_LMI_5", 18}, {"getAUS_WARR_LMI", 19}, {"getAUS_WACE_NCC_LMI", 20},
        {"getAUS_WACE_LMI_ECC", 21}, {"getAUS_WARR_NCC_LMI", 22}, {"getAUS_LMI_RECOVERY", 25},
        {"getAUS_LMI_RECOVERY_ECC", 26}, {"getAUS_GROSS_LOSS", 27}, {"getAUS_GROSS_LOSS_ECC", 28},
        {"getAmortisationProfile", 30}, {"getAUS_ConcGroupLoanLS", 31}, {"getAUS_ConcGroupLoanLS_LMI", 32},
        {"getAUS_ConcMinGrossLoss", 33}, {"getAUS_ConcMinGrossLoss_LMI", 34}, {"getAUS_ConcGroupLoanExpLoss", 35},
        {"getAUS_ConcGroupLoanExpLoss_LMI", 36}, {"getAUS_ConcGroupLoanExpLossPerc", 37},
        {"getAUS_ConcGroupLoanExpLossPerc_LMI", 38}, {"getAUS_ConcAvgExpLoss", 39},
        {"getAUS_ConcAvgExpLoss_LMI", 40}, {"getAUS_ConcAvgExpLossPerc", 41},
        {"getAUS_ConcAvgExpLossPerc_LMI", 42}, {"getAUS_ConcMaxConcentration", 43},
        {"getAUS_ConcMaxConcentration_LMI", 44}, {"getAUS_ConcMaxConcentrationPerc", 45},
        {"getAUS_ConcMaxConcentrationPerc_LMI", 46}, {"getAUS_ConcMinFloor_AAA", 47},
        {"getAUS_ConcMinFloor_LMI_AAA", 48}, {"getAUS_ConcMinFloorPerc_AAA", 49},
        {"getAUS_ConcMinFloorPerc_LMI_AAA", 50}, {"getAUS_WACE_LMI_AAA_0", 51}, {"getAUS_WACE_LMI_AAA_1", 52},
        {"getAUS_WACE_LMI_AAA_2", 53}, {"getAUS_WACE_LMI_AAA_3", 54}, {"getAUS_WACE_LMI_AAA_4", 55},
        {"getAUS_WACE_LMI_AAA_5", 56}, {"getNED_NHG_Compliance_ratio", 58}, {"getNED_NHG_RR", 59},
        {"getNED_NHG_RR_vector_AAA", 60}, {"getNED_NHG_RR_vector_AA", 61}, {"getNED_NHG_RR_vector_A", 62},
        {"getNED_NHG_RR_vector_BBB", 63}, {"getNED_NHG_RR_vector_BB", 64}, {"getNED_NHG_RR_vector_B", 65},
        {"getNED_NHG_LS", 66}, {"getNED_NHG_FF", 67}, {"getNED_NHG_CE", 68}, {"getUK_Vector_RR_AAA", 69},
        {"getUK_Vector_RR_AA", 70}, {"getUK_Vector_RR_A", 71}, {"getUK_Vector_RR_BBB", 72},
        {"getUK_Vector_RR_BB", 73}, {"getUK_Vector_RR_B", 74}, {"getUK_Vector_RR_EXP", 75},
        {"getUKIoTopConcentrationFirstVal", 76}, {"getUKIoTopConcentrationSecondVal", 77},
        {"getUKIoTopConcentrationThirdVal", 78}, {"getUK_IoMaturityTopConcFF", 82}, {"getUK_GeoConc_Adj", 83},
        {"getUK_GeoConc_Hit", 84}, {"getEDW_WAFFPerforming", 85}, {"getUKP_WAFFPerforming", 85},
        {"getEDW_WAFFArrear", 86}, {"getUKP_WAFFArrear", 86}, {"getEDW_WAFFPerformingShort", 87},
        {"getUKP_WAFFPerformingShort", 87}, {"getEDW_WAFFArrearShort", 88}, {"getUKP_WAFFArrearShort", 88},
        {"getEDW_WAFFShort", 90}, {"getUKP_WAFFShort", 90}, {"getEDW_WAMVDShort", 91}, {"getUKP_WAMVDShort", 91},
        {"getEDW_WARRShort", 92}, {"getUKP_WARRShort", 92}, {"getEDW_WALSShort", 93},
        {"getEDW_RecTimingOutDefaultTime1", 94}, {"getEDW_RecTimingOutDefaultTime2", 95},
        {"getEDW_RecTimingOutDefaultTime3", 96}, {"getEDW_RecTimingOutDefaultTime4", 97},
        {"getEDW_RecTimingOutDefaultTime5", 98}, {"getUKP_RecTimingOutDefaultTime1", 94},
        {"getUKP_RecTimingOutDefaultTime2", 95}, {"getUKP_RecTimingOutDefaultTime3", 96},
        {"getUKP_RecTimingOutDefaultTime4", 97}, {"getUKP_RecTimingOutDefaultTime5", 98},
        {"getEDW_RemRecoveriesOutDefaultTime1", 99}, {"getEDW_RemRecoveriesOutDefaultTime2", 100},
        {"getEDW_RemRecoveriesOutDefaultTime3", 101}, {"getEDW_RemRecoveriesOutDefaultTime4", 102},
        {"getEDW_RemRecoveriesOutDefaultTime5", 103}, {"getUKP_RemRecoveriesOutDefaultTime1", 99},
        {"getUKP_RemRecoveriesOutDefaultTime2", 100}, {"getUKP_RemRecoveriesOutDefaultTime3", 101},
        {"getUKP_RemRecoveriesOutDefaultTime4", 102}, {"getUKP_RemRecoveriesOutDefaultTime5", 103},
        {"getEDW_RR_Vec", 104}, {"getEDW_LS_Vec", 105}, {"getEDW_SimplWALS", 106}, {"getEDW_SimplWARR", 107},
        {"getEDW_RemRecoveriesOutDefaultTotal", 108}, {"getUKP_RemRecoveriesOutDefaultTotal", 108},
        {"getEDWIoTopConcentrationDistr", 110}, {"getEDWIoTopConcentrationDistrExclDef", 111},
        {"getEDWIoTopConcentrationDistrArrears", 112}, {"getEDWIoTopConcentrationDistrDefault", 113},
        {"getEDWIoTopConcentrationDistrPerforming", 114}, {"getEDWAmortizationProfile", 119},
        {"getUKPAmortizationProfile", 119}, {"getEDW_Loss", 120}, {"getUKP_Loss", 120}, {"getLTM_WALGD", 120},
        {"getEDW_LossShort", 121}, {"getUKP_LossShort", 121}, {"getEDW_WAFFConcentrationIO", 122},
        {"getUKP_WAFFConcentrationIO", 122}, {"getEDW_FlooredWARR", 123}, {"getUKP_FlooredWARR", 123},
        {"getEDW_FlooredLoss", 124}, {"getUKP_FlooredLoss", 124}, {"getEDW_WARRFront", 125},
        {"getUKP_WARRFront", 125}, {"getEDW_WARRBack", 126}, {"getUKP_WARRBack", 126},
        {"getUKPFixedLoansPerc", 127}, {"getUKPFloatingLoansPerc", 128}, {"getUKPWAFixedRate", 129},
        {"getUKPWAFloatingRateRising", 130}, {"getUKPWAFloatingRateSD", 131}, {"getUKP_RR_Vec", 132},
        {"getUKP_LS_Vec", 133}, {"getUKP_WAFFMax", 134},
    };
    return ids;
}

int IdOf(const std::string& name) {
    for (const auto& [n, id] : DealResultIds())
        if (name == n) return id;
    return -1;
}

// Names read at index 1 in every getter.
bool ReadAtIndexOne(const std::string& name) {
    return name == "getAUS_WAFF_AAA" || name == "getUKIoTopConcentrationFirstVal" ||
           name == "getUKIoTopConcentrationSecondVal" || name == "getUKIoTopConcentrationThirdVal" ||
           name == "getUK_GeoConc_Hit";
}

void AddIds(NumberTable& table, std::initializer_list<const char*> names) {
    for (const char* name : names) table.emplace(name, Deal(IdOf(name), true));
}

const NumberTable& WholeTable() {
    static const NumberTable table = [] {
        NumberTable t = {
            SCALAR(getLossTotal), SCALAR(getEDW_GeoConcentrationExposure), SCALAR(getUKP_GeoConcentrationExposure),
            SCALAR(getLTM_GeoConcentrationExposure), SCALAR(getEDW_MaxIOMaturityExposure3YPerc),
            SCALAR(getEDW_PortfolioAdjFactor), SCALAR(getEDW_appliedPaf), SCALAR(getEDW_calculatedPaf),
            SCALAR(getUS_rFOFLoanConc), SCALAR(getUS_rWAN), SCALAR(getUS_rGeoMultiple), SCALAR(getUKP_appliedPaf),
            SCALAR(getUKP_calculatedPaf), SCALAR(getUKP_MaxIOMaturityExposure3YPerc), SCALAR(getUS_rFOFLoanConcBase),
            SCALAR(getEDW_finalPortfolioAdjFactor), SCALAR(getUKP_finalPortfolioAdjFactor),
        };
        t.emplace("get_STRESS_SCENARIO", Fixed(NumberBinding::StressScenario));
        t.emplace("get_UW_FILTER_RESULT", Fixed(NumberBinding::One));
        AddIds(t, {"getAUS_WAFF_AAA", "getAUS_WACE_AAA", "getAUS_WALS_AAA", "getAUS_WACE_LMI_AAA", "getAUS_WARR_AAA",
                   "getAUS_WACE_LMI_AAA_0", "getAUS_WACE_LMI_AAA_1", "getAUS_WACE_LMI_AAA_2",
                   "getAUS_WACE_LMI_AAA_3", "getAUS_WACE_LMI_AAA_4", "getAUS_WACE_LMI_AAA_5",
                   "getUKIoTopConcentrationFirstVal", "getUK_GeoConc_Hit", "getUKIoTopConcentrationSecondVal",
                   "getUKIoTopConcentrationThirdVal", "getUK_IoMaturityTopConcFF"});
        return t;
    }();
    return table;
}

const NumberTable& RowTable() {
    static const NumberTable table = [] {
        NumberTable t = {INDEXED(getWAFF_AM), INDEXED(getWARR_AM), INDEXED(getWARRInclCC_AM), SCALAR(getLossTotal)};
        AddIds(t, {"getUKIoTopConcentrationFirstVal", "getUK_GeoConc_Hit", "getUKIoTopConcentrationSecondVal",
                   "getUKIoTopConcentrationThirdVal", "getAUS_WAFF_AAA", "getAUS_WALS_AAA", "getAUS_WACE_LMI_AAA"});
        t.emplace("get_STRESS_SCENARIO", Fixed(NumberBinding::StressScenario));
        t.emplace("getUK_IoMaturityTopConcFF", Deal(82));
        t.emplace("get_UW_FILTER_RESULT", Fixed(NumberBinding::FilterRow));
        return t;
    }();
    return table;
}

const NumberTable& AtTable() {
    static const NumberTable table = [] {
        NumberTable t = {
            INDEXED(getWAFF_AM), INDEXED(getWARR_AM), INDEXED(getWARRInclCC_AM), INDEXED(getWAGL_AM),
            INDEXED(getWAGLInclCC_AM), INDEXED(getCummCutOffBal_AM), INDEXED(getPtflEADPrfl_AM), SCALAR(getLossTotal),
            {"getUS_rFOFLoanConc", Call([](Algo& a, int i) { return a.getUS_rFOFLoanConcAt(i); })},
            INDEXED(getUS_rELLoanConc), INDEXED(getUS_rFOFLoanGeoConc), INDEXED(getUS_rELLoanGeoConc),
            INDEXED(getUS_rBLossMultiple),
        };
        for (const auto& [name, id] : DealResultIds()) {
            const std::string n = name;
            if (n == "getAUS_WACE_AAA" || n == "getAUS_WARR_AAA" || n == "getAUS_WALS_AAA" ||
                n == "getAUS_WACE_LMI_AAA")
                continue;  // answered in the scalar getters only
            t.emplace(n, Deal(id, ReadAtIndexOne(n)));
        }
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
        for (const auto& [name, id] : complete) t.emplace(name, Complete(id));
        t.emplace("getNED_NHG_FF_Reduction", Fixed(NumberBinding::One));
        t.insert({INDEXED(getUS_rTopOrigAggrBalance), INDEXED(getUS_rTopOrigAggrLoanCnt),
                  INDEXED(getUS_rTopOrigAggrHit), INDEXED(getUS_rFOFAdjustedTop)});
        return t;
    }();
    return table;
}

#define TEXT_SCALAR(fn) {#fn, TextBinding{TextBinding::Method, [](Algo& a, int) { return a.fn(); }}}
#define TEXT_INDEXED(fn) {#fn, TextBinding{TextBinding::Method, [](Algo& a, int i) { return a.fn(i); }}}

const TextTable& TextWholeTable() {
    static const TextTable table = {
        {"getUKIoTopConcentrationFirstText", {TextBinding::Text, nullptr, 79}},
        {"getUKIoTopConcentrationSecondText", {TextBinding::Text, nullptr, 80}},
        {"getUKIoTopConcentrationThirdText", {TextBinding::Text, nullptr, 81}},
        {"getAUSStaffLoanSSFlag", {TextBinding::Text, nullptr, 29}},
        TEXT_SCALAR(getUS_rRptStressScenario),
        TEXT_SCALAR(getEDW_MaxIOMaturityExposurePeriod3Y),
        TEXT_SCALAR(getEDW_TestMaturityConcentration),
        TEXT_SCALAR(getUKP_MaxIOMaturityExposurePeriod3Y),
        TEXT_SCALAR(getUKP_TestMaturityConcentration),
    };
    return table;
}

const TextTable& TextAtTable() {
    static const TextTable table = {
        {"getUKIoTopConcentrationFirstText", {TextBinding::Text, nullptr, 79}},
        {"getUKIoTopConcentrationSecondText", {TextBinding::Text, nullptr, 80}},
        {"getUKIoTopConcentrationThirdText", {TextBinding::Text, nullptr, 81}},
        {"getEDWIoTopConcentrationYears", {TextBinding::TextAt, nullptr, 109}},
        {"getEDWIoTopConcentrationYearsExclDef", {TextBinding::TextAt, nullptr, 116}},
        {"getEDWIoTopConcentrationYearsArrears", {TextBinding::TextAt, nullptr, 117}},
        {"getEDWIoTopConcentrationYearsPerforming", {TextBinding::TextAt, nullptr, 118}},
        {"getEDWIoTopConcentrationYearsDefault", {TextBinding::TextAt, nullptr, 115}},
        TEXT_INDEXED(getEDW_MaxIOMaturityExposureYear),
        TEXT_INDEXED(getUS_rTopOrigAggrNames),
        TEXT_INDEXED(getEDW_MaxIOMaturityExposureYearPerc),
        TEXT_INDEXED(getUKP_MaxIOMaturityExposureYearPerc),
        TEXT_INDEXED(getUKP_MaxIOMaturityExposureYear),
    };
    return table;
}

template <class Table>
const typename Table::mapped_type* Find(const Table& table, const std::string& name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

template <class Table>
std::vector<std::string> SortedNames(const Table& table) {
    std::vector<std::string> names;
    for (const auto& entry : table) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

ResultFunctorAlgoMethod::ResultFunctorAlgoMethod(AlgoCountryBaseSuper* algorithm, std::string name)
    : algorithm_(algorithm),
      name_(std::move(name)),
      whole_(Find(WholeTable(), name_)),
      row_(Find(RowTable(), name_)),
      at_(Find(AtTable(), name_)),
      text_(Find(TextWholeTable(), name_)),
      textAt_(Find(TextAtTable(), name_)) {}

double ResultFunctorAlgoMethod::Scenario() const {
    Assumptions* assumptions = algorithm_->GetAssumptions();
    return assumptions == nullptr ? 0.0 : assumptions->aScenario;
}

namespace {

double Evaluate(const NumberBinding& b, Algo& algo, int arg, double scenario) {
    switch (b.kind) {
        case NumberBinding::Method:
            return b.method(algo, arg);
        case NumberBinding::DealResult:
            return algo.GetDealResult(b.indexOne ? 1 : arg, b.id);
        case NumberBinding::DealResultComplete:
            return algo.GetDealResultComplete(arg, b.id);
        case NumberBinding::StressScenario:
            return scenario;
        case NumberBinding::One:
            return 1.0;
        case NumberBinding::FilterRow:
            return algo.get_UW_FILTER_RESULT(arg) ? 1.0 : 0.0;
    }
    return 0.0;
}

std::string Evaluate(const TextBinding& b, Algo& algo, int index) {
    switch (b.kind) {
        case TextBinding::Method:
            return b.method(algo, index);
        case TextBinding::Text:
            return algo.GetDealResultText(b.id);
        case TextBinding::TextAt:
            return algo.GetDealResultTextAt(index, b.id);
    }
    return {};
}

}  // namespace

double ResultFunctorAlgoMethod::AdjustValue(double x) {
    return name_ == "getUS_FOFAdjusted" ? algorithm_->getUS_FOFAdjusted(x) : 0.0;
}

double ResultFunctorAlgoMethod::GetResult() {
    if (whole_ == nullptr) {
        row_output::Err() << "Can t process result " << name_ << std::endl;
        return 0.0;
    }
    return Evaluate(*whole_, *algorithm_, 1, whole_->kind == NumberBinding::StressScenario ? Scenario() : 0.0);
}

double ResultFunctorAlgoMethod::CalcDatarow(int row) {
    if (row_ == nullptr) return 0.0;
    return Evaluate(*row_, *algorithm_, row, row_->kind == NumberBinding::StressScenario ? Scenario() : 0.0);
}

double ResultFunctorAlgoMethod::GetResultAt(int index) {
    if (at_ == nullptr) return 0.0;
    return Evaluate(*at_, *algorithm_, index, 0.0);
}

int ResultFunctorAlgoMethod::GetIntResult() {
    if (name_ == "get_STRESS_SCENARIO") return static_cast<int>(Scenario());
    return name_ == "get_UW_FILTER_RESULT" ? 1 : 0;
}
int ResultFunctorAlgoMethod::CalcIntDatarow(int) { return GetIntResult(); }

bool ResultFunctorAlgoMethod::CalcBoolDatarow(int row) {
    return name_ == "get_UW_FILTER_RESULT" && algorithm_->get_UW_FILTER_RESULT(row);
}

std::string ResultFunctorAlgoMethod::GetTextResult() {
    return text_ == nullptr ? std::string() : Evaluate(*text_, *algorithm_, 1);
}
std::string ResultFunctorAlgoMethod::GetTextResultAt(int index) {
    return textAt_ == nullptr ? std::string() : Evaluate(*textAt_, *algorithm_, index);
}

void ResultFunctorAlgoMethod::AmortSet(double a1, double a2, double a3, double a4, double a5) {
    algorithm_->AmortSet(a1, a2, a3, a4, a5);
}
void ResultFunctorAlgoMethod::AmortSetCommon(double a1) { algorithm_->AmortSetCommon(a1); }

std::vector<std::string> ResultFunctorAlgoMethod::Names(AlgoGetter getter) {
    switch (getter) {
        case AlgoGetter::Whole:
            return SortedNames(WholeTable());
        case AlgoGetter::Row:
            return SortedNames(RowTable());
        case AlgoGetter::At:
            return SortedNames(AtTable());
        case AlgoGetter::Int:
            return {"get_STRESS_SCENARIO", "get_UW_FILTER_RESULT"};
        case AlgoGetter::BoolRow:
            return {"get_UW_FILTER_RESULT"};
        case AlgoGetter::Text:
            return SortedNames(TextWholeTable());
        case AlgoGetter::TextAt:
            return SortedNames(TextAtTable());
        case AlgoGetter::Adjust:
            return {"getUS_FOFAdjusted"};
    }
    return {};
}

int ResultFunctorAlgoMethod::ResultId(AlgoGetter getter, const std::string& name) {
    const NumberBinding* b = nullptr;
    if (getter == AlgoGetter::Whole) b = Find(WholeTable(), name);
    if (getter == AlgoGetter::Row) b = Find(RowTable(), name);
    if (getter == AlgoGetter::At) b = Find(AtTable(), name);
    if (b != nullptr && (b->kind == NumberBinding::DealResult || b->kind == NumberBinding::DealResultComplete))
        return b->id;
    const TextBinding* t = nullptr;
    if (getter == AlgoGetter::Text) t = Find(TextWholeTable(), name);
    if (getter == AlgoGetter::TextAt) t = Find(TextAtTable(), name);
    if (t != nullptr && t->kind != TextBinding::Method) return t->id;
    return -1;
}
