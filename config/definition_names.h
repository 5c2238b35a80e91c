#pragma once
// The names of the field definitions and of the values by omission that
// point nowhere: a list column whose ListCode names no list (its texts are
// then read as value codes, so a text that is no number is 0 on every
// loan), and a value by omission whose Code names no field (no column takes
// it). Each is kept as a finding (config/name_findings.h).

#include <string>
#include <vector>

#include "config/field_definition_list.h"

class Assumptions;

// `where` begins each finding's place ("Country UK").
void ReportDefinitionNames(const std::vector<FieldDefinition>& definitions, const Assumptions& assumptions,
                          const std::string& where);
