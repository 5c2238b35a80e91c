#include "models/ita/assumptions_ita.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "config/assumption_text.h"
#include "core/checked_read.h"
#include "core/int_text.h"
#include "core/matrix.h"

AssumptionsITA::AssumptionsITA() = default;

std::string AssumptionsITA::GetMissingAssumptions() { return std::string(); }

#define LUMO_ITA_FIND(member) \
    if (name == #member) return &member;

double* AssumptionsITA::DecimalMember(const std::string& name) {
    LUMO_ITA_DECIMALS(LUMO_ITA_FIND)
    return nullptr;
}

int* AssumptionsITA::IntegerMember(const std::string& name) {
    LUMO_ITA_INTEGERS(LUMO_ITA_FIND)
    return nullptr;
}

bool* AssumptionsITA::FlagMember(const std::string& name) {
    LUMO_ITA_FLAGS(LUMO_ITA_FIND)
    return nullptr;
}

std::vector<double>* AssumptionsITA::VectorMember(const std::string& name) {
    LUMO_ITA_VECTORS(LUMO_ITA_FIND)
    LUMO_ITA_FIND(aForeclosureCostVariableTable)
    return nullptr;
}

Matrix2D* AssumptionsITA::TableMember(const std::string& name) {
    LUMO_ITA_TABLES(LUMO_ITA_FIND)
    return nullptr;
}

Matrix3D* AssumptionsITA::Table3DMember(const std::string& name) {
    LUMO_ITA_TABLES3D(LUMO_ITA_FIND)
    return nullptr;
}
#undef LUMO_ITA_FIND

void AssumptionsITA::SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                               const std::string& /*listCode*/) {
    RecordAssumptionDatatype(name, code);
    // A name given under another data type than its own is ignored.
    if (code == 0) {
        if (double* member = DecimalMember(name)) *member = AtofLike(value);
    } else if (code == 1) {
        if (int* member = IntegerMember(name)) *member = AtoiLike(value);
    } else if (code == 5) {
        if (bool* member = FlagMember(name)) *member = IsTrueText(value);
    }
}

void AssumptionsITA::SizeCountryMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    auto size = [&](int dimension) { return std::max(0, GetSizeDimMatrix(element, dimension)); };
    if (code == 6) {
        if (std::vector<double>* vector = VectorMember(name))
            vector->assign(static_cast<std::size_t>(size(1)), 0.0);
    } else if (code == 7) {
        if (Matrix2D* table = TableMember(name)) *table = MakeMatrix2D(size(1), size(2));
    } else if (code == 8) {
        if (Matrix3D* table = Table3DMember(name))
            *table = Matrix3D(static_cast<std::size_t>(size(1)), MakeMatrix2D(size(2), size(3)));
    }
}

void AssumptionsITA::SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1,
                                          int idx2, int idx3) {
    // The tables are sized by the count of distinct indexes, so a gap in the
    // indexes (1, 2, 5) leaves the highest outside the table.
    auto outside = [](const auto& values, int index) {
        return index < 0 || index >= static_cast<int>(values.size());
    };
    if (code == 6) {
        std::vector<double>* vector = VectorMember(name);
        if (vector == nullptr) return;
        if (outside(*vector, idx1)) throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        (*vector)[static_cast<std::size_t>(idx1)] = AtofLike(value);
    } else if (code == 7) {
        Matrix2D* table = TableMember(name);
        if (table == nullptr) return;
        if (outside(*table, idx1) || outside((*table)[static_cast<std::size_t>(idx1)], idx2))
            throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2));
        (*table)[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)] = AtofLike(value);
    } else if (code == 8) {
        Matrix3D* table = Table3DMember(name);
        if (table == nullptr) return;
        if (outside(*table, idx1) || outside((*table)[static_cast<std::size_t>(idx1)], idx2) ||
            outside((*table)[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)], idx3))
            throw std::out_of_range(MatrixIndexErrorText(name, idx1, idx2, idx3));
        (*table)[static_cast<std::size_t>(idx1)][static_cast<std::size_t>(idx2)][static_cast<std::size_t>(idx3)] =
            AtofLike(value);
    }
}

AssumptionMember AssumptionsITA::FindAssumption(const std::string& name) const {
    auto* self = const_cast<AssumptionsITA*>(this);
    if (const double* member = self->DecimalMember(name)) return member;
    if (const int* member = self->IntegerMember(name)) return member;
    if (const bool* member = self->FlagMember(name)) return member;
    if (const std::vector<double>* member = self->VectorMember(name)) return member;
    if (const Matrix2D* member = self->TableMember(name)) return member;
    if (const Matrix3D* member = self->Table3DMember(name)) return member;
    return Assumptions::FindAssumption(name);
}

void AssumptionsITA::SetDerivedAssumptions() {
    // Every read is checked: a table without the cells the maxima need ends
    // the run with the subscript text instead of reading past it.
    CheckedAt(aMVDTable, 0);
    CheckedAt(aCMBSRVDTableNew, 0);
    CheckedAt(aCMBSRVDTableOld, 0);

    const std::size_t columns = aMVDTable[0].size();
    maxMVDByScenario_.assign(columns, 0.0);
    maxCMBSRVDByScenario_.assign(columns, 0.0);

    const Matrix3D& commercial = aUseCMBSRVDTableForMVDNew ? aCMBSRVDTableNew : aCMBSRVDTableOld;
    for (std::size_t i = 1; i < columns; ++i) {
        double residential = CheckedAt(CheckedAt(aMVDTable, 1), i);
        for (std::size_t r = 2; r < aMVDTable.size(); ++r)
            residential = std::max(residential, CheckedAt(aMVDTable[r], i));
        maxMVDByScenario_[i] = residential;

        // The second index runs over the range of the first index's entry 0:
        // the tables are rectangular.
        const std::size_t seconds = commercial[0].size();
        double maximum = CheckedAt(CheckedAt(CheckedAt(commercial, 1), 1), i);
        for (std::size_t j = 1; j < commercial.size(); ++j)
            for (std::size_t k = 1; k < seconds; ++k)
                maximum = std::max(maximum, CheckedAt(CheckedAt(commercial[j], k), i));
        maxCMBSRVDByScenario_[i] = maximum;
    }
}
