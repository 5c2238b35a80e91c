/*
 * Turns an assumption name into a number or a text read from an assumption set. The numeric forms
 * look the name up in a rule table chosen by the form, and Read then applies the rule found: it
 * picks the member, the row and the column, and Number, Entry or Cell reduces the member to a
 * double. The text forms use no rules and compare the name against literals and lists. A name
 * without a rule answers 0 before the set is touched. Names repeats the names the text and
 * two-index forms accept, so a name added to one of those must be added there too.
 */
#include "results/result_functor_assumption.h"

#include "config/assumptions.h"
#include "results/result_functor_leaves.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <type_traits>

namespace {

// How a listed name is reduced to one number. The rule belongs to the name and the form together:
// aPayoutRatio is PerScenario in the whole form but Vector in the indexed one.
enum class Rule {
    Scalar,        // a decimal, int, date or flag; the index is ignored
    PerScenario,   // vector entry at aScenario (by index in the indexed form)
    Vector,        // vector entry at the index
    Second,        // vector entry 1
    // the member itself when it is a single value, otherwise vector entry 1
    ScalarOrSecond,
    Jumbo,         // aJumboAdj row from the name's digit, column scenario/index
    FloorForWARR,  // aFloorForWARR row aTypeOfCollateral, column scenario/index
    // 1 or 0 from the set's own flag, without a read by name
    FilterSwitch,
    // credit table column 1, in the row given by the code the name holds
    ProviderCredit,
    // the text configured by omission, parsed as a number
    ValueByOmissionNumber,
    // the index picks a rating code, and the code picks the row of the credit table
    InsurerCredit,
    // column 1 of a multiplier table, with the index as row
    MultiplierPrime,
    // column 2 of the same table
    MultiplierNoPrime,
    Cell2D,
};

using RuleTable = std::map<std::string, Rule, std::less<>>;

// emplace keeps an entry that is already there, so a name added twice to one table stays with the
// rule it got first.
void Add(RuleTable& t, std::initializer_list<const char*> names, Rule rule) {
    for (const char* n : names) t.emplace(n, rule);
}

// Shared by the whole and row tables. The indexed table lists the same names under Vector, because
// there the caller's index replaces the scenario.
const std::initializer_list<const char*> kPerScenario = {
    "aPayoutRatio",          "aSustitutionHit",      "aMonthsCarry",          "aMonthsCarryBTL",
    "aForeclosureCostVariableTable", "aForeclosureCostFixedTable", "aForeclosureCostFixed",
    "aForeclosureCostVariable"};
// Read takes the row from the last character, so a name given the Jumbo rule must end in the digit
// of its row.
const std::initializer_list<const char*> kJumbo = {"aJumboAdjBucket1", "aJumboAdjBucket2", "aJumboAdjBucket3",
                                                   "aJumboAdjBucket4", "aJumboAdjBucket5"};

// Names for GetResult. The table is built on the first call and then lives to the end of the
// program, so the pointers RuleOf hands out stay valid.
const RuleTable& WholeRules() {
    static const RuleTable t = [] {
        RuleTable r;
        Add(r,
            {"aUnderWritingCautions", "aSeasonedLoanHitHaircut", "aFAdvOfOLTMV", "aAdjFactorForBalCurr", "aBOHit",
             "aOriginalPoolSize", "aMinFloorPercOfInitPool", "aDebtConsHitUK", "aPayHolidayHitUK", "aEURIBOR",
             "aLIBOR", "aUnderWritingServicingQualityHit", "aEmployeeHit", "aSelfEmployeeHit", "aCivilServantHit",
             "aUnemployedHit", "aForeignResidentHit", "aNocappedFloatersHit", "aPaymentQuarterlyHit",
             "aPaymentSemiAnnualHit", "aPaymentAnnualHit", "aFreeInterestRatesHit", "aFirstLienMortgageHit",
             "aSecondLienMortgageHit", "aFirstHomeHit", "aSecondHomeHit", "aInvestmentPropHit", "aIOHit",
             "aEmploymentDataSuppliedFinalAdj", "aFTBIdentifiedFinalFinalAdj", "aFurtherAdvancedFinalAdj",
             "aOtherGlobalFactorFinalAdj", "aWaffSentitivityTestFinalAdj", "acTotalDefaultGlobalMultiplier",
             "aEmploymentDataSupplieAdj", "aFTBIdentifiedFinalAdj", "aFurtherAdvancedAdj", "aOtherGlobalFactorAdj",
             "aWaffSentitivityTestAdj", "aInvestmentProperty", "aFTBHitNOR", "aSmsfRate", "aRedDocMort",
             "aNonResident", "aSelfEmployed", "aCashFactor12Months", "aCashFactor24Months", "aCarryCostRateLS",
             "aCarryCostRateRR",
             // family sets
             "aUnderwriterHit", "aStressedJumboPropValueAdj", "aOther1Hit", "aOther2Hit", "aOther3Hit", "aOther4Adj",
             "aOther5Adj", "aPortfolioAdjFactorHit1", "aPortfolioAdjFactorHit2", "aPortfolioAdjFactorHit3",
             "aPortfolioAdjFactorHit4", "aPortfolioAdjFactorHit5", "aPortfolioAdjFactorAssPortfolio1",
             "aPortfolioAdjFactorAssPortfolio2", "aPortfolioAdjFactorAssPortfolio3",
             "aPortfolioAdjFactorAssPortfolio4", "aPortfolioAdjFactorAssPortfolio5", "aAverageCDR",
             "aInsuranceInvestementMortgageHit", "aFractionedSubrogateLoanHit", "aStressedSmallPropValueAdj",
             "aPerformanceAdjFactor",
             // integers and dates
             "aConstructYearDiffThreshold", "aIndexEndDate", "aDateRun", "aClosingDate", "aMissingPostcodeRegion",
             "aAssumedIOMaturityExtension", "aPTI_Class", "aDTIIncludesGuarantorIncome"},
            Rule::Scalar);
        Add(r, kPerScenario, Rule::PerScenario);
        Add(r, kJumbo, Rule::Jumbo);
        r.emplace("aFloorForWARR", Rule::FloorForWARR);
        // The indexed form reads this name as a plain vector. Here no index is given, so a vector
        // member answers with its entry 1.
        r.emplace("aFTBHit", Rule::ScalarOrSecond);
        Add(r, {"aBankruptcyVoluntaryArrangementHit", "aBKRHit", "aCCJHit"}, Rule::Second);
        r.emplace("filterPreLoanEnable", Rule::FilterSwitch);
        // The member under this name is not the answer; it supplies the row in the credit table.
        r.emplace("aTPCProviderLowerRating", Rule::ProviderCredit);
        // A tape field, not a member: its number comes from the configured text, which the text
        // form returns unparsed.
        r.emplace("propPurposeType", Rule::ValueByOmissionNumber);
        return r;
    }();
    return t;
}

// Names for CalcDatarow. This is a list of its own, not a copy of the whole one: aUnderwriterHit
// has a rule in the whole form but answers 0 per row, while aMinCEAAA and aMinCEAdj are listed
// here and not there.
const RuleTable& RowRules() {
    static const RuleTable t = [] {
        RuleTable r;
        Add(r,
            {"aUnderWritingCautions", "aFAdvOfOLTMV", "aAdjFactorForBalCurr", "aOriginalPoolSize",
             "aMinFloorPercOfInitPool", "aEURIBOR", "aLIBOR", "aSeasonedLoanHitHaircut", "aCashFactor12Months",
             "aCashFactor24Months", "aMinCEAAA", "aDateRun", "aIndexEndDate", "aClosingDate",
             "aDTIIncludesGuarantorIncome"},
            Rule::Scalar);
        Add(r, kPerScenario, Rule::PerScenario);
        r.emplace("aMinCEAdj", Rule::PerScenario);
        Add(r, kJumbo, Rule::Jumbo);
        r.emplace("aFloorForWARR", Rule::FloorForWARR);
        r.emplace("filterPreLoanEnable", Rule::FilterSwitch);
        return r;
    }();
    return t;
}

// Names for GetResultAt. The caller's index stands in for the scenario, and Scalar names return
// the same value for any index.
const RuleTable& AtRules() {
    static const RuleTable t = [] {
        RuleTable r;
        Add(r,
            {"aUnderWritingCautions", "aFAdvOfOLTMV", "aAdjFactorForBalCurr", "aSeasonedLoanHitHaircut", "aEURIBOR",
             "aLIBOR", "aRegionLimit", "aRegionPenalty", "aPostcodeLimit", "aPostcodePenalty", "aMinCEAAA",
             "aDateRun", "aIndexEndDate", "aDTIIncludesGuarantorIncome"},
            Rule::Scalar);
        // An index outside the vector gives 0, as does a member that is not a vector of numbers.
        Add(r,
            {"aPayoutRatio", "aLenderFactor", "aOccupancyFactor", "aServicerFactor", "aSustitutionHit",
             "aRecentArrearsHit", "aMonthsCarry", "aMonthsCarryBTL", "aPriorMtgArrs1to6HitUK",
             "aPriorMtgArrs7to12HitUK", "aBOTimingHitUK", "aForeclosureCostVariableTable",
             "aForeclosureCostFixedTable", "aForeclosureCostFixed", "aForeclosureCostVariable", "aPPIHit",
             "aMinCEAdj", "aFFHitsAssumptions", "aQSALumoHaircut", "aQSABTLHaircut", "aIlliquidHaircut",
             "aCCJTotalNumberHitUK", "aAVMLiquidityCategoryAdj", "aSeasoningAusHit", "aDTIClass", "acGeographicHit",
             "acTopRegionConcent", "acTopRegionConcentRatio", "acTopRegionHit", "acTopPostcodeLimit",
             "acTopPostcodeActual", "acTopPostcodeHit", "aConcentrationNoLoan", "aPeriodDefaultOccurs",
             "aTPCInterestRate", "aTPCAverageLiquidationPeriod", "aPercentArrears30Days",
             "aProvisionPaymentHoliday", "aTPCStartMonths", "aCraaMonthSinceLast", "aCraaDefaultJudgement",
             "aBankruptcyDischarge", "aPropTypeMVDHit", "aRemainingTermAfterIO", "aGeographicLimit",
             "aGeographicPenalty", "aRestructuringLoanHit",
             // family sets
             "aOriginalTerm", "aRestructuringArrangmentHit", "aValuationAdj", "aOccupancyTypeHit", "aLoanPurposeHit",
             "aOriginationChannelHit", "aIRTypeHit", "aPaymentTypeHit", "acWAMultiplier",
             "aInterestRateIndexValuesMatrix", "aFTBHit", "aCCJHit", "aScenarioMultiplier", "aGeoScenarioMultiplier",
             "aPayFreqHit", "aGuaranteeProviderHit", "aMortgageRepaymentType", "aForeignBorrowerHit",
             "aPopulationDistrib"},
            Rule::Vector);
        Add(r, kJumbo, Rule::Jumbo);
        r.emplace("aFloorForWARR", Rule::FloorForWARR);
        r.emplace("aMortInsurerRatingAAACredit", Rule::InsurerCredit);
        // These names are not looked up as members. Read strips them down to the table they share
        // and lets the rule choose the column.
        Add(r, {"aScenarioMultiplierPrime", "aGeoScenarioMultiplierPrime"}, Rule::MultiplierPrime);
        Add(r, {"aScenarioMultiplierNoPrime", "aGeoScenarioMultiplierNoPrime"}, Rule::MultiplierNoPrime);
        return r;
    }();
    return t;
}

// Tape fields whose configured value by omission the text form gives.
const std::vector<std::string>& TapeFieldNames() {
    static const std::vector<std::string> names = {
        "propPurposeType", "propPostCode", "propValueLatest", "propValueDateLatest", "loanTermOrig",
        "loanMortgageType", "borrPrimaryGrossIncome", "borrSecondaryGrossIncome", "borrCertificationType",
        "borrEmplType", "loanFlagFTB", "loanIRType", "loanPurposeType", "loanFlagBTL", "borrRentalIncome",
        "loanFlagDebtConsolidation", "propValuationTypeLatest", "propPropertyType", "loanIRMargin",
        "loanCurrCoupon", "borrFlagBOIVA", "loanArrsMonths", "loanDateOrig", "borrCCJNo_unsatisfied",
        "borrCCJNo_satisfied", "borrPriorMortgageArr_upto6M", "borrPriorMortgageArr_above6M", "loanIsFlexible",
        "geoRegion", "loanPayHoliday", "propAVMValue", "propAVMValuationDate", "propAVMValuationConfidence",
        "loanWorstArrearsLast5yAmt", "loanMaxDrawableAmt", "dateLastArrears", "loanFlagFTBList", "occupancyType",
        "borrFlagStaticBOIVAList", "borr2FlagStaticBOIVAList", "borr2CCJNo_unsatisfied", "borr2CCJNo_satisfied",
        "secBorrPriorMortArr_upto6M", "secBorrPriorMortArr_above6M", "loanPayHolidayMths"};
    return names;
}

// Codes are kept bare here. The text form asks for them with the prefix "valByOmission_", which is
// cut off before the search.
const std::vector<std::string>& OmissionCodes() {
    static const std::vector<std::string> codes = {
        "iForeign_national", "iBorr_empl_status", "iPrimary_inc", "iPrimary_Inc_Verif", "iSecondary_inc",
        "iBankruptcy_arrangment_flag", "iBankruptcy_flag_primary", "iBankruptcy_flag_secondary",
        "iOrigination_Channel", "iPurpose", "iPmt_freq", "iPmt_type", "iType_of_gurantee_provider",
        "iSubsidy_received", "iPrior_balances", "iPari_passu", "iSubordinated_claims", "iMax_Bal",
        "iInt_rate_type", "iRestructure_arrangement", "iOccupancy_type", "iProp_type", "iOrig_val_type", "iPmt_due",
        "iSubsidy", "iArrearsBalance"};
    return codes;
}

// Exact, case-sensitive match by linear search.
bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A member read as one number: decimals, ints, list codes, dates, flags.
double Number(const AssumptionMember& m) {
    // The variant holds pointers into the set, and the visitor is compiled once per alternative.
    // The constexpr branches are needed because *p on a vector or a string would not convert to
    // double. Those shapes fall through to 0, so a result of 0 does not tell a zero member from
    // one of another shape; callers that care ask IsScalar first.
    return std::visit(
        [](auto p) -> double {
            using P = decltype(p);
            if constexpr (std::is_same_v<P, const double*>) return *p;
            else if constexpr (std::is_same_v<P, const int*>) return *p;
            else if constexpr (std::is_same_v<P, const bool*>) return *p ? 1.0 : 0.0;
            else if constexpr (std::is_same_v<P, const Date*>) return p->GetDayNumber();
            else return 0.0;
        },
        m);
}

// Must accept exactly the alternatives Number dereferences. A type added to one of them belongs in
// the other as well.
bool IsScalar(const AssumptionMember& m) {
    return std::holds_alternative<const double*>(m) || std::holds_alternative<const int*>(m) ||
           std::holds_alternative<const bool*>(m) || std::holds_alternative<const Date*>(m);
}

// Entry i of a vector member; 0 outside it or for another shape.
double Entry(const AssumptionMember& m, long long i) {
    // Negative values are turned away before the cast, which would make them huge unsigned
    // numbers.
    if (i < 0) return 0.0;
    const auto at = static_cast<std::size_t>(i);
    // With {0, 1.5, 2.5}, index 2 gives 2.5 and index 3 gives 0.
    if (auto* v = std::get_if<const std::vector<double>*>(&m)) return at < (*v)->size() ? (**v)[at] : 0.0;
    if (auto* v = std::get_if<const std::vector<int>*>(&m)) return at < (*v)->size() ? (**v)[at] : 0.0;
    return 0.0;
}

// Cell (i, j) of a two-dimensional table; 0 outside it or for another shape.
double Cell(const AssumptionMember& m, long long i, long long j) {
    auto* t = std::get_if<const Matrix2D*>(&m);
    if (t == nullptr || i < 0 || j < 0) return 0.0;
    const auto& table = **t;
    // The row has to exist before it is bound to a reference. Its own length is checked next, so
    // rows of different lengths are fine.
    if (static_cast<std::size_t>(i) >= table.size()) return 0.0;
    const auto& row = table[static_cast<std::size_t>(i)];
    return static_cast<std::size_t>(j) < row.size() ? row[static_cast<std::size_t>(j)] : 0.0;
}

// Name of a code in a lookup list. The code is held against the number of values in the list, so a
// list of twenty admits 0 to 19; outside that, or without a list, the text is empty.
std::string ItemName(const Assumptions& set, const char* list, long long code) {
    LookupList* l = set.LookupListOrFirst(list);
    if (l == nullptr || code < 0 || code >= static_cast<long long>(l->ValueTable().size())) return {};
    return l->GetNameOfValue(static_cast<int>(code));
}

// Null when the member is not a text. The pointer refers to the set's own string, so it must not
// be kept beyond the set.
const std::string* Text(const AssumptionMember& m) {
    auto* t = std::get_if<const std::string*>(&m);
    return t == nullptr ? nullptr : *t;
}

}  // namespace

// The set is borrowed, not owned or copied: it must outlive this object, and later changes to it
// show in later reads. A null set is accepted, and each getter then answers 0 or the empty text.
ResultFunctorAssumption::ResultFunctorAssumption(Assumptions* assumptions, std::string name)
    : assumptions_(assumptions), name_(std::move(name)) {}

namespace {

// Reads one listed name; `column` is the scenario or the index, `index` the
// position for the vector rules.
double Read(const Assumptions& set, const std::string& name, Rule rule, long long column, long long index) {
    // Rules that go through FindAssumption pick up members a derived set answers for. The jumbo
    // table, the WARR floor, the collateral type and the filter flag are fields read directly, so
    // an override of that function does not affect them here.
    switch (rule) {
        case Rule::Scalar:
            return Number(set.FindAssumption(name));
        case Rule::PerScenario:
            return Entry(set.FindAssumption(name), column);
        case Rule::Vector:
            return Entry(set.FindAssumption(name), index);
        case Rule::Second:
            return Entry(set.FindAssumption(name), 1);
        case Rule::ScalarOrSecond: {
            // Looked up once, since both the shape test and the read work on the same pointer.
            const AssumptionMember m = set.FindAssumption(name);
            return IsScalar(m) ? Number(m) : Entry(m, 1);
        }
        case Rule::Jumbo:
            // For "aJumboAdjBucket3" and column 2, '3' - '0' gives row 3, so cell (3, 2) is read.
            // A digit beyond the last row gives 0.
            return Cell(&set.aJumboAdj, name.back() - '0', column);
        case Rule::FloorForWARR:
            // The collateral type serves as row number unchanged, so the table's rows must be in
            // the order of its codes.
            return Cell(&set.aFloorForWARR, set.aTypeOfCollateral, column);
        case Rule::FilterSwitch:
            return set.filterPreLoanEnable_ ? 1.0 : 0.0;
        case Rule::ProviderCredit:
            // The code is cut to a whole number and used as the row. A member that is not a single
            // value counts as code 0 here, and a row past the end of the table gives 0.
            return Cell(set.FindAssumption("aMortInsurerRatingAAACredit"),
                        static_cast<long long>(Number(set.FindAssumption("aTPCProviderLowerRating"))), 1);
        case Rule::ValueByOmissionNumber:
            // atof takes the leading number and drops the rest, so "4.5x" reads as 4.5; an empty
            // or non-numeric text reads as 0.
            return std::atof(set.GetValueByOmission(name).c_str());
        case Rule::InsurerCredit: {
            // Codes above 19 share row 19: a stored 25 reads cell (19, 1).
            const double code = std::min(Entry(set.FindAssumption("aMortInsurerRating"), index), 19.0);
            return Cell(set.FindAssumption("aMortInsurerRatingAAACredit"), static_cast<long long>(code), 1);
        }
        case Rule::MultiplierPrime:
        case Rule::MultiplierNoPrime: {
            // The prefix decides the table. "aGeoScenarioMultiplierNoPrime" at index 4 reads cell
            // (4, 2) of aGeoScenarioMultiplier; without "aGeo" it would be the same cell of
            // aScenarioMultiplier.
            const std::string table = name.rfind("aGeo", 0) == 0 ? "aGeoScenarioMultiplier" : "aScenarioMultiplier";
            return Cell(set.FindAssumption(table), index, rule == Rule::MultiplierPrime ? 1 : 2);
        }
        case Rule::Cell2D:
            return 0.0;
    }
    return 0.0;
}

// Null means the form does not list the name, which the numeric getters turn into 0.
template <class Table>
const Rule* RuleOf(const Table& table, const std::string& name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

// Common body of GetResult and CalcDatarow; perRow changes the name table and nothing else.
double ResultFunctorAssumption::Whole(bool perRow) {
    const Rule* rule = RuleOf(perRow ? RowRules() : WholeRules(), name_);
    if (rule == nullptr || assumptions_ == nullptr) return 0.0;
    // The scenario is passed as column and as index, because there is no caller's index in these
    // forms.
    return Read(*assumptions_, name_, *rule, assumptions_->aScenario, assumptions_->aScenario);
}

double ResultFunctorAssumption::GetResult() { return Whole(false); }
// The row number is dropped: an assumption has one value for the whole run, so rows 0 and 9 give
// the same result.
double ResultFunctorAssumption::CalcDatarow(int) { return Whole(true); }

double ResultFunctorAssumption::GetResultAt(int index) {
    const Rule* rule = RuleOf(AtRules(), name_);
    if (rule == nullptr || assumptions_ == nullptr) return 0.0;
    // One index fills both roles, so aJumboAdjBucket3 at 1 reads column 1 of row 3 whatever the
    // current scenario is.
    return Read(*assumptions_, name_, *rule, index, index);
}

// Two names are understood here, tested directly instead of through a rule table; Names must list
// the same two. Cell treats i as row and j as column.
double ResultFunctorAssumption::GetResultAt2D(int i, int j) {
    if (assumptions_ == nullptr || (name_ != "aCertificationTypeHit" && name_ != "aEmplCertifHitUK")) return 0.0;
    return Cell(assumptions_->FindAssumption(name_), i, j);
}

// Three groups of names, each with its own answer for an index out of range or a member of another
// shape, so the groups cannot simply be merged.
std::string ResultFunctorAssumption::GetTextResultAt(int index) {
    if (assumptions_ == nullptr) return {};
    const Assumptions& set = *assumptions_;
    if (name_ == "aPrimaryServicerRating" || name_ == "aSpecialServicerRating" || name_ == "aServicerRating") {
        const AssumptionMember m = set.FindAssumption(name_);
        auto* v = std::get_if<const std::vector<int>*>(&m);
        // The vector stores codes, so the bounds are checked first and the code is then translated
        // by the lookup list.
        if (v == nullptr || index < 0 || static_cast<std::size_t>(index) >= (*v)->size()) return {};
        return ItemName(set, "lstServicerRatingsList", (**v)[static_cast<std::size_t>(index)]);
    }
    if (name_ == "acTopPostcodeString" || name_ == "acTopRegionString") {
        const AssumptionMember m = set.FindAssumption(name_);
        auto* v = std::get_if<const std::vector<std::string>*>(&m);
        // These two names answer a single space instead of the empty text. An entry that exists is
        // returned as it stands, even when it is empty.
        if (v == nullptr || index < 0 || static_cast<std::size_t>(index) >= (*v)->size()) return " ";
        return (**v)[static_cast<std::size_t>(index)];
    }
    if (name_ == "aMortInsurerRating") {
        const AssumptionMember m = set.FindAssumption(name_);
        // The shape is tested first because Entry gives 0 for any other shape, and 0 would be
        // translated as a rating code.
        if (!std::holds_alternative<const std::vector<int>*>(m) && !std::holds_alternative<const std::vector<double>*>(m))
            return {};
        // Same cap as the InsurerCredit rule, so the text and the credit belong to the same code:
        // a stored 25 becomes 19 in both.
        const double code = std::min(Entry(m, index), 19.0);
        return ItemName(set, "lstRatingsList", static_cast<long long>(code));
    }
    return {};
}

// A chain of name tests in which the first match returns. Names not matched by a literal fall to
// the two lists at the end, and whatever is left gives the empty text.
std::string ResultFunctorAssumption::GetTextResult() {
    if (assumptions_ == nullptr) return {};
    const Assumptions& set = *assumptions_;
    const std::string& n = name_;
    if (n == "aRptStressScenario") return ItemName(set, "lstStressScenarios", set.aRptStressScenario);
    // Here the text marks the switched-off state and an active report shows nothing;
    // aRptMVDSensitivity works the other way round and shows its text when it is on.
    if (n == "aRptGeographicConcentration") return set.aRptGeographicConcentration ? "" : "OFF";
    if (n == "aRptLoanConcentration") return set.aRptLoanConcentration ? "" : "OFF";
    if (n == "aRptMVDSensitivity") return set.aRptMVDSensitivity ? "SENSITIVITY TEST IS ON" : "";
    if (n == "aEmploymentDataSuppliedString" || n == "aFTBIdentifiedFinalString" || n == "aFurtherAdvancedString" ||
        n == "aOtherGlobalFactorString" || n == "aWaffSentitivityTestString") {
        const AssumptionMember m = set.FindAssumption(n);
        // Without this test a member the set does not hold would read as 0 and be shown as "Off".
        if (!IsScalar(m)) return {};
        return Number(m) != 0.0 ? "On" : "Off";
    }
    if (n == "aTypeOfCollateral") {
        // The codes come from the set's own constants; a value equal to none of the three gives
        // the empty text.
        if (set.aTypeOfCollateral == set.aTypeOfCollateral_PRIME) return "Conforming";
        if (set.aTypeOfCollateral == set.aTypeOfCollateral_NCPRIME) return "Non-Conforming";
        if (set.aTypeOfCollateral == set.aTypeOfCollateral_MIXED) return "Mixed";
        return {};
    }
    if (n == "aTypeOfCollateralUK" || n == "aTypeOfCollateralBTL") {
        const int value = n == "aTypeOfCollateralUK" ? set.aTypeOfCollateralUK : set.aTypeOfCollateralBTL;
        // Codes other than 1 and 2 give the empty text.
        return value == 1 ? "Prime" : value == 2 ? "Non-Conforming" : "";
    }
    // Not a member under this name: the text is derived from the pre-loan filter flag.
    if (n == "aFull") return set.filterPreLoanEnable_ ? "FILTERED" : "FULL";
    // Splits the name into insurer and suffix. Every suffix starts from the one rating stored
    // under "Orig", so a set without that member has no text for any of them.
    for (const char* insurer : {"aSensitivityGenworth", "aSensitivityQbe"}) {
        if (n.rfind(insurer, 0) != 0) continue;
        const std::string rest = n.substr(std::string(insurer).size());
        const AssumptionMember m = set.FindAssumption(std::string(insurer) + "Orig");
        if (!IsScalar(m)) return {};
        const long long code = static_cast<long long>(Number(m));
        // Unlike the stepped suffixes, the stored code is capped at 19 and does not wrap.
        if (rest == "Orig") return ItemName(set, "lstLoanMIRatingLevel", std::min(code, 19LL));
        // The last step is fixed at code 19 and does not depend on the stored rating, though that
        // rating must still be present.
        if (rest == "5") return ItemName(set, "lstLoanMIRatingLevel", 19);
        // Suffixes 1 to 4 move that many codes up and wrap at 19. For a stored 17 they give 18, 0,
        // 1 and 2.
        if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4')
            return ItemName(set, "lstLoanMIRatingLevel", (code + (rest[0] - '0')) % 19);
        return {};
    }
    if (n == "countryVersionName") return set.countryVersionName_;
    if (n == "modelVersionName") return set.modelVersionName_;
    if (n == "countryName") return set.countryName_;
    if (n == "sector") return set.sector_;
    if (n == "dealName") return set.dealName_;
    if (n == "aTPCProviderLowerRating" || n == "aCustomText1" || n == "aCustomText2" || n == "aCustomText3" ||
        n == "exceptionReport" || n == "aTimeStamp") {
        // Read through the set by name, so a derived set can supply its own text; a member that is
        // not a text gives the empty one.
        const std::string* text = Text(set.FindAssumption(n));
        return text == nullptr ? std::string() : *text;
    }
    if (n == "aLoanType") {
        const AssumptionMember m = set.FindAssumption(n);
        if (!IsScalar(m)) return {};
        // A member equal to 1 is prime and any other number is not; without a number the text
        // stays empty.
        return Number(m) == 1.0 ? "Prime" : "Non Prime";
    }
    if (Listed(TapeFieldNames(), n)) return set.GetValueByOmission(n);
    // The prefix is 14 characters long, and it is tested first so that substr(14) stays within the
    // name.
    if (n.rfind("valByOmission_", 0) == 0 && Listed(OmissionCodes(), n.substr(14)))
        return set.GetValueByOmission(n.substr(14));
    return {};
}

// Lists what a form accepts. The three numeric forms take it from the rule tables and follow them
// by themselves; the other three repeat the names tested in their getters and must be kept in step
// by hand.
std::vector<std::string> ResultFunctorAssumption::Names(AssumptionGetter getter) {
    std::vector<std::string> names;
    auto collect = [&names](const RuleTable& t) {
        for (const auto& entry : t) names.push_back(entry.first);
    };
    switch (getter) {
        case AssumptionGetter::Whole:
            collect(WholeRules());
            break;
        case AssumptionGetter::Row:
            collect(RowRules());
            break;
        case AssumptionGetter::At:
            collect(AtRules());
            break;
        case AssumptionGetter::At2D:
            names = {"aCertificationTypeHit", "aEmplCertifHitUK"};
            break;
        case AssumptionGetter::TextAt:
            names = {"aPrimaryServicerRating", "aSpecialServicerRating", "aServicerRating", "acTopPostcodeString",
                     "acTopRegionString", "aMortInsurerRating"};
            break;
        case AssumptionGetter::Text:
            // Aim for one entry here per literal tested in GetTextResult: a name missing from this
            // list still resolves, but is not reported as known.
            names = {"aRptStressScenario", "aRptGeographicConcentration", "aRptLoanConcentration",
                     "aRptMVDSensitivity", "aEmploymentDataSuppliedString", "aFTBIdentifiedFinalString",
                     "aFurtherAdvancedString", "aOtherGlobalFactorString", "aWaffSentitivityTestString",
                     "aTypeOfCollateral", "aTypeOfCollateralUK", "aTypeOfCollateralBTL", "aFull",
                     "aTPCProviderLowerRating", "aCustomText1", "aCustomText2", "aCustomText3", "exceptionReport",
                     "countryVersionName", "modelVersionName", "countryName", "sector", "dealName", "aTimeStamp",
                     "aLoanType"};
            // Two insurers with six suffixes each add twelve names.
            for (const char* insurer : {"aSensitivityGenworth", "aSensitivityQbe"})
                for (const char* suffix : {"Orig", "1", "2", "3", "4", "5"})
                    names.push_back(std::string(insurer) + suffix);
            names.insert(names.end(), TapeFieldNames().begin(), TapeFieldNames().end());
            for (const auto& code : OmissionCodes()) names.push_back("valByOmission_" + code);
            break;
    }
    // Map keys arrive in order, but the literal lists do not, and the text form joins several of
    // them.
    std::sort(names.begin(), names.end());
    return names;
}

// Computed once and shared. A new AssumptionGetter value needs a case in Names and an entry in
// this call.
const std::vector<std::string>& ResultFunctorAssumption::AllNames() {
    static const std::vector<std::string> names =
        SortedUnion({Names(AssumptionGetter::Whole), Names(AssumptionGetter::Row), Names(AssumptionGetter::At),
                     Names(AssumptionGetter::At2D), Names(AssumptionGetter::Text), Names(AssumptionGetter::TextAt)});
    return names;
}
