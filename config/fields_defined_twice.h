#pragma once
// A field Code that the field definitions give more than once. Each
// definition takes the tape cell of its place (the fields of
// FieldsAndBaseValidation, then those of FieldsNotVisible), and the later
// definition binds the Code: the column reads the later cell, and the cells
// of the earlier are not read. Named before any loan is read, with every
// place; refused once the tape is read when no line of it has the cell the
// binding definition reads, so that every loan would read the column empty
// while the tape holds its cells under the earlier definition (a field list
// written twice).

#include <cstddef>
#include <string>
#include <vector>

#include "config/field_definition_list.h"

// A Code given more than once, with the tape cells of its definitions
// (counted from 0, in the table's order).
struct RepeatedField {
    std::string code;
    std::vector<std::size_t> cells;
};

// The Codes of `codes` (in the table's order) given more than once, in the
// order of their first definitions.
std::vector<RepeatedField> RepeatedFields(const std::vector<std::string>& codes);

// Keeps a finding (config/name_findings.h) naming every Code defined more
// than once with the places of its definitions, and a line of standard
// error naming them. `where` begins the place ("Country UK").
void NameFieldsDefinedTwice(const std::vector<FieldDefinition>& definitions, const std::string& where);

// std::runtime_error "CONFIG,<where>, RezaDedi: ..." when a Code given more
// than once binds a cell past the widest line of the tape `tape` (which has
// at most `widestLine` cells) while an earlier definition of it reads a
// cell the tape has. `codes` are the input columns in the table's order.
void RefuseFieldsPastTheTape(const std::vector<std::string>& codes, std::size_t widestLine, const std::string& tape,
                             const std::string& where);
