#include "models/irl/assumptions_irl.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/int_text.h"
#include "core/matrix.h"
#include "core/spectrum.h"

AssumptionsIRL::AssumptionsIRL() = default;

std::string AssumptionsIRL::GetMissingAssumptions() { return std::string(); }

double* AssumptionsIRL::ScalarMember(const std::string& name) {
#define LUMO_IRL_FIND(member) \
    if (name == #member) return &member;
    LUMO_IRL_SCALARS(LUMO_IRL_FIND)
    return nullptr;
}

double* AssumptionsIRL::BaseScalarMember(const std::string& name) {
    LUMO_IRL_FIND(aRTBDefaultCurve1to6)
    LUMO_IRL_FIND(aRTBDefaultCurve7to18)
    LUMO_IRL_FIND(aRTBDefaultCurve19to30)
    LUMO_IRL_FIND(aRTBDefaultCurve31to42)
    return nullptr;
}

std::vector<double>* AssumptionsIRL::VectorMember(const std::string& name) {
    LUMO_IRL_VECTORS(LUMO_IRL_FIND)
    // Declared by the base, bound by the Irish hook.
    LUMO_IRL_FIND(aForeclosureCostVariableTable)
    LUMO_IRL_FIND(aForeclosureCostFixedTable)
    return nullptr;
}

Matrix2D* AssumptionsIRL::TableMember(const std::string& name) {
    LUMO_IRL_TABLES(LUMO_IRL_FIND)
    return nullptr;
}
#undef LUMO_IRL_FIND

void AssumptionsIRL::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& /*listCode*/) {
    if (code != 0) return;
    double* member = ScalarMember(name);
    if (member == nullptr) member = BaseScalarMember(name);
    if (member != nullptr) *member = AtofLike(value);
}

void AssumptionsIRL::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    if (code == 6) {
        if (std::vector<double>* vector = VectorMember(name))
            vector->assign(static_cast<std::size_t>(std::max(0, GetSizeDimMatrix(element, 1))), 0.0);
    } else if (code == 7) {
        if (Matrix2D* table = TableMember(name))
            *table = MakeMatrix2D(GetSizeDimMatrix(element, 1), GetSizeDimMatrix(element, 2));
    }
    // A three-dimensional element is sized by the base reader alone: the
    // Irish set keeps none.
}

void AssumptionsIRL::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int /*idx3*/) {
    if (code == 6) {
        std::vector<double>* vector = VectorMember(name);
        if (vector == nullptr) return;
        if (idx1 < 0 || idx1 >= static_cast<int>(vector->size()))
            throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        (*vector)[static_cast<std::size_t>(idx1)] = AtofLike(value);
    } else if (code == 7) {
        Matrix2D* table = TableMember(name);
        if (table == nullptr) return;
        if (idx1 < 0 || idx1 >= static_cast<int>(table->size()) || idx2 < 0 ||
            idx2 >= static_cast<int>((*table)[static_cast<std::size_t>(idx1)].size()))
            throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        (*table)[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = AtofLike(value);
    }
}

void AssumptionsIRL::SetCountrySpectrum(const xercesc::DOMElement* spectrum) {
    SpectrumClass* copy = RegisterSpectrum(std::make_unique<SpectrumClass>(spectrum));
    const std::string& code = copy->GetCode();
#define LUMO_IRL_BIND_SPECTRUM(member) \
    if (code == #member) member = copy;
    LUMO_IRL_SPECTRA(LUMO_IRL_BIND_SPECTRUM)
#undef LUMO_IRL_BIND_SPECTRUM
}

AssumptionMember AssumptionsIRL::FindAssumption(const std::string& name) const {
    auto* self = const_cast<AssumptionsIRL*>(this);
    if (const double* scalar = self->ScalarMember(name)) return scalar;
    if (const std::vector<double>* vector = self->VectorMember(name)) return vector;
    if (const Matrix2D* table = self->TableMember(name)) return table;
#define LUMO_IRL_FIND_SPECTRUM(member) \
    if (name == #member) return static_cast<const SpectrumClass*>(member);
    LUMO_IRL_SPECTRA(LUMO_IRL_FIND_SPECTRUM)
#undef LUMO_IRL_FIND_SPECTRUM
    return Assumptions::FindAssumption(name);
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

void AssumptionsIRL::SetDerivedAssumptions() {
    minDateDay_ = kMinDateDay;
    indexTableLast_ = static_cast<int>(aIndexTable.size()) - 1;
    aToday = aDateRun;

    FillVector(aOther1HitIRL, aOther1Hit);
    FillVector(aOther2HitIRL, aOther2Hit);
    FillVector(aOther3HitIRL, aOther3Hit);
    FillVector(aOther4HitIRL, aOther4Hit);
    FillVector(aFTBHitIRL, aFTBHit);
    FillVector(aAdverseInfoMissingHitIRL, aAdverseInfoMissingHit);

    FillMatrixRows(aUnderwriterHitIRL, aUnderwriterHit, "aUnderwriterHitIRL");
    FillMatrixRows(aMortgageRepaymentTypeIRL, aMortgageRepaymentType, "aMortgageRepaymentTypeIRL");
    FillMatrixRows(aBalloonRiskHitIRL, aBalloonRiskHit, "aBalloonRiskHitIRL");
    FillMatrixRows(aCCJAmountHitIRL, aCCJAmountHit, "aCCJAmountHitIRL");
    FillMatrixRows(aCCJTimingHitIRL, aCCJTimingHit, "aCCJTimingHitIRL");
    FillMatrixRows(aBOTimingHitIRL, aBOTimingHit, "aBOTimingHitIRL");
    FillMatrixRows(aPriorMtgArrs1to6HitIRL, aPriorMtgArrs1to6Hit, "aPriorMtgArrs1to6HitIRL");
    FillMatrixRows(aPriorMtgArrs7to12HitIRL, aPriorMtgArrs7to12Hit, "aPriorMtgArrs7to12HitIRL");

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
