#pragma once
// The tapes of a run checked before any loan is read: one tape named by two
// DataFile elements would run twice, every loan counted twice in the pool
// figures and, with one result name, its rows written twice. The run is
// refused instead.

#include <string>
#include <vector>

// Throws std::runtime_error "CONFIG,<where>, RunOptions/DataFiles: DataFile
// 1 (FileNameInput a.csv) and DataFile 2 (FileNameInput ./a.csv) name one
// tape: ..." for the first DataFile whose tape is the tape of one before it:
// the same file however the path spells it (links, "." and ".."), or the
// same resolved path for a file that does not exist. `tapes` holds the
// tape of each DataFile (empty: none); `where` is "Country UK".
void CheckEachTapeOnce(const std::vector<std::string>& tapes, const std::string& where);
