/*
 * Answers calculations that refer to a figure of the algorithm by name. The constructor looks the
 * name up in five static tables, one per kind of getter, and keeps a pointer to each binding
 * found, or null; the getters then evaluate their binding through a member function, a result id
 * or a fixed rule. A name can be bound differently per getter, so a change in one table does not
 * reach the others. The integer, boolean and adjusting getters compare names directly instead. The
 * static queries at the end report on the same tables without needing an algorithm.
 */
#include "results/result_functor_algo_method.h"

#include "config/assumptions.h"
#include "results/algo_country_base_super.h"
#include "results/deal_result_ids.h"
#include "results/row_output.h"

#include <algorithm>
#include <iostream>
#include <unordered_map>

using Algo = AlgoCountryBaseSuper;

// How one name yields a number. kind selects the branch in Evaluate and with it the fields that
// count: method for Method, id for the two deal-result kinds, indexOne for DealResult alone. The
// other kinds carry no data: StressScenario returns the scenario passed in, One is the constant 1,
// and FilterRow asks the algorithm about the row.
struct ResultFunctorAlgoMethod::NumberBinding {
    enum Kind { Method, DealResult, DealResultComplete, StressScenario, One, FilterRow } kind;
    // Must be set when kind is Method, since Evaluate calls it without a test. It stays null for
    // the other kinds.
    double (*method)(Algo&, int) = nullptr;
    int id = 0;
    bool indexOne = false;  // the result is read at index 1 whatever the index
};

// The text counterpart of NumberBinding. Text and TextAt both use id and differ in whether the
// caller's index is handed on.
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

// Takes a plain function pointer, so only lambdas without captures fit. Algorithm and index arrive
// as arguments at evaluation time, which lets one table serve all instances.
NumberBinding Call(double (*method)(Algo&, int)) { return {NumberBinding::Method, method}; }
// With indexOne left false, the caller's row or index goes through to GetDealResult together with
// the id.
NumberBinding Deal(int id, bool indexOne = false) { return {NumberBinding::DealResult, nullptr, id, indexOne}; }
NumberBinding Complete(int id) { return {NumberBinding::DealResultComplete, nullptr, id}; }
// For the kinds without data: method stays null and id stays 0, and Evaluate reads neither for
// them.
NumberBinding Fixed(NumberBinding::Kind kind) { return {kind, nullptr}; }

// The preprocessor turns the member's name into the key, so key and call cannot drift apart. The
// index is dropped, which makes the answer independent of the row or cell asked for.
#define SCALAR(fn) {#fn, Call([](Algo& a, int) { return a.fn(); })}
// Hands the number on unchanged: in RowTable it is the row, in AtTable the cell index.
#define INDEXED(fn) {#fn, Call([](Algo& a, int i) { return a.fn(i); })}

// The names that stand for a result id of GetDealResult; the indexed form
// passes its index on unless the name is read at index 1 everywhere.
const std::vector<std::pair<const char*, int>>& DealResultIds() {
    using namespace deal_result;
    // Names may share an id: getEDW_Loss, getUKP_Loss and getLTM_WALGD all lead to kLoss, so
    // replacing the id of one leaves the others behind. Name and id need not agree word for word,
    // as getAUS_WACE_LMI_ECC stands for kAusWaceEccLmi. A name belongs in the list once, because
    // IdOf and the emplace in AtTable both keep the first entry and ignore a later one.
    static const std::vector<std::pair<const char*, int>> ids = {
        {"getAUS_WACE", kWace},
        {"getAUS_WACE_AAA", kWace},
        {"getAUS_WAFF", kWaff},
        {"getAUS_WAFF_AAA", kWaff},
        {"getEDW_WAFF", kWaff},
        {"getUKP_WAFF", kWaff},
        {"getLTM_WAFF", kWaff},
        {"getAUS_WAMVD", kWamvd},
        {"getEDW_WAMVD", kWamvd},
        {"getUKP_WAMVD", kWamvd},
        {"getAUS_WARR", kWarr},
        {"getAUS_WARR_AAA", kWarr},
        {"getEDW_WARR", kWarr},
        {"getUKP_WARR", kWarr},
        {"getAUS_WALS", kWals},
        {"getAUS_WALS_AAA", kWals},
        {"getEDW_WALS", kWals},
        {"getAUS_WACE_NCC", kAusWaceNcc},
        {"getAUS_WACE_ECC", kAusWaceEcc},
        {"getAUS_WALS_NCC", kAusWalsNcc},
        {"getAUS_WALS_ECC", kAusWalsEcc},
        {"getAUS_WACE_LMI", kAusWaceLmi},
        {"getAUS_WACE_LMI_AAA", kAusWaceLmi},
        {"getAUS_WACE_LMI_1", kAusWaceLmi1},
        {"getAUS_WACE_LMI_2", kAusWaceLmi2},
        {"getAUS_WACE_LMI_3", kAusWaceLmi3},
        {"getAUS_WACE_LMI_4", kAusWaceLmi4},
        {"getAUS_WACE_LMI_5", kAusWaceLmi5},
        {"getAUS_WARR_LMI", kAusWarrLmi},
        {"getAUS_WACE_NCC_LMI", kAusWaceNccLmi},
        {"getAUS_WACE_LMI_ECC", kAusWaceEccLmi},
        {"getAUS_WARR_NCC_LMI", kAusWarrNccLmi},
        {"getAUS_LMI_RECOVERY", kAusLmiRecovery},
        {"getAUS_LMI_RECOVERY_ECC", kAusLmiRecoveryEcc},
        {"getAUS_GROSS_LOSS", kAusGrossLoss},
        {"getAUS_GROSS_LOSS_ECC", kAusGrossLossEcc},
        {"getAmortisationProfile", kAusAmortisationProfile},
        {"getAUS_ConcGroupLoanLS", kAusConcGroupLoanLS},
        {"getAUS_ConcGroupLoanLS_LMI", kAusConcGroupLoanLSLmi},
        {"getAUS_ConcMinGrossLoss", kAusConcMinGrossLoss},
        {"getAUS_ConcMinGrossLoss_LMI", kAusConcMinGrossLossLmi},
        {"getAUS_ConcGroupLoanExpLoss", kAusConcGroupLoanExpLoss},
        {"getAUS_ConcGroupLoanExpLoss_LMI", kAusConcGroupLoanExpLossLmi},
        {"getAUS_ConcGroupLoanExpLossPerc", kAusConcGroupLoanExpLossPerc},
        {"getAUS_ConcGroupLoanExpLossPerc_LMI", kAusConcGroupLoanExpLossPercLmi},
        {"getAUS_ConcAvgExpLoss", kAusConcAvgExpLoss},
        {"getAUS_ConcAvgExpLoss_LMI", kAusConcAvgExpLossLmi},
        {"getAUS_ConcAvgExpLossPerc", kAusConcAvgExpLossPerc},
        {"getAUS_ConcAvgExpLossPerc_LMI", kAusConcAvgExpLossPercLmi},
        {"getAUS_ConcMaxConcentration", kAusConcMaxConcentration},
        {"getAUS_ConcMaxConcentration_LMI", kAusConcMaxConcentrationLmi},
        {"getAUS_ConcMaxConcentrationPerc", kAusConcMaxConcentrationPerc},
        {"getAUS_ConcMaxConcentrationPerc_LMI", kAusConcMaxConcentrationPercLmi},
        {"getAUS_ConcMinFloor_AAA", kAusConcMinFloorAaa},
        {"getAUS_ConcMinFloor_LMI_AAA", kAusConcMinFloorLmiAaa},
        {"getAUS_ConcMinFloorPerc_AAA", kAusConcMinFloorPercAaa},
        {"getAUS_ConcMinFloorPerc_LMI_AAA", kAusConcMinFloorPercLmiAaa},
        {"getAUS_WACE_LMI_AAA_0", kAusWaceLmiAaa0},
        {"getAUS_WACE_LMI_AAA_1", kAusWaceLmiAaa1},
        {"getAUS_WACE_LMI_AAA_2", kAusWaceLmiAaa2},
        {"getAUS_WACE_LMI_AAA_3", kAusWaceLmiAaa3},
        {"getAUS_WACE_LMI_AAA_4", kAusWaceLmiAaa4},
        {"getAUS_WACE_LMI_AAA_5", kAusWaceLmiAaa5},
        {"getNED_NHG_Compliance_ratio", kNedNhgComplianceRatio},
        {"getNED_NHG_RR", kNedNhgRr},
        {"getNED_NHG_RR_vector_AAA", kNedNhgRrVectorAaa},
        {"getNED_NHG_RR_vector_AA", kNedNhgRrVectorAa},
        {"getNED_NHG_RR_vector_A", kNedNhgRrVectorA},
        {"getNED_NHG_RR_vector_BBB", kNedNhgRrVectorBbb},
        {"getNED_NHG_RR_vector_BB", kNedNhgRrVectorBb},
        {"getNED_NHG_RR_vector_B", kNedNhgRrVectorB},
        {"getNED_NHG_LS", kNedNhgLs},
        {"getNED_NHG_FF", kNedNhgFf},
        {"getNED_NHG_CE", kNedNhgCe},
        {"getUK_Vector_RR_AAA", kUkVectorRrAaa},
        {"getUK_Vector_RR_AA", kUkVectorRrAa},
        {"getUK_Vector_RR_A", kUkVectorRrA},
        {"getUK_Vector_RR_BBB", kUkVectorRrBbb},
        {"getUK_Vector_RR_BB", kUkVectorRrBb},
        {"getUK_Vector_RR_B", kUkVectorRrB},
        {"getUK_Vector_RR_EXP", kUkVectorRrExp},
        {"getUKIoTopConcentrationFirstVal", kUkIoTopConcentrationFirstVal},
        {"getUKIoTopConcentrationSecondVal", kUkIoTopConcentrationSecondVal},
        {"getUKIoTopConcentrationThirdVal", kUkIoTopConcentrationThirdVal},
        {"getUK_IoMaturityTopConcFF", kUkIoMaturityTopConcFF},
        {"getUK_GeoConc_Adj", kUkGeoConcAdj},
        {"getUK_GeoConc_Hit", kUkGeoConcHit},
        {"getEDW_WAFFPerforming", kWaffPerforming},
        {"getUKP_WAFFPerforming", kWaffPerforming},
        {"getEDW_WAFFArrear", kWaffArrear},
        {"getUKP_WAFFArrear", kWaffArrear},
        {"getEDW_WAFFPerformingShort", kWaffPerformingShort},
        {"getUKP_WAFFPerformingShort", kWaffPerformingShort},
        {"getEDW_WAFFArrearShort", kWaffArrearShort},
        {"getUKP_WAFFArrearShort", kWaffArrearShort},
        {"getEDW_WAFFShort", kWaffShort},
        {"getUKP_WAFFShort", kWaffShort},
        {"getEDW_WAMVDShort", kWamvdShort},
        {"getUKP_WAMVDShort", kWamvdShort},
        {"getEDW_WARRShort", kWarrShort},
        {"getUKP_WARRShort", kWarrShort},
        {"getEDW_WALSShort", kWalsShort},
        {"getEDW_RecTimingOutDefaultTime1", kRecTimingOutDefaultTime1},
        {"getEDW_RecTimingOutDefaultTime2", kRecTimingOutDefaultTime2},
        {"getEDW_RecTimingOutDefaultTime3", kRecTimingOutDefaultTime3},
        {"getEDW_RecTimingOutDefaultTime4", kRecTimingOutDefaultTime4},
        {"getEDW_RecTimingOutDefaultTime5", kRecTimingOutDefaultTime5},
        {"getUKP_RecTimingOutDefaultTime1", kRecTimingOutDefaultTime1},
        {"getUKP_RecTimingOutDefaultTime2", kRecTimingOutDefaultTime2},
        {"getUKP_RecTimingOutDefaultTime3", kRecTimingOutDefaultTime3},
        {"getUKP_RecTimingOutDefaultTime4", kRecTimingOutDefaultTime4},
        {"getUKP_RecTimingOutDefaultTime5", kRecTimingOutDefaultTime5},
        {"getEDW_RemRecoveriesOutDefaultTime1", kRemRecoveriesOutDefaultTime1},
        {"getEDW_RemRecoveriesOutDefaultTime2", kRemRecoveriesOutDefaultTime2},
        {"getEDW_RemRecoveriesOutDefaultTime3", kRemRecoveriesOutDefaultTime3},
        {"getEDW_RemRecoveriesOutDefaultTime4", kRemRecoveriesOutDefaultTime4},
        {"getEDW_RemRecoveriesOutDefaultTime5", kRemRecoveriesOutDefaultTime5},
        {"getUKP_RemRecoveriesOutDefaultTime1", kRemRecoveriesOutDefaultTime1},
        {"getUKP_RemRecoveriesOutDefaultTime2", kRemRecoveriesOutDefaultTime2},
        {"getUKP_RemRecoveriesOutDefaultTime3", kRemRecoveriesOutDefaultTime3},
        {"getUKP_RemRecoveriesOutDefaultTime4", kRemRecoveriesOutDefaultTime4},
        {"getUKP_RemRecoveriesOutDefaultTime5", kRemRecoveriesOutDefaultTime5},
        {"getEDW_RR_Vec", kEdwRrVec},
        {"getEDW_LS_Vec", kEdwLsVec},
        {"getEDW_SimplWALS", kEdwSimplWals},
        {"getEDW_SimplWARR", kEdwSimplWarr},
        {"getEDW_RemRecoveriesOutDefaultTotal", kRemRecoveriesOutDefaultTotal},
        {"getUKP_RemRecoveriesOutDefaultTotal", kRemRecoveriesOutDefaultTotal},
        {"getEDWIoTopConcentrationDistr", kEdwIoTopConcentrationDistr},
        {"getEDWIoTopConcentrationDistrExclDef", kEdwIoTopConcentrationDistrExclDef},
        {"getEDWIoTopConcentrationDistrArrears", kEdwIoTopConcentrationDistrArrears},
        {"getEDWIoTopConcentrationDistrDefault", kEdwIoTopConcentrationDistrDefault},
        {"getEDWIoTopConcentrationDistrPerforming", kEdwIoTopConcentrationDistrPerforming},
        {"getEDWAmortizationProfile", kAmortizationProfile},
        {"getUKPAmortizationProfile", kAmortizationProfile},
        {"getEDW_Loss", kLoss},
        {"getUKP_Loss", kLoss},
        {"getLTM_WALGD", kLoss},
        {"getEDW_LossShort", kLossShort},
        {"getUKP_LossShort", kLossShort},
        {"getEDW_WAFFConcentrationIO", kWaffConcentrationIO},
        {"getUKP_WAFFConcentrationIO", kWaffConcentrationIO},
        {"getEDW_FlooredWARR", kFlooredWarr},
        {"getUKP_FlooredWARR", kFlooredWarr},
        {"getEDW_FlooredLoss", kFlooredLoss},
        {"getUKP_FlooredLoss", kFlooredLoss},
        {"getEDW_WARRFront", kWarrFront},
        {"getUKP_WARRFront", kWarrFront},
        {"getEDW_WARRBack", kWarrBack},
        {"getUKP_WARRBack", kWarrBack},
        {"getUKPFixedLoansPerc", kUkpFixedLoansPerc},
        {"getUKPFloatingLoansPerc", kUkpFloatingLoansPerc},
        {"getUKPWAFixedRate", kUkpWaFixedRate},
        {"getUKPWAFloatingRateRising", kUkpWaFloatingRateRising},
        {"getUKPWAFloatingRateSD", kUkpWaFloatingRateSD},
        {"getUKP_RR_Vec", kUkpRrVec},
        {"getUKP_LS_Vec", kUkpLsVec},
        {"getUKP_WAFFMax", kUkpWaffMax},
    };
    return ids;
}

// Searches from the front, which costs little because it runs only while the static tables are
// being filled. An absent name gives -1.
int IdOf(const std::string& name) {
    for (const auto& [n, id] : DealResultIds())
        if (name == n) return id;
    return -1;
}

// Names read at index 1 in every getter.
bool ReadAtIndexOne(const std::string& name) {
    // AtTable sets indexOne from this. GetResultAt(4) on getAUS_WAFF_AAA therefore reads kWaff at
    // index 1, whereas getAUS_WAFF, which has the same id, is read at index 4.
    return name == "getAUS_WAFF_AAA" || name == "getUKIoTopConcentrationFirstVal" ||
           name == "getUKIoTopConcentrationSecondVal" || name == "getUKIoTopConcentrationThirdVal" ||
           name == "getUK_GeoConc_Hit";
}

// Binds each name to index 1, whatever row is asked for. The names must occur in DealResultIds,
// because the -1 of a failed search would go into the binding as its id.
void AddIds(NumberTable& table, std::initializer_list<const char*> names) {
    for (const char* name : names) table.emplace(name, Deal(IdOf(name), true));
}

// The table behind GetResult. A lambda fills it on the first call and it is constant from then on,
// so the pointers that instances hold into it stay valid.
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
        // The scenario comes from the assumptions and not from a result id, so the binding only
        // marks the name and GetResult supplies the value.
        t.emplace("get_STRESS_SCENARIO", Fixed(NumberBinding::StressScenario));
        // Without a row the answer is plainly 1. RowTable binds the same name to FilterRow, which
        // does ask the algorithm.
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

// The table behind CalcDatarow. The names added through AddIds and getLossTotal ignore the row and
// repeat one figure for each loan, while the three _AM members receive the row number.
const NumberTable& RowTable() {
    static const NumberTable table = [] {
        NumberTable t = {INDEXED(getWAFF_AM), INDEXED(getWARR_AM), INDEXED(getWARRInclCC_AM), SCALAR(getLossTotal)};
        AddIds(t, {"getUKIoTopConcentrationFirstVal", "getUK_GeoConc_Hit", "getUKIoTopConcentrationSecondVal",
                   "getUKIoTopConcentrationThirdVal", "getAUS_WAFF_AAA", "getAUS_WALS_AAA", "getAUS_WACE_LMI_AAA"});
        t.emplace("get_STRESS_SCENARIO", Fixed(NumberBinding::StressScenario));
        // Kept out of the list above because here the row is passed on: CalcDatarow(5) reads this
        // id at index 5. In WholeTable the same name is bound to index 1.
        t.emplace("getUK_IoMaturityTopConcFF", Deal(deal_result::kUkIoMaturityTopConcFF));
        t.emplace("get_UW_FILTER_RESULT", Fixed(NumberBinding::FilterRow));
        return t;
    }();
    return table;
}

// The table behind GetResultAt. It starts from members written out by name, takes in the list of
// result ids with four exceptions, and then adds the complete figures. A name that is missing here
// gives 0 at each index, without a message.
const NumberTable& AtTable() {
    static const NumberTable table = [] {
        // getUS_rFOFLoanConc is written out in full because its indexed member has a different
        // name, getUS_rFOFLoanConcAt, so INDEXED would produce the wrong key.
        NumberTable t = {
            INDEXED(getWAFF_AM), INDEXED(getWARR_AM), INDEXED(getWARRInclCC_AM), INDEXED(getWAGL_AM),
            INDEXED(getWAGLInclCC_AM), INDEXED(getCummCutOffBal_AM), INDEXED(getPtflEADPrfl_AM), SCALAR(getLossTotal),
            {"getUS_rFOFLoanConc", Call([](Algo& a, int i) { return a.getUS_rFOFLoanConcAt(i); })},
            INDEXED(getUS_rELLoanConc), INDEXED(getUS_rFOFLoanGeoConc), INDEXED(getUS_rELLoanGeoConc),
            INDEXED(getUS_rBLossMultiple),
        };
        // emplace does not overwrite, so an entry written out above wins over one of the same name
        // from the list.
        for (const auto& [name, id] : DealResultIds()) {
            const std::string n = name;
            // GetResultAt gives 0 for these four. getAUS_WAFF_AAA is not among them: it stays in
            // the table and is read at index 1.
            if (n == "getAUS_WACE_AAA" || n == "getAUS_WARR_AAA" || n == "getAUS_WALS_AAA" ||
                n == "getAUS_WACE_LMI_AAA")
                continue;  // answered in the scalar getters only
            t.emplace(n, Deal(id, ReadAtIndexOne(n)));
        }
        using namespace deal_result;
        // These names reuse ids of the plain figures; what differs is the call,
        // GetDealResultComplete in place of GetDealResult. getAUS_WACE_Complete and getAUS_WACE
        // both carry kWace.
        const std::pair<const char*, int> complete[] = {
            {"getAUS_WACE_Complete", kWace},
            {"getAUS_WAFF_Complete", kWaff},
            {"getAUS_WARR_Complete", kWarr},
            {"getAUS_WALS_Complete", kWals},
            {"getAUS_WALS_LMI_Complete", kAusWalsLmi},
            {"getAUS_WALS_ECC_LMI_Complete", kAusWalsEccLmi},
            {"getAUS_WACE_NCC_Complete", kAusWaceNcc},
            {"getAUS_WACE_ECC_Complete", kAusWaceEcc},
            {"getAUS_WALS_NCC_Complete", kAusWalsNcc},
            {"getAUS_WALS_ECC_Complete", kAusWalsEcc},
            {"getAUS_WACE_LMI_Complete", kAusWaceLmi},
            {"getAUS_WARR_LMI_Complete", kAusWarrLmi},
            {"getAUS_WACE_NCC_LMI_Complete", kAusWaceNccLmi},
            {"getAUS_WACE_ECC_LMI_Complete", kAusWaceEccLmi},
            {"getAUS_WARR_NCC_LMI_Complete", kAusWarrNccLmi},
            {"getAUS_WARR_ECC_LMI_Complete", kAusWarrEccLmi},
        };
        for (const auto& [name, id] : complete) t.emplace(name, Complete(id));
        // Gives 1 at each index without asking the algorithm.
        t.emplace("getNED_NHG_FF_Reduction", Fixed(NumberBinding::One));
        t.insert({INDEXED(getUS_rTopOrigAggrBalance), INDEXED(getUS_rTopOrigAggrLoanCnt),
                  INDEXED(getUS_rTopOrigAggrHit), INDEXED(getUS_rFOFAdjustedTop)});
        return t;
    }();
    return table;
}

// For a text without an index. In TextAtTable such a name returns the same text for each cell.
TextBinding Text(deal_result::Id id) { return {TextBinding::Text, nullptr, id}; }
TextBinding TextAt(deal_result::Id id) { return {TextBinding::TextAt, nullptr, id}; }

// Ties key and call together as SCALAR does, with a text as the result.
#define TEXT_SCALAR(fn) {#fn, TextBinding{TextBinding::Method, [](Algo& a, int) { return a.fn(); }}}
#define TEXT_INDEXED(fn) {#fn, TextBinding{TextBinding::Method, [](Algo& a, int i) { return a.fn(i); }}}

// The table behind GetTextResult. A name found here but not in TextAtTable, such as
// getAUSStaffLoanSSFlag, gives an empty text when a cell is read.
const TextTable& TextWholeTable() {
    static const TextTable table = {
        {"getUKIoTopConcentrationFirstText", Text(deal_result::kUkIoTopConcentrationFirstText)},
        {"getUKIoTopConcentrationSecondText", Text(deal_result::kUkIoTopConcentrationSecondText)},
        {"getUKIoTopConcentrationThirdText", Text(deal_result::kUkIoTopConcentrationThirdText)},
        {"getAUSStaffLoanSSFlag", Text(deal_result::kAusStaffLoanScenarios)},
        TEXT_SCALAR(getUS_rRptStressScenario),
        TEXT_SCALAR(getEDW_MaxIOMaturityExposurePeriod3Y),
        TEXT_SCALAR(getEDW_TestMaturityConcentration),
        TEXT_SCALAR(getUKP_MaxIOMaturityExposurePeriod3Y),
        TEXT_SCALAR(getUKP_TestMaturityConcentration),
    };
    return table;
}

// The table behind GetTextResultAt. The first three names are bound with Text, so cells 1 and 2
// show the same text; the names with Years hand the index on.
const TextTable& TextAtTable() {
    static const TextTable table = {
        {"getUKIoTopConcentrationFirstText", Text(deal_result::kUkIoTopConcentrationFirstText)},
        {"getUKIoTopConcentrationSecondText", Text(deal_result::kUkIoTopConcentrationSecondText)},
        {"getUKIoTopConcentrationThirdText", Text(deal_result::kUkIoTopConcentrationThirdText)},
        {"getEDWIoTopConcentrationYears", TextAt(deal_result::kEdwIoTopConcentrationYears)},
        {"getEDWIoTopConcentrationYearsExclDef", TextAt(deal_result::kEdwIoTopConcentrationYearsExclDef)},
        {"getEDWIoTopConcentrationYearsArrears", TextAt(deal_result::kEdwIoTopConcentrationYearsArrears)},
        {"getEDWIoTopConcentrationYearsPerforming", TextAt(deal_result::kEdwIoTopConcentrationYearsPerforming)},
        {"getEDWIoTopConcentrationYearsDefault", TextAt(deal_result::kEdwIoTopConcentrationYearsDefault)},
        TEXT_INDEXED(getEDW_MaxIOMaturityExposureYear),
        TEXT_INDEXED(getUS_rTopOrigAggrNames),
        TEXT_INDEXED(getEDW_MaxIOMaturityExposureYearPerc),
        TEXT_INDEXED(getUKP_MaxIOMaturityExposureYearPerc),
        TEXT_INDEXED(getUKP_MaxIOMaturityExposureYear),
    };
    return table;
}

// Gives null for an absent name, which the getters take to mean that they have no answer. The
// pointer leads into the table itself, so the table has to outlive it, as the static ones do.
template <class Table>
const typename Table::mapped_type* Find(const Table& table, const std::string& name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

// The tables are hash maps without a defined order; sorting makes the list independent of it.
template <class Table>
std::vector<std::string> SortedNames(const Table& table) {
    std::vector<std::string> names;
    for (const auto& entry : table) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Resolves the name once, so later calls need no search. An unknown name is not refused here: its
// pointers stay null and show up as 0 or an empty text. The lookups read name_ because name has
// been moved from, and members are initialised in the order of their declaration, so name_ must be
// declared ahead of the five pointers. The algorithm is dereferenced without a test later on and
// must not be null by then.
ResultFunctorAlgoMethod::ResultFunctorAlgoMethod(AlgoCountryBaseSuper* algorithm, std::string name)
    : algorithm_(algorithm),
      name_(std::move(name)),
      whole_(Find(WholeTable(), name_)),
      row_(Find(RowTable(), name_)),
      at_(Find(AtTable(), name_)),
      text_(Find(TextWholeTable(), name_)),
      textAt_(Find(TextAtTable(), name_)) {}

// Read afresh on each call, so a scenario changed in the assumptions between two calls is picked
// up. Without assumptions the scenario counts as 0.
double ResultFunctorAlgoMethod::Scenario() const {
    Assumptions* assumptions = algorithm_->GetAssumptions();
    return assumptions == nullptr ? 0.0 : assumptions->aScenario;
}

namespace {

// Shared by the three number getters. arg is 1 for a whole figure, the row for CalcDatarow and the
// cell index for GetResultAt; scenario matters to StressScenario alone, and callers pass 0 for the
// other kinds.
double Evaluate(const NumberBinding& b, Algo& algo, int arg, double scenario) {
    switch (b.kind) {
        case NumberBinding::Method:
            return b.method(algo, arg);
        case NumberBinding::DealResult:
            // Example: a binding with indexOne and arg 7 reads index 1, one without it reads index
            // 7.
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
    // Each enumerator returns above; this covers a kind outside the enumeration, so that the
    // function still has a result.
    return 0.0;
}

// index is used by Method and TextAt and ignored by Text.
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

// The one getter whose input is a value and not a position. A name other than getUS_FOFAdjusted
// gives 0, not x unchanged.
double ResultFunctorAlgoMethod::AdjustValue(double x) {
    return name_ == "getUS_FOFAdjusted" ? algorithm_->getUS_FOFAdjusted(x) : 0.0;
}

// The only getter that reports a name it cannot answer; it then goes on with 0, so a misspelt name
// does not stop the run. The others return 0, false or an empty text silently.
double ResultFunctorAlgoMethod::GetResult() {
    if (whole_ == nullptr) {
        row_output::Err() << "Can t process result " << name_ << std::endl;
        return 0.0;
    }
    // The assumptions are consulted only for the stress scenario, so other names do not depend on
    // them being present.
    return Evaluate(*whole_, *algorithm_, 1, whole_->kind == NumberBinding::StressScenario ? Scenario() : 0.0);
}

// A name may have a whole figure and no row figure; getEDW_appliedPaf, for one, gives 0 here.
double ResultFunctorAlgoMethod::CalcDatarow(int row) {
    if (row_ == nullptr) return 0.0;
    return Evaluate(*row_, *algorithm_, row, row_->kind == NumberBinding::StressScenario ? Scenario() : 0.0);
}

double ResultFunctorAlgoMethod::GetResultAt(int index) {
    if (at_ == nullptr) return 0.0;
    // The scenario can be a constant 0 because AtTable has no StressScenario entry. Adding one
    // would also require passing Scenario() here, as the two getters above do.
    return Evaluate(*at_, *algorithm_, index, 0.0);
}

// Works from the name and not from a table. The cast drops a fraction, and names other than the
// two tested give 0.
int ResultFunctorAlgoMethod::GetIntResult() {
    if (name_ == "get_STRESS_SCENARIO") return static_cast<int>(Scenario());
    return name_ == "get_UW_FILTER_RESULT" ? 1 : 0;
}
// The row has no influence: both names give the same integer for each loan.
int ResultFunctorAlgoMethod::CalcIntDatarow(int) { return GetIntResult(); }

bool ResultFunctorAlgoMethod::CalcBoolDatarow(int row) {
    // The name is tested first, so the algorithm is asked about the row only for the filter
    // result.
    return name_ == "get_UW_FILTER_RESULT" && algorithm_->get_UW_FILTER_RESULT(row);
}

std::string ResultFunctorAlgoMethod::GetTextResult() {
    // The index 1 is a placeholder: the scalar members and the Text bindings in this table do not
    // look at it.
    return text_ == nullptr ? std::string() : Evaluate(*text_, *algorithm_, 1);
}
std::string ResultFunctorAlgoMethod::GetTextResultAt(int index) {
    // An unanswered name gives an empty text, which a caller cannot tell from a figure whose text
    // is empty.
    return textAt_ == nullptr ? std::string() : Evaluate(*textAt_, *algorithm_, index);
}

// Forwards the five values in their order whatever name_ is; the name plays no part in either of
// the two setters.
void ResultFunctorAlgoMethod::AmortSet(double a1, double a2, double a3, double a4, double a5) {
    algorithm_->AmortSet(a1, a2, a3, a4, a5);
}
void ResultFunctorAlgoMethod::AmortSetCommon(double a1) { algorithm_->AmortSetCommon(a1); }

// Lists the names a getter answers. Five of the lists come from the tables and follow them by
// themselves; the other three are written out.
std::vector<std::string> ResultFunctorAlgoMethod::Names(AlgoGetter getter) {
    switch (getter) {
        case AlgoGetter::Whole:
            return SortedNames(WholeTable());
        case AlgoGetter::Row:
            return SortedNames(RowTable());
        case AlgoGetter::At:
            return SortedNames(AtTable());
        case AlgoGetter::Int:
            // Has to be kept in step with the comparisons in GetIntResult by hand, just as the
            // lists for BoolRow and Adjust mirror CalcBoolDatarow and AdjustValue.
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

const std::vector<std::string>& ResultFunctorAlgoMethod::AllNames() {
    // Worked out once, which is sound because the tables do not change after they are built. The
    // lists overlap: get_STRESS_SCENARIO is in those for Whole, Row and Int.
    static const std::vector<std::string> names =
        SortedUnion({Names(AlgoGetter::Whole), Names(AlgoGetter::Row), Names(AlgoGetter::At), Names(AlgoGetter::Int),
                     Names(AlgoGetter::BoolRow), Names(AlgoGetter::Text), Names(AlgoGetter::TextAt),
                     Names(AlgoGetter::Adjust)});
    return names;
}

// Tells which result id a name uses under one getter. The answer depends on the getter:
// getAUS_WACE_AAA gives kWace for Whole but -1 for At, where it has no binding. Int, BoolRow and
// Adjust search no table and give -1.
int ResultFunctorAlgoMethod::ResultId(AlgoGetter getter, const std::string& name) {
    const NumberBinding* b = nullptr;
    if (getter == AlgoGetter::Whole) b = Find(WholeTable(), name);
    if (getter == AlgoGetter::Row) b = Find(RowTable(), name);
    if (getter == AlgoGetter::At) b = Find(AtTable(), name);
    // Only these two kinds carry an id. The default of 0 in the others must not pass for one, so
    // getLossTotal ends up at -1.
    if (b != nullptr && (b->kind == NumberBinding::DealResult || b->kind == NumberBinding::DealResultComplete))
        return b->id;
    const TextBinding* t = nullptr;
    if (getter == AlgoGetter::Text) t = Find(TextWholeTable(), name);
    if (getter == AlgoGetter::TextAt) t = Find(TextAtTable(), name);
    // Method is the one text kind without an id; Text and TextAt both have one.
    if (t != nullptr && t->kind != TextBinding::Method) return t->id;
    return -1;
}

bool ResultFunctorAlgoMethod::AnsweredByEveryModel(const std::string& name) {
    return name == "get_STRESS_SCENARIO" || name == "get_UW_FILTER_RESULT" || name == "getCummCutOffBal_AM" ||
           name == "getPtflEADPrfl_AM";
}

// Tells whether name matches an entry of own, where a trailing * stands for whatever follows. The
// entry getAUS_* matches getAUS_WACE, since the first 7 characters agree; an entry without the
// star must match in full. Case counts, and a star elsewhere is an ordinary character.
bool ResultFunctorAlgoMethod::IsOneOf(const std::vector<std::string>& own, const std::string& name) {
    for (const std::string& entry : own) {
        // The test for an empty entry comes first because back() on an empty string is undefined.
        if (!entry.empty() && entry.back() == '*') {
            // Compares without the star. A name shorter than the prefix does not match, and an
            // entry that is only a star compares 0 characters and so matches any name.
            if (name.compare(0, entry.size() - 1, entry, 0, entry.size() - 1) == 0) return true;
        } else if (entry == name) {
            return true;
        }
    }
    return false;
}
