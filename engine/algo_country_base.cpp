#include "engine/algo_country_base.h"

#include "config/assumptions.h"
#include "core/data_container.h"
#include "core/parallel_groups.h"
#include "engine/algo_step_checks.h"
#include "engine/loan_reads.h"
#include "engine/group_key_runs.h"

AlgoCountryBase::AlgoCountryBase(Assumptions* assumptions) : AlgoCountryBaseSuper(assumptions) {}

AlgoCountryBase::AlgoCountryBase(Assumptions* assumptions, AlgoState* algoState)
    : AlgoCountryBaseSuper(assumptions, algoState) {}

AlgoCountryBase::~AlgoCountryBase() = default;

int AlgoCountryBase::Scenario() const { return assumptions_->aScenario; }

void AlgoCountryBase::ExcludeLoan(int row) { LUMO_COLUMN(Table(), cLoanCount, row).SetInt(row, 0); }

void AlgoCountryBase::IncludeLoan(int row) { LUMO_COLUMN(Table(), cLoanCount, row).SetInt(row, 1); }

void AlgoCountryBase::serialiseInputFields(rmbs::global::OutputSerialisedStream& stream) {
    Table().serialiseInputFields(stream);
}

void AlgoCountryBase::deserialiseInputFields(rmbs::global::InputSerialisedStream& stream) {
    Table().deserialiseInputFields(stream);
}

std::string AlgoCountryBase::GetDTIGroupKey(int row) {
    return LUMO_COLUMN(Table(), borrowerID, row).GetText(row);
}

std::string AlgoCountryBase::GetBorrowerGroupKey(int row) {
    return LUMO_COLUMN(Table(), borrowerID, row).GetText(row);
}

std::string AlgoCountryBase::GetPropertyGroupKey(int row) {
    return LUMO_COLUMN(Table(), borrowerID, row).GetText(row);
}

void AlgoCountryBase::ClearExcludedLoanBal(int row) {
    DataContainer& dc = Table();
    if (LUMO_COLUMN(dc, cLoanCount, row).GetInt(row) == 0)
        LUMO_COLUMN(dc, loanBalCurr, row).StoreNumber(row, 0.0);
}

// What the underwriter filter reads by a loan's value (engine/loan_reads.h):
// a code no item carries is read as the list's first item's name.
namespace base_filter_reads {
const loan_read::ItemRead kUnderwriter{loan_read::Scope::Everywhere(), "lstUnderwriter", "loanOriginator",
                                       loan_read::Miss::kFallBack,
                                       "the underwriter filter reads it as the list's first item"};
}  // namespace base_filter_reads

bool AlgoCountryBase::get_UW_FILTER_RESULT(int row) {
    const std::vector<std::string>& names = assumptions_->underwriterFilterNames_;
    if (names.empty()) return false;
    // A run with underwriter filters but without the list fails here with
    // the map look-up's own text.
    const LookupList& list = assumptions_->GetLookupList("lstUnderwriter");
    const DataFieldBase& code = LUMO_COLUMN(Table(), loanOriginator, row);
    const std::string& originator = base_filter_reads::kUnderwriter.NameOf(list, code.GetInt(row), code, row);
    for (const std::string& name : names)
        if (originator == name) return true;
    return false;
}

void AlgoCountryBase::CalcPropertyGroups(int rowCount) {
    DataContainer& dc = Table();
    // Every row, included or not, in ascending byte order of the property.
    // A property's steps touch its own loans only: the groups run on all
    // threads.
    const KeyRuns properties =
        SortRowsByKey(rowCount, [&dc](int row) { return LUMO_COLUMN(dc, propertyID, row).GetText(row); });
    const int count = properties.GroupCount();
    parallel_groups::ForEachGroupInBlocks(count, parallel_groups::GroupsPerBlock(count), rowCount, [&](int property) {
        const LoanGroup rows(properties.GroupBegin(property), properties.GroupEnd(property));
        CalcGroupMeanPropValue(rows);
        CalcGroupMeanPropValueCountry(rows);
    });
}

namespace {

// Each loan of a property group ends up with its own value divided by the
// number of the property's loans that carry one, so that the loans of one
// property add up to the property's value once.
void SpreadPropertyValue(const LoanGroup& group, const DataFieldBase& value, DataFieldDecimal& mean) {
    int count = 0;
    for (int row : group) {
        if (value.IsNull(row)) continue;
        mean.SetNumber(row, mean.GetValue(row) + value.GetNumber(row));
        ++count;
    }
    if (count > 1)
        for (int row : group) mean.SetNumber(row, mean.GetValue(row) / count);
}

}  // namespace

void AlgoCountryBase::CalcGroupMeanPropValue(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainer& dc = Table();
    const int row = group.front();
    SpreadPropertyValue(group, LUMO_COLUMN(dc, propValueOrig, row), LUMO_COLUMN(dc, cMeanPropValueOrig, row));
    SpreadPropertyValue(group, LUMO_COLUMN(dc, propValueLatest, row),
                        LUMO_COLUMN(dc, cMeanPropValueLatest, row));
}
