/*
 * Passes the reads of report formulas on to a loan-table column, a lookup list or a spectrum. The
 * column leaf settles at construction whether its column is boolean or has a list, so the reads by
 * row need no type test. The leaves keep plain pointers and delete nothing, so the objects behind
 * them must outlive them.
 */
#include "results/report_leaves.h"

#include "core/data_field.h"
#include "core/data_field_columns.h"
#include "core/lookup_list.h"
#include "core/spectrum.h"

// The column class follows from the type code, so no run-time type test is
// needed per column.
ResultFunctorVarField::ResultFunctorVarField(DataFieldBase* field)
    : field_(field),
      boolean_(field->TypeCode() == DataFieldType::kBoolean ? static_cast<DataFieldBoolean*>(field) : nullptr),
      list_(field->TypeCode() == DataFieldType::kList ? static_cast<DataFieldList*>(field)->GetLookupList()
                                                      : nullptr) {}

double ResultFunctorVarField::CalcDatarow(int row) { return field_->GetNumber(row); }
int ResultFunctorVarField::CalcIntDatarow(int row) { return field_->GetInt(row); }
bool ResultFunctorVarField::CalcBoolDatarow(int row) {
    // Only a stored byte of exactly 1 is true. A column of another type answers false in every
    // row, even where its number is 1.
    return boolean_ != nullptr && boolean_->CellAt(row) == 1;
}
bool ResultFunctorVarField::IsNull(int row) { return field_->IsNull(row); }
bool ResultFunctorVarField::IsValueByOmission(int row) { return field_->IsValueByOmission(row); }
// Without a lookup list the count is 0, so a loop over the items does nothing.
int ResultFunctorVarField::GetListItemCount() { return list_ == nullptr ? 0 : list_->ItemCount(); }

int ResultFunctorLookupList::GetItemCount() { return list_->ItemCount(); }
std::string ResultFunctorLookupList::GetNameOfValue(int code) { return list_->GetNameOfValue(code); }
std::string ResultFunctorLookupList::GetDisplayNameOfValue(int code) { return list_->GetDisplayNameOfValue(code); }

int ResultFunctorSpectrumClass::GetBoundCount() { return spectrum_->GetNumberOfBounds(); }
double ResultFunctorSpectrumClass::GetBandID(double value) { return spectrum_->GetBandID(value); }
