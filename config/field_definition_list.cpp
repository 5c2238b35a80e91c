/*
 * Turns one section of field definitions into a vector and answers which tape cell a Code reads.
 * ReadFieldSection carries one record from field to field, so what a field leaves out comes from
 * the one before it, and it records a finding for each gap or unknown Datatype. BindingTapeCell
 * then counts cells over two such vectors, leaving out the definitions that MakesColumn rejects.
 * The order of the vectors and of their elements fixes the cell numbers, so neither may be
 * rearranged.
 */
#include "config/field_definition_list.h"

#include <array>
#include <string_view>

#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/codes.h"

namespace {

constexpr std::array<std::string_view, 6> kFieldDatatypes{"DECIMAL", "INTEGER", "DATE", "BOOLEAN", "LIST", "TEXT"};

void Name(int line, std::string text) { name_findings::Add("ReadFieldSection", line, std::move(text)); }

// What the column of data type `code` is: "text", "DATE", or no column at
// all for a table type.
std::string ColumnOf(int code) {
    if (code == DataTypeCode("TEXT")) return "a text column (TEXT)";
    // Data type codes are compared by size here and in MakesColumn: everything from MATRIX1D up
    // counts as a table type.
    if (code >= DataTypeCode("MATRIX1D")) return "no column at all: its cells are not read";
    return "a " + DataTypeName(code) + " column";
}

std::string KnownDatatypes() {
    std::string known;
    for (std::size_t i = 0; i < kFieldDatatypes.size(); ++i)
        known += std::string(i == 0 ? "" : i + 1 == kFieldDatatypes.size() ? " and " : ", ") +
                 std::string(kFieldDatatypes[i]);
    return known;
}

// The known text `text` differs from in letter case only; empty for none.
std::string SameButCase(std::string_view text) {
    // Only the given text is raised to capitals, as the known ones are written in them: Decimal
    // finds DECIMAL.
    for (const std::string_view known : kFieldDatatypes) {
        // Equal length is checked first, as the loop below indexes the known text by positions of
        // the given one.
        if (known.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i)
            same = std::toupper(static_cast<unsigned char>(text[i])) == known[i];
        if (same) return std::string(known);
    }
    return {};
}

}  // namespace

std::vector<FieldDefinition> ReadFieldSection(const ConfigElement& section) {
    std::vector<FieldDefinition> definitions;
    FieldDefinition current;
    current.datatypeCode = DataTypeCode("");
    const std::string sectionTag = section.Tag();
    for (const ConfigElement& field : section.Children()) {
        // Set for every field without a test, so a list code does not carry over as Code and
        // Datatype do.
        current.listCode = field.ChildText("ListCode");
        if (field.Has("Code")) {
            current.code = field.ChildText("Code");
        } else {
            Name(__LINE__, field.Place() + ": the field has no Code: it takes " +
                               (current.code.empty() ? std::string("the empty one") : current.code + ", the Code of the field before it"));
        }
        const std::string place = field.Has("Code") ? field.Place() : field.Place() + " (no Code)";
        if (field.Has("Datatype")) {
            const std::string text = field.ChildText("Datatype");
            // Stored before the text is checked, so the finding below can tell what the lookup
            // made of an unknown text.
            current.datatypeCode = DataTypeCode(text);
            bool known = false;
            for (const std::string_view datatype : kFieldDatatypes) known = known || datatype == text;
            if (!known) {
                const std::string same = SameButCase(text);
                Name(__LINE__, place + ": " + value_reading::Element("Datatype", text) + " is none of " +
                                   KnownDatatypes() + ": the column is read as " + ColumnOf(current.datatypeCode) +
                                   (same.empty() ? std::string() : " (" + same + " differs only in letter case)"));
            }
        } else {
            Name(__LINE__, place + ": the field has no Datatype: " +
                               (definitions.empty() ? "it is read as " + ColumnOf(current.datatypeCode)
                                                    : "it takes " + DataTypeName(current.datatypeCode) +
                                                          ", the Datatype of the field before it"));
        }
        current.section = sectionTag;
        // Pushes a copy; current keeps its values for the next field.
        definitions.push_back(current);
    }
    return definitions;
}

bool IsListColumn(const FieldDefinition& definition) {
    static const int list = DataTypeCode("LIST");
    static const int text = DataTypeCode("TEXT");
    return definition.datatypeCode == list || (definition.datatypeCode == text && !definition.listCode.empty());
}

bool MakesColumn(const FieldDefinition& definition) {
    static const int firstTable = DataTypeCode("MATRIX1D");
    return definition.datatypeCode < firstTable;
}

int BindingTapeCell(const std::vector<FieldDefinition>* visible, const std::vector<FieldDefinition>* hidden,
                    const std::string& code) {
    int cell = 0;
    int binding = -1;
    for (const std::vector<FieldDefinition>* section : {visible, hidden}) {
        // A section that is absent takes no cells, so with visible null the hidden fields count
        // from 0.
        if (section == nullptr) continue;
        for (const FieldDefinition& definition : *section) {
            if (!MakesColumn(definition)) continue;
            // No break on a match: a later definition overwrites the earlier cell, so the last one
            // binds.
            if (definition.code == code) binding = cell;
            ++cell;
        }
    }
    return binding;
}
