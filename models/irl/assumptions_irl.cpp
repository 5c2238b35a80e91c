#include "models/irl/assumptions_irl.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "config/model_vocabulary.h"
#include "config/value_reading.h"
#include "core/int_text.h"
#include "core/matrix.h"
#include "core/spectrum.h"
#include "engine/loan_reads.h"
#include "models/common/country_hit_fill.h"

// What a loan's cells lead to in the Irish tables the model copies into the
// tables the steps read (engine/loan_reads.h). Not a loan's value: each is
// copied slot by slot before the first loan, so no step reads them through
// these; a loan reads the copy, at the slot its cells give the copy's
// reader, and so reads these tables' entry of that slot.
namespace irl_assumptions_reads {
using namespace loan_read;
constexpr Scope kOwn = &AssumptionsIRL::List;
const SlotRead kUnderwriterHitIRL{kOwn, "aUnderwriterHitIRL", {ByCode("loanOriginator")}};
const SlotRead kMortgageRepaymentTypeIRL{kOwn, "aMortgageRepaymentTypeIRL", {ByCode("loanMortgageType")}};
const SlotRead kBalloonRiskHitIRL{kOwn, "aBalloonRiskHitIRL", {ByBand("cRTM")}};
const SlotRead kCCJAmountHitIRL{
    kOwn, "aCCJAmountHitIRL", {ByBand("borrJudgValue_unsatisfied|borrJudgValue_satisfied")}};
const SlotRead kCCJTimingHitIRL{kOwn, "aCCJTimingHitIRL", {ByBand("borrJudgYears|borrSatisfiedJudgYears")}};
const SlotRead kBOTimingHitIRL{kOwn, "aBOTimingHitIRL", {ByBand("borrBOIVAYearDischarged")}};
const SlotRead kPriorMtgArrs1to6HitIRL{kOwn, "aPriorMtgArrs1to6HitIRL", {ByBand("borrPriorMortgageArr_upto6M")}};
const SlotRead kPriorMtgArrs7to12HitIRL{kOwn, "aPriorMtgArrs7to12HitIRL", {ByBand("borrPriorMortgageArr_above6M")}};
// Entry 1, 2 or 3 by the loan's flag: a debt consolidation, a right to buy,
// a payment holiday.
const SlotRead kMortgageTypeIRL{kOwn, "aMortgageTypeIRL", {ByFixed()}};
// The employment column is the one of the loan's employment type code.
const SlotRead kEmplCertifHitIRL{
    kOwn, "aEmplCertifHitIRL", {ByCode("borrCertificationType"), ByCode("borrEmplType")}};
// Taken and read by no step: declared in the shape the model's list gives
// them, no loan's column leading to them.
const SlotRead kRTBHit{kOwn, "aRTBHit", {ByScenario()}};
const SlotRead kAdverseInfoMissingHit{kOwn, "aAdverseInfoMissingHit", {ByScenario()}};
const SlotRead kTaxTableCumulJoint{kOwn, "aTaxTableCumulJoint", {ByBand()}};
const SlotRead kPropertyHaircutOLTVIRL{kOwn, "aPropertyHaircutOLTVIRL", {ByCode({}), ByCode({})}};
const SlotRead kPropertyHaircutCLTVIRL{kOwn, "aPropertyHaircutCLTVIRL", {ByCode({}), ByCode({})}};
}  // namespace irl_assumptions_reads

AssumptionsIRL::AssumptionsIRL() = default;

std::string AssumptionsIRL::GetMissingAssumptions() { return std::string(); }

const AssumptionBinder<AssumptionsIRL>& AssumptionsIRL::Binder() {
#define LUMO_IRL_BIND(kind, member) LUMO_BIND(AssumptionsIRL, kind, member),
#define LUMO_IRL_DECIMAL(member) LUMO_IRL_BIND(Decimal, member)
#define LUMO_IRL_VECTOR(member) LUMO_IRL_BIND(Vector, member)
#define LUMO_IRL_TABLE(member) LUMO_IRL_BIND(Table, member)
#define LUMO_IRL_SPECTRUM(member) LUMO_IRL_BIND(Spectrum, member)
    static const AssumptionBinder<AssumptionsIRL> binder({
        LUMO_IRL_SCALARS(LUMO_IRL_DECIMAL)
        LUMO_IRL_DECIMAL(aRTBDefaultCurve1to6) LUMO_IRL_DECIMAL(aRTBDefaultCurve7to18)
        LUMO_IRL_DECIMAL(aRTBDefaultCurve19to30) LUMO_IRL_DECIMAL(aRTBDefaultCurve31to42)
        LUMO_IRL_VECTORS(LUMO_IRL_VECTOR)
        LUMO_IRL_VECTOR(aForeclosureCostVariableTable) LUMO_IRL_VECTOR(aForeclosureCostFixedTable)
        LUMO_IRL_TABLES(LUMO_IRL_TABLE)
        LUMO_IRL_SPECTRA(LUMO_IRL_SPECTRUM)
    });
#undef LUMO_IRL_SPECTRUM
#undef LUMO_IRL_TABLE
#undef LUMO_IRL_VECTOR
#undef LUMO_IRL_DECIMAL
#undef LUMO_IRL_BIND
    return binder;
}

namespace {

// Entry `index` of an Irish vector the derivation reads; a vector too short
// for it is refused with the MatrixIndex text of its name.
double DerivationEntry(const std::vector<double>& vector, int index, const std::string& name) {
    if (index < 0 || index >= static_cast<int>(vector.size()))
        throw std::out_of_range(MatrixIndexErrorText(name, index, 0));
    return vector[static_cast<std::size_t>(index)];
}

// The column k of the certification table that employment code e takes.
int CertificationColumn(int employment) {
    if (employment == 3) return 3;
    if (employment == 4) return 2;
    return employment <= 2 ? 1 : 3;
}

}  // namespace

std::vector<FixedText> AssumptionsIRL::FixedTexts() const {
    // The restructuring type of a loan whose restructuring ended more than
    // two years before the run is this item of the list.
    return {{FixedText::In::kList, "lstRestructureType", kRestructuredLongAgo,
             "a loan whose restructuring ended more than two years before the run takes its first item, {first}, "
             "and its aRestructureHit"}};
}

void AssumptionsIRL::SetDerivedAssumptions() {
    minDateDay_ = kMinDateDay;
    indexTableLast_ = static_cast<int>(aIndexTable.size()) - 1;
    aToday = aDateRun;

    country_hit_fill::Fill(*this, "IRL",
                           {"aOther1Hit", "aOther2Hit", "aOther3Hit", "aOther4Hit", "aFTBHit", "aAdverseInfoMissingHit"},
                           {"aUnderwriterHit", "aMortgageRepaymentType", "aBalloonRiskHit", "aCCJAmountHit",
                            "aCCJTimingHit", "aBOTimingHit", "aPriorMtgArrs1to6Hit", "aPriorMtgArrs7to12Hit"},
                           country_hit_fill::ShortVectorNames::kCountryVector);

    FillVector(DerivationEntry(aMortgageTypeIRL, 1, "aMortgageTypeIRL"), aDebtConsHit);
    FillVector(DerivationEntry(aMortgageTypeIRL, 2, "aMortgageTypeIRL"), aRTBHit);
    FillVector(DerivationEntry(aMortgageTypeIRL, 3, "aMortgageTypeIRL"), aPayHolidayHit);

    for (int certification = 1; certification <= 2; ++certification) {
        for (int employment = 1; employment <= 10; ++employment) {
            const int column = CertificationColumn(employment);
            if (certification >= static_cast<int>(aEmplCertifHitIRL.size()) ||
                column >= static_cast<int>(aEmplCertifHitIRL[static_cast<std::size_t>(certification)].size()))
                throw std::out_of_range(MatrixIndexErrorText("aEmplCertifHitIRL", certification, column));
            if (certification >= static_cast<int>(aCertificationTypeHit.size()) ||
                employment >=
                    static_cast<int>(aCertificationTypeHit[static_cast<std::size_t>(certification)].size()))
                throw std::out_of_range(MatrixIndexErrorText("aCertificationTypeHit", certification, employment));
            FillVector(aEmplCertifHitIRL[static_cast<std::size_t>(certification)][static_cast<std::size_t>(column)],
                       aCertificationTypeHit[static_cast<std::size_t>(certification)]
                                            [static_cast<std::size_t>(employment)]);
        }
    }
}
