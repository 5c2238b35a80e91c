// Loan preparation of the pre-loan loop: postcode classes, the stressed rate
// and repayment, seasoning and remaining life, the data check, and the
// totals of a "loanID" group.

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/parallel_groups.h"
#include "core/rounding.h"
#include "engine/algo_step_checks.h"
#include "engine/list_item_reads.h"
#include "engine/loan_reads.h"
#include "models/aus/algo_aus.h"
#include "models/aus/aus_cells.h"

// What the steps of this file read by a loan's value (engine/loan_reads.h):
// the classes of the loan's postcode, each the number a translation list
// gives its band, and what they lead to.
namespace aus_preparation_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsAUS::List;
const ItemRead kTranslateStateClass{kOwn, "lstTranslateStateClass", "propPostCodeInt", Miss::kRefuse};
const ItemRead kTranslateCountryRegion{kOwn, "lstTranslateCountryRegion", "propPostCodeInt", Miss::kRefuse};
const ItemRead kTranslateCapitalCity{kOwn, "lstTranslateCapitalCity", "propPostCodeInt", Miss::kRefuse};
const ItemRead kTranslateMVDRegion{kOwn, "lstTranslateMVDRegion", "propPostCodeInt", Miss::kRefuse};
const ItemRead kCapitalCity{kOwn, "lstCapitalCity", "propPostCodeInt", Miss::kRefuse,
                            ", the capital city lstTranslateCapitalCity gives the loan's propPostCodeInt"};
// A postcode the map lacks is no high-risk postcode.
const KeyRead kHighRiskZone{kOwn, "aHighRiskPostcodeToZone", "propPostCodeInt", Miss::kUnsaid};
const SlotRead kMVDRegionToCriteriaRegion{kOwn, "aMVDRegionToCriteriaRegion", {ByCode("propPostCodeInt")}};
}  // namespace aus_preparation_reads

namespace {

// The display text of a name in a list, read as a whole number; a name the
// list does not know reads its first item, as the list would enter it.
int DisplayNumberOfName(const LookupList& list, std::string_view name) {
    // not a loan's value: one of the model's listed cities, which a list without it is named for before the
    // first loan
    const auto item = static_cast<std::size_t>(list.GetIndex(name, 0));
    if (list.HasDisplayTexts() && item < list.DisplayTexts().size())
        return static_cast<int>(AtolLike(list.DisplayTexts()[item]));
    return item < list.Names().size() ? static_cast<int>(AtolLike(list.Names()[item])) : 0;
}

}  // namespace

void AlgoAUS::CalcLoanPreCountry(int row) {
    DataContainerAUS& t = AUS();
    const AssumptionsAUS& a = Set();
    namespace reads = aus_preparation_reads;
    const DataFieldBase& postcodeColumn = LUMO_COLUMN(t, propPostCodeInt, row);
    const double postcode = postcodeColumn.GetNumber(row);

    LUMO_COLUMN(t, cStateClass, row)
        .SetInt(row, Translate(lists_.translateStateClass, reads::kTranslateStateClass,
                               BoundSpectrum(a.lstPostcodeStateIntermClass, "lstPostcodeStateIntermClass", row),
                               postcodeColumn, postcode, row));
    LUMO_COLUMN(t, cRegionClass, row)
        .SetInt(row, Translate(lists_.translateCountryRegion, reads::kTranslateCountryRegion,
                               BoundSpectrum(a.lstPostcodeRegionIntermClass, "lstPostcodeRegionIntermClass", row),
                               postcodeColumn, postcode, row));
    const double balanceCurrent = LUMO_COLUMN(t, loanBalCurr, row).GetNumber(row);
    LUMO_COLUMN(t, cPropValueLatestAdj, row)
        .SetNumber(row, balanceCurrent / LUMO_COLUMN(t, loanCLTV, row).GetNumber(row));
    DataFieldInteger& capitalCity = LUMO_COLUMN(t, cCapitalCityClass, row);
    capitalCity.SetInt(row, Translate(lists_.translateCapitalCity, reads::kTranslateCapitalCity,
                                      BoundSpectrum(a.lstPostcodeCapitalCityIntermClass,
                                                    "lstPostcodeCapitalCityIntermClass", row),
                                      postcodeColumn, postcode, row));
    if (const int* zone =
            reads::kHighRiskZone.Find(a.aHighRiskPostcodeToZone, postcodeColumn.GetInt(row), postcodeColumn, row))
        LUMO_COLUMN(t, cHighRiskZoneClass, row).SetInt(row, *zone);
    DataFieldInteger& mvdArea = LUMO_COLUMN(t, cMVDAreaClass, row);
    mvdArea.SetInt(row, Translate(lists_.translateMVDRegion, reads::kTranslateMVDRegion,
                                  BoundSpectrum(a.lstPostcodeMVDIntermClass, "lstPostcodeMVDIntermClass", row),
                                  postcodeColumn, postcode, row));

    if (lists_.capitalCity == nullptr) throw std::out_of_range("invalid map<K, T> key");
    const std::string& city =
        reads::kCapitalCity.NameOf(*lists_.capitalCity, capitalCity.GetInt(row), postcodeColumn, row);
    const auto& listedCities = AssumptionsAUS::kListedCities;
    const bool listed =
        std::find(std::begin(listedCities), std::end(listedCities), city) != std::end(listedCities);
    if (listed) {
        if (lists_.mvdArea == nullptr) throw std::out_of_range("invalid map<K, T> key");
        LUMO_COLUMN(t, cIlliqAreaClass, row).SetInt(row, DisplayNumberOfName(*lists_.mvdArea, city));
    } else {
        LUMO_COLUMN(t, cIlliqAreaClass, row).SetInt(row, mvdArea.GetInt(row));
    }
    LUMO_COLUMN(t, cCriteriaRegionIndex, row)
        .SetInt(row, reads::kMVDRegionToCriteriaRegion(a.aMVDRegionToCriteriaRegion,
                                                   loan_read::Code(mvdArea.GetInt(row), postcodeColumn), row));

    const double rate = LUMO_COLUMN(t, loanIREffective, row).GetNumber(row);
    DataFieldDecimal& effective = LUMO_COLUMN(t, cLoanIREffective, row);
    effective.SetNumber(row, std::max(rate, rate - a.aBankBillSwapRate + a.aEquilibriumRate));

    // The monthly instalment over the remaining months at the stressed rate,
    // on the larger of the original and the current balance.
    const double runDay = a.aDateRun.GetDayNumber();
    const double maturity = LUMO_COLUMN(t, loanMaturityDate, row).GetNumber(row);
    const double months = RoundToInt((maturity - runDay) / kDaysPerYear * 12);
    const double principal = std::max(LUMO_COLUMN(t, loanBalOrig, row).GetNumber(row), balanceCurrent);
    const double r = effective.GetValue(row) / 12;
    double instalment = 0.0;
    if (r == 0) {
        instalment = principal / months;
    } else {
        const double f = std::pow(1 + r, months);
        instalment = r / (f - 1) * f * principal;
    }
    LUMO_COLUMN(t, cQuarnRepayment, row).SetNumber(row, std::max(0.0, instalment));

    // The pool values every loan shares were brought up to date before the
    // loop; only the cleaned texts are the loan's own.
    thread_local std::string buffer;
    thread_local std::string cleaned;
    const std::pair<DataFieldBase*, const char*> texts[2] = {{t.loanTextOther2, "loanTextOther2"},
                                                            {t.loanTextOther3, "loanTextOther3"}};
    DataFieldText* const targets[2] = {&LUMO_COLUMN(t, cLoanTextOther2, row), &LUMO_COLUMN(t, cLoanTextOther3, row)};
    for (int i = 0; i < 2; ++i) {
        const DataFieldBase& source = BoundColumn(texts[i].first, texts[i].second, row);
        aus_cells::WithoutBlanks(source.IsNull(row) ? std::string_view() : aus_cells::Text(source, row, buffer),
                                 cleaned);
        targets[i]->SetString(row, cleaned);
    }
}

void AlgoAUS::CalcLoanPreCountryEnd(int row) {
    DataContainerAUS& t = AUS();
    const double runDay = Set().aDateRun.GetDayNumber();
    LUMO_COLUMN(t, cRptSeasoningYear, row).SetNumber(row, LUMO_COLUMN(t, cRptSeasoning, row).GetValue(row) / 12);
    LUMO_COLUMN(t, cRptRemainingLife, row)
        .SetNumber(row, std::max(0.0, (LUMO_COLUMN(t, loanMaturityDate, row).GetNumber(row) - runDay) / kDaysPerMonth));
    LUMO_COLUMN(t, cTotalBalCurrLoan, row)
        .SetNumber(row, std::max({LUMO_COLUMN(t, loanBalOrig, row).GetNumber(row),
                                  LUMO_COLUMN(t, loanBalCurr, row).GetNumber(row), 0.01}));

    // The data check: a reduced-documentation loan must say whether its
    // borrower is self-employed.
    const bool failed = IsReducedDoc(row) && aus_cells::IsEmpty(LUMO_COLUMN(t, borrSelfEmployed, row), row);
    DataFieldText& message = LUMO_COLUMN(t, cValidationMessage, row);
    if (failed) {
        message.SetString(row, "1. RDM SAL/SE Check  ");
        LUMO_COLUMN(t, cValidationCount, row).SetInt(row, 1);
    } else {
        message.SetString(row, "");
    }
}

void AlgoAUS::CalcGroupTotalBalBorr(const LoanGroup& group) {
    if (group.empty()) return;
    DataContainerAUS& t = AUS();
    const int first = group.front();
    const DataFieldBase& balCurr = LUMO_COLUMN(t, loanBalCurr, first);
    const DataFieldBase& balOrig = LUMO_COLUMN(t, loanBalOrig, first);
    const DataFieldDecimal& repayment = LUMO_COLUMN(t, cQuarnRepayment, first);
    const DataFieldBase& salaries = LUMO_COLUMN(t, borrSalary, first);
    const DataFieldBase& dates = LUMO_COLUMN(t, loanDateOrig, first);

    double curr = 0.0, orig = 0.0, maxBal = 0.0, pay = 0.0;
    double salary = 0.0;
    double date = 0.0;
    bool found = false;
    for (int row : group) {
        const double c = balCurr.GetNumber(row), o = balOrig.GetNumber(row);
        curr += c;
        orig += o;
        maxBal += std::max(o, c);
        pay += repayment.GetValue(row);
        // The latest origination among the loans with a salary; of two
        // loans of one date, the smaller salary.
        const double s = salaries.GetNumber(row);
        if (s > 0) {
            const double d = dates.GetNumber(row);
            if (!found || d > date) {
                date = d;
                salary = s;
                found = true;
            } else if (d == date && s < salary) {
                salary = s;
            }
        }
    }

    if (curr > 0 && groupCounted_[static_cast<std::size_t>(first)] == 0) {
        // Counted the first time the group is met with a balance, whatever
        // the scenario or pre-loan pass, once per "loanID" text of the run.
        // Within a chunk the marks are enough: a loop's groups have keys of
        // their own, and a group of the borrower map holds rows of the group
        // of its key in the all-rows map, which runs first. The keys counted
        // in earlier chunks are only read while the chunk's loops run. A
        // count is the same in any order of the groups.
        AlgoStateAUS& s = State();
        bool counted = true;
        if (s.countedGroups_.size() > 0) {
            thread_local std::string buffer;
            const std::string_view key = aus_cells::Text(LUMO_COLUMN(t, loanID, first), first, buffer);
            counted = s.countedGroups_.Find(key) == KeyNumbering::npos;
        }
        for (int row : group) groupCounted_[static_cast<std::size_t>(row)] = 1;
        if (counted) {
            std::atomic_ref<int>(s.groupCount_).fetch_add(1, std::memory_order_relaxed);
            groupCounted_[static_cast<std::size_t>(first)] = 2;
            if (!groupsCountedSinceKept_.load(std::memory_order_relaxed))
                groupsCountedSinceKept_.store(true, std::memory_order_relaxed);
        }
    }

    DataFieldDecimal& totalCurr = LUMO_COLUMN(t, cTotalBalCurrBorr, first);
    DataFieldDecimal& totalOrig = LUMO_COLUMN(t, cTotalBalOrigBorr, first);
    LUMO_COLUMN(t, cTotalMaxBal, first).SetNumber(first, maxBal);
    DataFieldDate& dateBorr = LUMO_COLUMN(t, cLoanDateOrigBorr, first);
    DataFieldDecimal& salaryBorr = LUMO_COLUMN(t, cBorrSalary_B, first);
    DataFieldDecimal& payBorr = LUMO_COLUMN(t, cQuarnRepayment_B, first);
    DataFieldDecimal& currBorr = LUMO_COLUMN(t, cTotalBalCurrLoan_B, first);
    DataFieldDecimal& origBorr = LUMO_COLUMN(t, cTotalBalOrigLoan_B, first);
    for (int row : group) {
        totalCurr.SetNumber(row, row == first ? curr : 0.0);
        totalOrig.SetNumber(row, row == first ? orig : 0.0);
        dateBorr.SetDate(row, static_cast<std::int32_t>(date));
        salaryBorr.SetNumber(row, salary);
        payBorr.SetNumber(row, pay);
        currBorr.SetNumber(row, curr);
        origBorr.SetNumber(row, orig);
    }
}

namespace {

// Rows whose counted keys one block copies.
constexpr std::size_t kKeptKeyRows = 4096;

}  // namespace

void AlgoAUS::KeepCountedGroupKeys() {
    if (!groupsCountedSinceKept_.exchange(false, std::memory_order_relaxed)) return;
    const DataContainerAUS& t = AUS();
    const std::size_t rows = groupCounted_.size();
    const std::size_t blocks = (rows + kKeptKeyRows - 1) / kKeptKeyRows;
    if (keptKeys_.size() < blocks) keptKeys_.resize(blocks);
    // Each block copies into a text of its own.
    parallel_groups::ForEachGroupInBlocks(static_cast<int>(blocks), 1, static_cast<long long>(rows), [&](int block) {
        KeptKeys& kept = keptKeys_[static_cast<std::size_t>(block)];
        std::string buffer;
        const std::size_t end = std::min(rows, (static_cast<std::size_t>(block) + 1) * kKeptKeyRows);
        for (std::size_t row = static_cast<std::size_t>(block) * kKeptKeyRows; row < end; ++row) {
            if (groupCounted_[row] != 2) continue;
            groupCounted_[row] = 1;
            const int r = static_cast<int>(row);
            kept.text += aus_cells::Text(LUMO_COLUMN(t, loanID, r), r, buffer);
            kept.ends.push_back(kept.text.size());
        }
    });
}

void AlgoAUS::EnterKeptGroupKeys() {
    KeyNumbering& counted = State().countedGroups_;
    for (KeptKeys& kept : keptKeys_) {
        std::size_t begin = 0;
        for (std::size_t end : kept.ends) {
            counted.Insert(std::string_view(kept.text).substr(begin, end - begin));
            begin = end;
        }
    }
    keptKeys_.clear();
}
