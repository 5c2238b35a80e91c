#pragma once
// The checks of the run's configuration that need the model set up, made
// before any loan is read: the rating scenarios and their list (a clash ends
// the run, config/scenario_check.h), a run without a tape and a tape named
// by two data files (each ends the run, config/data_file_check.h); a data
// file without the override file whose fields the configuration names, the
// names of the field definitions, the values by omission and the scenarios
// that point nowhere, and the tape columns the model reads that the field
// definitions leave out, all named in one finding (config/name_findings.h).

class ConfigParser;
struct CountryClasses;
struct RunSelection;
class Assumptions;

void CheckRunDefinition(const ConfigParser& configuration, int modelCode, const RunSelection& selection,
                        Assumptions& assumptions, const CountryClasses& classes);
