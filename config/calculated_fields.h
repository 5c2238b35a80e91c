#pragma once
// The reader of the calculated-field settings of the run options
// ("RunOptions/CalculatedFields"): which calculated columns the result files
// write, and which of them the investor run writes.

#include <string>
#include <vector>

#include "config/config_element.h"

struct CalculatedFieldSetting {
    std::string code;
    // Where the entry stands, for findings: "Country UK,
    // RunOptions/CalculatedFields/Field cLoanLoss" ("... Field 3" for the
    // third entry, without a Code).
    std::string place;
    // "IsVisible" TRUE: the result files write the column.
    bool visible = false;
    // "IsRIVisible" TRUE: the investor run writes it.
    bool riVisible = false;
};

// Every entry, in document order. An entry without a Code takes the one
// before it, and is named so; a switch that is neither TRUE nor FALSE is
// named with what reading it as FALSE means. A calculated field given twice
// is refused (std::runtime_error "CONFIG,<place>: the calculated field <code>
// is given 2 times: ..."): its column would be written twice, and every
// later column would stand in another column's place.
std::vector<CalculatedFieldSetting> ReadCalculatedFields(const ConfigElement& calculatedFields);
