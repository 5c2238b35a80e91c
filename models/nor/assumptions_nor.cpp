#include "models/nor/assumptions_nor.h"

#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/matrix.h"
#include "core/spectrum.h"
#include "engine/loan_reads.h"
#include "models/common/country_hit_fill.h"
#include "models/common/index_end_date.h"

// What a loan's cells lead to in the Norwegian tables the model copies into
// the tables the steps read (engine/loan_reads.h). Not a loan's value: each
// is copied slot by slot before the first loan, so no step reads them
// through these; a loan reads the copy, at the slot its cells give the
// copy's reader, and so reads these tables' entry of that slot.
namespace nor_assumptions_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsNOR::List;
const SlotRead kUnderwriterHitNOR{kOwn, "aUnderwriterHitNOR", {ByCode("loanOriginator")}};
const SlotRead kArrearHitNOR{kOwn, "aArrearHitNOR", {ByBand("loanArrsMonths")}};
const SlotRead kBOTimingHitNOR{kOwn, "aBOTimingHitNOR", {ByBand("borrBOIVAYearDischarged")}};
const SlotRead kBalloonRiskHitNOR{kOwn, "aBalloonRiskHitNOR", {ByBand("cRTM")}};
const SlotRead kCCJAmountHitNOR{kOwn, "aCCJAmountHitNOR", {ByBand("borrCCJValue_satisfied|borrCCJValue_unsatisfied")}};
const SlotRead kCCJTimingHitNOR{kOwn, "aCCJTimingHitNOR", {ByBand("borrCCJSatisfiedYears|borrCCJYears")}};
const SlotRead kPriorMtgArrs1to6HitNOR{kOwn, "aPriorMtgArrs1to6HitNOR", {ByBand("borrPriorMortgageArr_upto6M")}};
const SlotRead kPriorMtgArrs7to12HitNOR{kOwn, "aPriorMtgArrs7to12HitNOR", {ByBand("borrPriorMortgageArr_above6M")}};
// The purpose row: aPurchaseIDX or aRemortgageIDX, by the step's words.
const SlotRead kLoanPurposeHitNOR{kOwn, "aLoanPurposeHitNOR", {ByFixed()}};
const SlotRead kMortgageRepaymentTypeNOR{kOwn, "aMortgageRepaymentTypeNOR", {ByCode("loanMortgageType")}};
const SlotRead kMortgageTypeBTLNOR{kOwn, "aMortgageTypeBTLNOR", {ByCode("borrCertificationType")}};
const SlotRead kMortgageTypeBTLNORNonPrime{kOwn, "aMortgageTypeBTLNORNonPrime", {ByCode("borrCertificationType")}};
// Entry 1, 2 or 3 by the loan's flag: a debt consolidation, a right to buy,
// a payment holiday.
const SlotRead kMortgageTypeNOR{kOwn, "aMortgageTypeNOR", {ByFixed()}};
// The employment group is the one of the loan's employment type code.
const SlotRead kEmplCertifHitNOR{
    kOwn, "aEmplCertifHitNOR", {ByCode("borrCertificationType"), ByCode("borrEmplType")}};
// Columns 3 to 6 of the base haircuts: the valuation type code less 2.
const SlotRead kPropertyHaircutOLTVNOR{
    kOwn, "aPropertyHaircutOLTVNOR", {ByCode("loanOriginator"), ByCode("propValuationTypeLatest")}};
const SlotRead kPropertyHaircutCLTVNOR{
    kOwn, "aPropertyHaircutCLTVNOR", {ByCode("loanOriginator"), ByCode("propValuationTypeLatest")}};
// Filled in every scenario's slot from the model's one hit; no step of the
// model reads them.
const SlotRead kAdverseInfoMissingHit{kOwn, "aAdverseInfoMissingHit", {ByScenario()}};
const SlotRead kArrsMonthsforDefault{kOwn, "aArrsMonthsforDefault", {ByScenario()}};
}  // namespace nor_assumptions_reads

AssumptionsNOR::AssumptionsNOR() = default;

std::string AssumptionsNOR::GetMissingAssumptions() { return std::string(); }

const AssumptionBinder<AssumptionsNOR>& AssumptionsNOR::Binder() {
#define LUMO_NOR_BIND(kind, member) LUMO_BIND(AssumptionsNOR, kind, member),
#define LUMO_NOR_DECIMAL(member) LUMO_NOR_BIND(Decimal, member)
#define LUMO_NOR_VECTOR(member) LUMO_NOR_BIND(Vector, member)
#define LUMO_NOR_TABLE(member) LUMO_NOR_BIND(Table, member)
    static const AssumptionBinder<AssumptionsNOR> binder({
        LUMO_NOR_SCALARS(LUMO_NOR_DECIMAL)
        LUMO_NOR_BASE_SCALARS(LUMO_NOR_DECIMAL)
        LUMO_NOR_BIND(Boolean, aTestAVM)
        LUMO_NOR_VECTORS(LUMO_NOR_VECTOR)
        LUMO_NOR_TABLES(LUMO_NOR_TABLE)
        LUMO_NOR_BIND(Spectrum, lstCCJTotalNumClass)
    });
#undef LUMO_NOR_TABLE
#undef LUMO_NOR_VECTOR
#undef LUMO_NOR_DECIMAL
#undef LUMO_NOR_BIND
    return binder;
}

int AssumptionsNOR::EmploymentGroup(int employmentType) {
    if (employmentType == 1 || employmentType == 2) return 1;
    return employmentType == 4 ? 2 : 3;
}

namespace {

// Entry [i][j] of a Norwegian table that a step takes by a fixed index
// (j = 0 stands for the only index of a vector).
double FixedEntry(const std::vector<double>& vector, int i, const std::string& name) {
    if (i < 0 || i >= static_cast<int>(vector.size())) throw std::out_of_range(MatrixIndexErrorText(name, i, 0));
    return vector[static_cast<std::size_t>(i)];
}
double FixedEntry(const Matrix2D& table, int i, int j, const std::string& name) {
    if (i < 0 || i >= static_cast<int>(table.size()) || j < 0 ||
        j >= static_cast<int>(table[static_cast<std::size_t>(i)].size()))
        throw std::out_of_range(MatrixIndexErrorText(name, i, j));
    return table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

// Row `row` of a base table that a step writes; `column` is the first cell
// the step needs there, for the error text.
std::vector<double>& BaseRow(Matrix2D& table, int row, int column, const std::string& name) {
    if (row < 0 || row >= static_cast<int>(table.size()))
        throw std::out_of_range(MatrixIndexErrorText(name, row, column));
    return table[static_cast<std::size_t>(row)];
}

// Cell [row][column] of a base table, whose row must reach that far.
double& BaseCell(Matrix2D& table, int row, int column, const std::string& name) {
    std::vector<double>& cells = BaseRow(table, row, column, name);
    if (column < 0 || column >= static_cast<int>(cells.size()))
        throw std::out_of_range(MatrixIndexErrorText(name, row, column));
    return cells[static_cast<std::size_t>(column)];
}

}  // namespace

void AssumptionsNOR::SetDerivedAssumptions() {
    // 1 October 1973: valuations before it are not believed.
    minDateDay_ = DayNumberFromYMD(1973, 10, 1);
    indexTableLast_ = static_cast<int>(aIndexTable.size()) - 1;
    DeriveIndexEndDate(*this);
    aToday = aDateRun;

    // One hit per class, the same in every rating scenario.
    country_hit_fill::Fill(*this, "NOR",
                           {"aOther1Hit", "aOther2Hit", "aOther3Hit", "aOther4Hit", "aFTBHit", "aAdverseInfoMissingHit",
                            "aArrsMonthsforDefault"},
                           {"aUnderwriterHit", "aLoanPurposeHit", "aMortgageRepaymentType", "aBalloonRiskHit",
                            "aCCJAmountHit", "aCCJTimingHit", "aBOTimingHit", "aPriorMtgArrs1to6Hit",
                            "aPriorMtgArrs7to12Hit", "aArrearHit"},
                           country_hit_fill::ShortVectorNames::kBaseTable);

    // The Norwegian haircuts go to columns 3 to 6; the others keep theirs.
    const struct {
        const Matrix2D& source;
        const char* sourceName;
        Matrix2D& target;
        const char* targetName;
    } haircuts[] = {
        {aPropertyHaircutOLTVNOR, "aPropertyHaircutOLTVNOR", aPropertyHaircutOLTV, "aPropertyHaircutOLTV"},
        {aPropertyHaircutCLTVNOR, "aPropertyHaircutCLTVNOR", aPropertyHaircutCLTV, "aPropertyHaircutCLTV"}};
    for (const auto& h : haircuts) {
        for (int i = 0; i < static_cast<int>(h.source.size()); ++i) {
            for (int k = 1; k <= 4; ++k)
                BaseCell(h.target, i, k + 2, h.targetName) = FixedEntry(h.source, i, k, h.sourceName);
        }
    }

    FillVector(FixedEntry(aMortgageTypeNOR, 1, "aMortgageTypeNOR"), aDebtConsHit);
    FillVector(FixedEntry(aMortgageTypeNOR, 2, "aMortgageTypeNOR"), aRTBHit);
    FillVector(FixedEntry(aMortgageTypeNOR, 3, "aMortgageTypeNOR"), aPayHolidayHit);

    // Buy-to-let rows by certification type 1 to 3.
    const bool nonPrime = aTypeOfCollateral == aTypeOfCollateral_NCSUBPRIME;
    const std::vector<double>& buyToLet = nonPrime ? aMortgageTypeBTLNORNonPrime : aMortgageTypeBTLNOR;
    const char* buyToLetName = nonPrime ? "aMortgageTypeBTLNORNonPrime" : "aMortgageTypeBTLNOR";
    for (int k = 1; k <= 3; ++k)
        FillVector(FixedEntry(buyToLet, k, buyToLetName), BaseRow(aBTLHit, k, 0, "aBTLHit"));

    // Employment type codes 1 to 10 by their group, for the employment hit
    // (certification row 1) and every certification row.
    for (int k = 1; k <= 10; ++k) {
        const int g = EmploymentGroup(k);
        FillVector(FixedEntry(aEmplCertifHitNOR, 1, g, "aEmplCertifHitNOR"),
                   BaseRow(aEmploymentTypeHit, k, 0, "aEmploymentTypeHit"));
        for (int c = 1; c <= 3; ++c) {
            const double hit = FixedEntry(aEmplCertifHitNOR, c, g, "aEmplCertifHitNOR");
            if (c >= static_cast<int>(aCertificationTypeHit.size()) ||
                k >= static_cast<int>(aCertificationTypeHit[static_cast<std::size_t>(c)].size()))
                throw std::out_of_range(MatrixIndexErrorText("aCertificationTypeHit", c, k));
            FillVector(hit, aCertificationTypeHit[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]);
        }
    }

    // The remortgage row in the rating scenarios 1 to 6; its other columns
    // keep the hit of its class.
    for (int s = 1; s <= 6; ++s) {
        double& cell = BaseCell(aLoanPurposeHit, aRemortgageIDX, s, "aLoanPurposeHit");
        cell = aDebtConsForRemHit ? (FixedEntry(aDebtConsHit, s, "aDebtConsHit") - 1) * aDebtConsForRemPerc + 1 : 1.0;
    }
}
