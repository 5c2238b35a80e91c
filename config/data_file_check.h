#pragma once
// The tapes of a run checked before any loan is read: one tape named by two
// DataFile elements would run twice, every loan counted twice in the pool
// figures and, with one result name, its rows written twice; a run without a
// DataFile would read no loan and write no result file. The run is refused
// instead. A DataFile without the override file whose fields
// Model/OverriddenFields names has its loans read those columns locked, with
// nothing to override them: it is named.

#include <functional>
#include <string>
#include <vector>

class ConfigElement;
struct OverriddenFieldCodes;

// Throws std::runtime_error "CONFIG,<where>, RunOptions/DataFiles: DataFile
// 1 (FileNameInput a.csv) and DataFile 2 (FileNameInput ./a.csv) name one
// tape: ..." for the first DataFile whose tape is the tape of one before it:
// the same file however the path spells it (links, "." and ".."), or the
// same resolved path for a file that does not exist. `tapes` holds the
// tape of each DataFile (empty: none); `where` is "Country UK".
void CheckEachTapeOnce(const std::vector<std::string>& tapes, const std::string& where);

// Throws std::runtime_error "CONFIG,<where>, RunOptions: it has no
// DataFiles: ..." (or "..., RunOptions/DataFiles: it holds no DataFile:
// ...") when `tapes` is empty. `options` is the RunOptions element.
void CheckSomeTapeIsRun(const ConfigElement& options, const std::vector<std::string>& tapes,
                        const std::string& where);

// Names (config/name_findings.h) each DataFile (`tapes`, with the override
// files of each in `inputOverrides` and `calculatedOverrides`, empty for
// none) without the file of a kind of which `overridden` (the codes of
// Model/OverriddenFields) names a column (`namesColumn(input, code)`):
// "<where>, RunOptions/DataFiles: DataFile 2 (FileNameInput ./b.csv) has no
// FileNameCalculatedOverride, but Model/OverriddenFields/CalculatedFields
// names cDTIBorr: ...". The overridden columns are locked against the
// model's steps on every loan, whether a file gives them values or not: the
// loans of such a DataFile read them as a loan past the end of an override
// file does. A code that names no column locks none, and is named where the
// fields are read.
void NameOverrideFilesLeftOut(const OverriddenFieldCodes& overridden,
                              const std::function<bool(bool input, const std::string& code)>& namesColumn,
                              const std::vector<std::string>& tapes, const std::vector<std::string>& inputOverrides,
                              const std::vector<std::string>& calculatedOverrides, const std::string& where);
