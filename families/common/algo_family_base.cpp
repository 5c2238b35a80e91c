/*
 * Passes a row's inclusion mark and the chunk's stream calls on to the loan table held by the
 * base, and does nothing while no table is set.
 */
#include "families/common/algo_family_base.h"

#include "core/data_container.h"

namespace {

// The column is checked apart from the table, because a loan table may exist without it.
void MarkLoan(DataContainer* table, int row, int mark) {
    if (table != nullptr && table->cLoanCount != nullptr) table->cLoanCount->SetInt(row, mark);
}

}  // namespace

void AlgoFamilyBase::ExcludeLoan(int row) { MarkLoan(dataContainer_, row, 0); }
void AlgoFamilyBase::IncludeLoan(int row) { MarkLoan(dataContainer_, row, 1); }

void AlgoFamilyBase::serialiseInputFields(rmbs::global::OutputSerialisedStream& stream) {
    if (dataContainer_ != nullptr) dataContainer_->serialiseInputFields(stream);
}

void AlgoFamilyBase::deserialiseInputFields(rmbs::global::InputSerialisedStream& stream) {
    if (dataContainer_ != nullptr) dataContainer_->deserialiseInputFields(stream);
}

void AlgoFamilyBase::SetCountryDataContainer(DataContainer* /*table*/) {}
