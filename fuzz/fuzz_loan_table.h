#pragma once
// The loan table of the tape-line and chunk-file harnesses and of the seed
// maker: input columns of every type, the base calculated columns, override
// lists and output columns of several types.

#include <memory>

#include "core/data_container.h"
#include "core/testing/loan_table_test_support.h"

namespace fuzz {

// The data type codes of the field definitions.
enum TypeCode { kDecimal = 0, kInteger = 1, kDate = 2, kText = 3, kList = 4, kBoolean = 5 };

// A loan table with input columns of every type (a list column with its
// list, defaults by omission on some), the base calculated columns, two
// overridden input and two overridden calculated columns, and output columns
// of several types.
struct LoanTable {
    explicit LoanTable(int rows, int runMode = 0) {
        assumptions.runMode_ = runMode;
        assumptions.AddList(loantabletest::MakeList(
            "lstRegion", {{"North", 1, ""}, {"South", 2, "S"}, {"East", 3, "E,x"}, {"West", 7, ""}}));
        table = std::make_unique<DataContainer>(&assumptions, rows);
        using loantabletest::Define;
        Define(*table, kInteger, "rowNumber");
        Define(*table, kText, "borrowerID");
        Define(*table, kDecimal, "loanBalCurr");
        Define(*table, kDate, "loanDateOrig");
        Define(*table, kBoolean, "loanFlagBTL");
        Define(*table, kList, "propRegion1", "", "lstRegion");
        Define(*table, kInteger, "loanTermOrig", "360");
        Define(*table, kDate, "loanMaturityDate", "2050-01-01");
        Define(*table, kDecimal, "propValueLatest", "0.5");
        Define(*table, kText, "propPostCode", "none");
        Define(*table, kBoolean, "loanFlagFTB", "1");
        Define(*table, kList, "borrRegion1", "West", "lstRegion");
        table->visibleFieldCount_ = 10;
        table->hiddenFieldCount_ = 2;
        table->CreateCalculatedFields(runMode);
        table->AddOverriddenInputField("loanBalCurr");
        table->AddOverriddenInputField("propRegion1");
        table->AddOverriddenCalculatedField("cRTM");
        table->AddOverriddenCalculatedField("cLoanCount");
        for (const char* name : {"cRTM", "cLoanCount", "loanDateOrig", "propRegion1", "propPostCode", "loanFlagBTL"})
            table->AddOutputField(name);
        table->SetFieldRIVisible("cRTM", true);
    }

    loantabletest::TestAssumptions assumptions;
    std::unique_ptr<DataContainer> table;
};

}  // namespace fuzz
