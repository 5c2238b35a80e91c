#pragma once
// The loan table of one chunk: rows are the chunk's loans (or loan parts) in
// tape order, columns are data-field columns. Input columns come from the
// tape's field definitions, one per field in definition order; calculated
// columns are created by name with a type and a default and receive the
// results of the calculation steps. For every column the program's own steps
// know by name the table keeps a member of that name pointing at it.
//
// Every country model and template family derives its column set from this
// class: it adds its columns through BindCountryInputField and
// CreateCountryCalculatedFields, or replaces BindInputField and
// CreateCalculatedFields altogether (then it sets the members "rowNumber" and
// "cLoanCount" itself, which the row texts read).

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_container_fields.h"
#include "core/data_field.h"
#include "core/data_field_columns.h"
#include "core/list_source.h"
#include "core/tape_columns_read.h"

struct RowReadNotes;
struct OverrideReadNotes;

class DataContainer {
public:
    // The list source is normally the run's assumption set (null in tests).
    DataContainer(const ListSource* assumptions, int rowCount);
    virtual ~DataContainer();
    DataContainer(const DataContainer&) = delete;
    DataContainer& operator=(const DataContainer&) = delete;

    // Takes the storage of every input column at once, on all threads: the
    // tape gives every row of them a value, and zeroing a chunk's columns one
    // after the other on one thread costs more than the rest of building the
    // table. A calculated column takes storage only when a row first receives
    // a value of its own (see ColumnCells), so the many a model never writes
    // cost nothing.
    void AllocateColumnStorage();
    // The positions of the calculated columns that hold storage of their own.
    std::vector<int> CalculatedColumnsWithStorage() const;
    // Takes the storage of the calculated columns at those positions at once,
    // on all threads; positions past the last column are passed over. A run
    // writes the same columns chunk after chunk, and a loop that takes them
    // one by one as it writes does so in its first rows, on the calling
    // thread alone.
    void TakeCalculatedStorage(const std::vector<int>& positions);

    // --- Virtual operations, in slot order -------------------------------

    // Binds the member of a known input name to the input column at the
    // position, then calls BindCountryInputField whatever the name. A position
    // that holds no column (a table-type definition) binds nothing.
    virtual void BindInputField(const std::string& name, int position);
    // Writes the input columns as a chunk file (".lumobin").
    virtual void serialiseInputFields(rmbs::global::OutputSerialisedStream& out);
    virtual void ReservedFieldHook(const std::string& name);
    // Reads a chunk file into a table that already holds its input columns.
    // Throws std::runtime_error naming the file when the file does not fit
    // the table (counts, positions, type codes or length).
    virtual void deserialiseInputFields(rmbs::global::InputSerialisedStream& in);
    virtual void ReservedBindHook(const std::string& name, int position);
    // Country hook at the end of BindInputField; nothing in the base.
    virtual void BindCountryInputField(const std::string& name, int position);
    // Creates the 188 base calculated columns into their members, then calls
    // CreateCountryCalculatedFields with the run mode.
    virtual void CreateCalculatedFields(int runMode);
    // Country hook at the end of CreateCalculatedFields; nothing in the base.
    virtual void CreateCountryCalculatedFields(int runMode);
    // "rowNumber", then every output column, by WriteValue; a line feed.
    virtual void WriteRow(int row, std::ostream& out);
    // The row's line of the scenario's result CSV (with its line feed), or
    // an empty text when the row's "cLoanCount" is not above 0. The row texts
    // are built in one buffer of the table: call them from one thread.
    virtual std::string GetRowText(int row);
    // The row's line of the investor CSV, or an empty text.
    virtual std::string GetInvestorRowText(int row);
    // The same lines appended to a caller's text. They only read the table,
    // so several threads may build the lines of different rows at once. A
    // column set with rows of its own replaces AppendRowText with GetRowText.
    virtual void AppendRowText(int row, std::string& text) const;
    void AppendInvestorRowText(int row, std::string& text) const;
    virtual int ReservedFieldPosition(const std::string& name);
    virtual int ReservedFieldCount();
    // Appends the calculated column of the name, else the input column of the
    // name, to the output columns; any other name adds nothing.
    virtual void AddOutputField(const std::string& name);

    // Called once after every field definition has been created and bound.
    // Nothing in the base; a column set that cannot run without a column it
    // reads throws a std::runtime_error naming it.
    virtual void InputFieldsBound();
    // The tape columns the model's steps read (core/tape_columns_read.h);
    // the base's: "rowNumber", which the result rows begin with.
    virtual TapeColumnsRead TapeColumnsTheModelReads() const;

    // --- Building ---------------------------------------------------------

    // Creates the input column of a field definition (data type code of the
    // configuration, name, value-by-omission text, list code) and returns its
    // position. Data type codes 6 to 11 (tables) create no column and return -1.
    int AddInputField(int datatypeCode, const std::string& name, const std::string& defaultText,
                      const std::string& listCode);

    // The calculated-column adders: each creates a column of the table's row
    // count, appends it to the calculated columns, points the name at it (an
    // earlier column of the same name stays in the list and in the members
    // that hold it) and returns it.
    DataFieldDate* AddCalculatedFieldDate(bool reset, const std::string& name,
                                          const std::string& defaultText);
    DataFieldInteger* AddCalculatedFieldInteger(bool reset, const std::string& name,
                                                const std::string& defaultText);
    DataFieldDecimal* AddCalculatedFieldDecimal(bool fill, bool reset, const std::string& name,
                                                const std::string& defaultText);
    DataFieldText* AddCalculatedFieldText(bool reset, const std::string& name,
                                          const std::string& defaultText);
    DataFieldBoolean* AddCalculatedFieldBoolean(bool fill, const std::string& name,
                                                const std::string& defaultText);
    // The flag is not used; no list is attached.
    DataFieldList* AddCalculatedFieldList(bool flag, const std::string& name,
                                          const std::string& defaultText);

    // Appends the position of the named input (calculated) column to the
    // override list and counts it. A name the index lacks is entered with
    // position 0, and position 0 is listed.
    void AddOverriddenInputField(const std::string& name);
    void AddOverriddenCalculatedField(const std::string& name);

    // --- Looking up -------------------------------------------------------

    // The input column of the name, else the calculated one, else none.
    DataFieldBase* GetField(const std::string& name) const;
    DataFieldBase* GetInputField(const std::string& name) const;
    DataFieldBase* GetCalculatedField(const std::string& name) const;
    // The input column at a position (none when the position holds none).
    DataFieldBase* GetInputField(int position) const;
    // The input column at a position as the given column class; none when
    // the column is of another class.
    template <class Column>
    Column* GetInputFieldAs(int position) const {
        return dynamic_cast<Column*>(GetInputField(position));
    }
    DataFieldBase* GetCalculatedField(int position) const;
    int InputFieldCount() const { return static_cast<int>(inputFields_.size()); }
    int CalculatedFieldCount() const { return static_cast<int>(calculatedFields_.size()); }
    int RowCount() const { return rowCount_; }

    // --- Scenario lifecycle -----------------------------------------------

    // SetRIVisible on the calculated column of the name; other names ignored.
    void SetFieldRIVisible(const std::string& name, bool flag);
    // ResetToDefault on the column of every calculated index entry, in name order.
    void ResetCalculatedFields();
    // Read-only: the overridden calculated columns, then the overridden input columns.
    void LockOverriddenFields();
    // Empties the indexes and lists, destroys every column and empties the
    // base members; the counts keep their values.
    void Clear();

    // --- Tape lines and row texts -----------------------------------------

    // Fills the input columns of a row from a tape line. With `notes`, what
    // the line meets is counted there under `place` (core/row_read_notes.h).
    void ParseDataRow(std::string_view line, int row, RowReadNotes* notes = nullptr, std::int64_t place = 0);
    // Applies a line of the input (calculated) override file to a row: the
    // key field is skipped, field k goes to the k-th overridden column. With
    // `notes`, each empty field is counted there under `place`, with the
    // text its cell reads after it.
    void ParseInputOverrideRow(std::string_view line, int row, OverrideReadNotes* notes = nullptr,
                               std::int64_t place = 0);
    void ParseCalculatedOverrideRow(std::string_view line, int row, OverrideReadNotes* notes = nullptr,
                                    std::int64_t place = 0);

    // --- State ------------------------------------------------------------

    const ListSource* assumptions_;
    // Field definitions read from "FieldsAndBaseValidation": the investor row
    // writes this many input columns.
    int visibleFieldCount_ = 0;
    int hiddenFieldCount_ = 0;
    int rowCount_;
    int inputFieldCount_ = 0;
    std::map<std::string, int> inputIndex_;
    std::map<std::string, int> calculatedIndex_;
    std::vector<int> overriddenInput_;
    std::vector<int> overriddenCalculated_;
    std::vector<DataFieldBase*> outputFields_;  // not owned
    std::vector<std::unique_ptr<DataFieldBase>> inputFields_;
    std::vector<std::unique_ptr<DataFieldBase>> calculatedFields_;
    int overriddenInputCount_ = 0;
    int overriddenCalculatedCount_ = 0;

    // The members of the known columns; empty until bound or created.
#define LUMO_DECLARE_MEMBER(name) DataFieldBase* name = nullptr;
    LUMO_BASE_INPUT_FIELDS(LUMO_DECLARE_MEMBER)
#undef LUMO_DECLARE_MEMBER
#define LUMO_DECLARE_DATE(name) DataFieldDate* name = nullptr;
#define LUMO_DECLARE_INTEGER(name) DataFieldInteger* name = nullptr;
#define LUMO_DECLARE_TEXT(name) DataFieldText* name = nullptr;
#define LUMO_DECLARE_BOOLEAN(name) DataFieldBoolean* name = nullptr;
#define LUMO_DECLARE_DECIMAL(name) DataFieldDecimal* name = nullptr;
    LUMO_BASE_CALC_DATE(LUMO_DECLARE_DATE)
    LUMO_BASE_CALC_INTEGER(LUMO_DECLARE_INTEGER)
    DataFieldInteger* cLoanCount = nullptr;
    LUMO_BASE_CALC_TEXT(LUMO_DECLARE_TEXT)
    LUMO_BASE_CALC_BOOLEAN(LUMO_DECLARE_BOOLEAN)
    LUMO_BASE_CALC_DECIMAL_NO_DEFAULT(LUMO_DECLARE_DECIMAL)
    LUMO_BASE_CALC_DECIMAL_ONE_FILLED(LUMO_DECLARE_DECIMAL)
    LUMO_BASE_CALC_DECIMAL_ONE_NOT_FILLED(LUMO_DECLARE_DECIMAL)
    LUMO_BASE_CALC_DECIMAL_ZERO_FILLED(LUMO_DECLARE_DECIMAL)
#undef LUMO_DECLARE_DATE
#undef LUMO_DECLARE_INTEGER
#undef LUMO_DECLARE_TEXT
#undef LUMO_DECLARE_BOOLEAN
#undef LUMO_DECLARE_DECIMAL

protected:
    // The run mode of the assumption set (0 without one).
    int RunMode() const;
    // The output columns' cells of a row text after its row number, each
    // by the one CSV rule (core/csv_quotes.h), and its line feed: every
    // column, a text column's cells enclosed in quotes; with
    // `investorColumns` only the columns marked RI-visible, each enclosed
    // only where it must be.
    void AppendOutputCells(int row, std::string& text, bool investorColumns) const;

    // Empties the members of the base columns (Clear, and the family sets
    // that replace the base columns).
    void ClearBaseMembers();

    // Empties the base members and output entries that point at an input
    // column about to be destroyed.
    void ForgetInputColumn(const DataFieldBase* column);

    // Reused by the row texts, so that a row is formatted without an
    // allocation per cell.
    std::string rowBuffer_;
};
