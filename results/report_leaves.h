#pragma once
// Leaves over the run's objects: a loan-table column, a lookup list and a
// spectrum of the assumptions.

#include "results/result_functor_leaves.h"

class DataFieldBase;
class DataFieldBoolean;
class LookupList;
class SpectrumClass;

// A "Var": the column's number, stored int and boolean byte per row; the
// whole and index forms answer 0 (the run catalogue never reads a row).
class ResultFunctorVarField : public ResultFunctorVar {
public:
    explicit ResultFunctorVarField(DataFieldBase* field);
    double CalcDatarow(int row) override;
    int CalcIntDatarow(int row) override;
    bool CalcBoolDatarow(int row) override;
    bool IsNull(int row) override;
    bool IsValueByOmission(int row) override;
    int GetListItemCount() override;
    DataFieldBase* Field() const { return field_; }

private:
    DataFieldBase* field_;
    DataFieldBoolean* boolean_;
    LookupList* list_;
};

class ResultFunctorLookupList : public ResultFunctorList {
public:
    explicit ResultFunctorLookupList(LookupList* list) : list_(list) {}
    int GetItemCount() override;
    std::string GetNameOfValue(int code) override;
    std::string GetDisplayNameOfValue(int code) override;

private:
    LookupList* list_;
};

class ResultFunctorSpectrumClass : public ResultFunctorSpectrum {
public:
    explicit ResultFunctorSpectrumClass(SpectrumClass* spectrum) : spectrum_(spectrum) {}
    int GetBoundCount() override;
    double GetBandID(double value) override;

private:
    SpectrumClass* spectrum_;
};
