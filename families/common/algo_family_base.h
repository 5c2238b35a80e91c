#pragma once
// What the algorithms of the three template families (EDW, UKP, LTM) share
// below their own pipelines: the inclusion mark of a row, the binary loan
// cache handed on to the loan table, and no chunk hook of their own. Each
// family keeps its own typed loan table next to the interface's pointer.

#include "results/algo_country_base_super.h"

class AlgoFamilyBase : public AlgoCountryBaseSuper {
public:
    using AlgoCountryBaseSuper::AlgoCountryBaseSuper;

    // "cLoanCount" of the row: 0 for a row the reports exclude, 1 for one
    // they include (a read-only column keeps its value).
    void ExcludeLoan(int row) override;
    void IncludeLoan(int row) override;
    // The chunk files hold the loan table's input columns.
    void serialiseInputFields(rmbs::global::OutputSerialisedStream& stream) override;
    void deserialiseInputFields(rmbs::global::InputSerialisedStream& stream) override;
    // The families keep their typed table in SetDataContainer.
    void SetCountryDataContainer(DataContainer* table) override;
};
