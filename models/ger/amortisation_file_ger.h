#pragma once
// The amortisation result file of the German model: the pool's monthly
// amortisation and default timing and one result set, one line per month of
// the result sets, for the analysts to inspect. Nothing reads it back.

#include <string>
#include <vector>

#include "core/commit/output_file.h"
#include "models/ger/algo_state_ger.h"

class Assumptions;
class AssumptionsGER;

// The header line, every label followed by a comma.
extern const char* const kAmortisationFileHeader;

// Writes the whole file into `file` (fresh from the run's output files) and
// closes it, for the result set `key`, months 0 to months - 1. A profile or
// result set shorter than that (or missing) reads 0. Throws
// std::runtime_error naming the path when the file cannot be written.
void WriteAmortisationFile(lumo::files::OutputFile& file, const AlgoStateGER& state, int key, int months);

// The file name's scenario part, safe as a file name in the working folder:
// every "/", "\" and ".." becomes "_".
std::string SafeFileNamePart(const std::string& text);

// The file of the result set `key`: "Amortisation Results", the scenario's
// name when the key is one of the value codes of the list
// "lstStressScenarios" (else the key itself), in a logical group's run "_"
// and the group's cleaned name, and ".csv". Throws std::out_of_range when the
// set has no such list.
std::string AmortisationFileName(const Assumptions& assumptions, int key, const std::string& logicalGroup);

// The files a run asks for with the scenario keys of "lstStressScenarios":
// none unless "aInternal" is true (or without the list).
std::vector<std::string> AmortisationFileNames(const AssumptionsGER& assumptions, const std::string& logicalGroup);
