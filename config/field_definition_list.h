#pragma once
// The reader of the tape's field definitions ("RezaDedi"): every chunk's
// loan table and the checks made before any loan is read take them from
// here (read once a run, ConfigParser::FieldDefinitions), so both read one
// list, by one rule.

#include <string>
#include <vector>

#include "config/config_element.h"

struct FieldDefinition {
    std::string code;
    // The configuration's data type code of "Datatype" (core/codes.h).
    int datatypeCode = 0;
    std::string listCode;
    // The section: "FieldsAndBaseValidation" or "FieldsNotVisible".
    std::string section;
};

// Every field of one section ("FieldsAndBaseValidation" or
// "FieldsNotVisible"), in document order. A field without "Code" or
// "Datatype" takes the previous field's of the section (the first one: no
// Code, TEXT), and "ListCode" belongs to its field alone; a field that
// leaves one out, and a Datatype that is none of DECIMAL, INTEGER, DATE,
// BOOLEAN, LIST and TEXT, is named with what the column takes
// (config/name_findings.h).
std::vector<FieldDefinition> ReadFieldSection(const ConfigElement& section);

// Whether the loan table makes a list column of the definition (a "LIST",
// or a text type with a list code).
bool IsListColumn(const FieldDefinition& definition);

// Whether the definition makes a column of the loan table, and so takes a
// tape cell: a table data type (MATRIX1D ... MAP2D) makes none.
bool MakesColumn(const FieldDefinition& definition);

// The tape cell, counted from 0, that the column `code` reads: that of the
// definition binding it, the last of `visible` (FieldsAndBaseValidation)
// then `hidden` (FieldsNotVisible) to give the Code, each definition that
// makes a column taking the next cell; -1 when none gives it.
int BindingTapeCell(const std::vector<FieldDefinition>* visible, const std::vector<FieldDefinition>* hidden,
                    const std::string& code);
