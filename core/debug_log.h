#pragma once
// The process-wide debug-log switch and the debug record of the run log.

#include <string_view>

// Set once by the program run before the log is opened; read by every debug
// record site and by the log header.
extern bool DebugLogEnabled;

namespace rmbs::logWriter {

// One record of five cells: seconds since start, mode ("Info", "Debug",
// "Warning"), function name, source line and text, closed by a line end.
// Writes nothing while the debug switch is off.
void WriteDebugRecord(std::string_view mode, std::string_view function, int line,
                      std::string_view text);

// The same, but a record whose mode, function and text were written before in
// this process is not written again: for findings that every chunk of both
// passes would otherwise repeat. Lumorun runs one job per process.
void WriteDebugRecordOnce(std::string_view mode, std::string_view function, int line,
                          std::string_view text);

}  // namespace rmbs::logWriter
