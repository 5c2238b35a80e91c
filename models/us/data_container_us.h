#pragma once
// The loan table of the United States model. Its calculated columns replace
// the base set altogether: only the US columns exist (a few carry base names,
// such as "cRTM", "cBaseFoF" and "cLoanCount"; the inclusion mark is kept in
// the base member, which the filing steps and the row texts read). The base
// tape binding stays, and the US binding adds the 93 US tape names.
//
// A US result row lists every output column whatever the run mode; an
// excluded loan gives its diagnostic row instead: "cErrorMessage",
// "cValidationMessage" and "loanID", unquoted.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data_container.h"
#include "core/list_source.h"
#include "models/us/data_container_us_fields.h"

// A tape column whose text a step reads (and may write). A Text column hands
// out its stored text; a column of another type its printed cell, built in
// the caller's buffer.
class UsTextColumn {
public:
    void Bind(DataFieldBase* column);
    bool IsBound() const { return column_ != nullptr; }
    std::string_view Get(int row, std::string& scratch) const {
        if (text_ != nullptr) return text_->GetTextRef(row);
        scratch.clear();
        column_->AppendText(row, scratch);
        return scratch;
    }
    bool IsNull(int row) const { return column_->IsNull(row); }
    // Stores the text unless the column is read-only; the missing mark stays.
    void Set(int row, std::string_view text) const;
    DataFieldBase* Column() const { return column_; }

private:
    DataFieldBase* column_ = nullptr;
    DataFieldText* text_ = nullptr;
};

class DataContainerUS : public DataContainer {
public:
    static constexpr int kInputFieldCount = 93;
    static constexpr int kCalculatedFieldCount = 215;

    DataContainerUS(const ListSource* assumptions, int rowCount);

    void BindCountryInputField(const std::string& name, int position) override;
    // Creates the 215 US columns (none of the base's) in their order; the
    // run mode changes nothing.
    void CreateCalculatedFields(int runMode) override;
    std::string GetRowText(int row) override;
    void AppendRowText(int row, std::string& text) const override;
    // Every tape column that a US step reads must be defined: missing ones
    // end the run, all named at once. Resolves the text columns.
    void InputFieldsBound() override;
    // The tape columns the steps read (core/tape_columns_read.h).
    TapeColumnsRead TapeColumnsTheModelReads() const override;

    // Tape columns; empty when the configuration defines no column of the name.
#define LUMO_US_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
    LUMO_US_INPUT_FIELDS(LUMO_US_DECLARE_INPUT)
#undef LUMO_US_DECLARE_INPUT

    // The text views of the text tape columns, set by InputFieldsBound.
    struct TextInputs {
#define LUMO_US_DECLARE_TEXT(name) UsTextColumn name;
        LUMO_US_TEXT_INPUTS(LUMO_US_DECLARE_TEXT)
#undef LUMO_US_DECLARE_TEXT
    } text;

#define LUMO_US_DECLARE_B(name, text) DataFieldBoolean* name = nullptr;
#define LUMO_US_DECLARE_D(name, text) DataFieldDecimal* name = nullptr;
#define LUMO_US_DECLARE_E(name) DataFieldDecimal* name = nullptr;
#define LUMO_US_DECLARE_I(name, text) DataFieldInteger* name = nullptr;
#define LUMO_US_DECLARE_A(name) DataFieldDate* name = nullptr;
#define LUMO_US_DECLARE_T(name, text) DataFieldText* name = nullptr;
#define LUMO_US_DECLARE_NONE(name)
    LUMO_US_CALC_FIELDS(LUMO_US_DECLARE_B, LUMO_US_DECLARE_D, LUMO_US_DECLARE_D, LUMO_US_DECLARE_E,
                        LUMO_US_DECLARE_I, LUMO_US_DECLARE_I, LUMO_US_DECLARE_A, LUMO_US_DECLARE_T,
                        LUMO_US_DECLARE_T, LUMO_US_DECLARE_NONE)
#undef LUMO_US_DECLARE_B
#undef LUMO_US_DECLARE_D
#undef LUMO_US_DECLARE_E
#undef LUMO_US_DECLARE_I
#undef LUMO_US_DECLARE_A
#undef LUMO_US_DECLARE_T
#undef LUMO_US_DECLARE_NONE

    // The thirteen payment and shock columns of months 0, 10, ... 120.
    static constexpr int kPaymentColumns = 13;
    DataFieldDecimal* monthlyPayment[kPaymentColumns] = {};
    DataFieldDecimal* paymentShock[kPaymentColumns] = {};

private:
    // The columns the run cannot go without, by name, in the order of the
    // US names and then the base names.
    std::vector<std::pair<const DataFieldBase*, std::string_view>> RequiredColumns() const;
};
