/*
 * Binds the columns of a US loan tape to named members, creates the calculated columns and turns a
 * row into CSV text. The column lists are macros that take another macro as argument, so the same
 * list of names yields the counts, the binding, the creation and the check for missing columns.
 * BindCountryInputField has to run for the tape's columns before InputFieldsBound, which throws if
 * a required one is still null and then attaches the text wrappers. RequiredColumns serves both
 * that check and TapeColumnsTheModelReads. AppendRowText uses cLoanCount to choose between a
 * result row and a diagnostic row.
 */
#include "models/us/data_container_us.h"

#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "core/csv_quotes.h"

// Each name in the list expands to +1, so three names would give 0 +1 +1 +1 == 3. Adding a column
// without changing kInputFieldCount stops the build.
#define LUMO_US_COUNT_INPUT(member) +1
static_assert(0 LUMO_US_INPUT_FIELDS(LUMO_US_COUNT_INPUT) == DataContainerUS::kInputFieldCount,
              "the count of the US tape columns");
#undef LUMO_US_COUNT_INPUT
#define LUMO_US_COUNT2(member, text) +1
#define LUMO_US_COUNT1(member) +1
// The ten arguments go by position: the fourth, seventh and tenth kinds of column take a name
// alone, the others a name and a text.
static_assert(0 LUMO_US_CALC_FIELDS(LUMO_US_COUNT2, LUMO_US_COUNT2, LUMO_US_COUNT2, LUMO_US_COUNT1, LUMO_US_COUNT2,
                                    LUMO_US_COUNT2, LUMO_US_COUNT1, LUMO_US_COUNT2, LUMO_US_COUNT2,
                                    LUMO_US_COUNT1) == DataContainerUS::kCalculatedFieldCount,
              "the count of the US calculated columns");
#undef LUMO_US_COUNT1
#undef LUMO_US_COUNT2

// A null column leaves both pointers null, and Set then has nothing to write to, so a column must
// be bound before Set is called.
void UsTextColumn::Bind(DataFieldBase* column) {
    column_ = column;
    text_ = dynamic_cast<DataFieldText*>(column);
}

void UsTextColumn::Set(int row, std::string_view value) const {
    // The cast was done once in Bind, so each write costs only a null test. A read-only column of
    // another type keeps its value, without an error.
    if (text_ != nullptr) {
        text_->SetString(row, value);
    } else if (!column_->IsReadOnly()) {
        // A column of another type parses the text as a tape cell would.
        column_->SetText(value, row);
    }
}

DataContainerUS::DataContainerUS(const ListSource* assumptions, int rowCount) : DataContainer(assumptions, rowCount) {}

// Compares the name with the spelling of each member and stores the column in the one that
// matches. A name outside the list is ignored, and a name bound twice keeps the later column.
void DataContainerUS::BindCountryInputField(const std::string& name, int position) {
    DataFieldBase* column = GetInputField(position);
#define LUMO_US_BIND_INPUT(member) \
    if (name == #member) {         \
        member = column;           \
        return;                    \
    }
    LUMO_US_INPUT_FIELDS(LUMO_US_BIND_INPUT)
#undef LUMO_US_BIND_INPUT
}

void DataContainerUS::CreateCalculatedFields(int /*runMode*/) {
// The column's name is the member's own spelling (#name), so renaming a member also renames its
// column.
#define LUMO_US_ADD_B(name, text) name = AddCalculatedFieldBoolean(true, #name, text);
#define LUMO_US_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
#define LUMO_US_ADD_R(name, text) name = AddCalculatedFieldDecimal(false, false, #name, text);
#define LUMO_US_ADD_E(name) name = AddCalculatedFieldDecimal(false, true, #name, "");
#define LUMO_US_ADD_I(name, text) name = AddCalculatedFieldInteger(true, #name, text);
#define LUMO_US_ADD_K(name, text) name = AddCalculatedFieldInteger(false, #name, text);
#define LUMO_US_ADD_A(name) name = AddCalculatedFieldDate(true, #name, "");
#define LUMO_US_ADD_T(name, text) name = AddCalculatedFieldText(true, #name, text);
#define LUMO_US_ADD_U(name, text) name = AddCalculatedFieldText(false, #name, text);
// Empty after each reset: the loan check sets it again for every row it
// includes.
#define LUMO_US_ADD_L(name) DataContainer::name = AddCalculatedFieldInteger(true, #name, "");
    // The order of these macros must match the parameter order of the list, as in the
    // static_assert above.
    LUMO_US_CALC_FIELDS(LUMO_US_ADD_B, LUMO_US_ADD_D, LUMO_US_ADD_R, LUMO_US_ADD_E, LUMO_US_ADD_I, LUMO_US_ADD_K,
                        LUMO_US_ADD_A, LUMO_US_ADD_T, LUMO_US_ADD_U, LUMO_US_ADD_L)
#undef LUMO_US_ADD_B
#undef LUMO_US_ADD_D
#undef LUMO_US_ADD_R
#undef LUMO_US_ADD_E
#undef LUMO_US_ADD_I
#undef LUMO_US_ADD_K
#undef LUMO_US_ADD_A
#undef LUMO_US_ADD_T
#undef LUMO_US_ADD_U
#undef LUMO_US_ADD_L
    DataFieldDecimal* const payments[kPaymentColumns] = {
        cMonthly_payment_0,  cMonthly_payment_10, cMonthly_payment_20, cMonthly_payment_30, cMonthly_payment_40,
        cMonthly_payment_50, cMonthly_payment_60, cMonthly_payment_70, cMonthly_payment_80, cMonthly_payment_90,
        cMonthly_payment_100, cMonthly_payment_110, cMonthly_payment_120};
    // Index k stands for the suffix 10 * k in both arrays: k = 3 is cPayment_shock_30 and k = 12
    // is cPayment_shock_120. The pointers are copied, so the members must already be assigned by
    // the list above.
    DataFieldDecimal* const shocks[kPaymentColumns] = {
        cPayment_shock_0,  cPayment_shock_10, cPayment_shock_20, cPayment_shock_30, cPayment_shock_40,
        cPayment_shock_50, cPayment_shock_60, cPayment_shock_70, cPayment_shock_80, cPayment_shock_90,
        cPayment_shock_100, cPayment_shock_110, cPayment_shock_120};
    for (int k = 0; k < kPaymentColumns; ++k) {
        monthlyPayment[k] = payments[k];
        paymentShock[k] = shocks[k];
    }
}

namespace {

// "The US loan tape has no column a, which the US model reads: the field
// definitions leave it out ...", or "... no columns a, b and c, ...": every
// one the run needs, named at once. The tape has no header: its columns are
// the Fields, so a tape that holds the cell still lacks the column, and the
// text says which list to mend.
std::string NoColumnsText(const std::vector<std::string_view>& missing) {
    std::string names;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        // The comparison binds tighter than the conditional. With three names, i = 1 adds a comma
        // and i = 2 adds " and ", since 2 + 1 == 3.
        if (i > 0) names += i + 1 == missing.size() ? " and " : ", ";
        names += missing[i];
    }
    const bool one = missing.size() == 1;
    return std::string("The US loan tape has no ") + (one ? "column " : "columns ") + names +
           ", which the US model reads: the field definitions leave " + (one ? "it" : "them") +
           " out (the tape's cells are read by the Fields of RezaDedi/FieldsAndBaseValidation in order): add " +
           (one ? "its Field at the place of its cells" : "their Fields at the places of their cells");
}

constexpr std::string_view kUsBeforeAnyLoan = "the run ends before any loan is read";

}  // namespace

// Every US name but the optional ones, then the base names the US steps read.
std::vector<std::pair<const DataFieldBase*, std::string_view>> DataContainerUS::RequiredColumns() const {
    // The pointers are copied as they stand at the call, so a column not bound yet appears as
    // null. The names view string literals and stay valid.
    std::vector<std::pair<const DataFieldBase*, std::string_view>> columns;
#define LUMO_US_OPTIONAL_NAME(member) || name == #member
// The optional names expand to a chain of comparisons after false, so an empty optional list would
// still compile and make every input required.
#define LUMO_US_REQUIRED_INPUT(member)                                                      \
    {                                                                                       \
        const std::string_view name = #member;                                              \
        if (!(false LUMO_US_OPTIONAL_INPUTS(LUMO_US_OPTIONAL_NAME))) columns.emplace_back(member, name); \
    }
    LUMO_US_INPUT_FIELDS(LUMO_US_REQUIRED_INPUT)
#undef LUMO_US_REQUIRED_INPUT
#undef LUMO_US_OPTIONAL_NAME
#define LUMO_US_REQUIRED_BASE(member) columns.emplace_back(DataContainer::member, #member);
    LUMO_US_BASE_INPUTS(LUMO_US_REQUIRED_BASE)
#undef LUMO_US_REQUIRED_BASE
    return columns;
}

void DataContainerUS::InputFieldsBound() {
    std::vector<std::string_view> missing;
    // Collects all the missing names before throwing, and does so before any text wrapper is
    // bound.
    for (const auto& [column, name] : RequiredColumns())
        if (column == nullptr) missing.push_back(name);
    if (!missing.empty()) throw std::runtime_error(NoColumnsText(missing));
#define LUMO_US_BIND_TEXT(member) text.member.Bind(member);
    LUMO_US_TEXT_INPUTS(LUMO_US_BIND_TEXT)
#undef LUMO_US_BIND_TEXT
}

TapeColumnsRead DataContainerUS::TapeColumnsTheModelReads() const {
    TapeColumnsRead columns;
    for (const auto& [column, name] : RequiredColumns()) columns.push_back({name, kUsBeforeAnyLoan});
    columns.push_back({"loanID", "the diagnostic rows of excluded loans leave the loan's identifier empty"});
    columns.push_back({"loanGroup", "every loan is of one logical group, without a name"});
    // The dates the steps read from their text, in eight digits.
    ReadDatesAsText(columns, {"loanDateOrigT", "loanFirstPayDateT", "propValueDateLatestT", "borrMostRecentFICODtT",
                              "loanModifiEffectivePmtDtT", "applicationDate"});
    return columns;
}

std::string DataContainerUS::GetRowText(int row) {
    // The buffer is a member, so its capacity is reused from row to row. Two threads must not call
    // this on one container at once; AppendRowText writes to the caller's string instead.
    rowBuffer_.clear();
    AppendRowText(row, rowBuffer_);
    return rowBuffer_;
}

void DataContainerUS::AppendRowText(int row, std::string& text) const {
    if (DataContainer::cLoanCount == nullptr)
        throw std::runtime_error("The loan table has no column cLoanCount for the result rows");
    // Zero and negative counts count as excluded, and the negated test would send a NaN here too.
    if (!(DataContainer::cLoanCount->GetNumber(row) > 0)) {
        // The diagnostic row of an excluded loan, whatever the output
        // columns, its texts by the one CSV rule (a message holds commas).
        csv::AppendField(cErrorMessage->GetTextRef(row), text);
        text.push_back(',');
        csv::AppendField(cValidationMessage->GetTextRef(row), text);
        text.push_back(',');
        // Marks where the identifier begins, so that quoting covers this cell and not the ones
        // already written. With no loanID column the cell stays empty.
        const std::size_t start = text.size();
        if (loanID != nullptr) loanID->AppendText(row, text);
        csv::QuoteAppended(text, start, false);
        text.push_back('\n');
        return;
    }
    // Tested only here because a diagnostic row does not need the column. The throw comes before
    // anything is appended, so the caller's text is unchanged.
    if (rowNumber == nullptr) throw std::runtime_error("The loan table has no column rowNumber for the result rows");
    rowNumber->AppendText(row, text);
    text.push_back(',');
    AppendOutputCells(row, text, false);
}
