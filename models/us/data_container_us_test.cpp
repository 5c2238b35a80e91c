#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <map>
#include <string>
#include <vector>

#include "core/testing/loan_table_test_support.h"
#include "models/us/data_container_us.h"
#include "models/us/testing/us_test_support.h"

namespace {

using loantabletest::Define;

constexpr int kDecimalCode = 0;
constexpr int kIntegerCode = 1;
constexpr int kTextCode = 3;
constexpr int kListCode = 4;

TEST(DataContainerUS, CreatesTheUsColumnsOnlyWithTheirTypes) {
    DataContainerUS table(nullptr, 2);
    table.CreateCalculatedFields(0);
    ASSERT_EQ(table.CalculatedFieldCount(), 215);
    std::map<int, int> byType;
    for (int i = 0; i < table.CalculatedFieldCount(); ++i) ++byType[table.GetCalculatedField(i)->TypeCode()];
    EXPECT_EQ(byType[DataFieldType::kDecimal], 175);
    EXPECT_EQ(byType[DataFieldType::kInteger], 23);
    EXPECT_EQ(byType[DataFieldType::kDate], 8);
    EXPECT_EQ(byType[DataFieldType::kText], 5);
    EXPECT_EQ(byType[DataFieldType::kBoolean], 4);
    // Creation order, first and last, and the names it shares with the base.
    EXPECT_EQ(table.GetCalculatedField(0)->Name(), "cIsNpl");
    EXPECT_EQ(table.GetCalculatedField(105)->Name(), "cMonthly_payment_0");
    EXPECT_EQ(table.GetCalculatedField(156)->Name(), "cLoanCount");
    EXPECT_EQ(table.GetCalculatedField(214)->Name(), "cPriorCreditAdjustment");
    EXPECT_EQ(table.DataContainer::cLoanCount, table.GetCalculatedField("cLoanCount"));
    // None of the base's own columns exists.
    for (const char* base : {"cOLTV", "cMDI", "cLoanRR", "cFoFHitTotal", "cIndexedPropValue"})
        EXPECT_EQ(table.GetCalculatedField(base), nullptr) << base;
    EXPECT_EQ(table.monthlyPayment[12], table.GetCalculatedField("cMonthly_payment_120"));
    EXPECT_EQ(table.paymentShock[3], table.GetCalculatedField("cPayment_shock_30"));
}

TEST(DataContainerUS, ValuesAtCreationAndAfterAReset) {
    DataContainerUS table(nullptr, 1);
    table.CreateCalculatedFields(0);
    // At creation: filled decimals hold their default, the others 0; integers
    // and texts start at 0 and empty whatever their default.
    EXPECT_EQ(table.cARMHit->GetNumber(0), 1.0);
    EXPECT_EQ(table.cPriorCreditAdjustment->GetNumber(0), 1.0);
    EXPECT_EQ(table.cLoanCount->GetNumber(0), 0.0);
    EXPECT_EQ(table.cCurrentDelinquencyStatus->GetText(0), "");
    EXPECT_FALSE(table.cIsNpl->GetBool(0));

    table.cLoanCount->SetInt(0, 1);
    table.cPriorCreditAdjustment->SetNumber(0, 1.2);
    table.cFof_aaa->SetNumber(0, 0.3);
    table.cMonthsClean->SetInt(0, 12);
    table.cAggregatorQualityAdj->SetString(0, "Y");
    table.cOrigination->SetString(0, "X");
    table.cFico_age->SetNumber(0, 1831);
    table.cRunDate->SetDate(0, 2458864);
    table.cIsNpl->SetBool(0, true);
    table.cBorrowerCountUnique->SetInt(0, 3);
    table.ResetCalculatedFields();
    EXPECT_EQ(table.cLoanCount->GetNumber(0), 0.0);
    EXPECT_EQ(table.cPriorCreditAdjustment->GetNumber(0), 1.0);
    EXPECT_EQ(table.cFof_aaa->GetNumber(0), 0.3);  // kept between scenarios
    EXPECT_EQ(table.cMonthsClean->GetInt(0), 12);
    EXPECT_EQ(table.cAggregatorQualityAdj->GetText(0), "Y");
    EXPECT_EQ(table.cOrigination->GetText(0), "");
    EXPECT_EQ(table.cCurrentDelinquencyStatus->GetText(0), "0");
    EXPECT_EQ(table.cFico_age->GetNumber(0), 0.0);
    EXPECT_EQ(table.cRunDate->GetDate(0), 0);
    EXPECT_FALSE(table.cIsNpl->GetBool(0));
    EXPECT_EQ(table.cBorrowerCountUnique->GetInt(0), 0);
}

// A table with a row number, a loan identifier, a region list column whose
// names hold a comma, and two output columns.
struct RowTable {
    RowTable() : table(&lists, 2) {
        lists.AddList(loantabletest::MakeList("lstRegions", {{"Bay Area, CA", 1, ""}, {"NY", 2, ""}}));
        table.CreateCalculatedFields(0);
        Define(table, kIntegerCode, "rowNumber");
        Define(table, kTextCode, "loanID");
        Define(table, kListCode, "propRegion1", "", "lstRegions");
        table.GetInputField("rowNumber")->SetText("7", 0);
        table.GetInputField("loanID")->SetText("L9", 0);
        table.GetInputField("propRegion1")->SetText("Bay Area, CA", 0);
        table.AddOutputField("cFoF");
        table.AddOutputField("cOrigination");
        table.AddOutputField("propRegion1");
        table.cFoF->SetNumber(0, 0.014975567577237);
        table.cOrigination->SetString(0, "AGGREGATOR, BELOW AVERAGE");
    }
    loantabletest::TestAssumptions lists;
    DataContainerUS table;
};

// Text cells in quotes; any other cell by the one CSV rule, in quotes only
// where it must be: the list cell Bay Area, CA, once written bare, read as
// two cells.
TEST(DataContainerUS, IncludedRowQuotesTextCellsAndWhatMustBe) {
    RowTable t;
    t.table.cLoanCount->SetInt(0, 1);
    EXPECT_EQ(t.table.GetRowText(0), "7,0.014975567577237,\"AGGREGATOR, BELOW AVERAGE\",\"Bay Area, CA\"\n");
    // Every output column in every run mode: the investor mode restricts nothing.
    t.lists.runMode_ = 1;
    EXPECT_EQ(t.table.GetRowText(0), "7,0.014975567577237,\"AGGREGATOR, BELOW AVERAGE\",\"Bay Area, CA\"\n");
}

// The diagnostic row's texts by the one CSV rule: a message holding a comma
// in quotes, so that a reader still reads three cells.
TEST(DataContainerUS, ExcludedRowGivesItsMessagesAndLoanQuotedWhereTheyMustBe) {
    RowTable t;
    t.table.cErrorMessage->SetString(0, "1. Original CLTV Missing  2. a, b");
    t.table.cValidationMessage->SetString(0, "1. VOI Missing  ");
    EXPECT_EQ(t.table.GetRowText(0), "\"1. Original CLTV Missing  2. a, b\",1. VOI Missing  ,L9\n");
    t.table.cErrorMessage->SetString(0, "");
    t.table.cValidationMessage->SetString(0, "");
    EXPECT_EQ(t.table.GetRowText(0), ",,L9\n");
    std::string appended = "x";
    t.table.AppendRowText(0, appended);
    EXPECT_EQ(appended, "x,,L9\n");

    // Without a loan identifier column the third cell is empty.
    DataContainerUS bare(nullptr, 1);
    bare.CreateCalculatedFields(0);
    EXPECT_EQ(bare.GetRowText(0), ",,\n");
}

TEST(DataContainerUS, EveryColumnAUsStepReadsMustBeDefined) {
    ustest::Deal deal;
    auto build = [&deal](const std::string& without, const std::vector<std::string>& alsoWithout = {}) {
        DataContainerUS table(&deal.set, 1);
        table.CreateCalculatedFields(0);
        for (const ustest::FieldDefinition& f : deal.fields)
            if (f.code != without && std::find(alsoWithout.begin(), alsoWithout.end(), f.code) == alsoWithout.end())
                Define(table, f.datatype, f.code, "", f.listCode);
        table.InputFieldsBound();
    };
    EXPECT_NO_THROW(build(""));
    // Columns no step reads may be left out.
    for (const char* optional : {"loanGroup", "monthsClean", "borrYrsHome", "loanID"})
        EXPECT_NO_THROW(build(optional)) << optional;
    for (const char* required : {"loanBalCurr", "propPostCode", "loanTimelineToDate", "borrowerID", "loanUWSource"}) {
        try {
            build(required);
            ADD_FAILURE() << required;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("The US loan tape has no column ") + required +
                          ", which the US model reads: the field definitions leave it out (the tape's cells are read "
                          "by the Fields of RezaDedi/FieldsAndBaseValidation in order): add its Field at the place of "
                          "its cells");
        }
    }
    // Every missing one is named at once, in the order of the US names and
    // then the base names; the optional ones are not among them.
    try {
        build("borrowerID", {"propPostCode", "loanGroup", "loanTimelineToDate", "loanBalCurr"});
        ADD_FAILURE() << "four columns missing";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The US loan tape has no columns loanBalCurr, propPostCode, loanTimelineToDate and borrowerID, "
                  "which the US model reads: the field definitions leave them out (the tape's cells are read by the "
                  "Fields of RezaDedi/FieldsAndBaseValidation in order): add their Fields at the places of their "
                  "cells");
    }
}

TEST(DataContainerUS, TheDeclaredColumnsAreTheOnesTheRunRefusesToGoWithoutAndTheOptionalOnesItReads) {
    ustest::Deal deal;
    const DataContainerUS table(&deal.set, 1);
    std::vector<std::string> optional;
    std::size_t required = 0;
    for (const TapeColumnRead& column : table.TapeColumnsTheModelReads()) {
        EXPECT_TRUE(column.when.empty()) << column.name;
        if (column.without == "the run ends before any loan is read")
            ++required;
        else
            optional.emplace_back(column.name);
    }
    // 93 US names less the 12 optional ones, and the 6 base names.
    EXPECT_EQ(required, 87u);
    EXPECT_EQ(optional, (std::vector<std::string>{"loanID", "loanGroup"}));
}

TEST(DataContainerUS, TextColumnsOfAnotherTypeGiveTheirPrintedCell) {
    DataContainerUS table(nullptr, 1);
    table.CreateCalculatedFields(0);
    Define(table, kDecimalCode, "rw_Tier");
    Define(table, kTextCode, "propPostCode");
    table.rw_Tier->SetText("2", 0);
    table.propPostCode->SetText("02134", 0);
    UsTextColumn tier;
    tier.Bind(table.rw_Tier);
    UsTextColumn postcode;
    postcode.Bind(table.propPostCode);
    std::string scratch;
    EXPECT_EQ(tier.Get(0, scratch), "2");
    EXPECT_EQ(postcode.Get(0, scratch), "02134");
    postcode.Set(0, "2134");
    EXPECT_EQ(table.propPostCode->GetText(0), "2134");
    table.propPostCode->SetReadOnly();
    postcode.Set(0, "9");
    EXPECT_EQ(table.propPostCode->GetText(0), "2134");
}

}  // namespace
