#pragma once
// The tape's field definitions of the run Country ("RezaDedi"), read as the
// chunk managers read them into the loan table, for the checks made before
// any loan is read.

#include <string>
#include <vector>

class ConfigDocument;

struct FieldDefinition {
    std::string code;
    // The configuration's data type code of "Datatype" (core/codes.h).
    int datatypeCode = 0;
    std::string listCode;
    // The section: "FieldsAndBaseValidation" or "FieldsNotVisible".
    std::string section;
};

// Every "Field" of the "FieldsAndBaseValidation" and "FieldsNotVisible"
// sections of the part of the document that belongs to `modelCode`, in
// document order. As the loan table takes them, a field without "Code" or
// "Datatype" takes the previous field's, and "ListCode" belongs to its
// field alone.
std::vector<FieldDefinition> ReadFieldDefinitionList(const ConfigDocument& document, int modelCode);

// Whether the loan table makes a list column of the definition (a "LIST",
// or a text type with a list code).
bool IsListColumn(const FieldDefinition& definition);
