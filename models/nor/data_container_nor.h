#pragma once
// The loan table of the Norwegian model: the base table plus four Norwegian
// tape columns and four Norwegian calculated columns. The Norwegian algorithm
// reaches every column through the member of its name.
//
// "borrPrimaryNetncome" is spelt as the Norwegian tapes spell it: a tape
// column "borrPrimaryNetIncome" is not bound and the member stays empty.

#include <string>

#include "core/data_container.h"
#include "core/list_source.h"

// The Norwegian input columns, in the order the binder compares them.
#define LUMO_NOR_INPUT_FIELDS(X)     \
    X(propAVMValuationConfidLatest) \
    X(propAVMProviderLatest)        \
    X(borrPrimaryNetncome)          \
    X(borrSecondaryNetIncome)

// The Norwegian calculated columns (all Decimal "0.0", filled, reset before
// every scenario but the first), in creation order.
#define LUMO_NOR_CALC_FIELDS(X) \
    X(cPriorChargeIR)           \
    X(cWAIR)                    \
    X(cOTMAdj)                  \
    X(cBorrCCJNo_total)

class DataContainerNOR : public DataContainer {
public:
    DataContainerNOR(const ListSource* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;

    // The tape columns the steps read (core/tape_columns_read.h).

    TapeColumnsRead TapeColumnsTheModelReads() const override;
    void CreateCountryCalculatedFields(int runMode) override;

#define LUMO_NOR_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_NOR_INPUT_FIELDS(LUMO_NOR_DECLARE_INPUT)
#undef LUMO_NOR_DECLARE_INPUT

#define LUMO_NOR_DECLARE_CALC(name) DataFieldDecimal* name = nullptr;
    LUMO_NOR_CALC_FIELDS(LUMO_NOR_DECLARE_CALC)
#undef LUMO_NOR_DECLARE_CALC
};
