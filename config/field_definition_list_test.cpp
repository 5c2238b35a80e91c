#include "config/field_definition_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes.h"

namespace {

FieldDefinition Field(const std::string& code, const std::string& datatype = "TEXT") {
    return {code, DataTypeCode(datatype), {}, {}};
}

// The tape cell a column reads is that of its binding definition, the last,
// with the cells counted as the loan table takes them: a table data type
// takes none, and FieldsNotVisible follows FieldsAndBaseValidation.
TEST(BindingTapeCell, TheLastDefinitionBindsAndTablesTakeNoCell) {
    using Fields = std::vector<FieldDefinition>;
    const Fields keyTwice = {Field("rowNumber"), Field("borrowerID"), Field("bal", "DECIMAL"), Field("borrowerID")};
    const Fields tableFirst = {Field("rates", "MATRIX1D"), Field("rowNumber"), Field("borrowerID")};
    const Fields hidden = {Field("x"), Field("borrowerID")};
    const struct {
        const char* what;
        const Fields* visible;
        const Fields* hidden;
        const char* code;
        int cell;
    } cases[] = {
        // Cells 0 to 3: the later borrowerID, cell 3, binds.
        {"defined twice", &keyTwice, nullptr, "borrowerID", 3},
        // The table type makes no column: rowNumber reads cell 0.
        {"after a table type", &tableFirst, nullptr, "rowNumber", 0},
        {"after a table type", &tableFirst, nullptr, "borrowerID", 1},
        // Four visible cells, then x 4 and borrowerID 5.
        {"again in FieldsNotVisible", &keyTwice, &hidden, "borrowerID", 5},
        {"in FieldsNotVisible alone", nullptr, &hidden, "borrowerID", 1},
        {"not defined", &keyTwice, &hidden, "propertyID", -1},
        {"no section", nullptr, nullptr, "borrowerID", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.code);
        EXPECT_EQ(BindingTapeCell(c.visible, c.hidden, c.code), c.cell);
    }
}

}  // namespace
